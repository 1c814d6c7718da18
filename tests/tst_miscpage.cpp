// The saved game "Misc" page: funds, clock and difficulty, the facility types and
// the alien containment, through their controls and the written slot files.

#include "TestSupport.h"

#include "window/TAMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testing::le32;
using testing::put32;

namespace {

// Object name of the "Misc" tab, passed to every SavedGame so it opens on this page.
const QString kMiscPage = QStringLiteral("tabSaveMisc");

} // namespace

class TestMiscPage : public QObject {
    Q_OBJECT

private slots:
    void fundsShownAndWritten_data()
    {
        QTest::addColumn<quint32>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<quint32>("written");
        // stored is the first four bytes of liglob.dat, shown is the field's text, typed is
        // retyped text ("" leaves the field alone), and written is what the four bytes hold
        // afterwards.
        QTest::newRow("unchanged") << 1500000u << "$1,500,000" << QString() << 1500000u;
        // Typed 2,500,000,000 is above the field's maximum and is stored as 2,000,000,000.
        QTest::newRow("typed above the maximum") << 1500000u << "$1,500,000"
                                                 << "2500000000" << 2000000000u;
        // The four bytes are read as signed: quint32(-356000) shows as a debt in parentheses and
        // is written back unchanged.
        QTest::newRow("a debt") << quint32(-356000) << "($356,000)" << QString() << quint32(-356000);
        // An amount above the maximum is shown at the maximum, but written back unchanged as long
        // as the field is not retyped.
        QTest::newRow("above the maximum, untouched") << 2100000000u << "$2,000,000,000" << QString() << 2100000000u;
        QTest::newRow("above the maximum, retyped") << 2100000000u << "$2,000,000,000"
                                                    << "42" << 42u;
    }
    void fundsShownAndWritten()
    {
        QFETCH(quint32, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(quint32, written);
        testing::SavedGame game(
            {.page = kMiscPage, .prepare = testing::changeFile("game_1/liglob.dat", [&](QByteArray &liglob) {
                                    put32(liglob, 0, stored);
                                })});
        // The file as it was before the editor touched it, kept for comparing the bytes after the
        // funds.
        const QByteArray liglob = game.slotFileBefore("liglob.dat");
        QCOMPARE(game.field("veFunds")->text(), shown);
        if (!typed.isEmpty())
            game.retype("veFunds", typed);
        game.write();
        const QByteArray after = game.slotFile("liglob.dat");
        QCOMPARE(le32(after, 0), written);
        // Only the first four bytes, the funds, may change.
        QVERIFY(after.mid(4) == liglob.mid(4));
    }

    void dateAndDifficulty()
    {
        testing::SavedGame game(
            {.page = kMiscPage, .prepare = testing::changeFile("game_1/iglob.dat", [](QByteArray &iglob) {
                                    // A minute of 75 is stored, which the field shows as its
                                    // maximum, 60.
                                    put32(iglob, 16, 75); // minute
                                    // Difficulty 7 has no item, so the list shows no current item
                                    // (-1).
                                    put32(iglob, 60, 7);  // a difficulty the list cannot show
                                })});
        const QByteArray iglob = game.slotFileBefore("iglob.dat");
        QCOMPARE(game.field("veDateMin")->text(), QStringLiteral("60"));
        auto *difficulty = game.get<QComboBox>("cbSaveGameDifficulty");
        QCOMPARE(difficulty->currentIndex(), -1);
        // Showing the date stored nothing: the minute and difficulty go back as read.
        game.write();
        QVERIFY(game.slotFile("iglob.dat") == iglob);

        // Once the date is edited, the minute is written as shown (60, not 75); the month typed as
        // 13 stays on show and is stored as 12; and Genius is stored as 3.
        game.retype("veDateHours", QStringLiteral("9"));
        game.retype("veDateMonth", QStringLiteral("13"));
        QCOMPARE(game.field("veDateMonth")->text(), QStringLiteral("13"));
        game.retype("veDateWeekday", QStringLiteral("-1"));
        testing::chooseItem(difficulty, 3);
        QCOMPARE(difficulty->currentText(), QStringLiteral("Genius"));
        game.write();
        const QByteArray after = game.slotFile("iglob.dat");
        QCOMPARE(le32(after, 0), 12u);
        QCOMPARE(le32(after, 4), 0u); // -1 is less than the four unsigned bytes hold
        QCOMPARE(le32(after, 12), 9u);
        QCOMPARE(le32(after, 16), 60u);
        QCOMPARE(le32(after, 60), 3u);
        // Bytes 20 to 59, between the minute and the difficulty, stay as read.
        QVERIFY(after.mid(20, 40) == iglob.mid(20, 40));

        // The weekday stored as FF FF FF FF (by another program) shows as the field's maximum.
        QByteArray odd = after;
        put32(odd, 4, 0xFFFFFFFFu);
        // The slot file is changed on disk behind the editor, and choosing the slot reads it
        // again.
        game.dir.write(game.slotPath("iglob.dat"), odd);
        game.chooseSlot(1);
        QCOMPARE(game.field("veDateWeekday")->text(), QStringLiteral("6"));
    }

    void dateHint()
    {
        testing::SavedGame game({.page = kMiscPage});
        // The hint button opens one message box with the warning below.
        game.press("sbHintMiscDate");
        QCOMPARE(game.boxes.texts(), QStringList{"Wrong combinations here can crash the game."});
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Warning"));
    }

    void facilityTypes()
    {
        testing::SavedGame game(
            {.slot = 0, .page = kMiscPage, .prepare = testing::changeFile("game_1/facil.dat", [](QByteArray &facil) {
                                               // Facility records are 16 bytes each, and the Hangar
                                               // is record 16: its price is the little-endian
                                               // 16-bit value at offset 2, here at byte 258.
                                               testing::put16(facil, 16 * 16 + 2, 40000); // Hangar price 40000
                                               // Byte 10 of record 3, byte 58, holds the Workshop's
                                               // hit ratio.
                                               facil[16 * 3 + 10] = char(150);            // Workshop hit ratio 150
                                           })});
        const QByteArray facil = game.before("game_1/facil.dat");
        QCOMPARE(game.field("veFacilDaysToBuild")->text(), QStringLiteral("1"));
        game.chooseSlot(1);
        auto *list = game.get<QListWidget>("lbFacil");
        // 17 facility types are listed, with the first one selected on load.
        QCOMPARE(list->count(), 17);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(16)->text(), QStringLiteral("Hangar"));
        QCOMPARE(game.field("veFacilPrice")->text(), QString::number(testing::le16(facil, 2)));

        testing::clickRow(list, 16);
        // A stored price of 40000 is shown as the field's maximum, 32767.
        QCOMPARE(game.field("veFacilPrice")->text(), QStringLiteral("32767"));
        auto *picture = game.get<QLabel>("imgFacility");
        QCOMPARE(picture->size(), QSize(60, 60));
        game.write();
        QVERIFY(game.slotFile("facil.dat") == facil); // showing stores nothing

        // Upkeep is byte 5 of the Hangar record; -1 is stored there as 0.
        game.retype("veFacilUpkeep", QStringLiteral("-1"));
        testing::clickRow(list, 3);
        // The field keeps showing 150, but 100 is what is stored.
        game.retype("veFacilDefHitRatio", QStringLiteral("150"));
        QCOMPARE(game.field("veFacilDefHitRatio")->text(), QStringLiteral("150"));
        game.write();
        const QByteArray after = game.slotFile("facil.dat");
        QCOMPARE(quint8(after[16 * 16 + 5]), quint8(0)); // -1 is less than the byte holds
        // Editing the Hangar stores its price as shown, 32767, in place of the 40000 read.
        QCOMPARE(testing::le16(after, 16 * 16 + 2), quint16(32767));
        QCOMPARE(quint8(after[16 * 3 + 10]), quint8(100));
        // Bytes 0, 1, 7, 11, 13, 14 and 15 of every record are never written.
        for (int record = 0; record < 17; ++record) {
            for (int b : {0, 1, 7, 11, 13, 14, 15})
                QCOMPARE(after[record * 16 + b], facil[record * 16 + b]);
        }
    }

