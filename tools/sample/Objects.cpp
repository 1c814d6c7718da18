#include "Objects.h"

#include "core/FixedData.h"
#include "core/FixedRecords.h"

#include <array>

namespace sample {

// Values of one object; what is not given is zero. Ammo numbers are object numbers
// counted from 0, 255 meaning none.
struct ObjectValues {
    std::string_view name;
    int damage = 0;
    int displayPriority = 0;
    int invXSize = 0;
    int invYSize = 0;
    std::array<int, 3> ammo{0, 0, 0};
    int damageType = 0;
    std::array<int, 3> accuracy{0, 0, 0}; // auto, snap, aimed
    std::array<int, 3> tu{0, 0, 0};       // auto, snap, aimed
    int clipSize = 0;
    int meleeAccuracy = 0;
    int tuMelee = 0;
    int explosionToDestroy = 0;
    int weight = 0;
    int grenadeType = 0;
    int isShooting = 0;
    int isWeapon = 0;
    int isNonWaypoint = 0;
    int isAmmo = 0;
    int isTwoHanded = 0;
    int isBlaster = 0;
    int isAlien = 0;
    int scoringPoints = 0;
};

constexpr std::array<int, 3> NoAmmo{255, 255, 255};
constexpr int None = 255;
constexpr int AP = 0, Incendiary = 1, HE = 2, Laser = 3, Plasma = 4, Stun = 5;

// A weapon that takes clips: it repeats the damage of its first clip, and the damage type
// comes from the clip loaded.
constexpr ObjectValues firearm(std::string_view name, int damage, int x, int y, std::array<int, 3> ammo,
                               std::array<int, 3> acc, std::array<int, 3> tu, int weight, int twoHanded, int alien = 0)
{
    return {.name = name,
            .damage = damage,
            .displayPriority = 3,
            .invXSize = x,
            .invYSize = y,
            .ammo = ammo,
            .damageType = None,
            .accuracy = acc,
            .tu = tu,
            .explosionToDestroy = 40,
            .weight = weight,
            .isShooting = 1,
            .isWeapon = 1,
            .isTwoHanded = twoHanded,
            .isAlien = alien,
            .scoringPoints = alien ? 5 : 0};
}

// A weapon with its own power supply: it carries its damage itself.
constexpr ObjectValues beamWeapon(std::string_view name, int x, int y, int damage, int type, std::array<int, 3> acc,
                                  std::array<int, 3> tu, int weight, int twoHanded)
{
    return {.name = name,
            .damage = damage,
            .displayPriority = 3,
            .invXSize = x,
            .invYSize = y,
            .ammo = NoAmmo,
            .damageType = type,
            .accuracy = acc,
            .tu = tu,
            .explosionToDestroy = 50,
            .weight = weight,
            .isShooting = 1,
            .isWeapon = 1,
            .isTwoHanded = twoHanded};
}

constexpr ObjectValues clip(std::string_view name, int damage, int type, int clipSize, int x, int y, int weight,
                            int alien = 0)
{
    return {.name = name,
            .damage = damage,
            .displayPriority = 2,
            .invXSize = x,
            .invYSize = y,
            .ammo = NoAmmo,
            .damageType = type,
            .clipSize = clipSize,
            .explosionToDestroy = 20,
            .weight = weight,
            .isAmmo = 1,
            .isAlien = alien,
            .scoringPoints = alien ? 2 : 0};
}

constexpr ObjectValues grenade(std::string_view name, int damage, int grenadeType, int x, int y, int weight,
                               int alien = 0)
{
    return {.name = name,
            .damage = damage,
            .displayPriority = 2,
            .invXSize = x,
            .invYSize = y,
            .ammo = NoAmmo,
            .damageType = HE,
            .tu = {0, 24, 0},
            .explosionToDestroy = 15,
            .weight = weight,
            .grenadeType = grenadeType,
            .isNonWaypoint = 1,
            .isAlien = alien,
            .scoringPoints = alien ? 3 : 0};
}

constexpr ObjectValues equipment(std::string_view name, int x, int y, int weight, int alien = 0)
{
    return {.name = name,
            .displayPriority = 1,
            .invXSize = x,
            .invYSize = y,
            .ammo = NoAmmo,
            .damageType = None,
            .tu = {0, 15, 0},
            .explosionToDestroy = 30,
            .weight = weight,
            .isAlien = alien,
            .scoringPoints = alien ? 10 : 0};
}

// Corpses and other finds carry nothing but their names.
constexpr ObjectValues named(std::string_view name)
{
    return {.name = name};
}

constexpr auto Objects = std::to_array<ObjectValues>({
    firearm("Pistol", 26, 1, 2, {1, None, None}, {0, 60, 78}, {0, 18, 30}, 5, 0),
    clip("Pistol Clip", 26, AP, 12, 1, 1, 3),
    firearm("Rifle", 30, 1, 3, {3, None, None}, {35, 60, 110}, {35, 25, 80}, 8, 1),
    clip("Rifle Clip", 30, AP, 20, 1, 1, 3),
    firearm("Heavy Cannon", 56, 2, 3, {5, 6, 7}, {0, 60, 90}, {0, 33, 80}, 18, 1),
    clip("HC-AP Ammo", 56, AP, 6, 1, 2, 6),
    clip("HC-HE Ammo", 52, HE, 6, 1, 2, 6),
    clip("HC-I Ammo", 60, Incendiary, 6, 1, 2, 6),
    firearm("Auto-Cannon", 42, 2, 3, {9, 10, 11}, {32, 56, 82}, {40, 33, 80}, 19, 1),
    clip("AC-AP Ammo", 42, AP, 14, 1, 2, 5),
    clip("AC-HE Ammo", 44, HE, 14, 1, 2, 5),
    clip("AC-I Ammo", 48, Incendiary, 14, 1, 2, 5),
    firearm("Rocket Launcher", 75, 2, 3, {13, 14, 15}, {0, 55, 115}, {0, 45, 75}, 10, 1),
    clip("Small Rocket", 75, HE, 1, 1, 3, 6),
    clip("Large Rocket", 100, HE, 1, 1, 3, 8),
    clip("Incendiary Rocket", 90, Incendiary, 1, 1, 3, 8),
    beamWeapon("Laser Pistol", 1, 2, 46, Laser, {28, 40, 68}, {25, 20, 55}, 7, 0),
    beamWeapon("Laser Rifle", 1, 3, 60, Laser, {46, 65, 100}, {34, 25, 50}, 8, 1),
    beamWeapon("Heavy Laser", 2, 3, 85, Laser, {0, 50, 84}, {0, 33, 75}, 18, 1),
    grenade("Grenade", 50, 1, 1, 1, 3),
    grenade("Smoke Grenade", 60, 3, 1, 1, 3),
    grenade("Proximity Grenade", 70, 2, 1, 1, 3),
    grenade("High Explosive", 110, 1, 2, 1, 6),
    equipment("Motion Scanner", 2, 2, 3),
    equipment("Medi-Kit", 2, 2, 5),
    equipment("Psi-Amp", 2, 2, 10, 1),
    {.name = "Stun Rod",
     .damage = 65,
     .displayPriority = 3,
     .invXSize = 1,
     .invYSize = 3,
     .ammo = NoAmmo,
     .damageType = Stun,
     .meleeAccuracy = 100,
     .tuMelee = 30,
     .explosionToDestroy = 40,
     .weight = 8,
     .isWeapon = 1},
    equipment("Electro-flare", 1, 1, 3),
    firearm("Tank Cannon", 60, 2, 3, {29, None, None}, {0, 60, 90}, {0, 33, 60}, 40, 1),
    clip("HWP Cannon Shell", 60, HE, 30, 2, 2, 12),
    firearm("Tank Rocket Pod", 110, 2, 3, {31, None, None}, {0, 55, 115}, {0, 45, 60}, 40, 1),
    clip("HWP Rocket", 110, HE, 16, 2, 2, 12),
    beamWeapon("Tank Laser Cannon", 2, 3, 110, Laser, {0, 50, 90}, {0, 33, 60}, 40, 1),
    beamWeapon("Hovertank Plasma", 2, 3, 140, Plasma, {0, 60, 100}, {0, 33, 60}, 40, 1),
    firearm("Heavy Plasma", 115, 2, 3, {35, None, None}, {50, 75, 110}, {35, 30, 60}, 8, 1, 1),
    clip("Heavy Plasma Clip", 115, Plasma, 35, 1, 1, 3, 1),
    firearm("Plasma Rifle", 80, 1, 3, {37, None, None}, {55, 86, 100}, {36, 30, 60}, 8, 1, 1),
    clip("Plasma Rifle Clip", 80, Plasma, 28, 1, 1, 3, 1),
    firearm("Plasma Pistol", 52, 1, 2, {39, None, None}, {50, 65, 85}, {30, 30, 60}, 3, 0, 1),
    clip("Plasma Pistol Clip", 52, Plasma, 26, 1, 1, 3, 1),
    {.name = "Blaster Launcher",
     .displayPriority = 3,
     .invXSize = 2,
     .invYSize = 3,
     .ammo = {41, None, None},
     .damageType = None,
     .accuracy = {0, 0, 120},
     .tu = {0, 0, 80},
     .explosionToDestroy = 60,
     .weight = 16,
     .isShooting = 1,
     .isWeapon = 1,
     .isTwoHanded = 1,
     .isBlaster = 1,
     .isAlien = 1,
     .scoringPoints = 8},
    clip("Blaster Bomb", 200, HE, 1, 1, 3, 3, 1),
    firearm("Small Launcher", 90, 2, 2, {43, None, None}, {0, 65, 110}, {0, 40, 75}, 10, 0, 1),
    clip("Stun Bomb", 90, Stun, 1, 1, 1, 3, 1),
    grenade("Alien Grenade", 90, 1, 1, 1, 3, 1),
    equipment("Elerium-115", 1, 1, 3, 1),
    equipment("Mind Probe", 1, 2, 4, 1),
    named("Sectoid Corpse"),
    named("Snakeman Corpse"),
    named("Ethereal Corpse"),
    named("Muton Corpse"),
    named("Floater Corpse"),
    named("Celatid Corpse"),
    named("Silacoid Corpse"),
    named("Chryssalid Corpse"),
    named("Reaper Corpse"),
    named("Sectopod Corpse"),
    named("Cyberdisc Corpse"),
    named("Hovertank Corpse"),
    named("Tank Corpse"),
    named("Male Civ. Corpse"),
    named("Female Civ. Corpse"),
    named("UFO Power Source"),
    named("UFO Navigation"),
    named("UFO Construction"),
    named("Alien Food"),
    named("Alien Reproduction"),
    named("Alien Entertainment"),
    named("Alien Surgery"),
    named("Examination Room"),
    named("Alien Alloys"),
    named("Alien Habitat"),
    named("Personal Armour"),
    named("Power Suit"),
    named("Flying Suit"),
    named("Soldier Corpse"),
    named("Corpse & Armour"),
    named("Corpse \x96 Power Suit"), // en dash, 0x96 in Windows-1252
    named("Corpse & Fly. Suit"),
    named("Alien D\xE9"
          "bris"), // "Débris": e acute, 0xE9
});
static_assert(Objects.size() == 80);

ObjectRecord objectRecord(const ObjectValues &v, int number)
{
    ObjectRecord r;
    putText(r.bytes, ObjectRecord::NameOffset, ObjectRecord::NameLength, v.name);
    r.setDamage(v.damage);
    r.setDisplayPriority(v.displayPriority);
    r.setInvXSize(v.invXSize);
    r.setInvYSize(v.invYSize);
    r.setAmmo1(v.ammo[0]);
    r.setAmmo2(v.ammo[1]);
    r.setAmmo3(v.ammo[2]);
    r.setDamageType(v.damageType);
    r.setAccuracyAuto(v.accuracy[0]);
    r.setAccuracySnap(v.accuracy[1]);
    r.setAccuracyAimed(v.accuracy[2]);
    r.setTuAuto(v.tu[0]);
    r.setTuSnap(v.tu[1]);
    r.setTuAimed(v.tu[2]);
    r.setClipSize(v.clipSize);
    r.setMeleeAccuracy(v.meleeAccuracy);
    r.setTuMelee(v.tuMelee);
    r.setExplosionToDestroy(v.explosionToDestroy);
    r.setWeight(v.weight);
    r.setGrenadeType(v.grenadeType);
    r.setIsShooting(v.isShooting);
    r.setIsWeapon(v.isWeapon);
    r.setIsNonWaypoint(v.isNonWaypoint);
    r.setIsAmmo(v.isAmmo);
    r.setIsTwoHanded(v.isTwoHanded);
    r.setIsBlaster(v.isBlaster);
    r.setIsAlien(v.isAlien);
    r.setScoringPoints(v.scoringPoints);
    // Bytes the editor does not show get values too, so that keeping them can be checked;
    // corpses and finds hold nothing but their names.
    if (v.displayPriority > 0) {
        r.bytes[0x14] = static_cast<std::uint8_t>(number);
        r.bytes[0x15] = static_cast<std::uint8_t>(number + 0x20);
        r.bytes[0x1D] = static_cast<std::uint8_t>(v.isWeapon ? number / 2 : 0);
        r.bytes[0x27] = static_cast<std::uint8_t>(v.isAmmo ? 1 : 0);
    }
    return r;
}

Buffer makeObjectFile()
{
    Buffer out;
    for (std::size_t i = 0; i < Objects.size(); ++i)
        append(out, objectRecord(Objects[i], static_cast<int>(i) + 1).bytes);
    expectSize(out, 80 * ObjectRecord::Size, "obdata.dat");
    return out;
}

} // namespace sample
