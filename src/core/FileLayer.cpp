#include "core/FileLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace skel {
namespace {

// Copies go block by block, so that a file of any size needs no more memory than this.
constexpr std::size_t CopyBlockSize = 1 << 20;

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

bool folderMissing(const std::filesystem::path &path)
{
    std::error_code ec;
    const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return !std::filesystem::is_directory(parent, ec);
}

// A folder, FIFO, device or socket where a game file should be.
[[noreturn]] void notRegular(const GamePath &path)
{
    throw FileError(FileErrorKind::AccessDenied, EACCES, path.string(), path.name());
}

[[noreturn]] void readBeyondEnd(const GamePath &path)
{
    throw FileError(FileErrorKind::ReadBeyondEnd, 0, path.string(), path.name());
}

// Runs the seam for a step: fails the step as the test asked, or returns the
// ShortRead request for reads.
int injected(FileStep step, const GamePath &path)
{
    if (!faultHook())
        return 0;
    const int err = faultHook()(step, path);
    if (err > 0)
        throwFileError(err, path);
    return err;
}

int retryingFsync(int fd)
{
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

void syncFolder(const std::filesystem::path &folder, const GamePath &reportAs)
{
    injected(FileStep::SyncFolder, reportAs);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwFileError(errno, reportAs);
    const int r = retryingFsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename has happened all the same.
    if (r != 0 && err != EINVAL && err != ENOTSUP)
        throwFileError(err, reportAs);
}

void writeAllAt(int fd, const std::uint8_t *data, std::size_t size, off_t offset, const GamePath &path)
{
    injected(FileStep::Write, path);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, path);
        }
        if (n == 0)
            throwFileError(ENOSPC, path);
        data += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Where a replace puts the new file: the file itself, or for a link the file at
// its end, so that the link stays a link. `old` is set when a file is there.
struct ReplaceTarget {
    std::filesystem::path file;
    bool hadOld = false;
    struct stat old {};
};

ReplaceTarget replaceTarget(const GamePath &path)
{
    ReplaceTarget target;
    if (char *real = ::realpath(path.c_str(), nullptr)) {
        target.file = real;
        std::free(real);
        if (::stat(target.file.c_str(), &target.old) != 0)
            throwFileError(errno, path);
        if (!S_ISREG(target.old.st_mode))
            notRegular(path);
        target.hadOld = true;
        return target;
    }
    const int err = errno;
    if (err != ENOENT)
        throwFileError(err, path); // a link that loops, a file where a folder should be...
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0)
        throwFileError(ENOENT, path); // a link that leads nowhere: nothing is made at its end
    // No file yet: it is made under its own name.
    if (folderMissing(path))
        throwFileError(ENOENT, path);
    target.file = path;
    return target;
}

// Makes a temporary file beside `file` for a replace or a copy.
std::pair<int, std::filesystem::path> createTemporary(const std::filesystem::path &file, const GamePath &reportAs)
{
    injected(FileStep::Create, reportAs);
    const auto folder = file.parent_path();
    std::string pattern =
        (folder.empty() ? std::string() : folder.string() + "/") + "." + file.filename().string() + ".skelvane-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throwFileError(errno, reportAs);
    return {fd, std::filesystem::path(pattern)};
}

// Flushes and closes a finished temporary file; `fd` is -1 once closed.
void finishTemporary(int &fd, const GamePath &reportAs)
{
    injected(FileStep::Sync, reportAs);
    if (retryingFsync(fd) != 0)
        throwFileError(errno, reportAs);
    injected(FileStep::Close, reportAs);
    if (::close(std::exchange(fd, -1)) != 0 && errno != EINTR)
        throwFileError(errno, reportAs);
}

// Gives the temporary file its name, unless something has that name already.
int renameNoReplace(const std::filesystem::path &temp, const std::filesystem::path &target)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the exclusive rename: a new link fails just the same for a taken name.
    if (::link(temp.c_str(), target.c_str()) != 0)
        return errno;
    ::unlink(temp.c_str());
    return 0;
}

