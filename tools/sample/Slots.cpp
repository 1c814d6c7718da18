#include "Slots.h"

#include "core/BaseCheck.h"
#include "core/PlaceRecords.h"
#include "core/SlotFiles.h"
#include "core/SlotRecords.h"
#include "core/SoldierRecords.h"
#include "core/UfopaediaRecord.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>

namespace sample {

namespace {

// A 6 x 6 grid written row by row: a facility number, or "--" for an empty cell.
using GridRows = std::array<std::string_view, 6>;

struct Construction {
    int row;
    int column;
    int days; // a hangar is given by its top-left quarter and covers all four
};

struct StoreCount {
    int item; // store item number 0..95
    int count;
};

// Store item numbers of the items the sample bases hold.
enum StoreItem {
    StingrayLauncher = 0,
    CannonItem = 2,
    StingrayMissile = 6,
    CannonRounds = 8,
    PistolItem = 15,
    PistolClip = 16,
    RifleItem = 17,
    RifleClip = 18,
    HeavyCannon = 19,
    HcApAmmo = 20,
    HcHeAmmo = 21,
    AutoCannon = 23,
    AcApAmmo = 24,
    RocketLauncher = 27,
    SmallRocket = 28,
    LargeRocket = 29,
    LaserPistol = 31,
    LaserRifle = 32,
    GrenadeItem = 34,
    SmokeGrenade = 35,
    ProximityGrenade = 36,
    HighExplosive = 37,
    MotionScanner = 38,
    MediKit = 39,
    ElectroFlare = 42,
    PlasmaRifle = 51,
    PlasmaRifleClip = 52,
    Elerium = 60,
    SectoidCorpse = 65,
    UfoPowerSource = 80,
    AlienAlloys = 88,
    PersonalArmour = 90,
};

struct BasePlan {
    std::string_view name;
    GridRows grid;
    std::vector<Construction> constructions;
    std::array<int, 3> detection; // short range, long range, hyper-wave
    int engineers;
    int scientists;
    std::vector<StoreCount> stores;
};

constexpr int AccessLift = 0;
constexpr int HangarTopLeft = 16;
constexpr int HangarBottomRight = 19;

// Checks that a grid could have been built in the game: one access lift, hangars as whole
// 2 x 2 blocks of their four quarters, and every facility reached from the lift through its
// neighbours. The editor takes any grid; the sample's own should all be buildable.
void checkBuildable(const BaseRecord &r, std::string_view name)
{
    auto fail = [&](const std::string &why) { throw std::logic_error("base \"" + std::string(name) + "\": " + why); };
    constexpr int side = BaseRecord::GridSide;
    int lift = -1;
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const int value = r.facility(cell);
        if (value == BaseRecord::EmptyCell)
            continue;
        if (value > HangarBottomRight)
            fail("cell " + std::to_string(cell) + " holds no facility");
        if (value == AccessLift) {
            if (lift >= 0)
                fail("more than one access lift");
            lift = cell;
        }
        if (value >= HangarTopLeft) {
            // The quarter's place in its hangar, and the top-left cell of that hangar.
            const int quarter = value - HangarTopLeft;
            const int row = cell / side - quarter / 2;
            const int column = cell % side - quarter % 2;
            if (row < 0 || column < 0 || row + 1 >= side || column + 1 >= side)
                fail("hangar quarter at cell " + std::to_string(cell) + " sticks out of the grid");
            for (int q = 0; q < 4; ++q)
                if (r.facility(side * (row + q / 2) + column + q % 2) != HangarTopLeft + q)
                    fail("hangar at cell " + std::to_string(side * row + column) + " is not a whole 2 x 2 block");
        }
    }
    if (lift < 0)
        fail("no access lift");
    std::set<int> reached{lift};
    std::vector<int> open{lift};
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        const int row = cell / side;
        const int column = cell % side;
        for (const auto &[dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int nr = row + dr;
            const int nc = column + dc;
            const int next = side * nr + nc;
            if (nr < 0 || nc < 0 || nr >= side || nc >= side || r.facility(next) == BaseRecord::EmptyCell)
                continue;
            if (reached.insert(next).second)
                open.push_back(next);
        }
    }
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell)
        if (r.facility(cell) != BaseRecord::EmptyCell && !reached.count(cell))
            fail("cell " + std::to_string(cell) + " is not connected to the access lift");
}

// How a slot fills what is not in use. The game's own saves: unused base records are zero,
// recruits' bravery bytes run 5 to 9. The sample's first slots keep their own older shape
// (unused bases with every cell marked empty, bravery up to 10), which the tests know byte
// for byte. Bases in use are built the game's way in every slot.
enum class Shape { Sample, Game };

