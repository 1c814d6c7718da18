#pragma once
// The one place that opens, creates, seeks, reads, writes and closes the game's
// files. Every failure becomes a FileError with the error kind the program
// reports; a test seam can make any chosen step fail with a chosen error.
//
// Only regular files are game files: a folder, FIFO, device or socket in a game
// file's place is refused before it is opened for reading or writing, so that
// nothing blocks on it. Links are followed: a game file that is a link is read
// and written through to its target, and the link stays a link.
//
// The logic is one for every platform; the calls it makes are POSIX calls or
// Windows calls, chosen at compile time (NativeFiles.h). Error numbers are the
// platform's own: errno, or a Windows system error code on Windows.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace skel {

enum class FileErrorKind {
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    ReadBeyondEnd,
    DiskFull,
    TooLarge, // larger than the game ever writes the file (see FileBounds.h)
    Other,
};

// The message of an error kind, without a final full stop.
std::string fileErrorText(FileErrorKind kind, int number);

// Maps an errno value of a failed step to the kind that is reported.
FileErrorKind fileErrorKindForErrno(int err, bool folderMissing);

// The Windows system error codes that have a kind of their own (winerror.h's values).
namespace WindowsError {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int SharingViolation = 32; // another program holds the file open
inline constexpr int LockViolation = 33;
inline constexpr int HandleDiskFull = 39;
inline constexpr int DiskFull = 112;
inline constexpr int IoDevice = 1117; // the request failed in the device
} // namespace WindowsError

// Maps a Windows system error code of a failed step to the kind that is reported.
FileErrorKind fileErrorKindForWindowsError(int code);

// Maps the code of a standard library error: errno values, or the platform's own.
FileErrorKind fileErrorKindForCode(const std::error_code &code);

// A path from UTF-8 text, such as a name the user typed, on every platform (a plain
// std::string would be read in the ANSI code page on Windows).
std::filesystem::path pathFromUtf8(std::string_view text);

// A path that keeps the name the program gave the file, relative to the game
// folder ("game_1/iglob.dat"), for the messages: the path itself may lead
// anywhere through links, the name never changes.
class GamePath : public std::filesystem::path {
public:
    GamePath(std::filesystem::path where, std::string name)
        : std::filesystem::path(std::move(where)), m_name(std::move(name))
    {
    }
    const std::string &name() const { return m_name; }

private:
    std::string m_name;
};

class FileError : public std::exception {
public:
    FileError(FileErrorKind kind, int number, std::string path, std::string name = {});
    // A file larger than the game writes it; `text` says how large, against what.
    static FileError tooLarge(std::string text, std::string path, std::string name);
    FileErrorKind kind() const { return m_kind; }
    int number() const { return m_number; }
    const std::string &path() const { return m_path; }
    // The file the error concerns, relative to the game folder; empty for a
    // file outside a game folder.
    const std::string &name() const { return m_name; }
    // The file as the messages name it: its name in the game folder, else its path.
    const std::string &file() const { return m_name.empty() ? m_path : m_name; }
    std::string text() const { return m_detail.empty() ? fileErrorText(m_kind, m_number) : m_detail; }
    const char *what() const noexcept override { return m_what.c_str(); }
    // What the failed command left of the game's files, in sentences ("Nothing was
    // changed."); empty where the error says all there is to say.
    const std::string &outcome() const { return m_outcome; }
    void setOutcome(std::string outcome) { m_outcome = std::move(outcome); }

private:
    FileErrorKind m_kind;
    int m_number;
    std::string m_path;
    std::string m_name;
    std::string m_what;
    std::string m_outcome;
    std::string m_detail; // the whole text, where the kind's own text is not enough
};

// The error as one line of text, for a terminal or a log: the file, the text with its
// full stop, and the outcome: "game_3/base.dat: Disk full. Nothing was changed.".
std::string fileErrorLine(const FileError &error);

// Throws the FileError of a step on `path` that failed with the platform's error `err`.
[[noreturn]] void throwFileError(int err, const GamePath &path);
// Throws "File access denied" for a folder, FIFO, device, socket or link where a plain
// file should be, and "Read beyond end of file" for a file too short.
[[noreturn]] void refuseNotRegular(const GamePath &path);
[[noreturn]] void refuseReadBeyondEnd(const GamePath &path);

