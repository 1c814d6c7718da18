#pragma once
// The stand-in for "UFO Defense.exe": laid out like a 32-bit Windows program, with the
// fixed game values in the tables where the core reads them, and the code, text and data
// fillers the DOS edition's stand-ins are made of too.

#include "Support.h"

#include <span>

namespace sample {

Buffer makeExecutable();

// Byte sequences that look like 32-bit x86 code, zero-terminated texts, tables of numbers.
void fillCode(Buffer &exe, std::size_t begin, std::size_t end, Rng &rng);
void fillStrings(Buffer &exe, std::size_t begin, std::size_t end, Rng &rng, std::span<const std::string_view> texts);
void fillData(Buffer &exe, std::size_t begin, std::size_t end, Rng &rng);

} // namespace sample