// A base in use as the game keeps it: 255 days on every empty square, 0 on a finished
// facility, the remaining days on one under construction.
BaseRecord baseRecord(const BasePlan &plan)
{
    BaseRecord r;
    putText(r.bytes, BaseRecord::NameOffset, BaseRecord::NameLength, plan.name);
    r.setShortRange(plan.detection[0]);
    r.setLongRange(plan.detection[1]);
    r.setHyperWave(plan.detection[2]);
    for (int row = 0; row < BaseRecord::GridSide; ++row) {
        const std::string_view line = plan.grid[static_cast<std::size_t>(row)];
        for (int column = 0; column < BaseRecord::GridSide; ++column) {
            const std::string_view cell = line.substr(static_cast<std::size_t>(3 * column), 2);
            const int value = cell == "--" ? BaseRecord::EmptyCell : (cell[0] - '0') * 10 + (cell[1] - '0');
            const int index = BaseRecord::GridSide * row + column;
            r.setFacility(index, value);
            if (value == BaseRecord::EmptyCell)
                r.setConstructionDays(index, BaseRecord::EmptyCellDays);
        }
    }
    checkBuildable(r, plan.name);
    for (const Construction &c : plan.constructions) {
        const int cell = BaseRecord::GridSide * c.row + c.column;
        // A facility, or a hangar by its top-left quarter; never an empty square.
        if (r.facility(cell) > HangarTopLeft)
            throw std::logic_error("construction in \"" + std::string(plan.name) + "\" at cell " +
                                   std::to_string(cell) + " is on no facility or hangar's top-left quarter");
        const int size = r.facility(cell) == HangarTopLeft ? 2 : 1;
        for (int dr = 0; dr < size; ++dr)
            for (int dc = 0; dc < size; ++dc)
                r.setConstructionDays(cell + BaseRecord::GridSide * dr + dc, c.days);
    }
    r.setEngineers(plan.engineers);
    r.setScientists(plan.scientists);
    for (const StoreCount &s : plan.stores)
        r.setStoreCount(s.item, s.count);
    r.setInactive(0);
    // Bytes 289-291 belong to no field; they get values so that keeping them can be checked.
    r.bytes[0x121] = 0x01;
    r.bytes[0x122] = static_cast<std::uint8_t>(plan.engineers);
    return r;
}

// A base record after the last base in use. The game keeps it all zero but its inactive
// byte; a zero grid reads as 36 access lifts, which is what those bytes say.
BaseRecord unusedBase(Shape shape)
{
    BaseRecord r;
    if (shape == Shape::Sample)
        for (int cell = 0; cell < BaseRecord::CellCount; ++cell)
            r.setFacility(cell, BaseRecord::EmptyCell);
    r.setInactive(1);
    return r;
}

// The base every new game starts with: lift, three hangars, quarters, laboratory,
// workshop, stores and a small radar.
BasePlan newGameBase(std::string_view name)
{
    return {name,
            {"-- -- 16 17 -- --", //
             "-- -- 18 19 -- --", //
             "-- 07 00 01 -- --", //
             "-- 04 03 02 -- --", //
             "16 17 -- 16 17 --", //
             "18 19 -- 18 19 --"},
            {},
            {10, 0, 0},
            10,
            10,
            {{StingrayLauncher, 1},
             {CannonItem, 2},
             {StingrayMissile, 25},
             {CannonRounds, 40},
             {PistolItem, 2},
             {PistolClip, 8},
             {RifleItem, 2},
             {RifleClip, 8},
             {HeavyCannon, 1},
             {HcApAmmo, 6},
             {AutoCannon, 1},
             {AcApAmmo, 6},
             {RocketLauncher, 1},
             {SmallRocket, 4},
             {GrenadeItem, 5},
             {SmokeGrenade, 5}}};
}

constexpr int UfopaediaEntries = 116;

// First record number of each of the nine categories, and one past the last.
constexpr std::array<int, 10> UfopaediaGroupStarts{1, 12, 17, 37, 50, 67, 89, 100, 109, 117};

// Entries open to a new game: the starting crafts, their weapons, the tanks, the
// starting equipment and the basic facilities.
const std::set<int> StartingEntries{1,  4,  6,  8,  12, 13, 20, 21, 22, 23, 24, 28, 29, 30,
                                    31, 32, 33, 36, 50, 51, 52, 53, 54, 55, 56, 57, 58, 66};

std::vector<UfopaediaRecord> ufopaediaTable(const std::set<int> &researched)
{
    std::vector<UfopaediaRecord> table;
    for (int group = 0; group + 1 < static_cast<int>(UfopaediaGroupStarts.size()); ++group) {
        const int first = UfopaediaGroupStarts[static_cast<std::size_t>(group)];
        const int next = UfopaediaGroupStarts[static_cast<std::size_t>(group + 1)];
        for (int n = first; n < next; ++n) {
            UfopaediaRecord r;
            r.setCategory(group);
            r.setSubIndex(n - first);
            if (StartingEntries.count(n))
                r.setStatus(UfopaediaRecord::AvailableAtStart);
            else if (researched.count(n))
                r.setStatus(UfopaediaRecord::Researched);
            else
                r.setStatus(UfopaediaRecord::NotResearched);
            // Bytes the editor does not show get values too, to be kept through every write.
            r.bytes[0x04] = static_cast<std::uint8_t>(n);
            r.bytes[0x06] = static_cast<std::uint8_t>(1 + n % 3);
            r.bytes[0x0A] = static_cast<std::uint8_t>(group == 5 && (n - first) % 2 == 0 ? 1 : 0);
            table.push_back(r);
        }
    }
    return table;
}

Buffer ufopaediaBytes(const std::set<int> &researched)
{
    Buffer out;
    for (const UfopaediaRecord &r : ufopaediaTable(researched))
        append(out, r.bytes);
    expectSize(out, UfopaediaFile.recordSize * UfopaediaFile.count, UfopaediaFile.name);
    return out;
}

struct GameDate {
    int year;
    int month; // 1..12
    int day;
    int hour;
    int minute;
};

struct AlienCaptive {
    int race;
    int rank;
    int base;
};