// The steps a file command is made of; each can be failed through the seam.
enum class FileStep {
    Open, // open an existing file for reading
    Seek,
    Read,
    Write,
    Sync, // flush written bytes to the disk
    Close,
    Create,      // create the temporary file of a replace or a copy
    Rename,      // move the temporary file to its name
    SyncFolder,  // flush the folder after the rename
    MakeFolder,  // create a folder (of the backups)
    OpenToWrite, // open an existing file to patch it in place
    Lock,        // open the game folder's lock file and take the lock
};

// Returned by a fault hook: 0 lets the step run; a positive error number of the
// platform (errno, or a Windows system error code) fails it with that number;
// ShortRead makes a read come back short.
constexpr int ShortRead = -1;
using FaultHook = std::function<int(FileStep step, const std::filesystem::path &path)>;

// Test seam. The hook is consulted before every step; an empty hook removes it.
void setFaultHook(FaultHook hook);

// An open file of the platform: a file descriptor, or a Windows HANDLE.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle NoHandle = -1;

// A file of the game, opened for reading, or to patch it in place; never created or
// truncated. On Windows others may read and write it while it is open, as the game may.
class GameFile {
public:
    static GameFile openExisting(const GamePath &path);
    static GameFile openExisting(const std::filesystem::path &where) { return openExisting(GamePath(where, {})); }
    static GameFile openToPatch(const GamePath &path);
    static GameFile openToPatch(const std::filesystem::path &where) { return openToPatch(GamePath(where, {})); }
    GameFile(GameFile &&other) noexcept;
    GameFile &operator=(GameFile &&other) = delete;
    GameFile(const GameFile &) = delete;
    GameFile &operator=(const GameFile &) = delete;
    ~GameFile();

    void seek(std::uint64_t offset);
    void read(std::uint8_t *data, std::size_t size);
    // Patches bytes in place. A write that would reach past the end of the file
    // is refused ("Read beyond end of file"): a patch never changes the length.
    void write(const std::uint8_t *data, std::size_t size);
    // Flushes what was written (if anything) and closes the file.
    void close();
    std::uint64_t size() const;
    // Fails with "Read beyond end of file" unless the file is at least `length` bytes long.
    void requireLength(std::uint64_t length) const;
    // The file's permission bits (on Windows 0444 for a read-only file, else 0666).
    std::uint32_t permissions() const;
    const GamePath &path() const { return m_path; }

private:
    GameFile(NativeHandle handle, GamePath path);
    NativeHandle m_handle = NoHandle;
    bool m_written = false;
    std::uint64_t m_position = 0;
    GamePath m_path;
};

// The lock file of a game folder, open. Every program that writes the game takes its
// lock first; a lock is let go when its file is closed, also by a process that dies.
class LockFile {
public:
    // Opens the file, made when missing, never through a link.
    static LockFile open(const GamePath &path);
    LockFile(LockFile &&other) noexcept;
    LockFile &operator=(LockFile &&other) = delete;
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;
    ~LockFile();

    // Takes the lock without waiting; false while another open of the file holds it.
    bool tryLock();
    // Writes who holds the lock now into the file: this program and its process.
    void sayHolder();
    // Empties the file again, before the lock is let go.
    void clearHolder();
    // Who holds the lock, as the holder wrote it; empty when it wrote nothing, or named
    // a process that is no longer running (one killed while it held the lock).
    std::string holder() const;

private:
    LockFile(NativeHandle handle, GamePath path);
    NativeHandle m_handle = NoHandle;
    GamePath m_path;
};

// Whether the open file holds `bytes` at `offset` (from its current length on, false),
// compared block by block: the file is never read whole to tell.
bool holdsAt(GameFile &file, std::uint64_t offset, const std::vector<std::uint8_t> &bytes);
// Whether the open file holds exactly `bytes`: the same length first, then the same bytes.
bool holdsExactly(GameFile &file, const std::vector<std::uint8_t> &bytes);

