// Record layouts: fields at their offsets, little-endian, setters keeping the low bits, values
// clamped to what their fields hold, and the tables of regions that the loads and writes walk
// fit and do not overlap.

#include "CoreTesting.h"

#include "core/BaseRecord.h"
#include "core/Fields.h"
#include "core/FixedData.h"
#include "core/GameEdition.h"
#include "core/SlotFiles.h"

#include <algorithm>
#include <vector>

using namespace coretest;

TEST_CASE("funds are 32 bits at the start of liglob.dat, stored little-endian")
{
    skel::FundsRecord funds;
    funds.setFunds(-5);
    CHECK(funds.bytes == skel::Bytes<4>{0xFB, 0xFF, 0xFF, 0xFF});
    funds.setFunds(0x123456789LL); // the low 32 bits are kept
    CHECK(funds.bytes == skel::Bytes<4>{0x89, 0x67, 0x45, 0x23});
    CHECK(funds.funds() == 0x23456789u);
}

TEST_CASE("the clock and the difficulty of iglob.dat")
{
    skel::GlobRecord glob;
    glob.setMinute(0x0102);
    glob.setDifficulty(4);
    CHECK(glob.bytes[0x10] == 0x02);
    CHECK(glob.bytes[0x11] == 0x01);
    CHECK(glob.bytes[0x3C] == 4);
    CHECK(std::count(glob.bytes.begin(), glob.bytes.end(), 0) == skel::GlobRecord::Size - 3);
    CHECK(skel::GlobRecord::DosLength == 60); // the DOS edition's record ends before the difficulty
}

TEST_CASE("a base's grid, days, staff and stores")
{
    skel::BaseRecord base;
    base.setFacility(35, 16);
    base.setConstructionDays(0, 255);
    base.setEngineers(300); // one byte: 300 keeps 44
    base.setStoreCount(95, -2);
    base.setInactive(1);
    CHECK(base.bytes[0x16 + 35] == 16);
    CHECK(base.bytes[0x3A] == 255);
    CHECK(base.bytes[0x5E] == 44);
    CHECK(base.storeCount(95) == -2);
    CHECK(base.bytes[0x60 + 2 * 95] == 0xFE);
    CHECK(base.bytes[0x60 + 2 * 95 + 1] == 0xFF);
    CHECK(base.bytes[0x120] == 1);
}

TEST_CASE("a soldier's kills and first time units")
{
    skel::SoldierRecord soldier;
    soldier.setKills(0x1234);
    soldier.setInitTU(60);
    CHECK(soldier.bytes[0x0A] == 0x34);
    CHECK(soldier.bytes[0x0B] == 0x12);
    CHECK(soldier.bytes[0x2A] == 60);
}

TEST_CASE("the executable's regions lie inside the Gold build and do not overlap")
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    for (const skel::ExeRegion &region : skel::ExeRegions) {
        CAPTURE(std::string(region.name));
        CHECK(region.end() <= skel::GoldExecutableSize);
        CHECK(&skel::exeRegion(region.id) == &region); // each found by its id
        spans.emplace_back(region.offset, region.end());
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        CHECK(spans[i - 1].second <= spans[i].first);
}

TEST_CASE("the slot files: each read in load order, each written in its own step")
{
    std::vector<int> steps;
    for (const skel::SlotFile &file : skel::SlotRecordFiles)
        steps.push_back(file.writeStep);
    std::sort(steps.begin(), steps.end());
    CHECK(steps == std::vector<int>{0, 1, 2, 3, 4, 5, 6});
    CHECK(std::string(skel::SlotRecordFiles.front().name) == "liglob.dat"); // the funds are patched first
}

TEST_CASE("a value is clamped to what its field's bytes and limits hold")
{
    namespace f = skel::fields;
    struct Case {
        const skel::FieldSpec &field;
        std::int64_t given;
        std::int64_t kept;
    };
    const Case cases[] = {
        {f::object::weight, 300, 255},         {f::object::weight, -3, 0},
        {f::object::weight, 17, 17},           {f::craft::maximumSpeed, 70000, 65535},
        {f::craft::maximumSpeed, -1, 0},       {f::containedAlien::baseIndex, 300, 255},
        {f::containedAlien::baseIndex, -1, 0}, {f::craft::points, 40000, 32767},
        {f::craft::points, -40000, -32768},    {f::craft::points, -2, -2},
        {f::soldier::bravery, 12, 11},         {f::base::engineers, 9999, 255},
        {f::base::stores, 12345, 9999},        {f::funds::funds, -5, -5},
    };
    for (const Case &c : cases) {
        INFO(std::string(c.field.key) << " given " << c.given);
        CHECK(skel::clampToField(c.field, c.given) == c.kept);
    }
}