struct SlotPlan {
    int slot;
    std::string_view title; // empty: the folder gets no "saveinfo.dat"
    std::int64_t funds;
    GameDate date;
    int difficulty;
    std::uint64_t seed;
    std::vector<BasePlan> bases;
    std::set<int> researched;   // UFOpaedia record numbers researched besides the starting ones
    int soldiers;               // named soldier records
    int veterancy;              // 0 new game .. 3 late game
    std::set<int> deadSoldiers; // record numbers
    int psiTrainee;             // record number, 0 for none
    std::vector<AlienCaptive> captives;
    Shape shape = Shape::Sample;
    // Saved by the DOS edition: upper-case names, every file of a geoscape save, and an
    // "iglob.dat" without the difficulty word at its end.
    bool dosSave = false;
};

// Whole months since the start of a new game on 1 January 1999.
int monthsPlayed(const GameDate &d)
{
    return (d.year - 1999) * 12 + d.month - 1;
}

Buffer makeSaveInfo(const SlotPlan &plan)
{
    SaveInfoRecord record;
    setLe16(record.bytes, 0x00, 1);
    putText(record.bytes, SaveInfoRecord::TitleOffset, SaveInfoRecord::TitleLength, plan.title);
    // The game's own summary of when the save was made, the month counted from 0 as in
    // "iglob.dat"; the last word is 0 for a save made on the globe.
    record.setYear(plan.date.year);
    record.setMonth(plan.date.month - 1);
    record.setDay(plan.date.day);
    record.setHour(plan.date.hour);
    record.setMinute(plan.date.minute);
    Buffer out;
    append(out, record.bytes);
    return out;
}

Buffer makeLiglob(const SlotPlan &plan)
{
    FundsRecord funds;
    funds.setFunds(plan.funds);
    // After the funds: 36 monthly figures, those of the months played filled.
    Bytes<144> months{};
    Rng rng(plan.seed ^ 0x11);
    const int played = std::min(monthsPlayed(plan.date), 36);
    for (int m = 0; m < played; ++m)
        setLe32(months, static_cast<std::size_t>(4 * m), 1000 * rng.range(-250, 1400));
    Buffer out;
    append(out, funds.bytes);
    append(out, months);
    expectSize(out, FundsFileGameSize, FundsFile.name);
    return out;
}

Buffer makeIglob(const SlotPlan &plan)
{
    GlobRecord glob;
    glob.setMonth(plan.date.month - 1);
    glob.setWeekday(weekdayOf(plan.date.year, plan.date.month, plan.date.day));
    glob.setDay(plan.date.day);
    glob.setHour(plan.date.hour);
    glob.setMinute(plan.date.minute);
    // Bytes 20-59 belong to no field: the seconds (a multiple of 5), then small running counts.
    glob.set<fields::glob::second>(5 * (plan.date.minute % 12));
    const int played = monthsPlayed(plan.date);
    const std::array<int, 9> counters{
        played * 4 + 3, played * 2 + 1, played + 1, 1 + played / 3, 5 + played, 2, 30, 15 + played % 7, 1};
    for (std::size_t i = 0; i < counters.size(); ++i)
        setLe32(glob.bytes, 0x18 + 4 * i, counters[i]);
    glob.setDifficulty(plan.difficulty);
    Buffer out;
    append(out, glob.bytes);
    // The DOS edition's "iglob.dat" ends before the difficulty word.
    if (plan.dosSave)
        out.resize(GlobRecord::DosLength);
    expectSize(out, plan.dosSave ? GlobRecord::DosLength : GlobFile.recordSize, GlobFile.name);
    return out;
}

Buffer makeBases(const SlotPlan &plan)
{
    Buffer out;
    for (std::size_t i = 0; i < BaseFile.count; ++i)
        append(out, i < plan.bases.size() ? baseRecord(plan.bases[i]).bytes : unusedBase(plan.shape).bytes);
    expectSize(out, BaseFile.recordSize * BaseFile.count, BaseFile.name);
    return out;
}

struct FacilityValues {
    int price; // thousands
    int daysToBuild;
    int upkeep; // thousands
    int capacity;
    int defenseStrength;
    int defenseHitRatio;
};

// Access Lift .. Hangar, in the order of "facil.dat".
constexpr auto FacilityTypes = std::to_array<FacilityValues>({
    {300, 1, 4, 0, 0, 0},       // Access Lift
    {400, 16, 10, 50, 0, 0},    // Living Quarters
    {750, 26, 30, 50, 0, 0},    // Laboratory
    {800, 32, 35, 50, 0, 0},    // Workshop
    {500, 12, 10, 0, 0, 0},     // Small Radar System
    {800, 25, 15, 0, 0, 0},     // Large Radar System
    {200, 16, 5, 0, 500, 50},   // Missile Defense
    {150, 10, 5, 50, 0, 0},     // General Stores
    {400, 18, 15, 10, 0, 0},    // Alien Containment
    {400, 24, 10, 0, 600, 60},  // Laser Defense
    {600, 34, 12, 0, 900, 70},  // Plasma Defense
    {800, 34, 14, 0, 1200, 80}, // Fusion Ball Defense
    {1200, 38, 15, 0, 0, 0},    // Grav Shield
    {1300, 33, 50, 0, 0, 0},    // Mind Shield
    {750, 24, 16, 10, 0, 0},    // Psionic Laboratory
    {1400, 26, 35, 0, 0, 0},    // Hyper-wave Decoder
    {200, 25, 25, 1, 0, 0},     // Hangar
});
static_assert(FacilityTypes.size() == 17);

