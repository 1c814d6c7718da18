#pragma once
// One entry of "up.dat"; the executable's new-game UFOpaedia holds 116 of them in the
// same layout. Bytes without a getter are kept as read.

#include "core/Bytes.h"

namespace skel {

struct UfopaediaRecord : RecordBytes<12> {
    // Research status values the game uses.
    static constexpr std::uint8_t NotResearched = 0;
    static constexpr std::uint8_t Researched = 2;
    static constexpr std::uint8_t AvailableAtStart = 3;
    std::uint8_t category() const { return bytes[0x00]; }
    void setCategory(std::int64_t v) { set8(bytes, 0x00, v); }
    std::uint8_t subIndex() const { return bytes[0x02]; }
    void setSubIndex(std::int64_t v) { set8(bytes, 0x02, v); }
    std::uint8_t status() const { return bytes[0x08]; }
    void setStatus(std::int64_t v) { set8(bytes, 0x08, v); }
};
static_assert(sizeof(UfopaediaRecord::bytes) == 12);

} // namespace skel
