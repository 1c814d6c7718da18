#include "core/BackupRuns.h"

#include "core/FileBounds.h"
#include "core/FixedData.h"
#include "core/SlotFiles.h"
#include "core/StagedWrite.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace skel {
namespace {

// The whole of a game file, or nothing when there is no file of that name.
std::optional<std::vector<std::uint8_t>> currentBytes(const GamePath &path)
{
    if (!entryExists(path))
        return std::nullopt;
    return readGameFile(path);
}

std::filesystem::path runFolder(const GameFolder &folder, const std::string &run)
{
    return folder.root() / BackupFolderName / pathFromUtf8(run);
}

// The game files below a run's folder, never through a link.
void collect(const std::filesystem::path &folder, const std::string &prefix, std::vector<std::string> &files)
{
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    for (const std::filesystem::path &entry : entries) {
        const std::u8string utf8 = entry.filename().u8string();
        const std::string relative = prefix + std::string(utf8.begin(), utf8.end());
        switch (entryKind(entry)) {
        case EntryKind::Folder:
            collect(entry, relative + "/", files);
            break;
        case EntryKind::File:
            if (isWrittenGameFile(relative))
                files.push_back(relative);
            break;
        default:
            break;
        }
    }
}

} // namespace

bool isWrittenGameFile(const std::string &relative)
{
    if (sameIgnoringCase(relative, GameExecutableName) || sameIgnoringCase(relative, ObjectFileName))
        return true;
    const std::size_t slash = relative.find('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = relative.substr(0, slash);
    const std::string name = relative.substr(slash + 1);
    bool slotFolder = false;
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        slotFolder = slotFolder || sameIgnoringCase(folder, SlotFolderPrefix + std::to_string(slot));
    return slotFolder && std::any_of(SlotRecordFiles.begin(), SlotRecordFiles.end(),
                                     [&](const SlotFile &file) { return sameIgnoringCase(name, file.name); });
}

std::vector<BackupRun> listBackupRuns(const GameFolder &folder)
{
    std::vector<BackupRun> runs;
    const std::filesystem::path backups = folder.root() / BackupFolderName;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
        if (entryKind(it->path()) != EntryKind::Folder)
            continue;
        const std::u8string name = it->path().filename().u8string();
        BackupRun run{std::string(name.begin(), name.end()), {}};
        collect(it->path(), {}, run.files);
        std::sort(run.files.begin(), run.files.end());
        runs.push_back(std::move(run));
    }
    std::sort(runs.begin(), runs.end(), [](const BackupRun &a, const BackupRun &b) { return a.name < b.name; });
    return runs;
}

std::vector<std::uint8_t> readBackupFile(const GameFolder &folder, const BackupRun &run, const std::string &file)
{
    const std::string name = std::string(BackupFolderName) + "/" + run.name + "/" + file;
    const GamePath path(folder.root() / pathFromUtf8(name), name);
    // Every step from the run's folder to the file is a plain folder, and the file a plain file.
    std::filesystem::path at = runFolder(folder, run.name);
    if (!isWrittenGameFile(file) || entryKind(at) != EntryKind::Folder)
        refuseNotRegular(path);
    const std::filesystem::path parts = pathFromUtf8(file);
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        at /= *part;
        const EntryKind kind = entryKind(at);
        if (kind == EntryKind::None)
            throw FileError(FileErrorKind::FileNotFound, ENOENT, path.string(), name);
        if (kind != (std::next(part) == parts.end() ? EntryKind::File : EntryKind::Folder))
            refuseNotRegular(path);
    }
    // A backup is held to the bound of the file it is a copy of.
    return readGameFile(path, file);
}

std::vector<std::string> restoreBackupFiles(GameFolder &folder, const BackupRun &run,
                                            const std::vector<std::string> &files)
{
    // One file held under two spellings: which of them the game is to get cannot be told.
    for (const std::string &file : files) {
        for (const std::string &other : run.files) {
            if (other != file && sameIgnoringCase(other, file))
                throw RestoreRefused("backup run " + run.name + " holds " + file + " twice, as " +
                                     std::min(file, other) + " and " + std::max(file, other) +
                                     "; nothing was restored, as it cannot be told which the game is to get");
        }
    }
    StagedWrite write(folder);
    std::vector<std::string> restored;
    for (const std::string &file : files) {
        std::vector<std::uint8_t> bytes = readBackupFile(folder, run, file);
        if (currentBytes(folder.file(file)) == bytes)
            continue;
        write.replace(file, std::move(bytes), Check::None);
        restored.push_back(file);
    }
    write.commit();
    return restored;
}

} // namespace skel