    // "Load saved game" replaces the table: the facility type on show is shown again
    // from it, and an edit stores one field into the reloaded record.
    void reloadShowsTheFacilityTypeAgain()
    {
        testing::SavedGame game({.page = kMiscPage});
        game.clickRow("lbFacil", 5);
        QByteArray facil = game.slotFile("facil.dat");
        // 0x1234 is 4660, the price shown after the reload; byte 4 of the record is its days to
        // build.
        testing::put16(facil, 16 * 5 + 2, 0x1234); // price 0x1234 on disk, as another program left it
        facil[16 * 5 + 4] = char(77);
        game.dir.write(game.slotPath("facil.dat"), facil);
        // Reloads the table from disk while row 5 stays selected.
        game.press("sbSavedLoad");
        QCOMPARE(game.field("veFacilPrice")->text(), QStringLiteral("4660"));
        QCOMPARE(game.field("veFacilDaysToBuild")->text(), QStringLiteral("77"));
        game.retype("veFacilUpkeep", QStringLiteral("9"));
        game.write();
        // Only the upkeep byte of record 5 may differ; the price stays 0x1234.
        QByteArray expected = facil;
        expected[16 * 5 + 5] = char(9);
        QCOMPARE(game.slotFile("facil.dat"), expected);
    }

    // Escape back to the shown funds takes the edit back: a stored amount the field
    // cannot show is written back unchanged.
    void escapeKeepsFundsTheFieldCannotShow()
    {
        testing::SavedGame game(
            {.page = kMiscPage, .prepare = testing::changeFile("game_1/liglob.dat", [](QByteArray &liglob) {
                                    put32(liglob, 0, 2100000000u);
                                })});
        QLineEdit *funds = game.field("veFunds");
        // Typing "1" at the end of the shown text changes the field; Escape must bring back the
        // shown text.
        funds->setFocus();
        funds->end(false);
        testing::typeInto(funds, QStringLiteral("1"));
        QTest::keyClick(funds, Qt::Key_Escape);
        QCOMPARE(funds->text(), QStringLiteral("$2,000,000,000"));
        game.write();
        // After Escape nothing was edited, so the amount the field cannot show is written back
        // unchanged.
        QCOMPARE(le32(game.slotFile("liglob.dat"), 0), 2100000000u);
    }

