#pragma once
// The backup runs kept in a game folder's skelvane-backups/: one folder per run of a
// program that wrote, named by its time, holding each file as it was before the run
// first changed it, under the name the program gives the file. Only what a run holds
// of the game's own files counts: a link, a temporary file of a write that never
// finished, or anything else found in a run is passed over, and a run folder that is
// a link is no run.

#include "core/GameFolder.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace skel {

struct BackupRun {
    std::string name;               // the run's folder: "2026-12-12_20-43-05"
    std::vector<std::string> files; // relative to the game folder, sorted: "game_3/soldier.dat"
};

// True for the name of a file the program writes, relative to the game folder and in
// any case: the executable, the object file and the record files of the ten slots.
bool isWrittenGameFile(const std::string &relative);

// Every run, oldest first (the names sort by time), with the game files it holds.
std::vector<BackupRun> listBackupRuns(const GameFolder &folder);

// The bytes of a file of a run, reached without a link on the way. Throws FileError
// when they cannot be read.
std::vector<std::uint8_t> readBackupFile(const GameFolder &folder, const BackupRun &run, const std::string &file);

// A restore refused before anything was written.
class RestoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Puts files of a run back in their places as one write (see StagedWrite): each file
// it replaces goes into this folder's own run first, so that the restore can itself be
// undone. Returns the files put back; a file that already holds the backup's bytes is
// left alone. A file the run holds under two spellings is refused (RestoreRefused), and
// so is a backup larger than its file's bound (FileError).
std::vector<std::string> restoreBackupFiles(GameFolder &folder, const BackupRun &run,
                                            const std::vector<std::string> &files);

} // namespace skel
