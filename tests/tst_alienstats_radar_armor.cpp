// The "Alien Stats" and "Other" pages: alien statistics, radar ranges and armor,
// driven through the controls and checked in the written executable.

#include "FixedPagesTesting.h"

#include "app/ValidatedEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

using namespace fixedpages;

namespace {

constexpr int AlienStatsOffset = 480144;
constexpr int AlienStatsSize = 39;
constexpr int ArmorOffset = 473276;
constexpr int ArmorSize = 10;
// Radar rows in list order: Small Radar, Large Radar, Hyper-Wave Decoder, Aircraft.
constexpr int RadarOffsets[] = {365177, 365166, 365112, 365035};

const QStringList kArmorPictures = {"imgNoArmor", "imgPersonalArmor", "imgPowerSuit", "imgFlyingSuit"};

int alienByte(int row, int offset)
{
    return AlienStatsOffset + row * AlienStatsSize + offset;
}

int armorByte(int row, int offset)
{
    return ArmorOffset + row * ArmorSize + offset;
}

} // namespace

class TestAlienStatsRadarArmor : public QObject {
    Q_OBJECT

private slots:
    void listsAndStartState()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        openFixedPage(*w, AlienStatsPage);
        QCOMPARE(list(*w, "lbAlienStats")->count(), 33);
        QCOMPARE(list(*w, "lbAlienStats")->item(0)->text(), QStringLiteral("Floater Soldier"));
        QCOMPARE(list(*w, "lbAlienStats")->item(7)->text(), QStringLiteral("Sectoid Soldier"));
        QCOMPARE(list(*w, "lbAlienStats")->item(32)->text(), QStringLiteral("Hovertank"));
        QCOMPARE(testing::child<QWidget>(w.get(), "gb7")->findChildren<ValidatedEdit *>().size(), 26);
        for (auto *edit : testing::child<QWidget>(w.get(), "gb7")->findChildren<ValidatedEdit *>()) {
            QCOMPARE(edit->text(), QStringLiteral("0"));
            QCOMPARE(edit->maxValue(), std::optional<qint64>(255));
            QCOMPARE(edit->minValue(), std::optional<qint64>(0));
        }
        QVERIFY(!testing::child<QCheckBox>(w.get(), "cAlienStatFlying")->isChecked());

