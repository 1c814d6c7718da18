// The file layer's calls on Windows: wide (UTF-16) paths throughout, files opened so
// that the game may read and write them while the program does, a flush of the file
// before the rename and a rename written through to the disk, since a folder cannot
// be flushed there.
#ifdef _WIN32

#include "core/NativeFiles.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cwctype>
#include <string>

namespace skel::native {
namespace {

static_assert(WindowsError::FileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(WindowsError::PathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(WindowsError::TooManyOpenFiles == ERROR_TOO_MANY_OPEN_FILES);
static_assert(WindowsError::AccessDenied == ERROR_ACCESS_DENIED);
static_assert(WindowsError::SharingViolation == ERROR_SHARING_VIOLATION);
static_assert(WindowsError::LockViolation == ERROR_LOCK_VIOLATION);
static_assert(WindowsError::HandleDiskFull == ERROR_HANDLE_DISK_FULL);
static_assert(WindowsError::DiskFull == ERROR_DISK_FULL);
static_assert(WindowsError::IoDevice == ERROR_IO_DEVICE);

// Others may read, write, and rename or delete the file while it is open.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(NativeHandle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

int lastError()
{
    return static_cast<int>(::GetLastError());
}

[[noreturn]] void throwLastError(const GamePath &path)
{
    throwFileError(lastError(), path);
}

// A name that Windows gives to a device in every folder (NUL, CON, COM1, LPT1, ...,
// also with an extension), or a path into the device namespace: never a game file.
bool isDevicePath(const std::filesystem::path &path)
{
    const std::wstring &whole = path.native();
    if (whole.rfind(L"\\\\.\\", 0) == 0 || whole.rfind(L"//./", 0) == 0)
        return true;
    std::wstring stem = path.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L':'))
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    static const std::array<std::wstring, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end())
        return true;
    return stem.size() == 4 && (stem.rfind(L"COM", 0) == 0 || stem.rfind(L"LPT", 0) == 0) && stem[3] >= L'1' &&
           stem[3] <= L'9';
}

// What a name leads to, through links, looked at without reading or writing it.
struct Inspection {
    int error = 0; // set when nothing could be opened there
    bool regular = false;
    BY_HANDLE_FILE_INFORMATION info{};
    std::filesystem::path finalPath; // where a link leads, when asked for
};

Inspection inspect(const GamePath &path, bool wantFinalPath)
{
    if (isDevicePath(path))
        refuseNotRegular(path);
    Inspection result;
    // No access asked for: this opens anything for its attributes only, folders too.
    const HANDLE h =
        ::CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        result.error = lastError();
        return result;
    }
    if (::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &result.info))
        result.regular = !(result.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (result.regular && wantFinalPath) {
        std::wstring final(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n = ::GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
            if (n == 0) {
                result.error = lastError();
                break;
            }
            if (n < final.size()) {
                final.resize(n);
                result.finalPath = final;
                break;
            }
            final.resize(n);
        }
    }
    ::CloseHandle(h);
    return result;
}

// The regular file a name leads to; anything else fails.
BY_HANDLE_FILE_INFORMATION inspectRegular(const GamePath &path)
{
    const Inspection found = inspect(path, false);
    if (found.error)
        throwFileError(found.error, path);
    if (!found.regular)
        refuseNotRegular(path);
    return found.info;
}

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = DWORD(offset & 0xFFFFFFFFu);
    position.OffsetHigh = DWORD(offset >> 32);
    return position;
}

// ReadFile and WriteFile take at most this many bytes at once.
constexpr std::size_t MaxTransfer = 1u << 30;

// A rename that a program holding the file for a moment (a virus scanner, the
// indexer) blocks is tried again a few times before the error is reported.
bool mayPass(int err)
{
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
}

template <typename Rename> int renameRetrying(const Rename &rename)
{
    int err = 0;
    for (DWORD wait = 10; wait <= 160; wait *= 2) {
        if (rename())
            return 0;
        err = lastError();
        if (!mayPass(err))
            return err;
        ::Sleep(wait);
    }
    return rename() ? 0 : lastError();
}

