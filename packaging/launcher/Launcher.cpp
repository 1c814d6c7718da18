#include "Launcher.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

#include <algorithm>

namespace launcher {
namespace {

const QString Caption = QStringLiteral("Skelvane");
const QString GoldExecutable = QStringLiteral("UFO Defense.exe");
const QString DosProgramFolder = QStringLiteral("UFOEXE");
const QString DosExecutable = QStringLiteral("GEOSCAPE.EXE");

// The entries of `dir` of the given kind named `name`, ignoring case (a name filter without
// QDir::CaseSensitive matches either case): game folders copied from DOS or Windows media carry
// upper-case names. Dangling links, FIFOs and devices are no game files and are not listed.
QStringList entriesNamed(const QDir &dir, const QString &name, QDir::Filters kind)
{
    return dir.entryList({name}, kind | QDir::NoDotAndDotDot);
}

bool startDetached(const QString &program, const QString &folder)
{
    return QProcess::startDetached(program, {}, folder);
}

} // namespace

bool holdsGame(const QString &folder)
{
    const QDir dir(folder);
    if (!entriesNamed(dir, GoldExecutable, QDir::Files).isEmpty())
        return true;
    const QStringList programFolders = entriesNamed(dir, DosProgramFolder, QDir::Dirs);
    return std::any_of(programFolders.begin(), programFolders.end(), [&](const QString &programs) {
        return !entriesNamed(QDir(dir.filePath(programs)), DosExecutable, QDir::Files).isEmpty();
    });
}

QString findGameFolder(const QString &chosen)
{
    if (chosen.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(chosen);
    if (holdsGame(folder))
        return folder;
    // Sorted by character codes, so that the same folder is found whatever the locale.
    const QDir dir(folder);
    QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(children.begin(), children.end());
    for (const QString &child : children) {
        if (holdsGame(dir.filePath(child)))
            return dir.filePath(child);
    }
    return {};
}

QString noGameText(const QString &chosen)
{
    return QStringLiteral("No game was found in %1.\n\n"
                          "Skelvane looks there, and in the folders directly inside it, for the Gold edition's "
                          "\"UFO Defense.exe\" or the DOS edition's UFOEXE/GEOSCAPE.EXE. Please choose the folder "
                          "that holds one of them.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(chosen)));
}

Launcher::Launcher(QSettings &settings, QString editor, Starter start)
    : m_settings(settings), m_editor(std::move(editor)), m_start(start ? std::move(start) : Starter(startDetached))
{
}

int Launcher::run()
{
    QString start = m_settings.value(LastFolderKey).toString();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();

    for (;;) {
        const QString chosen = chooseFolder(start);
        if (chosen.isEmpty())
            return 0;
        const QString game = findGameFolder(chosen);
        if (game.isEmpty()) {
            QMessageBox::warning(nullptr, Caption, noGameText(chosen));
            start = chosen;
            continue;
        }

        m_settings.setValue(LastFolderKey, game);
        m_settings.sync();
        // The editor is started directly, without a shell, with the game folder as its working folder.
        if (!m_start(m_editor, game)) {
            QMessageBox::critical(
                nullptr, Caption,
                QStringLiteral("The editor %1 could not be started.").arg(QDir::toNativeSeparators(m_editor)));
            return 1;
        }
        return 0;
    }
}

QString Launcher::chooseFolder(const QString &start) const
{
    // Qt's own dialog, not the desktop's: native folder dialogs show folders only, and the player
    // should see the game's files while choosing its folder.
    QFileDialog dialog(nullptr, QStringLiteral("Choose the game folder (the one that holds UFO Defense.exe or UFOEXE)"),
                       start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace launcher
