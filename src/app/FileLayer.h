#pragma once
// The one place that opens, creates, seeks, reads, writes and closes the game's
// files. Every failure becomes a FileError with the error kind the program
// reports; a test seam can make any chosen step fail with a chosen error.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace skel {

enum class FileErrorKind {
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    ReadBeyondEnd,
    DiskFull,
    Other,
};

// The message of an error kind, without a final full stop.
std::string fileErrorText(FileErrorKind kind, int number);

// Maps an errno value of a failed step to the kind that is reported.
FileErrorKind fileErrorKindForErrno(int err, bool folderMissing);

class FileError : public std::exception {
public:
    FileError(FileErrorKind kind, int number, std::string path);
    FileErrorKind kind() const { return m_kind; }
    int number() const { return m_number; }
    const std::string &path() const { return m_path; }
    std::string text() const { return fileErrorText(m_kind, m_number); }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    FileErrorKind m_kind;
    int m_number;
    std::string m_path;
    std::string m_what;
};

// The steps a file command is made of; each can be failed through the seam.
enum class FileStep {
    Open, // open an existing file for reading and writing
    Seek,
    Read,
    Write,
    Sync, // flush written bytes to the disk
    Close,
    Create,     // create the temporary file of a replace
    Rename,     // move the temporary file over the old one
    SyncFolder, // flush the folder after the rename
};

// Returned by a fault hook: 0 lets the step run; a positive errno fails it with
// that errno; ShortRead makes a read come back short.
constexpr int ShortRead = -1;
using FaultHook = std::function<int(FileStep step, const std::filesystem::path &path)>;

// Test seam. The hook is consulted before every step; an empty hook removes it.
void setFaultHook(FaultHook hook);

// A file of the game opened for reading and writing, never created or truncated.
class GameFile {
public:
    static GameFile openExisting(const std::filesystem::path &path);
    GameFile(GameFile &&other) noexcept;
    GameFile &operator=(GameFile &&other) = delete;
    GameFile(const GameFile &) = delete;
    GameFile &operator=(const GameFile &) = delete;
    ~GameFile();

    void seek(std::uint64_t offset);
    void read(std::uint8_t *data, std::size_t size);
    void write(const std::uint8_t *data, std::size_t size);
    // Flushes what was written (if anything) and closes the file.
    void close();
    std::uint64_t size() const;
    const std::filesystem::path &path() const { return m_path; }

private:
    GameFile(int fd, std::filesystem::path path);
    int m_fd = -1;
    bool m_written = false;
    std::filesystem::path m_path;
};

bool fileExists(const std::filesystem::path &path);

// Recreates a file with new content without ever losing the old one: the bytes go
// to a temporary file in the same folder with the old file's permissions, are
// flushed, renamed over the old file, and the folder is flushed. On failure the
// old file stays as it was and no temporary file is left behind.
void replaceFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);

// Reads a whole file (opened for reading and writing, like every game file).
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path &path);

} // namespace skel
