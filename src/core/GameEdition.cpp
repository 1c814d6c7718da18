#include "core/GameEdition.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace skel {
namespace {

std::optional<std::uint64_t> sizeOf(const std::filesystem::path &path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    return std::uint64_t(size);
}

} // namespace

EditionCheck checkEdition(const GameFolder &folder)
{
    // Anything of the executable's name will do here; whether it can be read is for
    // the load to tell.
    if (const GamePath gold = folder.file(GameExecutableName); entryExists(gold))
        return {Edition::Gold, sizeOf(gold)};
    if (const GamePath dos = folder.file(DosExecutableName); entryExists(dos))
        return {Edition::Dos, sizeOf(dos)};
    return {};
}

bool holdsGame(const std::filesystem::path &folder)
{
    const GameFolder game(folder);
    std::error_code ec;
    for (const std::string_view name : {GameExecutableName, DosExecutableName}) {
        const GamePath path = game.file(name);
        if (std::filesystem::is_regular_file(path, ec))
            return true;
    }
    return false;
}

namespace {

// "game/" names the folder "game".
std::filesystem::path namedFolder(const std::filesystem::path &chosen)
{
    std::filesystem::path folder = chosen.lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

} // namespace

std::optional<std::filesystem::path> findGameFolder(const std::filesystem::path &chosen)
{
    if (chosen.empty())
        return std::nullopt;
    const std::filesystem::path folder = namedFolder(chosen);
    if (holdsGame(folder))
        return folder;
    const std::vector<std::filesystem::path> below = gameFoldersBelow(folder);
    if (below.empty())
        return std::nullopt;
    return below.front();
}

std::vector<std::filesystem::path> gameFoldersBelow(const std::filesystem::path &chosen)
{
    std::vector<std::filesystem::path> games;
    if (chosen.empty())
        return games;
    const std::filesystem::path folder = namedFolder(chosen);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A link that loops or leads nowhere is no folder, and the search goes on past it.
        std::error_code entryError;
        if (it->is_directory(entryError) && holdsGame(it->path()))
            games.push_back(it->path());
    }
    // By the bytes of the names, so that the same folder is found whatever the locale.
    std::sort(games.begin(), games.end(),
              [](const auto &a, const auto &b) { return a.filename().native() < b.filename().native(); });
    return games;
}

std::string severalGamesText(const std::string &folder, const std::vector<std::filesystem::path> &games)
{
    std::string names;
    for (const std::filesystem::path &game : games) {
        const std::u8string name = game.filename().u8string();
        names += (names.empty() ? "`" : ", `") + std::string(name.begin(), name.end()) + "`";
    }
    return folder + " holds " + std::to_string(games.size()) + " games: " + names;
}

bool gameFolderReadOnly(const GameFolder &folder)
{
    try {
        checkFolderTakesFiles(GamePath(folder.root(), {}));
    } catch (const FileError &error) {
        return error.kind() == FileErrorKind::AccessDenied;
    }
    return false;
}

} // namespace skel
