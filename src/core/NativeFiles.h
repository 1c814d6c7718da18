#pragma once
// The calls of the file layer that differ between POSIX systems (NativeFilesPosix.cpp)
// and Windows (NativeFilesWindows.cpp); the build compiles the one of its platform.
// The file layer around them consults the fault seam and holds the logic that is the
// same everywhere. Each call throws the FileError of its failure, reported for the
// GamePath it is given, unless it says it returns an error number instead.

#include "core/FileLayer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace skel {

// Shared by both platforms, defined in FileLayer.cpp.
bool folderMissing(const std::filesystem::path &path);

// A temporary file is named "." and the name of the file it is made for, then this
// mark and as many random letters or digits.
inline constexpr std::string_view TemporaryMark = ".skelvane-";
inline constexpr std::size_t TemporaryRandomLength = 6;

// What stands before the process number in a lock file's holder.
inline constexpr std::string_view ProcessMark = " (process ";

namespace native {

// The platform's numbers for an access that is denied (reported for what is no regular
// file), for a name that is taken, for a file where a folder should be, and for bytes
// that did not come back as they were written.
extern const int AccessDeniedError;
extern const int FolderExistsError;
extern const int NotAFolderError;
extern const int IoError;
// Whether a file may be renamed over while the program holds the replaced file open
// (POSIX; Windows refuses such a rename).
extern const bool CanRenameOverOpenFile;

// Opens an existing regular file for reading, or for reading and writing. Anything else
// is refused without being opened where that can be told first, and after the open in
// any case.
NativeHandle openRegular(const GamePath &path, bool toWrite);
void seek(NativeHandle handle, std::uint64_t offset, const GamePath &path);
// Reads at most `size` bytes at `offset`; 0 at the end of the file.
std::size_t readAt(NativeHandle handle, std::uint8_t *data, std::size_t size, std::uint64_t offset,
                   const GamePath &path);
void writeAll(NativeHandle handle, const std::uint8_t *data, std::size_t size, std::uint64_t offset,
              const GamePath &path);
// Flushes the written bytes to the disk.
void sync(NativeHandle handle, const GamePath &path);
void close(NativeHandle handle, const GamePath &path);
// Closes a file whose failure is being reported already.
void closeQuietly(NativeHandle handle);
std::uint64_t size(NativeHandle handle, const GamePath &path);
std::uint32_t permissions(NativeHandle handle, const GamePath &path);
void setLength(NativeHandle handle, std::uint64_t length, const GamePath &path);
// Gives a copy the permission bits of its source, where the platform has them.
void setPermissions(NativeHandle handle, std::uint32_t mode);

bool entryExists(const std::filesystem::path &path);
EntryKind entryKind(const std::filesystem::path &path);

// What a replace needs to know of the file it replaces.
struct OldFile {
    std::uint32_t mode = 0; // permission bits, or Windows' file attributes
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// Where a replace puts the new file: the file itself, or for a link the file at
// its end, so that the link stays a link. `old` is set when a file is there.
struct ReplaceTarget {
    std::filesystem::path file;
    bool hadOld = false;
    OldFile old;
};
ReplaceTarget replaceTarget(const GamePath &path);

// Makes a new file of a unique name beside `file`, open for writing.
std::pair<NativeHandle, std::filesystem::path> createTemporary(const std::filesystem::path &file,
                                                               const GamePath &reportAs);
// Gives the temporary file of a replace what the file it replaces had (or what a
// new file gets).
void takeOver(NativeHandle handle, const ReplaceTarget &target);
// Renames `temp` to `target`; the first replaces a file of that name, the second
// fails when the name is taken. Each returns 0 or the error number.
int renameReplacing(const std::filesystem::path &temp, const std::filesystem::path &target);
int renameNoReplace(const std::filesystem::path &temp, const std::filesystem::path &target);
void removeQuietly(const std::filesystem::path &path);
// Flushes a folder's entries after a rename, where the platform can.
void syncFolder(const std::filesystem::path &folder, const GamePath &reportAs);
// Creates a folder; returns 0 or the error number.
int createFolder(const std::filesystem::path &path);
// Removes a folder that is empty, quietly.
void removeFolderQuietly(const std::filesystem::path &path);

// Opens the lock file of a game folder for reading and writing, made when missing;
// others may open it at the same time.
NativeHandle openLockFile(const GamePath &path);
// Takes the exclusive lock of an open lock file without waiting; false while another
// open of the file holds it. Closing the file lets the lock go.
bool tryLock(NativeHandle handle, const GamePath &path);
// This process as a player knows it: the program's name and the process number, as
// "skelvane-cli (process 4711)".
std::string processDescription();
// Whether a process of that number runs now (true when that cannot be told).
bool processRunning(unsigned long long id);

} // namespace native
} // namespace skel
