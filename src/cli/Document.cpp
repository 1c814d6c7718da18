#include "cli/Document.h"

#include "core/BaseCheck.h"
#include "core/FileLayer.h"
#include "core/FixedData.h"
#include "core/GameDate.h"
#include "core/GameEdition.h"
#include "core/GameText.h"
#include "core/SlotData.h"
#include "core/SlotPlaces.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>

namespace cli {

using skel::FieldKind;
using skel::FieldShape;
using skel::FieldSpec;

namespace {

constexpr std::uint64_t recordsLength(const skel::SlotFile &file)
{
    return file.recordSize * file.count;
}

// The slot files in the order of the core's table of slot files.
constexpr std::array<FileSpec, 7> SlotFileSpecs = {{
    {skel::FundsFile.name, recordsLength(skel::FundsFile)},
    {skel::GlobFile.name, skel::GlobRecord::DosLength},
    {skel::BaseFile.name, recordsLength(skel::BaseFile)},
    {skel::FacilityTypeFile.name, recordsLength(skel::FacilityTypeFile)},
    {skel::UfopaediaFile.name, recordsLength(skel::UfopaediaFile)},
    {skel::SoldierFile.name, recordsLength(skel::SoldierFile)},
    {skel::ContainedAlienFile.name, recordsLength(skel::ContainedAlienFile)},
}};
constexpr std::size_t FundsIndex = 0;
constexpr std::size_t GlobIndex = 1;

constexpr std::size_t slotFileIndex(skel::SlotFileId id)
{
    for (std::size_t i = 0; i < skel::SlotRecordFiles.size(); ++i) {
        if (skel::SlotRecordFiles[i].id == id)
            return i;
    }
    return 0;
}
static_assert(slotFileIndex(skel::SlotFileId::Funds) == FundsIndex);
static_assert(slotFileIndex(skel::SlotFileId::Glob) == GlobIndex);

constexpr std::size_t BaseIndex = slotFileIndex(skel::SlotFileId::Bases);
constexpr std::size_t FacilityTypeIndex = slotFileIndex(skel::SlotFileId::FacilityTypes);
constexpr std::size_t UfopaediaIndex = slotFileIndex(skel::SlotFileId::Ufopaedia);
constexpr std::size_t SoldierIndex = slotFileIndex(skel::SlotFileId::Soldiers);
constexpr std::size_t ContainedAlienIndex = slotFileIndex(skel::SlotFileId::ContainedAliens);

// The executable is read from its first table to the end of its last one.
using skel::exeSpanEnd;
using skel::exeSpanStart;

constexpr std::size_t ExeIndex = 0;
constexpr std::size_t ObjectsIndex = 1;
constexpr std::array<FileSpec, 2> FixedFileSpecs = {{
    {skel::GameExecutableName, exeSpanEnd()},
    {skel::ObjectFileName, std::uint64_t(skel::ObjectCount) * skel::ObjectRecord::Size},
}};

constexpr std::uint64_t regionOffset(skel::ExeRegionId id)
{
    return skel::exeRegion(id).offset;
}

// The radar ranges lie apart, each at its own offset, in the order of the radar list.
constexpr std::array<std::uint64_t, 4> RadarOffsets = {
    regionOffset(skel::ExeRegionId::RadarSmall), regionOffset(skel::ExeRegionId::RadarLarge),
    regionOffset(skel::ExeRegionId::RadarHyperWave), regionOffset(skel::ExeRegionId::RadarAircraft)};

bool unusedBase(const std::uint8_t *bytes)
{
    return skel::recordFrom<skel::BaseRecord>(bytes).unused();
}

bool unusedSoldier(const std::uint8_t *bytes)
{
    return skel::recordFrom<skel::SoldierRecord>(bytes).unused();
}

const std::array<PartSpec, 8> SlotParts = {{
    {"funds", "funds", FundsIndex, PartForm::Value, 0, skel::FundsRecord::Size, 1, skel::FundsFields},
    {"date", "date", GlobIndex, PartForm::Date, 0, skel::GlobRecord::Size, 1, skel::DateFields},
    // A save of the DOS edition ends "iglob.dat" before the difficulty.
    {"difficulty",
     "difficulty",
     GlobIndex,
     PartForm::Value,
     0,
     skel::GlobRecord::Size,
     1,
     skel::DifficultyFields,
     {},
     false,
     {},
     skel::GlobRecord::Size},
    {"facility_types", "facility type", FacilityTypeIndex, PartForm::Table, 0, skel::FacilityTypeRecord::Size, 17,
     skel::FacilityTypeFields, skel::FacilityTypeRows},
    {.key = "bases",
     .what = "base",
     .file = BaseIndex,
     .form = PartForm::Table,
     .offset = 0,
     .recordSize = skel::BaseRecord::Size,
     .count = std::uint16_t(skel::BaseFile.count),
     .fields = skel::BaseFields,
     .unusedRow = unusedBase},
    {.key = "soldiers",
     .what = "soldier",
     .file = SoldierIndex,
     .form = PartForm::Table,
     .offset = 0,
     .recordSize = skel::SoldierRecord::Size,
     .count = std::uint16_t(skel::SoldierFile.count),
     .fields = skel::SoldierFields,
     .unusedRow = unusedSoldier,
     .editableName = true},
    {"containment", "containment entry", ContainedAlienIndex, PartForm::Table, 0, skel::ContainedAlienRecord::Size, 50,
     skel::ContainedAlienFields},
    {"ufopaedia", "UFOpaedia entry", UfopaediaIndex, PartForm::Table, 0, skel::UfopaediaRecord::Size, 116,
     skel::UfopaediaFields, skel::UfopaediaEntries},
}};

const std::array<PartSpec, 6> FixedParts = {{
    {"crafts", "craft", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::Crafts), skel::CraftRecord::Size, 13,
     skel::CraftFields, skel::CraftRows},
    {"craft_weapons", "craft weapon", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::CraftWeapons),
     skel::CraftWeaponRecord::Size, 6, skel::CraftWeaponFields, skel::CraftWeaponRows},
    {"armor", "armor", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::Armor), skel::ArmorRecord::Size, 4,
     skel::ArmorFields, skel::ArmorRows},
    {"radars", "radar", ExeIndex, PartForm::Table, 0, skel::RadarRangeRecord::Size, 4, skel::RadarFields,
     skel::RadarRows, false, RadarOffsets},
    {"aliens", "alien", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::AlienStats),
     skel::AlienStatsRecord::Size, 33, skel::AlienStatsFields, skel::AlienStatsRows},
    {"objects",
     "object",
     ObjectsIndex,
     PartForm::Table,
     0,
     skel::ObjectRecord::Size,
     skel::ObjectCount,
     skel::ObjectFields,
     {},
     true},
}};

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::uint8_t *rowBytes(const PartSpec &part, const FileBytes &file, std::size_t row)
{
    const std::uint64_t at = part.rowOffsets.empty() ? part.offset + row * part.recordSize : part.rowOffsets[row];
    return file.bytes.data() + (at - file.start);
}

