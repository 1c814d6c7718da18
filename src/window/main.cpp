#include "app/CommandLine.h"
#include "app/NativePath.h"
#include "core/GameEdition.h"
#include "core/GameFolder.h"
#include "window/GameFolderChooser.h"
#include "window/SingleInstance.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const char *const Usage =
    "Usage: skelvane [--help | --version]\n"
    "\n"
    "Skelvane " SKELVANE_VERSION " edits the fixed game values, the saved games and the new-game\n"
    "templates of X-COM: UFO Defense. Start it in the game's folder, the one that holds\n"
    "\"UFO Defense.exe\" (Gold edition) or \"UFOEXE/GEOSCAPE.EXE\" (DOS edition), or\n"
    "anywhere else to choose that folder; nothing is written before you press a\n"
    "\"Write changes!\" button. F1 in the window lists every command and its key.\n"
    "\n"
    "  --help     shows this help and exits\n"
    "  --version  shows the version and exits\n"
    "\n"
    "skelvane-launcher asks for the game folder and starts the editor in it; skelvane-cli\n"
    "works on the same files without a window. See also: man skelvane, skelvane-cli --help.\n";

// Started outside a game folder, the program asks for one and moves into it. False when the
// player cancelled.
bool moveIntoGameFolder()
{
    if (skel::checkEdition(skel::GameFolder(skel::currentFolder())).edition != skel::Edition::None)
        return true;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("skelvane"),
                       QStringLiteral("skelvane"));
    const QStringList found = gamefolder::installedGames(gamefolder::installFolders(gamefolder::systemInstallRoots()));
    const QString game = gamefolder::chooseGameFolder(settings, found);
    if (game.isEmpty())
        return false;
    // When the folder cannot be entered, the window's start-up names the folder it checked.
    QDir::setCurrent(game);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = commandline::answerWithoutWindow(argc, argv, Usage, "skelvane " SKELVANE_VERSION);
        answered >= 0)
        return answered;
#ifdef SIGXFSZ
    // A file size limit reached is a failed write ("File too large"), not a killed program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skelvane"));
    // Lets the desktop match the window to the program's menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skelvane.Skelvane"));

    if (!moveIntoGameFolder())
        return 0;

    SingleInstance guard(QStringLiteral("skelvane"), fromNativePath(skel::currentFolder()));
    if (!claimOrTell(guard))
        return 0;

    TAMain window;
    if (window.startupAborted())
        return 1;
    QObject::connect(&guard, &SingleInstance::raiseRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
