#pragma once
// Records of the fixed game values: the tables inside "UFO Defense.exe" and the
// object records of "geodata/obdata.dat". Bytes without a getter are kept as read.

#include "core/Bytes.h"
#include "core/Fields.h"

namespace skel {

struct CraftRecord : RecordBytes<28> {
    auto points() const { return get<fields::craft::points>(); }
    void setPoints(std::int64_t v) { set<fields::craft::points>(v); }
    auto weaponPods() const { return get<fields::craft::weaponPods>(); }
    void setWeaponPods(std::int64_t v) { set<fields::craft::weaponPods>(v); }
    auto maximumSpeed() const { return get<fields::craft::maximumSpeed>(); }
    void setMaximumSpeed(std::int64_t v) { set<fields::craft::maximumSpeed>(v); }
    auto acceleration() const { return get<fields::craft::acceleration>(); }
    void setAcceleration(std::int64_t v) { set<fields::craft::acceleration>(v); }
    auto fuel() const { return get<fields::craft::fuel>(); }
    void setFuel(std::int64_t v) { set<fields::craft::fuel>(v); }
    auto damageCapacity() const { return get<fields::craft::damageCapacity>(); }
    void setDamageCapacity(std::int64_t v) { set<fields::craft::damageCapacity>(v); }
    auto sizeClass() const { return get<fields::craft::sizeClass>(); }
    void setSizeClass(std::int64_t v) { set<fields::craft::sizeClass>(v); }
    auto ufoFiringInterval() const { return get<fields::craft::ufoFiringInterval>(); }
    void setUfoFiringInterval(std::int64_t v) { set<fields::craft::ufoFiringInterval>(v); }
    auto ufoScore() const { return get<fields::craft::ufoScore>(); }
    void setUfoScore(std::int64_t v) { set<fields::craft::ufoScore>(v); }
    auto ufoWeaponRange() const { return get<fields::craft::ufoWeaponRange>(); }
    void setUfoWeaponRange(std::int64_t v) { set<fields::craft::ufoWeaponRange>(v); }
    auto ufoWeaponDamage() const { return get<fields::craft::ufoWeaponDamage>(); }
    void setUfoWeaponDamage(std::int64_t v) { set<fields::craft::ufoWeaponDamage>(v); }
    auto cargoSpace() const { return get<fields::craft::cargoSpace>(); }
    void setCargoSpace(std::int64_t v) { set<fields::craft::cargoSpace>(v); }
    auto hwpCapacity() const { return get<fields::craft::hwpCapacity>(); }
    void setHwpCapacity(std::int64_t v) { set<fields::craft::hwpCapacity>(v); }
};
static_assert(sizeof(CraftRecord::bytes) == 28);

struct CraftWeaponRecord : RecordBytes<18> {
    auto range() const { return get<fields::craftWeapon::range>(); }
    void setRange(std::int64_t v) { set<fields::craftWeapon::range>(v); }
    auto hitRatio() const { return get<fields::craftWeapon::hitRatio>(); }
    void setHitRatio(std::int64_t v) { set<fields::craftWeapon::hitRatio>(v); }
    auto damage() const { return get<fields::craftWeapon::damage>(); }
    void setDamage(std::int64_t v) { set<fields::craftWeapon::damage>(v); }
    auto reloadTime() const { return get<fields::craftWeapon::reloadTime>(); }
    void setReloadTime(std::int64_t v) { set<fields::craftWeapon::reloadTime>(v); }
    auto ammo() const { return get<fields::craftWeapon::ammo>(); }
    void setAmmo(std::int64_t v) { set<fields::craftWeapon::ammo>(v); }
    auto ammoType() const { return get<fields::craftWeapon::ammoType>(); }
    void setAmmoType(std::int64_t v) { set<fields::craftWeapon::ammoType>(v); }
};
static_assert(sizeof(CraftWeaponRecord::bytes) == 18);

struct ArmorRecord : RecordBytes<10> {
    auto front() const { return get<fields::armor::front>(); }
    void setFront(std::int64_t v) { set<fields::armor::front>(v); }
    auto left() const { return get<fields::armor::left>(); }
    void setLeft(std::int64_t v) { set<fields::armor::left>(v); }
    auto right() const { return get<fields::armor::right>(); }
    void setRight(std::int64_t v) { set<fields::armor::right>(v); }
    auto rear() const { return get<fields::armor::rear>(); }
    void setRear(std::int64_t v) { set<fields::armor::rear>(v); }
    auto under() const { return get<fields::armor::under>(); }
    void setUnder(std::int64_t v) { set<fields::armor::under>(v); }
};
static_assert(sizeof(ArmorRecord::bytes) == 10);

// One radar detection range: a lone 16-bit value at its own offset.
struct RadarRangeRecord : RecordBytes<2> {
    auto range() const { return get<fields::radar::range>(); }
    void setRange(std::int64_t v) { set<fields::radar::range>(v); }
};
static_assert(sizeof(RadarRangeRecord::bytes) == 2);

struct AlienStatsRecord : RecordBytes<39> {
    auto race() const { return get<fields::alien::race>(); }
    void setRace(std::int64_t v) { set<fields::alien::race>(v); }
    auto rank() const { return get<fields::alien::rank>(); }
    void setRank(std::int64_t v) { set<fields::alien::rank>(v); }
    auto flying() const { return get<fields::alien::flying>(); }
    void setFlying(std::int64_t v) { set<fields::alien::flying>(v); }
    auto timeUnits() const { return get<fields::alien::timeUnits>(); }
    void setTimeUnits(std::int64_t v) { set<fields::alien::timeUnits>(v); }
    auto health() const { return get<fields::alien::health>(); }
    void setHealth(std::int64_t v) { set<fields::alien::health>(v); }
    auto stamina() const { return get<fields::alien::stamina>(); }
    void setStamina(std::int64_t v) { set<fields::alien::stamina>(v); }
    auto reactions() const { return get<fields::alien::reactions>(); }
    void setReactions(std::int64_t v) { set<fields::alien::reactions>(v); }
    auto strength() const { return get<fields::alien::strength>(); }
    void setStrength(std::int64_t v) { set<fields::alien::strength>(v); }
    auto firingAccuracy() const { return get<fields::alien::firingAccuracy>(); }
    void setFiringAccuracy(std::int64_t v) { set<fields::alien::firingAccuracy>(v); }
    auto throwingAccuracy() const { return get<fields::alien::throwingAccuracy>(); }
    void setThrowingAccuracy(std::int64_t v) { set<fields::alien::throwingAccuracy>(v); }
    auto melee() const { return get<fields::alien::melee>(); }
    void setMelee(std::int64_t v) { set<fields::alien::melee>(v); }
    auto frontArmor() const { return get<fields::alien::frontArmor>(); }
    void setFrontArmor(std::int64_t v) { set<fields::alien::frontArmor>(v); }
    auto leftArmor() const { return get<fields::alien::leftArmor>(); }
    void setLeftArmor(std::int64_t v) { set<fields::alien::leftArmor>(v); }
    auto rightArmor() const { return get<fields::alien::rightArmor>(); }
    void setRightArmor(std::int64_t v) { set<fields::alien::rightArmor>(v); }
    auto rearArmor() const { return get<fields::alien::rearArmor>(); }
    void setRearArmor(std::int64_t v) { set<fields::alien::rearArmor>(v); }
    auto underArmor() const { return get<fields::alien::underArmor>(); }
    void setUnderArmor(std::int64_t v) { set<fields::alien::underArmor>(v); }
    auto energyRecharge() const { return get<fields::alien::energyRecharge>(); }
    void setEnergyRecharge(std::int64_t v) { set<fields::alien::energyRecharge>(v); }
    auto damageModifiers() const { return get<fields::alien::damageModifiers>(); }
    void setDamageModifiers(std::int64_t v) { set<fields::alien::damageModifiers>(v); }
    auto psiSkill() const { return get<fields::alien::psiSkill>(); }
    void setPsiSkill(std::int64_t v) { set<fields::alien::psiSkill>(v); }
    auto psiStrength() const { return get<fields::alien::psiStrength>(); }
    void setPsiStrength(std::int64_t v) { set<fields::alien::psiStrength>(v); }
    auto bravery() const { return get<fields::alien::bravery>(); }
    void setBravery(std::int64_t v) { set<fields::alien::bravery>(v); }
    auto motionScannerSize() const { return get<fields::alien::motionScannerSize>(); }
    void setMotionScannerSize(std::int64_t v) { set<fields::alien::motionScannerSize>(v); }
    auto corpseType() const { return get<fields::alien::corpseType>(); }
    void setCorpseType(std::int64_t v) { set<fields::alien::corpseType>(v); }
    auto size() const { return get<fields::alien::size>(); }
    void setSize(std::int64_t v) { set<fields::alien::size>(v); }
    auto victoryPoints() const { return get<fields::alien::victoryPoints>(); }
    void setVictoryPoints(std::int64_t v) { set<fields::alien::victoryPoints>(v); }
    auto aggression() const { return get<fields::alien::aggression>(); }
    void setAggression(std::int64_t v) { set<fields::alien::aggression>(v); }
    auto intelligence() const { return get<fields::alien::intelligence>(); }
    void setIntelligence(std::int64_t v) { set<fields::alien::intelligence>(v); }
};
static_assert(sizeof(AlienStatsRecord::bytes) == 39);

struct ObjectRecord : RecordBytes<54> {
    static constexpr std::size_t NameOffset = fields::object::name.offset;
    static constexpr std::size_t NameLength = fields::object::name.width;
    auto damage() const { return get<fields::object::damage>(); }
    void setDamage(std::int64_t v) { set<fields::object::damage>(v); }
    auto displayPriority() const { return get<fields::object::displayPriority>(); }
    void setDisplayPriority(std::int64_t v) { set<fields::object::displayPriority>(v); }
    auto invXSize() const { return get<fields::object::invXSize>(); }
    void setInvXSize(std::int64_t v) { set<fields::object::invXSize>(v); }
    auto invYSize() const { return get<fields::object::invYSize>(); }
    void setInvYSize(std::int64_t v) { set<fields::object::invYSize>(v); }
    auto ammo1() const { return get<fields::object::ammo1>(); }
    void setAmmo1(std::int64_t v) { set<fields::object::ammo1>(v); }
    auto ammo2() const { return get<fields::object::ammo2>(); }
    void setAmmo2(std::int64_t v) { set<fields::object::ammo2>(v); }
    auto ammo3() const { return get<fields::object::ammo3>(); }
    void setAmmo3(std::int64_t v) { set<fields::object::ammo3>(v); }
    auto damageType() const { return get<fields::object::damageType>(); }
    void setDamageType(std::int64_t v) { set<fields::object::damageType>(v); }
    auto accuracyAuto() const { return get<fields::object::accuracyAuto>(); }
    void setAccuracyAuto(std::int64_t v) { set<fields::object::accuracyAuto>(v); }
    auto accuracySnap() const { return get<fields::object::accuracySnap>(); }
    void setAccuracySnap(std::int64_t v) { set<fields::object::accuracySnap>(v); }
    auto accuracyAimed() const { return get<fields::object::accuracyAimed>(); }
    void setAccuracyAimed(std::int64_t v) { set<fields::object::accuracyAimed>(v); }
    auto tuAuto() const { return get<fields::object::tuAuto>(); }
    void setTuAuto(std::int64_t v) { set<fields::object::tuAuto>(v); }
    auto tuSnap() const { return get<fields::object::tuSnap>(); }
    void setTuSnap(std::int64_t v) { set<fields::object::tuSnap>(v); }
    auto tuAimed() const { return get<fields::object::tuAimed>(); }
    void setTuAimed(std::int64_t v) { set<fields::object::tuAimed>(v); }
    auto clipSize() const { return get<fields::object::clipSize>(); }
    void setClipSize(std::int64_t v) { set<fields::object::clipSize>(v); }
    auto meleeAccuracy() const { return get<fields::object::meleeAccuracy>(); }
    void setMeleeAccuracy(std::int64_t v) { set<fields::object::meleeAccuracy>(v); }
    auto tuMelee() const { return get<fields::object::tuMelee>(); }
    void setTuMelee(std::int64_t v) { set<fields::object::tuMelee>(v); }
    auto explosionToDestroy() const { return get<fields::object::explosionToDestroy>(); }
    void setExplosionToDestroy(std::int64_t v) { set<fields::object::explosionToDestroy>(v); }
    auto weight() const { return get<fields::object::weight>(); }
    void setWeight(std::int64_t v) { set<fields::object::weight>(v); }
    auto grenadeType() const { return get<fields::object::grenadeType>(); }
    void setGrenadeType(std::int64_t v) { set<fields::object::grenadeType>(v); }
    auto isShooting() const { return get<fields::object::isShooting>(); }
    void setIsShooting(std::int64_t v) { set<fields::object::isShooting>(v); }
    auto isWeapon() const { return get<fields::object::isWeapon>(); }
    void setIsWeapon(std::int64_t v) { set<fields::object::isWeapon>(v); }
    auto isNonWaypoint() const { return get<fields::object::isNonWaypoint>(); }
    void setIsNonWaypoint(std::int64_t v) { set<fields::object::isNonWaypoint>(v); }
    auto isAmmo() const { return get<fields::object::isAmmo>(); }
    void setIsAmmo(std::int64_t v) { set<fields::object::isAmmo>(v); }
    auto isTwoHanded() const { return get<fields::object::isTwoHanded>(); }
    void setIsTwoHanded(std::int64_t v) { set<fields::object::isTwoHanded>(v); }
    auto isBlaster() const { return get<fields::object::isBlaster>(); }
    void setIsBlaster(std::int64_t v) { set<fields::object::isBlaster>(v); }
    auto isAlien() const { return get<fields::object::isAlien>(); }
    void setIsAlien(std::int64_t v) { set<fields::object::isAlien>(v); }
    auto scoringPoints() const { return get<fields::object::scoringPoints>(); }
    void setScoringPoints(std::int64_t v) { set<fields::object::scoringPoints>(v); }
};
static_assert(sizeof(ObjectRecord::bytes) == 54);

} // namespace skel