std::uint8_t *rowBytes(const PartSpec &part, FileBytes &file, std::size_t row)
{
    return const_cast<std::uint8_t *>(rowBytes(part, std::as_const(file), row));
}

bool hasPart(const Source &source, const PartSpec &part)
{
    const auto &file = source.files[part.file];
    return file && file->start + file->bytes.size() >= part.minimumFileLength;
}

std::string textOf(const FieldSpec &field, const std::uint8_t *record)
{
    return skel::decodeGameText(record + field.offset, field.width);
}

// The row a document's key names, also by a name the row had in an earlier version.
std::vector<std::string>::const_iterator findRow(const std::vector<std::string> &keys, const std::string &key)
{
    const auto at = std::find(keys.begin(), keys.end(), key);
    return at != keys.end() ? at : std::find(keys.begin(), keys.end(), skel::currentRowName(key));
}

// The keys of a table's rows, as the document names them.
std::vector<std::string> tableKeys(const PartSpec &part, const FileBytes *file)
{
    if (!part.rowNames.empty())
        return rowKeys(part.rowNames, 1);
    if (part.namesFromRecords && file) {
        std::vector<std::string> names;
        for (std::size_t row = 0; row < part.count; ++row)
            names.push_back(textOf(part.fields[0], rowBytes(part, *file, row)));
        const std::vector<std::string_view> views(names.begin(), names.end());
        return rowKeys(views, 1);
    }
    std::vector<std::string> keys;
    for (std::size_t row = 0; row < part.count; ++row)
        keys.push_back(std::to_string(row + 1));
    return keys;
}

Json exportValue(const FieldSpec &field, const std::uint8_t *record, std::size_t index)
{
    if (field.kind == FieldKind::Text)
        return textOf(field, record);
    const std::int64_t value = skel::readFieldNumber(field, record, index);
    if (field.kind == FieldKind::Choice) {
        if (const skel::FieldChoice *choice = skel::choiceOfValue(field, value))
            return std::string(choice->name);
    } else if (field.kind == FieldKind::Flag) {
        if (value == field.choices[0].value)
            return true;
        if (value == field.choices[1].value)
            return false;
    }
    return value;
}

// Appends to an object whose keys are known to differ, without the search for a key
// that is already there.
void append(Json &object, std::string key, Json value)
{
    object.get_ref<Json::object_t &>().emplace_back(std::move(key), std::move(value));
}

Json exportField(const FieldSpec &field, const std::uint8_t *record)
{
    switch (field.shape) {
    case FieldShape::Single:
        return exportValue(field, record, 0);
    case FieldShape::Grid: {
        Json rows = Json::array();
        for (std::size_t row = 0; row < std::size_t(field.count / field.columns); ++row) {
            Json cells = Json::array();
            for (std::size_t column = 0; column < field.columns; ++column)
                cells.push_back(exportValue(field, record, row * field.columns + column));
            rows.push_back(std::move(cells));
        }
        return rows;
    }
    case FieldShape::Named: {
        Json entries = Json::object();
        entries.get_ref<Json::object_t &>().reserve(field.count);
        const auto keys = rowKeys(field.rowNames, field.firstRow);
        for (std::size_t i = 0; i < field.count; ++i)
            append(entries, keys[i], exportValue(field, record, i));
        return entries;
    }
    }
    return nullptr;
}

Json exportRecord(std::span<const FieldSpec> fields, const std::uint8_t *record)
{
    Json out = Json::object();
    out.get_ref<Json::object_t &>().reserve(fields.size());
    for (const FieldSpec &field : fields)
        append(out, std::string(field.key), exportField(field, record));
    return out;
}

// The date's values as a document shows them: the game counts months from 0, a
// document from 1 (January); a weekday is its name; hours and minutes as a clock has them.
struct DateValue {
    std::string_view key;
    std::int64_t shift; // added to the stored number
    std::int64_t min;
    std::int64_t max;
    bool weekday = false;
};
constexpr std::array<DateValue, 5> DateValues = {{
    {"month", 1, 1, 12},
    {"day", 0, 1, 31},
    {"hour", 0, 0, 23},
    {"minute", 0, 0, 59},
    {"weekday", 0, 0, 6, true},
}};

const FieldSpec &dateField(const PartSpec &part, std::string_view key)
{
    return *std::find_if(part.fields.begin(), part.fields.end(), [&](const FieldSpec &f) { return f.key == key; });
}

Json exportDateValue(const DateValue &value, const FieldSpec &field, const std::uint8_t *record)
{
    const std::int64_t stored = skel::readFieldNumber(field, record);
    if (value.weekday && stored >= 0 && std::size_t(stored) < skel::WeekdayNames.size())
        return std::string(skel::WeekdayNames[std::size_t(stored)]);
    return stored + value.shift;
}