// A facility type can be built once its UFOpaedia entry (records 50 to 66) is open.
Buffer makeFacilityTypes(const SlotPlan &plan)
{
    Buffer out;
    for (std::size_t i = 0; i < FacilityTypes.size(); ++i) {
        const FacilityValues &v = FacilityTypes[i];
        const int entry = 50 + static_cast<int>(i);
        FacilityTypeRecord r;
        r.set<fields::facilityType::size>(i == 16 ? 2 : 1);
        r.setPrice(v.price);
        r.setDaysToBuild(v.daysToBuild);
        r.setUpkeep(v.upkeep);
        r.setCapacity(v.capacity);
        r.setDefenseStrength(v.defenseStrength);
        r.setDefenseHitRatio(v.defenseHitRatio);
        r.setBuildFlag(StartingEntries.count(entry) || plan.researched.count(entry) ? 1 : 0);
        append(out, r.bytes);
    }
    expectSize(out, FacilityTypeFile.recordSize * FacilityTypeFile.count, FacilityTypeFile.name);
    return out;
}

// Soldier names are Windows-1252, like every name in the game's files.
constexpr std::array<std::string_view, 20> MaleNames{
    "Viktor", "James", "Hiroshi",   "Ahmed", "Lars", "Carlos", "Dmitri", "Pierre", "Kwame", "Tomasz",
    "Rafael", "Sean",  "J\xFCrgen", "Mikko", "Ivan", "Andre",  "Kenji",  "Omar",   "Felix", "Ren\xE9"};
constexpr std::array<std::string_view, 12> FemaleNames{"Anna",  "Yuki",  "Sofia", "Amara",  "Ingrid", "Chlo\xE9",
                                                       "Maria", "Leila", "Hana",  "Zo\xEB", "Nadia",  "Elena"};
constexpr std::array<std::string_view, 20> FamilyNames{"Kowalski", "Okafor",  "Tanaka",     "Lindqvist", "Moreau",
                                                       "Petrov",   "Silva",   "Brennan",    "Haddad",    "Novak",
                                                       "Mensah",   "Schmidt", "\xC1lvarez", "Fischer",   "Costa",
                                                       "Nakamura", "Duarte",  "Okonkwo",    "Byrne",     "Lef\xE8vre"};

template <std::size_t N> std::string_view pick(const std::array<std::string_view, N> &names, Rng &rng)
{
    return names[static_cast<std::size_t>(rng.range(0, static_cast<int>(N) - 1))];
}

// A soldier with recruit statistics and, with experience, kills, missions and gains.
// A name not yet given to another soldier of the same save.
std::string soldierName(Rng &rng, int gender, std::set<std::string> &usedNames)
{
    for (;;) {
        std::string name = std::string(gender == 0 ? pick(MaleNames, rng) : pick(FemaleNames, rng)) + " " +
                           std::string(pick(FamilyNames, rng));
        if (usedNames.insert(name).second)
            return name;
    }
}

// The places of "loc.dat" and the crafts of "craft.dat" of a slot, as the game allots them
// while a campaign goes on: each base, then the crafts of its finished hangars (a Skyranger
// first, then Interceptors), with a UFO seen in between, so that a base's place is not its
// record number. The soldiers, the crafts and the live aliens name their bases by place.
struct Geoscape {
    std::vector<int> basePlaces; // by base record
    std::vector<int> transports; // by base record: the place of its Skyranger, or -1
    std::vector<int> crews;      // by base record: soldiers aboard its Skyranger so far
    std::array<PlaceRecord, PlaceCount> places{};
    std::array<SavedCraftRecord, SavedCraftCount> crafts{};
};

constexpr int SkyrangerType = 0;
constexpr int InterceptorType = 3;
constexpr int MediumScoutType = 6;
constexpr int SkyrangerCrew = 14;

Geoscape makeGeoscape(const SlotPlan &plan)
{
    Geoscape world;
    for (SavedCraftRecord &craft : world.crafts)
        craft.setType(SavedCraftRecord::NoCraft);
    Rng rng(plan.seed ^ 0x10C);
    std::size_t place = 0;
    std::size_t craft = 0;
    std::array<int, 5> numbers{}; // the next name number of each X-COM craft type
    const auto addPlace = [&](int kind, std::size_t record) {
        if (place >= world.places.size())
            throw std::logic_error("slot " + std::to_string(plan.slot) + " has more places than loc.dat holds");
        PlaceRecord &p = world.places[place];
        p.setKind(kind);
        p.setRecord(static_cast<std::int64_t>(record));
        p.setLongitude(rng.range(0, 2879));
        p.setLatitude(rng.range(-600, 600));
        return static_cast<int>(place++);
    };
    for (std::size_t b = 0; b < plan.bases.size(); ++b) {
        const int basePlace = addPlace(PlaceKind::Base, b);
        world.basePlaces.push_back(basePlace);
        world.transports.push_back(-1);
        world.crews.push_back(0);
        const BaseRecord base = baseRecord(plan.bases[b]);
        const int hangars = finishedFacilities(base, Facility::HangarTopLeft);
        for (int h = 0; h < hangars; ++h) {
            const int type = h == 0 ? SkyrangerType : InterceptorType;
            world.crafts[craft].setType(type);
            world.crafts[craft].setBaseLocation(basePlace);
            const int craftPlace = addPlace(PlaceKind::Craft, craft++);
            world.places[static_cast<std::size_t>(craftPlace)].setNumber(++numbers[static_cast<std::size_t>(type)]);
            if (type == SkyrangerType)
                world.transports.back() = craftPlace;
        }
        // A UFO seen while the base was being built.
        world.crafts[craft].setType(MediumScoutType + static_cast<int>(b % 3));
        addPlace(PlaceKind::Ufo, craft++);
    }
    return world;
}

Buffer placeBytes(const Geoscape &world)
{
    Buffer out;
    for (const PlaceRecord &p : world.places)
        append(out, p.bytes);
    return out;
}

