// A game folder that holds two spellings of one name, as a Linux copy of a DOS and a
// Windows install can: both game_1 and GAME_1, or soldier.dat beside SOLDIER.DAT. The
// load, the backup and the write all use one file, the same every time: the name as
// the program writes it when that exists, else the first other spelling in byte order
// (upper case before lower case). The other spellings are never read or written.

#include "TestSupport.h"

#include "window/TAMain.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

namespace {

// The first soldier's name of a "soldier.dat".
QString firstSoldierName(const QByteArray &soldiers)
{
    return QString::fromLatin1(soldiers.mid(0x10, 25).constData());
}

} // namespace

class TestSpellings : public QObject {
    Q_OBJECT

private slots:
    void oneFileThroughout_data();
    void oneFileThroughout();
};

void TestSpellings::oneFileThroughout_data()
{
    QTest::addColumn<QStringList>("moves");     // renames in slot 1, "from>to", before the window is built
    QTest::addColumn<QStringList>("copies");    // game_2's files copied in, "from>to"
    QTest::addColumn<QString>("used");          // the soldier file the run must use
    QTest::addColumn<QStringList>("untouched"); // the other spellings

    QTest::newRow("slot folder in both cases") << QStringList{} << QStringList{"game_2>GAME_1"} << "game_1/soldier.dat"
                                               << QStringList{"GAME_1/soldier.dat", "GAME_1/base.dat"};
    QTest::newRow("file in both cases") << QStringList{} << QStringList{"game_2/soldier.dat>game_1/SOLDIER.DAT"}
                                        << "game_1/soldier.dat" << QStringList{"game_1/SOLDIER.DAT"};
    QTest::newRow("two other spellings") << QStringList{"game_1/soldier.dat>game_1/Soldier.dat"}
                                         << QStringList{"game_2/soldier.dat>game_1/SOLDIER.DAT"} << "game_1/SOLDIER.DAT"
                                         << QStringList{"game_1/Soldier.dat"};
}

void TestSpellings::oneFileThroughout()
{
    QFETCH(QStringList, moves);
    QFETCH(QStringList, copies);
    QFETCH(QString, used);
    QFETCH(QStringList, untouched);

    testing::SavedGame game(
        {.slot = 1, .page = QStringLiteral("tabSoldiers"), .prepare = [&](const testing::GameDir &dir) {
             for (const QString &move : moves)
                 QVERIFY(QDir(dir.path()).rename(move.section('>', 0, 0), move.section('>', 1)));
             for (const QString &copy : copies) {
                 const QString from = copy.section('>', 0, 0);
                 const QString to = copy.section('>', 1);
                 if (from.endsWith(QLatin1String(".dat"))) {
                     dir.write(to, dir.read(from));
                     continue;
                 }
                 for (const QString &name : testing::SlotFiles)
                     dir.write(to + '/' + name, dir.read(from + '/' + name));
             }
         }});
    QVERIFY2(game.boxes.seen.isEmpty(), qPrintable(game.boxes.texts().join('\n')));
    const QByteArray original = game.before(used);
    QVERIFY(!original.isEmpty());
    // The spellings hold different soldiers, so the list tells which file was read.
    for (const QString &other : untouched) {
        if (other.endsWith(QLatin1String("soldier.dat"), Qt::CaseInsensitive))
            QVERIFY(firstSoldierName(game.before(other)) != firstSoldierName(original));
    }
    // The list shows the file the run uses.
    QCOMPARE(game.get<QListWidget>("lbSoldiers")->item(0)->text(), firstSoldierName(original));

    game.retype("veSoldierKills", QStringLiteral("9"));
    game.write();
    QVERIFY2(game.boxes.seen.isEmpty(), qPrintable(game.boxes.texts().join('\n')));

    const QByteArray written = game.dir.read(used);
    QByteArray expected = original;
    testing::put16(expected, 0x0A, 9);
    QCOMPARE(written, expected);
    for (const QString &other : untouched)
        QCOMPARE(game.dir.read(other), game.before(other));
    // The run's backup is of that same file, under its name, and of no other spelling.
    const QMap<QString, QByteArray> backups = testing::filesBelow(game.dir.file("skelvane-backups"));
    QStringList soldierBackups;
    for (auto it = backups.begin(); it != backups.end(); ++it) {
        if (it.key().section('/', 1).compare(used, Qt::CaseInsensitive) == 0)
            soldierBackups << it.key().section('/', 1);
    }
    QCOMPARE(soldierBackups, QStringList{used});
    for (auto it = backups.begin(); it != backups.end(); ++it) {
        if (it.key().section('/', 1) == used)
            QCOMPARE(it.value(), original);
    }

    // A second run picks the same file again.
    game.w.reset();
    const auto again = testing::makeWindow(&game.boxes);
    again->show();
    testing::chooseSlot(*again, 1);
    QCOMPARE(testing::child<QListWidget>(again.get(), "lbSoldiers")->item(0)->text(), firstSoldierName(written));
}

QTEST_MAIN(TestSpellings)
#include "tst_spellings.moc"
