// The menu entry's program. A menu starts programs in the home folder, where the editor would
// ask for the game folder every time, so this asks for it, starting at the one chosen last, and
// starts the editor with that folder as its working folder. The last game folder is remembered
// here, in the launcher's own settings file (~/.config/skelvane/skelvane-launcher.conf).

#include "Launcher.h"
#include "app/CommandLine.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <cstring>

namespace {

const char *const Usage = "Usage: skelvane-launcher [--help | --version]\n"
                          "\n"
                          "Asks for the game folder of X-COM: UFO Defense, starting at the one chosen last time, and\n"
                          "starts skelvane in it. See also: man skelvane-launcher, skelvane --help.\n"
                          "\n"
                          "  --help     shows this help and exits\n"
                          "  --version  shows the version and exits\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = commandline::answerWithoutWindow(argc, argv, Usage, "skelvane-launcher " SKELVANE_VERSION);
        answered >= 0)
        return answered;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("skelvane"));
    QApplication::setApplicationName(QStringLiteral("skelvane-launcher"));
    QApplication::setApplicationDisplayName(QStringLiteral("Skelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skelvane.Skelvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.skelvane.Skelvane")));

    QSettings settings;
    // The editor is installed beside this launcher.
    const QString editor = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("skelvane"));
    return launcher::Launcher(settings, editor).run();
}
