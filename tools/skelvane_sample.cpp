// skelvane-sample [--dos] DIR
//
// Writes a complete synthetic game folder into DIR for trying out and testing Skelvane.
//
// skelvane-sample DIR writes the Gold edition's folder: a stand-in for "UFO Defense.exe" with
// plausible fixed game values at their offsets, the object file "geodata/obdata.dat", three
// filled save slots (game_1 to game_3), a slot folder game_7 with every record file but no
// "saveinfo.dat", and GAME_4, a slot shaped like a real campaign saved by the DOS edition and
// copied in: upper-case names, all 27 files of a geoscape save, a 60-byte IGLOB.DAT, empty base
// squares carrying 255 days, unused bases all zero but their inactive byte, and the places of
// LOC.DAT and the crafts of CRAFT.DAT through which soldiers, crafts and live aliens name
// their bases.
//
// skelvane-sample --dos DIR writes the DOS edition's folder instead: UFOEXE/GEOSCAPE.EXE and
// UFOEXE/TACTICAL.EXE (stand-ins with an MZ header, no fixed game values at the Gold offsets),
// GEODATA/OBDATA.DAT and the same save slots, every one of them saved the DOS way, in slot
// folders GAME_1 to GAME_10.
//
// Every value is made up here. The output is the same, byte for byte, on every run: all
// variation comes from one fixed-seed generator of our own, never from the standard
// library's distributions.

#include "core/BaseCheck.h"
#include "core/BaseRecord.h"
#include "core/Bytes.h"
#include "core/FixedRecords.h"
#include "core/PlaceRecords.h"
#include "core/SlotFiles.h"
#include "core/SlotRecords.h"
#include "core/SoldierRecords.h"
#include "core/UfopaediaRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace skel;
namespace fs = std::filesystem;
using Buffer = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------------------
// Helpers

// SplitMix64: tiny, fast and identical on every platform and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number from lo to hi, both included.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool percent(int chance) { return range(0, 99) < chance; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next() & 0xFFu); }

private:
    std::uint64_t m_state;
};

template <std::size_t N> void append(Buffer &out, const Bytes<N> &record)
{
    out.insert(out.end(), record.begin(), record.end());
}

