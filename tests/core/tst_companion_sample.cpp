// skelvane-cli's commands on the sample game, the same folder the sample generator writes,
// made in this process: export then import keeps every byte and changes every value it is
// given, a bad document is refused whole with its JSON path, a real campaign's upper-case
// files are written under their own names, check finds nothing in any slot of either
// edition, a dry run prints its changes and writes nothing, diff compares backups and
// slots, and slots names the edition.

#include "CompanionTesting.h"

#include "cli/Companion.h"
#include "cli/Document.h"
#include "core/BaseRecord.h"
#include "core/FieldTables.h"
#include "core/GameEdition.h"
#include "sample/Dos.h"
#include "sample/Game.h"

#include <algorithm>
#include <cctype>
#include <sstream>

using namespace coretest;
using cli::Json;
using Result = CliResult;

namespace {

// Runs the companion's import on `target` with the document given on standard input, which the "-"
// argument names, and any `extra` flags such as "--dry-run" after it; that is why every refused
// document below is reported under the name "-".
Result importText(const fs::path &game, const std::string &target, const std::string &document,
                  std::vector<std::string> extra = {})
{
    std::vector<std::string> args = {"import", target, "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runCli(game, args, document);
}

// Splits printed text into its lines and drops empty ones, so a trailing line break or a blank
// line adds nothing: "a\n\nb\n" gives {"a", "b"}.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            out.push_back(line);
    }
    return out;
}

// A value of a field that the field takes and that differs from `value`, or `value`
// itself where the field can take no other (a name that cannot change, a stored value
// the window could not set back once changed).
Json otherValue(const skel::FieldSpec &field, const Json &value)
{
    // Each kind keeps the result among the values the field takes: a number in its range, a name
    // from its choices, a boolean, or a short text.
    switch (field.kind) {
    case skel::FieldKind::Number: {
        const skel::FieldRange range = skel::fieldRange(field);
        const std::int64_t v = value.get<std::int64_t>();
        if (v < range.min || v > range.max)
            return value;
        // Steps forward by 1 + span/3 and wraps inside the range, so for any range of two or more
        // values the step lies between 1 and span - 1 and the result differs; for 0 to 250 the
        // span is 251, 10 becomes (10 + 1 + 83) % 251 = 94, and 250 wraps to 334 % 251 = 83. A
        // range of one value gives the value back.
        const std::int64_t span = range.max - range.min + 1;
        return range.min + (v - range.min + 1 + span / 3) % span;
    }
    case skel::FieldKind::Choice: {
        // A stored value that is not a name, such as a number, is kept as it is.
        if (!value.is_string())
            return value;
        for (std::size_t i = 0; i < field.choices.size(); ++i) {
            // The next name in the list, wrapping from the last to the first, so repeated calls
            // walk the whole list; with a single choice the same name comes back.
            if (field.choices[i].name == value.get<std::string>())
                return std::string(field.choices[(i + 1) % field.choices.size()].name);
        }
        return value;
    }
    case skel::FieldKind::Flag:
        // A flag flips; a stored value that is not a boolean is kept.
        return value.is_boolean() ? Json(!value.get<bool>()) : value;
    case skel::FieldKind::Text:
        // Alternating between two texts makes the result differ even from a value that already
        // reads "Changed"; both are shorter than the 15 characters a base name holds.
        return field.readOnly ? value : Json(value == "Changed" ? "Changed 2" : "Changed");
    }
    return value;
}

// A square's facility changed to another that is no hangar quarter; a hangar's squares
// stay, as an import keeps every hangar whole.
Json otherFacility(const skel::FieldSpec &field, const Json &value)
{
    // rfind with position 0 can only match at the start, so this is a prefix test: any name that
    // begins with "Hangar" counts.
    const auto isHangar = [](const Json &v) { return v.is_string() && v.get<std::string>().rfind("Hangar", 0) == 0; };
    if (isHangar(value))
        return value;
    Json other = otherValue(field, value);
    // Always ends: the choices are stepped in order and wrap, so at worst the loop comes back to
    // `value`, which is no hangar; a value not among the choices comes back from otherValue
    // unchanged at once.
    while (isHangar(other))
        other = otherValue(field, other);
    return other;
}

