#pragma once
// Names inside the game's records: Windows-1252 bytes, zero-padded, ending at the
// first zero byte. One code page table serves both ways.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skel {

// Decodes at most `length` bytes up to the first zero byte into UTF-8.
std::string decodeGameText(const std::uint8_t *data, std::size_t length);

// The Windows-1252 byte of a character, or none for a character the code page has no
// byte for (and for the zero that ends a name).
std::optional<std::uint8_t> encodeGameChar(char32_t c);

// True for a character the game prints in a name: one its text table has a byte for,
// other than the control characters (U+0001 to U+001F, U+007F, and U+0080 to U+009F,
// which the table keeps for its unassigned bytes). A name takes these characters only.
bool gamePrints(char32_t c);

// "U+000A": a character as messages name it.
std::string codePointText(char32_t c);

// Encodes UTF-8 text into `length` bytes, zero-padded. False, with nothing written,
// when the text is longer than `length` characters or holds a character without a
// byte (or is not UTF-8).
bool encodeGameText(std::string_view utf8, std::uint8_t *out, std::size_t length);

template <typename Record> std::string recordText(const Record &record, std::size_t offset, std::size_t length)
{
    return decodeGameText(record.bytes.data() + offset, length);
}

// Stores a name into a record's text field; false, with the record unchanged, when
// the name does not fit or holds a character the game cannot store.
template <typename Record>
bool setRecordText(Record &record, std::size_t offset, std::size_t length, std::string_view utf8)
{
    return encodeGameText(utf8, record.bytes.data() + offset, length);
}

} // namespace skel
