#pragma once
// The game's root folder: every game file is addressed relative to it.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace skel {

inline constexpr std::string_view GameExecutableName = "UFO Defense.exe";

class GameFolder {
public:
    explicit GameFolder(std::filesystem::path root) : m_root(std::move(root)) {}
    const std::filesystem::path &root() const { return m_root; }
    // The path of a game file given relative to the game folder ("game_3/base.dat").
    std::filesystem::path file(std::string_view relative) const { return m_root / std::filesystem::path(relative); }

private:
    std::filesystem::path m_root;
};

// Recreates a game file (relative to the game folder) with new content; every
// write command of the program that recreates a file goes through here.
void replaceGameFile(GameFolder &folder, std::string_view relative, const std::vector<std::uint8_t> &bytes);

} // namespace skel