Json otherField(const skel::FieldSpec &field, const Json &value)
{
    Json out = value;
    // A grid is an array of rows of cells, and each cell is changed on its own; a named shape is
    // an object of entries, such as a base's stores by item name; any other shape is one value.
    if (field.shape == skel::FieldShape::Grid) {
        for (auto &row : out)
            for (auto &cell : row)
                cell = field.key == "facilities" ? otherFacility(field, cell) : otherValue(field, cell);
    } else if (field.shape == skel::FieldShape::Named) {
        // items() yields references into `out`, so assigning to `entry` changes the copy that is
        // returned.
        for (auto &[key, entry] : out.items())
            entry = otherValue(field, entry);
    } else {
        out = otherValue(field, value);
    }
    return out;
}

// Reads each field from `record`, not from `out`, so every change starts from the exported value;
// keys the table does not list are kept as they were.
Json otherRecord(std::span<const skel::FieldSpec> fields, const Json &record)
{
    Json out = record;
    for (const skel::FieldSpec &field : fields)
        out[std::string(field.key)] = otherField(field, record[std::string(field.key)]);
    return out;
}

// The document with every value that can change changed, through the field tables.
Json otherDocument(const Json &document)
{
    Json out = document;
    // A document whose kind cannot be told is treated as a save slot's.
    const cli::DocumentKind kind = cli::documentKind(document).value_or(cli::DocumentKind::Slot);
    for (const auto &[key, part] : document.items()) {
        const cli::PartSpec *spec = cli::findPart(kind, key);
        // An exported part that the tables do not describe stops this test case, and the message
        // names its key.
        REQUIRE_MESSAGE(spec, key);
        switch (spec->form) {
        case cli::PartForm::Value:
            // A part that holds a single value is described by the first field of its spec alone.
            out[key] = otherField(spec->fields[0], part);
            break;
        case cli::PartForm::Record:
            out[key] = otherRecord(spec->fields, part);
            break;
        case cli::PartForm::Date: {
            // Another minute of the clock, where the stored one is a clock's; any other stays as it is.
            const Json minute = part["minute"];
            // 59 wraps to 0, so the result is still a minute of the clock.
            if (minute.is_number_integer() && minute.get<std::int64_t>() >= 0 && minute.get<std::int64_t>() < 60)
                out[key]["minute"] = (minute.get<std::int64_t>() + 1) % 60;
            break;
        }
        case cli::PartForm::Table:
            // A table is an object of rows keyed by name or number, such as soldier "5" or object
            // "Rifle"; each row is a record of the spec's fields.
            for (const auto &[row, record] : part.items())
                out[key][row] = otherRecord(spec->fields, record);
            break;
        }
    }
    return out;
}

// The executable and the object file of random bytes, and slot 5 of random bytes with an
// "iglob.dat" longer than its record.
void makeRandomGame(const fs::path &root, std::uint32_t seed)
{
    // Keeps the executable and the object file at the sizes the companion's constants give, while
    // their bytes are arbitrary; each file takes its own seed.
    writeBytes(root / "UFO Defense.exe", pattern(skel::GoldExecutableSize, seed));
    writeBytes(root / "geodata/obdata.dat", pattern(skel::ObjectRecord::Size * skel::ObjectCount, seed + 1));
    const std::pair<const char *, std::size_t> files[] = {
        {"saveinfo.dat", 40}, {"liglob.dat", 148}, {"iglob.dat", 70},      {"base.dat", 2336},
        {"facil.dat", 272},   {"up.dat", 1392},    {"soldier.dat", 17000}, {"astore.dat", 600}};
    // The slot's files take seeds from seed + 4 upward, one each.
    std::uint32_t slotSeed = seed + 4;
    for (const auto &[name, size] : files)
        writeBytes(root / "game_5" / name, pattern(size, slotSeed++));
    // A base's name ends in zeros and holds the characters the game prints, as the game
    // writes it: a name written back fills its field so, and a round trip through another
    // name gives the same bytes.
    ByteVector bases = readBytes(root / "game_5/base.dat");
    // Eight base records lie end to end in base.dat, BaseRecord::Size bytes each, with the name in
    // the first NameLength bytes; only the bytes before the first zero are kept as the name, so
    // "Ab\0Q..." becomes "Ab" followed by zeros.
    for (std::size_t base = 0; base < 8; ++base) {
        const auto name = bases.begin() + std::ptrdiff_t(base * skel::BaseRecord::Size);
        // Where the field holds no zero, `end` is the field's end and the whole field is kept as
        // the name.
        const auto end = std::find(name, name + skel::BaseRecord::NameLength, 0);
        std::fill(end, name + skel::BaseRecord::NameLength, 0);
        // The control characters, and the code page's bytes that stand for none.
        const auto unprinted = [](std::uint8_t b) {
            return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        };
        // Only the name's own bytes, those before `end`, are rewritten, so the zero padding stays.
        std::replace_if(name, end, unprinted, std::uint8_t('x'));
    }
    writeBytes(root / "game_5/base.dat", bases);
}

} // namespace

