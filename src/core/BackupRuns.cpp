#include "core/BackupRuns.h"

#include <algorithm>
#include <system_error>

namespace skel {
namespace {

// The whole of a game file, or nothing when there is no file of that name.
std::optional<std::vector<std::uint8_t>> currentBytes(const GamePath &path)
{
    if (!entryExists(path))
        return std::nullopt;
    return readWholeFile(path);
}

} // namespace

std::vector<BackupRun> listBackupRuns(const GameFolder &folder)
{
    std::vector<BackupRun> runs;
    const std::filesystem::path backups = folder.root() / BackupFolderName;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec))
            continue;
        BackupRun run{it->path().filename().string(), {}};
        for (std::filesystem::recursive_directory_iterator file(it->path(), ec), last; !ec && file != last;
             file.increment(ec)) {
            if (file->is_regular_file(ec))
                run.files.push_back(std::filesystem::relative(file->path(), it->path(), ec).generic_string());
        }
        std::sort(run.files.begin(), run.files.end());
        runs.push_back(std::move(run));
    }
    std::sort(runs.begin(), runs.end(), [](const BackupRun &a, const BackupRun &b) { return a.name < b.name; });
    return runs;
}

std::vector<std::uint8_t> readBackupFile(const GameFolder &folder, const BackupRun &run, const std::string &file)
{
    const std::string name = std::string(BackupFolderName) + "/" + run.name + "/" + file;
    return readWholeFile(GamePath(folder.root() / pathFromUtf8(name), name));
}

bool restoreBackupFile(GameFolder &folder, const BackupRun &run, const std::string &file)
{
    const std::vector<std::uint8_t> bytes = readBackupFile(folder, run, file);
    if (currentBytes(folder.file(file)) == bytes)
        return false;
    replaceGameFile(folder, file, bytes);
    return true;
}

} // namespace skel
