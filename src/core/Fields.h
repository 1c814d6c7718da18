#pragma once
// Every field of the records the program reads or writes, each described once: its
// position, width and signedness in its record, the limits the window's field enforces,
// its name and the names of its values. The typed records read and write through these
// descriptions; the field tables the companion walks, the window's editors and the
// sample game take them from here. Offsets are in hex, from the start of the record.

#include "core/FieldSpec.h"

#include <array>

namespace skel {

// The facility value of a base square without a facility.
inline constexpr std::uint8_t EmptyFacilityCell = 0xFF;

// Drop-down and radio items, in item order.
inline constexpr std::array<FieldChoice, 5> DifficultyChoices = {
    {{0, "Beginner"}, {1, "Experienced"}, {2, "Veteran"}, {3, "Genius"}, {4, "Superhuman"}}};

// Items 0 to 19 are the facility values themselves; the empty square is 255.
inline constexpr std::array<FieldChoice, 21> FacilityChoices = {{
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
    {EmptyFacilityCell, "Empty"},
}};

inline constexpr std::array<FieldChoice, 6> SoldierRankChoices = {
    {{0, "Rookie"}, {1, "Squaddie"}, {2, "Sergeant"}, {3, "Captain"}, {4, "Colonel"}, {5, "Commander"}}};

inline constexpr std::array<FieldChoice, 12> SoldierArmorChoices = {{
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

inline constexpr std::array<FieldChoice, 2> GenderChoices = {{{0, "Male"}, {1, "Female"}}};

inline constexpr std::array<FieldChoice, 4> AppearanceChoices = {
    {{0, "Blonde"}, {1, "Brown"}, {2, "Oriental"}, {3, "African"}}};

inline constexpr std::array<FieldChoice, 12> AlienRaceChoices = {{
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

inline constexpr std::array<FieldChoice, 8> AlienRankChoices = {{
    {0, "-"},
    {1, "Commander"},
    {2, "Leader"},
    {3, "Engineer"},
    {4, "Medic"},
    {5, "Navigator"},
    {6, "Soldier"},
    {7, "Terrorist"},
}};

inline constexpr std::array<FieldChoice, 3> ResearchStatusChoices = {
    {{0, "Not yet researched"}, {2, "Researched"}, {3, "Available from begining of the game"}}};

inline constexpr std::array<FieldChoice, 5> SizeClassChoices = {
    {{1, "Very Large"}, {2, "Large"}, {3, "Medium"}, {4, "Small"}, {5, "Very Small"}}};

// "None" is stored as 255.
inline constexpr std::array<FieldChoice, 9> DamageTypeChoices = {{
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

inline constexpr std::array<FieldChoice, 3> GrenadeTypeChoices = {{{1, "Explosive"}, {2, "Proximity"}, {3, "Smoke"}}};

// The rows of the stores list: engineers, scientists, then the 96 store counts.
inline constexpr std::array<std::string_view, 98> StoresRows = {"Engineer",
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

// A check box ticked for exactly 1, storing 1 or 0.
inline constexpr std::array<FieldChoice, 2> YesNoChoices = {{{1, "true"}, {0, "false"}}};
// "Base Active?": a base is active when its inactive byte is 0.
inline constexpr std::array<FieldChoice, 2> ActiveBaseChoices = {{{0, "true"}, {1, "false"}}};

namespace fields {

using describe::byte;
using describe::choice;
using describe::flag;
using describe::number;
using describe::plain;
using describe::text;
using describe::word;

// "saveinfo.dat": the slot title and the date of the game's load screen, read only.
namespace saveinfo {
inline constexpr FieldSpec title = text("title", 0x02, 25, {}, true);
inline constexpr FieldSpec year = plain("year", 0x1C, 2);
inline constexpr FieldSpec month = plain("month", 0x1E, 2);
inline constexpr FieldSpec day = plain("day", 0x20, 2);
inline constexpr FieldSpec hour = plain("hour", 0x22, 2);
inline constexpr FieldSpec minute = plain("minute", 0x24, 2);
} // namespace saveinfo

// The start of "liglob.dat". Funds are kept as the signed number the player typed: a save
// in debt holds a negative amount.
namespace funds {
inline constexpr FieldSpec funds = {
    .key = "funds", .offset = 0x00, .width = 4, .isSigned = true, .max = 2000000000, .typed = 10, .control = "veFunds"};
} // namespace funds

// "iglob.dat": the clock, then the difficulty that the DOS edition's saves lack.
namespace glob {
inline constexpr FieldSpec month = number("month", 0x00, 4, "veDateMonth", 12, std::nullopt);
inline constexpr FieldSpec weekday = number("weekday", 0x04, 4, "veDateWeekday", 6, std::nullopt);
inline constexpr FieldSpec day = number("day", 0x08, 4, "veDateDays", 31, std::nullopt);
inline constexpr FieldSpec hour = number("hour", 0x0C, 4, "veDateHours", 24, std::nullopt);
inline constexpr FieldSpec minute = number("minute", 0x10, 4, "veDateMin", 60, std::nullopt);
// Kept as read: the seconds, a multiple of 5.
inline constexpr FieldSpec second = plain("second", 0x14, 4);
inline constexpr FieldSpec difficulty = choice("difficulty", 0x3C, 4, DifficultyChoices, "cbSaveGameDifficulty");
} // namespace glob

// "facil.dat"
namespace facilityType {
// Kept as read: the facility's width in squares.
inline constexpr FieldSpec size = plain("size", 0x00, 2);
inline constexpr FieldSpec price = word("price", 0x02, "veFacilPrice", 32767, std::nullopt);
inline constexpr FieldSpec daysToBuild = byte("days_to_build", 0x04, "veFacilDaysToBuild", 255, std::nullopt);
inline constexpr FieldSpec upkeep = byte("upkeep", 0x05, "veFacilUpkeep", 255, std::nullopt);
inline constexpr FieldSpec capacity = byte("capacity", 0x06, "veFacilCapacity", 255, std::nullopt);
inline constexpr FieldSpec defenseStrength = word("defense_strength", 0x08, "veFacilDefStrength", 32767, std::nullopt);
inline constexpr FieldSpec defenseHitRatio = byte("defense_hit_ratio", 0x0A, "veFacilDefHitRatio", 100, std::nullopt);
inline constexpr FieldSpec buildFlag = byte("build_flag", 0x0C, "veFacilBuildFlag", 255, std::nullopt);
} // namespace facilityType

// "base.dat", and the new-game base inside the executable. The facility grid and its
// construction days are 36 cells each, row by row (cell 6 * row + column); the stores are
// 96 signed counts after the engineers and scientists.
namespace base {
inline constexpr int GridSide = 6;
inline constexpr int CellCount = GridSide * GridSide;
inline constexpr int StoreItemCount = 96;
// The name is 15 characters; byte 15 after it belongs to no field.
inline constexpr FieldSpec name = text("name", 0x00, 15, "eBaseName", false);
inline constexpr FieldSpec shortRange = {.key = "short_range_detection",
                                         .offset = 0x10,
                                         .width = 2,
                                         .min = 0,
                                         .max = 100,
                                         .typed = 3,
                                         .control = "veBaseShort"};
inline constexpr FieldSpec longRange = {.key = "long_range_detection",
                                        .offset = 0x12,
                                        .width = 2,
                                        .min = 0,
                                        .max = 100,
                                        .typed = 3,
                                        .control = "veBaseLong"};
inline constexpr FieldSpec hyperWave = {.key = "hyperwave_detection",
                                        .offset = 0x14,
                                        .width = 2,
                                        .min = 0,
                                        .max = 100,
                                        .typed = 3,
                                        .control = "veBaseHyper"};
inline constexpr FieldSpec facilities = {.key = "facilities",
                                         .kind = FieldKind::Choice,
                                         .offset = 0x16,
                                         .choices = FacilityChoices,
                                         .control = "cbBaseFacility",
                                         .shape = FieldShape::Grid,
                                         .count = CellCount,
                                         .columns = GridSide};
inline constexpr FieldSpec constructionDays = {.key = "days",
                                               .offset = 0x3A,
                                               .min = 0,
                                               .max = 255,
                                               .typed = 3,
                                               .control = "veBaseDays",
                                               .shape = FieldShape::Grid,
                                               .count = CellCount,
                                               .columns = GridSide};
// Engineers and scientists are the first two rows of the stores list.
inline constexpr FieldSpec engineers = {
    .key = "engineers", .offset = 0x5E, .min = 0, .max = 9999, .typed = 4, .control = "veBaseStoresAmount"};
inline constexpr FieldSpec scientists = {
    .key = "scientists", .offset = 0x5F, .min = 0, .max = 9999, .typed = 4, .control = "veBaseStoresAmount"};
inline constexpr FieldSpec stores = {.key = "stores",
                                     .offset = 0x60,
                                     .width = 2,
                                     .isSigned = true,
                                     .min = 0,
                                     .max = 9999,
                                     .typed = 4,
                                     .control = "veBaseStoresAmount",
                                     .shape = FieldShape::Named,
                                     .count = StoreItemCount,
                                     .rowNames = std::span<const std::string_view>(StoresRows).subspan(2),
                                     .firstRow = 2};
inline constexpr FieldSpec active = flag("active", 0x120, "cBaseActive", ActiveBaseChoices);
} // namespace base

// "soldier.dat". Bytes 2 to 9 say where the soldier is: places of the slot's "loc.dat"
// for the base, the craft and the craft before the soldier was wounded, then the
// missions flown; the editors only show them.
namespace soldier {
inline constexpr FieldSpec rank = choice("rank", 0x00, 2, SoldierRankChoices, "cbSoldierRank");
inline constexpr FieldSpec baseLocation = plain("base_location", 0x02, 2);
inline constexpr FieldSpec craftLocation = plain("craft_location", 0x04, 2);
inline constexpr FieldSpec previousCraftLocation = plain("previous_craft_location", 0x06, 2);
inline constexpr FieldSpec missions = plain("missions", 0x08, 2, true);
inline constexpr FieldSpec kills = word("kills", 0x0A, "veSoldierKills", 32000);
inline constexpr FieldSpec recovery = word("recovery", 0x0C, "veSoldierRecovery", 32000);
inline constexpr FieldSpec name = text("name", 0x10, 25, "eSoldierName", true);
inline constexpr FieldSpec timeUnits = byte("time_units", 0x2A, "veSoldierInitTU", 250);
inline constexpr FieldSpec health = byte("health", 0x2B, "veSoldierInitHealth", 250);
inline constexpr FieldSpec energy = byte("energy", 0x2C, "veSoldierInitEnergy", 250);
inline constexpr FieldSpec reactions = byte("reactions", 0x2D, "veSoldierInitReactions", 250);
inline constexpr FieldSpec strength = byte("strength", 0x2E, "veSoldierInitStrength", 250);
inline constexpr FieldSpec firingAccuracy = byte("firing_accuracy", 0x2F, "veSoldierInitFiringAcc", 250);
inline constexpr FieldSpec throwingAccuracy = byte("throwing_accuracy", 0x30, "veSoldierInitThrowingAcc", 250);
inline constexpr FieldSpec meleeAccuracy = byte("melee_accuracy", 0x31, "veSoldierInitMeleeAcc", 250);
inline constexpr FieldSpec psiStrength = byte("psi_strength", 0x32, "veSoldierPsiStrength", 250);
inline constexpr FieldSpec psiSkill = byte("psi_skill", 0x33, "veSoldierPsiSkill", 250);
inline constexpr FieldSpec bravery = byte("bravery", 0x34, "veSoldierInitBravery", 11);
inline constexpr FieldSpec timeUnitsImproved = byte("time_units_improved", 0x35, "veSoldierImpTU", 250);
inline constexpr FieldSpec healthImproved = byte("health_improved", 0x36, "veSoldierImpHealth", 250);
inline constexpr FieldSpec energyImproved = byte("energy_improved", 0x37, "veSoldierImpEnergy", 250);
inline constexpr FieldSpec reactionsImproved = byte("reactions_improved", 0x38, "veSoldierImpReactions", 250);
inline constexpr FieldSpec strengthImproved = byte("strength_improved", 0x39, "veSoldierImpStrength", 250);
inline constexpr FieldSpec firingAccuracyImproved =
    byte("firing_accuracy_improved", 0x3A, "veSoldierImpFiringAcc", 250);
inline constexpr FieldSpec throwingAccuracyImproved =
    byte("throwing_accuracy_improved", 0x3B, "veSoldierImpThrowingAcc", 250);
inline constexpr FieldSpec meleeAccuracyImproved = byte("melee_accuracy_improved", 0x3C, "veSoldierImpMeleeAcc", 250);
inline constexpr FieldSpec braveryImproved = byte("bravery_improved", 0x3D, "veSoldierImpBravery", 9);
inline constexpr FieldSpec armor = choice("armor", 0x3E, 1, SoldierArmorChoices, "cbSoldierArmor");
inline constexpr FieldSpec inPsiTraining = flag("in_psi_training", 0x40, "cSoldierPsiTraining", YesNoChoices);
inline constexpr FieldSpec gender = choice("gender", 0x42, 1, GenderChoices, "cbSoldierGender");
inline constexpr FieldSpec appearance = choice("appearance", 0x43, 1, AppearanceChoices, "cbSoldierAppearance");
} // namespace soldier

// "astore.dat": one live alien; race 0 marks an empty entry.
namespace containedAlien {
inline constexpr FieldSpec race = choice("race", 0x00, 1, AlienRaceChoices, "cbAlienRace");
inline constexpr FieldSpec rank = choice("rank", 0x01, 1, AlienRankChoices, "cbAlienRank");
inline constexpr FieldSpec baseIndex = byte("base_index", 0x02, "veAliensBase", 32767, std::nullopt);
} // namespace containedAlien

// "up.dat", and the executable's new-game UFOpaedia.
namespace ufopaedia {
inline constexpr FieldSpec category = byte("category", 0x00, "veSavedUPCat", std::nullopt, std::nullopt);
inline constexpr FieldSpec subIndex = byte("sub_index", 0x02, "veSavedUPSub", std::nullopt, std::nullopt);
inline constexpr FieldSpec status = choice("status", 0x08, 1, ResearchStatusChoices, "rgSavedUPStatus");
} // namespace ufopaedia

// The executable's craft and UFO table.
namespace craft {
// Kept as read: the craft's own number.
inline constexpr FieldSpec id = plain("id", 0x00, 2);
inline constexpr FieldSpec points = plain("points", 0x02, 2, true, "veCraftPoints");
inline constexpr FieldSpec weaponPods = word("weapon_pods", 0x04, "veCraftWeaponPods", std::nullopt, std::nullopt);
inline constexpr FieldSpec maximumSpeed =
    word("maximum_speed", 0x06, "veCraftMaximumSpeed", std::nullopt, std::nullopt);
inline constexpr FieldSpec acceleration = word("acceleration", 0x08, "veCraftAcceleration", std::nullopt, std::nullopt);
inline constexpr FieldSpec fuel = word("fuel_capacity", 0x0A, "veCraftFuel", std::nullopt, std::nullopt);
inline constexpr FieldSpec damageCapacity =
    word("damage_capacity", 0x0C, "veCraftDamageCap", std::nullopt, std::nullopt);
inline constexpr FieldSpec sizeClass = choice("size_class", 0x0E, 2, SizeClassChoices, "cbCraftSize");
inline constexpr FieldSpec ufoFiringInterval =
    word("ufo_firing_interval", 0x10, "veCraftUfoFiring", std::nullopt, std::nullopt);
inline constexpr FieldSpec ufoScore = word("ufo_score_worth", 0x12, "veCraftUfoScore", std::nullopt, std::nullopt);
inline constexpr FieldSpec ufoWeaponRange =
    word("ufo_weapon_range", 0x14, "veCraftUfoRange", std::nullopt, std::nullopt);
inline constexpr FieldSpec ufoWeaponDamage =
    word("ufo_weapon_damage", 0x16, "veCraftUfoDamage", std::nullopt, std::nullopt);
inline constexpr FieldSpec cargoSpace = word("cargo_space", 0x18, "veCraftCargoCap", std::nullopt, std::nullopt);
inline constexpr FieldSpec hwpCapacity = word("hwp_capacity", 0x1A, "veCraftHWPCap", std::nullopt, std::nullopt);
} // namespace craft

// The executable's craft weapon table; its fields take four typed characters.
namespace craftWeapon {
constexpr FieldSpec typedWord(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return {.key = key, .offset = offset, .width = 2, .typed = 4, .control = control};
}
// Kept as read: the weapon's own number, how fast it is rearmed, and the rounds one item of
// its ammunition gives.
inline constexpr FieldSpec id = plain("id", 0x00, 2);
inline constexpr FieldSpec rearmRate = plain("rearm_rate", 0x08, 2);
inline constexpr FieldSpec roundsPerItem = plain("rounds_per_item", 0x0E, 2);
inline constexpr FieldSpec range = typedWord("range", 0x02, "veCraftWeaponRange");
inline constexpr FieldSpec hitRatio = typedWord("hit_ratio", 0x04, "veCraftWeaponHitRatio");
inline constexpr FieldSpec damage = typedWord("damage", 0x06, "veCraftWeaponDamage");
inline constexpr FieldSpec reloadTime = typedWord("reload_time", 0x0A, "veCraftWeaponReload");
inline constexpr FieldSpec ammo = typedWord("ammo", 0x0C, "veCraftWeaponAmmo");
inline constexpr FieldSpec ammoType = typedWord("ammo_type", 0x10, "veCraftWeaponAmmoType");
} // namespace craftWeapon

// The executable's armor table.
namespace armor {
constexpr FieldSpec side(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return {.key = key, .offset = offset, .width = 2, .min = 0, .max = 32000, .typed = 5, .control = control};
}
inline constexpr FieldSpec front = side("front", 0x00, "veArmorFront");
inline constexpr FieldSpec left = side("left", 0x02, "veArmorLeft");
inline constexpr FieldSpec right = side("right", 0x04, "veArmorRight");
inline constexpr FieldSpec rear = side("rear", 0x06, "veArmorRear");
inline constexpr FieldSpec under = side("under", 0x08, "veArmorUnder");
} // namespace armor

// One radar detection range of the executable: a lone 16-bit value at its own offset.
namespace radar {
inline constexpr FieldSpec range = word("detection_range", 0x00, "veRadarRange", 32000);
} // namespace radar

// The executable's alien statistics table.
namespace alien {
constexpr FieldSpec stat(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return byte(key, offset, control, 255);
}
inline constexpr FieldSpec race = stat("race", 0x00, "veAlienStatRace");
inline constexpr FieldSpec rank = stat("rank", 0x01, "veAlienStatRank");
// Kept as read: the creature's picture on the battlescape.
inline constexpr FieldSpec sprite = plain("sprite", 0x02);
inline constexpr FieldSpec flying = flag("flying", 0x03, "cAlienStatFlying", YesNoChoices);
inline constexpr FieldSpec timeUnits = stat("time_units", 0x04, "veAlienStatTU");
inline constexpr FieldSpec health = stat("health", 0x05, "veAlienStatHealth");
inline constexpr FieldSpec stamina = stat("stamina", 0x06, "veAlienStatStamina");
inline constexpr FieldSpec reactions = stat("reactions", 0x07, "veAlienStatReactions");
inline constexpr FieldSpec strength = stat("strength", 0x08, "veAlienStatStrength");
inline constexpr FieldSpec firingAccuracy = stat("firing_accuracy", 0x09, "veAlienStatFiringAcc");
inline constexpr FieldSpec throwingAccuracy = stat("throwing_accuracy", 0x0A, "veAlienStatThrowingAcc");
inline constexpr FieldSpec melee = stat("melee", 0x0B, "veAlienStatMelee");
inline constexpr FieldSpec frontArmor = stat("front_armor", 0x0C, "veAlienStatFrontArmor");
inline constexpr FieldSpec leftArmor = stat("left_armor", 0x0D, "veAlienStatLeftArmor");
inline constexpr FieldSpec rightArmor = stat("right_armor", 0x0E, "veAlienStatRightArmor");
inline constexpr FieldSpec rearArmor = stat("rear_armor", 0x0F, "veAlienStatRearArmor");
inline constexpr FieldSpec underArmor = stat("under_armor", 0x10, "veAlienStatUnderArmor");
inline constexpr FieldSpec energyRecharge = stat("energy_recharge", 0x12, "veAlienStatEnergyRecharge");
inline constexpr FieldSpec damageModifiers = stat("damage_modifiers", 0x1B, "veAlienStatDamageModifiers");
inline constexpr FieldSpec psiSkill = stat("psionic_skill", 0x1C, "veAlienStatPsiSkill");
inline constexpr FieldSpec psiStrength = stat("psionic_strength", 0x1D, "veAlienStatPsiStrength");
inline constexpr FieldSpec bravery = stat("bravery", 0x1E, "veAlienStatBravery");
inline constexpr FieldSpec motionScannerSize = stat("motion_scanner_size", 0x1F, "veAlienStatMotionScannerSize");
inline constexpr FieldSpec corpseType = stat("corpse_type", 0x22, "veAlienStatCorpseType");
inline constexpr FieldSpec size = stat("size", 0x23, "veAlienStatSize");
inline constexpr FieldSpec victoryPoints = stat("victory_points", 0x24, "veAlienStatVictoryPoints");
inline constexpr FieldSpec aggression = stat("aggression", 0x25, "veAlienStatAggression");
inline constexpr FieldSpec intelligence = stat("intelligence", 0x26, "veAlienStatIntelligence");
} // namespace alien

// "geodata/obdata.dat"
namespace object {
constexpr FieldSpec value(std::string_view key, std::uint16_t offset, std::string_view control)
{
    return byte(key, offset, control, std::nullopt, std::nullopt);
}
inline constexpr FieldSpec name = text("name", 0x00, 20, "eName", true);
inline constexpr FieldSpec damage = value("damage", 0x16, "veAvgWeapStr");
inline constexpr FieldSpec displayPriority = value("display_priority", 0x17, "veDisplayPriority");
inline constexpr FieldSpec invXSize = value("inventory_x_size", 0x18, "veInvXSize");
inline constexpr FieldSpec invYSize = value("inventory_y_size", 0x19, "veInvYSize");
inline constexpr FieldSpec ammo1 = value("ammo_1", 0x1A, "veAmmo1");
inline constexpr FieldSpec ammo2 = value("ammo_2", 0x1B, "veAmmo2");
inline constexpr FieldSpec ammo3 = value("ammo_3", 0x1C, "veAmmo3");
inline constexpr FieldSpec damageType = choice("ammo_damage_type", 0x1F, 1, DamageTypeChoices, "cbAmmoDamageType");
inline constexpr FieldSpec accuracyAuto = value("accuracy_auto", 0x20, "veAccAuto");
inline constexpr FieldSpec accuracySnap = value("accuracy_snap", 0x21, "veAccSnap");
inline constexpr FieldSpec accuracyAimed = value("accuracy_aimed", 0x22, "veAccAimed");
inline constexpr FieldSpec tuAuto = value("tu_auto", 0x23, "veTUAuto");
inline constexpr FieldSpec tuSnap = value("tu_snap", 0x24, "veTUSnap");
inline constexpr FieldSpec tuAimed = value("tu_aimed", 0x25, "veTUAimed");
inline constexpr FieldSpec clipSize = value("clip_size", 0x26, "veClipSize");
inline constexpr FieldSpec meleeAccuracy = value("melee_accuracy", 0x28, "veMeleeAccuracy");
inline constexpr FieldSpec tuMelee = value("tu_melee_attack", 0x29, "veTUsForMeleeAttack");
inline constexpr FieldSpec explosionToDestroy = value("explosion_to_destroy", 0x2A, "veExplosionToDestroy");
inline constexpr FieldSpec weight = value("weight", 0x2B, "veWeight");
inline constexpr FieldSpec grenadeType = choice("grenade_type", 0x2C, 1, GrenadeTypeChoices, "cbGrenadeType");
inline constexpr FieldSpec isShooting = flag("shoots", 0x2E, "cIsShoots", YesNoChoices);
inline constexpr FieldSpec isWeapon = flag("weapon", 0x2F, "cWeapon", YesNoChoices);
inline constexpr FieldSpec isNonWaypoint = flag("non_waypoint_weapon", 0x30, "cNonWaypointWeapon", YesNoChoices);
inline constexpr FieldSpec isAmmo = flag("ammo", 0x31, "cAmmo", YesNoChoices);
inline constexpr FieldSpec isTwoHanded = flag("two_handed", 0x32, "cTwohanded", YesNoChoices);
inline constexpr FieldSpec isBlaster = flag("blaster_launcher", 0x33, "cBlaster", YesNoChoices);
inline constexpr FieldSpec isAlien = flag("alien_artifact", 0x34, "cAlien", YesNoChoices);
inline constexpr FieldSpec scoringPoints = value("scoring_points", 0x35, "veScoringPoints");
} // namespace object

// "loc.dat": a place on the globe, read only. Longitude 0 to 2880 and latitude -720 to
// 720 are in eighths of a degree; the number is what the game adds to a craft's name
// (2 for "Interceptor-2").
namespace place {
inline constexpr FieldSpec kind = plain("kind", 0x00);
inline constexpr FieldSpec record = plain("record", 0x01);
inline constexpr FieldSpec longitude = plain("longitude", 0x02, 2, true);
inline constexpr FieldSpec latitude = plain("latitude", 0x04, 2, true);
inline constexpr FieldSpec number = plain("number", 0x0A, 2);
} // namespace place

// "craft.dat": a craft of the saved game, read only.
namespace savedCraft {
inline constexpr FieldSpec type = plain("type", 0x00);
inline constexpr FieldSpec baseLocation = plain("base_location", 0x1A);
} // namespace savedCraft

} // namespace fields

} // namespace skel