        openFixedPage(*w, OtherPage);
        QCOMPARE(list(*w, "lbRadars")->count(), 4);
        QCOMPARE(list(*w, "lbRadars")->item(3)->text(), QStringLiteral("Aircraft"));
        QCOMPARE(list(*w, "lbArmor")->count(), 4);
        QCOMPARE(list(*w, "lbArmor")->item(2)->text(), QStringLiteral("Power Suit"));
        QCOMPARE(field(*w, "veRadarRange")->maxValue(), std::optional<qint64>(32000));
        for (const char *name : {"veArmorFront", "veArmorLeft", "veArmorRight", "veArmorRear", "veArmorUnder"}) {
            QCOMPARE(field(*w, name)->text(), QStringLiteral("0"));
            QCOMPARE(field(*w, name)->maxValue(), std::optional<qint64>(32000));
        }
        for (const QString &name : kArmorPictures)
            QVERIFY(!testing::child<QLabel>(w.get(), name)->isVisible());
    }

    // A value typed into an alien field lands at its byte of that alien, and nowhere else.
    void alienValueLandsAtItsByte_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("alien record 5, time units") << 4 << "veAlienStatTU" << 4 << "77" << 77;
        QTest::newRow("sectoid soldier, health") << 7 << "veAlienStatHealth" << 5 << "66" << 66;
        QTest::newRow("hovertank, size above the maximum") << 32 << "veAlienStatSize" << 35 << "300" << 255;
        QTest::newRow("race, below the minimum") << 0 << "veAlienStatRace" << 0 << "-5" << 0;
        QTest::newRow("rank") << 12 << "veAlienStatRank" << 1 << "3" << 3;
        QTest::newRow("reactions") << 20 << "veAlienStatReactions" << 7 << "101" << 101;
        QTest::newRow("under armor") << 24 << "veAlienStatUnderArmor" << 16 << "90" << 90;
        QTest::newRow("energy recharge") << 13 << "veAlienStatEnergyRecharge" << 18 << "17" << 17;
        QTest::newRow("damage modifiers") << 27 << "veAlienStatDamageModifiers" << 27 << "5" << 5;
        QTest::newRow("psionic strength") << 18 << "veAlienStatPsiStrength" << 29 << "200" << 200;
        QTest::newRow("motion scanner size") << 30 << "veAlienStatMotionScannerSize" << 31 << "4" << 4;
        QTest::newRow("corpse type") << 31 << "veAlienStatCorpseType" << 34 << "66" << 66;
        QTest::newRow("intelligence") << 25 << "veAlienStatIntelligence" << 38 << "9" << 9;
    }
    void alienValueLandsAtItsByte()
    {
        QFETCH(int, row);
        QFETCH(QString, fieldName);
        QFETCH(int, offset);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray exe = dir.read(Exe);
        const QByteArray objects = dir.read(Objects);
        auto w = testing::makeWindow();
        openFixedPage(*w, AlienStatsPage);
        testing::clickRow(list(*w, "lbAlienStats"), row);
        auto *edit = testing::child<ValidatedEdit>(w.get(), fieldName);
        QCOMPARE(edit->text(), QString::number(quint8(exe[alienByte(row, offset)])));
        retype(edit, typed);
        pressWrite(*w);
        verifyOnly(exe, dir.read(Exe), {{alienByte(row, offset), std::uint8_t(stored)}});
        QVERIFY(dir.read(Objects) == objects);
    }

    void flyingByte_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("after");
        QTest::newRow("2") << 2 << false << 0;
        QTest::newRow("1") << 1 << true << 1;
        QTest::newRow("0") << 0 << false << 0;
    }
    void flyingByte()
    {
        QFETCH(int, stored);
        QFETCH(bool, shown);
        QFETCH(int, after);
        testing::GameDir dir;
        dir.makeSample();
        QByteArray exe = dir.read(Exe);
        exe[alienByte(5, 3)] = char(stored);
        dir.write(Exe, exe);
        auto w = testing::makeWindow();
        openFixedPage(*w, AlienStatsPage);
        testing::clickRow(list(*w, "lbAlienStats"), 5);
        auto *flying = testing::child<QCheckBox>(w.get(), "cAlienStatFlying");
        QCOMPARE(flying->isChecked(), shown);
        pressWrite(*w);
        QVERIFY(dir.read(Exe) == exe);

        retype(field(*w, "veAlienStatMelee"), QStringLiteral("88"));
        pressWrite(*w);
        verifyOnly(exe, dir.read(Exe), {{alienByte(5, 11), 88}, {alienByte(5, 3), std::uint8_t(after)}});

        flying->setFocus();
        QTest::keyClick(flying, Qt::Key_Space);
        pressWrite(*w);
        verifyOnly(exe, dir.read(Exe), {{alienByte(5, 11), 88}, {alienByte(5, 3), std::uint8_t(shown ? 0 : 1)}});
    }

    // Choosing every row of every list on a game of random bytes changes nothing.
    void showingChangesNothing()
    {
        testing::GameDir dir;
        dir.makeRandomGame(27);
        QByteArray exe = dir.read(Exe);
        // At least one range and one armor value above the fields' maximum.
        put16(exe, RadarOffsets[0], 40000);
        put16(exe, armorByte(1, 6), 65535);
        dir.write(Exe, exe);
        const QByteArray objects = dir.read(Objects);
        auto w = testing::makeWindow();
        openFixedPage(*w, AlienStatsPage);
        for (int row = 0; row < 33; ++row)
            testing::clickRow(list(*w, "lbAlienStats"), row);
        // The last row is the last record of the block.
        QCOMPARE(field(*w, "veAlienStatIntelligence")->value(), quint8(exe[alienByte(32, 38)]));
        QCOMPARE(field(*w, "veAlienStatRace")->value(), quint8(exe[alienByte(32, 0)]));
        QCOMPARE(testing::child<QCheckBox>(w.get(), "cAlienStatFlying")->isChecked(), exe[alienByte(32, 3)] == 1);
        openFixedPage(*w, OtherPage);
        for (int row = 0; row < 4; ++row) {
            testing::clickRow(list(*w, "lbRadars"), row);
            testing::clickRow(list(*w, "lbArmor"), row);
        }
        pressWrite(*w);
        QVERIFY(dir.read(Exe) == exe);
        QVERIFY(dir.read(Objects) == objects);
    }

    void radarRangeLandsAtItsOffset_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("Aircraft 650") << 3 << "650" << 650;
        QTest::newRow("Small Radar") << 0 << "1500" << 1500;
        QTest::newRow("Large Radar above the maximum") << 1 << "40000" << 32000;
        QTest::newRow("Hyper-Wave Decoder") << 2 << "5000" << 5000;
    }
    void radarRangeLandsAtItsOffset()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        testing::GameDir dir;
        dir.makeRandomGame(37);
        const QByteArray exe = dir.read(Exe);
        auto w = testing::makeWindow();
        openFixedPage(*w, OtherPage);
        testing::clickRow(list(*w, "lbRadars"), row);
        retype(field(*w, "veRadarRange"), typed);
        pressWrite(*w);
        Expected expected;
        expect16(expected, RadarOffsets[row], std::uint16_t(stored));
        verifyOnly(exe, dir.read(Exe), expected);
        if (row == 3) {
            QCOMPARE(quint8(dir.read(Exe)[365035]), quint8(138));
            QCOMPARE(quint8(dir.read(Exe)[365036]), quint8(2));
        }
    }

    // A range above the field's maximum shows as the maximum but stays as stored
    // until the player edits the field.
    void radarRangeAboveTheMaximum()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray exe = dir.read(Exe);
        put16(exe, RadarOffsets[1], 40000);
        dir.write(Exe, exe);
        auto w = testing::makeWindow();
        openFixedPage(*w, OtherPage);
        auto *range = field(*w, "veRadarRange");
        testing::clickRow(list(*w, "lbRadars"), 1);
        QCOMPARE(range->text(), QStringLiteral("32000"));
        testing::clickRow(list(*w, "lbRadars"), 0);
        testing::clickRow(list(*w, "lbRadars"), 1);
        QCOMPARE(range->text(), QStringLiteral("32000"));
        pressWrite(*w);
        QVERIFY(dir.read(Exe) == exe);

        retype(range, QStringLiteral("31999"));
        pressWrite(*w);
        Expected expected;
        expect16(expected, RadarOffsets[1], 31999);
        verifyOnly(exe, dir.read(Exe), expected);
    }

    void radarFieldWithoutARowStoresNothing()
    {
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray exe = dir.read(Exe);
        auto w = testing::makeWindow();
        openFixedPage(*w, OtherPage);
        testing::clickRow(list(*w, "lbArmor"), 2);
        retype(field(*w, "veRadarRange"), QStringLiteral("1234"));
        pressWrite(*w);
        QVERIFY(dir.read(Exe) == exe);
    }

    void armorValueLandsAtItsOffset_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("front") << 0 << "veArmorFront" << 0 << "15" << 15;
        QTest::newRow("left") << 1 << "veArmorLeft" << 2 << "45" << 45;
        QTest::newRow("right, six keys typed") << 2 << "veArmorRight" << 4 << "123456" << 12345;
        QTest::newRow("rear, above the maximum") << 3 << "veArmorRear" << 6 << "40000" << 32000;
        QTest::newRow("under") << 3 << "veArmorUnder" << 8 << "31" << 31;
    }
    void armorValueLandsAtItsOffset()
    {
        QFETCH(int, row);
        QFETCH(QString, fieldName);
        QFETCH(int, offset);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray exe = dir.read(Exe);
        auto w = testing::makeWindow();
        openFixedPage(*w, OtherPage);
        testing::clickRow(list(*w, "lbArmor"), row);
        retype(testing::child<ValidatedEdit>(w.get(), fieldName), typed);
        pressWrite(*w);
        Expected expected;
        expect16(expected, armorByte(row, offset), std::uint16_t(stored));
        verifyOnly(exe, dir.read(Exe), expected);
    }

    // An armor value above the maximum shows as the maximum, stays until another
    // change in the same armor, and is then stored as the maximum.
    void armorAboveTheMaximum()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray exe = dir.read(Exe);
        put16(exe, armorByte(1, 0), 40000);
        dir.write(Exe, exe);
        auto w = testing::makeWindow();
        openFixedPage(*w, OtherPage);
        testing::clickRow(list(*w, "lbArmor"), 1);
        QCOMPARE(field(*w, "veArmorFront")->text(), QStringLiteral("32000"));
        pressWrite(*w);
        QVERIFY(dir.read(Exe) == exe);

        testing::clickRow(list(*w, "lbArmor"), 2);
        retype(field(*w, "veArmorLeft"), QStringLiteral("5"));
        pressWrite(*w);
        Expected expected;
        expect16(expected, armorByte(2, 2), 5);
        verifyOnly(exe, dir.read(Exe), expected);

        // Another field of the same armor changes: the value the field cannot show
        // stays as stored.
        testing::clickRow(list(*w, "lbArmor"), 1);
        retype(field(*w, "veArmorLeft"), QStringLiteral("6"));
        pressWrite(*w);
        expect16(expected, armorByte(1, 2), 6);
        verifyOnly(exe, dir.read(Exe), expected);

        // Only an edit of its own field replaces it.
        retype(field(*w, "veArmorFront"), QStringLiteral("31000"));
        pressWrite(*w);
        expect16(expected, armorByte(1, 0), 31000);
        verifyOnly(exe, dir.read(Exe), expected);
    }

    void oneArmorPictureAtATime()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        openFixedPage(*w, OtherPage);
        for (int row : {2, 0, 3, 1, 2}) {
            testing::clickRow(list(*w, "lbArmor"), row);
            QStringList shown;
            for (const QString &name : kArmorPictures) {
                if (testing::child<QLabel>(w.get(), name)->isVisible())
                    shown << name;
            }
            QCOMPARE(shown, QStringList{kArmorPictures.at(row)});
        }
        QCOMPARE(testing::child<QLabel>(w.get(), "imgPowerSuit")->size(), QSize(65, 100));
    }

    // Each editor writes only to its own current record, and to none before one is chosen.
    void currentRecordsAreTheirOwn()
    {
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray exe = dir.read(Exe);
        const QByteArray objects = dir.read(Objects);
        auto w = testing::makeWindow();
        openFixedPage(*w, ObjectsPage);
        testing::clickRow(testing::child<QListWidget>(w.get(), "lbWeapons"), 6);
        openFixedPage(*w, CraftsPage);
        testing::clickRow(list(*w, "lbCrafts"), 9);
        openFixedPage(*w, OtherPage);
        testing::clickRow(list(*w, "lbRadars"), 2);
        openFixedPage(*w, AlienStatsPage);
        retype(field(*w, "veAlienStatHealth"), QStringLiteral("99"));
        openFixedPage(*w, OtherPage);
        retype(field(*w, "veArmorUnder"), QStringLiteral("99"));
        pressWrite(*w);
        QVERIFY(dir.read(Exe) == exe);
        QVERIFY(dir.read(Objects) == objects);

        testing::clickRow(list(*w, "lbArmor"), 3);
        openFixedPage(*w, AlienStatsPage);
        testing::clickRow(list(*w, "lbAlienStats"), 4);
        openFixedPage(*w, OtherPage);
        retype(field(*w, "veArmorUnder"), QStringLiteral("99"));
        openFixedPage(*w, AlienStatsPage);
        retype(field(*w, "veAlienStatHealth"), QStringLiteral("98"));
        pressWrite(*w);
        Expected expected;
        expect16(expected, armorByte(3, 8), 99);
        expected[alienByte(4, 5)] = 98;
        verifyOnly(exe, dir.read(Exe), expected);
        QVERIFY(dir.read(Objects) == objects);
    }
};

QTEST_MAIN(TestAlienStatsRadarArmor)
#include "tst_alienstats_radar_armor.moc"
