#pragma once
// The save slots: their bases, soldiers, live aliens, UFOpaedia, clock and funds, each slot
// planned as a campaign at its own stage; and the new-game base and UFOpaedia that the
// executable holds in the same layouts.

#include "Support.h"

#include "core/BaseRecord.h"

namespace sample {

BaseRecord newGameBaseRecord();
Buffer newGameUfopaedia();

// Writes every sample slot into `root`; with `dosSaves` each saved the DOS edition's way.
void writeSlots(const fs::path &root, bool dosSaves);

} // namespace sample
