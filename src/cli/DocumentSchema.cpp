#include "cli/DocumentParts.h"

#include "core/FixedData.h"
#include "core/GameDate.h"
#include "core/GameEdition.h"
#include "core/GameText.h"
#include "core/SlotData.h"

#include <algorithm>
#include <map>

// The shape of the companion's documents: their parts, where each lies in the game's
// files, the keys of their rows, and the JSON Schema that describes them.

namespace cli {

using skel::FieldKind;
using skel::FieldShape;
using skel::FieldSpec;

namespace {

// The slot files in the order of the core's table of slot files.
constexpr std::array<FileSpec, skel::SlotRecordFiles.size()> SlotFileSpecs = [] {
    std::array<FileSpec, skel::SlotRecordFiles.size()> files{};
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = {skel::SlotRecordFiles[i].name};
    return files;
}();
constexpr std::array<FileSpec, 2> FixedFileSpecs = {{{skel::GameExecutableName}, {skel::ObjectFileName}}};

// A fixed list has a row for each record the window lists (the craft weapons' last record has none).
template <std::size_t N> constexpr std::uint16_t rowCount(const std::array<std::string_view, N> &)
{
    return std::uint16_t(N);
}

constexpr std::uint64_t regionOffset(skel::ExeRegionId id)
{
    return skel::exeRegion(id).offset;
}

// The radar ranges lie apart, each at its own offset, in the order of the radar list.
constexpr std::array<std::uint64_t, 4> RadarOffsets = {
    regionOffset(skel::ExeRegionId::RadarSmall), regionOffset(skel::ExeRegionId::RadarLarge),
    regionOffset(skel::ExeRegionId::RadarHyperWave), regionOffset(skel::ExeRegionId::RadarAircraft)};

// Rows the game counts as no record: the bases after the last one, the soldiers after
// the roster's end and the fallen.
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
    {"facility_types", "facility type", FacilityTypeIndex, PartForm::Table, 0, skel::FacilityTypeRecord::Size,
     std::uint16_t(skel::FacilityTypeFile.count), skel::FacilityTypeFields, skel::FacilityTypeRows},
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
    {"containment", "containment entry", ContainedAlienIndex, PartForm::Table, 0, skel::ContainedAlienRecord::Size,
     std::uint16_t(skel::ContainedAlienFile.count), skel::ContainedAlienFields},
    {"ufopaedia", "UFOpaedia entry", UfopaediaIndex, PartForm::Table, 0, skel::UfopaediaRecord::Size,
     std::uint16_t(skel::UfopaediaFile.count), skel::UfopaediaFields, skel::UfopaediaEntries},
}};

const std::array<PartSpec, 6> FixedParts = {{
    {"crafts", "craft", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::Crafts), skel::CraftRecord::Size,
     rowCount(skel::CraftRows), skel::CraftFields, skel::CraftRows},
    {"craft_weapons", "craft weapon", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::CraftWeapons),
     skel::CraftWeaponRecord::Size, rowCount(skel::CraftWeaponRows), skel::CraftWeaponFields, skel::CraftWeaponRows},
    {"armor", "armor", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::Armor), skel::ArmorRecord::Size,
     rowCount(skel::ArmorRows), skel::ArmorFields, skel::ArmorRows},
    {"radars", "radar", ExeIndex, PartForm::Table, 0, skel::RadarRangeRecord::Size, rowCount(skel::RadarRows),
     skel::RadarFields, skel::RadarRows, false, RadarOffsets},
    {"aliens", "alien", ExeIndex, PartForm::Table, regionOffset(skel::ExeRegionId::AlienStats),
     skel::AlienStatsRecord::Size, rowCount(skel::AlienStatsRows), skel::AlienStatsFields, skel::AlienStatsRows},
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

} // namespace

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

std::vector<std::string>::const_iterator findRow(const std::vector<std::string> &keys, const std::string &key)
{
    const auto at = std::find(keys.begin(), keys.end(), key);
    return at != keys.end() ? at : std::find(keys.begin(), keys.end(), skel::currentRowName(key));
}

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

const FieldSpec &dateField(const PartSpec &part, std::string_view key)
{
    return *std::find_if(part.fields.begin(), part.fields.end(), [&](const FieldSpec &f) { return f.key == key; });
}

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

bool inRange(const Json &v, std::int64_t min, std::int64_t max)
{
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u <= std::uint64_t(max) && (min <= 0 || u >= std::uint64_t(min));
    }
    return v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
}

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
