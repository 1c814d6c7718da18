#include "core/GameEdition.h"

#include <system_error>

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
