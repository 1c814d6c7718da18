/*
 * Wraps every file step on the game's files, each one preceded by a call to the fault hook through
 * injected(); failures become FileError through throwFileError and are worded by fileErrorText and
 * fileErrorLine. Whole-file writes go through a temporary file beside the target. replaceFile
 * stages the bytes with StagedFile (write, sync, close, read back, compare), renames the temporary
 * file over the target, then flushes the folder. copyToNewFile takes the same route through
 * writeThroughTemporary, but renames only when the name is free. GameFile keeps its own position
 * and reads and writes at explicit offsets, and LockFile records which process holds a game
 * folder's lock.
 */
#include "core/FileLayer.h"

#include "core/NativeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace skel {
namespace {

// Copies go block by block, so that a file of any size needs no more memory than this.
constexpr std::size_t CopyBlockSize = 1 << 20;

// A function-local static, built on first use and shared by every step in the process; an empty
// std::function means no hook is set.
FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

// Runs the seam for a step: fails the step as the test asked, or returns the
// ShortRead request for reads.
int injected(FileStep step, const GamePath &path)
{
    if (!faultHook())
        return 0;
    // 0 lets the step go on and a positive value throws as that platform error. A negative value
    // is handed back: read() compares it with ShortRead, and every other caller ignores it.
    const int err = faultHook()(step, path);
    if (err > 0)
        throwFileError(err, path);
    return err;
}

void writeAllAt(NativeHandle handle, const std::uint8_t *data, std::size_t size, std::uint64_t offset,
                const GamePath &path)
{
    injected(FileStep::Write, path);
    native::writeAll(handle, data, size, offset, path);
}

// Makes a temporary file beside `file` for a replace or a copy.
std::pair<NativeHandle, std::filesystem::path> createTemporary(const std::filesystem::path &file,
                                                               const GamePath &reportAs)
{
    injected(FileStep::Create, reportAs);
    return native::createTemporary(file, reportAs);
}

// Flushes and closes a finished temporary file; `handle` is NoHandle once closed.
void finishTemporary(NativeHandle &handle, const GamePath &reportAs)
{
    // The sync comes before the close so the bytes are on disk before a rename can make them the
    // file. std::exchange sets handle to NoHandle before close runs, so after a failing close the
    // callers' catch blocks do not close it again.
    injected(FileStep::Sync, reportAs);
    native::sync(handle, reportAs);
    injected(FileStep::Close, reportAs);
    native::close(std::exchange(handle, NoHandle), reportAs);
}

// Writes a new file beside `file` through a temporary one: `fill` writes the
// content, which is then flushed; `place` gives the temporary file its name and
// returns 0 or an error number; then the folder is flushed. On failure no
// temporary file is left behind.
template <typename Fill, typename Place>
void writeThroughTemporary(const std::filesystem::path &file, const GamePath &reportAs, const Fill &fill,
                           const Place &place)
{
    // On any throw, the handle is closed if finishTemporary has not closed it yet, the temporary
    // file is removed, and the error is rethrown. The folder flush after the try runs only after a
    // successful rename, so if it fails the new file stays in place.
    auto [handle, temp] = createTemporary(file, reportAs);
    try {
        fill(handle);
        finishTemporary(handle, reportAs);
        injected(FileStep::Rename, reportAs);
        // place returns an error number instead of throwing; it is thrown here as a FileError on
        // reportAs, so the catch below still removes the temporary file.
        if (const int err = place(temp))
            throwFileError(err, reportAs);
    } catch (...) {
        if (handle != NoHandle)
            native::closeQuietly(handle);
        native::removeQuietly(temp);
        throw;
    }
    injected(FileStep::SyncFolder, reportAs);
    native::syncFolder(file.parent_path(), reportAs);
}

bool allZero(const std::uint8_t *data, std::size_t size)
{
    return std::all_of(data, data + size, [](std::uint8_t b) { return b == 0; });
}

} // namespace

std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

