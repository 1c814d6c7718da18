#pragma once
// Records of "soldier.dat" and of the alien containment file "astore.dat".
// Bytes without a getter are kept as read.

#include "core/Bytes.h"

namespace skel {

struct SoldierRecord : RecordBytes<68> {
    // Unused and dead soldiers carry this rank.
    static constexpr std::uint16_t NoRank = 0xFFFF;
    static constexpr std::size_t NameOffset = 0x10;
    static constexpr std::size_t NameLength = 25;
    // Where the soldier is, as places of the slot's "loc.dat": the base, the craft and the
    // craft before the soldier was wounded, NoLocation for none; then the missions flown.
    // The editors only show them (the sample game and the tests set them).
    static constexpr std::uint16_t NoLocation = 0xFFFF;
    // The base of a soldier on the way to another base.
    static constexpr std::uint16_t TransferLocation = 0xFF;
    std::uint16_t rank() const { return getLe16(bytes, 0x00); }
    void setRank(std::int64_t v) { setLe16(bytes, 0x00, v); }
    // The game counts no soldier without a rank: the records after the roster's end, and the fallen.
    bool unused() const { return rank() == NoRank; }
    std::uint16_t baseLocation() const { return getLe16(bytes, 0x02); }
    void setBaseLocation(std::int64_t v) { setLe16(bytes, 0x02, v); }
    std::uint16_t craftLocation() const { return getLe16(bytes, 0x04); }
    void setCraftLocation(std::int64_t v) { setLe16(bytes, 0x04, v); }
    std::uint16_t previousCraftLocation() const { return getLe16(bytes, 0x06); }
    void setPreviousCraftLocation(std::int64_t v) { setLe16(bytes, 0x06, v); }
    std::int16_t missions() const { return getLeS16(bytes, 0x08); }
    void setMissions(std::int64_t v) { setLe16(bytes, 0x08, v); }
    std::uint16_t kills() const { return getLe16(bytes, 0x0A); }
    void setKills(std::int64_t v) { setLe16(bytes, 0x0A, v); }
    std::uint16_t recovery() const { return getLe16(bytes, 0x0C); }
    void setRecovery(std::int64_t v) { setLe16(bytes, 0x0C, v); }
    std::uint8_t initTU() const { return bytes[0x2A]; }
    void setInitTU(std::int64_t v) { set8(bytes, 0x2A, v); }
    std::uint8_t initHealth() const { return bytes[0x2B]; }
    void setInitHealth(std::int64_t v) { set8(bytes, 0x2B, v); }
    std::uint8_t initEnergy() const { return bytes[0x2C]; }
    void setInitEnergy(std::int64_t v) { set8(bytes, 0x2C, v); }
    std::uint8_t initReactions() const { return bytes[0x2D]; }
    void setInitReactions(std::int64_t v) { set8(bytes, 0x2D, v); }
    std::uint8_t initStrength() const { return bytes[0x2E]; }
    void setInitStrength(std::int64_t v) { set8(bytes, 0x2E, v); }
    std::uint8_t initFiringAcc() const { return bytes[0x2F]; }
    void setInitFiringAcc(std::int64_t v) { set8(bytes, 0x2F, v); }
    std::uint8_t initThrowingAcc() const { return bytes[0x30]; }
    void setInitThrowingAcc(std::int64_t v) { set8(bytes, 0x30, v); }
    std::uint8_t initMeleeAcc() const { return bytes[0x31]; }
    void setInitMeleeAcc(std::int64_t v) { set8(bytes, 0x31, v); }
    std::uint8_t psiStrength() const { return bytes[0x32]; }
    void setPsiStrength(std::int64_t v) { set8(bytes, 0x32, v); }
    std::uint8_t psiSkill() const { return bytes[0x33]; }
    void setPsiSkill(std::int64_t v) { set8(bytes, 0x33, v); }
    std::uint8_t initBravery() const { return bytes[0x34]; }
    void setInitBravery(std::int64_t v) { set8(bytes, 0x34, v); }
    std::uint8_t impTU() const { return bytes[0x35]; }
    void setImpTU(std::int64_t v) { set8(bytes, 0x35, v); }
    std::uint8_t impHealth() const { return bytes[0x36]; }
    void setImpHealth(std::int64_t v) { set8(bytes, 0x36, v); }
    std::uint8_t impEnergy() const { return bytes[0x37]; }
    void setImpEnergy(std::int64_t v) { set8(bytes, 0x37, v); }
    std::uint8_t impReactions() const { return bytes[0x38]; }
    void setImpReactions(std::int64_t v) { set8(bytes, 0x38, v); }
    std::uint8_t impStrength() const { return bytes[0x39]; }
    void setImpStrength(std::int64_t v) { set8(bytes, 0x39, v); }
    std::uint8_t impFiringAcc() const { return bytes[0x3A]; }
    void setImpFiringAcc(std::int64_t v) { set8(bytes, 0x3A, v); }
    std::uint8_t impThrowingAcc() const { return bytes[0x3B]; }
    void setImpThrowingAcc(std::int64_t v) { set8(bytes, 0x3B, v); }
    std::uint8_t impMeleeAcc() const { return bytes[0x3C]; }
    void setImpMeleeAcc(std::int64_t v) { set8(bytes, 0x3C, v); }
    std::uint8_t impBravery() const { return bytes[0x3D]; }
    void setImpBravery(std::int64_t v) { set8(bytes, 0x3D, v); }
    std::uint8_t armor() const { return bytes[0x3E]; }
    void setArmor(std::int64_t v) { set8(bytes, 0x3E, v); }
    std::uint8_t inPsiTraining() const { return bytes[0x40]; }
    void setInPsiTraining(std::int64_t v) { set8(bytes, 0x40, v); }
    std::uint8_t gender() const { return bytes[0x42]; }
    void setGender(std::int64_t v) { set8(bytes, 0x42, v); }
    std::uint8_t appearance() const { return bytes[0x43]; }
    void setAppearance(std::int64_t v) { set8(bytes, 0x43, v); }
};
static_assert(sizeof(SoldierRecord::bytes) == 68);

// One containment entry; race 0 marks an empty one.
struct ContainedAlienRecord : RecordBytes<12> {
    std::uint8_t alienRace() const { return bytes[0x00]; }
    void setAlienRace(std::int64_t v) { set8(bytes, 0x00, v); }
    std::uint8_t alienRank() const { return bytes[0x01]; }
    void setAlienRank(std::int64_t v) { set8(bytes, 0x01, v); }
    std::uint8_t baseIndex() const { return bytes[0x02]; }
    void setBaseIndex(std::int64_t v) { set8(bytes, 0x02, v); }
};
static_assert(sizeof(ContainedAlienRecord::bytes) == 12);

} // namespace skel