TEST_CASE("export then import keeps every byte; every value changed comes back through export")
{
    // Each case names a target, a slot number or "fixed" for the fixed values, and whether the
    // sample's files are first replaced with random bytes.
    const struct {
        const char *name;
        const char *target;
        bool random;
    } cases[] = {
        {"slot 1", "1", false},
        {"slot 3, in debt", "3", false},
        {"GAME_4, a real campaign's shape", "4", false},
        {"slot 7, without a title", "7", false},
        {"slot of random bytes", "5", true},
        {"fixed values", "fixed", false},
        {"fixed values of random bytes", "fixed", true},
    };
    for (const auto &c : cases) {
        CAPTURE(std::string(c.name));
        TempDir dir;
        // A fresh folder for each case, so the writes and backup runs of one case never reach the
        // next.
        sample::writeSampleGame(dir.path());
        // The seed is fixed, so the random bytes are the same on every run and a failure can be
        // repeated.
        if (c.random)
            makeRandomGame(dir.path(), 7);
        // Two views of the start: `original` is compared after the import that changes nothing,
        // `originalFiles` at the end, since the two writing imports leave backup runs beside the
        // game's files.
        const auto original = snapshot(dir.path());
        const auto originalFiles = gameFiles(dir.path());
        const Json document = exported(dir.path(), c.target);

        const Result same = importText(dir.path(), c.target, document.dump());
        CHECK(same.status == 0);
        CHECK(same.out == "Nothing to change: every value is what the files hold.\n");
        CHECK_MESSAGE(snapshot(dir.path()) == original, "an import that changes nothing writes nothing");

        const Json changed = otherDocument(document);
        // Guards the test itself: a document in which nothing could change would make the round
        // trip prove nothing.
        CHECK(changed != document);
        const Result change = importText(dir.path(), c.target, changed.dump());
        REQUIRE_MESSAGE(change.status == 0, change.err);
        // Export gives back the changed document exactly, so each new value was written and read
        // back and no other value moved.
        CHECK(exported(dir.path(), c.target) == changed);

        const Result back = importText(dir.path(), c.target, document.dump());
        REQUIRE_MESSAGE(back.status == 0, back.err);
        // Importing the first export again must bring back the original bytes, including those
        // that no value describes.
        CHECK(gameFiles(dir.path()) == originalFiles);
    }
}

