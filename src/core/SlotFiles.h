#pragma once
// The files of a save slot folder ("game_1" to "game_10"), with the record size and the
// number of records the program reads and writes in each.
// "liglob.dat" is longer than its one record: only the funds at its start are read, and
// they are patched in place. "saveinfo.dat" is read for the slot title only.

#include "core/BaseRecord.h"
#include "core/SlotRecords.h"
#include "core/SoldierRecords.h"
#include "core/UfopaediaRecord.h"

#include <cstddef>

namespace skel {

struct SlotFile {
    const char *name;
    std::size_t recordSize;
    std::size_t count;
};

inline constexpr const char *SlotFolderPrefix = "game_";
inline constexpr int FirstSlot = 1;
inline constexpr int LastSlot = 10;

inline constexpr SlotFile FundsFile{"liglob.dat", FundsRecord::Size, 1};
inline constexpr SlotFile GlobFile{"iglob.dat", GlobRecord::Size, 1};
inline constexpr SlotFile BaseFile{"base.dat", BaseRecord::Size, 8};
inline constexpr SlotFile FacilityTypeFile{"facil.dat", FacilityTypeRecord::Size, 17};
inline constexpr SlotFile UfopaediaFile{"up.dat", UfopaediaRecord::Size, 116};
inline constexpr SlotFile SoldierFile{"soldier.dat", SoldierRecord::Size, 250};
inline constexpr SlotFile ContainedAlienFile{"astore.dat", ContainedAlienRecord::Size, 50};
inline constexpr SlotFile SaveInfoFile{"saveinfo.dat", SaveInfoRecord::MinimumLength, 1};

} // namespace skel
