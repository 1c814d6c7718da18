#pragma once
// One base of "base.dat"; the same layout is the new-game base inside the executable.
// The facility grid and its construction days are 36 cells each, row by row (cell
// 6 * row + column); the stores are 96 signed counts. Bytes without a getter are kept
// as read.

#include "core/Bytes.h"

namespace skel {

// The values of a facility square that the program tells apart; the four quarters of a
// hangar, top left to bottom right, are four values.
namespace Facility {
inline constexpr std::uint8_t AccessLift = 0;
inline constexpr std::uint8_t LivingQuarters = 1;
inline constexpr std::uint8_t Laboratory = 2;
inline constexpr std::uint8_t Workshop = 3;
inline constexpr std::uint8_t AlienContainment = 8;
inline constexpr std::uint8_t HangarTopLeft = 16;
inline constexpr std::uint8_t HangarTopRight = 17;
inline constexpr std::uint8_t HangarBottomLeft = 18;
inline constexpr std::uint8_t HangarBottomRight = 19;
} // namespace Facility

struct BaseRecord : RecordBytes<292> {
    // The name is 15 characters; byte 15 after it belongs to no field.
    static constexpr std::size_t NameOffset = 0x00;
    static constexpr std::size_t NameLength = 15;
    static constexpr int GridSide = 6;
    static constexpr int CellCount = GridSide * GridSide;
    static constexpr int StoreItemCount = 96;
    // Facility value of a cell without a facility, and the construction days the game
    // keeps on such a cell (0 days on an empty cell makes the game charge its upkeep).
    static constexpr std::uint8_t EmptyCell = 0xFF;
    static constexpr std::uint8_t EmptyCellDays = 0xFF;

    std::uint16_t shortRange() const { return getLe16(bytes, 0x10); }
    void setShortRange(std::int64_t v) { setLe16(bytes, 0x10, v); }
    std::uint16_t longRange() const { return getLe16(bytes, 0x12); }
    void setLongRange(std::int64_t v) { setLe16(bytes, 0x12, v); }
    std::uint16_t hyperWave() const { return getLe16(bytes, 0x14); }
    void setHyperWave(std::int64_t v) { setLe16(bytes, 0x14, v); }
    std::uint8_t facility(int cell) const { return bytes[0x16 + index(cell)]; }
    void setFacility(int cell, std::int64_t v) { set8(bytes, 0x16 + index(cell), v); }
    std::uint8_t constructionDays(int cell) const { return bytes[0x3A + index(cell)]; }
    void setConstructionDays(int cell, std::int64_t v) { set8(bytes, 0x3A + index(cell), v); }
    std::uint8_t engineers() const { return bytes[0x5E]; }
    void setEngineers(std::int64_t v) { set8(bytes, 0x5E, v); }
    std::uint8_t scientists() const { return bytes[0x5F]; }
    void setScientists(std::int64_t v) { set8(bytes, 0x5F, v); }
    std::int16_t storeCount(int item) const { return getLeS16(bytes, 0x60 + 2 * index(item)); }
    void setStoreCount(int item, std::int64_t v) { setLe16(bytes, 0x60 + 2 * index(item), v); }
    std::uint8_t inactive() const { return bytes[0x120]; }
    void setInactive(std::int64_t v) { set8(bytes, 0x120, v); }
    // The records after the last base are not active; the game counts no base there.
    bool unused() const { return inactive() != 0; }

private:
    static constexpr std::size_t index(int i) { return static_cast<std::size_t>(i); }
};
static_assert(sizeof(BaseRecord::bytes) == 292);

} // namespace skel
