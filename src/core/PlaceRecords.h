#pragma once
// Records of two files of a save slot that the program reads but never writes: the
// places on the globe in "loc.dat" (bases, crafts, UFOs, sites), and the crafts in
// "craft.dat". Other files name a base or a craft by its place in "loc.dat": a soldier's
// base and craft, a craft's base, a live alien's base.

#include "core/Bytes.h"

namespace skel {

// What a place of "loc.dat" is.
namespace PlaceKind {
inline constexpr std::uint8_t Unused = 0;
inline constexpr std::uint8_t Ufo = 1;
inline constexpr std::uint8_t Craft = 2; // an X-COM craft, its record in "craft.dat"
inline constexpr std::uint8_t Base = 3;  // an X-COM base, its record in "base.dat"
} // namespace PlaceKind

// The program only reads these records; the sample game and the tests make them.
struct PlaceRecord : RecordBytes<20> {
    std::uint8_t kind() const { return bytes[0x00]; }
    void setKind(std::int64_t v) { set8(bytes, 0x00, v); }
    // The record of the place in its own file: "craft.dat" for a craft, "base.dat" for a base.
    std::uint8_t record() const { return bytes[0x01]; }
    void setRecord(std::int64_t v) { set8(bytes, 0x01, v); }
    // Where on the globe, in eighths of a degree: longitude 0 to 2880, latitude -720 to 720.
    std::int16_t longitude() const { return getLeS16(bytes, 0x02); }
    void setLongitude(std::int64_t v) { setLe16(bytes, 0x02, v); }
    std::int16_t latitude() const { return getLeS16(bytes, 0x04); }
    void setLatitude(std::int64_t v) { setLe16(bytes, 0x04, v); }
    // The number the game adds to a craft's name: 2 for "Interceptor-2".
    std::uint16_t number() const { return getLe16(bytes, 0x0A); }
    void setNumber(std::int64_t v) { setLe16(bytes, 0x0A, v); }
};
static_assert(sizeof(PlaceRecord::bytes) == 20);

// A craft of the saved game: X-COM's own (types 0 to 4, as the executable's craft table
// orders them: Skyranger, Lightning, Avenger, Interceptor, Firestorm) or a UFO.
struct SavedCraftRecord : RecordBytes<104> {
    static constexpr std::uint8_t LastXcomType = 4;
    static constexpr std::uint8_t NoCraft = 0xFF;
    std::uint8_t type() const { return bytes[0x00]; }
    void setType(std::int64_t v) { set8(bytes, 0x00, v); }
    // The place of the craft's home base in "loc.dat".
    std::uint8_t baseLocation() const { return bytes[0x1A]; }
    void setBaseLocation(std::int64_t v) { set8(bytes, 0x1A, v); }
    bool xcom() const { return type() <= LastXcomType; }
};
static_assert(sizeof(SavedCraftRecord::bytes) == 104);

inline constexpr const char *PlaceFileName = "loc.dat";
inline constexpr std::size_t PlaceCount = 50;
inline constexpr const char *CraftFileName = "craft.dat";
inline constexpr std::size_t SavedCraftCount = 50;

} // namespace skel
