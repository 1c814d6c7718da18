#pragma once
// The backup runs kept in a game folder's skelvane-backups/: one folder per run of a
// program that wrote, named by its time, holding each file as it was before the run
// first changed it, under the name the program gives the file.

#include "core/GameFolder.h"

#include <string>
#include <vector>

namespace skel {

struct BackupRun {
    std::string name;               // the run's folder: "2026-12-12_20-43-05"
    std::vector<std::string> files; // relative to the game folder, sorted: "game_3/soldier.dat"
};

// Every run, oldest first (the names sort by time), with the files it holds.
std::vector<BackupRun> listBackupRuns(const GameFolder &folder);

// The bytes of a file of a run. Throws FileError when they cannot be read.
std::vector<std::uint8_t> readBackupFile(const GameFolder &folder, const BackupRun &run, const std::string &file);

// Puts a file of a run back in its place through the whole-file replace, after the
// file it replaces went into this folder's own run, so that the restore can itself be
// undone. Returns false, writing nothing, when the file already holds those bytes.
bool restoreBackupFile(GameFolder &folder, const BackupRun &run, const std::string &file);

} // namespace skel
