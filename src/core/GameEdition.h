#pragma once
// Which edition of the game a folder holds. The Gold edition for Windows keeps its
// fixed values in "UFO Defense.exe", at offsets known for its one build of 495,616
// bytes; the DOS edition (version 1.4) has UFOEXE/GEOSCAPE.EXE instead, whose table
// offsets are not known, with the same object file and save slots.

#include "core/FixedData.h"
#include "core/GameFolder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

enum class Edition { None, Gold, Dos };

inline constexpr std::uint64_t GoldExecutableSize = 495616;
inline constexpr std::string_view DosExecutableName = "UFOEXE/GEOSCAPE.EXE";
// GEOSCAPE.EXE of version 1.4.
inline constexpr std::uint64_t DosExecutableSize = 382957;

struct EditionCheck {
    Edition edition = Edition::None;
    // The size of the edition's executable, when it can be told.
    std::optional<std::uint64_t> executableSize;

    // True when the executable is the Gold build whose table offsets the program knows.
    bool knownBuild() const { return edition == Edition::Gold && executableSize == GoldExecutableSize; }
};

// A folder with "UFO Defense.exe" is a Gold folder (also when it holds the DOS
// executable too); one with only UFOEXE/GEOSCAPE.EXE is a DOS folder. Names are
// matched ignoring case. Any entry of the executable's name will do: whether it can
// be read is for the load to tell, naming the file. Never opens a file.
EditionCheck checkEdition(const GameFolder &folder);

// True when `folder` holds the game: either edition's executable is there as a file
// (reached through links too; a link to nothing, a FIFO or a folder of that name is no
// game). Names are matched ignoring case.
bool holdsGame(const std::filesystem::path &folder);

// The game folder a player meant by naming `chosen`: the folder itself when it holds
// the game, else the first folder directly inside it, by the bytes of its name, that
// does (digital editions install the game one folder down). Empty when neither does.
// The editor, its launcher and the companion all accept a folder by this rule.
std::optional<std::filesystem::path> findGameFolder(const std::filesystem::path &chosen);

// Every folder directly inside `chosen` that holds the game, sorted by the bytes of their
// names: more than one when a player keeps several games side by side, and then naming
// `chosen` names none of them.
std::vector<std::filesystem::path> gameFoldersBelow(const std::filesystem::path &chosen);

// "<folder> holds 3 games: `0 dos`, `M gold`, `Z copy`", the games by their folders' names.
std::string severalGamesText(const std::string &folder, const std::vector<std::filesystem::path> &games);

// True when the game folder takes no new file: a copy from a disc, a folder of another
// user, a read-only mount. Its files can be loaded, and every write is refused. Makes
// a temporary file beside the game's files and removes it at once.
bool gameFolderReadOnly(const GameFolder &folder);

// The fixed values an edition's folder lets the program read and write.
constexpr FixedScope fixedScope(Edition edition)
{
    return edition == Edition::Gold ? FixedScope::ExecutableAndObjects : FixedScope::ObjectsOnly;
}

} // namespace skel
