// Saves as the game keeps them: upper-case names, empty base squares carrying 255
// days, unused bases of zero bytes, the 60-byte "iglob.dat" of the DOS edition, and
// what a load that fails part-way leaves usable. Slot 4 of the sample game is such a
// save.

#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "core/BaseRecord.h"
#include "window/TAMain.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kRealSlot = 4;
const QString kSlotFolder = QStringLiteral("GAME_4");

QString slotFile(const QString &name)
{
    return kSlotFolder + QLatin1Char('/') + name;
}

} // namespace

class TestRealSaves : public QObject {
    Q_OBJECT

private slots:
    // Loading the slot and writing it without a change reproduces every byte of
    // every file, under the names the files have (no lower-case twins appear).
    void writingUnchangedReproducesEveryFile()
    {
        testing::SavedGame save({.slot = 0}); // the window on the sample game, no slot chosen yet
        const QMap<QString, QByteArray> before = testing::filesBelow(save.dir.file(kSlotFolder));
        QCOMPARE(before.value(QStringLiteral("IGLOB.DAT")).size(), 60);
        save.chooseSlot(kRealSlot);
        QCOMPARE(save.boxes.texts(), QStringList());
        save.write();
        QCOMPARE(save.boxes.texts(), QStringList());
        const QMap<QString, QByteArray> after = testing::filesBelow(save.dir.file(kSlotFolder));
        QCOMPARE(after.keys(), before.keys());
        for (const QString &name : before.keys())
            QVERIFY2(after.value(name) == before.value(name), qPrintable(name + QStringLiteral(" changed")));
        // By the names the folder holds: where names ignore case, "game_4" is the save's own folder.
        QVERIFY(!QDir(save.dir.path()).entryList(QDir::Dirs).contains(QStringLiteral("game_4")));
    }

    // Names as a real save holds them: bytes after the ending zero, bytes above 0x7F
    // (also those Windows-1252 leaves unassigned), a name that fills its field
    // without a zero. They show up to their zero, and a load and a write, also
    // after an edit of other fields of those records, keep every byte of them.
    void oddNamesSurviveLoadAndWrite()
    {
        const QByteArray padded("Ann\0\xC7\x01zz\x7F", 9);
        const QByteArray high("\x80\x81\x8D\x8F\x90\x9D\xA0\xC4\xFF");
        const QByteArray full("Wilhelmina von Achenbachs"); // 25 bytes, no zero
        QCOMPARE(full.size(), 25);
        const QByteArray title("Mars\0\xDE\xAD\xBE\xEF", 9);
        testing::SavedGame save({.slot = 0, .prepare = [&](const testing::GameDir &dir) {
                                     QByteArray soldiers = dir.read(slotFile("SOLDIER.DAT"));
                                     soldiers.replace(0x10, padded.size(), padded);
                                     soldiers.replace(68 + 0x10, 25, high.leftJustified(25, '\0'));
                                     soldiers.replace(2 * 68 + 0x10, full.size(), full);
                                     dir.write(slotFile("SOLDIER.DAT"), soldiers);
                                     QByteArray info = dir.read(slotFile("SAVEINFO.DAT"));
                                     info.replace(0x02, title.size(), title);
                                     dir.write(slotFile("SAVEINFO.DAT"), info);
                                 }});
        QVERIFY(save.get<QComboBox>("cbSavedGame")->itemText(kRealSlot - 1).endsWith(QLatin1String(": Mars")));
        const QMap<QString, QByteArray> before = testing::filesBelow(save.dir.file(kSlotFolder));
        save.chooseSlot(kRealSlot);
        QCOMPARE(save.boxes.texts(), QStringList());
        const QStringList names = testing::rowTexts(save.get<QListWidget>("lbSoldiers")).mid(0, 3);
        // Windows-1252: 0x80 is the euro sign; the unassigned bytes keep their own value.
        const QString highText = QChar(0x20AC) + QString::fromLatin1(high.mid(1));
        QCOMPARE(names, (QStringList{QStringLiteral("Ann"), highText, QString::fromLatin1(full)}));
        for (int row = 0; row < 3; ++row) {
            testing::clickRow(save.get<QListWidget>("lbSoldiers"), row);
            testing::typeOver(save.field("veSoldierKills"), QString::number(row + 4));
        }
        save.write();
        QCOMPARE(save.boxes.texts(), QStringList());
        const QMap<QString, QByteArray> after = testing::filesBelow(save.dir.file(kSlotFolder));
        for (const QString &name : before.keys()) {
            if (name != QLatin1String("SOLDIER.DAT"))
                QVERIFY2(after.value(name) == before.value(name), qPrintable(name + QStringLiteral(" changed")));
        }
        QByteArray expected = before.value(QStringLiteral("SOLDIER.DAT"));
        for (int row = 0; row < 3; ++row)
            testing::put16(expected, row * 68 + 0x0A, quint16(row + 4));
        QCOMPARE(after.value(QStringLiteral("SOLDIER.DAT")), expected);
    }

    // A save of the DOS edition has no difficulty: the list shows none and cannot
    // be used, and "iglob.dat" keeps its 60 bytes through an edit of the clock.
    void dosSaveHasNoDifficulty()
    {
        testing::SavedGame save({.slot = 0});
        const QByteArray iglob = save.dir.read(slotFile(QStringLiteral("IGLOB.DAT")));
        auto *difficulty = save.get<QComboBox>("cbSaveGameDifficulty");
        save.chooseSlot(1);
        QVERIFY(difficulty->isEnabled());
        QVERIFY(difficulty->currentIndex() >= 0);
        save.chooseSlot(kRealSlot);
        QCOMPARE(difficulty->currentIndex(), -1);
        QVERIFY(!difficulty->isEnabled());
        save.retype("veDateHours", QStringLiteral("7"));
        save.write();
        QByteArray expected = iglob;
        expected[12] = 7;
        expected[13] = expected[14] = expected[15] = 0;
        QCOMPARE(save.dir.read(slotFile(QStringLiteral("IGLOB.DAT"))), expected);
        // A save with a difficulty gets its list back.
        save.chooseSlot(2);
        QVERIFY(difficulty->isEnabled());
    }

