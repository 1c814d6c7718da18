#pragma once
// The object file "geodata/obdata.dat": the weapons, their clips, grenades, equipment and
// the finds of the battlescape, one record each.

#include "Support.h"

namespace sample {

Buffer makeObjectFile();

} // namespace sample
