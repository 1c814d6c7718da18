#include "core/GameFolder.h"
#include "window/SingleInstance.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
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
