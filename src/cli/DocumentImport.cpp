/*
 * Applies a JSON document back onto a copy of a Source's file bytes, gathering one message per
 * refused value rather than stopping at the first. importDocument routes each part by its form to
 * the Importer's date, field or record method, which descends to value. There a value equal to
 * what exportValue gives for the current bytes is left alone, and any other is checked by its kind
 * before writeFieldNumber or the text copy writes it. PathRef chains carry each value's JSON
 * pointer for problem, and NamedRows refuses a row named twice in one object. The copy replaces
 * the source only when no problem was found; changedFiles and writeSource then hand the files to
 * the core, while refuseNumbersForNames is a separate pass that throws instead of collecting.
 */
#include "cli/DocumentParts.h"

#include "core/BaseCheck.h"
#include "core/FileLayer.h"
#include "core/GameDate.h"
#include "core/GameText.h"
#include "core/SlotData.h"

#include <algorithm>
#include <unordered_map>
#include <variant>

// A document applied onto the bytes of the game's files: every value checked against
// its field's limits and named by its JSON path when refused, bases kept as the game
// builds them, and the changed files written as one step of the core.

namespace cli {

using skel::FieldKind;
using skel::FieldShape;
using skel::FieldSpec;

namespace {

// The first character of UTF-8 text that the game does not print in a name, and its
// bytes in the text; none when the game prints every one (or the text is no UTF-8, which
// the encoding refuses).
struct NameCharacter {
    // The decoded code point.
    char32_t code;
    // The character's bytes, a view into the text that was scanned.
    std::string_view text;
};
std::optional<NameCharacter> characterNotPrinted(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. Any other lead byte, or a sequence running past the end, stops the scan
        // with no result, leaving the refusal to the encoding.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        // The lead keeps its low 7 - length bits and each following byte adds 6 bits. For 0xC3
        // 0xA9: 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!skel::gamePrints(c))
            return NameCharacter{c, text.substr(i, length)};
        i += length;
    }
    return std::nullopt;
}

// A value's JSON path, written out only when a problem names it.
struct PathRef {
    // A null parent marks the root, whose own key is never written.
    const PathRef *parent = nullptr;
    std::string_view key{};
    // npos means the segment is the key; any other value means the segment is this array position.
    std::size_t index = std::string::npos; // for an array's element
    std::string str() const
    {
        if (!parent)
            return {};
        // str() recurses up to the root, which gives "", so a key "bases" under the root, then
        // index 2, reads "/bases/2". Keys pass through echoed and pointerSegment before they are
        // joined.
        return parent->str() + "/" + (index == std::string::npos ? pointerSegment(echoed(key)) : std::to_string(index));
    }
};

// The rows the keys of one object name: a row may be named under its name now or a name
// it had before, but once only, so that no spelling silently wins over the other.
class NamedRows {
public:
    // The JSON path of the key that named the row before, or none for its first key.
    std::optional<std::string> namedBefore(std::size_t row, const PathRef &where)
    {
        // emplace inserts only on a row's first naming. The path is filled in afterwards, so str()
        // runs once per row, and a later naming gets back the stored path.
        const auto [at, first] = m_paths.emplace(row, std::string());
        if (!first)
            return at->second;
        at->second = where.str();
        return std::nullopt;
    }

private:
    // Row index to the JSON path of the key that first named it.
    std::unordered_map<std::size_t, std::string> m_paths;
};

// Applies the document's JSON onto a record, collecting a message for each problem.
class Importer {
public:
    // One message per refusal, each led by its JSON path, in the order the document was walked.
    std::vector<std::string> problems;
    // Set by importDocument only while a table whose part has editable names is imported, letting
    // text change a readOnly field there.
    bool namesEditable = false; // the part's names the window shows only

