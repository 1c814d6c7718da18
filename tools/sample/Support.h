#pragma once
// What every part of the sample game is written with: the byte buffers of its files, the
// generator of its made-up values, records placed into files, names into records.

#include "core/Bytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

using namespace skel;
namespace fs = std::filesystem;
using Buffer = std::vector<std::uint8_t>;

// SplitMix64: tiny, fast and identical on every platform and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number from lo to hi, both included.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool percent(int chance) { return range(0, 99) < chance; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next() & 0xFFu); }

private:
    std::uint64_t m_state;
};

template <std::size_t N> void append(Buffer &out, const Bytes<N> &record)
{
    out.insert(out.end(), record.begin(), record.end());
}

template <std::size_t N> void place(Buffer &out, std::size_t offset, const Bytes<N> &record)
{
    if (offset + N > out.size())
        throw std::logic_error("record at " + std::to_string(offset) + " does not fit its file");
    std::copy(record.begin(), record.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Game text is 8-bit (Windows-1252) and zero-padded to the field's width. The sample
// always leaves at least one zero after a name, as the game does.
template <std::size_t N> void putText(Bytes<N> &record, std::size_t offset, std::size_t length, std::string_view text)
{
    if (text.size() >= length || offset + length > N)
        throw std::logic_error("text \"" + std::string(text) + "\" is longer than its field");
    for (std::size_t i = 0; i < length; ++i)
        record[offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

inline void writeFile(const fs::path &path, const Buffer &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot create " + path.string());
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

inline void expectSize(const Buffer &bytes, std::size_t size, std::string_view what)
{
    if (bytes.size() != size)
        throw std::logic_error(std::string(what) + " has " + std::to_string(bytes.size()) + " bytes instead of " +
                               std::to_string(size));
}

// Day of the week, 0 = Sunday (Sakamoto's method).
inline int weekdayOf(int year, int month, int day)
{
    static constexpr std::array<int, 12> shift{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + shift[static_cast<std::size_t>(month - 1)] + day) % 7;
}

inline void putLe16(Buffer &b, std::size_t off, std::uint32_t v)
{
    b[off] = static_cast<std::uint8_t>(v & 0xFFu);
    b[off + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

inline void putLe32(Buffer &b, std::size_t off, std::uint32_t v)
{
    putLe16(b, off, v & 0xFFFFu);
    putLe16(b, off + 2, v >> 16);
}

inline void putString(Buffer &b, std::size_t off, std::string_view s)
{
    std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(off));
}

// Alien ranks, as both the executable's statistics and the containment file number them.
enum Rank { NoRank = 0, Commander = 1, Leader, Engineer, Medic, Navigator, Soldier, Terrorist };

inline std::string upperCase(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace sample
