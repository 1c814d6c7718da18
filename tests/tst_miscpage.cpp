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
#include <QtEndian>

namespace {

void pressWrite(TAMain &w)
{
    testing::child<QToolButton>(&w, "sbSavedWrite")->click();
}

QLineEdit *field(TAMain &w, const char *name)
{
    return testing::child<QLineEdit>(&w, QString::fromLatin1(name));
}

void showMiscPage(TAMain &w)
{
    w.show();
    testing::child<QTabWidget>(&w, "pcMain")->setCurrentIndex(2);
}

quint32 le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

void put32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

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
        QTest::newRow("unchanged") << 1500000u << "$1,500,000" << QString() << 1500000u;
        QTest::newRow("typed above the maximum") << 1500000u << "$1,500,000"
                                                 << "2500000000" << 2000000000u;
        QTest::newRow("a debt") << quint32(-356000) << "($356,000)" << QString() << quint32(-356000);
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
        testing::GameDir dir;
        dir.makeSample();
        QByteArray liglob = dir.read("game_1/liglob.dat");
        put32(liglob, 0, stored);
        dir.write("game_1/liglob.dat", liglob);
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        QCOMPARE(field(*w, "veFunds")->text(), shown);
        if (!typed.isEmpty())
            testing::retype(field(*w, "veFunds"), typed);
        pressWrite(*w);
        const QByteArray after = dir.read("game_1/liglob.dat");
        QCOMPARE(le32(after, 0), written);
        QVERIFY(after.mid(4) == liglob.mid(4));
    }

    void dateAndDifficulty()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray iglob = dir.read("game_1/iglob.dat");
        put32(iglob, 16, 75); // minute
        put32(iglob, 60, 7);  // a difficulty the list cannot show
        dir.write("game_1/iglob.dat", iglob);
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        QCOMPARE(field(*w, "veDateMin")->text(), QStringLiteral("60"));
        auto *difficulty = testing::child<QComboBox>(w.get(), "cbSaveGameDifficulty");
        QCOMPARE(difficulty->currentIndex(), -1);
        // Showing the date stored nothing: the minute and difficulty go back as read.
        pressWrite(*w);
        QVERIFY(dir.read("game_1/iglob.dat") == iglob);

        testing::retype(field(*w, "veDateHours"), QStringLiteral("9"));
        testing::retype(field(*w, "veDateMonth"), QStringLiteral("13"));
        QCOMPARE(field(*w, "veDateMonth")->text(), QStringLiteral("13"));
        testing::retype(field(*w, "veDateWeekday"), QStringLiteral("-1"));
        testing::chooseItem(difficulty, 3);
        QCOMPARE(difficulty->currentText(), QStringLiteral("Genius"));
        pressWrite(*w);
        const QByteArray after = dir.read("game_1/iglob.dat");
        QCOMPARE(le32(after, 0), 12u);
        QCOMPARE(le32(after, 4), 0xFFFFFFFFu);
        QCOMPARE(le32(after, 12), 9u);
        QCOMPARE(le32(after, 16), 60u);
        QCOMPARE(le32(after, 60), 3u);
        QVERIFY(after.mid(20, 40) == iglob.mid(20, 40));

        // The weekday stored as FF FF FF FF shows as the field's maximum.
        testing::chooseSlot(*w, 1);
        QCOMPARE(field(*w, "veDateWeekday")->text(), QStringLiteral("6"));
    }

    void dateHint()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        testing::BoxAnswerer boxes;
        testing::child<QToolButton>(w.get(), "sbHintMiscDate")->click();
        QCOMPARE(boxes.texts(), QStringList{"Wrong combinations here can crash the game."});
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Warning"));
    }

    void facilityTypes()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray facil = dir.read("game_1/facil.dat");
        facil[16 * 16 + 2] = char(0x40); // Hangar price 40000
        facil[16 * 16 + 3] = char(0x9C);
        facil[16 * 3 + 10] = char(150); // Workshop hit ratio 150
        dir.write("game_1/facil.dat", facil);
        auto w = testing::makeWindow();
        QCOMPARE(field(*w, "veFacilDaysToBuild")->text(), QStringLiteral("1"));
        testing::chooseSlot(*w, 1);
        auto *list = testing::child<QListWidget>(w.get(), "lbFacil");
        QCOMPARE(list->count(), 17);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(16)->text(), QStringLiteral("Hangar"));
        QCOMPARE(field(*w, "veFacilPrice")->text(), QString::number(quint8(facil[2]) | quint8(facil[3]) << 8));

        showMiscPage(*w);
        testing::clickRow(list, 16);
        QCOMPARE(field(*w, "veFacilPrice")->text(), QStringLiteral("32767"));
        auto *picture = testing::child<QLabel>(w.get(), "imgFacility");
        QCOMPARE(picture->size(), QSize(60, 60));
        pressWrite(*w);
        QVERIFY(dir.read("game_1/facil.dat") == facil); // showing stores nothing

        testing::retype(field(*w, "veFacilUpkeep"), QStringLiteral("-1"));
        testing::clickRow(list, 3);
        testing::retype(field(*w, "veFacilDefHitRatio"), QStringLiteral("150"));
        QCOMPARE(field(*w, "veFacilDefHitRatio")->text(), QStringLiteral("150"));
        pressWrite(*w);
        const QByteArray after = dir.read("game_1/facil.dat");
        QCOMPARE(quint8(after[16 * 16 + 5]), quint8(255));
        QCOMPARE(quint8(after[16 * 16 + 2]) | quint8(after[16 * 16 + 3]) << 8, 32767);
        QCOMPARE(quint8(after[16 * 3 + 10]), quint8(100));
        for (int record = 0; record < 17; ++record) {
            for (int b : {0, 1, 7, 11, 13, 14, 15})
                QCOMPARE(after[record * 16 + b], facil[record * 16 + b]);
        }
    }

    // "Load saved game" replaces the table: the facility type on show is shown again
    // from it, and an edit stores one field into the reloaded record.
    void reloadShowsTheFacilityTypeAgain()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        showMiscPage(*w);
        testing::clickRow(testing::child<QListWidget>(w.get(), "lbFacil"), 5);
        QByteArray facil = dir.read("game_1/facil.dat");
        facil[16 * 5 + 2] = char(0x34); // price 0x1234 on disk, as another program left it
        facil[16 * 5 + 3] = char(0x12);
        facil[16 * 5 + 4] = char(77);
        dir.write("game_1/facil.dat", facil);
        testing::press(w.get(), "sbSavedLoad");
        QCOMPARE(field(*w, "veFacilPrice")->text(), QStringLiteral("4660"));
        QCOMPARE(field(*w, "veFacilDaysToBuild")->text(), QStringLiteral("77"));
        testing::retype(field(*w, "veFacilUpkeep"), QStringLiteral("9"));
        pressWrite(*w);
        QByteArray expected = facil;
        expected[16 * 5 + 5] = char(9);
        QCOMPARE(dir.read("game_1/facil.dat"), expected);
    }

    // Escape back to the shown funds takes the edit back: a stored amount the field
    // cannot show is written back unchanged.
    void escapeKeepsFundsTheFieldCannotShow()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray liglob = dir.read("game_1/liglob.dat");
        put32(liglob, 0, 2100000000u);
        dir.write("game_1/liglob.dat", liglob);
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        showMiscPage(*w);
        QLineEdit *funds = field(*w, "veFunds");
        funds->setFocus();
        funds->end(false);
        testing::typeInto(funds, QStringLiteral("1"));
        QTest::keyClick(funds, Qt::Key_Escape);
        QCOMPARE(funds->text(), QStringLiteral("$2,000,000,000"));
        pressWrite(*w);
        QCOMPARE(le32(dir.read("game_1/liglob.dat"), 0), 2100000000u);
    }

    void facilityPictureFollowsTheRow()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        showMiscPage(*w);
        auto *list = testing::child<QListWidget>(w.get(), "lbFacil");
        auto *picture = testing::child<QLabel>(w.get(), "imgFacility");
        testing::clickRow(list, 16);
        const QImage hangar = picture->pixmap().toImage();
        testing::clickRow(list, 0);
        const QImage lift = picture->pixmap().toImage();
        QVERIFY(!hangar.isNull() && !lift.isNull());
        QVERIFY(hangar != lift);
        QCOMPARE(hangar.size(), QSize(30, 30));
    }

    void containmentEntries()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray astore(50 * 12, '\0');
        const auto entry = [&](int n, int race, int rank, int base) {
            astore[n * 12] = char(race);
            astore[n * 12 + 1] = char(rank);
            astore[n * 12 + 2] = char(base);
            for (int b = 3; b < 12; ++b)
                astore[n * 12 + b] = char(n + b);
        };
        entry(0, 6, 4, 1);
        entry(1, 3, 1, 2);
        entry(2, 14, 6, 0);
        entry(3, 4, 0, 3);
        entry(4, 2, 9, 0);
        entry(5, 0, 5, 7);
        dir.write("game_1/astore.dat", astore);
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        showMiscPage(*w);
        auto *list = testing::child<QListWidget>(w.get(), "lbAliens");
        QStringList texts;
        for (int i = 0; i < 7; ++i)
            texts << list->item(i)->text();
        QCOMPARE(texts, (QStringList{"Cellatid Medic", "Etherial Commander", "Unknown race 14 Soldier",
                                     "Muton (no rank)", "Snakeman rank 9", "Empty", "Empty"}));

        auto *race = testing::child<QComboBox>(w.get(), "cbAlienRace");
        auto *rank = testing::child<QComboBox>(w.get(), "cbAlienRank");
        // Picking before any entry is chosen stores nothing.
        testing::chooseItem(race, 9);
        pressWrite(*w);
        QVERIFY(dir.read("game_1/astore.dat") == astore);

        testing::clickRow(list, 0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Celatid Medic"));
        QVERIFY(testing::child<QWidget>(w.get(), "imgCelatid")->isVisible());
        QVERIFY(testing::child<QWidget>(w.get(), "imgMuton")->isHidden());
        testing::clickRow(list, 2); // a race without an item: shown, nothing stored
        QCOMPARE(race->currentIndex(), -1);
        QCOMPARE(rank->currentText(), QStringLiteral("Soldier"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Unknown race 14 Soldier"));
        testing::clickRow(list, 4);
        QCOMPARE(rank->currentIndex(), -1);
        testing::clickRow(list, 5);
        QCOMPARE(race->currentText(), QStringLiteral("-"));
        QCOMPARE(list->item(5)->text(), QStringLiteral("Empty"));
        pressWrite(*w);
        QVERIFY(dir.read("game_1/astore.dat") == astore);

        testing::clickRow(list, 1);
        testing::chooseItem(race, 0); // "-": the entry empties, rank and base stay
        QCOMPARE(list->item(1)->text(), QStringLiteral("Empty"));
        testing::clickRow(list, 3);
        testing::chooseItem(race, 9);
        QCOMPARE(list->item(3)->text(), QStringLiteral("Reaper -"));
        testing::retype(field(*w, "veAliensBase"), QStringLiteral("300"));
        pressWrite(*w);
        const QByteArray after = dir.read("game_1/astore.dat");
        QCOMPARE(QByteArray(after.constData() + 12, 3), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(QByteArray(after.constData() + 36, 3), QByteArray("\x09\x00\x2C", 3));
        for (int n = 0; n < 50; ++n)
            QVERIFY(after.mid(n * 12 + 3, 9) == astore.mid(n * 12 + 3, 9));
    }
};

QTEST_MAIN(TestMiscPage)
#include "tst_miscpage.moc"
