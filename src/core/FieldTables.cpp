#include "core/FieldTables.h"

#include "core/BaseRecord.h"

#include <algorithm>

namespace skel {

const std::array<FieldChoice, 5> DifficultyChoices = {
    {{0, "Beginner"}, {1, "Experienced"}, {2, "Veteran"}, {3, "Genius"}, {4, "Superhuman"}}};

// Items 0 to 19 are the facility values themselves; the empty square is 255.
const std::array<FieldChoice, 21> FacilityChoices = {{
    {0, "Access Lift"},
    {1, "Living Quarters"},
    {2, "Laboratory"},
    {3, "Workshop"},
    {4, "Small Radar System"},
    {5, "Large Radar System"},
    {6, "Missile Defense"},
    {7, "General Stores"},
    {8, "Alien Containment"},
    {9, "Laser Defense"},
    {10, "Plasma Defense"},
    {11, "Fusion Ball Defense"},
    {12, "Grav Shield"},
    {13, "Mind Shield"},
    {14, "Psionic Laboratory"},
    {15, "Hyper-wave Decoder"},
    {16, "Hangar (Top Left)"},
    {17, "Hangar (Top Right)"},
    {18, "Hangar (Bottom Left)"},
    {19, "Hangar (Bottom Right)"},
    {BaseRecord::EmptyCell, "Empty"},
}};

const std::array<FieldChoice, 6> SoldierRankChoices = {
    {{0, "Rookie"}, {1, "Squaddie"}, {2, "Sergeant"}, {3, "Captain"}, {4, "Colonel"}, {5, "Commander"}}};

const std::array<FieldChoice, 12> SoldierArmorChoices = {{
    {0, "None"},
    {1, "Personal Armor"},
    {2, "Power Suit"},
    {3, "Flying Suit"},
    {4, "Sectoid"},
    {5, "Snakeman"},
    {6, "Ethereal"},
    {7, "Muton"},
    {8, "Floater"},
    {9, "Celatid"},
    {10, "Silacoid"},
    {11, "Chryssalid"},
}};

const std::array<FieldChoice, 2> GenderChoices = {{{0, "Male"}, {1, "Female"}}};

const std::array<FieldChoice, 4> AppearanceChoices = {{{0, "Blonde"}, {1, "Brown"}, {2, "Oriental"}, {3, "African"}}};

const std::array<FieldChoice, 12> AlienRaceChoices = {{
    {0, "-"},
    {1, "Sectoid"},
    {2, "Snakeman"},
    {3, "Ethereal"},
    {4, "Muton"},
    {5, "Floater"},
    {6, "Celatid"},
    {7, "Silacoid"},
    {8, "Chryssalid"},
    {9, "Reaper"},
    {10, "Sectopod"},
    {11, "Cyberdisc"},
}};

const std::array<FieldChoice, 8> AlienRankChoices = {{
    {0, "-"},
    {1, "Commander"},
    {2, "Leader"},
    {3, "Engineer"},
    {4, "Medic"},
    {5, "Navigator"},
    {6, "Soldier"},
    {7, "Terrorist"},
}};

const std::array<FieldChoice, 3> ResearchStatusChoices = {
    {{0, "Not yet researched"}, {2, "Researched"}, {3, "Available from begining of the game"}}};

const std::array<FieldChoice, 5> SizeClassChoices = {
    {{1, "Very Large"}, {2, "Large"}, {3, "Medium"}, {4, "Small"}, {5, "Very Small"}}};

// "None" is stored as 255.
const std::array<FieldChoice, 9> DamageTypeChoices = {{
    {0, "AP"},
    {1, "I"},
    {2, "HE"},
    {3, "Laser"},
    {4, "Plasma"},
    {5, "Stun"},
    {6, "Melee"},
    {7, "Acid"},
    {255, "None"},
}};

const std::array<FieldChoice, 3> GrenadeTypeChoices = {{{1, "Explosive"}, {2, "Proximity"}, {3, "Smoke"}}};

namespace {

// A check box ticked for exactly 1, storing 1 or 0.
const std::array<FieldChoice, 2> YesNo = {{{1, "true"}, {0, "false"}}};
// "Base Active?": a base is active when its inactive byte is 0.
const std::array<FieldChoice, 2> ActiveBase = {{{0, "true"}, {1, "false"}}};

constexpr FieldSpec byte(std::string_view key, std::uint16_t offset, std::string_view control,
                         std::optional<std::int64_t> max = std::nullopt, std::optional<std::int64_t> min = 0)
{
    return {.key = key, .offset = offset, .min = min, .max = max, .control = control};
}

constexpr FieldSpec word(std::string_view key, std::uint16_t offset, std::string_view control,
                         std::optional<std::int64_t> max = std::nullopt, std::optional<std::int64_t> min = 0)
{
    return {.key = key, .offset = offset, .width = 2, .min = min, .max = max, .control = control};
}

template <std::size_t N>
constexpr FieldSpec choice(std::string_view key, std::uint16_t offset, std::uint8_t width,
                           const std::array<FieldChoice, N> &choices, std::string_view control)
{
    return {.key = key,
            .kind = FieldKind::Choice,
            .offset = offset,
            .width = width,
            .choices = choices,
            .control = control};
}

constexpr FieldSpec flag(std::string_view key, std::uint16_t offset, std::string_view control,
                         const std::array<FieldChoice, 2> &values = YesNo)
{
    return {.key = key, .kind = FieldKind::Flag, .offset = offset, .choices = values, .control = control};
}

constexpr FieldSpec readOnlyName(std::uint16_t offset, std::uint8_t length, std::string_view control)
{
    return {.key = "name",
            .kind = FieldKind::Text,
            .offset = offset,
            .width = length,
            .control = control,
            .readOnly = true};
}

} // namespace

const std::array<std::string_view, 13> CraftRows = {
    "Skyranger",   "Lightning", "Avenger",   "Interceptor", "Firestorm",  "Small Scout", "Medium Scout",
    "Large Scout", "Abductor",  "Harvester", "Terror Ship", "Battleship", "Supply Ship"};

const std::array<std::string_view, 6> CraftWeaponRows = {"Stingray",    "Avalanche",    "Cannon",
                                                         "Fusion Ball", "Laser Cannon", "Plasma Cannon"};

const std::array<std::string_view, 4> ArmorRows = {"No armor", "Personal Armor", "Power Suit", "Flying Suit"};

const std::array<std::string_view, 4> RadarRows = {"Small Radar", "Large Radar", "Hyper-wave Decoder", "Aircraft"};

const std::array<std::string_view, 33> AlienStatsRows = {"Floater Soldier",
                                                         "Floater Navigator",
                                                         "Floater Medic",
                                                         "Floater Engineer",
                                                         "Floater Leader",
                                                         "Floater Commander",
                                                         "Reaper Terrorist",
                                                         "Sectoid Soldier",
                                                         "Sectoid Navigator",
                                                         "Sectoid Medic",
                                                         "Sectoid Engineer",
                                                         "Sectoid Leader",
                                                         "Sectoid Commander",
                                                         "Snakeman Soldier",
                                                         "Snakeman Navigator",
                                                         "Snakeman Engineer",
                                                         "Snakeman Leader",
                                                         "Snakeman Commander",
                                                         "Ethereal Soldier",
                                                         "Ethereal Leader",
                                                         "Ethereal Commander",
                                                         "Muton Soldier",
                                                         "Muton Navigator",
                                                         "Muton Engineer",
                                                         "Tank",
                                                         "Male Civilian",
                                                         "Female Civilian",
                                                         "Chryssalid Terrorist",
                                                         "Silacoid Terrorist",
                                                         "Celatid Terrorist",
                                                         "Sectopod Terrorist",
                                                         "Cyberdisc Terrorist",
                                                         "Hovertank"};

// The facility types are named as the facilities of a base's squares, the four squares
// of a hangar being one type.
const std::array<std::string_view, 17> FacilityTypeRows = [] {
    std::array<std::string_view, 17> rows{};
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        rows[i] = FacilityChoices[i].name;
    rows.back() = "Hangar";
    return rows;
}();

const std::array<std::string_view, 98> StoresRows = {"Engineer",
                                                     "Scientist",
                                                     "Stingray Launcher",
                                                     "Avalanche Launcher",
                                                     "Cannon",
                                                     "Fusion Ball Launcher",
                                                     "Laser Cannon",
                                                     "Plasma Beam",
                                                     "Stingray Missile",
                                                     "Avalanche Missile",
                                                     "Cannon Rounds",
                                                     "Fusion Balls",
                                                     "Tank/Cannon",
                                                     "Tank/Rocket Launcher",
                                                     "Tank/Laser Cannon",
                                                     "Hovertank/Plasma",
                                                     "Hovertank/Launcher",
                                                     "Pistol",
                                                     "Pistol Clip",
                                                     "Rifle",
                                                     "Rifle Clip",
                                                     "Heavy Cannon",
                                                     "HC-AP Ammo",
                                                     "HC-HE Ammo",
                                                     "HC-IN Ammo",
                                                     "Auto Cannon",
                                                     "AC-AP Ammo",
                                                     "AC-HE Ammo",
                                                     "AC-IN Ammo",
                                                     "Rocket Launcher",
                                                     "Small Rocket",
                                                     "Large Rocket",
                                                     "Incendiary Rocket",
                                                     "Laser Pistol",
                                                     "Laser Rifle",
                                                     "Heavy Laser",
                                                     "Grenade",
                                                     "Smoke Grenade",
                                                     "Proximity Grenade",
                                                     "High Explosive",
                                                     "Motion Scanner",
                                                     "Medi-Kit",
                                                     "Psi-Amp",
                                                     "Stun Rod",
                                                     "Electro Flare",
                                                     "empty",
                                                     "empty",
                                                     "empty",
                                                     "CORPSE",
                                                     "CORPSE & ARMOUR",
                                                     "CORPSE & POWER SUIT",
                                                     "Heavy Plasma",
                                                     "Heavy Plasma Clip",
                                                     "Plasma Rifle",
                                                     "Plasma Rifle Clip",
                                                     "Plasma Pistol",
                                                     "Plasma Pistol Clip",
                                                     "Blaster Launcher",
                                                     "Blaster Bomb",
                                                     "Small Launcher",
                                                     "Stun Bomb",
                                                     "Alien Grenade",
                                                     "Elerium-115",
                                                     "Mind Probe",
                                                     ">>UNDEFINED <<",
                                                     ">> empty <<",
                                                     ">> empty <<",
                                                     "Sectoid Corpse",
                                                     "Snakeman Corpse",
                                                     "Ethereal Corpse",
                                                     "Muton Corpse",
                                                     "Floater Corpse",
                                                     "Celatid Corpse",
                                                     "Silacoid Corpse",
                                                     "Chryssalid Corpse",
                                                     "Reaper Corpse",
                                                     "Sectopod Corpse",
                                                     "Cyberdisc Corpse",
                                                     "Hovertank Corpse",
                                                     "Tank Corpse",
                                                     "Male Civilian Corpse",
                                                     "Female Civilian Corpse",
                                                     "UFO Power Source",
                                                     "UFO Navigation",
                                                     "UFO Construction",
                                                     "Alien Food",
                                                     "Alien Reproduction",
                                                     "Alien Entertainment",
                                                     "Alien Surgery",
                                                     "Examination Room",
                                                     "Alien Alloys",
                                                     "Alien Habitat",
                                                     "Personal Armor",
                                                     "Power Suit",
                                                     "Flying Suit",
                                                     "HWP Cannon Shell",
                                                     "HWP Rockets",
                                                     "HWP Fusion Bomb"};

const std::array<UfopaediaCategory, 9> UfopaediaCategories = {{
    {"Craft and Armament", 11},
    {"Heavy Weapons Platforms", 5},
    {"Weapons and Equipment", 20},
    {"Alien Artifacts", 13},
    {"Base Facilities", 17},
    {"Alien Life Forms", 22},
    {"Alien Research", 11},
    {"UFO Components", 9},
    {"UFOs", 8},
}};

const std::array<std::string_view, 116> UfopaediaEntries = {
    // Craft and Armament
    "Skyranger", "Lightning", "Avenger", "Interceptor", "Firestorm", "Stingray Launcher", "Avalanche Launcher",
    "Cannon", "Fusion Ball Launcher", "Laser Cannon", "Plasma Beam",
    // Heavy Weapons Platforms
    "Tank/Cannon", "Tank/Rocket Launcher", "Tank/Rocket Launcher", "Hovertank/Plasma", "Hovertank/Launcher",
    // Weapons and Equipment
    "Personal Armor", "Power Suit", "Flying Suit", "Pistol", "Rifle", "Heavy Cannon", "Auto Cannon", "Rocket Launcher",
    "Laser Pistol", "Laser Rifle", "Heavy Laser", "Grenade", "Smoke Grenade", "Proximity Grenade", "High Explosive",
    "Motion Scanner", "Medi-Kit", "Psi-Amp", "Stun Rod", "Electro Flare",
    // Alien Artifacts
    "Heavy Plasma", "Heavy Plasma Clip", "Plasma Rifle", "Plasma Rifle Clip", "Plasma Pistol", "Plasma Pistol Clip",
    "Blaster Launcher", "Blaster Bomb", "Small Launcher", "Stun Bomb", "Alien Grenade", "Elerium-115", "Mind Probe",
    // Base Facilities
    "Access Lift", "Living Quarters", "Laboratory", "Workshop", "Small Radar System", "Large Radar System",
    "Missile Defense", "General Stores", "Alien Containment", "Laser Defense", "Plasma Defense", "Fusion Ball Defense",
    "Grav Shield", "Mind Shield", "Psionic Laboratory", "Hyper-wave Decoder", "Hangar",
    // Alien Life Forms
    "Sectoid", "Sectoid Corpse", "Snakeman", "Snakeman Corpse", "Ethereal", "Ethereal Corpse", "Muton", "Muton Corpse",
    "Floater", "Floater Corpse", "Celatid", "Celatid Corpse", "Silacoid", "Silacoid Corpse", "Chryssalid",
    "Chryssalid Corpse", "Reaper", "Reaper Corpse", "Sectopod", "Sectopod Corpse", "Cyberdisc", "Cyberdisc Corpse",
    // Alien Research
    "Alien Origins", "Martian Solution", "Cydonia or Bust", "Alien Research", "Alien Harvest", "Alien Abduction",
    "Alien Infiltration", "Alien Base", "Alien Terror", "Alien Retailiation", "Alien Supply",
    // UFO Components
    "UFO Power Source", "UFO Navigation", "UFO Construction", "Alien Food", "Alien Reproduction", "Alien Entertainment",
    "Alien Surgery", "Examination Room", "Alien Alloys",
    // UFOs
    "Small Scout", "Medium Scout", "Large Scout", "Harvester", "Abductor", "Terror Ship", "Battleship", "Supply Ship"};

// Funds are kept as the signed number the player typed: a save in debt holds a negative amount.
const std::array<FieldSpec, 1> FundsFields = {{
    {.key = "funds",
     .offset = 0x00,
     .width = 4,
     .isSigned = true,
     .max = 2000000000,
     .typed = 10,
     .control = "veFunds"},
}};

const std::array<FieldSpec, 5> DateFields = {{
    {.key = "month", .offset = 0x00, .width = 4, .max = 12, .control = "veDateMonth"},
    {.key = "weekday", .offset = 0x04, .width = 4, .max = 6, .control = "veDateWeekday"},
    {.key = "day", .offset = 0x08, .width = 4, .max = 31, .control = "veDateDays"},
    {.key = "hour", .offset = 0x0C, .width = 4, .max = 24, .control = "veDateHours"},
    {.key = "minute", .offset = 0x10, .width = 4, .max = 60, .control = "veDateMin"},
}};

const std::array<FieldSpec, 1> DifficultyFields = {{
    choice("difficulty", 0x3C, 4, DifficultyChoices, "cbSaveGameDifficulty"),
}};

const std::array<FieldSpec, 7> FacilityTypeFields = {{
    {.key = "price", .offset = 0x02, .width = 2, .max = 32767, .control = "veFacilPrice"},
    {.key = "days_to_build", .offset = 0x04, .max = 255, .control = "veFacilDaysToBuild"},
    {.key = "upkeep", .offset = 0x05, .max = 255, .control = "veFacilUpkeep"},
    {.key = "capacity", .offset = 0x06, .max = 255, .control = "veFacilCapacity"},
    {.key = "defense_strength", .offset = 0x08, .width = 2, .max = 32767, .control = "veFacilDefStrength"},
    {.key = "defense_hit_ratio", .offset = 0x0A, .max = 100, .control = "veFacilDefHitRatio"},
    {.key = "build_flag", .offset = 0x0C, .max = 255, .control = "veFacilBuildFlag"},
}};

const std::array<FieldSpec, 10> BaseFields = {{
    {.key = "name",
     .kind = FieldKind::Text,
     .offset = BaseRecord::NameOffset,
     .width = BaseRecord::NameLength,
     .control = "eBaseName"},
    {.key = "short_range_detection",
     .offset = 0x10,
     .width = 2,
     .min = 0,
     .max = 100,
     .typed = 3,
     .control = "veBaseShort"},
    {.key = "long_range_detection",
     .offset = 0x12,
     .width = 2,
     .min = 0,
     .max = 100,
     .typed = 3,
     .control = "veBaseLong"},
    {.key = "hyperwave_detection",
     .offset = 0x14,
     .width = 2,
     .min = 0,
     .max = 100,
     .typed = 3,
     .control = "veBaseHyper"},
    flag("active", 0x120, "cBaseActive", ActiveBase),
    {.key = "facilities",
     .kind = FieldKind::Choice,
     .offset = 0x16,
     .choices = FacilityChoices,
     .control = "cbBaseFacility",
     .shape = FieldShape::Grid,
     .count = BaseRecord::CellCount,
     .columns = BaseRecord::GridSide},
    {.key = "days",
     .offset = 0x3A,
     .min = 0,
     .max = 255,
     .typed = 3,
     .control = "veBaseDays",
     .shape = FieldShape::Grid,
     .count = BaseRecord::CellCount,
     .columns = BaseRecord::GridSide},
    // Engineers and scientists are the first two rows of the stores list.
    {.key = "engineers", .offset = 0x5E, .min = 0, .max = 9999, .typed = 4, .control = "veBaseStoresAmount"},
    {.key = "scientists", .offset = 0x5F, .min = 0, .max = 9999, .typed = 4, .control = "veBaseStoresAmount"},
    {.key = "stores",
     .offset = 0x60,
     .width = 2,
     .isSigned = true,
     .min = 0,
     .max = 9999,
     .typed = 4,
     .control = "veBaseStoresAmount",
     .shape = FieldShape::Named,
     .count = BaseRecord::StoreItemCount,
     .rowNames = std::span<const std::string_view>(StoresRows).subspan(2),
     .firstRow = 2},
}};

const std::array<FieldSpec, 28> SoldierFields = {{
    readOnlyName(0x10, 25, "eSoldierName"),
    choice("rank", 0x00, 2, SoldierRankChoices, "cbSoldierRank"),
    byte("time_units", 0x2A, "veSoldierInitTU", 250),
    byte("time_units_improved", 0x35, "veSoldierImpTU", 250),
    byte("health", 0x2B, "veSoldierInitHealth", 250),
    byte("health_improved", 0x36, "veSoldierImpHealth", 250),
    byte("energy", 0x2C, "veSoldierInitEnergy", 250),
    byte("energy_improved", 0x37, "veSoldierImpEnergy", 250),
    byte("reactions", 0x2D, "veSoldierInitReactions", 250),
    byte("reactions_improved", 0x38, "veSoldierImpReactions", 250),
    byte("strength", 0x2E, "veSoldierInitStrength", 250),
    byte("strength_improved", 0x39, "veSoldierImpStrength", 250),
    byte("firing_accuracy", 0x2F, "veSoldierInitFiringAcc", 250),
    byte("firing_accuracy_improved", 0x3A, "veSoldierImpFiringAcc", 250),
    byte("throwing_accuracy", 0x30, "veSoldierInitThrowingAcc", 250),
    byte("throwing_accuracy_improved", 0x3B, "veSoldierImpThrowingAcc", 250),
    byte("melee_accuracy", 0x31, "veSoldierInitMeleeAcc", 250),
    byte("melee_accuracy_improved", 0x3C, "veSoldierImpMeleeAcc", 250),
    byte("bravery", 0x34, "veSoldierInitBravery", 11),
    byte("bravery_improved", 0x3D, "veSoldierImpBravery", 9),
    byte("psi_skill", 0x33, "veSoldierPsiSkill", 250),
    byte("psi_strength", 0x32, "veSoldierPsiStrength", 250),
    word("kills", 0x0A, "veSoldierKills", 32000),
    word("recovery", 0x0C, "veSoldierRecovery", 32000),
    choice("armor", 0x3E, 1, SoldierArmorChoices, "cbSoldierArmor"),
    choice("gender", 0x42, 1, GenderChoices, "cbSoldierGender"),
    choice("appearance", 0x43, 1, AppearanceChoices, "cbSoldierAppearance"),
    flag("in_psi_training", 0x40, "cSoldierPsiTraining"),
}};

const std::array<FieldSpec, 3> ContainedAlienFields = {{
    choice("race", 0x00, 1, AlienRaceChoices, "cbAlienRace"),
    choice("rank", 0x01, 1, AlienRankChoices, "cbAlienRank"),
    byte("base_index", 0x02, "veAliensBase", 32767, std::nullopt),
}};

const std::array<FieldSpec, 3> UfopaediaFields = {{
    byte("category", 0x00, "veSavedUPCat", std::nullopt, std::nullopt),
    byte("sub_index", 0x02, "veSavedUPSub", std::nullopt, std::nullopt),
    choice("status", 0x08, 1, ResearchStatusChoices, "rgSavedUPStatus"),
}};

const std::array<FieldSpec, 13> CraftFields = {{
    word("maximum_speed", 0x06, "veCraftMaximumSpeed", std::nullopt, std::nullopt),
    word("acceleration", 0x08, "veCraftAcceleration", std::nullopt, std::nullopt),
    word("fuel_capacity", 0x0A, "veCraftFuel", std::nullopt, std::nullopt),
    word("weapon_pods", 0x04, "veCraftWeaponPods", std::nullopt, std::nullopt),
    word("damage_capacity", 0x0C, "veCraftDamageCap", std::nullopt, std::nullopt),
    word("cargo_space", 0x18, "veCraftCargoCap", std::nullopt, std::nullopt),
    word("hwp_capacity", 0x1A, "veCraftHWPCap", std::nullopt, std::nullopt),
    {.key = "points", .offset = 0x02, .width = 2, .isSigned = true, .control = "veCraftPoints"},
    choice("size_class", 0x0E, 2, SizeClassChoices, "cbCraftSize"),
    word("ufo_firing_interval", 0x10, "veCraftUfoFiring", std::nullopt, std::nullopt),
    word("ufo_score_worth", 0x12, "veCraftUfoScore", std::nullopt, std::nullopt),
    word("ufo_weapon_range", 0x14, "veCraftUfoRange", std::nullopt, std::nullopt),
    word("ufo_weapon_damage", 0x16, "veCraftUfoDamage", std::nullopt, std::nullopt),
}};

namespace {
constexpr FieldSpec craftWeaponWord(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return {.key = key, .offset = offset, .width = 2, .typed = 4, .control = control};
}
constexpr FieldSpec armorWord(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return {.key = key, .offset = offset, .width = 2, .min = 0, .max = 32000, .typed = 5, .control = control};
}
} // namespace

const std::array<FieldSpec, 6> CraftWeaponFields = {{
    craftWeaponWord("range", 0x02, "veCraftWeaponRange"),
    craftWeaponWord("hit_ratio", 0x04, "veCraftWeaponHitRatio"),
    craftWeaponWord("reload_time", 0x0A, "veCraftWeaponReload"),
    craftWeaponWord("damage", 0x06, "veCraftWeaponDamage"),
    craftWeaponWord("ammo", 0x0C, "veCraftWeaponAmmo"),
    craftWeaponWord("ammo_type", 0x10, "veCraftWeaponAmmoType"),
}};

const std::array<FieldSpec, 5> ArmorFields = {{
    armorWord("front", 0x00, "veArmorFront"),
    armorWord("left", 0x02, "veArmorLeft"),
    armorWord("right", 0x04, "veArmorRight"),
    armorWord("rear", 0x06, "veArmorRear"),
    armorWord("under", 0x08, "veArmorUnder"),
}};

const std::array<FieldSpec, 1> RadarFields = {{
    word("detection_range", 0x00, "veRadarRange", 32000),
}};

const std::array<FieldSpec, 27> AlienStatsFields = {{
    byte("race", 0x00, "veAlienStatRace", 255),
    byte("rank", 0x01, "veAlienStatRank", 255),
    byte("time_units", 0x04, "veAlienStatTU", 255),
    byte("health", 0x05, "veAlienStatHealth", 255),
    byte("stamina", 0x06, "veAlienStatStamina", 255),
    byte("strength", 0x08, "veAlienStatStrength", 255),
    byte("reactions", 0x07, "veAlienStatReactions", 255),
    byte("firing_accuracy", 0x09, "veAlienStatFiringAcc", 255),
    byte("throwing_accuracy", 0x0A, "veAlienStatThrowingAcc", 255),
    byte("melee", 0x0B, "veAlienStatMelee", 255),
    byte("bravery", 0x1E, "veAlienStatBravery", 255),
    byte("psionic_skill", 0x1C, "veAlienStatPsiSkill", 255),
    byte("psionic_strength", 0x1D, "veAlienStatPsiStrength", 255),
    flag("flying", 0x03, "cAlienStatFlying"),
    byte("front_armor", 0x0C, "veAlienStatFrontArmor", 255),
    byte("left_armor", 0x0D, "veAlienStatLeftArmor", 255),
    byte("right_armor", 0x0E, "veAlienStatRightArmor", 255),
    byte("rear_armor", 0x0F, "veAlienStatRearArmor", 255),
    byte("under_armor", 0x10, "veAlienStatUnderArmor", 255),
    byte("energy_recharge", 0x12, "veAlienStatEnergyRecharge", 255),
    byte("motion_scanner_size", 0x1F, "veAlienStatMotionScannerSize", 255),
    byte("damage_modifiers", 0x1B, "veAlienStatDamageModifiers", 255),
    byte("corpse_type", 0x22, "veAlienStatCorpseType", 255),
    byte("victory_points", 0x24, "veAlienStatVictoryPoints", 255),
    byte("aggression", 0x25, "veAlienStatAggression", 255),
    byte("intelligence", 0x26, "veAlienStatIntelligence", 255),
    byte("size", 0x23, "veAlienStatSize", 255),
}};

namespace {
constexpr FieldSpec objectByte(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return byte(key, offset, control, std::nullopt, std::nullopt);
}
} // namespace

const std::array<FieldSpec, 29> ObjectFields = {{
    readOnlyName(0x00, 20, "eName"),
    choice("ammo_damage_type", 0x1F, 1, DamageTypeChoices, "cbAmmoDamageType"),
    objectByte("accuracy_auto", 0x20, "veAccAuto"),
    objectByte("accuracy_snap", 0x21, "veAccSnap"),
    objectByte("accuracy_aimed", 0x22, "veAccAimed"),
    objectByte("tu_auto", 0x23, "veTUAuto"),
    objectByte("tu_snap", 0x24, "veTUSnap"),
    objectByte("tu_aimed", 0x25, "veTUAimed"),
    objectByte("damage", 0x16, "veAvgWeapStr"),
    objectByte("clip_size", 0x26, "veClipSize"),
    objectByte("weight", 0x2B, "veWeight"),
    objectByte("ammo_1", 0x1A, "veAmmo1"),
    objectByte("ammo_2", 0x1B, "veAmmo2"),
    objectByte("ammo_3", 0x1C, "veAmmo3"),
    objectByte("inventory_x_size", 0x18, "veInvXSize"),
    objectByte("inventory_y_size", 0x19, "veInvYSize"),
    objectByte("tu_melee_attack", 0x29, "veTUsForMeleeAttack"),
    objectByte("melee_accuracy", 0x28, "veMeleeAccuracy"),
    objectByte("explosion_to_destroy", 0x2A, "veExplosionToDestroy"),
    objectByte("scoring_points", 0x35, "veScoringPoints"),
    objectByte("display_priority", 0x17, "veDisplayPriority"),
    choice("grenade_type", 0x2C, 1, GrenadeTypeChoices, "cbGrenadeType"),
    flag("weapon", 0x2F, "cWeapon"),
    flag("shoots", 0x2E, "cIsShoots"),
    flag("non_waypoint_weapon", 0x30, "cNonWaypointWeapon"),
    flag("two_handed", 0x32, "cTwohanded"),
    flag("ammo", 0x31, "cAmmo"),
    flag("blaster_launcher", 0x33, "cBlaster"),
    flag("alien_artifact", 0x34, "cAlien"),
}};

const std::array<FieldTable, 14> AllFieldTables = {{
    {"funds", FundsFields},
    {"date", DateFields},
    {"difficulty", DifficultyFields},
    {"facility type", FacilityTypeFields},
    {"base", BaseFields},
    {"soldier", SoldierFields},
    {"containment entry", ContainedAlienFields},
    {"UFOpaedia entry", UfopaediaFields},
    {"craft", CraftFields},
    {"craft weapon", CraftWeaponFields},
    {"armor", ArmorFields},
    {"radar", RadarFields},
    {"alien", AlienStatsFields},
    {"object", ObjectFields},
}};

FieldRange fieldRange(const FieldSpec &field)
{
    const int bits = 8 * field.width;
    FieldRange range = field.isSigned
                           ? FieldRange{-(std::int64_t(1) << (bits - 1)), (std::int64_t(1) << (bits - 1)) - 1}
                           : FieldRange{0, (std::int64_t(1) << bits) - 1};
    if (field.min)
        range.min = std::max(range.min, *field.min);
    if (field.max)
        range.max = std::min(range.max, *field.max);
    if (field.typed > 0 && field.typed < 19) {
        // A field that takes `typed` characters takes that many digits, or a sign and one fewer.
        std::int64_t most = 1;
        for (int i = 0; i < field.typed; ++i)
            most *= 10;
        range.max = std::min(range.max, most - 1);
        range.min = std::max(range.min, -(most / 10 - 1));
    }
    return range;
}

std::int64_t readFieldNumber(const FieldSpec &field, const std::uint8_t *record, std::size_t index)
{
    const std::uint8_t *at = record + field.offset + index * field.width;
    std::uint64_t u = 0;
    for (int i = field.width - 1; i >= 0; --i)
        u = (u << 8) | at[i];
    if (field.isSigned && field.width < 8 && (u >> (8 * field.width - 1)) != 0)
        return std::int64_t(u) - (std::int64_t(1) << (8 * field.width));
    return std::int64_t(u);
}

void writeFieldNumber(const FieldSpec &field, std::uint8_t *record, std::int64_t value, std::size_t index)
{
    std::uint8_t *at = record + field.offset + index * field.width;
    auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < field.width; ++i, u >>= 8)
        at[i] = static_cast<std::uint8_t>(u & 0xFFu);
}