TEST_CASE("an import refuses a bad document whole, naming its JSON path")
{
    // Among the cases: a good value beside a bad one ("funds": 5) is not written either; a long
    // value or key is cut in the message to a prefix and its length in bytes; 200 open brackets go
    // past the 64 levels a document may nest.
    const struct {
        const char *name;
        const char *target;
        std::string document;
        const char *message;
    } cases[] = {
        {"out of range", "3", std::string(R"({"soldiers": {"5": {"time_units": 251}}})"),
         "-: /soldiers/5/time_units: 251 is out of range: 0 to 250"},
        {"below the least", "3", std::string(R"({"bases": {"1": {"stores": {"Rifle": -1}}}})"),
         "-: /bases/1/stores/Rifle: -1 is out of range: 0 to 9999"},
        {"more characters than the field takes", "fixed",
         std::string(R"({"craft_weapons": {"Stingray": {"range": 10000}}})"),
         "-: /craft_weapons/Stingray/range: 10000 is out of range: 0 to 9999"},
        {"text for a number", "3", std::string(R"({"funds": "lots"})"),
         "-: /funds: expected a whole number, not a string"},
        {"fraction", "3", std::string(R"({"funds": 1.5})"),
         "-: /funds: expected a whole number, not a number with a fraction"},
        {"number for a record", "3", std::string(R"({"date": 5})"),
         "-: /date: expected an object of fields, not a number"},
        {"text for a check box", "3", std::string(R"({"bases": {"1": {"active": "yes"}}})"),
         "-: /bases/1/active: expected true or false, not a string"},
        {"unknown name", "3", std::string(R"({"soldiers": {"1": {"rank": "General"}}})"),
         "-: /soldiers/1/rank: unknown name \"General\"; one of: Rookie, Squaddie, Sergeant, Captain, Colonel, "
         "Commander"},
        {"number of no item", "3", std::string(R"({"soldiers": {"1": {"armor": 12}}})"),
         "-: /soldiers/1/armor: expected a name, not the number 12"},
        {"number for a name", "3", std::string(R"({"soldiers": {"1": {"armor": 1}}})"),
         "-: /soldiers/1/armor: expected a name, not the number 1 (give "
         "\"Personal Armor\")"},
        {"number for a base's check box", "3", std::string(R"({"bases": {"1": {"active": 1}}})"),
         "-: /bases/1/active: expected true or false, not a number"},
        {"number for a soldier's check box", "3", std::string(R"({"soldiers": {"1": {"in_psi_training": 1}}})"),
         "-: /soldiers/1/in_psi_training: expected true or false, not a number"},
        {"number for an object's check box", "fixed", std::string(R"({"objects": {"Rifle": {"two_handed": 0}}})"),
         "-: /objects/Rifle/two_handed: expected true or false, not a number"},
        {"key given twice", "3", std::string(R"({"soldiers": {"1": {"kills": 1, "kills": 2}}})"),
         "-: /soldiers/1/kills: the key \"kills\" is given twice; each key may be given once"},
        {"part given twice", "3", std::string(R"({"funds": 1, "funds": 2})"),
         "-: /funds: the key \"funds\" is given twice"},
        {"number beyond any", "3", std::string(R"({"funds": 1e400})"),
         "-: /funds: 1e400 is out of range of any number"},
        {"whole number beyond any", "3",
         std::string(R"({"soldiers": {"1": {"kills": 123456789012345678901234567890}}})"),
         "-: /soldiers/1/kills: 123456789012345678901234567890 is out of range of any number"},
        {"nested deeper than any document", "3", std::string(200, '['),
         "-: "
         "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than any document (64 levels)"},
        {"long value cut in the message", "3",
         (std::string(R"({"bases": {"1": {"name": ")") + std::string(100000, 'N') + std::string(R"("}}})")),
         "-: /bases/1/name: \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN... (100000 bytes)\" is longer than the 15 "
         "characters a name holds"},
        {"long key cut in the message and its path", "3",
         (std::string(R"({")") + std::string(5000, 'k') + std::string(R"(": 1})")),
         "-: /kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (5000 bytes): unknown part "
         "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (5000 bytes)\" of a save slot"},
        {"unknown field", "3", std::string(R"({"soldiers": {"1": {"colour": "red"}}})"),
         "-: /soldiers/1/colour: unknown field \"colour\" of a soldier"},
        {"unknown row", "3", std::string(R"({"soldiers": {"251": {}}})"), "-: /soldiers/251: unknown soldier \"251\""},
        {"unknown part", "3", std::string(R"({"aliens": {}})"), "-: /aliens: unknown part \"aliens\" of a save slot"},
        {"unknown store item, path escaped", "3", std::string(R"({"bases": {"1": {"stores": {"Tank/Laser Gun": 1}}}})"),
         "-: /bases/1/stores/Tank~1Laser Gun: unknown stores entry \"Tank/Laser Gun\""},
        {"grid of the wrong shape", "3", std::string(R"({"bases": {"1": {"days": [[0]]}}})"),
         "-: /bases/1/days: expected 6 rows of 6 values, not an array of 1 values"},
        {"name never changed", "fixed", std::string(R"({"objects": {"Rifle": {"name": "Musket"}}})"),
         "-: /objects/Rifle/name: the name \"Rifle\" cannot be changed"},
        {"name too long", "3", std::string(R"({"bases": {"1": {"name": "Sixteen letters!"}}})"),
         "-: /bases/1/name: \"Sixteen letters!\" is longer than the 15 characters a "
         "name holds"},
        {"no difficulty in a DOS save", "4", std::string(R"({"difficulty": "Genius"})"),
         "-: /difficulty: GAME_4/IGLOB.DAT holds no difficulty"},
        {"one bad value among good ones", "3", std::string(R"({"funds": 5, "soldiers": {"2": {"kills": 32001}}})"),
         "-: /soldiers/2/kills: 32001 is out of range: 0 to 32000"},
        {"malformed JSON", "3", std::string(R"({"funds": 5,,})"),
         "-: /: not valid JSON: parse error at line 1, column 13"},
        {"empty file", "3", std::string("  \n"), "-: /: the file is empty"},
        {"not an object", "3", std::string("[1, 2]"), "-: /: expected an object of parts, not an array"},
    };
    // One folder serves all cases, and each must leave it as `before`, so a case that wrote
    // anything would also fail every case after it.
    TempDir dir;
    sample::writeSampleGame(dir.path());
    const auto before = snapshot(dir.path());
    for (const auto &c : cases) {
        CAPTURE(std::string(c.name));
        // The document goes in as raw text, so duplicate keys, deep nesting and huge numbers reach
        // the companion's parser as written.
        const Result result = importText(dir.path(), c.target, c.document);
        // Status 2 marks a refused document, where 0 is success and diff returns 1 for
        // differences.
        CHECK(result.status == 2);
        // Every message starts with the program's name; the JSON path follows "-: ", with "/" in a
        // key escaped as "~1" as JSON Pointer writes it, and "/" alone for the whole document.
        std::string expected = std::string("skelvane-cli: ") + c.message;
        std::string shown = result.err;
#ifdef _WIN32
        // Windows opens a file by a name in any case, so a message names it as the program asked for it.
        for (std::string *text : {&expected, &shown})
            std::transform(text->begin(), text->end(), text->begin(),
                           [](unsigned char ch) { return std::tolower(ch); });
#endif
        // rfind at position 0 only succeeds when `shown` begins with `expected`, so text after the
        // expected message, such as its line break, is allowed.
        CHECK_MESSAGE(shown.rfind(expected, 0) == 0, result.err);
        // A refused import prints nothing on standard output.
        CHECK(result.out.empty());
        CHECK_MESSAGE(snapshot(dir.path()) == before, "nothing is written");
    }
}

