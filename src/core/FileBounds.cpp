#include "core/FileBounds.h"

#include "core/FixedData.h"
#include "core/GameEdition.h"
#include "core/GameFolder.h"
#include "core/PlaceRecords.h"
#include "core/SlotFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace skel {
namespace {

// A slot file is a few KiB; the largest the game writes (soldier.dat) is 17,000 bytes.
constexpr std::uint64_t LargestSlotFile = 64 * 1024;
// The object file is 4,320 bytes.
constexpr std::uint64_t LargestObjectFile = 64 * 1024;
// The Gold executable is 495,616 bytes, the DOS edition's 382,957.
constexpr std::uint64_t LargestExecutable = 8 * 1024 * 1024;

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return out;
}

// Whether the folder part names a save slot ("game_3", "GAME_10").
bool isSlotFolder(std::string_view folder)
{
    for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
        if (sameIgnoringCase(folder, SlotFolderPrefix + std::to_string(slot)))
            return true;
    }
    return false;
}

// The size the game writes a slot file at, by its name in lower case; 0 when unknown.
std::uint64_t slotFileGameSize(const std::string &name)
{
    for (const SlotFile &file : SlotRecordFiles) {
        if (name == file.name)
            return file.id == SlotFileId::Funds ? FundsFileGameSize : file.recordSize * file.count;
    }
    if (name == SaveInfoFileName)
        return SaveInfoRecord::Size;
    if (name == PlaceFileName)
        return PlaceRecord::Size * PlaceCount;
    if (name == CraftFileName)
        return SavedCraftRecord::Size * SavedCraftCount;
    return 0;
}

} // namespace

SizeBound sizeBoundOf(std::string_view relative)
{
    std::string name(relative);
    // A backup's copy: "skelvane-backups/<run>/game_1/soldier.dat" is bound as game_1/soldier.dat.
    const std::string backups = std::string(BackupFolderName) + "/";
    if (name.size() > backups.size() && sameIgnoringCase(std::string_view(name).substr(0, backups.size()), backups)) {
        const std::size_t run = name.find('/', backups.size());
        name = run == std::string::npos ? std::string() : name.substr(run + 1);
    }
    if (sameIgnoringCase(name, GameExecutableName))
        return {GoldExecutableSize, LargestExecutable, "the game's", std::string(GameExecutableName)};
    if (sameIgnoringCase(name, DosExecutableName))
        return {DosExecutableSize, LargestExecutable, "the game's", "GEOSCAPE.EXE"};
    if (sameIgnoringCase(name, ObjectFileName))
        return {ObjectRecord::Size * ObjectCount, LargestObjectFile, "the game's", "obdata.dat"};
    // A slot file wherever its folder lies (a slot, a backup's copy of one, a folder given
    // to the companion), known by its name or by its folder's.
    const std::size_t slash = name.rfind('/');
    const std::string file = lowerAscii(slash == std::string::npos ? name : name.substr(slash + 1));
    const std::string_view folder =
        slash == std::string::npos ? std::string_view() : std::string_view(name).substr(0, slash);
    const std::size_t parentStart = folder.rfind('/');
    const std::string_view parent = parentStart == std::string_view::npos ? folder : folder.substr(parentStart + 1);
    if (const std::uint64_t size = slotFileGameSize(file); size != 0 || isSlotFolder(parent))
        return {size, LargestSlotFile, "a saved game's", file};
    return {0, LargestSlotFile, "a game's", file};
}

std::string groupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

std::string readableSize(std::uint64_t bytes)
{
    if (bytes < 1024)
        return groupedNumber(bytes) + (bytes == 1 ? " byte" : " bytes");
    static constexpr const char *Units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes) / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(Units)) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, Units[unit]);
    return text;
}

void requireWithinBound(std::uint64_t size, const GamePath &path, std::string_view relative)
{
    const SizeBound bound = sizeBoundOf(relative);
    if (size <= bound.largest)
        return;
    const std::string shown = path.name().empty() ? path.string() : path.name();
    std::string text = shown + " is " + readableSize(size) + "; " + std::string(bound.whose) + " " + bound.fileName;
    text += bound.gameSize ? " is " + groupedNumber(bound.gameSize) + " bytes"
                           : " is at most " + readableSize(bound.largest);
    throw FileError::tooLarge(text, path.string(), path.name());
}

std::vector<std::uint8_t> readGameFile(const GamePath &path, std::string_view relative)
{
    GameFile file = GameFile::openExisting(path);
    requireWithinBound(file, relative);
    std::vector<std::uint8_t> bytes(std::size_t(file.size()));
    file.read(bytes.data(), bytes.size());
    file.close();
    return bytes;
}

} // namespace skel
