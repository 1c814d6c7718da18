#include "core/FieldTables.h"

#include <algorithm>

namespace skel {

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

namespace f = fields;

const std::array<FieldSpec, 1> FundsFields = {{f::funds::funds}};

const std::array<FieldSpec, 5> DateFields = {
    {f::glob::month, f::glob::weekday, f::glob::day, f::glob::hour, f::glob::minute}};

const std::array<FieldSpec, 1> DifficultyFields = {{f::glob::difficulty}};

const std::array<FieldSpec, 7> FacilityTypeFields = {{
    f::facilityType::price,
    f::facilityType::daysToBuild,
    f::facilityType::upkeep,
    f::facilityType::capacity,
    f::facilityType::defenseStrength,
    f::facilityType::defenseHitRatio,
    f::facilityType::buildFlag,
}};

const std::array<FieldSpec, 10> BaseFields = {{
    f::base::name,
    f::base::shortRange,
    f::base::longRange,
    f::base::hyperWave,
    f::base::active,
    f::base::facilities,
    f::base::constructionDays,
    f::base::engineers,
    f::base::scientists,
    f::base::stores,
}};

const std::array<FieldSpec, 28> SoldierFields = {{
    f::soldier::name,
    f::soldier::rank,
    f::soldier::timeUnits,
    f::soldier::timeUnitsImproved,
    f::soldier::health,
    f::soldier::healthImproved,
    f::soldier::energy,
    f::soldier::energyImproved,
    f::soldier::reactions,
    f::soldier::reactionsImproved,
    f::soldier::strength,
    f::soldier::strengthImproved,
    f::soldier::firingAccuracy,
    f::soldier::firingAccuracyImproved,
    f::soldier::throwingAccuracy,
    f::soldier::throwingAccuracyImproved,
    f::soldier::meleeAccuracy,
    f::soldier::meleeAccuracyImproved,
    f::soldier::bravery,
    f::soldier::braveryImproved,
    f::soldier::psiSkill,
    f::soldier::psiStrength,
    f::soldier::kills,
    f::soldier::recovery,
    f::soldier::armor,
    f::soldier::gender,
    f::soldier::appearance,
    f::soldier::inPsiTraining,
}};

const std::array<FieldSpec, 3> ContainedAlienFields = {
    {f::containedAlien::race, f::containedAlien::rank, f::containedAlien::baseIndex}};

const std::array<FieldSpec, 3> UfopaediaFields = {
    {f::ufopaedia::category, f::ufopaedia::subIndex, f::ufopaedia::status}};

const std::array<FieldSpec, 13> CraftFields = {{
    f::craft::maximumSpeed,
    f::craft::acceleration,
    f::craft::fuel,
    f::craft::weaponPods,
    f::craft::damageCapacity,
    f::craft::cargoSpace,
    f::craft::hwpCapacity,
    f::craft::points,
    f::craft::sizeClass,
    f::craft::ufoFiringInterval,
    f::craft::ufoScore,
    f::craft::ufoWeaponRange,
    f::craft::ufoWeaponDamage,
}};

const std::array<FieldSpec, 6> CraftWeaponFields = {{
    f::craftWeapon::range,
    f::craftWeapon::hitRatio,
    f::craftWeapon::reloadTime,
    f::craftWeapon::damage,
    f::craftWeapon::ammo,
    f::craftWeapon::ammoType,
}};

const std::array<FieldSpec, 5> ArmorFields = {
    {f::armor::front, f::armor::left, f::armor::right, f::armor::rear, f::armor::under}};

const std::array<FieldSpec, 1> RadarFields = {{f::radar::range}};

const std::array<FieldSpec, 27> AlienStatsFields = {{
    f::alien::race,
    f::alien::rank,
    f::alien::timeUnits,
    f::alien::health,
    f::alien::stamina,
    f::alien::strength,
    f::alien::reactions,
    f::alien::firingAccuracy,
    f::alien::throwingAccuracy,
    f::alien::melee,
    f::alien::bravery,
    f::alien::psiSkill,
    f::alien::psiStrength,
    f::alien::flying,
    f::alien::frontArmor,
    f::alien::leftArmor,
    f::alien::rightArmor,
    f::alien::rearArmor,
    f::alien::underArmor,
    f::alien::energyRecharge,
    f::alien::motionScannerSize,
    f::alien::damageModifiers,
    f::alien::corpseType,
    f::alien::victoryPoints,
    f::alien::aggression,
    f::alien::intelligence,
    f::alien::size,
}};

const std::array<FieldSpec, 29> ObjectFields = {{
    f::object::name,
    f::object::damageType,
    f::object::accuracyAuto,
    f::object::accuracySnap,
    f::object::accuracyAimed,
    f::object::tuAuto,
    f::object::tuSnap,
    f::object::tuAimed,
    f::object::damage,
    f::object::clipSize,
    f::object::weight,
    f::object::ammo1,
    f::object::ammo2,
    f::object::ammo3,
    f::object::invXSize,
    f::object::invYSize,
    f::object::tuMelee,
    f::object::meleeAccuracy,
    f::object::explosionToDestroy,
    f::object::scoringPoints,
    f::object::displayPriority,
    f::object::grenadeType,
    f::object::isWeapon,
    f::object::isShooting,
    f::object::isNonWaypoint,
    f::object::isTwoHanded,
    f::object::isAmmo,
    f::object::isBlaster,
    f::object::isAlien,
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
