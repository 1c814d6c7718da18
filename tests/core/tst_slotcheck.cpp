// What the slot's other files tell (the year, the places of loc.dat, the crafts of
// craft.dat), the room each base has, every finding of the slot check on a small campaign
// that holds exactly it, the game clock as a player reads it, and a check run through the
// companion on such a campaign's files.

#include "CoreTesting.h"

#include "cli/Companion.h"
#include "core/GameDate.h"
#include "core/SlotCheck.h"

#include <functional>
#include <sstream>

using namespace coretest;

namespace {

// A base as the game keeps it: the grid given row by row ("--" for an empty square, which
// gets 255 days), every facility finished.
skel::BaseRecord gridBase(const std::string &name, const std::array<const char *, 6> &rows)
{
    skel::BaseRecord base;
    std::copy(name.begin(), name.end(), base.bytes.begin());
    for (int row = 0; row < skel::BaseRecord::GridSide; ++row) {
        for (int column = 0; column < skel::BaseRecord::GridSide; ++column) {
            const std::string square(rows[std::size_t(row)] + 3 * column, 2);
            const int cell = skel::BaseRecord::GridSide * row + column;
            const int value = square == "--" ? skel::BaseRecord::EmptyCell : std::stoi(square);
            base.setFacility(cell, value);
            base.setConstructionDays(cell, value == skel::BaseRecord::EmptyCell ? 255 : 0);
        }
    }
    return base;
}

// One living quarters, laboratory, workshop and alien containment, three hangars.
constexpr std::array<const char *, 6> kStartingGrid = {"-- -- 16 17 -- --", "-- -- 18 19 -- --", "08 07 00 01 -- --",
                                                       "-- 04 03 02 -- --", "16 17 -- 16 17 --", "18 19 -- 18 19 --"};
constexpr int kLab = 6 * 3 + 3;
constexpr int kWorkshop = 6 * 3 + 2;
constexpr int kContainment = 6 * 2 + 0;
constexpr int kUpperHangar = 2; // its top-left square

skel::PlaceRecord place(std::uint8_t kind, int record, int number = 0)
{
    skel::PlaceRecord p;
    p.setKind(kind);
    p.setRecord(record);
    p.setNumber(number);
    return p;
}

skel::SoldierRecord soldier(const std::string &name, int rank, int base, int craft)
{
    skel::SoldierRecord s;
    std::copy(name.begin(), name.end(), s.bytes.begin() + skel::SoldierRecord::NameOffset);
    s.setRank(rank);
    s.setBaseLocation(base);
    s.setCraftLocation(craft);
    s.setPreviousCraftLocation(skel::SoldierRecord::NoLocation);
    return s;
}

// Two bases with their crafts, two soldiers and a live alien, all as the game expects:
// places 0 Vigil (base 1), 1 its Skyranger-1, 2 a UFO, 3 Marsh (base 2), 4 its Interceptor-1.
struct Campaign {
    std::array<skel::BaseRecord, 8> bases{};
    std::array<skel::SoldierRecord, 250> soldiers{};
    std::array<skel::ContainedAlienRecord, 50> aliens{};
    skel::SlotPlaces places;

    Campaign()
    {
        bases[0] = gridBase("Vigil", kStartingGrid);
        bases[0].setEngineers(5);
        bases[0].setScientists(6);
        bases[1] = gridBase("Marsh", kStartingGrid);
        for (std::size_t i = 2; i < bases.size(); ++i)
            bases[i].setInactive(1);
        for (auto &s : soldiers)
            s.setRank(skel::SoldierRecord::NoRank);
        soldiers[0] = soldier("Ann Lee", 1, 0, 1);
        soldiers[1] = soldier("Bo Kim", 0, 3, skel::SoldierRecord::NoLocation);
        aliens[0].setAlienRace(4);
        aliens[0].setAlienRank(6);
        aliens[0].setBaseIndex(0);
        places.year = 1999;
        places.places.emplace();
        places.crafts.emplace();
        for (auto &c : *places.crafts)
            c.setType(skel::SavedCraftRecord::NoCraft);
        (*places.places)[0] = place(skel::PlaceKind::Base, 0);
        (*places.places)[1] = place(skel::PlaceKind::Craft, 0, 1);
        (*places.places)[2] = place(skel::PlaceKind::Ufo, 1);
        (*places.places)[3] = place(skel::PlaceKind::Base, 1);
        (*places.places)[4] = place(skel::PlaceKind::Craft, 2, 1);
        addCraft(0, 0, 0); // a Skyranger at Vigil
        (*places.crafts)[1].setType(6);
        addCraft(2, 3, 3); // an Interceptor at Marsh
    }

