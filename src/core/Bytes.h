#pragma once
// Little-endian access to fixed-layout records held as byte arrays.
// Setters take the editor's value and keep only its low 8, 16 or 32 bits,
// which is how every field of the game's files is stored.

#include "core/FieldSpec.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace skel {

template <std::size_t N> using Bytes = std::array<std::uint8_t, N>;

template <std::size_t N> constexpr std::uint8_t get8(const Bytes<N> &b, std::size_t off)
{
    return b[off];
}

template <std::size_t N> constexpr std::uint16_t getLe16(const Bytes<N> &b, std::size_t off)
{
    return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8));
}

template <std::size_t N> constexpr std::int16_t getLeS16(const Bytes<N> &b, std::size_t off)
{
    return static_cast<std::int16_t>(getLe16(b, off));
}

template <std::size_t N> constexpr std::uint32_t getLe32(const Bytes<N> &b, std::size_t off)
{
    return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
           (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

template <std::size_t N> constexpr void set8(Bytes<N> &b, std::size_t off, std::int64_t v)
{
    b[off] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFFu);
}

template <std::size_t N> constexpr void setLe16(Bytes<N> &b, std::size_t off, std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    b[off] = static_cast<std::uint8_t>(u & 0xFFu);
    b[off + 1] = static_cast<std::uint8_t>((u >> 8) & 0xFFu);
}

template <std::size_t N> constexpr void setLe32(Bytes<N> &b, std::size_t off, std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < 4; ++i)
        b[off + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu);
}

// Every record type is a thin typed view over its bytes; this base holds them, and reads
// and writes a field through its description (index counts the values of a grid or list).
// A getter returns the field's width and signedness; a setter keeps the value's low bytes.
template <std::size_t N> struct RecordBytes {
    static constexpr std::size_t Size = N;
    Bytes<N> bytes{};
    bool operator==(const RecordBytes &) const = default;

    template <const FieldSpec &F> constexpr auto get(std::size_t index = 0) const
    {
        static_assert(F.end() <= N, "a field lies inside its record");
        using Value = typename FieldInteger<F.width, F.isSigned>::type;
        return static_cast<Value>(readFieldNumber(F, bytes.data(), index));
    }
    template <const FieldSpec &F> constexpr void set(std::int64_t v, std::size_t index = 0)
    {
        static_assert(F.end() <= N, "a field lies inside its record");
        writeFieldNumber(F, bytes.data(), v, index);
    }
};

} // namespace skel