template <std::size_t N> void place(Buffer &out, std::size_t offset, const Bytes<N> &record)
{
    if (offset + N > out.size())
        throw std::logic_error("record at " + std::to_string(offset) + " does not fit its file");
    std::copy(record.begin(), record.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Game text is 8-bit (Windows-1252) and zero-padded to the field's width. The sample
// always leaves at least one zero after a name, as the game does.
template <std::size_t N> void putText(Bytes<N> &record, std::size_t offset, std::size_t length, std::string_view text)
{
    if (text.size() >= length || offset + length > N)
        throw std::logic_error("text \"" + std::string(text) + "\" is longer than its field");
    for (std::size_t i = 0; i < length; ++i)
        record[offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

void writeFile(const fs::path &path, const Buffer &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot create " + path.string());
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void expectSize(const Buffer &bytes, std::size_t size, std::string_view what)
{
    if (bytes.size() != size)
        throw std::logic_error(std::string(what) + " has " + std::to_string(bytes.size()) + " bytes instead of " +
                               std::to_string(size));
}

// Day of the week, 0 = Sunday (Sakamoto's method).
int weekdayOf(int year, int month, int day)
{
    static constexpr std::array<int, 12> shift{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + shift[static_cast<std::size_t>(month - 1)] + day) % 7;
}

// ---------------------------------------------------------------------------------------
// The executable stand-in

constexpr std::size_t ExecutableSize = 495616;
constexpr std::size_t BaseTemplateOffset = 455112;
constexpr std::size_t CraftsOffset = 457128;
constexpr std::size_t CraftWeaponsOffset = 457496;
constexpr std::size_t UfopaediaTemplateOffset = 471536;
constexpr std::size_t ArmorOffset = 473276;
constexpr std::size_t AlienStatsOffset = 480144;
constexpr std::size_t AircraftRadarOffset = 365035;
constexpr std::size_t HyperWaveRadarOffset = 365112;
constexpr std::size_t LargeRadarOffset = 365166;
constexpr std::size_t SmallRadarOffset = 365177;

// The image is laid out like a 32-bit Windows program: headers, then code, read-only
// strings, data and resources. The fixed game values live in the code (the radar ranges
// are immediate operands) and in the data section.
constexpr std::size_t HeadersEnd = 0x400;
constexpr std::size_t TextEnd = 0x5B000;
constexpr std::size_t RdataEnd = 0x5F000;
constexpr std::size_t DataEnd = 0x78000;
static_assert(ExecutableSize == 0x79000);

void putLe16(Buffer &b, std::size_t off, std::uint32_t v)
{
    b[off] = static_cast<std::uint8_t>(v & 0xFFu);
    b[off + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

void putLe32(Buffer &b, std::size_t off, std::uint32_t v)
{
    putLe16(b, off, v & 0xFFFFu);
    putLe16(b, off + 2, v >> 16);
}

void putString(Buffer &b, std::size_t off, std::string_view s)
{
    std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(off));
}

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
    setLe16(r.bytes, 0x00, v.id);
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
    setLe16(r.bytes, 0x00, v.id);
    r.setRange(v.range);
    r.setHitRatio(v.hitRatio);
    r.setDamage(v.damage);
    setLe16(r.bytes, 0x08, v.rearmRate);
    r.setReloadTime(v.reloadTime);
    r.setAmmo(v.ammo);
    setLe16(r.bytes, 0x0E, v.roundsPerItem);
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
enum Rank { NoRank = 0, Commander = 1, Leader, Engineer, Medic, Navigator, Soldier, Terrorist };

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
    r.bytes[0x02] = static_cast<std::uint8_t>(c.sprite);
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

// ---------------------------------------------------------------------------------------
// Bases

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

// How a slot fills what is not in use. The game's own saves: empty base squares carry 255
// days, unused base records are zero, recruits' bravery bytes run 5 to 9. The sample's first
// slots keep their own older shape (0 days on empty squares, which the game would charge
// upkeep for; unused bases with every cell marked empty), which the tests know byte for byte.
enum class Shape { Sample, Game };

BaseRecord baseRecord(const BasePlan &plan, Shape shape = Shape::Sample)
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
            if (value == BaseRecord::EmptyCell && shape == Shape::Game)
                r.setConstructionDays(index, 255);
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

// ---------------------------------------------------------------------------------------
// UFOpaedia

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

// ---------------------------------------------------------------------------------------
// The executable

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
        place(exe, CraftsOffset + i * CraftRecord::Size, craftRecord(Crafts[i]).bytes);
    for (std::size_t i = 0; i < CraftWeapons.size(); ++i)
        place(exe, CraftWeaponsOffset + i * CraftWeaponRecord::Size, craftWeaponRecord(CraftWeapons[i]).bytes);
    for (std::size_t i = 0; i < Armors.size(); ++i)
        place(exe, ArmorOffset + i * ArmorRecord::Size, armorRecord(Armors[i]).bytes);
    place(exe, SmallRadarOffset, radarRange(1450).bytes);
    place(exe, LargeRadarOffset, radarRange(2300).bytes);
    place(exe, HyperWaveRadarOffset, radarRange(2900).bytes);
    place(exe, AircraftRadarOffset, radarRange(650).bytes);
    for (std::size_t i = 0; i < AlienRows.size(); ++i)
        place(exe, AlienStatsOffset + i * AlienStatsRecord::Size, alienStatsRecord(AlienRows[i]).bytes);

    place(exe, BaseTemplateOffset, baseRecord(newGameBase("")).bytes);
    const Buffer ufopaedia = ufopaediaBytes({});
    std::copy(ufopaedia.begin(), ufopaedia.end(), exe.begin() + static_cast<std::ptrdiff_t>(UfopaediaTemplateOffset));

    expectSize(exe, ExecutableSize, "UFO Defense.exe");
    return exe;
}

// ---------------------------------------------------------------------------------------
// The object file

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

// ---------------------------------------------------------------------------------------
// Save slots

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
    expectSize(out, 148, "liglob.dat");
    return out;
}

// The DOS edition's "iglob.dat" ends before the difficulty word.
constexpr std::size_t DosGlobSize = 60;

Buffer makeIglob(const SlotPlan &plan)
{
    GlobRecord glob;
    glob.setMonth(plan.date.month - 1);
    glob.setWeekday(weekdayOf(plan.date.year, plan.date.month, plan.date.day));
    glob.setDay(plan.date.day);
    glob.setHour(plan.date.hour);
    glob.setMinute(plan.date.minute);
    // Bytes 20-59 belong to no field: the seconds (a multiple of 5), then small running counts.
    setLe32(glob.bytes, 0x14, 5 * (plan.date.minute % 12));
    const int played = monthsPlayed(plan.date);
    const std::array<int, 9> counters{
        played * 4 + 3, played * 2 + 1, played + 1, 1 + played / 3, 5 + played, 2, 30, 15 + played % 7, 1};
    for (std::size_t i = 0; i < counters.size(); ++i)
        setLe32(glob.bytes, 0x18 + 4 * i, counters[i]);
    glob.setDifficulty(plan.difficulty);
    Buffer out;
    append(out, glob.bytes);
    if (plan.dosSave)
        out.resize(DosGlobSize);
    expectSize(out, plan.dosSave ? DosGlobSize : GlobFile.recordSize, GlobFile.name);
    return out;
}

Buffer makeBases(const SlotPlan &plan)
{
    Buffer out;
    for (std::size_t i = 0; i < BaseFile.count; ++i)
        append(out, i < plan.bases.size() ? baseRecord(plan.bases[i], plan.shape).bytes : unusedBase(plan.shape).bytes);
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
        setLe16(r.bytes, 0x00, i == 16 ? 2 : 1); // the facility's width in cells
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
        const BaseRecord base = baseRecord(plan.bases[b], plan.shape);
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

// The bases a soldier may live at, by index. In the game only a base with finished living
// quarters houses soldiers; the sample's first slots spread them over every base.
std::vector<int> soldierHomes(const SlotPlan &plan)
{
    constexpr int livingQuarters = 1;
    std::vector<int> homes;
    for (std::size_t i = 0; i < plan.bases.size(); ++i) {
        const BaseRecord base = baseRecord(plan.bases[i], plan.shape);
        bool housing = plan.shape == Shape::Sample;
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

std::string upperCase(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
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
                       24,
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
                       5,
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
                       2,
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

void writeSampleGame(const fs::path &root)
{
    fs::create_directories(root / "geodata");
    writeFile(root / "UFO Defense.exe", makeExecutable());
    writeFile(root / "geodata" / "obdata.dat", makeObjectFile());
    for (const SlotPlan &plan : slotPlans())
        writeSlot(root, plan);
}

// ---------------------------------------------------------------------------------------
// The DOS edition's folder

constexpr std::size_t GeoscapeSize = 382957;
constexpr std::size_t TacticalSize = 374589;

// Messages and names of a DOS program run under a DOS extender.
constexpr std::array<std::string_view, 12> DosTexts{
    "Not enough memory",
    "Cannot open file %s",
    "Error reading file %s",
    "Error writing file %s",
    "Insufficient disk space",
    "Unable to initialise sound",
    "Unable to set video mode",
    "Press any key to continue",
    "GEODATA\\%s",
    "GAME_%d\\%s",
    "rb+",
    "Abnormal program termination",
};

// A DOS program: an MZ header of 32 paragraphs without relocations, then code, messages
// and data. The Gold executable's table offsets mean nothing here, so none are filled.
Buffer makeDosExecutable(std::size_t size, std::uint64_t seed)
{
    constexpr std::size_t headerSize = 0x200;
    Buffer exe(size, 0);
    putString(exe, 0x00, "MZ");
    putLe16(exe, 0x02, static_cast<std::uint32_t>(size % 512));
    putLe16(exe, 0x04, static_cast<std::uint32_t>((size + 511) / 512));
    putLe16(exe, 0x08, static_cast<std::uint32_t>(headerSize / 16));
    putLe16(exe, 0x0A, 0x0400);
    putLe16(exe, 0x0C, 0xFFFF);
    putLe16(exe, 0x0E, static_cast<std::uint32_t>((size - headerSize) / 16));
    putLe16(exe, 0x10, 0x0800);
    putLe16(exe, 0x18, 0x40);
    Rng rng(seed);
    const std::size_t codeEnd = headerSize + (size - headerSize) * 3 / 5 / 16 * 16;
    const std::size_t stringsEnd = codeEnd + (size - codeEnd) / 4 / 16 * 16;
    fillCode(exe, headerSize, codeEnd, rng);
    fillStrings(exe, codeEnd, stringsEnd, rng, DosTexts);
    fillData(exe, stringsEnd, size, rng);
    expectSize(exe, size, "DOS executable");
    return exe;
}

// Every slot saved the DOS way, in the ten slot folders of the DOS edition.
void writeDosGame(const fs::path &root)
{
    fs::create_directories(root / "UFOEXE");
    fs::create_directories(root / "GEODATA");
    writeFile(root / "UFOEXE" / "GEOSCAPE.EXE", makeDosExecutable(GeoscapeSize, 0x5EE1'7A4E'0D05ull));
    writeFile(root / "UFOEXE" / "TACTICAL.EXE", makeDosExecutable(TacticalSize, 0x5EE1'7A4E'0D06ull));
    writeFile(root / "GEODATA" / "OBDATA.DAT", makeObjectFile());
    for (SlotPlan plan : slotPlans()) {
        plan.dosSave = true;
        writeSlot(root, plan);
    }
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        fs::create_directories(root / upperCase(std::string(SlotFolderPrefix) + std::to_string(slot)));
}

// ---------------------------------------------------------------------------------------
// The command line

constexpr std::string_view Usage =
    "usage: skelvane-sample [--dos] DIR\n"
    "       skelvane-sample --help\n"
    "\n"
    "Writes a synthetic game folder of X-COM: UFO Defense into DIR, made up from scratch:\n"
    "the Gold edition's (\"UFO Defense.exe\", geodata/obdata.dat and save slots), or\n"
    "with --dos the DOS edition's (UFOEXE/GEOSCAPE.EXE, UFOEXE/TACTICAL.EXE,\n"
    "GEODATA/OBDATA.DAT and save slots GAME_1 to GAME_10). DIR is created if missing.\n"
    "\n"
    "  --dos       write the DOS edition's folder\n"
    "  -h, --help  print this help and exit\n";

struct Options {
    bool help = false;
    bool dos = false;
    std::string folder;
};

// Refuses what it cannot read, so that a mistyped option never becomes a folder's name.
std::optional<Options> parseArguments(int argc, char **argv)
{
    Options options;
    int folders = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--dos")
            options.dos = true;
        else if (arg.empty() || arg.starts_with('-'))
            return std::nullopt;
        else if (++folders == 1)
            options.folder = arg;
    }
    if (!options.help && folders != 1)
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    if (options->help) {
        std::cout << Usage;
        return 0;
    }
    try {
        if (options->dos)
            writeDosGame(options->folder);
        else
            writeSampleGame(options->folder);
    } catch (const std::exception &e) {
        std::cerr << "skelvane-sample: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
