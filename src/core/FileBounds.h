#pragma once
// How large each game file may be before the program refuses to read it: the game writes
// its files at fixed, small sizes (a saved game's soldier.dat is 17,000 bytes, the
// executable under half a megabyte), so a file many times that size is no game file, and
// reading it whole would cost memory and time out of all proportion. Every read of a
// whole game file, every comparison with what was read and every restore is held to
// these bounds.

#include "core/FileLayer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

struct SizeBound {
    std::uint64_t gameSize; // as the game writes the file; 0 where that is not one size
    std::uint64_t largest;  // the largest file the program reads
    std::string_view whose; // "a saved game's", "the game's"
    std::string fileName;   // as the program names it: "soldier.dat"
};

// The bound of a game file given relative to the game folder, in any case
// ("GAME_1/SOLDIER.DAT", "UFO Defense.exe"); a backup's copy has its original's bound.
SizeBound sizeBoundOf(std::string_view relative);

// "2.0 GB", "17.0 KB", "980 bytes".
std::string readableSize(std::uint64_t bytes);
// "17,000".
std::string groupedNumber(std::uint64_t number);

// Throws "File too large" for a file of `size` bytes past the bound of `relative`:
// "game_1/soldier.dat is 2.0 GB; a saved game's soldier.dat is 17,000 bytes".
void requireWithinBound(std::uint64_t size, const GamePath &path, std::string_view relative);
inline void requireWithinBound(const GameFile &file, std::string_view relative)
{
    requireWithinBound(file.size(), file.path(), relative);
}

// Reads the whole of a game file, refusing one past its bound before reading a byte.
std::vector<std::uint8_t> readGameFile(const GamePath &path, std::string_view relative);
inline std::vector<std::uint8_t> readGameFile(const GamePath &path)
{
    return readGameFile(path, path.name());
}

} // namespace skel
