#pragma once
// The parts of the companion's documents as the export, the import and the schema all
// read them: which file each part lies in, where its rows are, and the few helpers the
// three share (row keys, the date's values, a value as a message shows it).

#include "cli/Document.h"
#include "core/SlotFiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The place of each slot file in a slot's file list: the order of the core's table of slot files.
constexpr std::size_t slotFileIndex(skel::SlotFileId id)
{
    for (std::size_t i = 0; i < skel::SlotRecordFiles.size(); ++i) {
        if (skel::SlotRecordFiles[i].id == id)
            return i;
    }
    return skel::SlotRecordFiles.size();
}
inline constexpr std::size_t FundsIndex = slotFileIndex(skel::SlotFileId::Funds);
inline constexpr std::size_t GlobIndex = slotFileIndex(skel::SlotFileId::Glob);
inline constexpr std::size_t BaseIndex = slotFileIndex(skel::SlotFileId::Bases);
inline constexpr std::size_t FacilityTypeIndex = slotFileIndex(skel::SlotFileId::FacilityTypes);
inline constexpr std::size_t UfopaediaIndex = slotFileIndex(skel::SlotFileId::Ufopaedia);
inline constexpr std::size_t SoldierIndex = slotFileIndex(skel::SlotFileId::Soldiers);
inline constexpr std::size_t ContainedAlienIndex = slotFileIndex(skel::SlotFileId::ContainedAliens);

// The fixed values' files: the executable (the span of it that holds the tables), then the object file.
inline constexpr std::size_t ExeIndex = 0;
inline constexpr std::size_t ObjectsIndex = 1;

bool allDigits(std::string_view text);
const std::uint8_t *rowBytes(const PartSpec &part, const FileBytes &file, std::size_t row);
std::uint8_t *rowBytes(const PartSpec &part, FileBytes &file, std::size_t row);
// True when the source holds the part's file, long enough for it.
bool hasPart(const Source &source, const PartSpec &part);
std::string textOf(const skel::FieldSpec &field, const std::uint8_t *record);
// The row a document's key names, also by a name the row had in an earlier version.
std::vector<std::string>::const_iterator findRow(const std::vector<std::string> &keys, const std::string &key);
// The keys of a table's rows, as the document names them.
std::vector<std::string> tableKeys(const PartSpec &part, const FileBytes *file);

// The date's values as a document shows them: the game counts months from 0, a
// document from 1 (January); a weekday is its name; hours and minutes as a clock has them.
struct DateValue {
    std::string_view key;
    std::int64_t shift; // added to the stored number
    std::int64_t min;
    std::int64_t max;
    bool weekday = false;
};
inline constexpr std::array<DateValue, 5> DateValues = {{
    {"month", 1, 1, 12},
    {"day", 0, 1, 31},
    {"hour", 0, 0, 23},
    {"minute", 0, 0, 59},
    {"weekday", 0, 0, 6, true},
}};

const skel::FieldSpec &dateField(const PartSpec &part, std::string_view key);

// A value of a record as a document shows it.
Json exportValue(const skel::FieldSpec &field, const std::uint8_t *record, std::size_t index);
Json exportDateValue(const DateValue &value, const skel::FieldSpec &field, const std::uint8_t *record);

// What a JSON value is, for the messages about a value of the wrong type.
std::string typeName(const Json &value);
// A value as a message shows it, cut when long.
std::string shown(const Json &value);
std::string choiceNames(const skel::FieldSpec &field);
// True for a whole number from `min` to `max`, however large the number given.
bool inRange(const Json &v, std::int64_t min, std::int64_t max);
// Why a number cannot stand where a name is expected: the names are what a document
// holds, so that a diff and an import read a document alike.
std::string numberForName(const skel::FieldSpec &field, const Json &v, const Json &current);

// Calls `visit` with each value of a field in a document, and its JSON path.
template <typename Visit>
void eachValue(const skel::FieldSpec &field, const Json &v, const std::string &path, Visit &&visit)
{
    if (field.shape == skel::FieldShape::Grid && v.is_array()) {
        for (std::size_t row = 0; row < v.size(); ++row) {
            if (!v[row].is_array())
                continue;
            for (std::size_t column = 0; column < v[row].size(); ++column)
                visit(v[row][column], path + "/" + std::to_string(row) + "/" + std::to_string(column));
        }
    } else if (field.shape == skel::FieldShape::Named && v.is_object()) {
        for (const auto &[key, entry] : v.items())
            visit(entry, path + "/" + pointerSegment(key));
    } else if (field.shape == skel::FieldShape::Single) {
        visit(v, path);
    }
}

template <typename Visit>
void eachRecordValue(std::span<const skel::FieldSpec> fields, const Json &record, const std::string &path,
                     Visit &&visit)
{
    if (!record.is_object())
        return;
    for (const skel::FieldSpec &field : fields) {
        const std::string key(field.key);
        if (record.contains(key))
            eachValue(field, record[key], path + "/" + key,
                      [&](const Json &v, const std::string &where) { visit(field, v, where); });
    }
}

} // namespace cli
