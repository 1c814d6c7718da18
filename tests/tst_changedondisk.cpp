// The window never writes over what changed on disk unseen: a file the game (or the
// companion) changed after the window loaded it is named in a question, and nothing
// is written before the answer. "Write over it" writes, "Reload" loads the files again
// and writes nothing, "Cancel" writes nothing. A game folder that cannot be written
// loads and can be browsed, says so on the fixed values' page, and refuses every write
// having written nothing; a write while another program writes the game waits, then
// says who does.

#include "FixedPagesTesting.h"
#include "TestSupport.h"

#include "core/FileLayer.h"
#include "core/GameFolder.h"
#include "window/TAMain.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <cerrno>

namespace {

const QString kSoldiers = QStringLiteral("game_2/soldier.dat");
const QString kBases = QStringLiteral("game_2/base.dat");

enum class Answer { WriteOver, Reload, Cancel };

QMessageBox::StandardButton button(Answer answer)
{
    switch (answer) {
    case Answer::WriteOver:
        return QMessageBox::Save;
    case Answer::Reload:
        return QMessageBox::Discard;
    case Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

// The game's files, without the backups.
QMap<QString, QByteArray> gameFiles(const testing::GameDir &dir)
{
    QMap<QString, QByteArray> files = testing::snapshot(dir.path());
    for (const QString &key : files.keys()) {
        if (key.startsWith(QLatin1String("skelvane-backups")))
            files.remove(key);
    }
    return files;
}

QStringList runs(const testing::GameDir &dir)
{
    return QDir(dir.file(QStringLiteral("skelvane-backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The game saves over a file: one byte of it changes.
void saveOver(const testing::GameDir &dir, const QString &file, int at)
{
    QByteArray bytes = dir.read(file);
    bytes[at] = char(bytes[at] ^ 0x55);
    dir.write(file, bytes);
}

void expectQuestion(const testing::SeenBox &box, const QString &text)
{
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text, text);
    QCOMPARE(box.buttonTexts, (QStringList{"Write over it", "Reload", "Cancel"}));
    QCOMPARE(box.defaultButton, QMessageBox::Cancel);
}

// A row for each answer to the question.
void addAnswers()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("write over it") << int(Answer::WriteOver);
    QTest::newRow("reload") << int(Answer::Reload);
    QTest::newRow("cancel") << int(Answer::Cancel);
}

// Every step that writes fails as on a read-only mount; reading goes.
void readOnly()
{
    skel::setFaultHook([](skel::FileStep step, const std::filesystem::path &) {
        switch (step) {
        case skel::FileStep::Open:
        case skel::FileStep::Seek:
        case skel::FileStep::Read:
        case skel::FileStep::Close:
            return 0;
        default:
            return EROFS;
        }
    });
}

} // namespace

class TestChangedOnDisk : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        testing::clearFaults();
        skel::GameFolder::setLockWait(std::chrono::milliseconds(-1));
    }

    void slotChangedOnDisk_data() { addAnswers(); }
    void slotChangedOnDisk()
    {
        QFETCH(int, answer);
        testing::SavedGame game({.slot = 2});
        const QByteArray loaded = game.dir.read(kSoldiers);
        // The player raises the funds; then the game saves a soldier's kills.
        testing::typeOver(game.field(QStringLiteral("veFunds")), QStringLiteral("1234567"));
        saveOver(game.dir, kSoldiers, 0x0A);
        const auto saved = gameFiles(game.dir);
        game.boxes.answerWith(button(Answer(answer)));
        game.write();

        QCOMPARE(game.boxes.seen.size(), 1);
        expectQuestion(game.boxes.seen[0], QStringLiteral("game_2/soldier.dat changed on disk since it was loaded, "
                                                          "perhaps by the game."));
        switch (Answer(answer)) {
        case Answer::Cancel:
            QVERIFY(gameFiles(game.dir) == saved);
            QVERIFY(runs(game.dir).isEmpty());
            QVERIFY(game.w->windowTitle().endsWith(QLatin1String("*")));
            break;
        case Answer::Reload:
            QVERIFY(gameFiles(game.dir) == saved);
            QVERIFY(runs(game.dir).isEmpty());
            // The window shows the files as they are now: the game's kills, the file's funds.
            QCOMPARE(game.tables().SoldierTable[0].kills(), quint16(testing::le16(saved[kSoldiers], 0x0A)));
            QVERIFY(game.field(QStringLiteral("veFunds"))->value() != 1234567);
            QVERIFY(!game.w->windowTitle().endsWith(QLatin1String("*")));
            // A write now asks nothing.
            game.write();
            QCOMPARE(game.boxes.seen.size(), 1);
            break;
        case Answer::WriteOver:
            // The window's soldiers and funds, over the game's.
            QVERIFY(game.slotFile(QStringLiteral("soldier.dat")) == loaded);
            QCOMPARE(testing::le32(game.slotFile(QStringLiteral("liglob.dat")), 0), quint32(1234567));
            QCOMPARE(runs(game.dir).size(), 1);
            QVERIFY(!game.w->windowTitle().endsWith(QLatin1String("*")));
            // The run knows the files as it wrote them: the next write asks nothing.
            testing::typeOver(game.field(QStringLiteral("veFunds")), QStringLiteral("7654321"));
            game.write();
            QCOMPARE(game.boxes.seen.size(), 1);
            QCOMPARE(testing::le32(game.slotFile(QStringLiteral("liglob.dat")), 0), quint32(7654321));
            break;
        }
    }

    // The game saves while the window writes, just before its first rename or just after
    // it: the write puts back what it had replaced, keeps the game's change and asks.
    void changeWhileWriting_data()
    {
        QTest::addColumn<int>("rename");
        QTest::newRow("before the first rename") << 1;
        QTest::newRow("after the first rename") << 2;
    }
    void changeWhileWriting()
    {
#ifdef _WIN32
        QSKIP("Windows cannot rename over a file held open, which the check after a rename needs");
#endif
        QFETCH(int, rename);
        testing::SavedGame game({.slot = 2});
        testing::typeOver(game.field(QStringLiteral("veFunds")), QStringLiteral("1234567"));
        const QString soldiers = game.dir.file(kSoldiers);
        QByteArray expected = game.dir.read(kSoldiers);
        expected[0x0A] = char(expected[0x0A] ^ 0x55);
        const auto others = gameFiles(game.dir);
        int renames = 0;
        skel::setFaultHook([&](skel::FileStep step, const std::filesystem::path &path) {
            if (step == skel::FileStep::Rename && path.generic_string().find("skelvane-backups") == std::string::npos &&
                ++renames == rename) {
                QFile file(soldiers);
                if (file.open(QIODevice::ReadWrite)) {
                    file.seek(0x0A);
                    file.write(expected.mid(0x0A, 1));
                }
            }
            return 0;
        });
        game.boxes.answerWith(QMessageBox::Cancel);
        game.write();
        testing::clearFaults();
        QCOMPARE(game.boxes.texts(), QStringList{"game_2/soldier.dat changed on disk since it was loaded, perhaps by "
                                                 "the game."});
        auto after = gameFiles(game.dir);
        QVERIFY(after.value(kSoldiers) == expected);
        after.remove(kSoldiers);
        auto before = others;
        before.remove(kSoldiers);
        QVERIFY(after == before);
        QVERIFY(game.w->windowTitle().endsWith(QLatin1String("*")));
    }

    // Each file that changed is named; the companion's import is such a change too.
    void everyChangedFileIsNamed()
    {
        testing::SavedGame game({.slot = 2});
        saveOver(game.dir, kBases, 0x5E);
        saveOver(game.dir, kSoldiers, 0x0A);
        saveOver(game.dir, QStringLiteral("game_2/liglob.dat"), 100);
        const auto saved = gameFiles(game.dir);
        game.boxes.answerWith(QMessageBox::Cancel);
        game.write();
        QCOMPARE(game.boxes.texts(),
                 QStringList{"game_2/liglob.dat, game_2/soldier.dat and game_2/base.dat changed on disk since they "
                             "were loaded, perhaps by the game."});
        QVERIFY(gameFiles(game.dir) == saved);
    }

    void fixedValuesChangedOnDisk_data()
    {
        addAnswers();
    }
    void fixedValuesChangedOnDisk()
    {
        QFETCH(int, answer);
        fixedpages::FixedGame game(fixedpages::ObjectsPage);
        game.clickRow(QStringLiteral("lbWeapons"), 0); // object 1
        const int weightAt = 43;
        testing::retype(game.field(QStringLiteral("veWeight")), QStringLiteral("17"));
        // Another program changes object 1's weight.
        QByteArray objects = game.objects();
        objects[weightAt] = 42;
        game.dir.write(fixedpages::Objects, objects);
        const auto changed = gameFiles(game.dir);
        game.boxes.answerWith(button(Answer(answer)));
        game.write();
        QCOMPARE(game.boxes.seen.size(), 1);
        expectQuestion(game.boxes.seen[0], QStringLiteral("geodata/obdata.dat changed on disk since it was loaded, "
                                                          "perhaps by the game."));
        switch (Answer(answer)) {
        case Answer::Cancel:
            QVERIFY(gameFiles(game.dir) == changed);
            break;
        case Answer::Reload:
            QVERIFY(gameFiles(game.dir) == changed);
            QCOMPARE(game.w->fixedTables().ObjectTable[0].weight(), quint8(42));
            // The page shows the object as loaded now, so that no field stores the old value back.
            QCOMPARE(game.field(QStringLiteral("veWeight"))->text(), QStringLiteral("42"));
            break;
        case Answer::WriteOver:
            QCOMPARE(quint8(game.objects()[weightAt]), quint8(17));
            QVERIFY(game.exe() == game.exeBefore());
            break;
        }
    }

    // The UFOpaedia template rewrites the slot's "up.dat": a change of it on disk is asked about first.
    void templateAsksAboutTheSlotFile()
    {
        testing::SavedGame game({.slot = 2});
        saveOver(game.dir, QStringLiteral("game_2/up.dat"), 3);
        const auto saved = gameFiles(game.dir);
        // Yes to the template's own question, Cancel to the one about up.dat.
        game.boxes.answerWith(QMessageBox::Yes, QMessageBox::Cancel);
        game.press(QStringLiteral("sbSaveTemplateUP"));
        QCOMPARE(game.boxes.texts().size(), 2);
        QCOMPARE(game.boxes.texts()[1], QStringLiteral("game_2/up.dat changed on disk since it was loaded, perhaps by "
                                                       "the game."));
        QVERIFY(gameFiles(game.dir) == saved);
    }

    // A game that may not be written: a copy from a disc, a folder of another user, a
    // read-only mount.
    void readOnlyGameLoadsAndRefusesEveryWrite()
    {
        QMap<QString, QByteArray> initial;
        testing::SavedGame game({.slot = 0, .prepare = [&](const testing::GameDir &dir) {
                                     initial = testing::snapshot(dir.path());
                                     readOnly();
                                 }});
        QVERIFY(!game.w->startupAborted());
        const QString edition = game.get<QLabel>(QStringLiteral("lExeEdition"))->text();
        QVERIFY2(edition.contains(QLatin1String("The game folder is read-only: nothing can be written.")),
                 qPrintable(edition));
        QCOMPARE(game.get<QListWidget>(QStringLiteral("lbWeapons"))->count(), 18);
        game.chooseSlot(1);
        QCOMPARE(game.boxes.texts(), QStringList());
        QCOMPARE(game.get<QListWidget>(QStringLiteral("lbSoldiers"))->count(), 250);
        game.clickRow(QStringLiteral("lbSoldiers"), 3);
        testing::retype(game.field(QStringLiteral("veSoldierKills")), QStringLiteral("12"));

        game.boxes.answerWith(QMessageBox::Yes);
        game.write();
        game.press(QStringLiteral("sbFixedWrite"));
        game.press(QStringLiteral("sbSaveTemplateBase"));
        for (const testing::SeenBox &box : game.boxes.seen) {
            if (box.title == QLatin1String("Warning"))
                continue; // the template's own question
            QCOMPARE(box.title, QStringLiteral("Skelvane"));
            QCOMPARE(box.text, QStringLiteral("File access denied."));
            QCOMPARE(box.informative, QStringLiteral("skelvane-backups\nNothing was changed."));
        }
        QCOMPARE(game.boxes.seen.size(), 4);
        testing::clearFaults();
        QVERIFY(testing::snapshot(game.dir.path()) == initial);
    }

    // Another program holds the game folder's write lock: the write waits a moment, then
    // says who holds it, and writes nothing.
    void anotherWriterHoldsTheLock()
    {
        testing::SavedGame game({.slot = 1});
        testing::editEverySlotFile(*game.w);
        skel::GameFolder other(game.dir.path().toStdString());
        const auto before = gameFiles(game.dir);
        skel::GameFolder::setLockWait(std::chrono::milliseconds(100));
        {
            const auto held = other.lockForWriting();
            game.write();
        }
        QCOMPARE(game.boxes.seen.size(), 1);
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Skelvane"));
        QVERIFY2(game.boxes.seen[0].text.startsWith(QStringLiteral("Another program is writing to this game: "
                                                                   "tst_changedondisk (process %1). Nothing was "
                                                                   "written; try again once it has finished.")
                                                        .arg(QCoreApplication::applicationPid())),
                 qPrintable(game.boxes.seen[0].text));
        QVERIFY(gameFiles(game.dir) == before);
        // Once it is let go, the write goes through.
        game.write();
        QCOMPARE(game.boxes.seen.size(), 1);
        QVERIFY(gameFiles(game.dir) != before);
    }
};

QTEST_MAIN(TestChangedOnDisk)
#include "tst_changedondisk.moc"