Buffer craftBytes(const Geoscape &world)
{
    Buffer out;
    for (const SavedCraftRecord &c : world.crafts)
        append(out, c.bytes);
    return out;
}

SoldierRecord soldierRecord(Rng &rng, const SlotPlan &plan, const std::vector<int> &homes, Geoscape &world,
                            std::set<std::string> &usedNames)
{
    const int veterancy = plan.veterancy;
    SoldierRecord s;
    const int gender = rng.percent(75) ? 0 : 1;
    const std::string name = soldierName(rng, gender, usedNames);
    putText(s.bytes, SoldierRecord::NameOffset, SoldierRecord::NameLength, name);

    // Ranks follow missions: most soldiers stay rookies, squaddies or sergeants.
    const int missions = veterancy == 0 ? 0 : rng.range(0, 8 * veterancy);
    s.setRank(missions == 0 ? 0 : std::min((missions + rng.range(0, 5)) / 7, 5));
    // The soldier's base and craft as places of "loc.dat": most fly with their base's Skyranger.
    const auto home =
        static_cast<std::size_t>(homes[static_cast<std::size_t>(rng.range(0, static_cast<int>(homes.size()) - 1))]);
    s.setBaseLocation(world.basePlaces[home]);
    const bool aboard = rng.percent(60) && world.transports[home] >= 0 && world.crews[home] < SkyrangerCrew;
    world.crews[home] += aboard ? 1 : 0;
    s.setCraftLocation(aboard ? world.transports[home] : SoldierRecord::NoLocation);
    s.setPreviousCraftLocation(SoldierRecord::NoLocation);
    s.setMissions(missions);
    s.setKills(std::min(missions * rng.range(0, 3) / 2, 40));
    s.setRecovery(missions > 0 && rng.percent(20) ? rng.range(1, 30) : 0);

    s.setInitTU(rng.range(50, 60));
    s.setInitHealth(rng.range(25, 40));
    s.setInitEnergy(rng.range(40, 70));
    s.setInitReactions(rng.range(30, 60));
    s.setInitStrength(rng.range(20, 40));
    s.setInitFiringAcc(rng.range(40, 70));
    s.setInitThrowingAcc(rng.range(50, 80));
    s.setInitMeleeAcc(rng.range(20, 40));
    s.setPsiStrength(rng.range(0, 100));
    s.setPsiSkill(0);
    s.setInitBravery(rng.range(5, plan.shape == Shape::Game ? 9 : 10));

    // Gains grow with missions and stay below the game's caps.
    auto gain = [&](int initial, int cap, int perMission) {
        return std::min(cap - initial, missions * rng.range(0, perMission));
    };
    s.setImpTU(gain(s.initTU(), 80, 2));
    s.setImpHealth(gain(s.initHealth(), 60, 1));
    s.setImpEnergy(gain(s.initEnergy(), 100, 2));
    s.setImpReactions(gain(s.initReactions(), 100, 2));
    s.setImpStrength(gain(s.initStrength(), 70, 1));
    s.setImpFiringAcc(gain(s.initFiringAcc(), 120, 3));
    s.setImpThrowingAcc(gain(s.initThrowingAcc(), 120, 2));
    s.setImpMeleeAcc(gain(s.initMeleeAcc(), 120, 2));
    s.setImpBravery(missions > 3 && rng.percent(50) ? 1 : 0);

    s.setArmor(veterancy == 0 ? 0 : rng.range(std::max(0, veterancy - 2), veterancy));
    s.setInPsiTraining(0);
    s.setGender(gender);
    s.setAppearance(rng.range(0, 3));
    // Byte 41 belongs to no field; some soldiers get a 1 there.
    s.bytes[0x29] = static_cast<std::uint8_t>(missions > 6 && rng.percent(30) ? 1 : 0);
    return s;
}

SoldierRecord unusedSoldier()
{
    SoldierRecord s;
    s.setRank(SoldierRecord::NoRank);
    return s;
}

// The bases a soldier may live at, by index: as in the game, only a base with finished
// living quarters houses soldiers.
std::vector<int> soldierHomes(const SlotPlan &plan)
{
    constexpr int livingQuarters = 1;
    std::vector<int> homes;
    for (std::size_t i = 0; i < plan.bases.size(); ++i) {
        const BaseRecord base = baseRecord(plan.bases[i]);
        bool housing = false;
        for (int cell = 0; cell < BaseRecord::CellCount; ++cell)
            housing = housing || (base.facility(cell) == livingQuarters && base.constructionDays(cell) == 0);
        if (housing)
            homes.push_back(static_cast<int>(i));
    }
    if (homes.empty())
        throw std::logic_error("no base of slot " + std::to_string(plan.slot) + " can house soldiers");
    return homes;
}

Buffer makeSoldiers(const SlotPlan &plan, Geoscape &world)
{
    Rng rng(plan.seed ^ 0x50);
    const std::vector<int> homes = soldierHomes(plan);
    std::set<std::string> usedNames;
    Buffer out;
    for (int n = 1; n <= static_cast<int>(SoldierFile.count); ++n) {
        if (n > plan.soldiers) {
            append(out, unusedSoldier().bytes);
            continue;
        }
        SoldierRecord s = soldierRecord(rng, plan, homes, world, usedNames);
        if (n == plan.psiTrainee) {
            s.setInPsiTraining(1);
            s.setPsiStrength(std::max<int>(s.psiStrength(), 70));
            s.setPsiSkill(plan.veterancy * 12);
        }
        if (plan.deadSoldiers.count(n)) {
            // The fallen keep their names and statistics but lose their rank.
            s.setRank(SoldierRecord::NoRank);
            s.setRecovery(0);
        }
        append(out, s.bytes);
    }
    expectSize(out, SoldierFile.recordSize * SoldierFile.count, SoldierFile.name);
    return out;
}