    void addCraft(std::size_t record, int type, int basePlace)
    {
        (*places.crafts)[record].setType(type);
        (*places.crafts)[record].setBaseLocation(basePlace);
    }

    skel::SlotRecordsView view() const { return {bases, soldiers, aliens}; }
};

} // namespace

TEST_CASE("a soldier's base, craft, previous craft and missions are bytes 2 to 9")
{
    skel::SoldierRecord s;
    s.setBaseLocation(0x0105);
    s.setCraftLocation(skel::SoldierRecord::NoLocation);
    s.setPreviousCraftLocation(7);
    s.setMissions(-2);
    CHECK(ByteVector(s.bytes.begin() + 2, s.bytes.begin() + 10) ==
          ByteVector{0x05, 0x01, 0xFF, 0xFF, 0x07, 0x00, 0xFE, 0xFF});
    CHECK(s.missions() == -2);
    CHECK(std::count(s.bytes.begin(), s.bytes.end(), 0) == 68 - 7);
}

TEST_CASE("places name bases and crafts through their own files")
{
    Campaign c;
    const skel::SlotPlaces &p = c.places;
    CHECK(p.baseAt(0) == 0);
    CHECK(p.baseAt(3) == 1);
    CHECK_FALSE(p.baseAt(1)); // a craft's place
    CHECK_FALSE(p.baseAt(49));
    CHECK_FALSE(p.baseAt(0xFFFF));
    CHECK(p.craftAt(1) == 0);
    CHECK_FALSE(p.craftAt(2)); // a UFO
    CHECK(p.baseOfCraftAt(4) == 1);
    CHECK(p.craftName(1) == "Skyranger-1");
    CHECK(p.craftName(4) == "Interceptor-1");
    CHECK(p.craftName(0).empty());

    // A base whose record lies past the eight of base.dat, and a place without loc.dat.
    c.places.places->at(5) = place(skel::PlaceKind::Base, 8);
    CHECK_FALSE(c.places.baseAt(5));
    CHECK_FALSE(skel::SlotPlaces{}.baseAt(0));
}

TEST_CASE("the year, the places and the crafts are read from the slot's files when they are whole")
{
    TempDir dir;
    const skel::GameFolder folder(dir.path());
    Campaign c;
    skel::SaveInfoRecord info;
    info.setYear(1999);
    writeBytes(dir / "game_2/saveinfo.dat", ByteVector(info.bytes.begin(), info.bytes.end()));
    ByteVector places;
    for (const auto &p : *c.places.places)
        places.insert(places.end(), p.bytes.begin(), p.bytes.end());
    writeBytes(dir / "game_2/LOC.DAT", places);
    ByteVector crafts;
    for (const auto &craft : *c.places.crafts)
        crafts.insert(crafts.end(), craft.bytes.begin(), craft.bytes.end());
    crafts.pop_back(); // one byte short
    writeBytes(dir / "game_2/craft.dat", crafts);

    const skel::SlotPlaces read = skel::readSlotPlaces(folder, 2);
    CHECK(read.year == 1999);
    CHECK(read.places == c.places.places);
    CHECK_FALSE(read.crafts);
    CHECK_FALSE(read.craftAt(1));

    // A title file of the older, shorter kind has no date; an empty slot tells nothing.
    writeBytes(dir / "game_2/saveinfo.dat", ByteVector(27, 0x41));
    CHECK_FALSE(skel::readSlotPlaces(folder, 2).year);
    CHECK(skel::readSlotPlaces(folder, 5) == skel::SlotPlaces{});
}

TEST_CASE("the room of a base: people, scientists, engineers, aliens and crafts against what it has finished")
{
    Campaign c;
    skel::BaseSummary vigil = skel::summarizeBase(c.view(), c.places, 0);
    CHECK(vigil.soldiers == 1);
    CHECK(vigil.living.used == 12);
    CHECK(vigil.living.room == 50);
    CHECK(vigil.laboratories.used == 6);
    CHECK(vigil.laboratories.room == 50);
    CHECK(vigil.workshops.used == 5);
    CHECK(vigil.workshops.room == 50);
    CHECK(vigil.containment.used == 1);
    CHECK(vigil.containment.room == 10);
    CHECK(vigil.hangars.used == 1);
    CHECK(vigil.hangars.room == 3);

    // Squares being built hold nothing yet; a hangar counts once all four squares are done.
    c.bases[0].setConstructionDays(kLab, 4);
    c.bases[0].setConstructionDays(kUpperHangar + 7, 2);
    vigil = skel::summarizeBase(c.view(), c.places, 0);
    CHECK(vigil.laboratories.room == 0);
    CHECK(vigil.laboratories.over());
    CHECK(vigil.hangars.room == 2);

    // Without loc.dat nobody's base is known: the staff alone fill the living quarters.
    const skel::BaseSummary unknown = skel::summarizeBase(c.view(), skel::SlotPlaces{}, 0);
    CHECK_FALSE(unknown.soldiers);
    CHECK(unknown.living.used == 11);
    CHECK_FALSE(unknown.containment.used);
    CHECK_FALSE(unknown.hangars.used);
    CHECK_FALSE(unknown.hangars.over());
}