TEST_CASE("a save with upper-case names is written under its own names")
{
#ifdef _WIN32
    skipBecause("a save with upper-case names", "names ignore case on Windows: no other spelling can appear");
#else
    // The sample writes slot 4 with upper-case names, GAME_4/SOLDIER.DAT, in a real campaign's
    // shape.
    TempDir dir;
    sample::writeSampleGame(dir.path());
    const ByteVector soldiers = readBytes(dir / "GAME_4/SOLDIER.DAT");
    const Result result = importText(dir.path(), "4", R"({"soldiers": {"1": {"kills": 3}}})");
    REQUIRE_MESSAGE(result.status == 0, result.err);
    ByteVector expected = soldiers;
    // The low byte comes first, so a count of 3 is stored as the bytes 03 00.
    expected[10] = 3; // kills, a 16-bit count
    expected[11] = 0;
    CHECK(readBytes(dir / "GAME_4/SOLDIER.DAT") == expected);
    // No lower-case folder appeared beside the upper-case one.
    CHECK(!fs::exists(dir / "game_4"));
    // One writing import makes one backup run, and the run keeps the old file under the spelling
    // it had in the game folder.
    const auto runs = backupRunFolders(dir.path());
    REQUIRE(runs.size() == 1);
    CHECK(readBytes(dir / "skelvane-backups" / runs[0] / "GAME_4/SOLDIER.DAT") == soldiers);
    // No second spelling of a file appeared: the check finds nothing in any slot.
    const Result all = runCli(dir.path(), {"check", "all"});
    CHECK(all.status == 0);
    CHECK(all.err.empty());
    CHECK(all.out.empty());
    // An empty slot is refused with status 2, not checked as holding nothing wrong.
    const Result empty = runCli(dir.path(), {"check", "6"});
    CHECK(empty.status == 2);
    CHECK(empty.err == "skelvane-cli: slot 6 is empty\n");
#endif
}