// True when anything of that name exists: a file, a folder, a FIFO, or a link,
// also one that leads nowhere. Whether it can be used is for the open to tell.
bool entryExists(const std::filesystem::path &path);

// Recreates a file with new content without ever losing the old one: the bytes go
// to a temporary file in the same folder with the old file's permissions, are
// flushed, renamed over the old file, and the folder is flushed. On failure the
// old file stays as it was and no temporary file is left behind. A file that is
// a link is replaced at the link's target, beside it, and the link stays.
// On Windows the new file keeps the old one's attributes (hidden, system, ...) and
// takes the folder's access rules; the rename is written through to the disk, and
// a folder cannot be flushed. A rename that another program's open file blocks
// fails with "File access denied".
void replaceFile(const GamePath &path, const std::vector<std::uint8_t> &bytes);
// The same, for the file at `expected` (as replaceTargetOf gave it): when the name now
// leads elsewhere, it fails with "The specified file was not found" and writes nothing.
void replaceFile(const GamePath &path, const std::vector<std::uint8_t> &bytes, const std::filesystem::path &expected);
inline void replaceFile(const std::filesystem::path &where, const std::vector<std::uint8_t> &bytes)
{
    replaceFile(GamePath(where, {}), bytes);
}

// The file a replace of `path` would write now: the file itself, or the file a link
// leads to. Fails as replaceFile would for anything that cannot be replaced.
std::filesystem::path replaceTargetOf(const GamePath &path);

// The new content of a file, written the way replaceFile writes it up to the rename:
// to a temporary file beside the file (or beside the file a link leads to), with the
// old file's permissions, flushed, closed, and read back. A staged file that is never
// put in place is removed.
class StagedFile {
public:
    // Stages `bytes` for the file at `expected` (as replaceTargetOf gave it): when the
    // name now leads elsewhere, it fails with "The specified file was not found" and
    // writes nothing. Bytes that do not read back as written fail with "I/O error".
    static StagedFile stage(const GamePath &path, const std::vector<std::uint8_t> &bytes,
                            const std::filesystem::path &expected);
    StagedFile(StagedFile &&other) noexcept;
    StagedFile &operator=(StagedFile &&) = delete;
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;
    ~StagedFile();

    // Fails as stage() would should the name lead elsewhere now.
    void checkTarget() const;
    // Renames the temporary file over the file; its folder is flushed by syncFolderOf.
    void place();
    const std::filesystem::path &target() const { return m_target; }

private:
    StagedFile(GamePath path, std::filesystem::path target, std::filesystem::path temp);
    GamePath m_path;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
};

// Flushes the folder that holds `file`, after renames in it.
void syncFolderOf(const std::filesystem::path &file, const GamePath &reportAs);

// Removes a game file (a file a restore made where there was none, taken back).
void removeGameFile(const GamePath &path);

// Copies the whole of `source`, block by block, into the new file `target` with
// the source's permission bits (not on Windows, where the copy takes the folder's
// access rules): through a temporary file, flushed, then given
// its name only if nothing has that name yet, so an existing file is never
// replaced. On failure neither `target` nor a temporary file is left.
void copyToNewFile(GameFile &source, const GamePath &target);

// Creates a folder. False when a folder (or a link to one) of that name exists
// already; anything else of that name fails as a missing folder.
bool makeFolder(const GamePath &path);
// Removes a folder when it is empty; anything else is left as it is.
void removeEmptyFolder(const std::filesystem::path &path);

// What an entry is, looked at without following a link.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind entryKind(const std::filesystem::path &path);

// True for the name of a temporary file of a replace or a copy: "." and the name of
// the file it was made for, then ".skelvane-" and six letters or digits.
bool isTemporaryName(std::string_view fileName);
// Removes the temporary files that writes which never finished left in a folder (and
// with `below`, in the folders below it, never through a link). Only the caller's
// writes may be running: those of other programs wait for the game folder's lock.
void removeStaleTemporaries(const std::filesystem::path &folder, bool below = false);

// Fails as the first new file made in `folder` would fail, leaving nothing behind:
// "File access denied" for a folder that cannot be written.
void checkFolderTakesFiles(const GamePath &folder);

} // namespace skel
