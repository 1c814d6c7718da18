#pragma once
// Records of a save slot's small files: the slot title in "saveinfo.dat", the funds at
// the start of "liglob.dat", the clock and difficulty of "iglob.dat" and the facility
// types of "facil.dat". Bytes without a getter are kept as read.

#include "core/Bytes.h"
#include "core/Fields.h"

namespace skel {

// "saveinfo.dat", read only: the slot title, and the date the game's load screen shows,
// whose year is the only one a save holds. A file shorter than MinimumLength has no
// title, one shorter than Size no date.
struct SaveInfoRecord : RecordBytes<40> {
    static constexpr std::size_t TitleOffset = fields::saveinfo::title.offset;
    static constexpr std::size_t TitleLength = fields::saveinfo::title.width;
    static constexpr std::size_t MinimumLength = TitleOffset + TitleLength;
    // The program only reads them; the sample game and the tests set them.
    auto year() const { return get<fields::saveinfo::year>(); }
    void setYear(std::int64_t v) { set<fields::saveinfo::year>(v); }
    auto month() const { return get<fields::saveinfo::month>(); } // from 0, as in "iglob.dat"
    void setMonth(std::int64_t v) { set<fields::saveinfo::month>(v); }
    auto day() const { return get<fields::saveinfo::day>(); }
    void setDay(std::int64_t v) { set<fields::saveinfo::day>(v); }
    auto hour() const { return get<fields::saveinfo::hour>(); }
    void setHour(std::int64_t v) { set<fields::saveinfo::hour>(v); }
    auto minute() const { return get<fields::saveinfo::minute>(); }
    void setMinute(std::int64_t v) { set<fields::saveinfo::minute>(v); }
};
static_assert(sizeof(SaveInfoRecord::bytes) == 40);

// The first four bytes of "liglob.dat"; the monthly figures after them are never touched.
struct FundsRecord : RecordBytes<4> {
    std::uint32_t funds() const { return std::uint32_t(get<fields::funds::funds>()); }
    void setFunds(std::int64_t v) { set<fields::funds::funds>(v); }
};
static_assert(sizeof(FundsRecord::bytes) == 4);

// The first 64 bytes of "iglob.dat". Saves of the DOS edition end it after 60 bytes,
// without the difficulty. The month counts from 0 (January), the weekday from 0 (Sunday).
struct GlobRecord : RecordBytes<64> {
    static constexpr std::size_t DosLength = 60;
    auto month() const { return get<fields::glob::month>(); }
    void setMonth(std::int64_t v) { set<fields::glob::month>(v); }
    auto weekday() const { return get<fields::glob::weekday>(); }
    void setWeekday(std::int64_t v) { set<fields::glob::weekday>(v); }
    auto day() const { return get<fields::glob::day>(); }
    void setDay(std::int64_t v) { set<fields::glob::day>(v); }
    auto hour() const { return get<fields::glob::hour>(); }
    void setHour(std::int64_t v) { set<fields::glob::hour>(v); }
    auto minute() const { return get<fields::glob::minute>(); }
    void setMinute(std::int64_t v) { set<fields::glob::minute>(v); }
    auto difficulty() const { return get<fields::glob::difficulty>(); }
    void setDifficulty(std::int64_t v) { set<fields::glob::difficulty>(v); }
};
static_assert(sizeof(GlobRecord::bytes) == 64);

struct FacilityTypeRecord : RecordBytes<16> {
    auto price() const { return get<fields::facilityType::price>(); }
    void setPrice(std::int64_t v) { set<fields::facilityType::price>(v); }
    auto daysToBuild() const { return get<fields::facilityType::daysToBuild>(); }
    void setDaysToBuild(std::int64_t v) { set<fields::facilityType::daysToBuild>(v); }
    auto upkeep() const { return get<fields::facilityType::upkeep>(); }
    void setUpkeep(std::int64_t v) { set<fields::facilityType::upkeep>(v); }
    auto capacity() const { return get<fields::facilityType::capacity>(); }
    void setCapacity(std::int64_t v) { set<fields::facilityType::capacity>(v); }
    auto defenseStrength() const { return get<fields::facilityType::defenseStrength>(); }
    void setDefenseStrength(std::int64_t v) { set<fields::facilityType::defenseStrength>(v); }
    auto defenseHitRatio() const { return get<fields::facilityType::defenseHitRatio>(); }
    void setDefenseHitRatio(std::int64_t v) { set<fields::facilityType::defenseHitRatio>(v); }
    auto buildFlag() const { return get<fields::facilityType::buildFlag>(); }
    void setBuildFlag(std::int64_t v) { set<fields::facilityType::buildFlag>(v); }
};
static_assert(sizeof(FacilityTypeRecord::bytes) == 16);

} // namespace skel
