#pragma once
// The fixed game values: five groups of tables inside "UFO Defense.exe" and the
// object table of "geodata/obdata.dat", loaded once and written back whole.

#include "core/FixedRecords.h"
#include "core/GameFolder.h"
#include "core/StagedWrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace skel {

inline constexpr std::string_view ObjectFileName = "geodata/obdata.dat";
inline constexpr int ObjectCount = 80;

enum class ExeRegionId {
    Crafts,
    CraftWeapons,
    Armor,
    RadarSmall,
    RadarLarge,
    RadarHyperWave,
    RadarAircraft,
    AlienStats,
    BaseTemplate,
    UfopaediaTemplate,
};

struct ExeRegion {
    ExeRegionId id;
    std::string_view name;
    std::uint32_t offset;
    std::uint32_t recordSize;
    std::uint32_t count;
    bool loaded; // false for the new-game templates, which are only ever written
    constexpr std::uint32_t end() const { return offset + recordSize * count; }
};

// Every region of the executable the program touches, in load and write order.
inline constexpr std::array<ExeRegion, 10> ExeRegions = {{
    {ExeRegionId::Crafts, "Crafts and UFOs", 457128, 28, 13, true},
    {ExeRegionId::CraftWeapons, "Craft weapons", 457496, 18, 7, true},
    {ExeRegionId::Armor, "Armor", 473276, 10, 4, true},
    {ExeRegionId::RadarSmall, "Radar range: Small Radar", 365177, 2, 1, true},
    {ExeRegionId::RadarLarge, "Radar range: Large Radar", 365166, 2, 1, true},
    {ExeRegionId::RadarHyperWave, "Radar range: Hyper-Wave Decoder", 365112, 2, 1, true},
    {ExeRegionId::RadarAircraft, "Radar range: Aircraft", 365035, 2, 1, true},
    {ExeRegionId::AlienStats, "Alien statistics", 480144, 39, 33, true},
    {ExeRegionId::BaseTemplate, "New-game base template", 455112, 292, 1, false},
    {ExeRegionId::UfopaediaTemplate, "New-game UFOpaedia template", 471536, 1392, 1, false},
}};

constexpr const ExeRegion &exeRegion(ExeRegionId id)
{
    return ExeRegions[static_cast<std::size_t>(id)];
}

// The span of the executable from its first loaded table to the end of its last: what
// a load reads of it.
constexpr std::uint64_t exeSpanStart()
{
    std::uint64_t start = UINT64_MAX;
    for (const ExeRegion &region : ExeRegions) {
        if (region.loaded)
            start = std::min<std::uint64_t>(start, region.offset);
    }
    return start;
}
constexpr std::uint64_t exeSpanEnd()
{
    std::uint64_t end = 0;
    for (const ExeRegion &region : ExeRegions) {
        if (region.loaded)
            end = std::max<std::uint64_t>(end, region.end());
    }
    return end;
}

enum RadarIndex { RadarSmall = 0, RadarLarge = 1, RadarHyperWave = 2, RadarAircraft = 3 };

struct FixedTables {
    std::array<CraftRecord, 13> CraftTable{};
    std::array<CraftWeaponRecord, 7> CraftWeaponTable{};
    std::array<ArmorRecord, 4> ArmorTable{};
    std::array<RadarRangeRecord, 4> RadarRanges{}; // Small, Large, Hyper-Wave Decoder, Aircraft
    std::array<AlienStatsRecord, 33> AlienStatsTable{};
    std::array<ObjectRecord, ObjectCount> ObjectTable{};
    bool operator==(const FixedTables &) const = default;
};

// What of the fixed values a folder's edition lets the program read and write: the
// executable's tables lie at known offsets only in the Gold edition; the object file
// is the same in every edition.
enum class FixedScope { ExecutableAndObjects, ObjectsOnly };

// Reads every loaded region of the executable (unless the scope leaves it out), then
// the object file, and has the run remember the executable's span and the whole
// object file. Throws FileError at the first failing step; the tables keep what was
// read before it.
void loadFixedData(GameFolder &folder, FixedTables &tables, FixedScope scope = FixedScope::ExecutableAndObjects);

// The files of the fixed values, in the order a write puts them back.
enum class FixedFileId { Executable, Objects };

// Adds to `write` every loaded region patched back in place (unless the scope leaves
// the executable out, which is then never opened), then the object file recreated.
void addFixedWrite(StagedWrite &write, const FixedTables &tables, FixedScope scope = FixedScope::ExecutableAndObjects);
// Writes the fixed values as one step (see StagedWrite), refusing when a file changed
// on disk since the run read it.
void writeFixedData(GameFolder &folder, const FixedTables &tables, FixedScope scope = FixedScope::ExecutableAndObjects);

// Adds to `write` one new-game template region of the executable, patched in place;
// the region's earlier bytes were never shown, so they are not compared.
void addExeTemplate(StagedWrite &write, ExeRegionId id, std::vector<std::uint8_t> bytes);

// The fixed sorting of the object numbers into the four object lists.
inline constexpr std::array<int, 18> WeaponObjects = {1,  3,  5,  9,  13, 17, 18, 19, 24,
                                                      25, 26, 27, 35, 37, 39, 41, 43, 47};
inline constexpr std::array<int, 16> AmmoObjects = {2, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 36, 38, 40, 42, 44};
inline constexpr std::array<int, 6> GrenadeObjects = {20, 21, 22, 23, 28, 45};
inline constexpr std::array<int, 40> MiscObjects = {29, 30, 31, 32, 33, 34, 46, 48, 49, 50, 51, 52, 53, 54,
                                                    55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
                                                    69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80};

} // namespace skel