Json exportDate(const PartSpec &part, const std::uint8_t *record, std::optional<int> year)
{
    Json out = Json::object();
    if (year)
        append(out, "year", *year);
    for (const DateValue &value : DateValues)
        append(out, std::string(value.key), exportDateValue(value, dateField(part, value.key), record));
    return out;
}

Json exportPart(const PartSpec &part, const FileBytes &file, Records records, std::optional<int> year)
{
    switch (part.form) {
    case PartForm::Date:
        return exportDate(part, rowBytes(part, file, 0), year);
    case PartForm::Value:
        return exportField(part.fields[0], rowBytes(part, file, 0));
    case PartForm::Record:
        return exportRecord(part.fields, rowBytes(part, file, 0));
    case PartForm::Table: {
        Json rows = Json::object();
        rows.get_ref<Json::object_t &>().reserve(part.count);
        const auto keys = tableKeys(part, &file);
        for (std::size_t row = 0; row < part.count; ++row) {
            const std::uint8_t *bytes = rowBytes(part, file, row);
            if (records == Records::Used && part.unusedRow && part.unusedRow(bytes))
                continue;
            append(rows, keys[row], exportRecord(part.fields, bytes));
        }
        return rows;
    }
    }
    return nullptr;
}

// What a JSON value is, for the messages about a value of the wrong type.
std::string typeName(const Json &value)
{
    if (value.is_number_integer())
        return "a number";
    if (value.is_number())
        return "a number with a fraction";
    if (value.is_boolean())
        return "true or false";
    if (value.is_string())
        return "a string";
    if (value.is_null())
        return "null";
    return value.is_array() ? "an array" : "an object";
}

// A value as a message shows it, cut when long.
std::string shown(const Json &value)
{
    return echoed(value.is_string() ? value.get_ref<const std::string &>() : value.dump());
}

std::string choiceNames(const FieldSpec &field)
{
    std::string names;
    for (const skel::FieldChoice &choice : field.choices)
        names += (names.empty() ? "" : ", ") + std::string(choice.name);
    return names;
}

// True for a whole number from `min` to `max`, however large the number given.
bool inRange(const Json &v, std::int64_t min, std::int64_t max)
{
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u <= std::uint64_t(max) && (min <= 0 || u >= std::uint64_t(min));
    }
    return v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
}

// Why a number cannot stand where a name is expected: the names are what a document
// holds, so that a diff and an import read a document alike.
std::string numberForName(const FieldSpec &field, const Json &v, const Json &current)
{
    std::string text = "expected " + std::string(field.kind == FieldKind::Flag ? "true or false" : "a name") +
                       ", not the number " + shown(v);
    const skel::FieldChoice *named = nullptr;
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX))
        named = skel::choiceOfValue(field, v.get<std::int64_t>());
    if (named && field.kind == FieldKind::Choice)
        return text + " (give \"" + std::string(named->name) + "\")";
    if (named)
        return text + " (give " + (named == &field.choices[0] ? "true" : "false") + ")";
    if (field.kind == FieldKind::Choice)
        text += " (one of: " + choiceNames(field) + ")";
    if (current.is_number())
        text += "; a number that stands for no item can only stay what the file holds (" + shown(current) + ")";
    return text;
}

// The first character of UTF-8 text that the game's text table has no byte for, quoted
// and named by its code point; none when every character has one (or the text is no
// UTF-8, which the encoding refuses).
std::optional<std::string> characterLacking(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!skel::encodeGameChar(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            return "\"" + std::string(text.substr(i, length)) + "\" (" + code + ")";
        }
        i += length;
    }
    return std::nullopt;
}

// A value's JSON path, written out only when a problem names it.
struct PathRef {
    const PathRef *parent = nullptr;
    std::string_view key{};
    std::size_t index = std::string::npos; // for an array's element
    std::string str() const
    {
        if (!parent)
            return {};
        return parent->str() + "/" + (index == std::string::npos ? pointerSegment(echoed(key)) : std::to_string(index));
    }
};

// Applies the document's JSON onto a record, collecting a message for each problem.
class Importer {
public:
    std::vector<std::string> problems;
    bool namesEditable = false; // the part's names the window shows only

    void value(const FieldSpec &field, std::uint8_t *record, std::size_t index, const Json &v, const PathRef &path)
    {
        const Json current = exportValue(field, record, index);
        // The file's own value is taken back whatever it is, so that any export imports.
        if (v == current)
            return;
        switch (field.kind) {
        case FieldKind::Number:
            return number(field, record, index, v, path);
        case FieldKind::Choice:
        case FieldKind::Flag:
            return choice(field, record, index, v, current, path);
        case FieldKind::Text:
            return text(field, record, v, current, path);
        }
    }

    void field(const FieldSpec &spec, std::uint8_t *record, const Json &v, const PathRef &path)
    {
        switch (spec.shape) {
        case FieldShape::Single:
            return value(spec, record, 0, v, path);
        case FieldShape::Grid: {
            const std::size_t rows = spec.count / spec.columns;
            const auto rightShape = [&] {
                if (!v.is_array() || v.size() != rows)
                    return false;
                return std::all_of(v.begin(), v.end(),
                                   [&](const Json &row) { return row.is_array() && row.size() == spec.columns; });
            };
            if (!rightShape())
                return problem(path, "expected " + std::to_string(rows) + " rows of " + std::to_string(spec.columns) +
                                         " values, not " + describe(v));
            for (std::size_t row = 0; row < rows; ++row) {
                for (std::size_t column = 0; column < spec.columns; ++column) {
                    const PathRef rowPath{&path, {}, row};
                    value(spec, record, row * spec.columns + column, v[row][column], {&rowPath, {}, column});
                }
            }
            return;
        }
        case FieldShape::Named: {
            if (!v.is_object())
                return problem(path, "expected an object of names and values, not " + typeName(v));
            const auto keys = rowKeys(spec.rowNames, spec.firstRow);
            for (const auto &[key, entry] : v.items()) {
                const auto at = findRow(keys, key);
                const PathRef where{&path, key};
                if (at == keys.end())
                    problem(where, "unknown " + skel::fieldWords(spec.key) + " entry \"" + echoed(key) + "\"");
                else
                    value(spec, record, std::size_t(at - keys.begin()), entry, where);
            }
            return;
        }
        }
    }

