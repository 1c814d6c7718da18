#pragma once
// One base of "base.dat"; the same layout is the new-game base inside the executable.
// The facility grid and its construction days are 36 cells each, row by row (cell
// 6 * row + column); the stores are 96 signed counts. Bytes without a getter are kept
// as read.

#include "core/Bytes.h"
#include "core/Fields.h"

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
    static constexpr std::size_t NameOffset = fields::base::name.offset;
    static constexpr std::size_t NameLength = fields::base::name.width;
    static constexpr int GridSide = fields::base::GridSide;
    static constexpr int CellCount = fields::base::CellCount;
    static constexpr int StoreItemCount = fields::base::StoreItemCount;
    // Facility value of a cell without a facility, and the construction days the game
    // keeps on such a cell (0 days on an empty cell makes the game charge its upkeep).
    static constexpr std::uint8_t EmptyCell = EmptyFacilityCell;
    static constexpr std::uint8_t EmptyCellDays = 0xFF;

    auto shortRange() const { return get<fields::base::shortRange>(); }
    void setShortRange(std::int64_t v) { set<fields::base::shortRange>(v); }
    auto longRange() const { return get<fields::base::longRange>(); }
    void setLongRange(std::int64_t v) { set<fields::base::longRange>(v); }
    auto hyperWave() const { return get<fields::base::hyperWave>(); }
    void setHyperWave(std::int64_t v) { set<fields::base::hyperWave>(v); }
    auto facility(int cell) const { return get<fields::base::facilities>(index(cell)); }
    void setFacility(int cell, std::int64_t v) { set<fields::base::facilities>(v, index(cell)); }
    auto constructionDays(int cell) const { return get<fields::base::constructionDays>(index(cell)); }
    void setConstructionDays(int cell, std::int64_t v) { set<fields::base::constructionDays>(v, index(cell)); }
    auto engineers() const { return get<fields::base::engineers>(); }
    void setEngineers(std::int64_t v) { set<fields::base::engineers>(v); }
    auto scientists() const { return get<fields::base::scientists>(); }
    void setScientists(std::int64_t v) { set<fields::base::scientists>(v); }
    auto storeCount(int item) const { return get<fields::base::stores>(index(item)); }
    void setStoreCount(int item, std::int64_t v) { set<fields::base::stores>(v, index(item)); }
    auto inactive() const { return get<fields::base::active>(); }
    void setInactive(std::int64_t v) { set<fields::base::active>(v); }
    // The records after the last base are not active; the game counts no base there.
    bool unused() const { return inactive() != 0; }

private:
    static constexpr std::size_t index(int i) { return static_cast<std::size_t>(i); }
};
static_assert(sizeof(BaseRecord::bytes) == 292);

} // namespace skel