bool folderMissing(const std::filesystem::path &path)
{
    std::error_code ec;
    // A bare name such as "iglob.dat" is checked against the current folder. is_directory returns
    // false when ec is set, so a folder that cannot be examined counts as missing.
    const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return !std::filesystem::is_directory(parent, ec);
}

void refuseNotRegular(const GamePath &path)
{
    throw FileError(FileErrorKind::AccessDenied, native::AccessDeniedError, path.string(), path.name());
}

void refuseReadBeyondEnd(const GamePath &path)
{
    throw FileError(FileErrorKind::ReadBeyondEnd, 0, path.string(), path.name());
}

std::string fileErrorLine(const FileError &error)
{
    // Example: PathNotFound on "game_1/iglob.dat" gives "Invalid file name - game_1/iglob.dat.",
    // because the %s is filled in; DiskFull on the same name gives "game_1/iglob.dat: Disk full.".
    std::string text = error.text();
    // The window shows the folder's text as the game does; a line names the file instead.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, error.file());
    else if (error.kind() != FileErrorKind::TooLarge) // whose text names the file already
        text = error.file() + ": " + text;
    // A bare number says nothing to a reader: the system's own words go with it.
    if (error.kind() == FileErrorKind::Other && error.number() != 0) {
        // The system's message is stripped of trailing full stops, line breaks and spaces so it
        // sits inside the parentheses, before the line's own full stop.
        std::string words = std::system_category().message(error.number());
        while (!words.empty() &&
               (words.back() == '.' || words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
            words.pop_back();
        if (!words.empty())
            text += " (" + words + ")";
    }
    if (text.back() != '.')
        text += '.';
    // The outcome follows after one space, e.g. "...: Disk full. Nothing was changed.".
    if (!error.outcome().empty())
        text += " " + error.outcome();
    return text;
}

std::string fileErrorText(FileErrorKind kind, int number)
{
    // PathNotFound is the only text with a %s, which fileErrorLine replaces with the file's name.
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
    case FileErrorKind::TooLarge:
        return "File too large";
    case FileErrorKind::Other:
        break;
    }
    // Other, and any value outside the enum, ends here, e.g. "I/O error 1117".
    return "I/O error " + std::to_string(number);
}

FileErrorKind fileErrorKindForErrno(int err, bool folderMissing)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        // Both codes become PathNotFound only when the caller reports the folder missing.
        // throwFileError always does so for ENOTDIR, while fileErrorKindForCode never does.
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
#ifdef EDQUOT // not in Windows' C library
    case EDQUOT:
#endif
        return FileErrorKind::DiskFull;
    case EFBIG: // past the file size limit the process was given
        return FileErrorKind::TooLarge;
    default:
        return FileErrorKind::Other;
    }
}

FileErrorKind fileErrorKindForWindowsError(int code)
{
    // A plain denial, a sharing violation and a lock violation all become AccessDenied. Unlisted
    // codes, IoDevice among them, become Other and keep their number for the text.
    switch (code) {
    case WindowsError::FileNotFound:
        return FileErrorKind::FileNotFound;
    case WindowsError::PathNotFound:
        return FileErrorKind::PathNotFound;
    case WindowsError::TooManyOpenFiles:
        return FileErrorKind::TooManyOpenFiles;
    case WindowsError::AccessDenied:
    case WindowsError::SharingViolation:
    case WindowsError::LockViolation:
        return FileErrorKind::AccessDenied;
    case WindowsError::DiskFull:
    case WindowsError::HandleDiskFull:
        return FileErrorKind::DiskFull;
    default:
        return FileErrorKind::Other;
    }
}

FileErrorKind fileErrorKindForCode(const std::error_code &code)
{
#ifdef _WIN32
    // On Windows only system_category codes are Windows codes. Other categories there, and every
    // code elsewhere, are read as errno values with no folder check, so a missing folder reports
    // as FileNotFound.
    if (code.category() == std::system_category())
        return fileErrorKindForWindowsError(code.value());
#endif
    return fileErrorKindForErrno(code.value(), false);
}