const FieldChoice *choiceOfValue(const FieldSpec &field, std::int64_t value)
{
    const auto it = std::find_if(field.choices.begin(), field.choices.end(),
                                 [&](const FieldChoice &c) { return c.value == value; });
    return it == field.choices.end() ? nullptr : &*it;
}

const FieldChoice *choiceOfName(const FieldSpec &field, std::string_view name)
{
    const auto it =
        std::find_if(field.choices.begin(), field.choices.end(), [&](const FieldChoice &c) { return c.name == name; });
    return it == field.choices.end() ? nullptr : &*it;
}

const std::array<RenamedRow, 12> RenamedRows = {{
    {"Fusion-Ball", "Fusion Ball"},
    {"Hyper-Wave Decoder", "Hyper-wave Decoder"},
    {"Laboratories", "Laboratory"},
    {"Missile Defenses", "Missile Defense"},
    {"Laser Defenses", "Laser Defense"},
    {"Plasma Defenses", "Plasma Defense"},
    {"Fusion Ball Defenses", "Fusion Ball Defense"},
    {"Psionic Lab", "Psionic Laboratory"},
    {"Personal Armour", "Personal Armor"},
    {"Auto-Cannon", "Auto Cannon"},
    {"Medi-kit", "Medi-Kit"},
    {"Electro-flare", "Electro Flare"},
}};

std::string_view currentRowName(std::string_view name)
{
    for (const RenamedRow &row : RenamedRows) {
        if (row.before == name)
            return row.now;
    }
    return name;
}

std::string fieldWords(std::string_view key)
{
    std::string words(key);
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
}

} // namespace skel
