#pragma once
// The game's root folder: every game file is addressed relative to it. A name
// that is not found exactly is matched ignoring ASCII case, since game folders
// copied from Windows or DOS media often carry upper-case names. The folder also
// keeps the run's backups: before a file is overwritten or patched for the first
// time in a run, an unchanged copy goes to skelvane-backups/<date and time>/,
// under the name the program gives the file there (never the place a link leads to).
// It remembers what the run read of each file, so that a write can tell a file that
// changed on disk since, and it holds the folder's write lock while a write runs.

#include "core/FileLayer.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

inline constexpr std::string_view GameExecutableName = "UFO Defense.exe";
inline constexpr std::string_view BackupFolderName = "skelvane-backups";
// The file whose lock every writer of the game folder takes, in the backups' folder.
inline constexpr std::string_view LockFileName = "writer.lock";

// The outcome of a write that failed with every game file as it was.
inline constexpr std::string_view NothingChanged = "Nothing was changed.";

// What the program read of a game file: the whole file, or the part of it from
// `start` on (the span of the executable that holds the tables).
struct SeenFile {
    std::string name; // relative to the game folder, as found ("GAME_3/SOLDIER.DAT")
    std::uint64_t start = 0;
    bool whole = true;
    std::vector<std::uint8_t> bytes;
};

// A write refused because another program holds the game folder's write lock.
class WriterBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameFolder {
public:
    explicit GameFolder(std::filesystem::path root);
    GameFolder(GameFolder &&) noexcept;
    GameFolder &operator=(GameFolder &&) noexcept;
    ~GameFolder();
    const std::filesystem::path &root() const { return m_root; }

    // The path of a game file given relative to the game folder ("game_3/base.dat"),
    // each part matched ignoring ASCII case when it is not found as written. Its
    // name is the relative name as found ("GAME_3/BASE.DAT").
    GamePath file(std::string_view relative) const;

    // Every name in the folder of a game file that matches its name ignoring ASCII case,
    // sorted: more than one when the file lies there under two spellings, of which
    // file() takes the one written as given, else the first.
    std::vector<std::string> spellings(std::string_view relative) const;

    // Copies the file, unchanged, into this run's backup folder unless that was done
    // already in this run. A file that does not exist needs no backup. Throws
    // FileError when the copy cannot be made; a backup is never overwritten.
    void backupBeforeOverwrite(std::string_view relative);

    // The run's backup folder, once a backup was made.
    const std::optional<std::filesystem::path> &backupFolder() const { return m_backupFolder; }

    // Remembers what the run read of a file, given by the relative name the program
    // asked for ("game_3/soldier.dat"), or what the run's last write left in it.
    void noteRead(std::string_view relative, SeenFile seen);
    const SeenFile *lastRead(std::string_view relative) const;
    SeenFile *lastRead(std::string_view relative);

    // Held while a write runs, from the look at what the files hold now to its end.
    class WriteLock {
    public:
        WriteLock(WriteLock &&other) noexcept;
        WriteLock &operator=(WriteLock &&) = delete;
        WriteLock(const WriteLock &) = delete;
        WriteLock &operator=(const WriteLock &) = delete;
        ~WriteLock();

    private:
        friend class GameFolder;
        explicit WriteLock(GameFolder *folder) : m_folder(folder) {}
        GameFolder *m_folder;
    };
    // Takes the game folder's write lock, which every writer of every program takes,
    // or joins this run's hold of it. While another holds it, waits a short time, then
    // throws WriterBusy naming the holder. Throws FileError when the lock file cannot
    // be made (a game folder that cannot be written), or when skelvane-backups or its
    // lock file is a link or anything but a folder and a plain file ("File access
    // denied"), saying that nothing was changed.
    [[nodiscard]] WriteLock lockForWriting();

    // Test seams: the clock that names the backup folder, and how long a writer waits
    // for the lock.
    static void setClock(std::function<std::time_t()> clock);
    static void setLockWait(std::chrono::milliseconds wait);

private:
    struct HeldLock;

    // The run's backup folder, made on first use; its name relative to the game folder.
    const std::string &runFolder();
    // skelvane-backups, refused when it is there but no plain folder.
    GamePath backupsFolder() const;
    void releaseLock();

    std::filesystem::path m_root;
    std::optional<std::filesystem::path> m_backupFolder;
    std::string m_backupName;
    std::set<std::string> m_backedUp;
    std::map<std::string, SeenFile, std::less<>> m_seen;
    std::unique_ptr<HeldLock> m_lock;
};

// True when two names are the same but for ASCII upper and lower case.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The process's current folder, or "." when it cannot be named (it was deleted):
// then no game file is found there.
std::filesystem::path currentFolder();

} // namespace skel