FileError::FileError(FileErrorKind kind, int number, std::string path, std::string name)
    : m_kind(kind), m_number(number), m_path(std::move(path)), m_name(std::move(name)),
      m_what(fileErrorText(kind, number) + ": " + m_path)
{
}

FileError FileError::tooLarge(std::string text, std::string path, std::string name)
{
    FileError error(FileErrorKind::TooLarge, 0, std::move(path), std::move(name));
    // The detail replaces both text() and what(), so the message is the caller's sentence alone;
    // fileErrorLine also adds no file prefix for TooLarge.
    error.m_detail = std::move(text);
    error.m_what = error.m_detail;
    return error;
}

void throwFileError(int err, const GamePath &path)
{
#ifdef _WIN32
    // Windows tells a missing folder from a missing file by itself.
    throw FileError(fileErrorKindForWindowsError(err), err, path.string(), path.name());
#else
    // ENOENT counts as PathNotFound only when the parent folder is gone at this moment. Writing
    // "game_9/x.dat" with no game_9 folder gives "Invalid file name - game_9/x.dat".
    const bool noFolder = (err == ENOENT && folderMissing(path)) || err == ENOTDIR;
    throw FileError(fileErrorKindForErrno(err, noFolder), err, path.string(), path.name());
#endif
}

void setFaultHook(FaultHook hook)
{
    // An empty function turns the seam off, because injected() tests the hook before calling it.
    faultHook() = std::move(hook);
}

GameFile::GameFile(NativeHandle handle, GamePath path) : m_handle(handle), m_path(std::move(path)) {}

GameFile::GameFile(GameFile &&other) noexcept
    : m_handle(std::exchange(other.m_handle, NoHandle)), m_written(other.m_written), m_position(other.m_position),
      m_path(std::move(other.m_path))
{
}

GameFile::~GameFile()
{
    // Closes without syncing or reporting errors; only close() flushes written bytes and reports a
    // failure.
    if (m_handle != NoHandle)
        native::closeQuietly(m_handle);
}

GameFile GameFile::openExisting(const GamePath &path)
{
    injected(FileStep::Open, path);
    return GameFile(native::openRegular(path, false), path);
}

GameFile GameFile::openToPatch(const GamePath &path)
{
    // Differs from openExisting only in the true passed to openRegular and in the OpenToWrite hook
    // step.
    injected(FileStep::OpenToWrite, path);
    return GameFile(native::openRegular(path, true), path);
}

void GameFile::seek(std::uint64_t offset)
{
    injected(FileStep::Seek, m_path);
    native::seek(m_handle, offset, m_path);
    // read() and write() use m_position as their explicit offset. It is set only after the native
    // seek succeeded, so a failed seek leaves the old position.
    m_position = offset;
}

void GameFile::read(std::uint8_t *data, std::size_t size)
{
    // A ShortRead from the hook fails before any byte is read. Short platform reads are retried
    // from the advanced position, and a 0 means the file ended early. Example: asking for 10 bytes
    // at 100 of a 105-byte file gets 5, then 0, and throws with m_position at 105.
    if (injected(FileStep::Read, m_path) == ShortRead)
        refuseReadBeyondEnd(m_path);
    while (size > 0) {
        const std::size_t n = native::readAt(m_handle, data, size, m_position, m_path);
        if (n == 0)
            refuseReadBeyondEnd(m_path);
        data += n;
        size -= n;
        m_position += n;
    }
}

void GameFile::write(const std::uint8_t *data, std::size_t size)
{
    // The length check comes first, so a patch that would grow the file writes nothing: 8 bytes at
    // 96 of a 100-byte file need a length of 104 and fail. m_written is set before the write, so
    // even a failed write makes close() sync.
    requireLength(m_position + size);
    m_written = true;
    writeAllAt(m_handle, data, size, m_position, m_path);
    m_position += size;
}

