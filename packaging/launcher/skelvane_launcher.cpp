// The menu entry's program. A menu starts programs in the home folder, where the editor would
// ask for the game folder every time, so this asks for it, starting at the one chosen last, and
// starts the editor with that folder as its working folder. The last game folder is remembered
// here, in the launcher's own settings file (~/.config/skelvane/skelvane-launcher.conf).

#include "Launcher.h"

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

// The answers that need no window, given before anything looks for a display. -1 when the
// dialog is to start.
int answerWithoutWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("skelvane-launcher " SKELVANE_VERSION "\n", stdout);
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
