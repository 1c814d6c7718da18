#pragma once
// Helpers of the suite of the core and the companion, on the standard library only, so
// that the same sources run here and, built for Windows, under Wine: temporary folders,
// files as bytes, the fault seam, the platform's error numbers, and game folders made here.

#include "core/FileLayer.h"
#include "core/GameFolder.h"
#include "core/SlotData.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace coretest {

namespace fs = std::filesystem;
using ByteVector = std::vector<std::uint8_t>;

// A new empty folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(std::u8string_view name = u8"skelvane-test");
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const fs::path &path() const { return m_path; }
    fs::path operator/(std::string_view relative) const { return m_path / fs::path(relative); }

private:
    fs::path m_path;
};

ByteVector readBytes(const fs::path &file);
// Writes a whole file, making its folders first.
void writeBytes(const fs::path &file, const ByteVector &bytes);
// Every regular file under `root` by its relative name ("game_1/base.dat") with its bytes.
std::map<std::string, ByteVector> snapshot(const fs::path &root);
// The temporary files of a replace or a copy left anywhere under `root`.
std::vector<std::string> temporaries(const fs::path &root);
// Bytes of a fixed pseudo-random pattern.
ByteVector pattern(std::size_t size, std::uint32_t seed);

// The platform's own error number of a kind, as the seam takes it (errno, or a
// Windows system error code), and the text reported for it with its full stop.
int platformError(skel::FileErrorKind kind);
std::string reportedText(skel::FileErrorKind kind);

// Sets the file layer's fault hook for its lifetime.
class Faults {
public:
    explicit Faults(skel::FaultHook hook) { skel::setFaultHook(std::move(hook)); }
    ~Faults() { skel::setFaultHook({}); }
    Faults(const Faults &) = delete;
    Faults &operator=(const Faults &) = delete;
};

// Fixes the clock that names the backup run folders for its lifetime, so that runs
// started one after the other fall in the same second.
class FixedClock {
public:
    FixedClock()
    {
        skel::GameFolder::setClock([] { return std::time_t(1700000000); });
    }
    ~FixedClock() { skel::GameFolder::setClock({}); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};

// The files of a save slot with their sizes as the game writes them.
struct SlotFileSize {
    const char *name;
    std::size_t size;
};
extern const std::vector<SlotFileSize> SlotFileSizes;

// True for a path inside a game folder's backups.
bool isBackup(const fs::path &path);
// The run folders in a game folder's backups, by name.
std::vector<std::string> backupRunFolders(const fs::path &root);
// True for a path inside a backup run: neither the backups' folder nor its lock file.
bool isInBackupRun(const fs::path &path);

// Loads a save slot, telling no one of its steps.
skel::SlotTables loadSlot(skel::GameFolder &game, int slot);

// Writes one game file the way every write does (its backup first), comparing nothing.
void replaceInGame(skel::GameFolder &game, const std::string &relative, const ByteVector &bytes);

// A Gold game folder: the executable and the object file of patterned bytes, and
// the slots 1 to 3 (titled "Slot 1" ...), whose bases end their names with a zero,
// as the game's do. Slots 4 to 10 are empty.
void makeGame(const fs::path &root);

// The error a FileError-throwing action gives, or fails the test when it gives none.
template <typename Action> skel::FileError errorOf(const Action &action)
{
    try {
        action();
    } catch (const skel::FileError &error) {
        return error;
    }
    FAIL("no file error was reported");
    return skel::FileError(skel::FileErrorKind::Other, 0, {});
}

// Says in the test's output which case does not run on this system, and why.
void skipBecause(const std::string &what, const std::string &reason);
#ifdef _WIN32
// Why the tests that swap a slot folder for a link do not run on Windows.
inline const std::string WindowsFolderLinks =
    "links take a privilege or developer mode on Windows, and a replace there checks only the file's own link";
#endif

} // namespace coretest
