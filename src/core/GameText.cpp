/*
 * Converts names between the game's Windows-1252 bytes and UTF-8 through one table. Decoding maps
 * each byte before the first zero to a code point, with kHighControls for 0x80 to 0x9F and the
 * byte's own value otherwise, then writes it as UTF-8. Encoding parses UTF-8 into code points and
 * maps each back to one byte, searching the same table for the high range, so every decoded byte
 * encodes back to itself.
 */
#include "core/GameText.h"

#include <cstdio>
#include <vector>

namespace skel {
namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F; the five bytes the code
// page leaves unassigned keep their own value, as Windows does, so that a name
// holding one reads back and can be stored again.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, which is enough because decoding passes nothing above U+2122.
// Example: U+20AC becomes E2 82 AC.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code points of UTF-8 text; none for malformed text.
std::optional<std::vector<char32_t>> codePoints(std::string_view utf8)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // A stray continuation byte, or a lead of 0xF8 or above, gives -1 and so rejects the text.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // Rejects a sequence cut off by the end: a lone "\xC3" has i + 1 >= 1.
        if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= utf8.size()))
            return std::nullopt;
        // Keeps the lead's payload bits: mask 0x1F for one extra byte, 0x0F for two, 0x07 for
        // three.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

} // namespace

std::string decodeGameText(const std::uint8_t *data, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length && data[i] != 0; ++i) {
        const std::uint8_t b = data[i];
        appendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char32_t(b));
    }
    return out;
}

std::optional<std::uint8_t> encodeGameChar(char32_t c)
{
    if (c == 0)
        return std::nullopt;
    // Outside 0x80 to 0x9F, the code page matches Latin-1 byte for byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < std::size(kHighControls); ++i) {
        if (kHighControls[i] == c)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

bool gamePrints(char32_t c)
{
    // Refuses controls even where encodeGameChar has a byte for them.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    return !control && encodeGameChar(c).has_value();
}

std::string codePointText(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

bool encodeGameText(std::string_view utf8, std::uint8_t *out, std::size_t length)
{
    const auto text = codePoints(utf8);
    // Counts characters, not UTF-8 bytes: "é" takes two bytes but one slot.
    if (!text || text->size() > length)
        return false;
    // Builds the result aside, zero-padded, so that a failure leaves `out` unchanged.
    std::vector<std::uint8_t> bytes(length, 0);
    for (std::size_t i = 0; i < text->size(); ++i) {
        const auto byte = encodeGameChar((*text)[i]);
        if (!byte)
            return false;
        bytes[i] = *byte;
    }
    std::copy(bytes.begin(), bytes.end(), out);
    return true;
}

} // namespace skel