TEST_CASE("every slot of the sample, Gold or DOS, holds bases and people as the game keeps them")
{
    const struct {
        const char *edition;
        // A function that writes the whole sample for one edition into a folder.
        void (*write)(const fs::path &);
    } editions[] = {{"Gold", sample::writeSampleGame}, {"DOS", sample::writeDosGame}};
    for (const auto &e : editions) {
        CAPTURE(std::string(e.edition));
        TempDir dir;
        e.write(dir.path());
        // Each slot is checked on its own, then "all" checks every slot in one run; a clean check
        // exits 0 and prints nothing on either stream.
        for (const std::string slot : {"1", "2", "3", "4", "7"}) {
            CAPTURE(slot);
            const Result one = runCli(dir.path(), {"check", slot});
            CHECK(one.status == 0);
            CHECK_MESSAGE(one.out.empty(), one.out);
            CHECK_MESSAGE(one.err.empty(), one.err);
        }
        const Result all = runCli(dir.path(), {"check", "all"});
        CHECK(all.status == 0);
        CHECK_MESSAGE(all.out.empty(), all.out);
        CHECK_MESSAGE(all.err.empty(), all.err);
    }
}

TEST_CASE("a dry run prints the changes and writes nothing")
{
    TempDir dir;
    sample::writeSampleGame(dir.path());
    const auto before = snapshot(dir.path());
    const Json document = exported(dir.path(), "3");
    // Soldier 5's name and accuracy come from the export, so the expected line does not depend on
    // the sample's values.
    const std::string name = document["soldiers"]["5"]["name"].get<std::string>();
    const std::int64_t firing = document["soldiers"]["5"]["firing_accuracy"].get<std::int64_t>();
    const Result result = importText(
        dir.path(), "3", R"({"soldiers": {"5": {"firing_accuracy": 77}}, "difficulty": "Beginner"})", {"--dry-run"});
    CHECK(result.status == 0);
    // The difficulty line comes first though the document gives it last; "Superhuman" is what slot
    // 3 holds, and the field's key is printed with a space for its underscore.
    CHECK(lines(result.out) ==
          std::vector<std::string>{"difficulty Superhuman -> Beginner",
                                   "soldier 5 " + name + ": firing accuracy " + std::to_string(firing) + " -> 77"});
    // The folder is unchanged: the dry run writes neither the game's files nor a backup run.
    CHECK(snapshot(dir.path()) == before);
}