// Writes a new file beside `file` through a temporary one: `fill` writes the
// content, which is then flushed; `place` gives the temporary file its name and
// returns 0 or an errno; then the folder is flushed. On failure no temporary
// file is left behind.
template <typename Fill, typename Place>
void writeThroughTemporary(const std::filesystem::path &file, const GamePath &reportAs, const Fill &fill,
                           const Place &place)
{
    auto [fd, temp] = createTemporary(file, reportAs);
    try {
        fill(fd);
        finishTemporary(fd, reportAs);
        injected(FileStep::Rename, reportAs);
        if (const int err = place(temp))
            throwFileError(err, reportAs);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    syncFolder(file.parent_path(), reportAs);
}

bool allZero(const std::uint8_t *data, std::size_t size)
{
    return std::all_of(data, data + size, [](std::uint8_t b) { return b == 0; });
}

} // namespace

std::string fileErrorText(FileErrorKind kind, int number)
{
    switch (kind) {
    case FileErrorKind::FileNotFound:
        return "The specified file was not found";
    case FileErrorKind::PathNotFound:
        return "Invalid file name - %s";
    case FileErrorKind::TooManyOpenFiles:
        return "Too many open files";
    case FileErrorKind::AccessDenied:
        return "File access denied";
    case FileErrorKind::ReadBeyondEnd:
        return "Read beyond end of file";
    case FileErrorKind::DiskFull:
        return "Disk full";
    case FileErrorKind::Other:
        break;
    }
    return "I/O error " + std::to_string(number);
}

FileErrorKind fileErrorKindForErrno(int err, bool folderMissing)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return folderMissing ? FileErrorKind::PathNotFound : FileErrorKind::FileNotFound;
    case EMFILE:
    case ENFILE:
        return FileErrorKind::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a folder where a game file should be
        return FileErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return FileErrorKind::DiskFull;
    default:
        return FileErrorKind::Other;
    }
}

FileError::FileError(FileErrorKind kind, int number, std::string path, std::string name)
    : m_kind(kind), m_number(number), m_path(std::move(path)), m_name(std::move(name)),
      m_what(fileErrorText(kind, number) + ": " + m_path)
{
}

void throwFileError(int err, const GamePath &path)
{
    const bool noFolder = (err == ENOENT && folderMissing(path)) || err == ENOTDIR;
    throw FileError(fileErrorKindForErrno(err, noFolder), err, path.string(), path.name());
}

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

GameFile::GameFile(int fd, GamePath path) : m_fd(fd), m_path(std::move(path)) {}

GameFile::GameFile(GameFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_written(other.m_written), m_position(other.m_position),
      m_path(std::move(other.m_path))
{
}

GameFile::~GameFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

GameFile GameFile::openExisting(const GamePath &path)
{
    injected(FileStep::Open, path);
    // Looked at before the open, so that a device is never opened at all...
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throwFileError(errno, path);
    if (!S_ISREG(st.st_mode))
        notRegular(path);
    // ... and after it without waiting, which is the check that counts: the name
    // may have been given to a FIFO in between.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throwFileError(errno, path);
    GameFile file(fd, path);
    if (::fstat(fd, &st) != 0)
        throwFileError(errno, path);
    if (!S_ISREG(st.st_mode))
        notRegular(path);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throwFileError(errno, path);
    return file;
}

void GameFile::seek(std::uint64_t offset)
{
    injected(FileStep::Seek, m_path);
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        throwFileError(errno, m_path);
    m_position = offset;
}

void GameFile::read(std::uint8_t *data, std::size_t size)
{
    if (injected(FileStep::Read, m_path) == ShortRead)
        readBeyondEnd(m_path);
    while (size > 0) {
        const ssize_t n = ::pread(m_fd, data, size, static_cast<off_t>(m_position));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, m_path);
        }
        if (n == 0)
            readBeyondEnd(m_path);
        data += n;
        size -= static_cast<std::size_t>(n);
        m_position += static_cast<std::uint64_t>(n);
    }
}