Buffer makeContainment(const SlotPlan &plan, const Geoscape &world)
{
    Buffer out;
    for (std::size_t i = 0; i < ContainedAlienFile.count; ++i) {
        ContainedAlienRecord r;
        if (i < plan.captives.size()) {
            r.setAlienRace(plan.captives[i].race);
            r.setAlienRank(plan.captives[i].rank);
            r.setBaseIndex(world.basePlaces.at(static_cast<std::size_t>(plan.captives[i].base)));
        }
        append(out, r.bytes);
    }
    expectSize(out, ContainedAlienFile.recordSize * ContainedAlienFile.count, ContainedAlienFile.name);
    return out;
}

// The files of a geoscape save that the editor never touches, beside its own eight: record
// sizes and counts of the sample's making; the first `used` records carry small numbers,
// the rest are zero, as in a save whose tables are partly filled.
struct OtherSaveFile {
    std::string_view name;
    std::size_t recordSize;
    std::size_t count;
    std::size_t used;
};

constexpr auto OtherSaveFiles = std::to_array<OtherSaveFile>({
    {"ACTS.DAT", 2, 216, 60},    {"AKNOW.DAT", 1, 110, 40},    {"BPROD.DAT", 2, 80, 12},    {"CRAFT.DAT", 104, 50, 6},
    {"DIPLOM.DAT", 36, 16, 16},  {"INTER.DAT", 4, 12, 2},      {"LEASE.DAT", 8, 4, 1},      {"LOC.DAT", 20, 50, 10},
    {"MISDATA.DAT", 12, 60, 8},  {"MISSIONS.DAT", 12, 40, 4},  {"PRODUCT.DAT", 12, 100, 3}, {"PROJECT.DAT", 4, 60, 4},
    {"PURCHASE.DAT", 8, 100, 2}, {"RESEARCH.DAT", 22, 94, 30}, {"SCORE.DAT", 4, 144, 24},   {"TRANSFER.DAT", 8, 100, 2},
    {"UIGLOB.DAT", 2, 97, 20},   {"XBASES.DAT", 16, 8, 1},     {"ZONAL.DAT", 1, 100, 60},
});
// A geoscape save holds 27 files: the editor's eight and these.
static_assert(OtherSaveFiles.size() + 8 == 27);

Buffer makeOtherSaveFile(const SlotPlan &plan, std::size_t index)
{
    const OtherSaveFile &file = OtherSaveFiles[index];
    Rng rng(plan.seed ^ (0xF00 + index));
    Buffer out(file.recordSize * file.count, 0);
    for (std::size_t i = 0; i < file.recordSize * file.used; ++i)
        out[i] = static_cast<std::uint8_t>(rng.percent(35) ? rng.range(1, 60) : 0);
    return out;
}

void writeSlot(const fs::path &root, const SlotPlan &plan)
{
    // The DOS edition writes every name in upper case.
    auto named = [&](std::string_view name) { return plan.dosSave ? upperCase(name) : std::string(name); };
    const fs::path folder = root / named(std::string(SlotFolderPrefix) + std::to_string(plan.slot));
    fs::create_directories(folder);
    if (plan.title.empty())
        fs::remove(folder / named(SaveInfoFileName));
    else
        writeFile(folder / named(SaveInfoFileName), makeSaveInfo(plan));
    writeFile(folder / named(FundsFile.name), makeLiglob(plan));
    writeFile(folder / named(GlobFile.name), makeIglob(plan));
    writeFile(folder / named(BaseFile.name), makeBases(plan));
    writeFile(folder / named(FacilityTypeFile.name), makeFacilityTypes(plan));
    writeFile(folder / named(UfopaediaFile.name), ufopaediaBytes(plan.researched));
    Geoscape world = makeGeoscape(plan);
    writeFile(folder / named(SoldierFile.name), makeSoldiers(plan, world));
    writeFile(folder / named(ContainedAlienFile.name), makeContainment(plan, world));
    // Only a save of the game holds the files beyond the editor's own: a DOS save all of them.
    if (plan.dosSave) {
        for (std::size_t i = 0; i < OtherSaveFiles.size(); ++i) {
            const std::string_view name = OtherSaveFiles[i].name;
            if (name == upperCase(PlaceFileName))
                writeFile(folder / name, placeBytes(world));
            else if (name == upperCase(CraftFileName))
                writeFile(folder / name, craftBytes(world));
            else
                writeFile(folder / name, makeOtherSaveFile(plan, i));
        }
    }
}

// Race numbers of the containment file; its ranks are the Rank numbers above.
enum CaptiveRace {
    SectoidRace = 1,
    SnakemanRace,
    EtherealRace,
    MutonRace,
    FloaterRace,
    CelatidRace,
    SilacoidRace,
    ChryssalidRace,
    ReaperRace,
    SectopodRace,
    CyberdiscRace
};

