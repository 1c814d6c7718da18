#pragma once
// Started outside a game folder, the program asks for one: a folder dialog that starts at
// the folder chosen last time, or else at a game found where the game is usually installed,
// with every such game among the dialog's places. The player may choose the game folder or
// the folder directly above it (digital editions install the game one folder down).

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QSettings;

namespace gamefolder {

// The settings key under which the last game folder is remembered.
inline const QString LastFolderKey = QStringLiteral("lastGameFolder");

// The game folder that a player meant by choosing `chosen`, by the core's rule: the folder
// itself, or the game one folder down; empty when there is none.
QString gameFolderFor(const QString &chosen);

// Where the game is usually installed, on the system the program runs on.
struct InstallRoots {
    QString home;       // the user's home folder
    QStringList drives; // Windows: the drives' root folders ("C:/")
    QStringList steam;  // Steam's own folders (each holds steamapps/)
    QStringList wine;   // Linux: Wine's C: drives (~/.wine/drive_c)
};
InstallRoots systemInstallRoots();

// The folders in which a game folder, or the folder above one, usually lies, for `roots`:
// each Steam library's steamapps/common (also those listed in Steam's libraryfolders.vdf),
// the GOG and CD install folders of each drive and of Wine's drives, and the game folders
// DOSBox, GOG and Lutris users keep under their home folder. Only those that exist.
QStringList installFolders(const InstallRoots &roots);

// The game folders in and directly below `folders` (each listed once, in the order found).
QStringList installedGames(const QStringList &folders);

// The warning shown when `chosen` leads to no game.
QString noGameText(const QString &chosen);

// The dialog that asks for the game folder, starting at `start`, with `places` beside its list
// of files: wide enough for its title and for every column of its list, in its own font.
std::unique_ptr<QFileDialog> makeFolderDialog(const QString &start, const QStringList &places = {});

// Asks for the game folder until the player chooses one that holds the game (or the folder
// above it) or cancels; remembers the game folder in `settings`. Returns it, or an empty
// string when the player cancelled. `found` are the games found where the game is usually
// installed.
QString chooseGameFolder(QSettings &settings, const QStringList &found);

} // namespace gamefolder