void GameFile::close()
{
    // Only a file written through write() is synced; a file that was only read is simply closed.
    if (m_written) {
        injected(FileStep::Sync, m_path);
        native::sync(m_handle, m_path);
    }
    injected(FileStep::Close, m_path);
    native::close(std::exchange(m_handle, NoHandle), m_path);
}

std::uint64_t GameFile::size() const
{
    return native::size(m_handle, m_path);
}

void GameFile::requireLength(std::uint64_t length) const
{
    if (size() < length)
        refuseReadBeyondEnd(m_path);
}

std::uint32_t GameFile::permissions() const
{
    return native::permissions(m_handle, m_path);
}

bool entryExists(const std::filesystem::path &path)
{
    return native::entryExists(path);
}

std::filesystem::path replaceTargetOf(const GamePath &path)
{
    return native::replaceTarget(path).file;
}

void replaceFile(const GamePath &path, const std::vector<std::uint8_t> &bytes)
{
    // An empty expected path skips the target check in stage().
    replaceFile(path, bytes, {});
}

void replaceFile(const GamePath &path, const std::vector<std::uint8_t> &bytes, const std::filesystem::path &expected)
{
    // If place() throws, staged's destructor removes the temporary file. After a successful
    // place() m_temp is empty and the destructor leaves the new file alone.
    StagedFile staged = StagedFile::stage(path, bytes, expected);
    staged.place();
    syncFolderOf(staged.target(), path);
}

StagedFile::StagedFile(GamePath path, std::filesystem::path target, std::filesystem::path temp)
    : m_path(std::move(path)), m_target(std::move(target)), m_temp(std::move(temp))
{
}

StagedFile::StagedFile(StagedFile &&other) noexcept
    : m_path(std::move(other.m_path)), m_target(std::move(other.m_target)), m_temp(std::exchange(other.m_temp, {}))
{
}

StagedFile::~StagedFile()
{
    if (!m_temp.empty())
        native::removeQuietly(m_temp);
}

StagedFile StagedFile::stage(const GamePath &path, const std::vector<std::uint8_t> &bytes,
                             const std::filesystem::path &expected)
{
    const native::ReplaceTarget target = native::replaceTarget(path);
    // The target is resolved once. When the name now resolves to a file other than the expected
    // one, the call fails before any temporary file is made.
    if (!expected.empty() && target.file != expected)
        throw FileError(FileErrorKind::FileNotFound, ENOENT, path.string(), path.name());
    auto [handle, temp] = createTemporary(target.file, path);
    // From here on staged owns the temporary file: any throw, the read-back mismatch included,
    // removes it through staged's destructor. The catch below only has to close the handle.
    StagedFile staged(path, target.file, temp);
    try {
        native::takeOver(handle, target);
        writeAllAt(handle, bytes.data(), bytes.size(), 0, path);
        finishTemporary(handle, path);
    } catch (...) {
        if (handle != NoHandle)
            native::closeQuietly(handle);
        throw;
    }
    // What the disk gives back is what goes in place.
    GameFile check = GameFile::openExisting(GamePath(temp, path.name()));
    // Reading back through GameFile runs the Open and Read hook steps too. The GamePath carries
    // the game file's name, so errors name that file, not the temporary one.
    std::vector<std::uint8_t> back(std::size_t(check.size()));
    check.read(back.data(), back.size());
    check.close();
    if (back != bytes)
        throw FileError(FileErrorKind::Other, native::IoError, path.string(), path.name());
    // Returning staged moves it, and the move leaves the source's m_temp empty, so the temporary
    // file survives the return.
    return staged;
}

void StagedFile::checkTarget() const
{
    if (native::replaceTarget(m_path).file != m_target)
        throw FileError(FileErrorKind::FileNotFound, ENOENT, m_path.string(), m_path.name());
}

