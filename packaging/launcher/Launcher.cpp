#include "Launcher.h"

#include "app/NativePath.h"
#include "core/GameEdition.h"
#include "window/GameFolderChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

namespace launcher {
namespace {

const QString Caption = QStringLiteral("Skelvane");

bool startDetached(const QString &program, const QString &folder)
{
    return QProcess::startDetached(program, {}, folder);
}

} // namespace

bool holdsGame(const QString &folder)
{
    return skel::holdsGame(toNativePath(folder));
}

QString findGameFolder(const QString &chosen)
{
    return gamefolder::gameFolderFor(chosen);
}

QString noGameText(const QString &chosen)
{
    return gamefolder::noGameText(chosen);
}

Launcher::Launcher(QSettings &settings, QString editor, Starter start)
    : m_settings(settings), m_editor(std::move(editor)), m_start(start ? std::move(start) : Starter(startDetached))
{
}

int Launcher::run()
{
    // The editor's own dialog, starting at the last game folder or the home folder.
    const QString game = gamefolder::chooseGameFolder(m_settings, {});
    if (game.isEmpty())
        return 0;
    // The editor is started directly, without a shell, with the game folder as its working folder.
    if (!m_start(m_editor, game)) {
        QMessageBox::critical(
            nullptr, Caption,
            QStringLiteral("The editor %1 could not be started.").arg(QDir::toNativeSeparators(m_editor)));
        return 1;
    }
    return 0;
}

std::unique_ptr<QFileDialog> makeFolderDialog(const QString &start)
{
    return gamefolder::makeFolderDialog(start);
}

} // namespace launcher