    void record(std::span<const FieldSpec> fields, std::uint8_t *bytes, const Json &v, const PathRef &path,
                std::string_view what)
    {
        if (!v.is_object())
            return problem(path, "expected an object of fields, not " + typeName(v));
        for (const auto &[key, entry] : v.items()) {
            const auto spec =
                std::find_if(fields.begin(), fields.end(), [&](const FieldSpec &f) { return f.key == key; });
            const PathRef where{&path, key};
            if (spec == fields.end())
                problem(where, "unknown field \"" + echoed(key) + "\" of a " + std::string(what));
            else
                field(*spec, bytes, entry, where);
        }
    }

    void date(const PartSpec &part, std::uint8_t *record, const Json &v, const PathRef &path, std::optional<int> year)
    {
        if (!v.is_object())
            return problem(path, "expected an object of fields, not " + typeName(v));
        for (const auto &[key, entry] : v.items()) {
            const PathRef where{&path, key};
            if (key == "year") {
                if (!year || entry != Json(*year))
                    problem(where, "the year is read from saveinfo.dat" +
                                       (year ? " (" + std::to_string(*year) + ")" : std::string()) +
                                       ", which an import does not change");
                continue;
            }
            const auto value =
                std::find_if(DateValues.begin(), DateValues.end(), [&](const DateValue &d) { return d.key == key; });
            if (value == DateValues.end()) {
                problem(where, "unknown field \"" + echoed(key) + "\" of the date");
                continue;
            }
            const FieldSpec &field = dateField(part, value->key);
            if (entry == exportDateValue(*value, field, record))
                continue;
            std::int64_t stored = 0;
            if (value->weekday) {
                std::string names;
                for (std::string_view name : skel::WeekdayNames)
                    names += (names.empty() ? "" : ", ") + std::string(name);
                const auto named = entry.is_string() ? std::find(skel::WeekdayNames.begin(), skel::WeekdayNames.end(),
                                                                 entry.get<std::string>())
                                                     : skel::WeekdayNames.end();
                if (named == skel::WeekdayNames.end()) {
                    problem(where, "expected a weekday's name (one of: " + names + "), not " +
                                       (entry.is_string() ? "\"" + shown(entry) + "\"" : typeName(entry)));
                    continue;
                }
                stored = named - skel::WeekdayNames.begin();
            } else {
                if (!entry.is_number_integer()) {
                    problem(where, "expected a whole number, not " + typeName(entry));
                    continue;
                }
                const bool fits = inRange(entry, value->min, value->max);
                if (!fits) {
                    problem(where, shown(entry) + " is out of range: " + std::to_string(value->min) + " to " +
                                       std::to_string(value->max));
                    continue;
                }
                stored = entry.get<std::int64_t>() - value->shift;
            }
            skel::writeFieldNumber(field, record, stored);
        }
    }

    void problem(const PathRef &path, const std::string &text)
    {
        const std::string where = path.str();
        problems.push_back((where.empty() ? std::string("/") : where) + ": " + text);
    }

private:
    static std::string describe(const Json &v)
    {
        return v.is_array() ? "an array of " + std::to_string(v.size()) + " values" : typeName(v);
    }

    void number(const FieldSpec &field, std::uint8_t *record, std::size_t index, const Json &v, const PathRef &path)
    {
        if (!v.is_number_integer())
            return problem(path, "expected a whole number, not " + typeName(v));
        const skel::FieldRange range = skel::fieldRange(field);
        const bool fits = inRange(v, range.min, range.max);
        if (!fits)
            return problem(path, shown(v) + " is out of range: " + std::to_string(range.min) + " to " +
                                     std::to_string(range.max));
        skel::writeFieldNumber(field, record, v.get<std::int64_t>(), index);
    }

    void choice(const FieldSpec &field, std::uint8_t *record, std::size_t index, const Json &v, const Json &current,
                const PathRef &path)
    {
        const skel::FieldChoice *chosen = nullptr;
        if (field.kind == FieldKind::Flag) {
            // A check box is true or false, as everywhere in a document; a number is
            // taken only as what the file holds already (above).
            if (!v.is_boolean())
                return problem(path, "expected true or false, not " + typeName(v) +
                                         (current.is_number()
                                              ? "; a number can only stay what the file holds (" + shown(current) + ")"
                                              : std::string()));
            chosen = &field.choices[v.get<bool>() ? 0 : 1];
        } else if (v.is_string()) {
            chosen = skel::choiceOfName(field, v.get<std::string>());
            if (!chosen)
                return problem(path, "unknown name \"" + shown(v) + "\"; one of: " + choiceNames(field));
        } else if (v.is_number_integer()) {
            // A number is taken only as the file's own value (above), which has no name.
            return problem(path, numberForName(field, v, current));
        } else {
            return problem(path, "expected a name (one of: " + choiceNames(field) + "), not " + typeName(v));
        }
        skel::writeFieldNumber(field, record, chosen->value, index);
    }

