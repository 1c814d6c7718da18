#pragma once
// Records of "soldier.dat" and of the alien containment file "astore.dat".
// Bytes without a getter are kept as read.

#include "core/Bytes.h"
#include "core/Fields.h"

namespace skel {

struct SoldierRecord : RecordBytes<68> {
    // Unused and dead soldiers carry this rank.
    static constexpr std::uint16_t NoRank = 0xFFFF;
    static constexpr std::size_t NameOffset = fields::soldier::name.offset;
    static constexpr std::size_t NameLength = fields::soldier::name.width;
    // Where the soldier is, as places of the slot's "loc.dat": the base, the craft and the
    // craft before the soldier was wounded, NoLocation for none; then the missions flown.
    // The editors only show them (the sample game and the tests set them).
    static constexpr std::uint16_t NoLocation = 0xFFFF;
    // The base of a soldier on the way to another base.
    static constexpr std::uint16_t TransferLocation = 0xFF;
    auto rank() const { return get<fields::soldier::rank>(); }
    void setRank(std::int64_t v) { set<fields::soldier::rank>(v); }
    // The game counts no soldier without a rank: the records after the roster's end, and the fallen.
    bool unused() const { return rank() == NoRank; }
    auto baseLocation() const { return get<fields::soldier::baseLocation>(); }
    void setBaseLocation(std::int64_t v) { set<fields::soldier::baseLocation>(v); }
    auto craftLocation() const { return get<fields::soldier::craftLocation>(); }
    void setCraftLocation(std::int64_t v) { set<fields::soldier::craftLocation>(v); }
    auto previousCraftLocation() const { return get<fields::soldier::previousCraftLocation>(); }
    void setPreviousCraftLocation(std::int64_t v) { set<fields::soldier::previousCraftLocation>(v); }
    auto missions() const { return get<fields::soldier::missions>(); }
    void setMissions(std::int64_t v) { set<fields::soldier::missions>(v); }
    auto kills() const { return get<fields::soldier::kills>(); }
    void setKills(std::int64_t v) { set<fields::soldier::kills>(v); }
    auto recovery() const { return get<fields::soldier::recovery>(); }
    void setRecovery(std::int64_t v) { set<fields::soldier::recovery>(v); }
    auto initTU() const { return get<fields::soldier::timeUnits>(); }
    void setInitTU(std::int64_t v) { set<fields::soldier::timeUnits>(v); }
    auto initHealth() const { return get<fields::soldier::health>(); }
    void setInitHealth(std::int64_t v) { set<fields::soldier::health>(v); }
    auto initEnergy() const { return get<fields::soldier::energy>(); }
    void setInitEnergy(std::int64_t v) { set<fields::soldier::energy>(v); }
    auto initReactions() const { return get<fields::soldier::reactions>(); }
    void setInitReactions(std::int64_t v) { set<fields::soldier::reactions>(v); }
    auto initStrength() const { return get<fields::soldier::strength>(); }
    void setInitStrength(std::int64_t v) { set<fields::soldier::strength>(v); }
    auto initFiringAcc() const { return get<fields::soldier::firingAccuracy>(); }
    void setInitFiringAcc(std::int64_t v) { set<fields::soldier::firingAccuracy>(v); }
    auto initThrowingAcc() const { return get<fields::soldier::throwingAccuracy>(); }
    void setInitThrowingAcc(std::int64_t v) { set<fields::soldier::throwingAccuracy>(v); }
    auto initMeleeAcc() const { return get<fields::soldier::meleeAccuracy>(); }
    void setInitMeleeAcc(std::int64_t v) { set<fields::soldier::meleeAccuracy>(v); }
    auto psiStrength() const { return get<fields::soldier::psiStrength>(); }
    void setPsiStrength(std::int64_t v) { set<fields::soldier::psiStrength>(v); }
    auto psiSkill() const { return get<fields::soldier::psiSkill>(); }
    void setPsiSkill(std::int64_t v) { set<fields::soldier::psiSkill>(v); }
    auto initBravery() const { return get<fields::soldier::bravery>(); }
    void setInitBravery(std::int64_t v) { set<fields::soldier::bravery>(v); }
    auto impTU() const { return get<fields::soldier::timeUnitsImproved>(); }
    void setImpTU(std::int64_t v) { set<fields::soldier::timeUnitsImproved>(v); }
    auto impHealth() const { return get<fields::soldier::healthImproved>(); }
    void setImpHealth(std::int64_t v) { set<fields::soldier::healthImproved>(v); }
    auto impEnergy() const { return get<fields::soldier::energyImproved>(); }
    void setImpEnergy(std::int64_t v) { set<fields::soldier::energyImproved>(v); }
    auto impReactions() const { return get<fields::soldier::reactionsImproved>(); }
    void setImpReactions(std::int64_t v) { set<fields::soldier::reactionsImproved>(v); }
    auto impStrength() const { return get<fields::soldier::strengthImproved>(); }
    void setImpStrength(std::int64_t v) { set<fields::soldier::strengthImproved>(v); }
    auto impFiringAcc() const { return get<fields::soldier::firingAccuracyImproved>(); }
    void setImpFiringAcc(std::int64_t v) { set<fields::soldier::firingAccuracyImproved>(v); }
    auto impThrowingAcc() const { return get<fields::soldier::throwingAccuracyImproved>(); }
    void setImpThrowingAcc(std::int64_t v) { set<fields::soldier::throwingAccuracyImproved>(v); }
    auto impMeleeAcc() const { return get<fields::soldier::meleeAccuracyImproved>(); }
    void setImpMeleeAcc(std::int64_t v) { set<fields::soldier::meleeAccuracyImproved>(v); }
    auto impBravery() const { return get<fields::soldier::braveryImproved>(); }
    void setImpBravery(std::int64_t v) { set<fields::soldier::braveryImproved>(v); }
    auto armor() const { return get<fields::soldier::armor>(); }
    void setArmor(std::int64_t v) { set<fields::soldier::armor>(v); }
    auto inPsiTraining() const { return get<fields::soldier::inPsiTraining>(); }
    void setInPsiTraining(std::int64_t v) { set<fields::soldier::inPsiTraining>(v); }
    auto gender() const { return get<fields::soldier::gender>(); }
    void setGender(std::int64_t v) { set<fields::soldier::gender>(v); }
    auto appearance() const { return get<fields::soldier::appearance>(); }
    void setAppearance(std::int64_t v) { set<fields::soldier::appearance>(v); }
};
static_assert(sizeof(SoldierRecord::bytes) == 68);

// One containment entry; race 0 marks an empty one.
struct ContainedAlienRecord : RecordBytes<12> {
    auto alienRace() const { return get<fields::containedAlien::race>(); }
    void setAlienRace(std::int64_t v) { set<fields::containedAlien::race>(v); }
    auto alienRank() const { return get<fields::containedAlien::rank>(); }
    void setAlienRank(std::int64_t v) { set<fields::containedAlien::rank>(v); }
    auto baseIndex() const { return get<fields::containedAlien::baseIndex>(); }
    void setBaseIndex(std::int64_t v) { set<fields::containedAlien::baseIndex>(v); }
};
static_assert(sizeof(ContainedAlienRecord::bytes) == 12);

} // namespace skel
