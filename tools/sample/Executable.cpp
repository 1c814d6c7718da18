#include "Executable.h"

#include "Slots.h"

#include "core/BaseRecord.h"
#include "core/FixedData.h"
#include "core/FixedRecords.h"
#include "core/GameEdition.h"

#include <algorithm>
#include <array>
#include <span>

namespace sample {

// The executable's size and where its tables lie are the core's.
constexpr std::size_t ExecutableSize = GoldExecutableSize;

constexpr std::size_t regionOffset(ExeRegionId id)
{
    return exeRegion(id).offset;
}

// The image is laid out like a 32-bit Windows program: headers, then code, read-only
// strings, data and resources. The fixed game values live in the code (the radar ranges
// are immediate operands) and in the data section.
constexpr std::size_t HeadersEnd = 0x400;
constexpr std::size_t TextEnd = 0x5B000;
constexpr std::size_t RdataEnd = 0x5F000;
constexpr std::size_t DataEnd = 0x78000;
static_assert(ExecutableSize == 0x79000);

void writeExecutableHeaders(Buffer &exe)
{
    // DOS header: 968 pages of 512 bytes, a 64-byte header, the new header at 0x80.
    putString(exe, 0x00, "MZ");
    putLe16(exe, 0x02, ExecutableSize % 512);
    putLe16(exe, 0x04, static_cast<std::uint32_t>(ExecutableSize / 512));
    putLe16(exe, 0x08, 4);
    putLe16(exe, 0x0C, 0xFFFF);
    putLe16(exe, 0x10, 0xB8);
    putLe16(exe, 0x18, 0x40);
    putLe32(exe, 0x3C, 0x80);
    // DOS stub: print the message below and exit.
    static constexpr std::array<std::uint8_t, 14> stub{0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                                       0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    std::copy(stub.begin(), stub.end(), exe.begin() + 0x40);
    putString(exe, 0x4E, "This program cannot be run in DOS mode.\r\r\n$");

    // PE signature and file header: i386, four sections, an executable 32-bit image.
    putString(exe, 0x80, std::string_view("PE\0\0", 4));
    putLe16(exe, 0x84, 0x014C);
    putLe16(exe, 0x86, 4);
    putLe32(exe, 0x88, 0x36A4C1F3);
    putLe16(exe, 0x94, 0xE0);
    putLe16(exe, 0x96, 0x010F);

    // Optional header, the fields a loader looks at first.
    putLe16(exe, 0x98, 0x010B);
    exe[0x9A] = 6;
    putLe32(exe, 0x9C, static_cast<std::uint32_t>(TextEnd - HeadersEnd));
    putLe32(exe, 0xA0, static_cast<std::uint32_t>(DataEnd - TextEnd));
    putLe32(exe, 0xA8, 0x4A2F0);
    putLe32(exe, 0xAC, 0x1000);
    putLe32(exe, 0xB4, 0x400000);
    putLe32(exe, 0xB8, 0x1000);
    putLe32(exe, 0xBC, 0x200);
    putLe16(exe, 0xC0, 4);
    putLe16(exe, 0xC8, 4);
    putLe32(exe, 0xD0, 0x9A000);
    putLe32(exe, 0xD4, static_cast<std::uint32_t>(HeadersEnd));
    putLe16(exe, 0xDC, 2);
    putLe32(exe, 0xE0, 0x100000);
    putLe32(exe, 0xE4, 0x1000);
    putLe32(exe, 0xE8, 0x100000);
    putLe32(exe, 0xEC, 0x1000);
    putLe32(exe, 0xF4, 16);

    struct Section {
        std::string_view name;
        std::size_t begin;
        std::size_t end;
        std::uint32_t flags;
    };
    static constexpr std::array<Section, 4> sections{{
        {".text", HeadersEnd, TextEnd, 0x60000020},
        {".rdata", TextEnd, RdataEnd, 0x40000040},
        {".data", RdataEnd, DataEnd, 0xC0000040},
        {".rsrc", DataEnd, ExecutableSize, 0x40000040},
    }};
    std::size_t entry = 0x178;
    std::uint32_t virtualAddress = 0x1000;
    for (const Section &s : sections) {
        const auto rawSize = static_cast<std::uint32_t>(s.end - s.begin);
        putString(exe, entry, s.name);
        putLe32(exe, entry + 8, rawSize);
        putLe32(exe, entry + 12, virtualAddress);
        putLe32(exe, entry + 16, rawSize);
        putLe32(exe, entry + 20, static_cast<std::uint32_t>(s.begin));
        putLe32(exe, entry + 36, s.flags);
        virtualAddress += (rawSize + 0xFFFu) & ~0xFFFu;
        entry += 40;
    }
}

// Byte sequences that look like 32-bit x86 code: prologues, moves, calls, jumps.
void fillCode(Buffer &exe, std::size_t begin, std::size_t end, Rng &rng)
{
    std::size_t pos = begin;
    auto emit = [&](std::uint8_t b) {
        if (pos < end)
            exe[pos++] = b;
    };
    while (pos < end) {
        switch (rng.range(0, 11)) {
        case 0: // push ebp; mov ebp, esp; sub esp, imm8
            for (std::uint8_t b : {0x55, 0x8B, 0xEC, 0x83, 0xEC})
                emit(b);
            emit(static_cast<std::uint8_t>(4 * rng.range(1, 32)));
            break;
        case 1: // mov reg, [ebp + disp8]
            emit(0x8B);
            emit(static_cast<std::uint8_t>(0x45 + 8 * rng.range(0, 7)));
            emit(static_cast<std::uint8_t>(4 * rng.range(-16, 16)));
            break;
        case 2: // mov [ebp + disp8], reg
            emit(0x89);
            emit(static_cast<std::uint8_t>(0x45 + 8 * rng.range(0, 7)));
            emit(static_cast<std::uint8_t>(4 * rng.range(-16, 16)));
            break;
        case 3: // call rel32
            emit(0xE8);
            for (int i = 0; i < 4; ++i)
                emit(i < 2 ? rng.byte() : (rng.percent(50) ? 0x00 : 0xFF));
            break;
        case 4: // short conditional jump
            emit(static_cast<std::uint8_t>(0x74 + rng.range(0, 1)));
            emit(rng.byte());
            break;
        case 5: // push imm32 (an address in the data section)
            emit(0x68);
            emit(rng.byte());
            emit(rng.byte());
            emit(static_cast<std::uint8_t>(0x45 + rng.range(0, 5)));
            emit(0x00);
            break;
        case 6: // xor eax, eax / test eax, eax
            emit(rng.percent(50) ? 0x33 : 0x85);
            emit(0xC0);
            break;
        case 7: // cmp reg, imm8
            emit(0x83);
            emit(static_cast<std::uint8_t>(0xF8 + rng.range(0, 7)));
            emit(static_cast<std::uint8_t>(rng.range(0, 64)));
            break;
        case 8: // mov eax, imm32
            emit(0xB8);
            emit(rng.byte());
            emit(static_cast<std::uint8_t>(rng.range(0, 3)));
            emit(0x00);
            emit(0x00);
            break;
        case 9: // leave; ret, then padding up to the next function
            emit(0xC9);
            emit(0xC3);
            while (pos % 16 != 0 && pos < end)
                emit(0x90);
            break;
        case 10: // movsx reg, word ptr [reg + disp8]
            emit(0x0F);
            emit(0xBF);
            emit(static_cast<std::uint8_t>(0x40 + rng.range(0, 63)));
            emit(static_cast<std::uint8_t>(2 * rng.range(0, 60)));
            break;
        default: // pop the saved registers
            emit(static_cast<std::uint8_t>(0x5E + rng.range(0, 1)));
            emit(0x5B);
            break;
        }
    }
}

// Messages and names of the Windows program.
constexpr std::array<std::string_view, 16> WindowsTexts{
    "Not enough memory",
    "Cannot open file %s",
    "Error reading file %s",
    "Error writing file %s",
    "Insufficient disk space",
    "Unable to initialise sound",
    "Unable to set video mode",
    "Press any key to continue",
    "kernel32.dll",
    "user32.dll",
    "GetProcAddress",
    "LoadLibraryA",
    "%s\\%s",
    "rb+",
    "wb",
    "Runtime error %d at %08X",
};

// Zero-terminated messages and names, aligned to four bytes, as a compiler lays them out.
void fillStrings(Buffer &exe, std::size_t begin, std::size_t end, Rng &rng, std::span<const std::string_view> texts)
{
    std::size_t pos = begin;
    while (pos < end) {
        const std::string_view text = texts[static_cast<std::size_t>(rng.range(0, static_cast<int>(texts.size()) - 1))];
        for (std::size_t i = 0; i < text.size() && pos < end; ++i)
            exe[pos++] = static_cast<std::uint8_t>(text[i]);
        do {
            if (pos < end)
                exe[pos] = 0;
            ++pos;
        } while (pos % 4 != 0);
    }
}

// Tables of small 16- and 32-bit numbers with some zero runs between them.
void fillData(Buffer &exe, std::size_t begin, std::size_t end, Rng &rng)
{
    std::size_t pos = begin;
    while (pos + 4 <= end) {
        const int kind = rng.range(0, 9);
        const int count = rng.range(4, 48);
        for (int i = 0; i < count && pos + 4 <= end; ++i, pos += 4) {
            if (kind < 4)
                putLe32(exe, pos, static_cast<std::uint32_t>(rng.range(0, 4000)));
            else if (kind < 7)
                putLe32(exe, pos,
                        static_cast<std::uint32_t>(rng.range(0, 255)) |
                            (static_cast<std::uint32_t>(rng.range(0, 255)) << 16));
            else if (kind < 8)
                putLe32(exe, pos, 0x00450000u | static_cast<std::uint32_t>(rng.range(0, 0xFFFF)));
            else
                putLe32(exe, pos, 0);
        }
    }
}

struct CraftValues {
    int id;
    int points;
    int weaponPods;
    int maximumSpeed;
    int acceleration;
    int fuel;
    int damageCapacity;
    int sizeClass; // 1 very large .. 5 very small
    int ufoFiringInterval;
    int ufoScore;
    int ufoWeaponRange;
    int ufoWeaponDamage;
    int cargoSpace;
    int hwpCapacity;
};

// Skyranger, Lightning, Avenger, Interceptor, Firestorm, then the eight UFOs.
// clang-format off
constexpr auto Crafts = std::to_array<CraftValues>({
    //  id   pts  pod   spd  acc  fuel   dmg  sz  fire  scr  rng  wdm  crg  hwp
    {0x101, -200,   0,  760,   2, 1500,  150,  3,    0,   0,   0,   0,  14,   3}, // Skyranger
    {0x102, -250,   1, 3100,   8,   30,  800,  4,    0,   0,   0,   0,  12,   0}, // Lightning
    {0x103, -400,   2, 5400,  10,   60, 1200,  3,    0,   0,   0,   0,  26,   4}, // Avenger
    {0x104, -150,   2, 2100,   3, 1000,  100,  4,    0,   0,   0,   0,   0,   0}, // Interceptor
    {0x105, -300,   2, 4200,   9,   20,   50,  4,    0,   0,   0,   0,   0,   0}, // Firestorm
    {0x201,   10,   0, 2200,  12,    0,   50,  5,    0,  50,   0,   0,   0,   0}, // Small Scout
    {0x202,   20,   0, 2400,   9,    0,  200,  4,   40,  75,  15,  20,   0,   0}, // Medium Scout
    {0x203,   35,   0, 2700,   9,    0,  250,  3,   36, 125,  34,  20,   0,   0}, // Large Scout
    {0x204,   60,   0, 4300,   8,    0,  500,  2,   30, 250,  20,  40,   0,   0}, // Abductor
    {0x205,   60,   0, 4000,   8,    0,  500,  2,   30, 250,  22,  40,   0,   0}, // Harvester
    {0x206,  -40,   0, 4800,   6,    0, 1200,  2,   24, 500,  42, 120,   0,   0}, // Terror Ship
    {0x207,  150,   0, 5000,   5,    0, 3000,  1,   18, 700,  65, 140,   0,   0}, // Battleship
    {0x208,   90,   0, 3200,   6,    0, 2200,  1,   26, 400,  36,  60,   0,   0}, // Supply Ship
});
static_assert(Crafts.size() == 13);
// clang-format on

CraftRecord craftRecord(const CraftValues &v)
{
    CraftRecord r;
    r.set<fields::craft::id>(v.id);
    r.setPoints(v.points);
    r.setWeaponPods(v.weaponPods);
    r.setMaximumSpeed(v.maximumSpeed);
    r.setAcceleration(v.acceleration);
    r.setFuel(v.fuel);
    r.setDamageCapacity(v.damageCapacity);
    r.setSizeClass(v.sizeClass);
    r.setUfoFiringInterval(v.ufoFiringInterval);
    r.setUfoScore(v.ufoScore);
    r.setUfoWeaponRange(v.ufoWeaponRange);
    r.setUfoWeaponDamage(v.ufoWeaponDamage);
    r.setCargoSpace(v.cargoSpace);
    r.setHwpCapacity(v.hwpCapacity);
    return r;
}

struct CraftWeaponValues {
    int id; // field 0, not shown by the editor
    int range;
    int hitRatio;
    int damage;
    int rearmRate; // field 8, not shown
    int reloadTime;
    int ammo;
    int roundsPerItem; // field 14, not shown
    int ammoType;
};

// Stingray, Avalanche, Cannon, Fusion-Ball, Laser Cannon, Plasma Cannon, and one more
// record that no editor lists.
// clang-format off
constexpr auto CraftWeapons = std::to_array<CraftWeaponValues>({
    // id, range, hit ratio, damage, rearm rate, reload time, ammo, rounds per item, ammo type
    { 1,  30,  70,  70,     1,  16,    6,   1,    1}, // Stingray
    { 2,  60,  80, 100,     1,  24,    3,   1,    2}, // Avalanche
    { 3,  10,  25,  10,    50,   2,  200,  50,    3}, // Cannon
    { 4,  65, 100, 230,     1,  30,    2,   1,    4}, // Fusion-Ball
    { 5,  21,  35,  70,   100,  12,  100,   1,    5}, // Laser Cannon
    { 6,  52,  50, 140,   100,   6,  100,   1,    6}, // Plasma Cannon
    { 7,  40,  60,  90,     2,  20,    4,   1,    7}, // unlisted
});
static_assert(CraftWeapons.size() == 7);
// clang-format on

CraftWeaponRecord craftWeaponRecord(const CraftWeaponValues &v)
{
    CraftWeaponRecord r;
    r.set<fields::craftWeapon::id>(v.id);
    r.setRange(v.range);
    r.setHitRatio(v.hitRatio);
    r.setDamage(v.damage);
    r.set<fields::craftWeapon::rearmRate>(v.rearmRate);
    r.setReloadTime(v.reloadTime);
    r.setAmmo(v.ammo);
    r.set<fields::craftWeapon::roundsPerItem>(v.roundsPerItem);
    r.setAmmoType(v.ammoType);
    return r;
}

// None, Personal Armor, Power Suit, Flying Suit: front, left, right, rear, under.
constexpr auto Armors = std::to_array<std::array<int, 5>>({
    {12, 8, 8, 5, 2},
    {50, 40, 40, 30, 30},
    {100, 80, 80, 70, 60},
    {110, 90, 90, 80, 70},
});
static_assert(Armors.size() == 4);

ArmorRecord armorRecord(const std::array<int, 5> &v)
{
    ArmorRecord r;
    r.setFront(v[0]);
    r.setLeft(v[1]);
    r.setRight(v[2]);
    r.setRear(v[3]);
    r.setUnder(v[4]);
    return r;
}

RadarRangeRecord radarRange(int range)
{
    RadarRangeRecord r;
    r.setRange(range);
    return r;
}

// Alien statistics are built from the values of each kind of creature, adjusted by rank.

struct CreatureValues {
    int race;
    int flying;
    int timeUnits;
    int health;
    int stamina;
    int reactions;
    int strength;
    int firing;
    int throwing;
    int melee;
    std::array<int, 4> armor; // front, sides, rear, under
    int energyRecharge;
    int damageModifiers;
    int psiSkill;
    int psiStrength;
    int bravery;
    int motionScannerSize;
    int corpseType; // object number of the corpse, counted from 0
    int size;
    int victoryPoints;
    int aggression;
    int intelligence;
    int sprite; // byte 2, not shown by the editor
};

// clang-format off
//                                  race  fly   TU   HP  sta  rea  str  fir  thr  mel
//                                               armor  rec  dmg  psk  pst  brv  msz  corpse  size  vp  agg  int  spr
constexpr CreatureValues Floater   {   5,   1,  55,  40,  90,  50,  40,  50,  58,  70,
                                          {8, 6, 4, 2},   3,   1,   0,  35,  80,   2,     51,    1, 10,   2,   4,   5};
constexpr CreatureValues Reaper    {   9,   0,  60, 140, 100,  80,  70,   0,   0, 100,
                                      {40, 30, 20, 16},   5,   2,   0,  20, 110,   3,     55,    2, 18,   3,   3,   9};
constexpr CreatureValues Sectoid   {   1,   0,  54,  30,  90,  63,  30,  52,  58,  76,
                                          {4, 3, 2, 2},   3,   1,  10,  40,  80,   1,     47,    1, 10,   1,   4,   1};
constexpr CreatureValues Snakeman  {   2,   0,  40,  45,  90,  40,  44,  60,  60,  60,
                                      {20, 18, 16, 14},   3,   3,   0,  15,  90,   2,     48,    1, 15,   2,   3,   2};
constexpr CreatureValues Ethereal  {   3,   1,  80,  55,  90,  70,  50,  70,  80,  86,
                                      {28, 28, 28, 28},   4,   4,  60, 100, 110,   1,     49,    1, 40,   1,   7,   3};
constexpr CreatureValues Muton     {   4,   0,  60, 125, 110,  65,  80,  60,  70,  90,
                                      {32, 30, 28, 26},   4,   5,   0,  10, 110,   2,     50,    1, 25,   3,   3,   4};
constexpr CreatureValues Tank      {  12,   0,  60,  90, 100,  40, 100,  60,   0,   0,
                                      {90, 70, 60, 30},   0,   6,   0,   0, 110,   3,     59,    2, 20,   0,   3,  12};
constexpr CreatureValues Hovertank {  12,   0,  70, 100, 100,  50, 100,  70,   0,   0,
                                     {100, 80, 70, 60},   0,   6,   0,   0, 110,   3,     58,    2, 25,   0,   3,  13};
constexpr CreatureValues MaleCiv   {  13,   0,  50,  30,  80,  30,  25,  30,  50,  50,
                                          {3, 2, 1, 1},   3,   0,   0,  20,  80,   1,     60,    1, 10,   0,   3,  14};
constexpr CreatureValues FemaleCiv {  13,   0,  48,  30,  80,  32,  22,  30,  50,  50,
                                          {3, 2, 1, 1},   3,   0,   0,  20,  80,   1,     61,    1, 10,   0,   3,  15};
constexpr CreatureValues Chryssalid{   8,   0, 110,  96, 100,  80, 110,   0,   0, 100,
                                      {34, 34, 34, 20},   6,   7,   0,  10, 110,   2,     54,    1, 30,   3,   5,   8};
constexpr CreatureValues Silacoid  {   7,   0,  40, 160, 100,  40, 100,   0,   0,  90,
                                      {20, 20, 20, 20},   2,   7,   0,  10, 110,   2,     53,    2, 12,   3,   3,   7};
constexpr CreatureValues Celatid   {   6,   0,  60,  80, 100,  60,  50,  60,   0,   0,
                                       {14, 12, 10, 8},   2,   7,   0,  10, 100,   1,     52,    1, 15,   2,   3,   6};
constexpr CreatureValues Sectopod  {  10,   0,  70, 200, 100,  55, 110, 100,   0,   0,
                                    {130, 110, 90, 60},   0,   6,   0,   0, 110,   3,     56,    2, 60,   3,   6,  10};
constexpr CreatureValues Cyberdisc {  11,   1,  66, 130, 100,  65,  80,  70,   0,   0,
                                     {100, 80, 70, 60},   0,   6,   0,   0, 110,   3,     57,    2, 50,   3,   5,  11};
// clang-format on

struct AlienRow {
    const CreatureValues *creature;
    Rank rank;
};

// The 33 rows, Floater Soldier to Hovertank.
constexpr auto AlienRows = std::to_array<AlienRow>({
    {&Floater, Soldier},    {&Floater, Navigator},  {&Floater, Medic},      {&Floater, Engineer},
    {&Floater, Leader},     {&Floater, Commander},  {&Reaper, Terrorist},   {&Sectoid, Soldier},
    {&Sectoid, Navigator},  {&Sectoid, Medic},      {&Sectoid, Engineer},   {&Sectoid, Leader},
    {&Sectoid, Commander},  {&Snakeman, Soldier},   {&Snakeman, Navigator}, {&Snakeman, Engineer},
    {&Snakeman, Leader},    {&Snakeman, Commander}, {&Ethereal, Soldier},   {&Ethereal, Leader},
    {&Ethereal, Commander}, {&Muton, Soldier},      {&Muton, Navigator},    {&Muton, Engineer},
    {&Tank, NoRank},        {&MaleCiv, NoRank},     {&FemaleCiv, NoRank},   {&Chryssalid, Terrorist},
    {&Silacoid, Terrorist}, {&Celatid, Terrorist},  {&Sectopod, Terrorist}, {&Cyberdisc, Terrorist},
    {&Hovertank, NoRank},
});
static_assert(AlienRows.size() == 33);

AlienStatsRecord alienStatsRecord(const AlienRow &row)
{
    // Higher ranks are tougher, sharper and worth more.
    static constexpr std::array<int, 8> bonus{0, 12, 8, 2, 2, 4, 0, 0};
    const CreatureValues &c = *row.creature;
    const int b = bonus[static_cast<std::size_t>(row.rank)];
    const bool psionic = c.psiSkill > 0;
    AlienStatsRecord r;
    r.setRace(c.race);
    r.setRank(row.rank);
    r.set<fields::alien::sprite>(c.sprite);
    r.setFlying(c.flying);
    r.setTimeUnits(std::clamp(c.timeUnits + b, 40, 110));
    r.setHealth(std::clamp(c.health + 2 * b, 30, 200));
    r.setStamina(c.stamina);
    r.setReactions(c.reactions + b);
    r.setStrength(c.strength);
    r.setFiringAccuracy(c.firing > 0 ? c.firing + b : 0);
    r.setThrowingAccuracy(c.throwing);
    r.setMelee(c.melee);
    r.setFrontArmor(c.armor[0]);
    r.setLeftArmor(c.armor[1]);
    r.setRightArmor(c.armor[1]);
    r.setRearArmor(c.armor[2]);
    r.setUnderArmor(c.armor[3]);
    r.setEnergyRecharge(c.energyRecharge);
    r.setDamageModifiers(c.damageModifiers);
    r.setPsiSkill(psionic ? std::min(c.psiSkill + 4 * b, 255) : 0);
    r.setPsiStrength(std::min(c.psiStrength + b, 255));
    r.setBravery(std::clamp(c.bravery + b, 80, 110));
    r.setMotionScannerSize(c.motionScannerSize);
    r.setCorpseType(c.corpseType);
    r.setSize(c.size);
    r.setVictoryPoints(std::clamp(c.victoryPoints + b, 10, 60));
    r.setAggression(c.aggression);
    r.setIntelligence(std::clamp(c.intelligence + (row.rank == Commander || row.rank == Leader ? 1 : 0), 3, 7));
    // Bytes the editor never shows get values of their own, so that keeping them can be checked.
    r.bytes[0x11] = static_cast<std::uint8_t>(c.size == 2 ? 1 : 0);
    r.bytes[0x13] = static_cast<std::uint8_t>(row.rank == Commander ? 30 : 10);
    r.bytes[0x16] = static_cast<std::uint8_t>(c.race * 3 % 7);
    r.bytes[0x20] = static_cast<std::uint8_t>(c.sprite + 0x40);
    return r;
}

Buffer makeExecutable()
{
    Buffer exe(ExecutableSize, 0);
    Rng rng(0x5EE1'7A4E'0001ull);
    writeExecutableHeaders(exe);
    fillCode(exe, HeadersEnd, TextEnd, rng);
    fillStrings(exe, TextEnd, RdataEnd, rng, WindowsTexts);
    fillData(exe, RdataEnd, DataEnd, rng);
    fillData(exe, DataEnd, ExecutableSize, rng);

    for (std::size_t i = 0; i < Crafts.size(); ++i)
        place(exe, regionOffset(ExeRegionId::Crafts) + i * CraftRecord::Size, craftRecord(Crafts[i]).bytes);
    for (std::size_t i = 0; i < CraftWeapons.size(); ++i)
        place(exe, regionOffset(ExeRegionId::CraftWeapons) + i * CraftWeaponRecord::Size,
              craftWeaponRecord(CraftWeapons[i]).bytes);
    for (std::size_t i = 0; i < Armors.size(); ++i)
        place(exe, regionOffset(ExeRegionId::Armor) + i * ArmorRecord::Size, armorRecord(Armors[i]).bytes);
    place(exe, regionOffset(ExeRegionId::RadarSmall), radarRange(1450).bytes);
    place(exe, regionOffset(ExeRegionId::RadarLarge), radarRange(2300).bytes);
    place(exe, regionOffset(ExeRegionId::RadarHyperWave), radarRange(2900).bytes);
    place(exe, regionOffset(ExeRegionId::RadarAircraft), radarRange(650).bytes);
    for (std::size_t i = 0; i < AlienRows.size(); ++i)
        place(exe, regionOffset(ExeRegionId::AlienStats) + i * AlienStatsRecord::Size,
              alienStatsRecord(AlienRows[i]).bytes);

    place(exe, regionOffset(ExeRegionId::BaseTemplate), newGameBaseRecord().bytes);
    const Buffer ufopaedia = newGameUfopaedia();
    std::copy(ufopaedia.begin(), ufopaedia.end(),
              exe.begin() + static_cast<std::ptrdiff_t>(regionOffset(ExeRegionId::UfopaediaTemplate)));

    expectSize(exe, ExecutableSize, "UFO Defense.exe");
    return exe;
}

} // namespace sample
