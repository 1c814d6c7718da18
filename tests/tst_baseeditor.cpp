// The "Bases" page: the base list, the base fields, the facility grid with its
// drawing, finishing and destroying, and the stores, checked through the real
// controls and the "base.dat" that "Write changes!" leaves.

#include "TestSupport.h"

#include "app/ImageList.h"
#include "app/ValidatedEdit.h"
#include "core/BaseRecord.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>

namespace {

using Bases = std::array<skel::BaseRecord, 8>;
constexpr int kRecordSize = 292;
const QString kBaseFile = QStringLiteral("base.dat");

void setName(skel::BaseRecord &record, const QByteArray &name)
{
    testing::setRecordText(record, 0, 15, name);
}

// Base n (from 1): every field inside what its control shows, the other bytes a
// pattern of their own, and a byte 15 that the load must not take.
skel::BaseRecord patternBase(int n)
{
    skel::BaseRecord r;
    for (std::size_t i = 0; i < r.bytes.size(); ++i)
        r.bytes[i] = std::uint8_t(n * 29 + int(i) * 7);
    setName(r, "Base " + QByteArray::number(n));
    r.bytes[15] = 0x41;
    r.setShortRange(10 + n);
    r.setLongRange(20 + n);
    r.setHyperWave(30 + n);
    for (int cell = 0; cell < 36; ++cell) {
        const int value = (cell + n) % 21;
        r.setFacility(cell, value == 20 ? 255 : value);
        r.setConstructionDays(cell, (cell % 3) * (n + 2));
    }
    r.setEngineers(10 + n);
    r.setScientists(20 + n);
    for (int item = 0; item < 96; ++item)
        r.setStoreCount(item, item * n);
    r.setInactive(0);
    return r;
}

// A sample game whose slot 1 holds the pattern bases as `prepare` changed them, with
// the window on the "Bases" page after the player chose slot 1 in the slot list.
struct BaseGame : testing::SavedGame {
    explicit BaseGame(const std::function<void(Bases &)> &prepare = {})
        : SavedGame({.page = QStringLiteral("tabBases"), .prepare = [&](const testing::GameDir &folder) {
                         Bases bases;
                         for (int n = 1; n <= 8; ++n)
                             bases[std::size_t(n - 1)] = patternBase(n);
                         if (prepare)
                             prepare(bases);
                         folder.write(QStringLiteral("game_1/base.dat"), testing::bytesOf(bases));
                     }})
    {
    }

    QListWidget *baseList() const { return get<QListWidget>(QStringLiteral("lbBasesBase")); }
    QTableWidget *grid() const { return get<QTableWidget>(QStringLiteral("sgFacilities")); }

    void clickBase(int n) const { clickRow(QStringLiteral("lbBasesBase"), n - 1); }
    void clickCell(int column, int row) const { testing::clickCell(grid(), column, row); }
    void chooseFacility(int item) const { chooseItem(QStringLiteral("cbBaseFacility"), item); }

    const skel::BaseRecord &table(int n) const { return tables().BaseTable[std::size_t(n - 1)]; }
    QByteArray written(int n) const { return slotFile(kBaseFile).mid((n - 1) * kRecordSize, kRecordSize); }
    // Base n as "Write changes!" puts it back unedited: byte 15 becomes 0.
    QByteArray unedited(int n) const
    {
        QByteArray record = slotFileBefore(kBaseFile).mid((n - 1) * kRecordSize, kRecordSize);
        record[15] = 0;
        return record;
    }
    QByteArray uneditedFile() const
    {
        QByteArray out;
        for (int n = 1; n <= 8; ++n)
            out += unedited(n);
        return out;
    }
};

} // namespace

