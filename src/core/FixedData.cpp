#include "core/FixedData.h"

#include "core/FileLayer.h"

#include <algorithm>
#include <vector>

namespace skel {

namespace {

// The bytes of record `index` of a loaded region inside the tables, for both the
// load (which fills them) and the write (which only reads them).
template <typename Tables>
auto recordOf(Tables &tables, ExeRegionId id, std::uint32_t index) -> decltype(tables.CraftTable[0].bytes.data())
{
    switch (id) {
    case ExeRegionId::Crafts:
        return tables.CraftTable.at(index).bytes.data();
    case ExeRegionId::CraftWeapons:
        return tables.CraftWeaponTable.at(index).bytes.data();
    case ExeRegionId::Armor:
        return tables.ArmorTable.at(index).bytes.data();
    case ExeRegionId::RadarSmall:
        return tables.RadarRanges.at(RadarSmall).bytes.data();
    case ExeRegionId::RadarLarge:
        return tables.RadarRanges.at(RadarLarge).bytes.data();
    case ExeRegionId::RadarHyperWave:
        return tables.RadarRanges.at(RadarHyperWave).bytes.data();
    case ExeRegionId::RadarAircraft:
        return tables.RadarRanges.at(RadarAircraft).bytes.data();
    case ExeRegionId::AlienStats:
        return tables.AlienStatsTable.at(index).bytes.data();
    case ExeRegionId::BaseTemplate:
    case ExeRegionId::UfopaediaTemplate:
        break;
    }
    return nullptr;
}

} // namespace

void LoadFixedData(const GameFolder &folder, FixedTables &tables, FixedScope scope)
{
    if (scope == FixedScope::ExecutableAndObjects) {
        GameFile exe = GameFile::openExisting(folder.file(GameExecutableName));
        for (const ExeRegion &region : ExeRegions) {
            if (!region.loaded)
                continue;
            exe.seek(region.offset);
            for (std::uint32_t i = 0; i < region.count; ++i)
                exe.read(recordOf(tables, region.id, i), region.recordSize);
        }
        exe.close();
    }

    GameFile objects = GameFile::openExisting(folder.file(ObjectFileName));
    for (ObjectRecord &record : tables.ObjectTable)
        objects.read(record.bytes.data(), record.bytes.size());
    objects.close();
}

void WriteFixedData(GameFolder &folder, const FixedTables &tables, FixedScope scope)
{
    // An object file that cannot be written where it lies stops the command before the executable changes.
    checkReplaceable(folder.file(ObjectFileName));
    if (scope == FixedScope::ExecutableAndObjects) {
        std::uint32_t end = 0;
        for (const ExeRegion &region : ExeRegions) {
            if (region.loaded)
                end = std::max(end, region.end());
        }
        GameFile exe = openGameFileForPatch(folder, GameExecutableName, end);
        for (const ExeRegion &region : ExeRegions) {
            if (!region.loaded)
                continue;
            exe.seek(region.offset);
            for (std::uint32_t i = 0; i < region.count; ++i)
                exe.write(recordOf(tables, region.id, i), region.recordSize);
        }
        exe.close();
    }

    std::vector<std::uint8_t> bytes;
    bytes.reserve(ObjectCount * ObjectRecord::Size);
    for (const ObjectRecord &record : tables.ObjectTable)
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    replaceGameFile(folder, ObjectFileName, bytes);
}

void writeExeTemplate(GameFolder &folder, ExeRegionId id, const std::uint8_t *data)
{
    const ExeRegion &region = exeRegion(id);
    GameFile exe = openGameFileForPatch(folder, GameExecutableName, region.end());
    exe.seek(region.offset);
    exe.write(data, region.recordSize * region.count);
    exe.close();
}

void checkExeRegion(const GameFolder &folder, ExeRegionId id)
{
    checkPatchable(folder.file(GameExecutableName), exeRegion(id).end());
}

} // namespace skel
