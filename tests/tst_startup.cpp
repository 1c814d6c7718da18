// Start-up in a game folder: the window, the welcome picture, the slot list and
// the start-up failures.

#include "TestSupport.h"

#include "app/Buttons.h"
#include "app/Pictures.h"
#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QScreen>
#include <QSignalSpy>
#if SKELVANE_SVG
#include <QSvgRenderer>
#endif
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <cerrno>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray saveInfo(const QByteArray &title, int size = 40)
{
    QByteArray bytes(size, '\0');
    bytes[0] = 3;
    bytes[1] = 7;
    for (int i = 0; i < title.size() && 2 + i < size; ++i)
        bytes[2 + i] = title[i];
    return bytes;
}

QStringList rows(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// What a start in a folder without the game says: it names both editions' executables.
const QString kFolderMessage =
    QStringLiteral("Please run this program from the UFO Defense root folder, where the file \"UFO Defense.exe\" or "
                   "\"UFOEXE/GEOSCAPE.EXE\" resides.\r\n\r\nThe program will now close.");

// Receives the addresses the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        testing::clearFaults();
        TAMain::setWelcomePictureChooser({});
    }

    void windowHasEveryNamedControlOnce()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        const QStringList names = {"cAlien",
                                   "cAlienStatFlying",
                                   "cAmmo",
                                   "cBaseActive",
                                   "cBlaster",
                                   "cIsShoots",
                                   "cNonWaypointWeapon",
                                   "cSoldierPsiTraining",
                                   "cTwohanded",
                                   "cWeapon",
                                   "cbAlienRace",
                                   "cbAlienRank",
                                   "cbAmmoDamageType",
                                   "cbBaseFacility",
                                   "cbCraftSize",
                                   "cbGrenadeType",
                                   "cbSaveGameDifficulty",
                                   "cbSavedGame",
                                   "cbSoldierAppearance",
                                   "cbSoldierArmor",
                                   "cbSoldierGender",
                                   "cbSoldierRank",
                                   "eBaseName",
                                   "eName",
                                   "eSoldierName",
                                   "gb1",
                                   "gb2",
                                   "gb3",
                                   "gb4",
                                   "gb6",
                                   "gb7",
                                   "gb8",
                                   "gb9",
                                   "gbAliens",
                                   "gbArmor",
                                   "gbBaseDacilities",
                                   "gbCraftWeapons",
                                   "gbCrafts",
                                   "gbObject",
                                   "imgAbductor",
                                   "imgAvalanche",
                                   "imgAvenger",
                                   "imgBattleship",
                                   "imgCannon",
                                   "imgCelatid",
                                   "imgChryssalid",
                                   "imgCyberdisc",
                                   "imgEthereal",
                                   "imgFacility",
                                   "imgFirestorm",
                                   "imgFloater",
                                   "imgFlyingSuit",
                                   "imgFusionBall",
                                   "imgHarvester",
                                   "imgInterceptor",
                                   "imgLargeScout",
                                   "imgLaser",
                                   "imgLightning",
                                   "imgMediumScout",
                                   "imgMuton",
                                   "imgNoArmor",
                                   "imgObject",
                                   "imgPersonalArmor",
                                   "imgPlasma",
                                   "imgPowerSuit",
                                   "imgReaper",
                                   "imgSectoid",
                                   "imgSectopod",
                                   "imgSilacoid",
                                   "imgSkyranger",
                                   "imgSmallScout",
                                   "imgSnakeman",
                                   "imgSoldier1",
                                   "imgSoldier2",
                                   "imgSoldier3",
                                   "imgSoldier4",
                                   "imgSoldier5",
                                   "imgSoldier6",
                                   "imgSoldier7",
                                   "imgSoldier8",
                                   "imgSoldierFly",
                                   "imgSoldierP1",
                                   "imgSoldierP2",
                                   "imgSoldierP3",
                                   "imgSoldierP4",
                                   "imgSoldierP5",
                                   "imgSoldierP6",
                                   "imgSoldierP7",
                                   "imgSoldierP8",
                                   "imgSoldierPow",
                                   "imgStingray",
                                   "imgSupplyShip",
                                   "imgTerrorShip",
                                   "imgUFO1",
                                   "imgUFO2",
                                   "imgUFO3",
                                   "lSoldierBravery",
                                   "lSoldierEnergy",
                                   "lSoldierFiringAcc",
                                   "lSoldierHealth",
                                   "lSoldierMeleeAcc",
                                   "lSoldierReactions",
                                   "lSoldierStrength",
                                   "lSoldierTU",
                                   "lSoldierThrowingAcc",
                                   "lbAlienStats",
                                   "lbAliens",
                                   "lbAmmo",
                                   "lbArmor",
                                   "lbBaseStores",
                                   "lbBasesBase",
                                   "lbCraftWeapons",
                                   "lbCrafts",
                                   "lbFacil",
                                   "lbGrenades",
                                   "lbMisc",
                                   "lbRadars",
                                   "lbSoldiers",
                                   "lbWeapons",
                                   "pcFixed",
                                   "pcMain",
                                   "pcObjects",
                                   "pcSaved",
                                   "rgSavedUPStatus",
                                   "sbBaseDestroy",
                                   "sbBaseFinish",
                                   "sbFixedLoad",
                                   "sbFixedWrite",
                                   "sbHintMiscDate",
                                   "sbHintSoldiersArmor",
                                   "sbHintSoldiersBravery",
                                   "sbMaxAllSoldiers",
                                   "sbMaxSoldier",
                                   "sbResearchAll",
                                   "sbSaveTemplateBase",
                                   "sbSaveTemplateUP",
                                   "sbSavedLoad",
                                   "sbSavedWrite",
                                   "sbSetAll",
                                   "sgFacilities",
                                   "tabAlienStats",
                                   "tabAmmo",
                                   "tabBases",
                                   "tabCrafts",
                                   "tabFixed",
                                   "tabGrenades",
                                   "tabMisc",
                                   "tabObjects",
                                   "tabOther",
                                   "tabSaveMisc",
                                   "tabSaved",
                                   "tabSoldiers",
                                   "tabUFOPaedia",
                                   "tabWeapons",
                                   "tabWelcome",
                                   "twSavedUP",
                                   "veAccAimed",
                                   "veAccAuto",
                                   "veAccSnap",
                                   "veAlienStatAggression",
                                   "veAlienStatBravery",
                                   "veAlienStatCorpseType",
                                   "veAlienStatDamageModifiers",
                                   "veAlienStatEnergyRecharge",
                                   "veAlienStatFiringAcc",
                                   "veAlienStatFrontArmor",
                                   "veAlienStatHealth",
                                   "veAlienStatIntelligence",
                                   "veAlienStatLeftArmor",
                                   "veAlienStatMelee",
                                   "veAlienStatMotionScannerSize",
                                   "veAlienStatPsiSkill",
                                   "veAlienStatPsiStrength",
                                   "veAlienStatRace",
                                   "veAlienStatRank",
                                   "veAlienStatReactions",
                                   "veAlienStatRearArmor",
                                   "veAlienStatRightArmor",
                                   "veAlienStatSize",
                                   "veAlienStatStamina",
                                   "veAlienStatStrength",
                                   "veAlienStatTU",
                                   "veAlienStatThrowingAcc",
                                   "veAlienStatUnderArmor",
                                   "veAlienStatVictoryPoints",
                                   "veAliensBase",
                                   "veAmmo1",
                                   "veAmmo2",
                                   "veAmmo3",
                                   "veArmorFront",
                                   "veArmorLeft",
                                   "veArmorRear",
                                   "veArmorRight",
                                   "veArmorUnder",
                                   "veAvgWeapStr",
                                   "veBaseDays",
                                   "veBaseHyper",
                                   "veBaseLong",
                                   "veBaseShort",
                                   "veBaseStoresAmount",
                                   "veClipSize",
                                   "veCraftAcceleration",
                                   "veCraftCargoCap",
                                   "veCraftDamageCap",
                                   "veCraftFuel",
                                   "veCraftHWPCap",
                                   "veCraftMaximumSpeed",
                                   "veCraftPoints",
                                   "veCraftUfoDamage",
                                   "veCraftUfoFiring",
                                   "veCraftUfoRange",
                                   "veCraftUfoScore",
                                   "veCraftWeaponAmmo",
                                   "veCraftWeaponAmmoType",
                                   "veCraftWeaponDamage",
                                   "veCraftWeaponHitRatio",
                                   "veCraftWeaponPods",
                                   "veCraftWeaponRange",
                                   "veCraftWeaponReload",
                                   "veDateDays",
                                   "veDateHours",
                                   "veDateMin",
                                   "veDateMonth",
                                   "veDateWeekday",
                                   "veDisplayPriority",
                                   "veExplosionToDestroy",
                                   "veFacilBuildFlag",
                                   "veFacilCapacity",
                                   "veFacilDaysToBuild",
                                   "veFacilDefHitRatio",
                                   "veFacilDefStrength",
                                   "veFacilPrice",
                                   "veFacilUpkeep",
                                   "veFunds",
                                   "veInvXSize",
                                   "veInvYSize",
                                   "veMeleeAccuracy",
                                   "veRadarRange",
                                   "veSavedUPCat",
                                   "veSavedUPSub",
                                   "veScoringPoints",
                                   "veSoldierImpBravery",
                                   "veSoldierImpEnergy",
                                   "veSoldierImpFiringAcc",
                                   "veSoldierImpHealth",
                                   "veSoldierImpMeleeAcc",
                                   "veSoldierImpReactions",
                                   "veSoldierImpStrength",
                                   "veSoldierImpTU",
                                   "veSoldierImpThrowingAcc",
                                   "veSoldierInitBravery",
                                   "veSoldierInitEnergy",
                                   "veSoldierInitFiringAcc",
                                   "veSoldierInitHealth",
                                   "veSoldierInitMeleeAcc",
                                   "veSoldierInitReactions",
                                   "veSoldierInitStrength",
                                   "veSoldierInitTU",
                                   "veSoldierInitThrowingAcc",
                                   "veSoldierKills",
                                   "veSoldierPsiSkill",
                                   "veSoldierPsiStrength",
                                   "veSoldierRecovery",
                                   "veTUAimed",
                                   "veTUAuto",
                                   "veTUSnap",
                                   "veTUsForMeleeAttack",
                                   "veWeight",
                                   "imgDonate",
                                   "l66"};
        for (const QString &name : names)
            QVERIFY2(w->findChildren<QWidget *>(name).size() == 1, qPrintable(name));

        QCOMPARE(w->windowTitle(), QStringLiteral("Skelvane 1.2"));
        QCOMPARE(w->size(), QSize(637, 555));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->font().pixelSize(), 11);

        const auto caption = [&](const char *tabs, int index) {
            return testing::child<QTabWidget>(w.get(), QString::fromLatin1(tabs))->tabText(index);
        };
        QCOMPARE(caption("pcMain", 0), QStringLiteral("Welcome"));
        QCOMPARE(caption("pcMain", 1), QStringLiteral("Fixed game values"));
        QCOMPARE(caption("pcMain", 2), QStringLiteral("Saved game values"));
        QCOMPARE(caption("pcFixed", 2), QStringLiteral("Alien Stats"));
        QCOMPARE(caption("pcSaved", 3), QStringLiteral("UFOPaedia"));
        QCOMPARE(testing::child<QGroupBox>(w.get(), "gb8")->title(), QStringLiteral("UFOpaedia entries:"));
        QCOMPARE(testing::child<QGroupBox>(w.get(), "gbBaseDacilities")->title(), QStringLiteral("Facilities"));
        QCOMPARE(testing::child<QTabWidget>(w.get(), "pcMain")->tabBar()->tabRect(0).size(), QSize(150, 25));
        QCOMPARE(testing::child<QTabWidget>(w.get(), "pcFixed")->tabBar()->tabRect(0).size(), QSize(100, 25));
    }

    void everyControlIsNamedForKeyboardAndScreenReaders()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        QStringList unnamed;
        for (QWidget *control : w->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            const bool named =
                QRegularExpression(QStringLiteral("^(lb|cb|ve|e|tw|sg|img)[A-Z0-9]")).match(name).hasMatch();
            if (named && control->accessibleName().isEmpty())
                unnamed << name;
        }
        QCOMPARE(unnamed, QStringList());
        QStringList orphans;
        for (QLabel *caption : w->findChildren<QLabel *>()) {
            // A bold heading over a column of fields names none of them.
            if (caption->font().bold())
                continue;
            if (caption->text().endsWith(QLatin1Char(':')) && !caption->buddy())
                orphans << caption->text();
            // Each caption names its own field, which is known by the caption's words.
            QString words = caption->text();
            while (words.endsWith(QLatin1Char(':')) || words.endsWith(QLatin1Char('?')))
                words.chop(1);
            if (caption->buddy() && !caption->buddy()->accessibleName().contains(words))
                orphans << caption->text() + QStringLiteral(" -> ") + caption->buddy()->objectName();
        }
        QCOMPARE(orphans.join(QLatin1Char(';')), QString());
        QCOMPARE(testing::child<QWidget>(w.get(), "veFacilPrice")->accessibleName(), QStringLiteral("Price"));
        QCOMPARE(testing::child<QWidget>(w.get(), "lbSoldiers")->accessibleName().isEmpty(), false);
    }

    void initialStateOfPagesAndCommands()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        QCOMPARE(testing::child<QTabWidget>(w.get(), "pcMain")->currentIndex(), 0);
        QCOMPARE(testing::child<QTabWidget>(w.get(), "pcFixed")->currentIndex(), 0);
        auto *saved = testing::child<QTabWidget>(w.get(), "pcSaved");
        QCOMPARE(saved->currentIndex(), 0);
        QVERIFY(!saved->isEnabled());
        QVERIFY(testing::child<QToolButton>(w.get(), "sbFixedWrite")->isEnabled());
        QVERIFY(!testing::child<QToolButton>(w.get(), "sbSavedWrite")->isEnabled());
        QVERIFY(testing::child<QToolButton>(w.get(), "sbSavedLoad")->isEnabled());
        QVERIFY(testing::child<QToolButton>(w.get(), "sbFixedLoad")->isHidden());
        for (auto *button : w->findChildren<QToolButton *>()) {
            if (button->objectName().startsWith(QStringLiteral("sb")))
                QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        auto *slotList = testing::child<QComboBox>(w.get(), "cbSavedGame");
        QCOMPARE(slotList->currentIndex(), -1);
        QVERIFY(!slotList->isEditable());
        QVERIFY(w->selectedSlot().isEmpty());
    }

    void welcomePicture_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("third") << 2;
    }
    void welcomePicture()
    {
        QFETCH(int, chosen);
        testing::GameDir dir;
        dir.makeRandomGame(1);
        TAMain::setWelcomePictureChooser([chosen] { return chosen; });
        auto w = testing::makeWindow();
        for (int i = 0; i < 3; ++i) {
            auto *picture = testing::child<QLabel>(w.get(), QStringLiteral("imgUFO%1").arg(i + 1));
            QCOMPARE(!picture->isHidden(), i == chosen);
        }
    }

    // The pictures on show at start come drawn by the build, pixel for pixel what
    // drawing their SVG gives.
    void picturesDrawnByTheBuildMatchTheirSvg_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        for (int i = 1; i <= 3; ++i)
            QTest::addRow("welcome %d", i) << QStringLiteral(":/welcome/ufo%1.svg").arg(i) << QSize(320, 180);
        QTest::newRow("donate") << QStringLiteral(":/welcome/donate.svg") << QSize(160, 44);
    }
    void picturesDrawnByTheBuildMatchTheirSvg()
    {
#if !SKELVANE_SVG
        QSKIP("this build has no Qt Svg to draw the SVG with: the build machine drew every picture");
#else
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        const QString pixels = QStringLiteral(":/prerendered/%1-%2x%3@1.argb")
                                   .arg(resource.mid(2).chopped(4))
                                   .arg(size.width())
                                   .arg(size.height());
        QVERIFY2(QResource(pixels).isValid(), qPrintable(pixels));
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            QSvgRenderer(resource).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        const QImage shown = renderSvg(resource, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, drawn);
#endif
    }

    void randomWelcomeShowsExactlyOne()
    {
        testing::GameDir dir;
        dir.makeRandomGame(1);
        auto w = testing::makeWindow();
        int shown = 0;
        for (int i = 1; i <= 3; ++i)
            shown += testing::child<QLabel>(w.get(), QStringLiteral("imgUFO%1").arg(i))->isHidden() ? 0 : 1;
        QCOMPARE(shown, 1);
    }

    void slotListRows()
    {
        testing::GameDir dir;
        dir.makeRandomGame(2);
        dir.write("game_1/saveinfo.dat", saveInfo("Base Alpha"));
        dir.write("game_2/saveinfo.dat", saveInfo("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
        dir.write("game_3/saveinfo.dat", saveInfo(QByteArray("\0Hidden", 7)));
        dir.write("game_5/saveinfo.dat", saveInfo("Caf\xe9 Empty"));
        dir.write("game_7/base.dat", QByteArray(2336, 0));
        dir.write("game_10/saveinfo.dat", saveInfo("Last", 27));
        auto w = testing::makeWindow();
        QCOMPARE(rows(testing::child<QComboBox>(w.get(), "cbSavedGame")),
                 (QStringList{"Game 1: Base Alpha", "Game 2: ABCDEFGHIJKLMNOPQRSTUVWXY", "Game 3: ", "Game 4: Empty",
                              QStringLiteral("Game 5: Caf\u00e9 Empty"), "Game 6: Empty", "Game 7: Empty",
                              "Game 8: Empty", "Game 9: Empty", "Game 10: Last"}));
    }

    void shortSaveInfoStopsStartup()
    {
        testing::GameDir dir;
        dir.makeRandomGame(3);
        dir.write("game_1/saveinfo.dat", saveInfo("One"));
        dir.write("game_3/saveinfo.dat", saveInfo("Three"));
        dir.write("game_4/saveinfo.dat", saveInfo("Four", 26));
        dir.write("game_5/saveinfo.dat", saveInfo("Five"));
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QVERIFY(!w->startupAborted());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Skelvane"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Read beyond end of file."));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(rows(testing::child<QComboBox>(w.get(), "cbSavedGame")),
                 (QStringList{"Game 1: One", "Game 2: Empty", "Game 3: Three"}));
        // The fixed game values were not loaded.
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbWeapons")->count(), 0);
        QVERIFY(!testing::child<QToolButton>(w.get(), "sbFixedWrite")->isEnabled());
        QCOMPARE(w->fixedTables().CraftTable[0].bytes[0], std::uint8_t(0));
    }

    void unreadableSaveInfo()
    {
        testing::GameDir dir;
        dir.makeRandomGame(3);
        dir.write("game_2/saveinfo.dat", saveInfo("Locked"));
        testing::failStep(
            [](int step, const QString &path) {
                return step == int(skel::FileStep::Open) && path.endsWith("game_2/saveinfo.dat");
            },
            EACCES);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QCOMPARE(boxes.texts(), QStringList{"File access denied."});
        QCOMPARE(rows(testing::child<QComboBox>(w.get(), "cbSavedGame")), QStringList{"Game 1: Empty"});
    }

    void missingExecutableEndsStartup()
    {
        testing::GameDir dir;
        dir.write("geodata/obdata.dat", QByteArray(4320, 1));
        dir.write("game_1/saveinfo.dat", saveInfo("One"));
        QStringList touched;
        skel::setFaultHook([&](skel::FileStep, const std::filesystem::path &path) {
            touched << QString::fromStdString(path.string());
            return 0;
        });
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QVERIFY(w->startupAborted());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].text, kFolderMessage);
        // The box names the folder it checked, and stands in the middle of the screen
        // (there is no window yet to stand over).
        QCOMPARE(boxes.seen[0].informative,
                 QStringLiteral("Folder checked: ") + QDir::toNativeSeparators(QDir::currentPath()));
        QCOMPARE(boxes.seen[0].centre, QGuiApplication::primaryScreen()->availableGeometry().center());
        QCOMPARE(touched, QStringList());
        QCOMPARE(testing::child<QComboBox>(w.get(), "cbSavedGame")->count(), 0);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(testing::child<QLabel>(w.get(), QStringLiteral("imgUFO%1").arg(i))->isHidden());
    }

    // --help and --version answer on the standard output and exit, with no display to
    // open a window on and without looking at the folder they are started in.
    void commandLineAnswersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer"); // a pattern for the whole output
        QTest::newRow("--help") << QStringList{"--help"}
                                << R"(^Usage: skelvane \[--help \| --version\]\n.*UFOEXE/GEOSCAPE\.EXE.*F1.*\n$)";
        QTest::newRow("-h") << QStringList{"-h"} << "^Usage: skelvane .*";
        QTest::newRow("--version") << QStringList{"--version"} << "^skelvane " SKELVANE_VERSION "\n$";
    }
    void commandLineAnswersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer);
        QTemporaryDir folder;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(SKELVANE_BIN), arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QString out = QString::fromUtf8(program.readAllStandardOutput());
