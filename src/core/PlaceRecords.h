#pragma once
// Records of two files of a save slot that the program reads but never writes: the
// places on the globe in "loc.dat" (bases, crafts, UFOs, sites), and the crafts in
// "craft.dat". Other files name a base or a craft by its place in "loc.dat": a soldier's
// base and craft, a craft's base, a live alien's base.

#include "core/Bytes.h"
#include "core/Fields.h"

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
    auto kind() const { return get<fields::place::kind>(); }
    void setKind(std::int64_t v) { set<fields::place::kind>(v); }
    // The record of the place in its own file: "craft.dat" for a craft, "base.dat" for a base.
    auto record() const { return get<fields::place::record>(); }
    void setRecord(std::int64_t v) { set<fields::place::record>(v); }
    // Where on the globe, in eighths of a degree: longitude 0 to 2880, latitude -720 to 720.
    auto longitude() const { return get<fields::place::longitude>(); }
    void setLongitude(std::int64_t v) { set<fields::place::longitude>(v); }
    auto latitude() const { return get<fields::place::latitude>(); }
    void setLatitude(std::int64_t v) { set<fields::place::latitude>(v); }
    // The number the game adds to a craft's name: 2 for "Interceptor-2".
    auto number() const { return get<fields::place::number>(); }
    void setNumber(std::int64_t v) { set<fields::place::number>(v); }
};
static_assert(sizeof(PlaceRecord::bytes) == 20);

// A craft of the saved game: X-COM's own (types 0 to 4, as the executable's craft table
// orders them: Skyranger, Lightning, Avenger, Interceptor, Firestorm) or a UFO.
struct SavedCraftRecord : RecordBytes<104> {
    static constexpr std::uint8_t LastXcomType = 4;
    static constexpr std::uint8_t NoCraft = 0xFF;
    auto type() const { return get<fields::savedCraft::type>(); }
    void setType(std::int64_t v) { set<fields::savedCraft::type>(v); }
    // The place of the craft's home base in "loc.dat".
    auto baseLocation() const { return get<fields::savedCraft::baseLocation>(); }
    void setBaseLocation(std::int64_t v) { set<fields::savedCraft::baseLocation>(v); }
    bool xcom() const { return type() <= LastXcomType; }
};
static_assert(sizeof(SavedCraftRecord::bytes) == 104);

inline constexpr const char *PlaceFileName = "loc.dat";
inline constexpr std::size_t PlaceCount = 50;
inline constexpr const char *CraftFileName = "craft.dat";
inline constexpr std::size_t SavedCraftCount = 50;

} // namespace skel