void StagedFile::place()
{
    injected(FileStep::Rename, m_path);
    // m_temp is cleared only after a successful rename; after a failed one the destructor still
    // removes the temporary file.
    if (const int err = native::renameReplacing(m_temp, m_target))
        throwFileError(err, m_path);
    m_temp.clear();
}

void syncFolderOf(const std::filesystem::path &file, const GamePath &reportAs)
{
    injected(FileStep::SyncFolder, reportAs);
    native::syncFolder(file.parent_path(), reportAs);
}

void removeGameFile(const GamePath &path)
{
    // Whether the removal worked is judged by what remains: a file that was already missing counts
    // as removed, and one that stays fails as access denied. The folder is flushed only on
    // success.
    native::removeQuietly(path);
    if (entryExists(path))
        throwFileError(native::AccessDeniedError, path);
    syncFolderOf(path, path);
}

void copyToNewFile(GameFile &source, const GamePath &target)
{
    // Size and permissions are taken before copying, and the copy starts at position 0 whatever
    // the source's position was.
    const std::uint64_t total = source.size();
    const std::uint32_t mode = source.permissions();
    source.seek(0);
    const auto fill = [&](NativeHandle handle) {
        // The buffer holds the smaller of CopyBlockSize and the file size, so a 3-byte file uses 3
        // bytes. A file of 2.5 blocks is read as a full block, a full block, then half a block.
        // For an empty file the loop never runs.
        std::vector<std::uint8_t> block(std::size_t(std::min<std::uint64_t>(total, CopyBlockSize)));
        for (std::uint64_t done = 0; done < total;) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(total - done, block.size()));
            source.read(block.data(), n);
            // Zero blocks stay holes, so a sparse file's copy stays as small on disk.
            if (!allZero(block.data(), n))
                writeAllAt(handle, block.data(), n, done, target);
            done += n;
        }
        // Sets the full length even when trailing blocks were skipped as zeros, so a file that
        // ends in zeros keeps its size.
        native::setLength(handle, total, target);
        native::setPermissions(handle, mode);
    };
    // renameNoReplace returns an error number when the name is taken, so writeThroughTemporary
    // removes the temporary file and leaves the existing file as it was.
    const auto place = [&](const std::filesystem::path &temp) { return native::renameNoReplace(temp, target); };
    writeThroughTemporary(target, target, fill, place);
}

LockFile::LockFile(NativeHandle handle, GamePath path) : m_handle(handle), m_path(std::move(path)) {}

LockFile::LockFile(LockFile &&other) noexcept
    : m_handle(std::exchange(other.m_handle, NoHandle)), m_path(std::move(other.m_path))
{
}

LockFile::~LockFile()
{
    if (m_handle != NoHandle)
        native::closeQuietly(m_handle);
}

LockFile LockFile::open(const GamePath &path)
{
    injected(FileStep::Lock, path);
    return LockFile(native::openLockFile(path), path);
}

bool LockFile::tryLock()
{
    return native::tryLock(m_handle, m_path);
}

void LockFile::sayHolder()
{
    const std::string text = native::processDescription();
    // The file is truncated first so a shorter description leaves no tail of an earlier one. This
    // method, clearHolder and holder consult no fault hook.
    native::setLength(m_handle, 0, m_path);
    native::writeAll(m_handle, reinterpret_cast<const std::uint8_t *>(text.data()), text.size(), 0, m_path);
}

void LockFile::clearHolder()
{
    native::setLength(m_handle, 0, m_path);
}