// The path with its last part spelt as on the disk ("SOLDIER.DAT" for "soldier.dat"): the
// rename over a file gives it the name it is told, and a replace keeps the file's name.
std::filesystem::path asOnDisk(const std::filesystem::path &path)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return path;
    ::FindClose(search);
    return path.parent_path() / found.cFileName;
}

} // namespace

const int AccessDeniedError = ERROR_ACCESS_DENIED;
const int FolderExistsError = ERROR_ALREADY_EXISTS;
const int NotAFolderError = ERROR_PATH_NOT_FOUND;
const int IoError = WindowsError::IoDevice;
const bool CanRenameOverOpenFile = false;

NativeHandle openRegular(const GamePath &path, bool toWrite)
{
    // Looked at before the open, so that a device or a folder is never opened at all...
    inspectRegular(path);
    const DWORD access = toWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const HANDLE h =
        ::CreateFileW(path.c_str(), access, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throwLastError(path);
    // ... and after it, which is the check that counts: the name may lead elsewhere now.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(h);
        refuseNotRegular(path);
    }
    return reinterpret_cast<NativeHandle>(h);
}

void seek(NativeHandle handle, std::uint64_t offset, const GamePath &path)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = LONGLONG(offset);
    if (!::SetFilePointerEx(handleOf(handle), distance, nullptr, FILE_BEGIN))
        throwLastError(path);
}

std::size_t readAt(NativeHandle handle, std::uint8_t *data, std::size_t size, std::uint64_t offset,
                   const GamePath &path)
{
    OVERLAPPED position = at(offset);
    DWORD got = 0;
    if (!::ReadFile(handleOf(handle), data, DWORD(std::min(size, MaxTransfer)), &got, &position)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        throwLastError(path);
    }
    return got;
}

void writeAll(NativeHandle handle, const std::uint8_t *data, std::size_t size, std::uint64_t offset,
              const GamePath &path)
{
    while (size > 0) {
        OVERLAPPED position = at(offset);
        DWORD put = 0;
        if (!::WriteFile(handleOf(handle), data, DWORD(std::min(size, MaxTransfer)), &put, &position))
            throwLastError(path);
        if (put == 0)
            throwFileError(ERROR_DISK_FULL, path);
        data += put;
        offset += put;
        size -= put;
    }
}

void sync(NativeHandle handle, const GamePath &path)
{
    if (!::FlushFileBuffers(handleOf(handle)))
        throwLastError(path);
}

void close(NativeHandle handle, const GamePath &path)
{
    if (!::CloseHandle(handleOf(handle)))
        throwLastError(path);
}

void closeQuietly(NativeHandle handle)
{
    ::CloseHandle(handleOf(handle));
}

std::uint64_t size(NativeHandle handle, const GamePath &path)
{
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(handleOf(handle), &length))
        throwLastError(path);
    return std::uint64_t(length.QuadPart);
}

std::uint32_t permissions(NativeHandle handle, const GamePath &path)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handleOf(handle), &info))
        throwLastError(path);
    return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

void setLength(NativeHandle handle, std::uint64_t length, const GamePath &path)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = LONGLONG(length);
    if (!::SetFileInformationByHandle(handleOf(handle), FileEndOfFileInfo, &end, sizeof end))
        throwLastError(path);
}

void setPermissions(NativeHandle, std::uint32_t)
{
    // A copy takes the access rules of the folder it is made in, as any new file there.
}

bool entryExists(const std::filesystem::path &path)
{
    // The entry itself, not where a link leads: a link that leads nowhere exists.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

EntryKind entryKind(const std::filesystem::path &path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return EntryKind::None;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryKind::Link; // a symbolic link or a junction
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    return isDevicePath(path) ? EntryKind::Other : EntryKind::File;
}

ReplaceTarget replaceTarget(const GamePath &path)
{
    ReplaceTarget target;
    const DWORD own = ::GetFileAttributesW(path.c_str());
    const bool link = own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT);
    const Inspection found = inspect(path, link);
    if (found.error == 0) {
        if (!found.regular)
            refuseNotRegular(path);
        target.file = link ? found.finalPath : asOnDisk(path);
        target.hadOld = true;
        target.old.mode = found.info.dwFileAttributes;
        return target;
    }
    if (found.error != ERROR_FILE_NOT_FOUND)
        throwFileError(found.error, path); // a missing folder, a link that loops...
    if (own != INVALID_FILE_ATTRIBUTES)
        throwFileError(ERROR_FILE_NOT_FOUND, path); // a link that leads nowhere: nothing is made at its end
    if (folderMissing(path))
        throwFileError(ERROR_PATH_NOT_FOUND, path);
    // No file yet: it is made under its own name.
    target.file = path;
    return target;
}

