// The menu entry's program. A menu starts programs in the home folder, where the editor refuses to
// run, so this asks for the game folder and starts the editor with that folder as its working
// folder. The editor takes no arguments and keeps no settings; the last game folder is remembered
// here, in the launcher's own settings file (~/.config/skelvane/skelvane-launcher.conf).

#include "Launcher.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSettings>

int main(int argc, char *argv[])
{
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
