/*
 * Reads the game's files through the core's loads and turns their bytes into a JSON document.
 * readSlot, readSlotFolder and readFixed run a load and keep each document file's bytes as that
 * load read them, with an empty entry for a file it did not read. exportDocument then walks the
 * parts of the source's kind. exportPart picks each part's form and descends through exportRecord
 * and exportField to exportValue, which turns one stored number into a number, a name, a flag or a
 * text. Objects are filled by append in the order of their field and row lists, so keys come out
 * in that order.
 */
#include "cli/DocumentParts.h"

#include "core/FileLayer.h"
#include "core/FixedData.h"
#include "core/GameDate.h"
#include "core/GameEdition.h"
#include "core/GameText.h"
#include "core/SlotData.h"
#include "core/SlotPlaces.h"

#include <algorithm>
#include <stdexcept>

// A document made from the game's files: the slot and fixed loads of the core, and the
// parts of a document exported from their bytes.

namespace cli {

using skel::FieldKind;
using skel::FieldShape;
using skel::FieldSpec;

// A choice exports as the name of the choice whose value the file holds. A flag exports as true
// for choices[0].value and false for choices[1].value. Any other stored value falls through to the
// plain number, so a byte outside the choices still exports, and the import takes it back because
// it equals what this returns.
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

namespace {

// Appends to an object whose keys are known to differ, without the search for a key
// that is already there.
void append(Json &object, std::string key, Json value)
{
    // Json::object_t is a sequence here, with reserve and emplace_back, so keys stay in the order
    // they are appended. A repeated key would be stored twice, which is why callers pass only
    // distinct keys.
    object.get_ref<Json::object_t &>().emplace_back(std::move(key), std::move(value));
}

Json exportField(const FieldSpec &field, const std::uint8_t *record)
{
    switch (field.shape) {
    case FieldShape::Single:
        return exportValue(field, record, 0);
    case FieldShape::Grid: {
        Json rows = Json::array();
        // A grid of count values has count / columns rows. With count 12 and columns 4 that is 3
        // rows, and cell (1, 2) reads value 1 * 4 + 2 = 6.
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
        // keys[i] names value i of the field; the import finds rows through the same keys.
        const auto keys = rowKeys(field.rowNames, field.firstRow);
        for (std::size_t i = 0; i < field.count; ++i)
            append(entries, keys[i], exportValue(field, record, i));
        return entries;
    }
    }
    // Reached only for a shape the switch does not list.
    return nullptr;
}

Json exportRecord(std::span<const FieldSpec> fields, const std::uint8_t *record)
{
    Json out = Json::object();
    out.get_ref<Json::object_t &>().reserve(fields.size());
    // One key per field, in the order of fields, each holding that field's single value, grid or
    // named object.
    for (const FieldSpec &field : fields)
        append(out, std::string(field.key), exportField(field, record));
    return out;
}

} // namespace

Json exportDateValue(const DateValue &value, const FieldSpec &field, const std::uint8_t *record)
{
    const std::int64_t stored = skel::readFieldNumber(field, record);
    // A weekday exports as a name only when the stored number indexes WeekdayNames. Any other
    // stored number, and every other date value, exports as stored + shift, so a stored 0 with a
    // shift of 1 reads 1.
    if (value.weekday && stored >= 0 && std::size_t(stored) < skel::WeekdayNames.size())
        return std::string(skel::WeekdayNames[std::size_t(stored)]);
    return stored + value.shift;
}

namespace {

Json exportDate(const PartSpec &part, const std::uint8_t *record, std::optional<int> year)
{
    Json out = Json::object();
    // The year comes from the source, not from the date's bytes. It leads the object when known
    // and is left out otherwise.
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
            // With Records::Used, a row that the part's unusedRow test reports is left out
            // entirely, so its key is absent from the table rather than empty.
            if (records == Records::Used && part.unusedRow && part.unusedRow(bytes))
                continue;
            append(rows, keys[row], exportRecord(part.fields, bytes));
        }
        return rows;
    }
    }
    return nullptr;
}

// The bytes of a file as the last load read them.
FileBytes lastRead(const skel::GameFolder &folder, std::string_view relative)
{
    // The path must be one the folder's last load read, since the result of lastRead is
    // dereferenced as found.
    const skel::SeenFile *seen = folder.lastRead(relative);
    return FileBytes{seen->name, seen->bytes, seen->start, std::string(relative)};
}

