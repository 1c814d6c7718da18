#include "core/GameFolder.h"
#include "window/SingleInstance.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace {

const char *const Usage =
    "Usage: skelvane [--help | --version]\n"
    "\n"
    "Skelvane " SKELVANE_VERSION " edits the fixed game values, the saved games and the new-game\n"
    "templates of X-COM: UFO Defense. Start it in the game's folder, the one that holds\n"
    "\"UFO Defense.exe\" (Gold edition) or \"UFOEXE/GEOSCAPE.EXE\" (DOS edition); nothing is\n"
    "written before you press a \"Write changes!\" button. F1 in the window lists every\n"
    "command and its key.\n"
    "\n"
    "  --help     shows this help and exits\n"
    "  --version  shows the version and exits\n"
    "\n"
    "skelvane-launcher asks for the game folder and starts the editor in it; skelvane-cli\n"
    "works on the same files without a window. See also: man skelvane, skelvane-cli --help.\n";

// The answers that need no window: they are given before anything looks for a display
// or the game folder. -1 when the window is to start.
int answerWithoutWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("skelvane " SKELVANE_VERSION "\n", stdout);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = answerWithoutWindow(argc, argv); answered >= 0)
        return answered;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skelvane"));
    // Lets the desktop match the window to the program's menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skelvane.Skelvane"));

    SingleInstance guard(QStringLiteral("skelvane"), QFile::decodeName(skel::currentFolder().c_str()));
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
