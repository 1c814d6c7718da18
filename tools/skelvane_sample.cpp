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

#include "sample/Dos.h"
#include "sample/Executable.h"
#include "sample/Objects.h"
#include "sample/Slots.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace sample;

// The Gold edition's folder.
void writeSampleGame(const fs::path &root)
{
    fs::create_directories(root / "geodata");
    writeFile(root / "UFO Defense.exe", makeExecutable());
    writeFile(root / "geodata" / "obdata.dat", makeObjectFile());
    writeSlots(root, false);
}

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
