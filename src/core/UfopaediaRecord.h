#pragma once
// One entry of "up.dat"; the executable's new-game UFOpaedia holds 116 of them in the
// same layout. Bytes without a getter are kept as read.

#include "core/Bytes.h"
#include "core/Fields.h"

namespace skel {

struct UfopaediaRecord : RecordBytes<12> {
    // Research status values the game uses.
    static constexpr std::uint8_t NotResearched = 0;
    static constexpr std::uint8_t Researched = 2;
    static constexpr std::uint8_t AvailableAtStart = 3;
    auto category() const { return get<fields::ufopaedia::category>(); }
    void setCategory(std::int64_t v) { set<fields::ufopaedia::category>(v); }
    auto subIndex() const { return get<fields::ufopaedia::subIndex>(); }
    void setSubIndex(std::int64_t v) { set<fields::ufopaedia::subIndex>(v); }
    auto status() const { return get<fields::ufopaedia::status>(); }
    void setStatus(std::int64_t v) { set<fields::ufopaedia::status>(v); }
};
static_assert(sizeof(UfopaediaRecord::bytes) == 12);

} // namespace skel
