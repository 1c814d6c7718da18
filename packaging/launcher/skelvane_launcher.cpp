// The menu entry's program. A menu starts programs in the home folder, where the editor refuses to
// run, so this asks for the game folder and starts the editor with that folder as its working
// folder. The editor takes no arguments and keeps no settings; the last folder chosen is
// remembered here, under this launcher's own name.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

namespace {

const QString lastFolderKey = QStringLiteral("lastGameFolder");

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("skelvane"));
    QApplication::setApplicationName(QStringLiteral("skelvane-launcher"));
    QApplication::setApplicationDisplayName(QStringLiteral("Skelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skelvane.Skelvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.skelvane.Skelvane")));

    QSettings settings;
    QString start = settings.value(lastFolderKey).toString();
    if (start.isEmpty() || !QDir(start).exists())
        start = QDir::homePath();

    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, QStringLiteral("Choose the game folder (the one that holds UFO Defense.exe)"), start);
    if (folder.isEmpty())
        return 0;

    settings.setValue(lastFolderKey, folder);
    settings.sync();

    // The editor is installed beside this launcher; it is started directly, without a shell.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("skelvane"));
    if (!QProcess::startDetached(program, {}, folder)) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Skelvane"),
            QStringLiteral("The editor %1 could not be started.").arg(QDir::toNativeSeparators(program)));
        return 1;
    }
    return 0;
}