    void text(const FieldSpec &field, std::uint8_t *record, const Json &v, const Json &current, const PathRef &path)
    {
        if (!v.is_string())
            return problem(path, "expected a text, not " + typeName(v));
        if (field.readOnly && !namesEditable)
            return problem(path, "the name \"" + current.get<std::string>() + "\" cannot be changed");
        const std::string &name = v.get_ref<const std::string &>();
        if (const auto lacking = characterLacking(name))
            return problem(path, "\"" + shown(v) + "\" holds " + *lacking +
                                     ", a character the game's text table does not hold");
        std::vector<std::uint8_t> encoded(field.width);
        if (!skel::encodeGameText(name, encoded.data(), encoded.size()))
            return problem(path, "\"" + shown(v) + "\" is longer than the " + std::to_string(field.width) +
                                     " characters a name holds");
        // A name the window does not change keeps the bytes after its end as they are.
        std::size_t end = encoded.size();
        if (field.readOnly) {
            end = std::size_t(std::find(encoded.begin(), encoded.end(), 0) - encoded.begin());
            end = std::min(end + 1, encoded.size());
        }
        std::copy(encoded.begin(), encoded.begin() + std::ptrdiff_t(end), record + field.offset);
    }
};

// Keeps a base that an import changed as the game builds one: a square emptied gets the
// 255 days of an empty square, a facility placed on an empty square is finished (0
// days), each unless the document gives the square's days; and every hangar stays a
// whole 2 x 2 hangar, or the import is refused naming the square.
void keepBaseConsistent(Importer &importer, const skel::BaseRecord &before, std::uint8_t *bytes, const PathRef &path)
{
    using skel::BaseRecord;
    auto after = skel::recordFrom<BaseRecord>(bytes);
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const int was = before.facility(cell);
        const int now = after.facility(cell);
        if (was == now || after.constructionDays(cell) != before.constructionDays(cell))
            continue;
        if (now == BaseRecord::EmptyCell)
            after.setConstructionDays(cell, BaseRecord::EmptyCellDays);
        else if (was == BaseRecord::EmptyCell)
            after.setConstructionDays(cell, 0);
    }
    const PathRef facilities{&path, "facilities"};
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const int now = after.facility(cell);
        if (now < skel::Facility::HangarTopLeft || now > skel::Facility::HangarBottomRight ||
            skel::hangarOf(after, cell))
            continue;
        // A quarter the files left broken stays as it was; check names it.
        if (before.facility(cell) == now && !skel::hangarOf(before, cell))
            continue;
        const PathRef row{&facilities, {}, std::size_t(cell / BaseRecord::GridSide)};
        const PathRef square{&row, {}, std::size_t(cell % BaseRecord::GridSide)};
        const auto name = std::find_if(skel::FacilityChoices.begin(), skel::FacilityChoices.end(),
                                       [&](const skel::FieldChoice &c) { return c.value == now; });
        importer.problem(square, "square row " + std::to_string(cell / BaseRecord::GridSide + 1) + " column " +
                                     std::to_string(cell % BaseRecord::GridSide + 1) + " would hold " +
                                     std::string(name->name) +
                                     " outside a whole 2 x 2 hangar; place or empty the four squares of a hangar "
                                     "together (top left, top right, bottom left, bottom right)");
    }
    std::copy(after.bytes.begin(), after.bytes.end(), bytes);
}

// A file that is too short for the records the program reads from it.
[[noreturn]] void tooShort(const skel::GamePath &path)
{
    throw skel::FileError(skel::FileErrorKind::ReadBeyondEnd, 0, path.string(), path.name());
}

// The bytes of the executable from the first table of the fixed values to the end of the last.
std::vector<std::uint8_t> readExeSpan(const skel::GamePath &path)
{
    skel::GameFile exe = skel::GameFile::openExisting(path);
    exe.requireLength(exeSpanEnd());
    std::vector<std::uint8_t> bytes(exeSpanEnd() - exeSpanStart());
    exe.seek(exeSpanStart());
    exe.read(bytes.data(), bytes.size());
    exe.close();
    return bytes;
}

// Has the run remember a file as the source read it, so that its write can tell
// whether the file changed on disk since: the game saved over it, it vanished, or its
// slot folder now leads elsewhere. Writing then would put back old bytes, or write
// where nothing was read.
const FileBytes &noted(skel::GameFolder &folder, const FileBytes &file, bool whole)
{
    folder.noteRead(file.name, skel::SeenFile{file.name, file.start, whole, file.bytes});
    return file;
}

FileBytes readSlotFile(const skel::GameFolder &folder, const std::string &relative, const FileSpec &spec, bool isGlob)
{
    const skel::GamePath path = folder.file(relative);
    FileBytes file{path.name(), skel::readWholeFile(path), 0};
    // "iglob.dat" is 64 bytes, or 60 for a save of the DOS edition.
    const bool shortGlob =
        isGlob && file.bytes.size() != skel::GlobRecord::DosLength && file.bytes.size() < skel::GlobRecord::Size;
    if (file.bytes.size() < spec.minimumLength || shortGlob)
        tooShort(path);
    return file;
}

} // namespace

std::span<const FileSpec> documentFiles(DocumentKind kind)
{
    if (kind == DocumentKind::Slot)
        return SlotFileSpecs;
    return FixedFileSpecs;
}

std::span<const PartSpec> documentParts(DocumentKind kind)
{
    if (kind == DocumentKind::Slot)
        return SlotParts;
    return FixedParts;
}

const PartSpec *findPart(DocumentKind kind, std::string_view key)
{
    for (const PartSpec &part : documentParts(kind)) {
        if (part.key == key)
            return &part;
    }
    return nullptr;
}

std::optional<DocumentKind> documentKind(const Json &document)
{
    std::optional<DocumentKind> kind;
    if (!document.is_object())
        return kind;
    for (const auto &[key, value] : document.items()) {
        for (DocumentKind candidate : {DocumentKind::Slot, DocumentKind::Fixed}) {
            if (!findPart(candidate, key))
                continue;
            if (kind && *kind != candidate)
                throw DocumentRefused("/" + pointerSegment(key) + ": a part of " + kindWords(candidate) +
                                      " in a document of " + kindWords(*kind) + "; a document holds one or the other");
            kind = candidate;
        }
    }
    return kind;
}

std::string kindWords(DocumentKind kind)
{
    return kind == DocumentKind::Slot ? "a save slot" : "the fixed game values";
}