class TestBaseEditor : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    void namedControlsExistOnce()
    {
        BaseGame game;
        const QStringList names = {
            "tabBases",           "lbBasesBase",       "eBaseName",        "veBaseShort",  "veBaseLong",
            "veBaseHyper",        "cBaseActive",       "gbBaseDacilities", "sgFacilities", "cbBaseFacility",
            "veBaseDays",         "sbBaseFinish",      "sbBaseDestroy",    "gb9",          "lbBaseStores",
            "veBaseStoresAmount", "sbSaveTemplateBase"};
        for (const QString &name : names)
            QCOMPARE(game.w->findChildren<QWidget *>(name).size(), 1);
        const QStringList fields = {"eBaseName",      "veBaseShort", "veBaseLong",         "veBaseHyper",
                                    "cbBaseFacility", "veBaseDays",  "veBaseStoresAmount", "sgFacilities"};
        for (const QString &name : fields)
            QVERIFY2(!game.get<QWidget>(name)->accessibleName().isEmpty(), qPrintable(name));
    }

    void listShowsEveryRecordByName()
    {
        BaseGame game([](Bases &b) {
            setName(b[1], "Fifteen chars!!");
            setName(b[2], "Alpha");
            b[2].bytes[10] = 'Z'; // after the ending zero: not shown
            setName(b[3], "");
            b[3].bytes[1] = 'Q';
            b[4].setInactive(1);
        });
        QCOMPARE(testing::rowTexts(game.baseList()),
                 (QStringList{"Base 1", "Fifteen chars!!", "Alpha", "", "Base 5", "Base 6", "Base 7", "Base 8"}));
        // Choosing the slot selected and showed base 1.
        QCOMPARE(game.baseList()->currentRow(), 0);
        QCOMPARE(game.get<QLineEdit>("eBaseName")->text(), QStringLiteral("Base 1"));
        QCOMPARE(game.field("veBaseShort")->text(), QStringLiteral("11"));
        QCOMPARE(game.field("veBaseLong")->text(), QStringLiteral("21"));
        QCOMPARE(game.field("veBaseHyper")->text(), QStringLiteral("31"));
        QVERIFY(game.get<QCheckBox>("cBaseActive")->isChecked());
        game.clickBase(5);
        QVERIFY(!game.get<QCheckBox>("cBaseActive")->isChecked());
        game.clickBase(4);
        QCOMPARE(game.get<QLineEdit>("eBaseName")->text(), QString());
    }

    void gridShowsFacilityAndDaysOfEveryCell()
    {
        BaseGame game([](Bases &b) {
            for (int cell = 0; cell < 36; ++cell) {
                b[1].setFacility(cell, cell == 0 ? 0 : 255);
                b[1].setConstructionDays(cell, 0);
            }
            b[1].setFacility(7, 16);
            b[1].setConstructionDays(7, 12);
        });
        game.clickBase(2);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const int cell = 6 * row + column;
                const QString expected = cell == 0 ? "0|0" : cell == 7 ? "16|12" : "255|0";
                QCOMPARE(game.grid()->item(row, column)->text(), expected);
            }
        }
    }

    void loadAndWriteKeepEveryByteButByte15()
    {
        BaseGame game([](Bases &b) {
            b[2].bytes[15] = 65;
            for (auto &record : b) {
                record.bytes[289] = 0xDE;
                record.bytes[290] = 0xAD;
                record.bytes[291] = 0x7F;
            }
        });
        // Showing bases and cells fires the fields' change notifications but stores nothing.
        game.clickBase(3);
        game.clickCell(4, 2);
        game.clickBase(8);
        game.clickCell(0, 5);
        game.write();
        const QByteArray file = game.slotFile(kBaseFile);
        QCOMPARE(file.size(), 8 * kRecordSize);
        QCOMPARE(file, game.uneditedFile());
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(file.mid((n - 1) * kRecordSize + 289, 3), QByteArray("\xDE\xAD\x7F"));
    }

    void cellEditsReachTheirTwoBytes_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("facilityOffset");
        QTest::addColumn<int>("daysOffset");
        QTest::newRow("cell 0") << 0 << 0 << 22 << 58;
        QTest::newRow("cell 7: column 1, row 1") << 1 << 1 << 29 << 65;
        QTest::newRow("cell 20: column 2, row 3") << 2 << 3 << 42 << 78;
        QTest::newRow("cell 35") << 5 << 5 << 57 << 93;
    }

    void cellEditsReachTheirTwoBytes()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, facilityOffset);
        QFETCH(int, daysOffset);
        BaseGame game;
        game.clickBase(2);
        game.clickCell(column, row);
        game.chooseFacility(3); // "Workshop"
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("7"));
        game.write();
        const QByteArray record = game.written(2);
        QCOMPARE(testing::changedOffsets(record, game.unedited(2)), (QList<int>{facilityOffset, daysOffset}));
        QCOMPARE(quint8(record[facilityOffset]), quint8(3));
        QCOMPARE(quint8(record[daysOffset]), quint8(7));
        for (int n : {1, 3, 4, 5, 6, 7, 8})
            QCOMPARE(game.written(n), game.unedited(n));
    }

    void choosingWorkshopThenEmpty()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(20, 1);
            b[0].setConstructionDays(20, 5);
        });
        QComboBox *facility = game.get<QComboBox>("cbBaseFacility");
        game.clickCell(2, 3);
        QCOMPARE(facility->currentText(), QStringLiteral("Living Quarters"));
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("5"));

        game.chooseFacility(3);
        QCOMPARE(int(game.table(1).bytes[42]), 3);
        QCOMPARE(int(game.table(1).bytes[78]), 5);
        QCOMPARE(game.grid()->item(3, 2)->text(), QStringLiteral("3|5"));

        // "Empty" stores the 255 days the game keeps on every empty square, and
        // there are no days to type for it.
        game.chooseFacility(20);
        QCOMPARE(facility->currentText(), QStringLiteral("Empty"));
        QCOMPARE(int(game.table(1).bytes[42]), 255);
        QCOMPARE(int(game.table(1).bytes[78]), 255);
        QCOMPARE(game.grid()->item(3, 2)->text(), QStringLiteral("20|255"));
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("255"));
        QVERIFY(!game.field("veBaseDays")->isEnabled());
        // Clicking the cell again reads the item number back.
        game.clickCell(2, 3);
        QCOMPARE(facility->currentIndex(), 20);
        QVERIFY(!game.field("veBaseDays")->isEnabled());
        // Showing the base anew gives the stored value.
        game.clickBase(1);
        QCOMPARE(game.grid()->item(3, 2)->text(), QStringLiteral("255|255"));
        game.write();
        QCOMPARE(testing::changedOffsets(game.written(1), game.unedited(1)), (QList<int>{42, 78}));
        QCOMPARE(quint8(game.written(1)[42]), quint8(255));
        QCOMPARE(quint8(game.written(1)[78]), quint8(255));

        // A facility put on the empty square is built, unless days are typed for it.
        game.chooseFacility(7);
        QCOMPARE(int(game.table(1).bytes[42]), 7);
        QCOMPARE(int(game.table(1).bytes[78]), 0);
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("0"));
        QVERIFY(game.field("veBaseDays")->isEnabled());
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("12"));
        QCOMPARE(int(game.table(1).bytes[42]), 7);
        QCOMPARE(int(game.table(1).bytes[78]), 12);
    }

    void everyKeystrokeStoresTheDays()
    {
        BaseGame game;
        game.clickCell(1, 1);
        ValidatedEdit *days = game.field("veBaseDays");
        days->setFocus();
        days->selectAll();
        QTest::keyClick(days, '1');
        QCOMPARE(int(game.table(1).constructionDays(7)), 1);
        QTest::keyClick(days, '5');
        QCOMPARE(int(game.table(1).constructionDays(7)), 15);
        QCOMPARE(game.grid()->item(1, 1)->text(),
                 QStringLiteral("%1|15").arg(game.get<QComboBox>("cbBaseFacility")->currentIndex()));
        game.write();
        QCOMPARE(quint8(game.written(1)[65]), quint8(15));
        QCOMPARE(testing::changedOffsets(game.written(1), game.unedited(1)), (QList<int>{65}));
    }

    void clickingAnEmptyCellStoresNothing()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(9, 255);
            b[0].setConstructionDays(9, 0);
            b[0].setConstructionDays(8, 3);
        });
        game.clickCell(2, 1); // 3 days shown first, so that the days field changes
        game.clickCell(3, 1);
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentText(), QStringLiteral("Empty"));
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("0"));
        game.write();
        QCOMPARE(game.written(1), game.unedited(1));
    }

    void aFacilityWithoutItemKeepsItsByte()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(4, 30);
            b[0].setConstructionDays(4, 2);
        });
        game.clickCell(4, 0);
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentIndex(), -1);
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("9"));
        QCOMPARE(game.grid()->item(0, 4)->text(), QStringLiteral("30|9"));
        game.write();
        QCOMPARE(testing::changedOffsets(game.written(1), game.unedited(1)), (QList<int>{58 + 4}));
        QCOMPARE(quint8(game.written(1)[22 + 4]), quint8(30));
        QCOMPARE(quint8(game.written(1)[58 + 4]), quint8(9));
    }

    void finishAndDestroyTouchOnlyTheGrid_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("destroys");
        QTest::newRow("finish") << "sbBaseFinish" << false;
        QTest::newRow("destroy") << "sbBaseDestroy" << true;
    }

    void finishAndDestroyTouchOnlyTheGrid()
    {
        QFETCH(QString, button);
        QFETCH(bool, destroys);
        // Base 3 has one empty square (cell 17) carrying 10 days.
        BaseGame game;
        game.clickBase(3);
        QCOMPARE(quint8(game.unedited(3)[22 + 17]), quint8(255));
        QCOMPARE(quint8(game.unedited(3)[58 + 17]), quint8(10));
        game.clickCell(1, 2);
        const int shownItem = game.get<QComboBox>("cbBaseFacility")->currentIndex();
        QTest::mouseClick(game.get<QToolButton>(button), Qt::LeftButton);
        // The grid and the cell fields show the base anew.
        QCOMPARE(game.grid()->item(0, 0)->text(), destroys ? QStringLiteral("255|255") : QStringLiteral("3|0"));
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentIndex(), destroys ? 20 : shownItem);
        QCOMPARE(game.field("veBaseDays")->text(), destroys ? QStringLiteral("255") : QStringLiteral("0"));
        QCOMPARE(game.field("veBaseDays")->isEnabled(), !destroys);
        game.write();
        const QByteArray record = game.written(3);
        const QByteArray before = game.unedited(3);
        QList<int> changed;
        for (int cell = 0; cell < 36; ++cell) {
            if (destroys && quint8(before[22 + cell]) != 255)
                changed << 22 + cell;
        }
        for (int cell = 0; cell < 36; ++cell) {
            const bool empty = quint8(before[22 + cell]) == 255;
            const quint8 days = quint8(before[58 + cell]);
            if (destroys ? days != 255 : !empty && days != 0)
                changed << 58 + cell;
        }
        QCOMPARE(testing::changedOffsets(record, before), changed);
        for (int cell = 0; cell < 36; ++cell) {
            if (destroys) {
                QCOMPARE(quint8(record[22 + cell]), quint8(255));
                QCOMPARE(quint8(record[58 + cell]), quint8(255));
            } else {
                // Empty squares keep their days; facilities are finished.
                const bool empty = quint8(before[22 + cell]) == 255;
                QCOMPARE(quint8(record[58 + cell]), empty ? quint8(before[58 + cell]) : quint8(0));
            }
        }
        for (int n : {1, 2, 4, 5, 6, 7, 8})
            QCOMPARE(game.written(n), game.unedited(n));
    }

    void afterDestroyTheCellFieldsShowTheEmptySquare()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(14, 3);
            b[0].setConstructionDays(14, 4);
        });
        game.clickCell(2, 2);
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentText(), QStringLiteral("Workshop"));
        game.press("sbBaseDestroy");
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentText(), QStringLiteral("Empty"));
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("255"));
        QVERIFY(!game.field("veBaseDays")->isEnabled());
        // A facility chosen now goes to this base's square, built.
        game.chooseFacility(3);
        QCOMPARE(game.grid()->item(2, 2)->text(), QStringLiteral("3|0"));
        game.write();
        QCOMPARE(quint8(game.written(1)[22 + 14]), quint8(3));
        QCOMPARE(quint8(game.written(1)[58 + 14]), quint8(0));
    }

    void anotherBaseShowsItsOwnCellAtTheSamePlace()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(20, 5);
            b[1].setFacility(20, 8);
            b[1].setConstructionDays(20, 2);
        });
        game.clickCell(2, 3);
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentIndex(), 5);
        game.clickBase(2);
        // The same grid position, now of base 2.
        QCOMPARE(game.grid()->currentRow(), 3);
        QCOMPARE(game.grid()->currentColumn(), 2);
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentIndex(), 8);
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("2"));
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("11"));
        game.write();
        QCOMPARE(testing::changedOffsets(game.written(2), game.unedited(2)), (QList<int>{78}));
        QCOMPARE(quint8(game.written(2)[42]), quint8(8));
        QCOMPARE(quint8(game.written(2)[78]), quint8(11));
        QCOMPARE(game.written(1), game.unedited(1));
    }

    void detectionAbove100IsStoredAs100OnTheNextChange()
    {
        BaseGame game([](Bases &b) { b[0].setShortRange(150); });
        QCOMPARE(game.field("veBaseShort")->text(), QStringLiteral("100"));
        testing::typeOver(game.field("veBaseLong"), QStringLiteral("45"));
        game.write();
        const QByteArray record = game.written(1);
        QCOMPARE(testing::changedOffsets(record, game.unedited(1)), (QList<int>{16, 18}));
        QCOMPARE(record.mid(16, 6), QByteArray::fromHex("64002d00") + game.unedited(1).mid(20, 2));
    }

    void nameEdits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("plain") << "Omega"
                               << "Omega" << QByteArray("Omega");
        QTest::newRow("Windows-1252 letters")
            << QStringLiteral("Caf\u00e9 \u20ac") << QStringLiteral("Caf\u00e9 \u20ac") << QByteArray("Caf\xE9 \x80");
        QTest::newRow("refused characters") << QStringLiteral("A\u03a9B\u4e2d") << "AB" << QByteArray("AB");
        QTest::newRow("at most 15") << "Sixteen letters!"
                                    << "Sixteen letters" << QByteArray("Sixteen letters");
    }

    void nameEdits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        BaseGame game;
        game.clickBase(4);
        auto *name = game.get<QLineEdit>("eBaseName");
        testing::typeOver(name, typed);
        QCOMPARE(name->text(), shown);
        QCOMPARE(game.baseList()->item(3)->text(), shown);
        game.write();
        const QByteArray record = game.written(4);
        QCOMPARE(record.left(16), stored + QByteArray(16 - stored.size(), '\0'));
        QCOMPARE(record.mid(16), game.unedited(4).mid(16));
    }

    void nameBytesAfterItsZeroStayUntilTheNameChanges()
    {
        BaseGame game([](Bases &b) {
            setName(b[0], "Abc");
            b[0].bytes[6] = 'x';
        });
        testing::typeOver(game.field("veBaseHyper"), QStringLiteral("3"));
        game.write();
        QCOMPARE(game.written(1).left(15), game.unedited(1).left(15));
        testing::typeOver(game.get<QLineEdit>("eBaseName"), QStringLiteral("Abd"));
        game.write();
        QCOMPARE(game.written(1).left(16), QByteArray("Abd", 3) + QByteArray(13, '\0'));
    }

    void activeBox_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("editOther");
        QTest::addColumn<int>("written");
        QTest::newRow("active, cleared") << 0 << 1 << false << 1;
        QTest::newRow("inactive, ticked") << 1 << 1 << false << 0;
        QTest::newRow("inactive 2 kept by other edits") << 2 << 0 << true << 2;
        QTest::newRow("inactive 2, ticked") << 2 << 1 << false << 0;
        QTest::newRow("inactive 2, ticked and cleared") << 2 << 2 << false << 1;
    }

    void activeBox()
    {
        QFETCH(int, stored);
        QFETCH(int, clicks);
        QFETCH(bool, editOther);
        QFETCH(int, written);
        BaseGame game([stored](Bases &b) { b[5].setInactive(stored); });
        game.clickBase(6);
        auto *active = game.get<QCheckBox>("cBaseActive");
        QCOMPARE(active->isChecked(), stored == 0);
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(8, active->height() / 2));
        if (editOther)
            testing::typeOver(game.field("veBaseShort"), QStringLiteral("16"));
        game.write();
        QCOMPARE(quint8(game.written(6)[288]), quint8(written));
        QList<int> changed;
        if (written != stored)
            changed << 288;
        QCOMPARE(testing::changedOffsets(game.written(6), game.unedited(6)), changed);
    }

    void nothingReachesARecordWithoutASelectedBase()
    {
        BaseGame game;
        game.clickCell(3, 3);
        game.clickBase(2);
        // "Load saved game" refills the list without selecting a line.
        game.press("sbSavedLoad");
        QVERIFY(game.baseList()->selectedItems().isEmpty());
        QCOMPARE(game.get<QLineEdit>("eBaseName")->text(), QStringLiteral("Base 2"));
        // Everything of a base waits, greyed, for a base to be chosen.
        for (const char *control : {"eBaseName", "veBaseShort", "cBaseActive", "sgFacilities", "cbBaseFacility",
                                    "veBaseDays", "sbBaseFinish", "sbBaseDestroy", "veBaseStoresAmount"})
            QVERIFY2(!game.get<QWidget>(control)->isEnabled(), control);
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("77"));
        game.chooseFacility(4);
        testing::typeOver(game.get<QLineEdit>("eBaseName"), QStringLiteral("Nope"));
        testing::typeOver(game.field("veBaseShort"), QStringLiteral("1"));
        QTest::mouseClick(game.get<QCheckBox>("cBaseActive"), Qt::LeftButton);
        game.press("sbBaseFinish");
        game.press("sbBaseDestroy");
        testing::clickRow(game.get<QListWidget>("lbBaseStores"), 5);
        testing::typeOver(game.field("veBaseStoresAmount"), QStringLiteral("123"));
        // The list taking the focus makes a line current, not selected.
        game.baseList()->setFocus();
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("78"));
        game.write();
        QCOMPARE(game.slotFile(kBaseFile), game.uneditedFile());
    }

    void anEmptySlotLeavesNothingToEdit()
    {
        testing::SavedGame game({.slot = 7, .page = QStringLiteral("tabBases")}); // game_7 has no saveinfo.dat
        QCOMPARE(game.boxes.texts(), QStringList{"Selected saved game slot is empty."});
        QCOMPARE(game.get<QListWidget>("lbBasesBase")->count(), 0);
        testing::typeOver(game.field("veBaseDays"), QStringLiteral("5"));
        QTest::mouseClick(game.get<QToolButton>("sbBaseDestroy"), Qt::LeftButton);
        game.clickRow("lbBaseStores", 3);
        testing::typeInto(game.field("veBaseStoresAmount"), QStringLiteral("9"));
        for (const skel::BaseRecord &record : game.tables().BaseTable)
            QVERIFY(record.bytes == skel::BaseRecord().bytes);
    }

    void gridLook()
    {
        BaseGame game;
        QTableWidget *grid = game.grid();
        QCOMPARE(grid->columnCount(), 6);
        QCOMPARE(grid->rowCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(grid->columnWidth(i), 29);
            QCOMPARE(grid->rowHeight(i), 29);
        }
        QVERIFY(!grid->showGrid());
        QVERIFY(!grid->horizontalHeader()->isVisible());
        QVERIFY(!grid->verticalHeader()->isVisible());
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!(grid->focusPolicy() & Qt::TabFocus));
        // The whole grid is visible inside the control.
        QCOMPARE(grid->viewport()->size(), QSize(6 * 29, 6 * 29));
        QCOMPARE(grid->font().pixelSize(), 11);
    }

    void arrowKeysShowTheNextCell()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(1, 9);
            b[0].setConstructionDays(1, 13);
        });
        game.clickCell(0, 0);
        QTest::keyClick(game.grid(), Qt::Key_Right);
        QCOMPARE(game.get<QComboBox>("cbBaseFacility")->currentText(), QStringLiteral("Laser Defense"));
        QCOMPARE(game.field("veBaseDays")->text(), QStringLiteral("13"));
    }

    void cellsAreDrawnWithPictureAndDays()
    {
        BaseGame game([](Bases &b) {
            b[0].setFacility(0, 3);
            b[0].setConstructionDays(0, 12);
            b[0].setFacility(1, 3);
            b[0].setConstructionDays(1, 0);
            b[0].setFacility(2, 255);
            b[0].setConstructionDays(2, 0);
            b[0].setFacility(3, 30);
            b[0].setConstructionDays(3, 0);
        });
        const ImageList pictures = makeFacilityImageList();
        QTableWidget *grid = game.grid();
        // The current cell gets a frame over its picture; the others are drawn the same
        // whatever their state.
        game.clickCell(5, 5);
        game.baseList()->setFocus();
        const QImage shot = grid->viewport()->grab().toImage();
        const auto cellImage = [&](int column, int row = 0) {
            return shot.copy(grid->visualRect(grid->model()->index(row, column)));
        };
        const QImage current = cellImage(5, 5);
        QCOMPARE(current.pixelColor(1, 14), QColor(255, 214, 0));
        QCOMPARE(current.pixelColor(27, 14), QColor(255, 214, 0));
        const auto picturePart = [&](int number) {
            return pictures.picture(number).toImage().copy(0, 0, 29, 29).convertToFormat(shot.format());
        };

        // 0 days: the picture alone, the empty cell drawn as picture 20.
        QCOMPARE(cellImage(1), picturePart(3));
        QCOMPARE(cellImage(2), picturePart(20));

        // 12 days: white digits on a black box at the top left, the picture around it.
        const QImage withDays = cellImage(0);
        const QImage workshop = picturePart(3);
        const QRect text = QFontMetrics(grid->font())
                               .boundingRect(QRect(2, 2, 27, 27), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("12"));
        int white = 0;
        int black = 0;
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 29; ++x) {
                const QRgb pixel = withDays.pixel(x, y);
                if (text.adjusted(-1, -1, 1, 1).contains(x, y)) {
                    if (!text.contains(x, y))
                        continue;                         // the box edge may fall either way
                    QCOMPARE(qRed(pixel), qGreen(pixel)); // grey levels only: white text on black
                    QCOMPARE(qGreen(pixel), qBlue(pixel));
                    white += qRed(pixel) > 0xE0;
                    black += qRed(pixel) < 0x20;
                } else {
                    QCOMPARE(pixel, workshop.pixel(x, y));
                }
            }
        }
        QVERIFY2(white >= 6 && black >= 20, qPrintable(QStringLiteral("%1 white, %2 black").arg(white).arg(black)));
        QCOMPARE(withDays.pixel(2, 2), qRgb(0, 0, 0));

        // A number without a picture leaves the cell's own text.
        const QImage unknown = cellImage(3);
        QCOMPARE(unknown.pixel(28, 0), grid->palette().color(QPalette::Base).rgb());
        int dark = 0;
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 29; ++x)
                dark += qGray(unknown.pixel(x, y)) < 0x60;
        }
        QVERIFY(dark > 5);
    }

    void storesRowTexts()
    {
        BaseGame game;
        const QStringList rows = testing::rowTexts(game.get<QListWidget>("lbBaseStores"));
        QCOMPARE(rows.size(), 98);
        const QList<QPair<int, QString>> expected = {
            {0, "Engineer"},
            {1, "Scientist"},
            {2, "Stingray Launcher"},
            {3, "Avalanche Launcher"},
            {44, "Electro Flare"},
            {45, "empty"},
            {46, "empty"},
            {47, "empty"},
            {48, "CORPSE"},
            {49, "CORPSE & ARMOUR"},
            {62, "Elerium-115"},
            {64, ">>UNDEFINED <<"},
            {65, ">> empty <<"},
            {66, ">> empty <<"},
            {67, "Sectoid Corpse"},
            {92, "Personal Armor"},
            {97, "HWP Fusion Bomb"},
        };
        for (const auto &[row, text] : expected)
            QCOMPARE(rows.at(row), text);
    }

    void aNegativeCountShowsAs0AndIsKeptUntilChanged()
    {
        BaseGame game([](Bases &b) {
            b[0].setStoreCount(8, -1);
            b[0].setStoreCount(9, 4);
        });
        auto *stores = game.get<QListWidget>("lbBaseStores");
        auto *amount = game.field("veBaseStoresAmount");
        testing::clickRow(stores, 11);
        QCOMPARE(amount->text(), QStringLiteral("4"));
        testing::clickRow(stores, 10);
        QCOMPARE(amount->text(), QStringLiteral("0"));
        game.write();
        QCOMPARE(game.written(1).mid(96 + 16, 2), QByteArray("\xFF\xFF", 2));
        QCOMPARE(game.written(1), game.unedited(1));
        testing::typeOver(amount, QStringLiteral("3"));
        game.write();
        QCOMPARE(game.written(1).mid(96 + 16, 2), QByteArray("\x03\x00", 2));
    }

    // Choosing another base shows the amount that base holds in the chosen row; a new
    // amount then reaches that base.
    void storesFollowTheSelectedBase_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::newRow("a count") << 12 << 96 + 20; // count 10: 10 x base number
        QTest::newRow("the engineers") << 0 << 94;
    }
    void storesFollowTheSelectedBase()
    {
        QFETCH(int, row);
        QFETCH(int, offset);
        BaseGame game;
        auto *stores = game.get<QListWidget>("lbBaseStores");
        auto *amount = game.field("veBaseStoresAmount");
        testing::clickRow(stores, row);
        const auto stored = [&](int base) {
            const QByteArray record = game.unedited(base);
            return row < 2 ? int(quint8(record[offset])) : int(qint16(testing::le16(record, offset)));
        };
        QCOMPARE(amount->text(), QString::number(stored(1)));
        game.clickBase(3);
        QCOMPARE(amount->text(), QString::number(stored(3)));
        QCOMPARE(stores->currentRow(), row);
        testing::typeOver(amount, QStringLiteral("55"));
        game.write();
        QCOMPARE(testing::changedOffsets(game.written(3), game.unedited(3)), (QList<int>{offset}));
        QCOMPARE(quint8(game.written(3)[offset]), quint8(55));
        QCOMPARE(game.written(1), game.unedited(1));
    }
};

QTEST_MAIN(TestBaseEditor)
#include "tst_baseeditor.moc"
