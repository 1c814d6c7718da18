// The "Objects" page: the four object lists, the fields of the chosen object and
// the weapon picture, driven through the controls and checked in the written files.

#include "FixedPagesTesting.h"

#include "app/ImageList.h"
#include "app/ValidatedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

using namespace fixedpages;

namespace {

constexpr int ObjectSize = 54;

// Page of pcObjects and its list.
const char *const kLists[] = {"lbWeapons", "lbAmmo", "lbGrenades", "lbMisc"};

QListWidget *objectList(const FixedGame &game, int page)
{
    return game.list(QString::fromLatin1(kLists[page]));
}

// Opens the object page `page` (Weapons 0 to Misc 3) and chooses row `row` of its list.
void chooseObjectRow(const FixedGame &game, int page, int row)
{
    auto *tabs = game.get<QTabWidget>("pcObjects");
    if (tabs->currentIndex() != page)
        clickTab(tabs, page);
    testing::clickRow(objectList(game, page), row);
}

int byteOf(int object, int offset)
{
    return (object - 1) * ObjectSize + offset;
}

QImage shownPicture(const FixedGame &game)
{
    return game.get<QLabel>("imgObject")->pixmap().toImage();
}

} // namespace

class TestObjectEditor : public QObject {
    Q_OBJECT

private slots:
    void listsAndStartState()
    {
        FixedGame game(ObjectsPage);
        const int rows[] = {18, 16, 6, 40};
        for (int page = 0; page < 4; ++page) {
            QCOMPARE(objectList(game, page)->count(), rows[page]);
            QCOMPARE(objectList(game, page)->currentRow(), -1);
        }
        QCOMPARE(objectList(game, 0)->item(3)->text().section(QLatin1Char('|'), 0, 0), QStringLiteral("9"));
        QStringList misc;
        for (int row = 0; row < 9; ++row)
            misc << objectList(game, 3)->item(row)->text().section(QLatin1Char('|'), 0, 0);
        QCOMPARE(misc, QStringList({"29", "30", "31", "32", "33", "34", "46", "48", "49"}));
        QVERIFY(objectList(game, 1)->item(0)->text().startsWith(QStringLiteral("2|  ")));

        const QStringList names = {"eName",
                                   "cbAmmoDamageType",
                                   "veAccAuto",
                                   "veAccSnap",
                                   "veAccAimed",
                                   "veTUAuto",
                                   "veTUSnap",
                                   "veTUAimed",
                                   "veAvgWeapStr",
                                   "veClipSize",
                                   "veWeight",
                                   "veAmmo1",
                                   "veAmmo2",
                                   "veAmmo3",
                                   "veInvXSize",
                                   "veInvYSize",
                                   "veTUsForMeleeAttack",
                                   "veMeleeAccuracy",
                                   "veExplosionToDestroy",
                                   "veScoringPoints",
                                   "veDisplayPriority",
                                   "cbGrenadeType",
                                   "cWeapon",
                                   "cIsShoots",
                                   "cNonWaypointWeapon",
                                   "cTwohanded",
                                   "cAmmo",
                                   "cBlaster",
                                   "cAlien",
                                   "imgObject"};
        for (const QString &name : names)
            QVERIFY2(game.w->findChildren<QWidget *>(name).size() == 1, qPrintable(name));
        for (auto *field : game.get<QWidget>("gbObject")->findChildren<ValidatedEdit *>())
            QCOMPARE(field->text(), QStringLiteral("0"));
        QCOMPARE(game.get<QComboBox>("cbAmmoDamageType")->currentIndex(), -1);
        QCOMPARE(game.get<QComboBox>("cbGrenadeType")->currentIndex(), -1);
        QCOMPARE(game.get<QComboBox>("cbAmmoDamageType")->count(), 9);
        QVERIFY(game.get<QLineEdit>("eName")->isReadOnly());
        QVERIFY(game.get<QLabel>("imgObject")->pixmap().isNull());
    }

