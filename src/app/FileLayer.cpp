#include "app/FileLayer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace skel {
namespace {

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

[[noreturn]] void fail(int err, const std::filesystem::path &path)
{
    const bool noFolder = (err == ENOENT && folderMissing(path)) || err == ENOTDIR;
    throw FileError(fileErrorKindForErrno(err, noFolder), err, path.string());
}

// Runs the seam for a step: fails the step as the test asked, or returns the
// ShortRead request for reads.
int injected(FileStep step, const std::filesystem::path &path)
{
    if (!faultHook())
        return 0;
    const int err = faultHook()(step, path);
    if (err > 0)
        fail(err, path);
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

void syncFolder(const std::filesystem::path &folder, const std::filesystem::path &reportAs)
{
    injected(FileStep::SyncFolder, reportAs);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno, reportAs);
    const int r = retryingFsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename has happened all the same.
    if (r != 0 && err != EINVAL && err != ENOTSUP)
        fail(err, reportAs);
}

void writeAll(int fd, const std::uint8_t *data, std::size_t size, const std::filesystem::path &path)
{
    injected(FileStep::Write, path);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (n == 0)
            fail(ENOSPC, path);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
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
        return FileErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return FileErrorKind::DiskFull;
    default:
        return FileErrorKind::Other;
    }
}

FileError::FileError(FileErrorKind kind, int number, std::string path)
    : m_kind(kind), m_number(number), m_path(std::move(path)), m_what(fileErrorText(kind, number) + ": " + m_path)
{
}

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

GameFile::GameFile(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}

GameFile::GameFile(GameFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_written(other.m_written), m_path(std::move(other.m_path))
{
}

GameFile::~GameFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

GameFile GameFile::openExisting(const std::filesystem::path &path)
{
    injected(FileStep::Open, path);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fail(EACCES, path);
    }
    return GameFile(fd, path);
}

void GameFile::seek(std::uint64_t offset)
{
    injected(FileStep::Seek, m_path);
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        fail(errno, m_path);
}

void GameFile::read(std::uint8_t *data, std::size_t size)
{
    if (injected(FileStep::Read, m_path) == ShortRead)
        throw FileError(FileErrorKind::ReadBeyondEnd, 0, m_path.string());
    while (size > 0) {
        const ssize_t n = ::read(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, m_path);
        }
        if (n == 0)
            throw FileError(FileErrorKind::ReadBeyondEnd, 0, m_path.string());
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void GameFile::write(const std::uint8_t *data, std::size_t size)
{
    m_written = true;
    writeAll(m_fd, data, size, m_path);
}

void GameFile::close()
{
    if (m_written) {
        injected(FileStep::Sync, m_path);
        if (retryingFsync(m_fd) != 0)
            fail(errno, m_path);
    }
    injected(FileStep::Close, m_path);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno, m_path);
}

std::uint64_t GameFile::size() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        fail(errno, m_path);
    return static_cast<std::uint64_t>(st.st_size);
}

bool fileExists(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void replaceFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    const auto folder = path.parent_path();
    // The new file takes the old one's permissions and owner; a new file gets the
    // usual ones of the user's umask.
    struct stat old {};
    const bool hadOld = ::stat(path.c_str(), &old) == 0;
    if (!hadOld && errno != ENOENT)
        fail(errno, path);
    if (!hadOld && folderMissing(path))
        fail(ENOENT, path);

    injected(FileStep::Create, path);
    std::string pattern =
        (folder.empty() ? std::string() : folder.string() + "/") + "." + path.filename().string() + ".skelvane-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail(errno, path);
    const std::filesystem::path temp = pattern;

    try {
        if (hadOld) {
            ::fchmod(fd, old.st_mode & 07777);
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Not the owner: the file keeps our ownership, which is what any editor does.
            }
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
        writeAll(fd, bytes.data(), bytes.size(), path);
        injected(FileStep::Sync, path);
        if (retryingFsync(fd) != 0)
            fail(errno, path);
        injected(FileStep::Close, path);
        if (::close(fd) != 0 && errno != EINTR) {
            const int err = errno;
            ::unlink(temp.c_str());
            fail(err, path);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    try {
        injected(FileStep::Rename, path);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            fail(errno, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    syncFolder(folder, path);
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path &path)
{
    GameFile file = GameFile::openExisting(path);
    std::vector<std::uint8_t> bytes(file.size());
    if (!bytes.empty())
        file.read(bytes.data(), bytes.size());
    file.close();
    return bytes;
}

} // namespace skel
