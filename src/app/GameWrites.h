#pragma once
// How the window writes the game's files: as one step of the core (all or nothing),
// under the game folder's write lock, which it holds from the look at the files to
// the end of the write. Files changed on disk since they were loaded are named in a
// question before anything is written; every failure gets its message box.

#include "core/GameFolder.h"
#include "core/StagedWrite.h"

#include <functional>

class QWidget;

// Takes the lock, lets `add` put the files into the write, and writes them, after
// asking about files changed on disk: "Write over it" writes, "Reload" runs `reload`
// once the lock is let go, "Cancel" writes nothing. True when the files were written.
bool writeGameFiles(QWidget *parent, skel::GameFolder &folder, const std::function<void(skel::StagedWrite &)> &add,
                    const std::function<void()> &reload);