SlotPlan operationNightfall()
{
    return {.slot = 1,
            .title = "Operation Nightfall",
            .funds = 4'250'000,
            .date = {1999, 10, 14, 15, 42},
            .difficulty = 2,
            .seed = 0x0001'4E49'4748'5446ull,
            .bases = {{"Alpha Station",
                       {"-- -- 16 17 -- --", //
                        "-- -- 18 19 -- --", //
                        "08 07 00 01 02 --", //
                        "14 04 03 02 01 --", //
                        "16 17 05 16 17 --", //
                        "18 19 -- 18 19 --"},
                       {{2, 4, 9}, {3, 4, 4}},
                       {20, 20, 0},
                       18,
                       19,
                       {{StingrayLauncher, 2},
                        {CannonItem, 1},
                        {StingrayMissile, 32},
                        {CannonRounds, 40},
                        {RifleItem, 6},
                        {RifleClip, 22},
                        {HeavyCannon, 2},
                        {HcApAmmo, 9},
                        {RocketLauncher, 2},
                        {SmallRocket, 7},
                        {LaserRifle, 4},
                        {GrenadeItem, 14},
                        {SmokeGrenade, 6},
                        {MediKit, 3},
                        {SectoidCorpse, 3},
                        {AlienAlloys, 12}}}},
            .researched = {10, 17, 25, 26, 59, 64, 67, 68, 75, 76, 100, 101, 108, 109, 110},
            .soldiers = 14,
            .veterancy = 1,
            .deadSoldiers = {6},
            .psiTrainee = 11,
            .captives = {{SectoidRace, Soldier, 0}, {FloaterRace, Navigator, 0}}};
}

SlotPlan secondFront()
{
    return {.slot = 2,
            .title = "Second Front",
            .funds = 6'830'500,
            .date = {2000, 3, 8, 6, 5},
            .difficulty = 3,
            .seed = 0x0002'5345'434F'4E44ull,
            .bases = {{"Kestrel Point",
                       {"16 17 16 17 -- --", //
                        "18 19 18 19 -- --", //
                        "09 07 00 01 01 --", //
                        "05 04 03 02 02 --", //
                        "16 17 08 03 06 --", //
                        "18 19 -- -- -- --"},
                       {{4, 4, 7}},
                       {20, 20, 0},
                       32,
                       40,
                       {{StingrayLauncher, 3},
                        {StingrayMissile, 36},
                        {PistolItem, 4},
                        {PistolClip, 12},
                        {RifleItem, 8},
                        {RifleClip, 30},
                        {AutoCannon, 3},
                        {AcApAmmo, 18},
                        {LaserPistol, 6},
                        {LaserRifle, 10},
                        {HighExplosive, 5},
                        {ProximityGrenade, 8},
                        {MotionScanner, 2},
                        {PlasmaRifle, 2},
                        {PlasmaRifleClip, 7},
                        {Elerium, 38},
                        {UfoPowerSource, 1},
                        {PersonalArmour, 9}}},
                      {"Cape Meridian",
                       {"-- -- -- -- -- --", //
                        "-- 16 17 -- -- --", //
                        "-- 18 19 -- -- --", //
                        "-- 01 00 07 -- --", //
                        "-- -- 04 -- -- --", //
                        "-- -- -- -- -- --"},
                       {{1, 1, 14}, {3, 1, 6}, {3, 3, 3}},
                       {10, 0, 0},
                       0, // no one lives here before its living quarters are built
                       0,
                       {{RifleItem, 4}, {RifleClip, 10}, {GrenadeItem, 6}, {ElectroFlare, 3}}}},
            .researched = {2,  10, 11, 17, 18, 25, 26, 27, 37, 38,  39,  40,  48,  59,  60,  64,  67,  68, 69,
                           70, 73, 74, 75, 76, 78, 89, 92, 93, 100, 101, 102, 103, 108, 109, 110, 111, 112},
            .soldiers = 19,
            .veterancy = 2,
            .deadSoldiers = {3},
            .psiTrainee = 15,
            .captives = {{SectoidRace, Leader, 0},
                         {SnakemanRace, Engineer, 0},
                         {FloaterRace, Medic, 0},
                         {CelatidRace, Terrorist, 0}}};
}

SlotPlan cydoniaEve()
{
    std::set<int> researched;
    for (int n = 1; n <= UfopaediaEntries; ++n)
        researched.insert(n);
    for (int n : {13, 14, 46, 63, 91, 98, 115})
        researched.erase(n);
    return {.slot = 3,
            .title = "Cydonia Eve",
            .funds = -356'000,
            .date = {2000, 11, 27, 22, 31},
            .difficulty = 4,
            .seed = 0x0003'4359'444F'4E49ull,
            .bases = {{"Orion Keep",
                       {"16 17 16 17 15 --", //
                        "18 19 18 19 13 --", //
                        "08 07 00 01 02 14", //
                        "05 04 03 02 01 12", //
                        "16 17 11 03 10 --", //
                        "18 19 09 06 07 --"},
                       {{3, 5, 21}},
                       {20, 20, 100},
                       40,
                       40,
                       {{CannonItem, 1},
                        {LaserPistol, 8},
                        {LaserRifle, 14},
                        {HighExplosive, 12},
                        {MediKit, 6},
                        {PlasmaRifle, 11},
                        {PlasmaRifleClip, 40},
                        {Elerium, 27},
                        {UfoPowerSource, 3},
                        {AlienAlloys, 33},
                        {PersonalArmour, 4}}},
                      {"Tundra Watch",
                       {"-- -- 16 17 -- --", //
                        "-- -- 18 19 -- --", //
                        "-- 07 00 01 05 --", //
                        "-- 04 03 02 -- --", //
                        "-- 16 17 08 -- --", //
                        "-- 18 19 -- -- --"},
                       {},
                       {20, 20, 0},
                       20,
                       16,
                       {{StingrayMissile, 18}, {LargeRocket, 6}, {PlasmaRifle, 3}, {PlasmaRifleClip, 12}}},
                      {"Coral Reach",
                       {"-- -- -- -- -- --", //
                        "-- -- -- -- -- --", //
                        "-- -- 00 01 -- --", //
                        "-- -- 16 17 -- --", //
                        "-- -- 18 19 -- --", //
                        "-- -- -- -- -- --"},
                       {{2, 3, 11}, {3, 2, 20}},
                       {0, 0, 0},
                       0, // no one lives here before its living quarters are built
                       0,
                       {{RifleClip, 5}}}},
            .researched = researched,
            .soldiers = 24,
            .veterancy = 3,
            .deadSoldiers = {19},
            .psiTrainee = 8,
            .captives = {{EtherealRace, Commander, 0},
                         {MutonRace, Soldier, 1},
                         {ChryssalidRace, Terrorist, 0},
                         {ReaperRace, Terrorist, 1},
                         {SectoidRace, Commander, 0}}};
}

