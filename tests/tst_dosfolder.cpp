// A game folder of the DOS edition: no "UFO Defense.exe" but UFOEXE/GEOSCAPE.EXE, all
// names in upper case. The saved games and the object file are edited as in a Gold
// folder; the executable's pages and the new-game templates are not, and nothing ever
// writes the DOS executable.

#include "TestSupport.h"

#include "core/GameEdition.h"
#include "window/TAMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kGeoscape = QStringLiteral("UFOEXE/GEOSCAPE.EXE");
const QString kTactical = QStringLiteral("UFOEXE/TACTICAL.EXE");
const QString kObjects = QStringLiteral("GEODATA/OBDATA.DAT");

struct DosGame {
    DosGame()
    {
        const testing::GeneratorRun run = testing::runSampleGenerator({QStringLiteral("--dos"), dir.path()});
        if (run.exitCode != 0)
            qFatal("the DOS sample was not written: %s", run.err.constData());
        before = testing::filesBelow(dir.path());
        w = testing::makeWindow(&boxes);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("window not exposed");
    }
    template <typename T> T *get(const char *name) const
    {
        return testing::child<T>(w.get(), QString::fromLatin1(name));
    }

    testing::GameDir dir;
    QMap<QString, QByteArray> before;
    testing::BoxAnswerer boxes;
    std::unique_ptr<TAMain> w;
};

// Files below the game folder that differ from `before` or are new, leaving out the
// run's backups.
QStringList changedFiles(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("skelvane-backups/")) && before.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

} // namespace

class TestDosFolder : public QObject {
    Q_OBJECT

private slots:
    void editionsOfAFolder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("edition");
        QTest::newRow("Gold") << QStringList{"UFO Defense.exe"} << int(skel::Edition::Gold);
        QTest::newRow("DOS") << QStringList{"UFOEXE/GEOSCAPE.EXE"} << int(skel::Edition::Dos);
        QTest::newRow("DOS, lower case") << QStringList{"ufoexe/geoscape.exe"} << int(skel::Edition::Dos);
        QTest::newRow("both") << QStringList{"UFO Defense.exe", "UFOEXE/GEOSCAPE.EXE"} << int(skel::Edition::Gold);
        QTest::newRow("only the battle program") << QStringList{"UFOEXE/TACTICAL.EXE"} << int(skel::Edition::None);
        QTest::newRow("neither") << QStringList{"GEODATA/OBDATA.DAT"} << int(skel::Edition::None);
    }
    void editionsOfAFolder()
    {
        QFETCH(QStringList, files);
        QFETCH(int, edition);
        testing::GameDir dir;
        for (const QString &file : files)
            dir.write(file, QByteArray(16, 'x'));
        QCOMPARE(int(skel::checkEdition(skel::GameFolder(dir.path().toStdString())).edition), edition);
    }

    void startsAndOffersWhatTheEditionAllows()
    {
        DosGame game;
        QVERIFY(!game.w->startupAborted());
        QCOMPARE(game.boxes.texts(), QStringList());
        QVERIFY(game.get<QLabel>("lExeEdition")->text().contains(QLatin1String("<br>DOS edition")));
        auto *pages = game.get<QTabWidget>("pcFixed");
        QVERIFY(pages->isTabEnabled(pages->indexOf(game.get<QWidget>("tabObjects"))));
        for (const char *page : {"tabCrafts", "tabAlienStats", "tabOther"})
            QVERIFY2(!pages->isTabEnabled(pages->indexOf(game.get<QWidget>(page))), page);
        QVERIFY(game.get<QToolButton>("sbFixedWrite")->isEnabled());
        QCOMPARE(game.get<QListWidget>("lbWeapons")->count(), 18);
        // The slot list reads the upper-case slots as the Gold folder's.
        QCOMPARE(game.get<QComboBox>("cbSavedGame")->itemText(0), QStringLiteral("Game 1: Operation Nightfall"));
        testing::chooseSlot(*game.w, 1);
        QVERIFY(game.get<QTabWidget>("pcSaved")->isEnabled());
        QVERIFY(game.get<QToolButton>("sbSavedWrite")->isEnabled());
        QVERIFY(!game.get<QToolButton>("sbSaveTemplateBase")->isEnabled());
        QVERIFY(!game.get<QToolButton>("sbSaveTemplateUP")->isEnabled());
        QVERIFY(!game.get<QComboBox>("cbSaveGameDifficulty")->isEnabled());
    }

    // An object and a slot written: only the object file and the slot's record files
    // change, under their upper-case names, and the DOS executables stay as they were.
    void writesOnlyTheObjectFileAndTheSlot()
    {
        DosGame game;
        testing::showPageOf(game.get<QWidget>("lbWeapons"));
        testing::clickRow(game.get<QListWidget>("lbWeapons"), 2);
        testing::retype(game.get<QLineEdit>("veWeight"), QStringLiteral("19"));
        testing::press(game.w.get(), "sbFixedWrite");
        testing::chooseSlot(*game.w, 2);
        testing::showPageOf(game.get<QWidget>("lbSoldiers"));
        testing::clickRow(game.get<QListWidget>("lbSoldiers"), 0);
        testing::retype(game.get<QLineEdit>("veSoldierKills"), QStringLiteral("33"));
        testing::press(game.w.get(), "sbSavedWrite");
        QCOMPARE(game.boxes.texts(), QStringList());

        const QMap<QString, QByteArray> after = testing::filesBelow(game.dir.path());
        QCOMPARE(changedFiles(game.before, after), (QStringList{QStringLiteral("GAME_2/SOLDIER.DAT"), kObjects}));
        QCOMPARE(quint8(after.value(kObjects)[(5 - 1) * 54 + 43]), quint8(19));
        QCOMPARE(after.value(kGeoscape), game.before.value(kGeoscape));
        QCOMPARE(after.value(kTactical), game.before.value(kTactical));
        // No file appeared under a lower-case name beside its upper-case one.
        for (const QString &path : after.keys()) {
            if (!path.startsWith(QLatin1String("skelvane-backups/")))
                QVERIFY2(game.before.contains(path), qPrintable(path));
        }
        // The slot keeps its 60-byte "IGLOB.DAT".
        QCOMPARE(after.value(QStringLiteral("GAME_2/IGLOB.DAT")).size(), 60);
    }
};

QTEST_MAIN(TestDosFolder)
#include "tst_dosfolder.moc"