std::string LockFile::holder() const
{
    // A holder's words are short; anything longer is not the program's.
    std::string text(256, '\0');
    std::size_t got = 0;
    try {
        // At most 256 bytes are read, from offset 0. A FileError from the read counts as an empty
        // file, so holder() does not throw on a failed read.
        got = native::readAt(m_handle, reinterpret_cast<std::uint8_t *>(text.data()), text.size(), 0, m_path);
    } catch (const FileError &) {
        got = 0;
    }
    text.resize(got);
    // "skelvane-cli (process 4711)": a process gone since wrote it.
    if (const std::size_t at = text.rfind(ProcessMark); at != std::string::npos) {
        // The last ProcessMark is used. strtoull reads digits up to the first non-digit, and the
        // process is checked only when some digits were read and a ')' follows them. Text of any
        // other shape is returned as written.
        const std::string digits = text.substr(at + ProcessMark.size());
        char *end = nullptr;
        const unsigned long long id = std::strtoull(digits.c_str(), &end, 10);
        if (end != digits.c_str() && *end == ')' && !native::processRunning(id))
            return {};
    }
    return text;
}

bool holdsAt(GameFile &file, std::uint64_t offset, const std::vector<std::uint8_t> &bytes)
{
    // Too short a file is false without reading. An empty bytes vector is true whenever offset is
    // no greater than the size. The comparison stops at the first block that differs, and the
    // file's position is left after the last block read.
    if (file.size() < offset + bytes.size())
        return false;
    constexpr std::size_t Block = 64 * 1024;
    std::vector<std::uint8_t> block(std::min(bytes.size(), Block));
    file.seek(offset);
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = std::min(bytes.size() - done, block.size());
        file.read(block.data(), n);
        if (!std::equal(block.begin(), block.begin() + std::ptrdiff_t(n), bytes.begin() + std::ptrdiff_t(done)))
            return false;
        done += n;
    }
    return true;
}

bool holdsExactly(GameFile &file, const std::vector<std::uint8_t> &bytes)
{
    // The size is compared first, so a longer file that starts with bytes is false without being
    // read.
    return file.size() == bytes.size() && holdsAt(file, 0, bytes);
}

void removeEmptyFolder(const std::filesystem::path &path)
{
    native::removeFolderQuietly(path);
}

EntryKind entryKind(const std::filesystem::path &path)
{
    return native::entryKind(path);
}

bool isTemporaryName(std::string_view fileName)
{
    const std::size_t mark = fileName.rfind(TemporaryMark);
    // The name must start with '.' and its last TemporaryMark must sit at index 2 or later, which
    // leaves at least one character between the dot and the mark. Exactly TemporaryRandomLength
    // characters must follow the mark, all ASCII letters or digits.
    if (fileName.size() < 2 || fileName[0] != '.' || mark == std::string_view::npos || mark < 2 ||
        fileName.size() - mark - TemporaryMark.size() != TemporaryRandomLength)
        return false;
    const std::string_view random = fileName.substr(mark + TemporaryMark.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

void removeStaleTemporaries(const std::filesystem::path &folder, bool below)
{
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    // Listing stops quietly at the first error, so an unreadable folder yields nothing to remove.
    // Entries are collected before any removal, so removals do not disturb the iteration.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    for (const std::filesystem::path &entry : entries) {
        // entryKind does not follow links, so a link is neither removed nor descended into.
        const EntryKind kind = native::entryKind(entry);
        if (kind == EntryKind::File && isTemporaryName(entry.filename().string()))
            native::removeQuietly(entry);
        else if (kind == EntryKind::Folder && below)
            removeStaleTemporaries(entry, true);
    }
}

void checkFolderTakesFiles(const GamePath &folder)
{
    // A temporary file made and removed at once: what a write beside the game's files
    // would make first.
    auto [handle, temp] = createTemporary(folder / "skelvane-check", folder);
    native::closeQuietly(handle);
    native::removeQuietly(temp);
}

bool makeFolder(const GamePath &path)
{
    injected(FileStep::MakeFolder, path);
    // 0 means a new folder. Only FolderExistsError is checked further, with is_directory, which
    // follows links, so a link to a folder also returns false. Any other error is thrown as it
    // came.
    const int err = native::createFolder(path);
    if (err == 0)
        return true;
    if (err != native::FolderExistsError)
        throwFileError(err, path);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        throwFileError(native::NotAFolderError, path); // a file where the folder should be
    return false;
}

} // namespace skel
