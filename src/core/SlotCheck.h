#pragma once
// What a save slot holds that the game does not expect, found without changing anything,
// and the room each base has: the one check that the window's warnings and the
// companion's "check" both show. Each finding names its base, square, soldier or file
// and says what the game will do.

#include "core/BaseCheck.h"
#include "core/GameFolder.h"
#include "core/SlotData.h"
#include "core/SlotPlaces.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skel {

// What each finished facility holds.
inline constexpr int LivingQuartersRoom = 50;   // soldiers, engineers and scientists
inline constexpr int LaboratoryRoom = 50;       // scientists
inline constexpr int WorkshopRoom = 50;         // engineers
inline constexpr int AlienContainmentRoom = 10; // live aliens
inline constexpr int HangarRoom = 1;            // crafts

// The records a check looks at; a file that was not read gives an empty span, and what
// it would tell is not checked.
struct SlotRecordsView {
    std::span<const BaseRecord> bases;
    std::span<const SoldierRecord> soldiers;
    std::span<const ContainedAlienRecord> aliens;
};
SlotRecordsView viewOf(const SlotTables &tables);

// How much of a kind of room a base uses; `used` is none when the files do not tell it.
struct RoomUse {
    std::optional<int> used;
    int room = 0;
    bool over() const { return used && *used > room; }
};

struct BaseSummary {
    std::optional<int> soldiers; // living soldiers based here
    int engineers = 0;
    int scientists = 0;
    RoomUse living;       // soldiers, engineers and scientists; soldiers left out when not known
    RoomUse laboratories; // scientists
    RoomUse workshops;    // engineers
    RoomUse containment;  // live aliens
    RoomUse hangars;      // X-COM crafts
};
BaseSummary summarizeBase(const SlotRecordsView &records, const SlotPlaces &places, int base);

enum class FindingKind {
    Grid, // one of the facility grid's (BaseWarningKind)
    LivingSpace,
    LaboratorySpace,
    WorkshopSpace,
    AlienContainment,
    Hangars,
    CrewOfAnotherBase, // a soldier on a craft of another base
    NamelessSoldier,   // a soldier with a rank and no name
    TwoSpellings,      // one slot file under two spellings
};

struct SlotFinding {
    FindingKind kind;
    std::optional<BaseWarningKind> grid;
    std::optional<int> base; // from 0
    std::optional<int> row;
    std::optional<int> column;
    std::optional<int> soldier; // from 0
    std::string text;
};

// A finding's kind as scripts read it: "living_space", "broken_hangar" ...
std::string_view findingKey(const SlotFinding &finding);

// Every finding for the records, base by base, then soldier by soldier.
std::vector<SlotFinding> checkSlot(const SlotRecordsView &records, const SlotPlaces &places);

// Slot files that lie in the slot folder under two spellings ("soldier.dat" and
// "SOLDIER.DAT", as a DOS save copied into a Gold slot leaves them).
std::vector<SlotFinding> checkSlotSpellings(const GameFolder &folder, int slot);

// What a finding is about, as a player reads it: "base 2 Saltmarsh, square row 1 column
// 3", "soldier 5 Jo Fischer"; empty for one about the slot's files.
std::string findingPlace(const SlotFinding &finding, const SlotRecordsView &records);

} // namespace skel