    void dropDownsAndCheckBoxes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("stored");
        QTest::newRow("damage type Laser") << "cbAmmoDamageType" << 3 << 31 << 3;
        QTest::newRow("damage type None") << "cbAmmoDamageType" << 8 << 31 << 255;
        QTest::newRow("damage type AP") << "cbAmmoDamageType" << 0 << 31 << 0;
        QTest::newRow("grenade type Smoke") << "cbGrenadeType" << 2 << 44 << 3;
        QTest::newRow("grenade type Explosive") << "cbGrenadeType" << 0 << 44 << 1;
        QTest::newRow("is ammo") << "cAmmo" << -1 << 49 << 1;
        QTest::newRow("is alien artifact") << "cAlien" << -1 << 52 << 1;
        QTest::newRow("is weapon, cleared") << "cWeapon" << -1 << 47 << 0;
    }
    void dropDownsAndCheckBoxes()
    {
        QFETCH(QString, control);
        QFETCH(int, item);
        QFETCH(int, offset);
        QFETCH(int, stored);
        FixedGame game(ObjectsPage);
        chooseObjectRow(game, 0, 3); // object 9, a weapon
        if (item >= 0) {
            game.chooseItem(control, item);
        } else {
            auto *box = game.get<QCheckBox>(control);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        }
        game.write();
        verifyOnly(game.objectsBefore(), game.objects(), {{byteOf(9, offset), std::uint8_t(stored)}});
    }

    // Stored values without an item or tick show as the table says and are put
    // right at the object's next change, here of its weight.
    void outOfRangeValues_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("shown"); // item of a drop-down list, or 1 for a tick
        QTest::addColumn<int>("after");
        QTest::newRow("damage type 9") << 31 << 9 << "cbAmmoDamageType" << -1 << 255;
        QTest::newRow("damage type 8") << 31 << 8 << "cbAmmoDamageType" << 8 << 255;
        QTest::newRow("damage type 254") << 31 << 254 << "cbAmmoDamageType" << -1 << 255;
        QTest::newRow("damage type 255") << 31 << 255 << "cbAmmoDamageType" << 8 << 255;
        QTest::newRow("damage type 7") << 31 << 7 << "cbAmmoDamageType" << 7 << 7;
        QTest::newRow("grenade type 0") << 44 << 0 << "cbGrenadeType" << -1 << 0;
        QTest::newRow("grenade type 4") << 44 << 4 << "cbGrenadeType" << -1 << 0;
        QTest::newRow("grenade type 3") << 44 << 3 << "cbGrenadeType" << 2 << 3;
        QTest::newRow("yes/no byte 2") << 47 << 2 << "cWeapon" << 0 << 0;
        QTest::newRow("yes/no byte 255") << 50 << 255 << "cTwohanded" << 0 << 0;
        QTest::newRow("yes/no byte 1") << 52 << 1 << "cAlien" << 1 << 1;
    }
    void outOfRangeValues()
    {
        QFETCH(int, offset);
        QFETCH(int, stored);
        QFETCH(QString, control);
        QFETCH(int, shown);
        QFETCH(int, after);
        FixedGame game(ObjectsPage, testing::changeFile(Objects, [&](QByteArray &objects) {
                           objects[byteOf(9, offset)] = char(stored);
                       }));
        const QByteArray objects = game.objectsBefore();
        chooseObjectRow(game, 0, 3);
        if (control.startsWith(QStringLiteral("cb")))
            QCOMPARE(game.get<QComboBox>(control)->currentIndex(), shown);
        else
            QCOMPARE(int(game.get<QCheckBox>(control)->isChecked()), shown);

        // Showing stores nothing, whatever the values.
        game.write();
        QVERIFY(game.objects() == objects);

        game.retype("veWeight", QStringLiteral("33"));
        game.write();
        verifyOnly(objects, game.objects(), {{byteOf(9, 43), 33}, {byteOf(9, offset), std::uint8_t(after)}});
    }

    // Choosing every row of every list on a game of random bytes changes nothing.
    void showingChangesNothing()
    {
        FixedGame game(ObjectsPage, {}, 7);
        for (int page = 0; page < 4; ++page) {
            for (int row = 0; row < objectList(game, page)->count(); ++row)
                chooseObjectRow(game, page, row);
        }
        // The last object shown is object 80.
        QCOMPARE(game.field("veWeight")->value(), quint8(game.objectsBefore()[byteOf(80, 43)]));
        // The name field holds at most 19 of the 20 name characters.
        QCOMPARE(game.get<QLineEdit>("eName")->text(),
                 objectList(game, 3)->item(39)->text().section(QStringLiteral("|  "), 1).left(19));
        game.write();
        QVERIFY(game.objects() == game.objectsBefore());
        QVERIFY(game.exe() == game.exeBefore());
    }

    void weaponPicture()
    {
        FixedGame game(ObjectsPage);
        const ImageList weapons = makeWeaponImageList();

        chooseObjectRow(game, 0, 3);
        QCOMPARE(game.get<QLineEdit>("eName")->text(), QStringLiteral("Auto-Cannon"));
        QCOMPARE(shownPicture(game), weapons.picture(3).toImage());
        chooseObjectRow(game, 0, 17);
        QCOMPARE(shownPicture(game), weapons.picture(17).toImage());
        chooseObjectRow(game, 0, 3);
        QCOMPARE(shownPicture(game), weapons.picture(3).toImage());

        // Another list page empties the picture; its rows show none.
        chooseObjectRow(game, 1, 2);
        QVERIFY(game.get<QLabel>("imgObject")->pixmap().isNull());
        clickTab(game.get<QTabWidget>("pcObjects"), 0);
        QVERIFY(game.get<QLabel>("imgObject")->pixmap().isNull());
        // The fields keep showing the ammo object.
        QCOMPARE(game.get<QLineEdit>("eName")->text(),
                 objectList(game, 1)->item(2)->text().section(QStringLiteral("|  "), 1));
    }
};

QTEST_MAIN(TestObjectEditor)
#include "tst_objecteditor.moc"
