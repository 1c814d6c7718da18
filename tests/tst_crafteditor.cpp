// The "Crafts" page: crafts and UFOs, craft weapons, their pictures, driven through
// the controls and checked in the written executable.

#include "FixedPagesTesting.h"

#include "app/ValidatedEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

using namespace fixedpages;

namespace {

constexpr int CraftsOffset = 457128;
constexpr int CraftSize = 28;

int craftByte(int row, int offset)
{
    return CraftsOffset + row * CraftSize + offset;
}

// The names of the pictures of a group that are shown.
QStringList shownPictures(const FixedGame &game, const QStringList &group)
{
    return testing::shownOf(game.get<QWidget>("tabCrafts"), group);
}

} // namespace

class TestCraftEditor : public QObject {
    Q_OBJECT

private slots:
    void listsAndStartState()
    {
        FixedGame game(CraftsPage);
        QCOMPARE(game.list("lbCrafts")->count(), 13);
        QCOMPARE(game.list("lbCrafts")->item(5)->text(), QStringLiteral("Small Scout"));
        QCOMPARE(game.list("lbCrafts")->item(12)->text(), QStringLiteral("Supply Ship"));
        QCOMPARE(game.list("lbCraftWeapons")->count(), 6);
        QCOMPARE(game.list("lbCraftWeapons")->item(3)->text(), QStringLiteral("Fusion Ball"));
        QCOMPARE(game.list("lbCrafts")->currentRow(), -1);
        QCOMPARE(game.list("lbCraftWeapons")->currentRow(), -1);
        QCOMPARE(shownPictures(game, CraftPictures + CraftWeaponPictures), QStringList());
        for (auto *field : game.get<QWidget>("tabCrafts")->findChildren<ValidatedEdit *>())
            QCOMPARE(field->text(), QStringLiteral("0"));
        auto *size = game.get<QComboBox>("cbCraftSize");
        QCOMPARE(size->currentIndex(), -1);
        QCOMPARE(size->itemText(0), QStringLiteral("Very Large"));
        QCOMPARE(size->itemText(4), QStringLiteral("Very Small"));
        for (const char *name :
             {"veCraftMaximumSpeed", "veCraftAcceleration", "veCraftFuel", "veCraftWeaponPods", "veCraftDamageCap",
              "veCraftCargoCap", "veCraftHWPCap", "veCraftPoints", "veCraftUfoFiring", "veCraftUfoScore",
              "veCraftUfoRange", "veCraftUfoDamage", "veCraftWeaponRange", "veCraftWeaponHitRatio",
              "veCraftWeaponReload", "veCraftWeaponDamage", "veCraftWeaponAmmo", "veCraftWeaponAmmoType"})
            QVERIFY2(game.w->findChildren<ValidatedEdit *>(QString::fromLatin1(name)).size() == 1, name);
    }

    void pointsShowTheirSign()
    {
        FixedGame game(CraftsPage,
                       testing::changeFile(Exe, [](QByteArray &exe) { testing::put16(exe, craftByte(5, 2), 65535); }));
        game.clickRow("lbCrafts", 5);
        QCOMPARE(game.field("veCraftPoints")->text(), QStringLiteral("-1"));
    }

    // A size class without an item shows none and is stored as 0 at the craft's next change.
    void sizeClass_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("after");
        QTest::newRow("0") << 0 << -1 << 0;
        QTest::newRow("6") << 6 << -1 << 0;
        QTest::newRow("65535") << 65535 << -1 << 0;
        QTest::newRow("1, very large") << 1 << 0 << 1;
        QTest::newRow("5, very small") << 5 << 4 << 5;
    }
    void sizeClass()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, after);
        FixedGame game(CraftsPage, testing::changeFile(Exe, [&](QByteArray &exe) {
                           testing::put16(exe, craftByte(8, 14), std::uint16_t(stored));
                       }));
        const QByteArray exe = game.exeBefore();
        game.clickRow("lbCrafts", 8);
        QCOMPARE(game.get<QComboBox>("cbCraftSize")->currentIndex(), shown);
        game.write();
        QVERIFY(game.exe() == exe);

        game.retype("veCraftAcceleration", QStringLiteral("12"));
        game.write();
        Expected expected;
        expect16(expected, craftByte(8, 8), 12);
        expect16(expected, craftByte(8, 14), std::uint16_t(after));
        verifyOnly(exe, game.exe(), expected);

        game.chooseItem("cbCraftSize", 2);
        game.write();
        expect16(expected, craftByte(8, 14), 3);
        verifyOnly(exe, game.exe(), expected);
    }

    // Choosing every row of both lists on a game of random bytes changes nothing.
    void showingChangesNothing()
    {
        FixedGame game(CraftsPage, {}, 17);
        const QByteArray exe = game.exeBefore();
        for (int row = 0; row < 13; ++row) {
            game.clickRow("lbCrafts", row);
            QCOMPARE(game.field("veCraftMaximumSpeed")->value(), testing::le16(exe, craftByte(row, 6)));
            QCOMPARE(game.field("veCraftPoints")->value(), qint16(testing::le16(exe, craftByte(row, 2))));
        }
        for (int row = 0; row < 6; ++row)
            game.clickRow("lbCraftWeapons", row);
        game.write();
        QVERIFY(game.exe() == exe);
        QVERIFY(game.objects() == game.objectsBefore());
    }
};

QTEST_MAIN(TestCraftEditor)
#include "tst_crafteditor.moc"
