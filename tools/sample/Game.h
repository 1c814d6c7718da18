#pragma once
// The Gold edition's sample folder: the executable stand-in, the object file and the save slots.

#include <filesystem>

namespace sample {

void writeSampleGame(const std::filesystem::path &root);

} // namespace sample
