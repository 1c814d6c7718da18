#include "core/SlotPlaces.h"

#include "core/FieldTables.h"
#include "core/FileBounds.h"
#include "core/SlotData.h"

#include <vector>

namespace skel {
namespace {

// The bytes of a slot file, or none when it is missing, unreadable or shorter than `length`.
std::optional<std::vector<std::uint8_t>> readIfThere(const GameFolder &folder, std::string_view slotFolder,
                                                     const char *name, std::size_t length)
{
    try {
        const GamePath path = folder.file(slotFilePath(slotFolder, name));
        if (!entryExists(path))
            return std::nullopt;
        std::vector<std::uint8_t> bytes = readGameFile(path);
        if (bytes.size() < length)
            return std::nullopt;
        return bytes;
    } catch (const FileError &) {
        // The slot's own records load without it; only what it would tell stays unknown.
        return std::nullopt;
    }
}

template <typename Record, std::size_t N>
std::optional<std::array<Record, N>> readTable(const GameFolder &folder, std::string_view slotFolder, const char *name)
{
    const auto bytes = readIfThere(folder, slotFolder, name, Record::Size * N);
    if (!bytes)
        return std::nullopt;
    std::array<Record, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = recordFrom<Record>(bytes->data() + i * Record::Size);
    return table;
}

} // namespace

std::optional<int> SlotPlaces::baseAt(std::uint16_t place) const
{
    if (!places || place >= places->size())
        return std::nullopt;
    const PlaceRecord &record = (*places)[place];
    if (record.kind() != PlaceKind::Base || record.record() >= BaseFile.count)
        return std::nullopt;
    return record.record();
}

std::optional<int> SlotPlaces::craftAt(std::uint16_t place) const
{
    if (!places || !crafts || place >= places->size())
        return std::nullopt;
    const PlaceRecord &record = (*places)[place];
    if (record.kind() != PlaceKind::Craft || record.record() >= crafts->size() || !(*crafts)[record.record()].xcom())
        return std::nullopt;
    return record.record();
}

std::optional<int> SlotPlaces::baseOfCraftAt(std::uint16_t place) const
{
    const std::optional<int> craft = craftAt(place);
    if (!craft)
        return std::nullopt;
    return baseAt((*crafts)[std::size_t(*craft)].baseLocation());
}

std::string SlotPlaces::craftName(std::uint16_t place) const
{
    const std::optional<int> craft = craftAt(place);
    if (!craft)
        return {};
    const std::uint8_t type = (*crafts)[std::size_t(*craft)].type();
    return std::string(CraftRows[type]) + "-" + std::to_string((*places)[place].number());
}

SlotPlaces readSlotPlaces(const GameFolder &folder, int slot)
{
    return readSlotPlaces(folder, slotFolderPath(slot));
}

SlotPlaces readSlotPlaces(const GameFolder &folder, std::string_view slotFolder)
{
    SlotPlaces result;
    if (const auto info = readIfThere(folder, slotFolder, SaveInfoFileName, SaveInfoRecord::Size))
        result.year = recordFrom<SaveInfoRecord>(info->data()).year();
    result.places = readTable<PlaceRecord, PlaceCount>(folder, slotFolder, PlaceFileName);
    result.crafts = readTable<SavedCraftRecord, SavedCraftCount>(folder, slotFolder, CraftFileName);
    return result;
}

} // namespace skel
