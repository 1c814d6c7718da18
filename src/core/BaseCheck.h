#pragma once
// States of a base's facility grid that the game does not expect, found without
// changing anything: what a player should be told before the game charges upkeep for an
// empty square or a base stops working.

#include "core/BaseRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace skel {

enum class BaseWarningKind {
    EmptySquareDays, // an empty square whose days are not 255
    UnbuiltFacility, // a facility with the 255 days of an empty square
    BrokenHangar,    // a hangar quarter that is not part of a whole 2 x 2 hangar
    AccessLiftCount, // an active base without exactly one access lift
    NotConnected,    // a facility not joined to the access lift through its neighbours
};

struct BaseWarning {
    BaseWarningKind kind;
    // The square (row and column from 0, row 0 at the top), where the warning has one.
    std::optional<int> row;
    std::optional<int> column;
    // What is wrong and what to do, in a player's words.
    std::string text;
};

// The warnings for one base record. Only active bases are checked: the records after
// the last base hold whatever the game left there.
std::vector<BaseWarning> checkBase(const BaseRecord &base);

// The top-left square of the whole 2 x 2 hangar that a square belongs to, or none.
std::optional<int> hangarOf(const BaseRecord &base, int cell);

// The finished squares (0 days) holding a facility; a finished hangar counts once.
int finishedFacilities(const BaseRecord &base, std::uint8_t facility);

} // namespace skel