void GameFile::write(const std::uint8_t *data, std::size_t size)
{
    requireLength(m_position + size);
    m_written = true;
    writeAllAt(m_fd, data, size, static_cast<off_t>(m_position), m_path);
    m_position += size;
}

void GameFile::close()
{
    if (m_written) {
        injected(FileStep::Sync, m_path);
        if (retryingFsync(m_fd) != 0)
            throwFileError(errno, m_path);
    }
    injected(FileStep::Close, m_path);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        throwFileError(errno, m_path);
}

std::uint64_t GameFile::size() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throwFileError(errno, m_path);
    return static_cast<std::uint64_t>(st.st_size);
}

void GameFile::requireLength(std::uint64_t length) const
{
    if (size() < length)
        readBeyondEnd(m_path);
}

std::uint32_t GameFile::permissions() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throwFileError(errno, m_path);
    return st.st_mode & 07777;
}

bool entryExists(const std::filesystem::path &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void checkReplaceable(const GamePath &path)
{
    replaceTarget(path);
}

void checkPatchable(const GamePath &path, std::uint64_t length)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throwFileError(errno, path);
    if (!S_ISREG(st.st_mode))
        notRegular(path);
    if (static_cast<std::uint64_t>(st.st_size) < length)
        readBeyondEnd(path);
}

void replaceFile(const GamePath &path, const std::vector<std::uint8_t> &bytes)
{
    const ReplaceTarget target = replaceTarget(path);
    const auto fill = [&](int fd) {
        // The new file takes the old one's permissions and owner; a new file gets the
        // usual ones of the user's umask.
        if (target.hadOld) {
            ::fchmod(fd, target.old.st_mode & 07777);
            if (::fchown(fd, target.old.st_uid, target.old.st_gid) != 0) {
                // Not the owner: the file keeps our ownership, which is what any editor does.
            }
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
        writeAllAt(fd, bytes.data(), bytes.size(), 0, path);
    };
    const auto place = [&](const std::filesystem::path &temp) {
        return ::rename(temp.c_str(), target.file.c_str()) == 0 ? 0 : errno;
    };
    writeThroughTemporary(target.file, path, fill, place);
}

void copyToNewFile(GameFile &source, const GamePath &target)
{
    const std::uint64_t total = source.size();
    const std::uint32_t mode = source.permissions();
    source.seek(0);
    const auto fill = [&](int fd) {
        std::vector<std::uint8_t> block(std::size_t(std::min<std::uint64_t>(total, CopyBlockSize)));
        for (std::uint64_t done = 0; done < total;) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(total - done, block.size()));
            source.read(block.data(), n);
            // Zero blocks stay holes, so a sparse file's copy stays as small on disk.
            if (!allZero(block.data(), n))
                writeAllAt(fd, block.data(), n, static_cast<off_t>(done), target);
            done += n;
        }
        if (::ftruncate(fd, static_cast<off_t>(total)) != 0)
            throwFileError(errno, target);
        ::fchmod(fd, mode);
    };
    const auto place = [&](const std::filesystem::path &temp) { return renameNoReplace(temp, target); };
    writeThroughTemporary(target, target, fill, place);
}

std::vector<std::uint8_t> readWholeFile(const GamePath &path)
{
    GameFile file = GameFile::openExisting(path);
    std::vector<std::uint8_t> bytes(std::size_t(file.size()));
    file.read(bytes.data(), bytes.size());
    file.close();
    return bytes;
}

bool makeFolder(const GamePath &path)
{
    injected(FileStep::MakeFolder, path);
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    const int err = errno;
    if (err != EEXIST)
        throwFileError(err, path);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        throwFileError(ENOTDIR, path); // a file where the folder should be
    return false;
}

} // namespace skel