Source readSlot(skel::GameFolder &folder, int slot)
{
    Source source{DocumentKind::Slot, "slot " + std::to_string(slot), {}, std::nullopt};
    for (std::size_t i = 0; i < SlotFileSpecs.size(); ++i)
        source.files.push_back(noted(folder,
                                     readSlotFile(folder, skel::slotFilePath(slot, SlotFileSpecs[i].name.data()),
                                                  SlotFileSpecs[i], i == GlobIndex),
                                     true));
    source.year = skel::readSlotPlaces(folder, slot).year;
    return source;
}

Source readSlotFolder(const std::filesystem::path &where, const std::string &label)
{
    const skel::GameFolder folder(where);
    Source source{DocumentKind::Slot, label, {}, std::nullopt};
    bool any = false;
    for (std::size_t i = 0; i < SlotFileSpecs.size(); ++i) {
        const std::string name(SlotFileSpecs[i].name);
        if (!skel::entryExists(folder.file(name))) {
            source.files.emplace_back();
            continue;
        }
        try {
            FileBytes file = readSlotFile(folder, name, SlotFileSpecs[i], i == GlobIndex);
            file.name = label + "/" + file.name;
            source.files.push_back(std::move(file));
        } catch (const skel::FileError &error) {
            throw skel::FileError(error.kind(), error.number(), error.path(), label + "/" + error.name());
        }
        any = true;
    }
    if (!any)
        throw std::runtime_error(label + ": no file of a save slot found there");
    return source;
}

Source readFixed(skel::GameFolder &folder)
{
    Source source{DocumentKind::Fixed, "fixed", {}, std::nullopt};
    const skel::EditionCheck edition = skel::checkEdition(folder);
    if (skel::fixedScope(edition.edition) == skel::FixedScope::ExecutableAndObjects) {
        const skel::GamePath path = folder.file(skel::GameExecutableName);
        source.files.push_back(noted(folder, FileBytes{path.name(), readExeSpan(path), exeSpanStart()}, false));
    } else {
        source.files.emplace_back();
    }
    const skel::GamePath objects = folder.file(skel::ObjectFileName);
    FileBytes file{objects.name(), skel::readWholeFile(objects), 0};
    if (file.bytes.size() < FixedFileSpecs[ObjectsIndex].minimumLength)
        tooShort(objects);
    source.files.push_back(noted(folder, file, true));
    return source;
}

Json exportDocument(const Source &source, Records records)
{
    Json document = Json::object();
    for (const PartSpec &part : documentParts(source.kind)) {
        if (hasPart(source, part))
            document[std::string(part.key)] = exportPart(part, *source.files[part.file], records, source.year);
    }
    return document;
}

std::vector<std::string> importDocument(const Json &document, Source &source)
{
    Source changed = source;
    Importer importer;
    if (!document.is_object()) {
        importer.problem({}, "expected an object of parts, not " + typeName(document));
        return importer.problems;
    }
    const PathRef root;
    for (const auto &[key, value] : document.items()) {
        const PathRef path{&root, key};
        const PartSpec *part = findPart(source.kind, key);
        if (!part) {
            importer.problem(path, "unknown part \"" + echoed(key) + "\" of " + kindWords(source.kind));
            continue;
        }
        if (!hasPart(source, *part)) {
            const auto &file = source.files[part->file];
            importer.problem(
                path,
                file ? file->name + " holds no " + skel::fieldWords(part->key) + " (a save of the DOS edition)"
                     : "this game has no " + std::string(documentFiles(source.kind)[part->file].name) + " to hold it");
            continue;
        }
        FileBytes &file = *changed.files[part->file];
        switch (part->form) {
        case PartForm::Date:
            importer.date(*part, rowBytes(*part, file, 0), value, path, source.year);
            break;
        case PartForm::Value:
            importer.field(part->fields[0], rowBytes(*part, file, 0), value, path);
            break;
        case PartForm::Record:
            importer.record(part->fields, rowBytes(*part, file, 0), value, path, part->what);
            break;
        case PartForm::Table: {
            if (!value.is_object()) {
                importer.problem(path, "expected an object of rows, not " + typeName(value));
                break;
            }
            const auto keys = tableKeys(*part, &file);
            importer.namesEditable = part->editableName;
            for (const auto &[rowKey, row] : value.items()) {
                const auto at = findRow(keys, rowKey);
                const PathRef where{&path, rowKey};
                if (at == keys.end()) {
                    importer.problem(where, "unknown " + std::string(part->what) + " \"" + echoed(rowKey) + "\"");
                    continue;
                }
                std::uint8_t *bytes = rowBytes(*part, file, std::size_t(at - keys.begin()));
                if (part->unusedRow == unusedBase) {
                    const auto before = skel::recordFrom<skel::BaseRecord>(bytes);
                    importer.record(part->fields, bytes, row, where, part->what);
                    keepBaseConsistent(importer, before, bytes, where);
                } else {
                    importer.record(part->fields, bytes, row, where, part->what);
                }
            }
            importer.namesEditable = false;
            break;
        }
        }
    }
    if (importer.problems.empty())
        source = std::move(changed);
    return importer.problems;
}

std::vector<std::size_t> changedFiles(const Source &before, const Source &after)
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.files.size(); ++i) {
        if (before.files[i] && after.files[i] && before.files[i]->bytes != after.files[i]->bytes)
            changed.push_back(i);
    }
    return changed;
}

