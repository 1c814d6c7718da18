#pragma once
// The game's root folder: every game file is addressed relative to it. A name
// that is not found exactly is matched ignoring ASCII case, since game folders
// copied from Windows or DOS media often carry upper-case names. The folder also
// keeps the run's backups: before a file is overwritten or patched for the first
// time in a run, an unchanged copy goes to skelvane-backups/<date and time>/,
// under the name the program gives the file there (never the place a link leads to).

#include "core/FileLayer.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

inline constexpr std::string_view GameExecutableName = "UFO Defense.exe";
inline constexpr std::string_view BackupFolderName = "skelvane-backups";

class GameFolder {
public:
    explicit GameFolder(std::filesystem::path root);
    const std::filesystem::path &root() const { return m_root; }

    // The path of a game file given relative to the game folder ("game_3/base.dat"),
    // each part matched ignoring ASCII case when it is not found as written. Its
    // name is the relative name as found ("GAME_3/BASE.DAT").
    GamePath file(std::string_view relative) const;

    // Copies the file, unchanged, into this run's backup folder unless that was done
    // already in this run. A file that does not exist needs no backup. Throws
    // FileError when the copy cannot be made; a backup is never overwritten.
    void backupBeforeOverwrite(std::string_view relative);

    // The run's backup folder, once a backup was made.
    const std::optional<std::filesystem::path> &backupFolder() const { return m_backupFolder; }

    // Test seam: the clock that names the backup folder.
    static void setClock(std::function<std::time_t()> clock);

private:
    // The run's backup folder, made on first use; its name relative to the game folder.
    const std::string &runFolder();

    std::filesystem::path m_root;
    std::optional<std::filesystem::path> m_backupFolder;
    std::string m_backupName;
    std::set<std::string> m_backedUp;
};

// The process's current folder, or "." when it cannot be named (it was deleted):
// then no game file is found there.
std::filesystem::path currentFolder();

// Recreates a game file (relative to the game folder) with new content after its
// backup; every write command of the program that recreates a file goes through here.
void replaceGameFile(GameFolder &folder, std::string_view relative, const std::vector<std::uint8_t> &bytes);

// Opens a game file to patch it in place, after its backup. A file shorter than
// `length` (the end of the last byte the patch writes) is refused with "Read
// beyond end of file" before the backup, so nothing is copied or written.
GameFile openGameFileForPatch(GameFolder &folder, std::string_view relative, std::uint64_t length);

} // namespace skel