    void facilityPictureFollowsTheRow()
    {
        testing::SavedGame game({.page = kMiscPage});
        auto *list = game.get<QListWidget>("lbFacil");
        auto *picture = game.get<QLabel>("imgFacility");
        testing::clickRow(list, 16);
        // Row 16 is the Hangar and row 0 its neighbour in the list; their pictures must differ.
        const QImage hangar = picture->pixmap().toImage();
        testing::clickRow(list, 0);
        const QImage lift = picture->pixmap().toImage();
        QVERIFY(!hangar.isNull() && !lift.isNull());
        QVERIFY(hangar != lift);
        QCOMPARE(hangar.size(), QSize(30, 30));
    }

    void containmentEntries()
    {
        // 50 containment entries of 12 bytes each: byte 0 is the race, byte 1 the rank, byte 2 the
        // base.
        QByteArray astore(50 * 12, '\0');
        const auto entry = [&](int n, int race, int rank, int base) {
            astore[n * 12] = char(race);
            astore[n * 12 + 1] = char(rank);
            astore[n * 12 + 2] = char(base);
            // Bytes 3 to 11 get n + b, a different value in each entry, so any unintended write
            // shows up.
            for (int b = 3; b < 12; ++b)
                astore[n * 12 + b] = char(n + b);
        };
        entry(0, 6, 4, 1);
        entry(1, 3, 1, 2);
        entry(2, 14, 6, 0);
        entry(3, 4, 0, 3);
        entry(4, 2, 9, 0);
        entry(5, 0, 5, 7);
        testing::SavedGame game({.page = kMiscPage, .prepare = [&](const testing::GameDir &dir) {
                                     dir.write("game_1/astore.dat", astore);
                                 }});
        auto *list = game.get<QListWidget>("lbAliens");
        QStringList texts;
        // Entry 5 (race 0) and entry 6 (all zeros) both read "Empty", so race 0 stands for an
        // empty entry.
        for (int i = 0; i < 7; ++i)
            texts << list->item(i)->text();
        // The races are spelled as the race list spells them.
        QCOMPARE(texts, (QStringList{"Celatid Medic", "Ethereal Commander", "Unknown race 14 Soldier",
                                     "Muton (no rank)", "Snakeman rank 9", "Empty", "Empty"}));

        auto *race = game.get<QComboBox>("cbAlienRace");
        auto *rank = game.get<QComboBox>("cbAlienRank");
        // Before any entry is chosen the lists are greyed, and picking stores nothing.
        QVERIFY(!race->isEnabled());
        QVERIFY(!rank->isEnabled());
        // Picking while no entry is chosen must change nothing in the file.
        testing::chooseItem(race, 9);
        game.write();
        QVERIFY(game.slotFile("astore.dat") == astore);

        testing::clickRow(list, 0);
        QVERIFY(race->isEnabled());
        QCOMPARE(list->item(0)->text(), QStringLiteral("Celatid Medic"));
        QVERIFY(game.get<QWidget>("imgCelatid")->isVisible());
        QVERIFY(game.get<QWidget>("imgMuton")->isHidden());
        // Race 14 has no item in the race list, so the list shows no current item while the rank
        // is still shown.
        testing::clickRow(list, 2); // a race without an item: shown, nothing stored
        QCOMPARE(race->currentIndex(), -1);
        QCOMPARE(rank->currentText(), QStringLiteral("Soldier"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Unknown race 14 Soldier"));
        // Rank 9 has no item either.
        testing::clickRow(list, 4);
        QCOMPARE(rank->currentIndex(), -1);
        testing::clickRow(list, 5);
        QCOMPARE(race->currentText(), QStringLiteral("-"));
        QCOMPARE(list->item(5)->text(), QStringLiteral("Empty"));
        game.write();
        QVERIFY(game.slotFile("astore.dat") == astore);

        testing::clickRow(list, 1);
        // Choosing "-" keeps the rank and base: entry 1's bytes become 00 01 02.
        testing::chooseItem(race, 0); // "-": the entry empties, rank and base stay
        QCOMPARE(list->item(1)->text(), QStringLiteral("Empty"));
        testing::clickRow(list, 3);
        testing::chooseItem(race, 9);
        // Entry 3 takes race 9, the Reaper; its rank 0 now reads "-".
        QCOMPARE(list->item(3)->text(), QStringLiteral("Reaper -"));
        game.retype("veAliensBase", QStringLiteral("300"));
        game.write();
        const QByteArray after = game.slotFile("astore.dat");
        QCOMPARE(QByteArray(after.constData() + 12, 3), QByteArray("\x00\x01\x02", 3));
        // 300 is more than the base index's byte holds: 255, not its low byte, also as the
        // field shows it once left.
        QTest::keyClick(game.field("veAliensBase"), Qt::Key_Tab);
        QCOMPARE(game.field("veAliensBase")->text(), QStringLiteral("255"));
        // Bytes 36 to 38 are entry 3: race 9, rank 0, and base 255. The low byte of 300 would have
        // been 44 (0x2C).
        QCOMPARE(QByteArray(after.constData() + 36, 3), QByteArray("\x09\x00\xFF", 3));
        // The filler bytes 3 to 11 of all 50 entries stay as prepared.
        for (int n = 0; n < 50; ++n)
            QVERIFY(after.mid(n * 12 + 3, 9) == astore.mid(n * 12 + 3, 9));
    }
};

QTEST_MAIN(TestMiscPage)
#include "tst_miscpage.moc"