TEST_CASE("diff reads a slot folder as it reads the slot; a backup run is compared on the files it holds")
{
    TempDir dir;
    sample::writeSampleGame(dir.path());
    const Json document = exported(dir.path(), "3");
    const std::string name = document["soldiers"]["5"]["name"].get<std::string>();
    const std::int64_t firing = document["soldiers"]["5"]["firing_accuracy"].get<std::int64_t>();
    const std::int64_t funds = document["funds"].get<std::int64_t>();
    // The slot's folder as a path, which diff takes in place of a slot number.
    const std::string slotFolder = (dir / "game_3").string();

    // The folder's own "saveinfo.dat" gives its year, as it does the slot's.
    for (const auto &[first, second] :
         {std::pair{std::string("3"), slotFolder}, std::pair{slotFolder, std::string("3")}}) {
        // Compared in either order, the slot and its own folder show no difference: status 0 and
        // no output at all.
        const Result same = runCli(dir.path(), {"diff", first, second});
        CAPTURE(first);
        CHECK(same.status == 0);
        CHECK(same.out.empty());
        CHECK(same.err.empty());
    }

    // Changes the funds and one soldier; the import keeps the files it replaces in one backup run.
    REQUIRE(
        importText(dir.path(), "3",
                   R"({"funds": )" + std::to_string(funds + 1000) + R"(, "soldiers": {"5": {"firing_accuracy": 77}}})")
            .status == 0);
    const auto runs = backupRunFolders(dir.path());
    REQUIRE(runs.size() == 1);
    // The backup run holds the slot's files under the slot folder's own name.
    const std::string backup = (dir / "skelvane-backups" / runs[0] / "game_3").string();

    // Status 1 means differences were found; the first line tells how many files the backup holds,
    // since only those are compared.
    const Result diff = runCli(dir.path(), {"diff", backup, "3"});
    CHECK(diff.status == 1);
    CHECK(lines(diff.out) == std::vector<std::string>{
                                 "compared 2 files the backup holds",
                                 "funds " + std::to_string(funds) + " -> " + std::to_string(funds + 1000),
                                 "soldier 5 " + name + ": firing accuracy " + std::to_string(firing) + " -> 77",
                             });
    // With --json the count goes to standard error, leaving standard output a JSON array of
    // entries, each with a path, a "from" value and a "to" value.
    const Result json = runCli(dir.path(), {"diff", backup, "3", "--json"});
    CHECK(json.status == 1);
    CHECK(json.err == "skelvane-cli: compared 2 files the backup holds\n");
    const Json entries = Json::parse(json.out);
    REQUIRE(entries.size() == 2);
    // Entry 1 matches the second text line, the soldier's change.
    CHECK(entries[1]["path"] == "/soldiers/5/firing_accuracy");
    CHECK(entries[1]["from"] == firing);
    CHECK(entries[1]["to"] == 77);

    // Right after the run is restored, the slot holds what the backup holds.
    REQUIRE(runCli(dir.path(), {"restore", runs[0]}).status == 0);
    // After the restore the backup and the slot agree in either order: status 0, with only the
    // count printed.
    for (const auto &[first, second] : {std::pair{backup, std::string("3")}, std::pair{std::string("3"), backup}}) {
        const Result restored = runCli(dir.path(), {"diff", first, second});
        CAPTURE(first);
        CHECK(restored.status == 0);
        CHECK(lines(restored.out) == std::vector<std::string>{"compared 2 files the backup holds"});
    }

    // Two different slots: every line is either a changed value with " -> " or an entry found "
    // only in " one of them.
    const Result twoSlots = runCli(dir.path(), {"diff", "1", "2"});
    CHECK(twoSlots.status == 1);
    CHECK(!lines(twoSlots.out).empty());
    for (const std::string &line : lines(twoSlots.out)) {
        CAPTURE(line);
        CHECK((line.find(" -> ") != std::string::npos || line.find(" only in ") != std::string::npos));
    }
}

TEST_CASE("slots names the edition and every slot's title; a DOS folder's fixed values are its object file")
{
    TempDir dir;
    sample::writeSampleGame(dir.path());
    // Lists the edition found by its executable, then all ten slots by number; slot 7, which has
    // no title, reads "Empty" as the empty slots do.
    const Result gold = runCli(dir.path(), {"slots"});
    CHECK(gold.status == 0);
    CHECK(gold.out == "Gold edition: UFO Defense.exe, 495616 bytes\n"
                      "Game 1: Operation Nightfall\nGame 2: Second Front\nGame 3: Cydonia Eve\n"
                      "Game 4: Real campaign (DOS save)\nGame 5: Empty\nGame 6: Empty\nGame 7: Empty\n"
                      "Game 8: Empty\nGame 9: Empty\nGame 10: Empty\n");
    // A 1000-byte executable of zeros is still taken as the Gold edition, with a warning that
    // gives the expected size.
    writeBytes(dir / "UFO Defense.exe", ByteVector(1000, 0));
    CHECK(lines(runCli(dir.path(), {"slots"}).out).at(0) ==
          "Gold edition: UFO Defense.exe, 1000 bytes; warning: not the known build of 495616 bytes, whose tables lie "
          "at the offsets the program uses");

    TempDir dos;
    sample::writeDosGame(dos.path());
    CHECK(lines(runCli(dos.path(), {"slots"}).out).at(0) ==
          "DOS edition: UFOEXE/GEOSCAPE.EXE, 382957 bytes; its fixed values are not known, only the object file and "
          "the save slots");
    // A DOS folder's fixed values are its object file alone, so the export holds the one part
    // "objects".
    const Json fixed = exported(dos.path(), "fixed");
    CHECK(fixed.size() == 1);
    CHECK(fixed.contains("objects"));
}