void writeSource(skel::GameFolder &folder, const Source &before, const Source &after)
{
    std::vector<std::size_t> order = changedFiles(before, after);
    if (after.kind == DocumentKind::Slot) {
        // The window's order of the slot files.
        std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
            return skel::SlotRecordFiles[a].writeStep < skel::SlotRecordFiles[b].writeStep;
        });
    }
    // Each file is written under the name it was read from, never another spelling of it.
    skel::StagedWrite write(folder);
    for (std::size_t i : order) {
        const FileBytes &file = *after.files[i];
        if (after.kind == DocumentKind::Slot && i == FundsIndex) {
            // Only the funds at the start of "liglob.dat" can change; the file's other bytes stay as they are.
            write.patch(file.name, 0, {file.bytes.begin(), file.bytes.begin() + skel::FundsRecord::Size},
                        skel::StagedWrite::Way::Staged);
        } else if (after.kind == DocumentKind::Fixed && i == ExeIndex) {
            // The bytes from the first change to the last, patched in place.
            const auto &old = before.files[ExeIndex]->bytes;
            std::size_t first = 0;
            while (old[first] == file.bytes[first])
                ++first;
            std::size_t last = file.bytes.size() - 1;
            while (old[last] == file.bytes[last])
                --last;
            write.patch(file.name, file.start + first,
                        {file.bytes.begin() + std::ptrdiff_t(first), file.bytes.begin() + std::ptrdiff_t(last + 1)},
                        skel::StagedWrite::Way::InPlace);
        } else {
            write.replace(file.name, file.bytes);
        }
    }
    write.commit();
}

namespace {

void appendString(std::string &out, const std::string &text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0; // the start of the characters not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        if (u >= 0x20) {
            out += '\\';
            out += char(u);
        } else {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 0xF];
        }
    }
    out.append(text, plain, std::string::npos);
    out += '"';
}

// Written by hand rather than by the library's dump: a document is thousands of small
// values, and the companion answers as a whole process in a few milliseconds.
void appendJson(std::string &out, const Json &value, int indent)
{
    const std::size_t pad = std::size_t(indent + 2);
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto &[key, entry] : value.get_ref<const Json::object_t &>()) {
            out.append(pad, ' ');
            appendString(out, key);
            out += ": ";
            appendJson(out, entry, indent + 2);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out.append(std::size_t(indent), ' ');
        out += '}';
    } else if (value.is_array() && !value.empty()) {
        const bool flat = std::none_of(value.begin(), value.end(), [](const Json &v) { return v.is_structured(); });
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!flat) {
                out += '\n';
                out.append(pad, ' ');
            }
            appendJson(out, value[i], indent + 2);
            if (i + 1 < value.size())
                out += flat ? ", " : ",";
        }
        if (!flat) {
            out += '\n';
            out.append(std::size_t(indent), ' ');
        }
        out += ']';
    } else if (value.is_string()) {
        appendString(out, value.get_ref<const std::string &>());
    } else if (value.is_number_integer()) {
        out += value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    } else {
        out += value.dump();
    }
}

} // namespace

void writeJson(std::ostream &out, const Json &value)
{
    std::string text;
    text.reserve(1 << 18);
    appendJson(text, value, 0);
    text += '\n';
    out.write(text.data(), std::streamsize(text.size()));
}

std::vector<std::string> rowKeys(std::span<const std::string_view> names, int firstNumber)
{
    std::map<std::string_view, int> uses;
    for (std::string_view name : names)
        ++uses[name];
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        const bool plain = uses[name] == 1 && !name.empty() && !allDigits(name);
        keys.push_back(plain ? std::string(name) : std::to_string(firstNumber + int(i)));
    }
    return keys;
}

std::string rowTitle(const PartSpec &part, const std::string &key, const Json &row)
{
    std::string title = std::string(part.what) + " " + key;
    std::string name;
    if (row.is_object() && row.contains("name") && row["name"].is_string())
        name = row["name"].get<std::string>();
    else if (allDigits(key) && !part.rowNames.empty()) {
        const std::size_t n = std::size_t(std::stoul(key));
        if (n >= 1 && n <= part.rowNames.size())
            name = std::string(part.rowNames[n - 1]);
    }
    if (!name.empty() && name != key)
        title += " " + name;
    return title;
}

