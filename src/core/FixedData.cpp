#include "core/FixedData.h"

#include "core/FileBounds.h"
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

void loadFixedData(GameFolder &folder, FixedTables &tables, FixedScope scope)
{
    if (scope == FixedScope::ExecutableAndObjects) {
        const GamePath path = folder.file(GameExecutableName);
        GameFile exe = GameFile::openExisting(path);
        requireWithinBound(exe, GameExecutableName);
        for (const ExeRegion &region : ExeRegions) {
            if (!region.loaded)
                continue;
            exe.seek(region.offset);
            for (std::uint32_t i = 0; i < region.count; ++i)
                exe.read(recordOf(tables, region.id, i), region.recordSize);
        }
        SeenFile seen{path.name(), exeSpanStart(), false, std::vector<std::uint8_t>(exeSpanEnd() - exeSpanStart())};
        exe.seek(seen.start);
        exe.read(seen.bytes.data(), seen.bytes.size());
        exe.close();
        folder.noteRead(GameExecutableName, std::move(seen));
    }

    const GamePath path = folder.file(ObjectFileName);
    GameFile objects = GameFile::openExisting(path);
    requireWithinBound(objects, ObjectFileName);
    SeenFile seen{path.name(), 0, true, {}};
    for (ObjectRecord &record : tables.ObjectTable) {
        objects.read(record.bytes.data(), record.bytes.size());
        seen.bytes.insert(seen.bytes.end(), record.bytes.begin(), record.bytes.end());
    }
    // The bytes after the records too, so that a write can tell whether any byte changed.
    if (const std::uint64_t size = objects.size(); size > seen.bytes.size()) {
        const std::size_t records = seen.bytes.size();
        seen.bytes.resize(std::size_t(size));
        objects.read(seen.bytes.data() + records, seen.bytes.size() - records);
    }
    objects.close();
    folder.noteRead(ObjectFileName, std::move(seen));
}

void addFixedWrite(StagedWrite &write, const FixedTables &tables, FixedScope scope)
{
    if (scope == FixedScope::ExecutableAndObjects) {
        for (const ExeRegion &region : ExeRegions) {
            if (!region.loaded)
                continue;
            std::vector<std::uint8_t> bytes;
            bytes.reserve(std::size_t(region.recordSize) * region.count);
            for (std::uint32_t i = 0; i < region.count; ++i) {
                const std::uint8_t *record = recordOf(tables, region.id, i);
                bytes.insert(bytes.end(), record, record + region.recordSize);
            }
            write.patch(std::string(GameExecutableName), region.offset, std::move(bytes), StagedWrite::Way::InPlace);
        }
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(ObjectCount * ObjectRecord::Size);
    for (const ObjectRecord &record : tables.ObjectTable)
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    write.replace(std::string(ObjectFileName), std::move(bytes));
}

void writeFixedData(GameFolder &folder, const FixedTables &tables, FixedScope scope)
{
    StagedWrite write(folder);
    addFixedWrite(write, tables, scope);
    write.commit();
}

void addExeTemplate(StagedWrite &write, ExeRegionId id, std::vector<std::uint8_t> bytes)
{
    write.patch(std::string(GameExecutableName), exeRegion(id).offset, std::move(bytes), StagedWrite::Way::InPlace,
                Check::None);
}

} // namespace skel