TEST_CASE("every finding of the slot check, each on a campaign that holds exactly it")
{
    struct Case {
        const char *name;
        std::function<void(Campaign &)> change;
        skel::FindingKind kind;
        std::string place;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"living space",
         [](Campaign &c) {
             c.bases[0].setEngineers(30);
             c.bases[0].setScientists(25);
         },
         skel::FindingKind::LivingSpace, "base 1 Vigil",
         "56 people live here (1 soldier, 30 engineers, 25 scientists), but its living quarters hold 50: the game "
         "hires and moves no one more here while it is full; build living quarters or move people to another base"},
        {"laboratory space", [](Campaign &c) { c.bases[0].setConstructionDays(kLab, 9); },
         skel::FindingKind::LaboratorySpace, "base 1 Vigil",
         "6 scientists, but its laboratories hold 0: the 6 scientists without laboratory space do no research"},
        {"workshop space", [](Campaign &c) { c.bases[0].setConstructionDays(kWorkshop, 3); },
         skel::FindingKind::WorkshopSpace, "base 1 Vigil",
         "5 engineers, but its workshops hold 0: the 5 engineers without workshop space make nothing"},
        {"alien containment", [](Campaign &c) { c.bases[0].setConstructionDays(kContainment, 2); },
         skel::FindingKind::AlienContainment, "base 1 Vigil",
         "1 live alien held here, but its alien containment holds 0: the game keeps no more live aliens than it "
         "holds, and lets the others die"},
        {"hangars",
         [](Campaign &c) {
             for (std::size_t record : {3, 4, 5})
                 c.addCraft(record, 3, 3);
         },
         skel::FindingKind::Hangars, "base 2 Marsh",
         "4 crafts are based here, but it has 3 finished hangars: the game keeps every craft in a hangar of its own "
         "at its base"},
        {"crew of another base", [](Campaign &c) { c.soldiers[1].setCraftLocation(1); },
         skel::FindingKind::CrewOfAnotherBase, "soldier 2 Bo Kim",
         "is at base 2 Marsh but in the crew of Skyranger-1 of base 1 Vigil: the game takes a craft's crew from the "
         "craft's base; take the soldier off the craft or move the soldier there"},
        {"a ranked soldier without a name",
         [](Campaign &c) { std::fill_n(c.soldiers[0].bytes.begin() + skel::SoldierRecord::NameOffset, 25, 0); },
         skel::FindingKind::NamelessSoldier, "soldier 1",
         "has the rank Squaddie but no name: the game counts it as a soldier without a name"},
        {"a facility with 255 days", [](Campaign &c) { c.bases[1].setConstructionDays(kLab, 255); },
         skel::FindingKind::Grid, "base 2 Marsh, square row 4 column 4",
         "Laboratory with 255 days, the days of an empty square: the game builds it for 255 more days; set its days "
         "to 0 to have it finished"},
        {"an empty square with 0 days", [](Campaign &c) { c.bases[1].setConstructionDays(0, 0); },
         skel::FindingKind::Grid, "base 2 Marsh, square row 1 column 1",
         "empty square with 0 days instead of 255: the game charges upkeep for it; set its days to 255"},
    };

    Campaign clean;
    CHECK(skel::checkSlot(clean.view(), clean.places).empty());
    for (const Case &test : cases) {
        CAPTURE(test.name);
        Campaign c;
        test.change(c);
        const auto findings = skel::checkSlot(c.view(), c.places);
        REQUIRE(findings.size() == 1);
        CHECK(findings[0].kind == test.kind);
        CHECK(skel::findingPlace(findings[0], c.view()) == test.place);
        CHECK(findings[0].text == test.text);
    }

    // An unused soldier, a fallen one and an unused base are none of the game's concern.
    Campaign unused;
    unused.soldiers[0].setRank(skel::SoldierRecord::NoRank);
    unused.soldiers[0].setCraftLocation(4);
    unused.bases[2].setConstructionDays(0, 0);
    CHECK(skel::checkSlot(unused.view(), unused.places).empty());
}