namespace {

// Calls `visit` with each value of a field in a document, and its JSON path.
template <typename Visit> void eachValue(const FieldSpec &field, const Json &v, const std::string &path, Visit &&visit)
{
    if (field.shape == FieldShape::Grid && v.is_array()) {
        for (std::size_t row = 0; row < v.size(); ++row) {
            if (!v[row].is_array())
                continue;
            for (std::size_t column = 0; column < v[row].size(); ++column)
                visit(v[row][column], path + "/" + std::to_string(row) + "/" + std::to_string(column));
        }
    } else if (field.shape == FieldShape::Named && v.is_object()) {
        for (const auto &[key, entry] : v.items())
            visit(entry, path + "/" + pointerSegment(key));
    } else if (field.shape == FieldShape::Single) {
        visit(v, path);
    }
}

template <typename Visit>
void eachRecordValue(std::span<const FieldSpec> fields, const Json &record, const std::string &path, Visit &&visit)
{
    if (!record.is_object())
        return;
    for (const FieldSpec &field : fields) {
        const std::string key(field.key);
        if (record.contains(key))
            eachValue(field, record[key], path + "/" + key,
                      [&](const Json &v, const std::string &where) { visit(field, v, where); });
    }
}

Json valueSchema(const FieldSpec &field, bool nameEditable)
{
    Json schema = Json::object();
    switch (field.kind) {
    case FieldKind::Number: {
        const skel::FieldRange range = skel::fieldRange(field);
        schema["type"] = "integer";
        schema["minimum"] = range.min;
        schema["maximum"] = range.max;
        break;
    }
    case FieldKind::Choice: {
        Json names = Json::array();
        for (const skel::FieldChoice &choice : field.choices)
            names.push_back(std::string(choice.name));
        // A number only where the file holds a value that no name stands for, and unchanged.
        schema["anyOf"] = Json::array({Json{{"enum", names}}, Json{{"type", "integer"}}});
        break;
    }
    case FieldKind::Flag:
        schema["anyOf"] = Json::array({Json{{"type", "boolean"}}, Json{{"type", "integer"}}});
        break;
    case FieldKind::Text:
        schema["type"] = "string";
        schema["maxLength"] = field.width;
        if (field.readOnly && !nameEditable)
            schema["readOnly"] = true;
        break;
    }
    return schema;
}

Json fieldSchema(const FieldSpec &field, bool nameEditable)
{
    Json value = valueSchema(field, nameEditable);
    Json schema;
    switch (field.shape) {
    case FieldShape::Single:
        schema = std::move(value);
        break;
    case FieldShape::Grid: {
        const std::size_t rows = field.count / field.columns;
        const Json row{{"type", "array"}, {"items", value}, {"minItems", field.columns}, {"maxItems", field.columns}};
        schema = Json{{"type", "array"}, {"items", row}, {"minItems", rows}, {"maxItems", rows}};
        break;
    }
    case FieldShape::Named: {
        Json properties = Json::object();
        for (const std::string &key : rowKeys(field.rowNames, field.firstRow))
            properties[key] = value;
        schema = Json{{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
        break;
    }
    }
    schema["description"] = skel::fieldWords(field.key);
    return schema;
}

Json recordSchema(const PartSpec &part)
{
    Json properties = Json::object();
    for (const FieldSpec &field : part.fields)
        properties[std::string(field.key)] = fieldSchema(field, part.editableName);
    return Json{{"type", "object"},
                {"description", "a " + std::string(part.what)},
                {"properties", properties},
                {"additionalProperties", false}};
}

Json dateSchema()
{
    Json properties = Json::object();
    properties["year"] = Json{{"type", "integer"}, {"readOnly", true}, {"description", "from saveinfo.dat"}};
    for (const DateValue &value : DateValues) {
        if (value.weekday) {
            Json names = Json::array();
            for (std::string_view name : skel::WeekdayNames)
                names.push_back(std::string(name));
            properties[std::string(value.key)] = Json{{"enum", names}};
        } else {
            properties[std::string(value.key)] =
                Json{{"type", "integer"}, {"minimum", value.min}, {"maximum", value.max}};
        }
    }
    return Json{{"type", "object"},
                {"description", "the game's date; months count from 1 (January)"},
                {"properties", properties},
                {"additionalProperties", false}};
}

Json partSchema(const PartSpec &part)
{
    switch (part.form) {
    case PartForm::Date:
        return dateSchema();
    case PartForm::Value:
        return fieldSchema(part.fields[0], false);
    case PartForm::Record:
        return recordSchema(part);
    case PartForm::Table: {
        Json schema{{"type", "object"}, {"description", "the " + skel::fieldWords(part.key) + " by row"}};
        if (!part.rowNames.empty()) {
            Json properties = Json::object();
            for (const std::string &key : rowKeys(part.rowNames, 1))
                properties[key] = Json{{"$ref", "#/$defs/" + std::string(part.key)}};
            schema["properties"] = properties;
            schema["additionalProperties"] = false;
        } else {
            schema["additionalProperties"] = Json{{"$ref", "#/$defs/" + std::string(part.key)}};
        }
        return schema;
    }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> unusedRowKeys(const Source &source, const PartSpec &part)
{
    std::vector<std::string> unused;
    if (part.form != PartForm::Table || !part.unusedRow || !hasPart(source, part))
        return unused;
    const FileBytes &file = *source.files[part.file];
    const auto keys = tableKeys(part, &file);
    for (std::size_t row = 0; row < part.count; ++row) {
        if (part.unusedRow(rowBytes(part, file, row)))
            unused.push_back(keys[row]);
    }
    return unused;
}

void refuseNumbersForNames(const Json &document, DocumentKind kind)
{
    if (!document.is_object())
        return;
    const auto check = [](const FieldSpec &field, const Json &v, const std::string &path) {
        if ((field.kind == FieldKind::Choice || field.kind == FieldKind::Flag) && v.is_number_integer()) {
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                return;
            if (skel::choiceOfValue(field, v.get<std::int64_t>()))
                throw DocumentRefused(path + ": " + numberForName(field, v, Json()));
        }
    };
    for (const auto &[key, value] : document.items()) {
        const PartSpec *part = findPart(kind, key);
        if (!part)
            continue;
        const std::string path = "/" + pointerSegment(key);
        switch (part->form) {
        case PartForm::Date:
            if (value.is_object() && value.contains("weekday") && value["weekday"].is_number_integer() &&
                value["weekday"].get<std::int64_t>() >= 0 &&
                value["weekday"].get<std::int64_t>() < std::int64_t(skel::WeekdayNames.size()))
                throw DocumentRefused(path + "/weekday: expected a weekday's name, not the number " +
                                      value["weekday"].dump() + " (give \"" +
                                      std::string(skel::WeekdayNames[value["weekday"].get<std::size_t>()]) + "\")");
            break;
        case PartForm::Value:
            eachValue(part->fields[0], value, path,
                      [&](const Json &v, const std::string &where) { check(part->fields[0], v, where); });
            break;
        case PartForm::Record:
            eachRecordValue(part->fields, value, path, check);
            break;
        case PartForm::Table:
            if (value.is_object()) {
                for (const auto &[row, record] : value.items())
                    eachRecordValue(part->fields, record, path + "/" + pointerSegment(row), check);
            }
            break;
        }
    }
}

Json documentSchema(DocumentKind kind)
{
    Json properties = Json::object();
    Json definitions = Json::object();
    for (const PartSpec &part : documentParts(kind)) {
        properties[std::string(part.key)] = partSchema(part);
        if (part.form == PartForm::Table)
            definitions[std::string(part.key)] = recordSchema(part);
    }
    return Json{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                {"title", kind == DocumentKind::Slot ? "A save slot of X-COM: UFO Defense, as skelvane-cli exports it"
                                                     : "The fixed game values of X-COM: UFO Defense, as skelvane-cli "
                                                       "exports them"},
                {"description", "Every part may be left out; an import changes only the values it gives."},
                {"type", "object"},
                {"properties", properties},
                {"additionalProperties", false},
                {"$defs", definitions}};
}

} // namespace cli