// A slot folder as the core's slot load reads it, which has the run remember each file's
// bytes; the document takes them as it read them, and the year of the folder's "saveinfo.dat".
Source readSlotFiles(skel::GameFolder &folder, const std::string &slotFolder, std::string label,
                     skel::SlotFilesRead which)
{
    skel::SlotTables tables;
    skel::SlotLoadSink quiet;
    // The tables and the quiet sink are thrown away. What the document keeps is the list of files
    // read and the bytes the folder remembers for them.
    const std::vector<skel::SlotFileId> read = skel::loadSlotFolder(folder, slotFolder, tables, quiet, which);
    Source source{DocumentKind::Slot, std::move(label), {}, std::nullopt};
    // source.files gets one entry per SlotRecordFiles entry, in that order, so an index names the
    // same file in every slot source. A file the load did not read leaves an empty entry there.
    for (const skel::SlotFile &file : skel::SlotRecordFiles) {
        if (std::find(read.begin(), read.end(), file.id) == read.end())
            source.files.emplace_back();
        else
            source.files.push_back(lastRead(folder, skel::slotFilePath(slotFolder, file.name)));
    }
    source.year = skel::readSlotPlaces(folder, slotFolder).year;
    return source;
}

} // namespace

Source readSlot(skel::GameFolder &folder, int slot)
{
    return readSlotFiles(folder, skel::slotFolderPath(slot), "slot " + std::to_string(slot),
                         skel::SlotFilesRead::Every);
}

Source readSlotFolder(const std::filesystem::path &where, const std::string &label)
{
    skel::GameFolder folder(where);
    Source source;
    try {
        source = readSlotFiles(folder, "", label, skel::SlotFilesRead::Held);
    } catch (const skel::FileError &error) {
        // The error keeps its kind, number and path, but its name is prefixed with the label and
        // "/" so the message says which folder it came from.
        throw skel::FileError(error.kind(), error.number(), error.path(), label + "/" + error.name());
    }
    // Held reads only the files present. A folder holding none of them is refused rather than
    // exported as an empty document.
    if (heldFiles(source) == 0)
        throw std::runtime_error(label + ": no file of a save slot found there");
    // Names get the label only after the load, so messages about this source's files show which
    // folder they came from.
    for (std::optional<FileBytes> &file : source.files) {
        if (file)
            file->name = label + "/" + file->name;
    }
    return source;
}

std::size_t heldFiles(const Source &source)
{
    return std::size_t(std::count_if(source.files.begin(), source.files.end(),
                                     [](const std::optional<FileBytes> &file) { return file.has_value(); }));
}

Source readFixed(skel::GameFolder &folder)
{
    // Only the ExecutableAndObjects scope keeps the executable, at index 0. Otherwise index 0
    // stays empty, and parts in that file count as absent. Index 1 is always the object file.
    const skel::FixedScope scope = skel::fixedScope(skel::checkEdition(folder).edition);
    skel::FixedTables tables;
    skel::loadFixedData(folder, tables, scope);
    Source source{DocumentKind::Fixed, "fixed", {}, std::nullopt};
    if (scope == skel::FixedScope::ExecutableAndObjects)
        source.files.push_back(lastRead(folder, skel::GameExecutableName));
    else
        source.files.emplace_back();
    source.files.push_back(lastRead(folder, skel::ObjectFileName));
    return source;
}

Json exportDocument(const Source &source, Records records)
{
    Json document = Json::object();
    for (const PartSpec &part : documentParts(source.kind)) {
        // hasPart decides whether a part is written; part.file selects which of the source's files
        // its bytes come from.
        if (hasPart(source, part))
            document[std::string(part.key)] = exportPart(part, *source.files[part.file], records, source.year);
    }
    return document;
}

std::vector<std::string> unusedRowKeys(const Source &source, const PartSpec &part)
{
    std::vector<std::string> unused;
    // Only a table part that has an unusedRow test and is present in the source can have unused
    // rows. Any other part gives an empty list.
    if (part.form != PartForm::Table || !part.unusedRow || !hasPart(source, part))
        return unused;
    const FileBytes &file = *source.files[part.file];
    const auto keys = tableKeys(part, &file);
    // Unlike exportPart, every row is tested here, whatever the Records setting.
    for (std::size_t row = 0; row < part.count; ++row) {
        if (part.unusedRow(rowBytes(part, file, row)))
            unused.push_back(keys[row]);
    }
    return unused;
}

} // namespace cli