TEST_CASE("two spellings of one slot file are found, with the one the program uses")
{
#ifdef _WIN32
    skipBecause("two spellings", "a Windows folder cannot hold two names that differ only in case");
#else
    TempDir dir;
    writeBytes(dir / "game_1/soldier.dat", ByteVector(10));
    writeBytes(dir / "game_1/SOLDIER.DAT", ByteVector(10));
    writeBytes(dir / "game_1/BASE.DAT", ByteVector(10));
    const auto findings = skel::checkSlotSpellings(skel::GameFolder(dir.path()), 1);
    REQUIRE(findings.size() == 1);
    CHECK(findings[0].kind == skel::FindingKind::TwoSpellings);
    CHECK(findings[0].text == "game_1 holds SOLDIER.DAT and soldier.dat, one name in two spellings: this program "
                              "reads and writes soldier.dat, the game may read another; keep one of them");
    CHECK(skel::findingPlace(findings[0], {}).empty());
#endif
}

TEST_CASE("the game clock reads as a date, with the year from saveinfo.dat")
{
    struct Case {
        std::array<int, 5> clock; // month, weekday, day, hour, minute as the file holds them
        std::optional<int> year;
        std::string text;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {{3, 6, 10, 15, 48}, 1999, "Saturday, 10 April 1999, 15:48", {}},
        {{0, 5, 1, 12, 0}, 1999, "Friday, 1 January 1999, 12:00", {}},
        {{1, 2, 29, 0, 5}, 2000, "Tuesday, 29 February 2000, 00:05", {}},
        {{3, 6, 10, 15, 48}, std::nullopt, "Saturday, 10 April, 15:48", {}},
        {{3, 0, 10, 15, 48}, 1999, "Sunday, 10 April 1999, 15:48", {"10 April 1999 is a Saturday, not a Sunday"}},
        {{1, 1, 29, 9, 0}, 1999, "Monday, 29 February 1999, 09:00", {"February has no day 29"}},
        {{12, 7, 0, 24, 60},
         1999,
         "weekday 7, 0 month 12 1999, 24:60",
         {"there is no month 12: months count from 0 (January) to 11 (December)",
          "there is no weekday 7: weekdays count from 0 (Sunday) to 6 (Saturday)", "there is no day 0",
          "there is no hour 24: hours count from 0 to 23", "there is no minute 60: minutes count from 0 to 59"}},
    };
    for (const Case &test : cases) {
        CAPTURE(test.text);
        skel::GlobRecord glob;
        glob.setMonth(test.clock[0]);
        glob.setWeekday(test.clock[1]);
        glob.setDay(test.clock[2]);
        glob.setHour(test.clock[3]);
        glob.setMinute(test.clock[4]);
        const skel::GameDateText date = skel::describeGameDate(glob, test.year);
        CHECK(date.text == test.text);
        CHECK(date.problems == test.problems);
    }
    CHECK(skel::weekdayOf(1999, 0, 1) == 5); // a new game starts on a Friday
    CHECK(skel::daysInMonth(1900, 1) == 28);
}

TEST_CASE("check names each finding of a campaign's files by its base or soldier")
{
    TempDir dir;
    makeGame(dir.path());
    Campaign c;
    c.bases[0].setScientists(60);
    c.soldiers[1].setCraftLocation(1);
    const auto table = [](const auto &records) {
        ByteVector bytes;
        for (const auto &r : records)
            bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
        return bytes;
    };
    writeBytes(dir / "game_2/base.dat", table(c.bases));
    writeBytes(dir / "game_2/soldier.dat", table(c.soldiers));
    writeBytes(dir / "game_2/astore.dat", table(c.aliens));
    writeBytes(dir / "game_2/loc.dat", table(*c.places.places));
    writeBytes(dir / "game_2/craft.dat", table(*c.places.crafts));

    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int status = cli::runCompanion({"--game", dir.path().string(), "check", "2"}, out, err, in);
    CHECK(status == cli::ExitFinding);
    CHECK(err.str().empty());
    CHECK(out.str() ==
          "Game 2, base 1 Vigil: 66 people live here (1 soldier, 5 engineers, 60 scientists), but its living "
          "quarters hold 50: the game hires and moves no one more here while it is full; build living quarters or "
          "move people to another base\n"
          "Game 2, base 1 Vigil: 60 scientists, but its laboratories hold 50: the 10 scientists without laboratory "
          "space do no research\n"
          "Game 2, soldier 2 Bo Kim: is at base 2 Marsh but in the crew of Skyranger-1 of base 1 Vigil: the game "
          "takes a craft's crew from the craft's base; take the soldier off the craft or move the soldier there\n");
}
