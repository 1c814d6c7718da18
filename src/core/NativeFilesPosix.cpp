// The file layer's calls on POSIX systems.
#ifndef _WIN32

#include "core/NativeFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skel::native {
namespace {

int fdOf(NativeHandle handle)
{
    return static_cast<int>(handle);
}

int retryingFsync(int fd)
{
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

struct stat statOf(NativeHandle handle, const GamePath &path)
{
    struct stat st {};
    if (::fstat(fdOf(handle), &st) != 0)
        throwFileError(errno, path);
    return st;
}

} // namespace

const int AccessDeniedError = EACCES;
const int FolderExistsError = EEXIST;
const int NotAFolderError = ENOTDIR;
const int IoError = EIO;
const bool CanRenameOverOpenFile = true;

NativeHandle openRegular(const GamePath &path, bool toWrite)
{
    // Looked at before the open, so that a device is never opened at all...
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throwFileError(errno, path);
    if (!S_ISREG(st.st_mode))
        refuseNotRegular(path);
    // ... and after it without waiting, which is the check that counts: the name
    // may have been given to a FIFO in between.
    const int fd = ::open(path.c_str(), (toWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throwFileError(errno, path);
    try {
        if (!S_ISREG(statOf(fd, path).st_mode))
            refuseNotRegular(path);
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            throwFileError(errno, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

void seek(NativeHandle handle, std::uint64_t offset, const GamePath &path)
{
    if (::lseek(fdOf(handle), static_cast<off_t>(offset), SEEK_SET) < 0)
        throwFileError(errno, path);
}

std::size_t readAt(NativeHandle handle, std::uint8_t *data, std::size_t size, std::uint64_t offset,
                   const GamePath &path)
{
    for (;;) {
        const ssize_t n = ::pread(fdOf(handle), data, size, static_cast<off_t>(offset));
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throwFileError(errno, path);
    }
}

void writeAll(NativeHandle handle, const std::uint8_t *data, std::size_t size, std::uint64_t offset,
              const GamePath &path)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fdOf(handle), data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, path);
        }
        if (n == 0)
            throwFileError(ENOSPC, path);
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

void sync(NativeHandle handle, const GamePath &path)
{
    if (retryingFsync(fdOf(handle)) != 0)
        throwFileError(errno, path);
}

void close(NativeHandle handle, const GamePath &path)
{
    if (::close(fdOf(handle)) != 0 && errno != EINTR)
        throwFileError(errno, path);
}

void closeQuietly(NativeHandle handle)
{
    ::close(fdOf(handle));
}

std::uint64_t size(NativeHandle handle, const GamePath &path)
{
    return static_cast<std::uint64_t>(statOf(handle, path).st_size);
}

std::uint32_t permissions(NativeHandle handle, const GamePath &path)
{
    return statOf(handle, path).st_mode & 07777;
}

void setLength(NativeHandle handle, std::uint64_t length, const GamePath &path)
{
    if (::ftruncate(fdOf(handle), static_cast<off_t>(length)) != 0)
        throwFileError(errno, path);
}

void setPermissions(NativeHandle handle, std::uint32_t mode)
{
    ::fchmod(fdOf(handle), mode);
}

bool entryExists(const std::filesystem::path &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

EntryKind entryKind(const std::filesystem::path &path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return EntryKind::None;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
}

ReplaceTarget replaceTarget(const GamePath &path)
{
    ReplaceTarget target;
    if (char *real = ::realpath(path.c_str(), nullptr)) {
        target.file = real;
        std::free(real);
        struct stat old {};
        if (::stat(target.file.c_str(), &old) != 0)
            throwFileError(errno, path);
        if (!S_ISREG(old.st_mode))
            refuseNotRegular(path);
        target.hadOld = true;
        target.old = {old.st_mode & 07777, old.st_uid, old.st_gid};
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

std::pair<NativeHandle, std::filesystem::path> createTemporary(const std::filesystem::path &file,
                                                               const GamePath &reportAs)
{
    const auto folder = file.parent_path();
    std::string pattern = (folder.empty() ? std::string() : folder.string() + "/") + "." + file.filename().string() +
                          std::string(TemporaryMark) + std::string(TemporaryRandomLength, 'X');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throwFileError(errno, reportAs);
    return {fd, std::filesystem::path(pattern)};
}

void takeOver(NativeHandle handle, const ReplaceTarget &target)
{
    const int fd = fdOf(handle);
    // The new file takes the old one's permissions and owner; a new file gets the
    // usual ones of the user's umask.
    if (target.hadOld) {
        ::fchmod(fd, target.old.mode);
        if (::fchown(fd, target.old.owner, target.old.group) != 0) {
            // Not the owner: the file keeps our ownership, which is what any editor does.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

int renameReplacing(const std::filesystem::path &temp, const std::filesystem::path &target)
{
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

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

void removeQuietly(const std::filesystem::path &path)
{
    ::unlink(path.c_str());
}

void syncFolder(const std::filesystem::path &folder, const GamePath &reportAs)
{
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

int createFolder(const std::filesystem::path &path)
{
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

void removeFolderQuietly(const std::filesystem::path &path)
{
    ::rmdir(path.c_str());
}

NativeHandle openLockFile(const GamePath &path)
{
    // Never through a link: the lock file is the program's own, in its own folder.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0)
        throwFileError(errno, path);
    try {
        if (!S_ISREG(statOf(fd, path).st_mode))
            refuseNotRegular(path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

bool tryLock(NativeHandle handle, const GamePath &path)
{
    // flock() locks belong to the open file, so two opens in one process exclude
    // each other as two processes do.
    for (;;) {
        if (::flock(fdOf(handle), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            throwFileError(errno, path);
    }
}

std::string processDescription()
{
#ifdef __GLIBC__
    const std::string name = program_invocation_short_name;
#else
    const std::string name = "a program";
#endif
    return name + std::string(ProcessMark) + std::to_string(::getpid()) + ")";
}

bool processRunning(unsigned long long id)
{
    if (id == 0 || id > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

} // namespace skel::native

#endif
