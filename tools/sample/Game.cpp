#include "sample/Game.h"

#include "sample/Executable.h"
#include "sample/Objects.h"
#include "sample/Slots.h"

namespace sample {

void writeSampleGame(const fs::path &root)
{
    fs::create_directories(root / "geodata");
    writeFile(root / "UFO Defense.exe", makeExecutable());
    writeFile(root / "geodata" / "obdata.dat", makeObjectFile());
    writeSlots(root, false);
}

} // namespace sample
