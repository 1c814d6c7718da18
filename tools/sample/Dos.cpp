#include "Dos.h"

#include "Executable.h"
#include "Objects.h"
#include "Slots.h"

#include "core/GameEdition.h"
#include "core/SlotFiles.h"

#include <array>

namespace sample {

namespace {

constexpr std::size_t GeoscapeSize = skel::DosExecutableSize;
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

} // namespace

// Every slot saved the DOS way, in the ten slot folders of the DOS edition.
void writeDosGame(const fs::path &root)
{
    fs::create_directories(root / "UFOEXE");
    fs::create_directories(root / "GEODATA");
    writeFile(root / "UFOEXE" / "GEOSCAPE.EXE", makeDosExecutable(GeoscapeSize, 0x5EE1'7A4E'0D05ull));
    writeFile(root / "UFOEXE" / "TACTICAL.EXE", makeDosExecutable(TacticalSize, 0x5EE1'7A4E'0D06ull));
    writeFile(root / "GEODATA" / "OBDATA.DAT", makeObjectFile());
    writeSlots(root, true);
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        fs::create_directories(root / upperCase(std::string(SlotFolderPrefix) + std::to_string(slot)));
}

} // namespace sample
