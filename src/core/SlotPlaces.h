#pragma once
// What the files of a save slot beyond the editor's tables tell: the year the slot was
// saved in ("saveinfo.dat"), the places on the globe ("loc.dat") and the crafts
// ("craft.dat"), through which a soldier's base and craft, a craft's base and a live
// alien's base are found. All read only, and each one absent when its file is missing
// or too short: the program then does not know what that file would tell.

#include "core/GameFolder.h"
#include "core/PlaceRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skel {

struct SlotPlaces {
    std::optional<std::uint16_t> year;
    std::optional<std::array<PlaceRecord, PlaceCount>> places;
    std::optional<std::array<SavedCraftRecord, SavedCraftCount>> crafts;

    // The base (its record in "base.dat", from 0) at a place, if the place is a base.
    std::optional<int> baseAt(std::uint16_t place) const;
    // The record of "craft.dat" (from 0) of the X-COM craft at a place.
    std::optional<int> craftAt(std::uint16_t place) const;
    // The base an X-COM craft at a place belongs to.
    std::optional<int> baseOfCraftAt(std::uint16_t place) const;
    // The name the game gives the X-COM craft at a place ("Interceptor-2"); empty when
    // the place holds no craft that is known.
    std::string craftName(std::uint16_t place) const;
    bool operator==(const SlotPlaces &) const = default;
};

// Reads what the slot's files beyond the tables tell; never fails.
SlotPlaces readSlotPlaces(const GameFolder &folder, int slot);
// The same of a slot folder given relative to the game folder ("game_3", a backup's
// "skelvane-backups/<run>/game_3", or "" for the folder itself).
SlotPlaces readSlotPlaces(const GameFolder &folder, std::string_view slotFolder);

} // namespace skel
