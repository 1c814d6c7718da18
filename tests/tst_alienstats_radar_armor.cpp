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
// Radar rows in list order: Small Radar, Large Radar, Hyper-wave Decoder, Aircraft.
constexpr int RadarOffsets[] = {365177, 365166, 365112, 365035};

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
        FixedGame game(AlienStatsPage);
        QCOMPARE(game.list("lbAlienStats")->count(), 33);
        QCOMPARE(game.list("lbAlienStats")->item(0)->text(), QStringLiteral("Floater Soldier"));
        QCOMPARE(game.list("lbAlienStats")->item(7)->text(), QStringLiteral("Sectoid Soldier"));
        QCOMPARE(game.list("lbAlienStats")->item(32)->text(), QStringLiteral("Hovertank"));
        QCOMPARE(game.get<QWidget>("gb7")->findChildren<ValidatedEdit *>().size(), 26);
        for (auto *edit : game.get<QWidget>("gb7")->findChildren<ValidatedEdit *>()) {
            QCOMPARE(edit->text(), QStringLiteral("0"));
            QCOMPARE(edit->maxValue(), std::optional<qint64>(255));
            QCOMPARE(edit->minValue(), std::optional<qint64>(0));
        }
        QVERIFY(!game.get<QCheckBox>("cAlienStatFlying")->isChecked());

        game.open(OtherPage);
        QCOMPARE(game.list("lbRadars")->count(), 4);
        QCOMPARE(game.list("lbRadars")->item(3)->text(), QStringLiteral("Aircraft"));
        QCOMPARE(game.list("lbArmor")->count(), 4);
        QCOMPARE(game.list("lbArmor")->item(2)->text(), QStringLiteral("Power Suit"));
        QCOMPARE(game.field("veRadarRange")->maxValue(), std::optional<qint64>(32000));
        for (const char *name : {"veArmorFront", "veArmorLeft", "veArmorRight", "veArmorRear", "veArmorUnder"}) {
            QCOMPARE(game.field(name)->text(), QStringLiteral("0"));
            QCOMPARE(game.field(name)->maxValue(), std::optional<qint64>(32000));
        }
        for (const QString &name : ArmorPictures)
            QVERIFY(!game.get<QLabel>(name)->isVisible());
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
        FixedGame game(AlienStatsPage,
                       testing::changeFile(Exe, [&](QByteArray &exe) { exe[alienByte(5, 3)] = char(stored); }));
        const QByteArray exe = game.exeBefore();
        game.clickRow("lbAlienStats", 5);
        auto *flying = game.get<QCheckBox>("cAlienStatFlying");
        QCOMPARE(flying->isChecked(), shown);
        game.write();
        QVERIFY(game.exe() == exe);

        game.retype("veAlienStatMelee", QStringLiteral("88"));
        game.write();
        verifyOnly(exe, game.exe(), {{alienByte(5, 11), 88}, {alienByte(5, 3), std::uint8_t(after)}});

        flying->setFocus();
        QTest::keyClick(flying, Qt::Key_Space);
        game.write();
        verifyOnly(exe, game.exe(), {{alienByte(5, 11), 88}, {alienByte(5, 3), std::uint8_t(shown ? 0 : 1)}});
    }

    // Choosing every row of every list on a game of random bytes changes nothing.
    void showingChangesNothing()
    {
        FixedGame game(AlienStatsPage,
                       testing::changeFile(Exe,
                                           [](QByteArray &exe) {
                                               // At least one range and one armor value above the fields' maximum.
                                               testing::put16(exe, RadarOffsets[0], 40000);
                                               testing::put16(exe, armorByte(1, 6), 65535);
                                           }),
                       27);
        const QByteArray exe = game.exeBefore();
        for (int row = 0; row < 33; ++row)
            game.clickRow("lbAlienStats", row);
        // The last row is the last record of the block.
        QCOMPARE(game.field("veAlienStatIntelligence")->value(), quint8(exe[alienByte(32, 38)]));
        QCOMPARE(game.field("veAlienStatRace")->value(), quint8(exe[alienByte(32, 0)]));
        QCOMPARE(game.get<QCheckBox>("cAlienStatFlying")->isChecked(), exe[alienByte(32, 3)] == 1);
        game.open(OtherPage);
        for (int row = 0; row < 4; ++row) {
            game.clickRow("lbRadars", row);
            game.clickRow("lbArmor", row);
        }
        game.write();
        QVERIFY(game.exe() == exe);
        QVERIFY(game.objects() == game.objectsBefore());
    }

    // A range above the field's maximum shows as the maximum but stays as stored
    // until the player edits the field.
    void radarRangeAboveTheMaximum()
    {
        FixedGame game(OtherPage,
                       testing::changeFile(Exe, [](QByteArray &exe) { testing::put16(exe, RadarOffsets[1], 40000); }));
        const QByteArray exe = game.exeBefore();
        auto *range = game.field("veRadarRange");
        game.clickRow("lbRadars", 1);
        QCOMPARE(range->text(), QStringLiteral("32000"));
        game.clickRow("lbRadars", 0);
        game.clickRow("lbRadars", 1);
        QCOMPARE(range->text(), QStringLiteral("32000"));
        game.write();
        QVERIFY(game.exe() == exe);

        testing::retype(range, QStringLiteral("31999"));
        game.write();
        Expected expected;
        expect16(expected, RadarOffsets[1], 31999);
        verifyOnly(exe, game.exe(), expected);
    }

    void radarFieldWithoutARowStoresNothing()
    {
        FixedGame game(OtherPage);
        game.clickRow("lbArmor", 2);
        game.retype("veRadarRange", QStringLiteral("1234"));
        game.write();
        QVERIFY(game.exe() == game.exeBefore());
    }

    // An armor value above the maximum shows as the maximum, stays until another
    // change in the same armor, and is then stored as the maximum.
    void armorAboveTheMaximum()
    {
        FixedGame game(OtherPage,
                       testing::changeFile(Exe, [](QByteArray &exe) { testing::put16(exe, armorByte(1, 0), 40000); }));
        const QByteArray exe = game.exeBefore();
        game.clickRow("lbArmor", 1);
        QCOMPARE(game.field("veArmorFront")->text(), QStringLiteral("32000"));
        game.write();
        QVERIFY(game.exe() == exe);

        game.clickRow("lbArmor", 2);
        game.retype("veArmorLeft", QStringLiteral("5"));
        game.write();
        Expected expected;
        expect16(expected, armorByte(2, 2), 5);
        verifyOnly(exe, game.exe(), expected);

        // Another field of the same armor changes: the value the field cannot show
        // stays as stored.
        game.clickRow("lbArmor", 1);
        game.retype("veArmorLeft", QStringLiteral("6"));
        game.write();
        expect16(expected, armorByte(1, 2), 6);
        verifyOnly(exe, game.exe(), expected);

        // Only an edit of its own field replaces it.
        game.retype("veArmorFront", QStringLiteral("31000"));
        game.write();
        expect16(expected, armorByte(1, 0), 31000);
        verifyOnly(exe, game.exe(), expected);
    }

    // A value above the maximum survives an edit the player takes back, with Escape
    // or with undo down to the text first shown: the field shows what it showed
    // before, and the write keeps the stored value.
    void valueAboveTheMaximumSurvivesAnEditTakenBack_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("escape");
        for (bool escape : {true, false}) {
            const char *how = escape ? "escape" : "undo";
            QTest::addRow("armor, %s", how) << "lbArmor" << 1 << "veArmorFront" << armorByte(1, 0) << escape;
            QTest::addRow("radar, %s", how) << "lbRadars" << 1 << "veRadarRange" << RadarOffsets[1] << escape;
        }
    }
    void valueAboveTheMaximumSurvivesAnEditTakenBack()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, fieldName);
        QFETCH(int, offset);
        QFETCH(bool, escape);
        FixedGame game(OtherPage,
                       testing::changeFile(Exe, [offset](QByteArray &exe) { testing::put16(exe, offset, 40000); }));
        game.clickRow(list, row);
        ValidatedEdit *field = game.field(fieldName);
        QCOMPARE(field->text(), QStringLiteral("32000"));
        testing::retype(field, QStringLiteral("7"));
        if (escape) {
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            for (int keys = 0; keys < 10 && field->isUndoAvailable(); ++keys)
                QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(field->text(), QStringLiteral("32000"));
        game.get<QListWidget>(list)->setFocus();
        game.write();
        QCOMPARE(testing::le16(game.exe(), offset), quint16(40000));
        QVERIFY(game.exe() == game.exeBefore());
    }
};

QTEST_MAIN(TestAlienStatsRadarArmor)
#include "tst_alienstats_radar_armor.moc"
