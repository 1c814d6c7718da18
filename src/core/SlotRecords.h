#pragma once
// Records of a save slot's small files: the slot title in "saveinfo.dat", the funds at
// the start of "liglob.dat", the clock and difficulty of "iglob.dat" and the facility
// types of "facil.dat". Bytes without a getter are kept as read.

#include "core/Bytes.h"

namespace skel {

// "saveinfo.dat", read only: the slot title, and the date the game's load screen shows,
// whose year is the only one a save holds. A file shorter than MinimumLength has no
// title, one shorter than Size no date.
struct SaveInfoRecord : RecordBytes<40> {
    static constexpr std::size_t TitleOffset = 0x02;
    static constexpr std::size_t TitleLength = 25;
    static constexpr std::size_t MinimumLength = TitleOffset + TitleLength;
    // The program only reads them; the sample game and the tests set them.
    std::uint16_t year() const { return getLe16(bytes, 0x1C); }
    void setYear(std::int64_t v) { setLe16(bytes, 0x1C, v); }
    std::uint16_t month() const { return getLe16(bytes, 0x1E); } // from 0, as in "iglob.dat"
    void setMonth(std::int64_t v) { setLe16(bytes, 0x1E, v); }
    std::uint16_t day() const { return getLe16(bytes, 0x20); }
    void setDay(std::int64_t v) { setLe16(bytes, 0x20, v); }
    std::uint16_t hour() const { return getLe16(bytes, 0x22); }
    void setHour(std::int64_t v) { setLe16(bytes, 0x22, v); }
    std::uint16_t minute() const { return getLe16(bytes, 0x24); }
    void setMinute(std::int64_t v) { setLe16(bytes, 0x24, v); }
};
static_assert(sizeof(SaveInfoRecord::bytes) == 40);

// The first four bytes of "liglob.dat"; the monthly figures after them are never touched.
struct FundsRecord : RecordBytes<4> {
    std::uint32_t funds() const { return getLe32(bytes, 0x00); }
    void setFunds(std::int64_t v) { setLe32(bytes, 0x00, v); }
};
static_assert(sizeof(FundsRecord::bytes) == 4);

// The first 64 bytes of "iglob.dat". Saves of the DOS edition end it after 60 bytes,
// without the difficulty. The month counts from 0 (January), the weekday from 0 (Sunday).
struct GlobRecord : RecordBytes<64> {
    static constexpr std::size_t DosLength = 60;
    std::uint32_t month() const { return getLe32(bytes, 0x00); }
    void setMonth(std::int64_t v) { setLe32(bytes, 0x00, v); }
    std::uint32_t weekday() const { return getLe32(bytes, 0x04); }
    void setWeekday(std::int64_t v) { setLe32(bytes, 0x04, v); }
    std::uint32_t day() const { return getLe32(bytes, 0x08); }
    void setDay(std::int64_t v) { setLe32(bytes, 0x08, v); }
    std::uint32_t hour() const { return getLe32(bytes, 0x0C); }
    void setHour(std::int64_t v) { setLe32(bytes, 0x0C, v); }
    std::uint32_t minute() const { return getLe32(bytes, 0x10); }
    void setMinute(std::int64_t v) { setLe32(bytes, 0x10, v); }
    std::uint32_t difficulty() const { return getLe32(bytes, 0x3C); }
    void setDifficulty(std::int64_t v) { setLe32(bytes, 0x3C, v); }
};
static_assert(sizeof(GlobRecord::bytes) == 64);

struct FacilityTypeRecord : RecordBytes<16> {
    std::uint16_t price() const { return getLe16(bytes, 0x02); }
    void setPrice(std::int64_t v) { setLe16(bytes, 0x02, v); }
    std::uint8_t daysToBuild() const { return bytes[0x04]; }
    void setDaysToBuild(std::int64_t v) { set8(bytes, 0x04, v); }
    std::uint8_t upkeep() const { return bytes[0x05]; }
    void setUpkeep(std::int64_t v) { set8(bytes, 0x05, v); }
    std::uint8_t capacity() const { return bytes[0x06]; }
    void setCapacity(std::int64_t v) { set8(bytes, 0x06, v); }
    std::uint16_t defenseStrength() const { return getLe16(bytes, 0x08); }
    void setDefenseStrength(std::int64_t v) { setLe16(bytes, 0x08, v); }
    std::uint8_t defenseHitRatio() const { return bytes[0x0A]; }
    void setDefenseHitRatio(std::int64_t v) { set8(bytes, 0x0A, v); }
    std::uint8_t buildFlag() const { return bytes[0x0C]; }
    void setBuildFlag(std::int64_t v) { set8(bytes, 0x0C, v); }
};
static_assert(sizeof(FacilityTypeRecord::bytes) == 16);

} // namespace skel