    void iglobLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("written");
        QTest::newRow("59 bytes") << 59 << false << 59;
        QTest::newRow("60 bytes, the DOS edition") << 60 << true << 60;
        QTest::newRow("62 bytes") << 62 << false << 62;
        QTest::newRow("64 bytes") << 64 << true << 64;
        QTest::newRow("70 bytes") << 70 << true << 64;
    }
    void iglobLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, loads);
        QFETCH(int, written);
        testing::SavedGame save({.slot = 0});
        const QString path = QStringLiteral("game_2/iglob.dat");
        const QByteArray iglob = testing::randomBytes(length, 60);
        save.dir.write(path, iglob);
        save.chooseSlot(2);
        QCOMPARE(save.boxes.texts(), loads ? QStringList() : QStringList{QStringLiteral("Read beyond end of file.")});
        save.write();
        QCOMPARE(save.dir.read(path), iglob.left(written));
    }

    // Empty squares carry 255 days and show no days badge; a square under
    // construction shows its days. A save whose empty square holds 0 days (the game
    // charges upkeep for it) is shown and written as it is.
    void gridDrawsDaysOnlyWhereSomethingIsBuilt()
    {
        testing::SavedGame save({.slot = 0});
        QByteArray bases = save.dir.read(slotFile(QStringLiteral("BASE.DAT")));
        // Row 1 of base 1: empty with 255 days, empty with 0 days, a workshop under
        // construction, a finished workshop.
        const QList<QPair<int, int>> cells = {{255, 255}, {255, 0}, {3, 13}, {3, 0}};
        for (int i = 0; i < cells.size(); ++i) {
            bases[22 + 6 + i] = char(cells[i].first);
            bases[58 + 6 + i] = char(cells[i].second);
        }
        save.dir.write(slotFile(QStringLiteral("BASE.DAT")), bases);
        save.chooseSlot(kRealSlot);
        auto *grid = save.get<QTableWidget>("sgFacilities");
        testing::showPageOf(grid);
        const QImage shot = grid->viewport()->grab().toImage();
        const auto cellImage = [&](int column) {
            return shot.copy(grid->visualRect(grid->model()->index(1, column)).intersected(shot.rect()));
        };
        QCOMPARE(cellImage(0), cellImage(1));
        QVERIFY(cellImage(2) != cellImage(3));
        // The badge is black behind white digits, in the square's top-left corner: more black
        // and more white there than on the finished workshop (glyphs differ between systems).
        const auto corner = [&](int column) {
            const QImage square = cellImage(column);
            QPair<int, int> blackAndWhite;
            for (int y = 0; y < qMin(14, square.height()); ++y) {
                for (int x = 0; x < qMin(20, square.width()); ++x) {
                    const QColor c = square.pixelColor(x, y);
                    blackAndWhite.first += c == QColor(Qt::black);
                    blackAndWhite.second += c.lightness() >= 224;
                }
            }
            return blackAndWhite;
        };
        QVERIFY(corner(2).first > corner(3).first + 10);
        QVERIFY(corner(2).second > corner(3).second);
        save.write();
        QCOMPARE(save.dir.read(slotFile(QStringLiteral("BASE.DAT"))), bases);
    }

    // A load that fails part-way leaves the pages greyed until a load completes, and
    // the base template, which copies the slot's file, waits for a complete load too.
    void failedLoadDisablesThePages()
    {
        testing::SavedGame save({.slot = 0});
        auto *pages = save.get<QTabWidget>("pcSaved");
        auto *baseTemplate = save.get<QToolButton>("sbSaveTemplateBase");
        QVERIFY(!baseTemplate->isEnabled());
        save.chooseSlot(kRealSlot);
        QVERIFY(pages->isEnabled());
        QVERIFY(baseTemplate->isEnabled());

        const QByteArray soldiers = save.dir.read(QStringLiteral("game_2/soldier.dat"));
        save.dir.write(QStringLiteral("game_2/soldier.dat"), soldiers.left(100));
        save.chooseSlot(2);
        QCOMPARE(save.boxes.texts(), QStringList{QStringLiteral("Read beyond end of file.")});
        QVERIFY(!pages->isEnabled());
        QVERIFY(!baseTemplate->isEnabled());
        QVERIFY(!save.get<QToolButton>("sbSaveTemplateUP")->isEnabled());
        QVERIFY(!save.get<QToolButton>("sbSavedWrite")->isEnabled());
        const QByteArray exe = save.dir.read(QStringLiteral("UFO Defense.exe"));
        QTest::mouseClick(baseTemplate, Qt::LeftButton);
        QCOMPARE(save.dir.read(QStringLiteral("UFO Defense.exe")), exe);
        QCOMPARE(save.boxes.texts().size(), 1);

        save.dir.write(QStringLiteral("game_2/soldier.dat"), soldiers);
        save.press("sbSavedLoad");
        QVERIFY(pages->isEnabled());
        QVERIFY(baseTemplate->isEnabled());
    }
};

QTEST_MAIN(TestRealSaves)
#include "tst_realsaves.moc"
