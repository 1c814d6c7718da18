#pragma once
// The DOS edition's game folder: UFOEXE/GEOSCAPE.EXE and UFOEXE/TACTICAL.EXE, GEODATA and
// the slot folders GAME_1 to GAME_10, every name in upper case.

#include "Support.h"

namespace sample {

void writeDosGame(const fs::path &root);

} // namespace sample
