#pragma once
// Records of the fixed game values: the tables inside "UFO Defense.exe" and the
// object records of "geodata/obdata.dat". Bytes without a getter are kept as read.

#include "core/Bytes.h"

namespace skel {

struct CraftRecord : RecordBytes<28> {
    std::int16_t points() const { return getLeS16(bytes, 0x02); }
    void setPoints(std::int64_t v) { setLe16(bytes, 0x02, v); }
    std::uint16_t weaponPods() const { return getLe16(bytes, 0x04); }
    void setWeaponPods(std::int64_t v) { setLe16(bytes, 0x04, v); }
    std::uint16_t maximumSpeed() const { return getLe16(bytes, 0x06); }
    void setMaximumSpeed(std::int64_t v) { setLe16(bytes, 0x06, v); }
    std::uint16_t acceleration() const { return getLe16(bytes, 0x08); }
    void setAcceleration(std::int64_t v) { setLe16(bytes, 0x08, v); }
    std::uint16_t fuel() const { return getLe16(bytes, 0x0A); }
    void setFuel(std::int64_t v) { setLe16(bytes, 0x0A, v); }
    std::uint16_t damageCapacity() const { return getLe16(bytes, 0x0C); }
    void setDamageCapacity(std::int64_t v) { setLe16(bytes, 0x0C, v); }
    std::uint16_t sizeClass() const { return getLe16(bytes, 0x0E); }
    void setSizeClass(std::int64_t v) { setLe16(bytes, 0x0E, v); }
    std::uint16_t ufoFiringInterval() const { return getLe16(bytes, 0x10); }
    void setUfoFiringInterval(std::int64_t v) { setLe16(bytes, 0x10, v); }
    std::uint16_t ufoScore() const { return getLe16(bytes, 0x12); }
    void setUfoScore(std::int64_t v) { setLe16(bytes, 0x12, v); }
    std::uint16_t ufoWeaponRange() const { return getLe16(bytes, 0x14); }
    void setUfoWeaponRange(std::int64_t v) { setLe16(bytes, 0x14, v); }
    std::uint16_t ufoWeaponDamage() const { return getLe16(bytes, 0x16); }
    void setUfoWeaponDamage(std::int64_t v) { setLe16(bytes, 0x16, v); }
    std::uint16_t cargoSpace() const { return getLe16(bytes, 0x18); }
    void setCargoSpace(std::int64_t v) { setLe16(bytes, 0x18, v); }
    std::uint16_t hwpCapacity() const { return getLe16(bytes, 0x1A); }
    void setHwpCapacity(std::int64_t v) { setLe16(bytes, 0x1A, v); }
};
static_assert(sizeof(CraftRecord::bytes) == 28);

struct CraftWeaponRecord : RecordBytes<18> {
    std::uint16_t range() const { return getLe16(bytes, 0x02); }
    void setRange(std::int64_t v) { setLe16(bytes, 0x02, v); }
    std::uint16_t hitRatio() const { return getLe16(bytes, 0x04); }
    void setHitRatio(std::int64_t v) { setLe16(bytes, 0x04, v); }
    std::uint16_t damage() const { return getLe16(bytes, 0x06); }
    void setDamage(std::int64_t v) { setLe16(bytes, 0x06, v); }
    std::uint16_t reloadTime() const { return getLe16(bytes, 0x0A); }
    void setReloadTime(std::int64_t v) { setLe16(bytes, 0x0A, v); }
    std::uint16_t ammo() const { return getLe16(bytes, 0x0C); }
    void setAmmo(std::int64_t v) { setLe16(bytes, 0x0C, v); }
    std::uint16_t ammoType() const { return getLe16(bytes, 0x10); }
    void setAmmoType(std::int64_t v) { setLe16(bytes, 0x10, v); }
};
static_assert(sizeof(CraftWeaponRecord::bytes) == 18);

struct ArmorRecord : RecordBytes<10> {
    std::uint16_t front() const { return getLe16(bytes, 0x00); }
    void setFront(std::int64_t v) { setLe16(bytes, 0x00, v); }
    std::uint16_t left() const { return getLe16(bytes, 0x02); }
    void setLeft(std::int64_t v) { setLe16(bytes, 0x02, v); }
    std::uint16_t right() const { return getLe16(bytes, 0x04); }
    void setRight(std::int64_t v) { setLe16(bytes, 0x04, v); }
    std::uint16_t rear() const { return getLe16(bytes, 0x06); }
    void setRear(std::int64_t v) { setLe16(bytes, 0x06, v); }
    std::uint16_t under() const { return getLe16(bytes, 0x08); }
    void setUnder(std::int64_t v) { setLe16(bytes, 0x08, v); }
};
static_assert(sizeof(ArmorRecord::bytes) == 10);

// One radar detection range: a lone 16-bit value at its own offset.
struct RadarRangeRecord : RecordBytes<2> {
    std::uint16_t range() const { return getLe16(bytes, 0x00); }
    void setRange(std::int64_t v) { setLe16(bytes, 0x00, v); }
};
static_assert(sizeof(RadarRangeRecord::bytes) == 2);

struct AlienStatsRecord : RecordBytes<39> {
    std::uint8_t race() const { return bytes[0x00]; }
    void setRace(std::int64_t v) { set8(bytes, 0x00, v); }
    std::uint8_t rank() const { return bytes[0x01]; }
    void setRank(std::int64_t v) { set8(bytes, 0x01, v); }
    std::uint8_t flying() const { return bytes[0x03]; }
    void setFlying(std::int64_t v) { set8(bytes, 0x03, v); }
    std::uint8_t timeUnits() const { return bytes[0x04]; }
    void setTimeUnits(std::int64_t v) { set8(bytes, 0x04, v); }
    std::uint8_t health() const { return bytes[0x05]; }
    void setHealth(std::int64_t v) { set8(bytes, 0x05, v); }
    std::uint8_t stamina() const { return bytes[0x06]; }
    void setStamina(std::int64_t v) { set8(bytes, 0x06, v); }
    std::uint8_t reactions() const { return bytes[0x07]; }
    void setReactions(std::int64_t v) { set8(bytes, 0x07, v); }
    std::uint8_t strength() const { return bytes[0x08]; }
    void setStrength(std::int64_t v) { set8(bytes, 0x08, v); }
    std::uint8_t firingAccuracy() const { return bytes[0x09]; }
    void setFiringAccuracy(std::int64_t v) { set8(bytes, 0x09, v); }
    std::uint8_t throwingAccuracy() const { return bytes[0x0A]; }
    void setThrowingAccuracy(std::int64_t v) { set8(bytes, 0x0A, v); }
    std::uint8_t melee() const { return bytes[0x0B]; }
    void setMelee(std::int64_t v) { set8(bytes, 0x0B, v); }
    std::uint8_t frontArmor() const { return bytes[0x0C]; }
    void setFrontArmor(std::int64_t v) { set8(bytes, 0x0C, v); }
    std::uint8_t leftArmor() const { return bytes[0x0D]; }
    void setLeftArmor(std::int64_t v) { set8(bytes, 0x0D, v); }
    std::uint8_t rightArmor() const { return bytes[0x0E]; }
    void setRightArmor(std::int64_t v) { set8(bytes, 0x0E, v); }
    std::uint8_t rearArmor() const { return bytes[0x0F]; }
    void setRearArmor(std::int64_t v) { set8(bytes, 0x0F, v); }
    std::uint8_t underArmor() const { return bytes[0x10]; }
    void setUnderArmor(std::int64_t v) { set8(bytes, 0x10, v); }
    std::uint8_t energyRecharge() const { return bytes[0x12]; }
    void setEnergyRecharge(std::int64_t v) { set8(bytes, 0x12, v); }
    std::uint8_t damageModifiers() const { return bytes[0x1B]; }
    void setDamageModifiers(std::int64_t v) { set8(bytes, 0x1B, v); }
    std::uint8_t psiSkill() const { return bytes[0x1C]; }
    void setPsiSkill(std::int64_t v) { set8(bytes, 0x1C, v); }
    std::uint8_t psiStrength() const { return bytes[0x1D]; }
    void setPsiStrength(std::int64_t v) { set8(bytes, 0x1D, v); }
    std::uint8_t bravery() const { return bytes[0x1E]; }
    void setBravery(std::int64_t v) { set8(bytes, 0x1E, v); }
    std::uint8_t motionScannerSize() const { return bytes[0x1F]; }
    void setMotionScannerSize(std::int64_t v) { set8(bytes, 0x1F, v); }
    std::uint8_t corpseType() const { return bytes[0x22]; }
    void setCorpseType(std::int64_t v) { set8(bytes, 0x22, v); }
    std::uint8_t size() const { return bytes[0x23]; }
    void setSize(std::int64_t v) { set8(bytes, 0x23, v); }
    std::uint8_t victoryPoints() const { return bytes[0x24]; }
    void setVictoryPoints(std::int64_t v) { set8(bytes, 0x24, v); }
    std::uint8_t aggression() const { return bytes[0x25]; }
    void setAggression(std::int64_t v) { set8(bytes, 0x25, v); }
    std::uint8_t intelligence() const { return bytes[0x26]; }
    void setIntelligence(std::int64_t v) { set8(bytes, 0x26, v); }
};
static_assert(sizeof(AlienStatsRecord::bytes) == 39);

struct ObjectRecord : RecordBytes<54> {
    static constexpr std::size_t NameOffset = 0x00;
    static constexpr std::size_t NameLength = 20;
    std::uint8_t damage() const { return bytes[0x16]; }
    void setDamage(std::int64_t v) { set8(bytes, 0x16, v); }
    std::uint8_t displayPriority() const { return bytes[0x17]; }
    void setDisplayPriority(std::int64_t v) { set8(bytes, 0x17, v); }
    std::uint8_t invXSize() const { return bytes[0x18]; }
    void setInvXSize(std::int64_t v) { set8(bytes, 0x18, v); }
    std::uint8_t invYSize() const { return bytes[0x19]; }
    void setInvYSize(std::int64_t v) { set8(bytes, 0x19, v); }
    std::uint8_t ammo1() const { return bytes[0x1A]; }
    void setAmmo1(std::int64_t v) { set8(bytes, 0x1A, v); }
    std::uint8_t ammo2() const { return bytes[0x1B]; }
    void setAmmo2(std::int64_t v) { set8(bytes, 0x1B, v); }
    std::uint8_t ammo3() const { return bytes[0x1C]; }
    void setAmmo3(std::int64_t v) { set8(bytes, 0x1C, v); }
    std::uint8_t damageType() const { return bytes[0x1F]; }
    void setDamageType(std::int64_t v) { set8(bytes, 0x1F, v); }
    std::uint8_t accuracyAuto() const { return bytes[0x20]; }
    void setAccuracyAuto(std::int64_t v) { set8(bytes, 0x20, v); }
    std::uint8_t accuracySnap() const { return bytes[0x21]; }
    void setAccuracySnap(std::int64_t v) { set8(bytes, 0x21, v); }
    std::uint8_t accuracyAimed() const { return bytes[0x22]; }
    void setAccuracyAimed(std::int64_t v) { set8(bytes, 0x22, v); }
    std::uint8_t tuAuto() const { return bytes[0x23]; }
    void setTuAuto(std::int64_t v) { set8(bytes, 0x23, v); }
    std::uint8_t tuSnap() const { return bytes[0x24]; }
    void setTuSnap(std::int64_t v) { set8(bytes, 0x24, v); }
    std::uint8_t tuAimed() const { return bytes[0x25]; }
    void setTuAimed(std::int64_t v) { set8(bytes, 0x25, v); }
    std::uint8_t clipSize() const { return bytes[0x26]; }
    void setClipSize(std::int64_t v) { set8(bytes, 0x26, v); }
    std::uint8_t meleeAccuracy() const { return bytes[0x28]; }
    void setMeleeAccuracy(std::int64_t v) { set8(bytes, 0x28, v); }
    std::uint8_t tuMelee() const { return bytes[0x29]; }
    void setTuMelee(std::int64_t v) { set8(bytes, 0x29, v); }
    std::uint8_t explosionToDestroy() const { return bytes[0x2A]; }
    void setExplosionToDestroy(std::int64_t v) { set8(bytes, 0x2A, v); }
    std::uint8_t weight() const { return bytes[0x2B]; }
    void setWeight(std::int64_t v) { set8(bytes, 0x2B, v); }
    std::uint8_t grenadeType() const { return bytes[0x2C]; }
    void setGrenadeType(std::int64_t v) { set8(bytes, 0x2C, v); }
    std::uint8_t isShooting() const { return bytes[0x2E]; }
    void setIsShooting(std::int64_t v) { set8(bytes, 0x2E, v); }
    std::uint8_t isWeapon() const { return bytes[0x2F]; }
    void setIsWeapon(std::int64_t v) { set8(bytes, 0x2F, v); }
    std::uint8_t isNonWaypoint() const { return bytes[0x30]; }
    void setIsNonWaypoint(std::int64_t v) { set8(bytes, 0x30, v); }
    std::uint8_t isAmmo() const { return bytes[0x31]; }
    void setIsAmmo(std::int64_t v) { set8(bytes, 0x31, v); }
    std::uint8_t isTwoHanded() const { return bytes[0x32]; }
    void setIsTwoHanded(std::int64_t v) { set8(bytes, 0x32, v); }
    std::uint8_t isBlaster() const { return bytes[0x33]; }
    void setIsBlaster(std::int64_t v) { set8(bytes, 0x33, v); }
    std::uint8_t isAlien() const { return bytes[0x34]; }
    void setIsAlien(std::int64_t v) { set8(bytes, 0x34, v); }
    std::uint8_t scoringPoints() const { return bytes[0x35]; }
    void setScoringPoints(std::int64_t v) { set8(bytes, 0x35, v); }
};
static_assert(sizeof(ObjectRecord::bytes) == 54);

} // namespace skel
