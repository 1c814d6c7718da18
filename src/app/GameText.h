#pragma once
// Names inside the game's records: Windows-1252 bytes, zero-padded, ending at the
// first zero byte.

#include <cstddef>
#include <cstdint>
#include <string>

namespace skel {

// Decodes at most `length` bytes up to the first zero byte into UTF-8.
std::string decodeGameText(const std::uint8_t *data, std::size_t length);

template <typename Record> std::string recordText(const Record &record, std::size_t offset, std::size_t length)
{
    return decodeGameText(record.bytes.data() + offset, length);
}

} // namespace skel