#ifdef _WIN32
        // Text written to the standard output ends its lines with CR LF on Windows.
        out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
        QVERIFY2(QRegularExpression(answer, QRegularExpression::DotMatchesEverythingOption).match(out).hasMatch(),
                 qPrintable(out));
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Started in a folder that was deleted meanwhile, the program finds no game there.
    void startInDeletedFolder()
    {
#ifdef _WIN32
        QSKIP("Windows does not delete a folder that a program has as its current folder");
#endif
        const QString previous = QDir::currentPath();
        QTemporaryDir gone;
        QVERIFY(QDir::setCurrent(gone.path()));
        QVERIFY(QDir(gone.path()).removeRecursively());
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QDir::setCurrent(previous);
        QVERIFY(w->startupAborted());
        QCOMPARE(boxes.texts(), QStringList{kFolderMessage});
    }

    // A slot title file that is no plain file stops the slot list at once, as an
    // unreadable one does, and never blocks.
    void oddSaveInfo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("FIFO") << "fifo"
                              << "File access denied.";
        QTest::newRow("folder") << "folder"
                                << "File access denied.";
        QTest::newRow("link loop") << "loop" << QStringLiteral("I/O error %1.").arg(ELOOP);
        QTest::newRow("link to nothing") << "dangling"
                                         << "The specified file was not found.";
    }
    void oddSaveInfo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        testing::GameDir dir;
        dir.makeRandomGame(4);
        dir.write("game_1/saveinfo.dat", saveInfo("One"));
        QVERIFY(QDir(dir.path()).mkpath("game_2"));
        const QByteArray path = QFile::encodeName(dir.file("game_2/saveinfo.dat"));
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkpath("game_2/saveinfo.dat"));
        } else {
#ifdef _WIN32
            QSKIP("FIFOs and links are made with POSIX calls; Windows has no FIFOs, and making a link takes a "
                  "privilege a player does not have");
#else
            if (kind == "fifo")
                QCOMPARE(::mkfifo(path.constData(), 0666), 0);
            else
                QCOMPARE(::symlink(kind == "loop" ? "saveinfo.dat" : "nothing.dat", path.constData()), 0);
#endif
        }
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.seen[0].informative, QStringLiteral("game_2/saveinfo.dat"));
        QCOMPARE(rows(testing::child<QComboBox>(w.get(), "cbSavedGame")), QStringList{"Game 1: One"});
    }

    void objectListsAreFilledByTheirFixedPartition()
    {
        testing::GameDir dir;
        QByteArray objects = testing::randomBytes(4320, 9);
        const QByteArray pistol("Pistol\0\xff", 8);
        objects.replace(0, pistol.size(), pistol);
        const QByteArray accented("Caf\xe9\0", 5);
        objects.replace(28 * 54, accented.size(), accented);
        dir.write("UFO Defense.exe", testing::randomBytes(495616, 8));
        dir.write("geodata/obdata.dat", objects);
        auto w = testing::makeWindow();
        auto *weapons = testing::child<QListWidget>(w.get(), "lbWeapons");
        auto *misc = testing::child<QListWidget>(w.get(), "lbMisc");
        QCOMPARE(weapons->count(), 18);
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbAmmo")->count(), 16);
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbGrenades")->count(), 6);
        QCOMPARE(misc->count(), 40);
        QCOMPARE(weapons->item(0)->text(), QStringLiteral("1|  Pistol"));
        QCOMPARE(misc->item(0)->text(), QStringLiteral("29|  Caf\u00e9"));
        QStringList numbers;
        for (const QString &row : testing::rowTexts(misc).mid(0, 9))
            numbers << row.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(numbers, (QStringList{"29", "30", "31", "32", "33", "34", "46", "48", "49"}));
        QCOMPARE(weapons->currentRow(), -1);
    }

    void listsTellUserChoiceFromProgram()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        w->show();
        testing::child<QTabWidget>(w.get(), "pcMain")->setCurrentIndex(1);
        auto *list = testing::child<QListWidget>(w.get(), "lbWeapons");
        QSignalSpy spy(list, SIGNAL(rowChosen(int)));
        list->setCurrentRow(2);
        QCOMPARE(spy.count(), 0);
        const QPoint row3 = list->visualItemRect(list->item(3)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 3);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).toInt(), 4);
    }

    // The link and the donation picture open their pages with a click, or reached with
    // Tab from the page's tab (each framed while it has the focus) with Enter or Space.
    void linksOpenTheProjectPages_data()
    {
        QTest::addColumn<int>("key"); // 0 for a click
        QTest::newRow("click") << 0;
        QTest::newRow("Tab, then Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab, then Space") << int(Qt::Key_Space);
    }
    void linksOpenTheProjectPages()
    {
        QFETCH(int, key);
        testing::GameDir dir;
        dir.makeRandomGame(5);
        auto w = testing::makeWindow();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        testing::child<QTabWidget>(w.get(), "pcMain")->tabBar()->setFocus(Qt::TabFocusReason);
        const auto activate = [&](const char *name) {
            auto *label = testing::child<QLabel>(w.get(), QString::fromLatin1(name));
            if (key == 0) {
                QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
                return;
            }
            const QImage unfocused = label->grab().toImage();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), label);
            QVERIFY2(label->grab().toImage() != unfocused, "the focus is not shown");
            QTest::keyClick(label, Qt::Key(key));
        };
        activate("l66");
        activate("imgDonate");
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(TAMain::ProjectPage), QUrl(TAMain::DonationPage)}));
        QCOMPARE(testing::child<QLabel>(w.get(), "l66")->cursor().shape(), Qt::PointingHandCursor);
    }

    void hintButtonShowsItsWarning()
    {
        QWidget parent;
        QToolButton *hint = makeHintButton(&parent, QStringLiteral("sbHintTest"),
                                           QStringLiteral("Wrong combinations here can crash the game."));
        QCOMPARE(hint->focusPolicy(), Qt::NoFocus);
        testing::BoxAnswerer boxes;
        hint->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Warning"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Wrong combinations here can crash the game."));
    }

    // Button glyphs are drawn from their pictures when first asked for: at the
    // size and pixel density asked for, and greyed on a disabled button.
    void commandGlyphsAreDrawnWhenShown()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        auto *write = testing::child<QToolButton>(w.get(), "sbSavedWrite");
        QVERIFY(!write->isEnabled());
        const QIcon glyph = write->icon();
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage normal = glyph.pixmap(write->iconSize(), ratio, QIcon::Normal).toImage();
            const QImage greyed = glyph.pixmap(write->iconSize(), ratio, QIcon::Disabled).toImage();
            QCOMPARE(normal.size(), write->iconSize() * ratio);
            QCOMPARE(greyed.size(), normal.size());
            bool drawn = false;
            for (int y = 0; y < normal.height() && !drawn; ++y)
                for (int x = 0; x < normal.width() && !drawn; ++x)
                    drawn = qAlpha(normal.pixel(x, y)) == 255;
            QVERIFY2(drawn, "the glyph has no opaque pixel");
            QVERIFY(greyed != normal);
        }
        // The window's own icon comes from the same kind of picture.
        QVERIFY(!w->windowIcon().pixmap(QSize(32, 32)).isNull());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
