// Started outside a game folder, the program looks for the game where it is usually installed:
// Steam's libraries, the GOG and CD install folders of each drive and of Wine's, and the folders
// DOSBox users keep their games in. What it finds starts its folder dialog.

#include "window/GameFolderChooser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Makes entries below `root`: "a/b/" a folder, "a/b" a file with `text` after a "=" ("a/b=text").
bool makeEntries(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(u'=');
        const QString name = equals >= 0 ? entry.left(equals) : entry;
        const QString path = QDir(root).filePath(name);
        if (!QDir().mkpath(name.endsWith(u'/') ? path : QFileInfo(path).path()))
            return false;
        if (name.endsWith(u'/'))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || (equals >= 0 && file.write(entry.mid(equals + 1).toUtf8()) < 0))
            return false;
    }
    return true;
}

} // namespace

class TestInstallPlaces : public QObject {
    Q_OBJECT

private slots:
    void findsTheGameWhereItIsUsuallyInstalled_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected"); // relative to the test's root, in the order found
        const auto row = [](const char *name, const QStringList &entries, const QStringList &expected) {
            QTest::newRow(name) << entries << expected;
        };
        row("Steam's own library, DOS edition one folder down",
            {"steam/steamapps/common/XCom UFO Defense/XCOM/UFOEXE/GEOSCAPE.EXE"},
            {"steam/steamapps/common/XCom UFO Defense/XCOM"});
        row("a second Steam library listed by Steam",
            {"steam/steamapps/libraryfolders.vdf=\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"@/"
             "lib2\"\n\t}\n}\n",
             "lib2/steamapps/common/UFO Gold/UFO Defense.exe"},
            {"lib2/steamapps/common/UFO Gold"});
        row("GOG's folder on a drive, upper-case DOS names",
            {"C/GOG Games/XCOM UFO Defense/UFOEXE/GEOSCAPE.EXE", "C/GOG Games/Other/readme.txt"},
            {"C/GOG Games/XCOM UFO Defense"});
        row("the CD's install folder", {"C/MPS/UFO/ufoexe/geoscape.exe"}, {"C/MPS/UFO"});
        row("the Gold edition under Program Files (x86), one folder down",
            {"C/Program Files (x86)/MicroProse/UFO Defense/UFO Defense.exe"},
            {"C/Program Files (x86)/MicroProse/UFO Defense"});
        row("Wine's drive", {"wine/drive_c/GOG Games/UFO/UFO Defense.exe"}, {"wine/drive_c/GOG Games/UFO"});
        row("a DOSBox user's folder", {"home/dosbox/UFO/UFOEXE/GEOSCAPE.EXE"}, {"home/dosbox/UFO"});
        row("games in two places, each once", {"C/MPS/UFO/UFO Defense.exe", "home/Games/ufo/UFO Defense.exe"},
            {"C/MPS/UFO", "home/Games/ufo"});
        row("two folders down is too deep", {"C/GOG Games/a/b/c/UFO Defense.exe"}, {});
        row("a game outside the usual places", {"home/Documents/UFO/UFO Defense.exe"}, {});
        row("nothing installed", {"home/"}, {});
    }
    void findsTheGameWhereItIsUsuallyInstalled()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        QTemporaryDir root;
        const QString base = QDir::cleanPath(root.path());
        for (QString &entry : entries)
            entry.replace(QStringLiteral("@"), QString(base).replace(u'\\', QStringLiteral("\\\\")));
        QVERIFY(makeEntries(base, entries));

        gamefolder::InstallRoots roots;
        roots.home = base + QStringLiteral("/home");
        roots.drives = {base + QStringLiteral("/C/")};
        roots.steam = {base + QStringLiteral("/steam")};
        roots.wine = {base + QStringLiteral("/wine/drive_c")};
        QStringList found = gamefolder::installedGames(gamefolder::installFolders(roots));
        for (QString &game : found)
            game = QDir(base).relativeFilePath(game);
        QCOMPARE(found, expected);
    }

    // With no folder remembered, the dialog opens at the first game found and lists every game
    // found among its places; choosing the folder above a game takes the game, remembered.
    void dialogStartsAtAGameFound()
    {
        QTemporaryDir root;
        const QString base = QDir::cleanPath(root.path());
        QVERIFY(makeEntries(base, {"MPS/UFO/UFO Defense.exe", "GOG Games/XCOM/XCOM/UFOEXE/GEOSCAPE.EXE"}));
        const QStringList found = {base + "/MPS/UFO", base + "/GOG Games/XCOM/XCOM"};
        QSettings settings(base + "/skelvane.conf", QSettings::IniFormat);

        QString openedAt;
        QList<QUrl> places;
        QTimer player;
        connect(&player, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            openedAt = dialog->directory().absolutePath();
            places = dialog->sidebarUrls();
            // The player types the folder above the game and presses Enter.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QDir::toNativeSeparators(base + "/GOG Games/XCOM"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        player.start(10);
        const QString game = gamefolder::chooseGameFolder(settings, found);
        player.stop();
        QCOMPARE(openedAt, found[0]);
        for (const QString &folder : found)
            QVERIFY2(places.contains(QUrl::fromLocalFile(folder)), qPrintable(folder));
        QCOMPARE(game, found[1]);
        QCOMPARE(settings.value(gamefolder::LastFolderKey).toString(), found[1]);
    }

    // A folder that holds several games one folder down names none: the player is asked which,
    // and may go back to the folder dialog instead.
    void severalGamesAreAPick()
    {
        QTemporaryDir root;
        const QString base = QDir::cleanPath(root.path());
        QVERIFY(makeEntries(base, {"0 dos/UFOEXE/GEOSCAPE.EXE", "M gold/UFO Defense.exe", "Z copy/UFO Defense.exe"}));
        QSettings settings(base + "/skelvane.conf", QSettings::IniFormat);
        int folderDialogs = 0;
        QString asked;
        QStringList offered;
        QTimer player;
        connect(&player, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // The player chooses the folder of the games; the second time, having gone back, gives up.
                if (++folderDialogs == 3) {
                    dialog->reject();
                    return;
                }
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(QDir::toNativeSeparators(base));
                QTest::keyClick(name, Qt::Key_Return);
            } else if (auto *pick = qobject_cast<QInputDialog *>(modal)) {
                asked = pick->labelText();
                offered = pick->comboBoxItems();
                if (folderDialogs == 1) {
                    pick->reject(); // back to the folder dialog
                } else {
                    pick->setTextValue(QStringLiteral("M gold"));
                    pick->accept();
                }
            }
        });
        player.start(10);
        const QString game = gamefolder::chooseGameFolder(settings, {});
        player.stop();
        QCOMPARE(folderDialogs, 2);
        QCOMPARE(offered, (QStringList{"0 dos", "M gold", "Z copy"}));
        QCOMPARE(asked, QDir::toNativeSeparators(base) +
                            QStringLiteral(" holds 3 games: `0 dos`, `M gold`, `Z copy`.\n\nWhich of them do you want "
                                           "to edit?"));
        QCOMPARE(game, base + "/M gold");
        QCOMPARE(settings.value(gamefolder::LastFolderKey).toString(), base + "/M gold");
    }

    // The places are the computer, the home folder and the games found now: those of an earlier
    // run, which Qt's dialog keeps in the user's settings, are not brought back.
    void placesAreThoseFoundNow()
    {
        QTemporaryDir root;
        const QString base = QDir::cleanPath(root.path());
        QVERIFY(makeEntries(base, {"MPS/UFO/UFO Defense.exe", "gone/UFO/UFO Defense.exe"}));
        const QList<QUrl> own = {QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
        {
            const auto earlier = gamefolder::makeFolderDialog(base, {base + "/gone/UFO"});
            QCOMPARE(earlier->sidebarUrls(), own + QList<QUrl>{QUrl::fromLocalFile(base + "/gone/UFO")});
        } // the dialog keeps its places in the settings as it closes
        QVERIFY(QDir(base + "/gone").removeRecursively());
        QCOMPARE(gamefolder::makeFolderDialog(base, {base + "/MPS/UFO"})->sidebarUrls(),
                 own + QList<QUrl>{QUrl::fromLocalFile(base + "/MPS/UFO")});
        QCOMPARE(gamefolder::makeFolderDialog(base)->sidebarUrls(), own);
    }

    // The places of the system the program runs on name folders that exist or not, without failing.
    void systemPlacesAreFolders()
    {
        const gamefolder::InstallRoots roots = gamefolder::systemInstallRoots();
        QVERIFY(!roots.home.isEmpty());
        for (const QString &folder : gamefolder::installFolders(roots))
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    }
};

QTEST_MAIN(TestInstallPlaces)
#include "tst_installplaces.moc"
