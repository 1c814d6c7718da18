#pragma once
// The menu entry's launcher: asks for the game folder and starts the editor in it. The choice of
// the game folder is a plain function, so that it can be checked on folders without a dialog.

#include "window/GameFolderChooser.h"

#include <QString>

#include <functional>
#include <memory>

class QFileDialog;
class QSettings;

namespace launcher {

// The settings key under which the last game folder is remembered, as the editor remembers it.
using gamefolder::LastFolderKey;

// True when `folder` holds the game, by the rule the editor and the companion keep too.
bool holdsGame(const QString &folder);

// The game folder that a player meant by choosing `chosen`: the folder itself, or the game one
// folder down (digital editions install it there); empty when there is none.
QString findGameFolder(const QString &chosen);

// The warning shown when `chosen` leads to no game.
QString noGameText(const QString &chosen);

// The dialog that asks for the game folder, starting at `start`: wide enough for its title and
// for every column of its list of files, in the font it is drawn with.
std::unique_ptr<QFileDialog> makeFolderDialog(const QString &start);

class Launcher {
public:
    // Starts `program` with `folder` as its working folder; true when it started.
    using Starter = std::function<bool(const QString &program, const QString &folder)>;

    // `editor` is the path of the editor; `settings` keeps the last game folder.
    Launcher(QSettings &settings, QString editor, Starter start = {});

    // Asks for the game folder until one holds the game or the player cancels, then starts the
    // editor in it. Returns the launcher's exit code.
    int run();

private:
    QSettings &m_settings;
    QString m_editor;
    Starter m_start;
};

} // namespace launcher
