#pragma once
// What a description of one field of a record says: its name, where its bytes lie, how
// they read as a number, the limits the window's field enforces, how a drop-down list or
// a check box names its values, and the window's control for it. The descriptions
// themselves are in core/Fields.h; the typed records read and write through them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace skel {

enum class FieldKind : std::uint8_t {
    Number, // a validated numeric field
    Choice, // a drop-down list or radio group: each item stands for one stored value
    Flag,   // a check box: the first choice is its ticked value, the second its cleared one
    Text,   // a name of Windows-1252 characters, zero-padded
};

// How many values a field holds: one, a grid of cells (the facility grid), or a list
// whose rows have names (the stores).
enum class FieldShape : std::uint8_t { Single, Grid, Named };

struct FieldChoice {
    std::int64_t value;
    std::string_view name;
};

struct FieldSpec {
    std::string_view key; // its name in a document; words joined by '_'
    FieldKind kind = FieldKind::Number;
    std::uint16_t offset = 0;          // in the record
    std::uint8_t width = 1;            // bytes of one value; for text, its length
    bool isSigned = false;             // how the bytes read as a number
    std::optional<std::int64_t> min{}; // what the window's field enforces, where it does
    std::optional<std::int64_t> max{};
    std::uint8_t typed = 0; // the most characters the window's field lets a user type; 0 for any
    std::span<const FieldChoice> choices{};
    std::string_view control{}; // the window's control for it; empty for a field no editor changes
    bool readOnly = false;      // shown by the window, never changed
    FieldShape shape = FieldShape::Single;
    std::uint16_t count = 1;                      // values of a grid or list, each `width` bytes after the one before
    std::uint8_t columns = 0;                     // of a grid
    std::span<const std::string_view> rowNames{}; // of a list
    std::uint16_t firstRow = 0;                   // the window's row number of a list's first value

    // The first byte after the field's last value.
    constexpr std::size_t end() const { return std::size_t(offset) + std::size_t(width) * count; }
};

// The values a field takes: what its bytes hold as its signedness reads them, within the
// limits its description states and the characters the window lets a user type.
struct FieldRange {
    std::int64_t min;
    std::int64_t max;
};
constexpr FieldRange fieldRange(const FieldSpec &field)
{
    const int bits = 8 * field.width;
    FieldRange range = field.isSigned
                           ? FieldRange{-(std::int64_t(1) << (bits - 1)), (std::int64_t(1) << (bits - 1)) - 1}
                           : FieldRange{0, (std::int64_t(1) << bits) - 1};
    if (field.min && *field.min > range.min)
        range.min = *field.min;
    if (field.max && *field.max < range.max)
        range.max = *field.max;
    if (field.typed > 0 && field.typed < 19) {
        // A field that takes `typed` characters takes that many digits, or a sign and one fewer.
        std::int64_t most = 1;
        for (int i = 0; i < field.typed; ++i)
            most *= 10;
        if (most - 1 < range.max)
            range.max = most - 1;
        if (-(most / 10 - 1) > range.min)
            range.min = -(most / 10 - 1);
    }
    return range;
}

// The value a field stores for `value`: the nearest one in its range, never the low bytes
// of a number its bytes cannot hold (300 in one byte is 255, not 44).
constexpr std::int64_t clampToField(const FieldSpec &field, std::int64_t value)
{
    const FieldRange range = fieldRange(field);
    return value < range.min ? range.min : value > range.max ? range.max : value;
}

// The stored number of one value of a field (index counts the values of a grid or list).
constexpr std::int64_t readFieldNumber(const FieldSpec &field, const std::uint8_t *record, std::size_t index = 0)
{
    const std::uint8_t *at = record + field.offset + index * field.width;
    std::uint64_t u = 0;
    for (int i = field.width - 1; i >= 0; --i)
        u = (u << 8) | at[i];
    if (field.isSigned && field.width < 8 && (u >> (8 * field.width - 1)) != 0)
        return std::int64_t(u) - (std::int64_t(1) << (8 * field.width));
    return std::int64_t(u);
}

// Keeps the low bytes of `value` in the value's width; clampToField first gives a value
// its bytes hold.
constexpr void writeFieldNumber(const FieldSpec &field, std::uint8_t *record, std::int64_t value, std::size_t index = 0)
{
    std::uint8_t *at = record + field.offset + index * field.width;
    auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < field.width; ++i, u >>= 8)
        at[i] = static_cast<std::uint8_t>(u & 0xFFu);
}

// The type a typed record's getter returns for a number of `Width` bytes.
template <std::uint8_t Width, bool Signed> struct FieldInteger;
template <> struct FieldInteger<1, false> {
    using type = std::uint8_t;
};
template <> struct FieldInteger<1, true> {
    using type = std::int8_t;
};
template <> struct FieldInteger<2, false> {
    using type = std::uint16_t;
};
template <> struct FieldInteger<2, true> {
    using type = std::int16_t;
};
template <> struct FieldInteger<4, false> {
    using type = std::uint32_t;
};
template <> struct FieldInteger<4, true> {
    using type = std::int32_t;
};

// Makers of the usual kinds of description.
namespace describe {

// A number of `width` bytes.
constexpr FieldSpec number(std::string_view key, std::uint16_t offset, std::uint8_t width, std::string_view control,
                           std::optional<std::int64_t> max = std::nullopt, std::optional<std::int64_t> min = 0)
{
    return {.key = key, .offset = offset, .width = width, .min = min, .max = max, .control = control};
}

constexpr FieldSpec byte(std::string_view key, std::uint16_t offset, std::string_view control,
                         std::optional<std::int64_t> max = std::nullopt, std::optional<std::int64_t> min = 0)
{
    return number(key, offset, 1, control, max, min);
}

constexpr FieldSpec word(std::string_view key, std::uint16_t offset, std::string_view control,
                         std::optional<std::int64_t> max = std::nullopt, std::optional<std::int64_t> min = 0)
{
    return number(key, offset, 2, control, max, min);
}

// A number with no limit but its bytes'.
constexpr FieldSpec plain(std::string_view key, std::uint16_t offset, std::uint8_t width = 1, bool isSigned = false,
                          std::string_view control = {})
{
    return {.key = key, .offset = offset, .width = width, .isSigned = isSigned, .control = control};
}

constexpr FieldSpec choice(std::string_view key, std::uint16_t offset, std::uint8_t width,
                           std::span<const FieldChoice> choices, std::string_view control)
{
    return {.key = key,
            .kind = FieldKind::Choice,
            .offset = offset,
            .width = width,
            .choices = choices,
            .control = control};
}

constexpr FieldSpec flag(std::string_view key, std::uint16_t offset, std::string_view control,
                         std::span<const FieldChoice> values)
{
    return {.key = key, .kind = FieldKind::Flag, .offset = offset, .choices = values, .control = control};
}

constexpr FieldSpec text(std::string_view key, std::uint16_t offset, std::uint8_t length, std::string_view control,
                         bool readOnly)
{
    return {.key = key,
            .kind = FieldKind::Text,
            .offset = offset,
            .width = length,
            .control = control,
            .readOnly = readOnly};
}

} // namespace describe

} // namespace skel