// Slot 7: a game saved on its first day whose title file went missing.
SlotPlan untitledNewGame()
{
    return {.slot = 7,
            .title = "",
            .funds = 4'153'000,
            .date = {1999, 1, 1, 12, 0},
            .difficulty = 0,
            .seed = 0x0007'4E45'5747'414Dull,
            .bases = {newGameBase("Highland")},
            .researched = {},
            .soldiers = 8,
            .veterancy = 0,
            .deadSoldiers = {},
            .psiTrainee = 0,
            .captives = {}};
}

// Slot 4: a campaign in its eighth month, saved by the DOS edition and copied into the Gold
// folder, shaped as the game keeps its files: four bases with squares under construction,
// a roster with losses, a few live aliens in containment.
SlotPlan realCampaign()
{
    return {.slot = 4,
            .title = "Real campaign (DOS save)",
            .funds = 2'874'000,
            .date = {1999, 8, 23, 9, 17},
            .difficulty = 1, // not in a DOS save's "iglob.dat"
            .seed = 0x0004'5245'414C'4341ull,
            .bases = {{"Vigil Rock",
                       {"16 17 16 17 -- --", //
                        "18 19 18 19 -- --", //
                        "08 07 00 01 02 --", //
                        "05 04 03 02 01 --", //
                        "16 17 -- 03 06 --", //
                        "18 19 -- -- -- --"},
                       {{4, 4, 13}},
                       {20, 20, 0},
                       22,
                       30,
                       {{StingrayLauncher, 2},
                        {CannonItem, 1},
                        {StingrayMissile, 28},
                        {CannonRounds, 35},
                        {RifleItem, 9},
                        {RifleClip, 26},
                        {HeavyCannon, 2},
                        {HcApAmmo, 8},
                        {HcHeAmmo, 4},
                        {LaserRifle, 6},
                        {GrenadeItem, 12},
                        {MediKit, 2},
                        {Elerium, 14},
                        {AlienAlloys, 9},
                        {PersonalArmour, 5}}},
                      {"Saltmarsh",
                       {"-- -- 16 17 -- --", //
                        "-- -- 18 19 -- --", //
                        "-- 07 00 01 05 --", //
                        "-- 04 03 02 -- --", //
                        "16 17 08 -- -- --", //
                        "18 19 -- -- -- --"},
                       {{2, 4, 24}, {4, 2, 9}},
                       {10, 0, 0},
                       12,
                       10,
                       {{StingrayLauncher, 1},
                        {StingrayMissile, 16},
                        {RifleItem, 4},
                        {RifleClip, 12},
                        {AutoCannon, 1},
                        {AcApAmmo, 6},
                        {GrenadeItem, 8},
                        {ElectroFlare, 4}}},
                      {"Ember Ridge",
                       {"-- -- -- -- -- --", //
                        "-- -- 16 17 -- --", //
                        "-- -- 18 19 -- --", //
                        "-- 01 00 07 -- --", //
                        "-- 02 04 -- -- --", //
                        "-- -- -- -- -- --"},
                       {{4, 1, 13}, {1, 2, 6}},
                       {10, 0, 0},
                       0, // its engineers wait for the workshop still to be built
                       0,
                       {{RifleItem, 2}, {RifleClip, 6}, {PistolItem, 2}, {PistolClip, 4}}},
                      {"Polar Gate",
                       {"-- -- -- -- -- --", //
                        "-- -- -- -- -- --", //
                        "-- -- 00 04 -- --", //
                        "-- -- 01 -- -- --", //
                        "-- -- -- -- -- --", //
                        "-- -- -- -- -- --"},
                       {{2, 3, 11}, {3, 2, 15}},
                       {0, 0, 0},
                       0,
                       0,
                       {}}},
            .researched = {2, 10, 11, 17, 25, 26, 27, 37, 38, 59, 60, 64, 67, 68, 69, 70, 75, 76, 100, 101, 108, 109},
            .soldiers = 38,
            .veterancy = 2,
            .deadSoldiers = {4, 9, 17, 26, 31},
            .psiTrainee = 0,
            .captives = {{MutonRace, Navigator, 0}, {FloaterRace, Soldier, 0}, {SnakemanRace, Engineer, 0}},
            .shape = Shape::Game,
            .dosSave = true};
}

std::vector<SlotPlan> slotPlans()
{
    return {operationNightfall(), secondFront(), cydoniaEve(), realCampaign(), untitledNewGame()};
}

} // namespace

BaseRecord newGameBaseRecord()
{
    return baseRecord(newGameBase(""));
}

Buffer newGameUfopaedia()
{
    return ufopaediaBytes({});
}

void writeSlots(const fs::path &root, bool dosSaves)
{
    for (SlotPlan plan : slotPlans()) {
        plan.dosSave = plan.dosSave || dosSaves;
        writeSlot(root, plan);
    }
}

} // namespace sample