std::pair<NativeHandle, std::filesystem::path> createTemporary(const std::filesystem::path &file,
                                                               const GamePath &reportAs)
{
    // A name no other file has: the process, the time and a count, tried until one is free.
    static std::atomic<unsigned> count{0};
    const std::wstring base =
        L"." + file.filename().native() + std::wstring(TemporaryMark.begin(), TemporaryMark.end());
    for (int attempt = 0;; ++attempt) {
        std::uint64_t seed = (std::uint64_t(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64() ^
                             (std::uint64_t(count++) * 0x9E3779B97F4A7C15ull);
        std::wstring suffix;
        for (std::size_t i = 0; i < TemporaryRandomLength; ++i, seed /= 36)
            suffix += L"0123456789abcdefghijklmnopqrstuvwxyz"[seed % 36];
        const std::filesystem::path temp = file.parent_path() / (base + suffix);
        const HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return {reinterpret_cast<NativeHandle>(h), temp};
        const int err = lastError();
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || attempt == 100)
            throwFileError(err, reportAs);
    }
}

void takeOver(NativeHandle handle, const ReplaceTarget &target)
{
    // The new file keeps the old one's hidden and system marks; a read-only file
    // was refused by the rename already. Access rules are the folder's.
    if (!target.hadOld)
        return;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = target.old.mode & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (basic.FileAttributes != 0)
        ::SetFileInformationByHandle(handleOf(handle), FileBasicInfo, &basic, sizeof basic);
}

int renameReplacing(const std::filesystem::path &temp, const std::filesystem::path &target)
{
    return renameRetrying([&] {
        return ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    });
}

int renameNoReplace(const std::filesystem::path &temp, const std::filesystem::path &target)
{
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails the rename.
    return renameRetrying([&] { return ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH); });
}

void removeQuietly(const std::filesystem::path &path)
{
    ::DeleteFileW(path.c_str());
}

void syncFolder(const std::filesystem::path &, const GamePath &)
{
    // Windows cannot flush a folder; the rename was written through instead.
}

int createFolder(const std::filesystem::path &path)
{
    return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : lastError();
}

void removeFolderQuietly(const std::filesystem::path &path)
{
    ::RemoveDirectoryW(path.c_str());
}

NativeHandle openLockFile(const GamePath &path)
{
    // The link itself, should the name be one: the lock file is the program's own.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throwLastError(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        ::CloseHandle(h);
        refuseNotRegular(path);
    }
    return reinterpret_cast<NativeHandle>(h);
}

bool tryLock(NativeHandle handle, const GamePath &path)
{
    // A lock on Windows keeps others from reading and writing the bytes it covers: it
    // covers one byte far beyond the end of the file, which nobody reads, so that the
    // holder's name at the start stays readable. Locks belong to the open file.
    OVERLAPPED where{};
    where.OffsetHigh = 0x40000000;
    if (::LockFileEx(handleOf(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))
        return true;
    const int err = lastError();
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING)
        return false;
    throwFileError(err, path);
}

std::string processDescription()
{
    std::wstring module(MAX_PATH, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, module.data(), DWORD(module.size()));
    module.resize(n < module.size() ? n : 0);
    const std::u8string name = std::filesystem::path(module).stem().u8string();
    return (name.empty() ? std::string("a program") : std::string(name.begin(), name.end())) +
           std::string(ProcessMark) + std::to_string(::GetCurrentProcessId()) + ")";
}

bool processRunning(unsigned long long id)
{
    if (id == 0 || id > 0xFFFFFFFFull)
        return false;
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(id));
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

} // namespace skel::native

#endif