    void value(const FieldSpec &field, std::uint8_t *record, std::size_t index, const Json &v, const PathRef &path)
    {
        // The comparison is JSON to JSON in the export's own form, so a flag read as true, a
        // choice read as its name, or an unnamed raw number each match themselves.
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
                // rows is count / columns, as in exportField.
                if (!v.is_array() || v.size() != rows)
                    return false;
                return std::all_of(v.begin(), v.end(),
                                   [&](const Json &row) { return row.is_array() && row.size() == spec.columns; });
            };
            // The whole shape is checked before any cell is written, so a misshaped grid writes
            // nothing and gives a single problem.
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
            NamedRows named;
            // Entries are taken in the document's order. An unknown key is reported and skipped,
            // and the rest still apply.
            for (const auto &[key, entry] : v.items()) {
                const auto at = findRow(keys, key);
                const PathRef where{&path, key};
                if (at == keys.end()) {
                    problem(where, "unknown " + skel::fieldWords(spec.key) + " entry \"" + echoed(key) + "\"");
                    continue;
                }
                const std::size_t row = std::size_t(at - keys.begin());
                // findRow finds a row under its current key or an earlier one. A second key for
                // the same row is refused, and the value given under the first key stays written.
                if (const auto before = named.namedBefore(row, where))
                    problem(where, namesTwice(*before));
                else
                    value(spec, record, row, entry, where);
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
            // Fields are matched by key in a linear search; a key that matches no field is
            // reported with the record's noun.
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
        const FieldSpec &monthField = dateField(part, "month");
        const FieldSpec &dayField = dateField(part, "day");
        const auto dayOf = [&] {
            return std::pair{skel::readFieldNumber(monthField, record), skel::readFieldNumber(dayField, record)};
        };
        // Month and day are read before any write, and the problem count is noted, to tell
        // afterwards whether this date moved and whether it raised problems of its own.
        const auto before = dayOf();
        const std::size_t problemsBefore = problems.size();
        for (const auto &[key, entry] : v.items()) {
            const PathRef where{&path, key};
            // The year is not stored in this record. A year equal to the source's year is accepted
            // and ignored; any other, or any year when the source has none, is refused.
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
            // An entry equal to its export is skipped, so a weekday stored outside the names,
            // exported as a number, can come back unchanged.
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
                // The name's position in WeekdayNames, the reverse of exportDateValue.
                stored = named - skel::WeekdayNames.begin();
            } else {
                if (!entry.is_number_integer()) {
                    problem(where, "expected a whole number, not " + typeName(entry));
                    continue;
                }
                // The limits are in the document's numbers. The shift is taken off only after the
                // check, so an entry of 1 with a shift of 1 stores 0.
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
        // A day the calendar does not have, as the window marks it; a date the file holds already stays.
        const auto [month, day] = dayOf();
        // The calendar is checked only when this date's entries raised nothing and month or day
        // actually moved. dayProblem also gets the year when there is none. A date the file
        // already held passes unchecked.
        if (problems.size() == problemsBefore && std::pair{month, day} != before) {
            if (const auto wrong = skel::dayProblem(year, int(month), int(day)))
                problem({&path, "day"}, *wrong);
        }
    }

    static std::string namesTwice(const std::string &before)
    {
        return "the same entry as " + before + " (its name now and one it had before); give each once";
    }

    void problem(const PathRef &path, const std::string &text)
    {
        const std::string where = path.str();
        // The root path is empty, so it is printed as "/".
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
        // The limits come from fieldRange; the value is written only after both the kind check and
        // the range check pass.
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
            // true picks choices[0] and false picks choices[1], matching how exportValue reads
            // them.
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
        if (const auto character = characterNotPrinted(name)) {
            // A control character has a byte of the code page, which the game shows as no letter.
            if (character->code == 0 || skel::encodeGameChar(character->code))
                return problem(path, skel::codePointText(character->code) + " is not a character the game prints");
            return problem(path, "\"" + shown(v) + "\" holds \"" + std::string(character->text) + "\" (" +
                                     skel::codePointText(character->code) +
                                     "), a character the game's text table does not hold");
        }
        // The buffer is width bytes and starts zeroed. encodeGameText fails when the name does not
        // fit.
        std::vector<std::uint8_t> encoded(field.width);
        if (!skel::encodeGameText(name, encoded.data(), encoded.size()))
            return problem(path, "\"" + shown(v) + "\" is longer than the " + std::to_string(field.width) +
                                     " characters a name holds");
        // A name the window does not change keeps the bytes after its end as they are.
        std::size_t end = encoded.size();
        if (field.readOnly) {
            // Only the encoded name and its first zero are copied. With width 20 and a first zero
            // at 5, 6 bytes are written and bytes 6 to 19 keep the file's values. With no zero,
            // the whole width is copied.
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
    // A copy of the record as the document left it; before is the record prior to this row's
    // fields being applied.
    auto after = skel::recordFrom<BaseRecord>(bytes);
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const int was = before.facility(cell);
        const int now = after.facility(cell);
        // A cell is left as it is when its facility did not change, or when the document itself
        // changed its days.
        if (was == now || after.constructionDays(cell) != before.constructionDays(cell))
            continue;
        // Changing one built facility into another built facility keeps the days as they were.
        if (now == BaseRecord::EmptyCell)
            after.setConstructionDays(cell, BaseRecord::EmptyCellDays);
        else if (was == BaseRecord::EmptyCell)
            after.setConstructionDays(cell, 0);
    }
    const PathRef facilities{&path, "facilities"};
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const int now = after.facility(cell);
        // Only hangar quarters that hangarOf finds outside a whole hangar are looked at.
        if (now < skel::Facility::HangarTopLeft || now > skel::Facility::HangarBottomRight ||
            skel::hangarOf(after, cell))
            continue;
        // A quarter the files left broken stays as it was; check names it.
        if (before.facility(cell) == now && !skel::hangarOf(before, cell))
            continue;
        // The path uses 0-based row and column, as in the exported facilities grid, while the
        // message counts both from 1.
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
    // The row is written back even when a problem was raised; importDocument then drops the whole
    // copy.
    std::copy(after.bytes.begin(), after.bytes.end(), bytes);
}

} // namespace

std::vector<std::string> importDocument(const Json &document, Source &source)
{
    // All writes go to this copy. The caller's source changes only at the end, and only when no
    // problem was found, so an import applies whole or not at all.
    Source changed = source;
    Importer importer;
    if (!document.is_object()) {
        // The empty path prints as "/".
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
        // hasPart is asked of the source, and the message tells apart a file present without this
        // part from a file the source does not hold.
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
            // The keys are read from the file once, before any row of this table is written.
            const auto keys = tableKeys(*part, &file);
            // Editable names hold for this table only. The flag is reset after the loop, so every
            // other part keeps its read-only names.
            importer.namesEditable = part->editableName;
            NamedRows named;
            for (const auto &[rowKey, row] : value.items()) {
                const auto at = findRow(keys, rowKey);
                const PathRef where{&path, rowKey};
                if (at == keys.end()) {
                    importer.problem(where, "unknown " + std::string(part->what) + " \"" + echoed(rowKey) + "\"");
                    continue;
                }
                if (const auto before = named.namedBefore(std::size_t(at - keys.begin()), where)) {
                    importer.problem(where, Importer::namesTwice(*before));
                    continue;
                }
                std::uint8_t *bytes = rowBytes(*part, file, std::size_t(at - keys.begin()));
                // Base rows get a snapshot before their fields apply, so keepBaseConsistent can
                // compare the squares with how they were.
                if (part->file == BaseIndex && part->form == PartForm::Table) {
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
    // An index counts only when both sources hold the file and the bytes differ. Indices are
    // positions in files, the same in both, since the import works on a copy.
    for (std::size_t i = 0; i < before.files.size(); ++i) {
        if (before.files[i] && after.files[i] && before.files[i]->bytes != after.files[i]->bytes)
            changed.push_back(i);
    }
    return changed;
}

void writeSource(skel::GameFolder &folder, const Source &before, const Source &after)
{
    // Which game file the document's file `i` is.
    const auto gameFile = [&](std::size_t i) -> std::variant<skel::SlotFileId, skel::FixedFileId> {
        if (after.kind == DocumentKind::Slot)
            return skel::SlotRecordFiles[i].id;
        // For a slot, index i is SlotRecordFiles[i]. For the fixed files, ExeIndex is the
        // executable and any other index is the object file.
        return i == ExeIndex ? skel::FixedFileId::Executable : skel::FixedFileId::Objects;
    };
    // Each file is written under the name the run read it by, never another spelling of it.
    std::vector<skel::ChangedFile> files;
    for (std::size_t i = 0; i < after.files.size(); ++i) {
        // Only files both sources hold are passed. Each entry carries the relative name, the
        // start, and the old and new bytes.
        if (!before.files[i] || !after.files[i])
            continue;
        const FileBytes &file = *after.files[i];
        files.push_back({gameFile(i), file.relative, file.start, before.files[i]->bytes, file.bytes});
    }
    skel::writeChangedFiles(folder, std::move(files));
}

// An export writes every value that has a name as that name, so a number equal to a choice value
// cannot come from an export. This pass throws DocumentRefused at the first such number instead of
// collecting problems.
void refuseNumbersForNames(const Json &document, DocumentKind kind)
{
    if (!document.is_object())
        return;
    const auto check = [](const FieldSpec &field, const Json &v, const std::string &path) {
        if ((field.kind == FieldKind::Choice || field.kind == FieldKind::Flag) && v.is_number_integer()) {
            // An unsigned number above INT64_MAX cannot be read as int64_t, and no int64_t choice
            // value can equal it. It is left for the import to judge.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                return;
            if (skel::choiceOfValue(field, v.get<std::int64_t>()))
                throw DocumentRefused(path + ": " + numberForName(field, v, Json()));
        }
    };
    for (const auto &[key, value] : document.items()) {
        const PartSpec *part = findPart(kind, key);
        // Unknown parts and values of the wrong shape are passed over here and left for
        // importDocument to report.
        if (!part)
            continue;
        const std::string path = "/" + pointerSegment(key);
        switch (part->form) {
        case PartForm::Date:
            // A weekday number that indexes WeekdayNames is refused with the matching name
            // offered; 0 offers WeekdayNames[0]. Numbers outside the names are left to the import.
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
            // Each row of a table is checked under its own path segment, appended to the part's
            // path.
            if (value.is_object()) {
                for (const auto &[row, record] : value.items())
                    eachRecordValue(part->fields, record, path + "/" + pointerSegment(row), check);
            }
            break;
        }
    }
}

} // namespace cli
