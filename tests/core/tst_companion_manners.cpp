// skelvane-cli as scripts and players meet it: documents of one kind compared, exit
// statuses and messages as Unix tools give them, imports that keep a base as the game
// builds one, unused records left out of an export and kept by an import, soldier names
// written byte for byte, and slot files under two spellings named.

#include "CompanionTesting.h"

#include "cli/Companion.h"
#include "cli/DocumentInput.h"
#include "cli/Output.h"
#include "core/BaseRecord.h"
#include "core/SoldierRecords.h"
#include "sample/Dos.h"

#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace coretest;
using cli::Json;
using Result = CliResult;

namespace {

Json exportedFrom(const fs::path &game, std::vector<std::string> args)
{
    args.insert(args.begin(), "export");
    const Result result = runCli(game, args);
    REQUIRE_MESSAGE(result.status == 0, result.err);
    return Json::parse(result.out);
}

// Base 1 of slot 1, "Home", made active with a grid of the game's own: an access lift at row 3
// column 3 and a whole hangar right of it, every other square empty with 255 days.
void writeKnownBase(const fs::path &game)
{
    ByteVector bases = readBytes(game / "game_1/base.dat");
    skel::BaseRecord base = skel::recordFrom<skel::BaseRecord>(bases.data());
    base.setInactive(0);
    std::fill(base.bytes.begin(), base.bytes.begin() + skel::BaseRecord::NameLength, 0);
    std::copy_n("Home", 4, base.bytes.begin());
    for (int cell = 0; cell < skel::BaseRecord::CellCount; ++cell) {
        base.setFacility(cell, skel::BaseRecord::EmptyCell);
        base.setConstructionDays(cell, skel::BaseRecord::EmptyCellDays);
    }
    const std::pair<int, int> built[] = {{14, skel::Facility::AccessLift},
                                         {15, skel::Facility::HangarTopLeft},
                                         {16, skel::Facility::HangarTopRight},
                                         {21, skel::Facility::HangarBottomLeft},
                                         {22, skel::Facility::HangarBottomRight}};
    for (const auto &[cell, facility] : built) {
        base.setFacility(cell, facility);
        base.setConstructionDays(cell, 0);
    }
    std::copy(base.bytes.begin(), base.bytes.end(), bases.begin());
    writeBytes(game / "game_1/base.dat", bases);
}

std::uint8_t facilityAt(const fs::path &game, int cell)
{
    return readBytes(game / "game_1/base.dat")[0x16 + std::size_t(cell)];
}

std::uint8_t daysAt(const fs::path &game, int cell)
{
    return readBytes(game / "game_1/base.dat")[0x3A + std::size_t(cell)];
}

} // namespace

TEST_CASE("diff compares documents of one kind only; a slot against the fixed values is an error")
{
    TempDir dir;
    makeGame(dir.path());
    std::ofstream(dir / "fixed.json") << R"({"crafts": {}})";
    std::ofstream(dir / "mixed.json") << R"({"funds": 5, "crafts": {}})";
    const std::string fixedFile = (dir / "fixed.json").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"diff", "1", "fixed"}, "1 and fixed are different kinds: a save slot and the fixed game values"},
        {{"diff", "fixed", "1"}, "fixed and 1 are different kinds: the fixed game values and a save slot"},
        {{"diff", "2", fixedFile},
         "2 and " + fixedFile + " are different kinds: a save slot and the fixed game values"},
        {{"diff", "2", (dir / "mixed.json").string()},
         "/crafts: a part of the fixed game values in a document of a "
         "save slot; a document holds one or the other"},
    };
    for (const auto &c : cases) {
        CAPTURE(c.args[1]);
        CAPTURE(c.args[2]);
        const Result result = runCli(dir.path(), c.args);
        CHECK(result.status == 2);
        CHECK(result.out.empty());
        CHECK(result.err.find(c.message) != std::string::npos);
    }
}

TEST_CASE("numbers where names are expected are refused by diff and import alike")
{
    TempDir dir;
    makeGame(dir.path());
    writeKnownBase(dir.path());
    const std::string document = R"({"bases": {"1": {"facilities": [[255, 255, 255, 255, 255, 255],
        [255, 255, 255, 255, 255, 255], [255, 255, 0, 16, 17, 255], [255, 255, 255, 18, 19, 255],
        [255, 255, 255, 255, 255, 255], [255, 255, 255, 255, 255, 255]]}}})";
    const std::string expected = "/bases/1/facilities/0/0: expected a name, not the number 255 (give \"Empty\")";
    const Result imported = runCli(dir.path(), {"import", "1", "-", "--dry-run"}, document);
    CHECK(imported.status == 2);
    CHECK(imported.err.find(expected) != std::string::npos);
    const Result compared = runCli(dir.path(), {"diff", "1", "-"}, document);
    CHECK(compared.status == 2);
    CHECK(compared.err.find(expected) != std::string::npos);
    CHECK(compared.out.empty());
}

TEST_CASE("an import keeps a base as the game builds it: days follow the squares, hangars stay whole")
{
    TempDir dir;
    makeGame(dir.path());
    writeKnownBase(dir.path());
    const auto grid = [&](int cell, const std::string &name) {
        Json facilities = exportedFrom(dir.path(), {"1"})["bases"]["1"]["facilities"];
        facilities[std::size_t(cell / 6)][std::size_t(cell % 6)] = name;
        return Json{{"bases", {{"1", {{"facilities", facilities}}}}}};
    };

    SUBCASE("a facility placed on an empty square is finished, and an emptied square gets 255 days")
    {
        const Result placed = runCli(dir.path(), {"import", "1", "-"}, grid(13, "Laboratory").dump());
        REQUIRE_MESSAGE(placed.status == 0, placed.err);
        CHECK(facilityAt(dir.path(), 13) == skel::Facility::Laboratory);
        CHECK(daysAt(dir.path(), 13) == 0);
        const Result emptied = runCli(dir.path(), {"import", "1", "-"}, grid(13, "Empty").dump());
        REQUIRE_MESSAGE(emptied.status == 0, emptied.err);
        CHECK(facilityAt(dir.path(), 13) == skel::BaseRecord::EmptyCell);
        CHECK(daysAt(dir.path(), 13) == 255);
    }
    SUBCASE("days the document gives are its own")
    {
        Json document = grid(13, "Workshop");
        Json days = exportedFrom(dir.path(), {"1"})["bases"]["1"]["days"];
        days[2][1] = 12;
        document["bases"]["1"]["days"] = days;
        const Result placed = runCli(dir.path(), {"import", "1", "-"}, document.dump());
        REQUIRE_MESSAGE(placed.status == 0, placed.err);
        CHECK(daysAt(dir.path(), 13) == 12);
    }
    SUBCASE("a hangar broken or placed alone is refused, naming the square, and nothing is written")
    {
        const auto before = snapshot(dir.path());
        const struct {
            int cell;
            const char *name;
            std::string message;
        } cases[] = {
            {15, "Laboratory",
             "/bases/1/facilities/2/4: square row 3 column 5 would hold Hangar (Top Right) outside a "
             "whole 2 x 2 hangar"},
            {0, "Hangar (Top Left)",
             "/bases/1/facilities/0/0: square row 1 column 1 would hold Hangar (Top Left) "
             "outside a whole 2 x 2 hangar"},
        };
        for (const auto &c : cases) {
            CAPTURE(c.cell);
            const Result refused = runCli(dir.path(), {"import", "1", "-"}, grid(c.cell, c.name).dump());
            CHECK(refused.status == 2);
            CHECK(refused.err.find(c.message) != std::string::npos);
            CHECK(snapshot(dir.path()) == before);
        }
    }
    SUBCASE("after the write, the slot's check findings are printed and the import still succeeds")
    {
        const Result placed = runCli(dir.path(), {"import", "1", "-"}, grid(0, "Workshop").dump());
        CHECK(placed.status == 0);
        CHECK(placed.out.find(
                  "Game 1, base 1 Home, square row 1 column 1: Workshop is not connected to the access lift") !=
              std::string::npos);
    }
}

TEST_CASE("check --json gives each finding's kind, base, square and text")
{
    TempDir dir;
    makeGame(dir.path());
    writeKnownBase(dir.path());
    ByteVector bases = readBytes(dir / "game_1/base.dat");
    bases[0x3A] = 0; // the empty square at row 1 column 1 with 0 days
    writeBytes(dir / "game_1/base.dat", bases);
    const Result result = runCli(dir.path(), {"check", "1", "--json"});
    CHECK(result.status == 1);
    const Json findings = Json::parse(result.out);
    const auto empty = std::find_if(findings.begin(), findings.end(),
                                    [](const Json &f) { return f["finding"] == "empty_square_days"; });
    REQUIRE(empty != findings.end());
    CHECK((*empty)["slot"] == 1);
    CHECK((*empty)["base"] == 1);
    CHECK((*empty)["square"] == Json{{"row", 1}, {"column", 1}});
    CHECK((*empty)["text"].get<std::string>().find("the game charges upkeep for it") != std::string::npos);
}

TEST_CASE("an export leaves out unused records, and its import into a slot that has them changes no byte")
{
    TempDir dir;
    makeGame(dir.path());
    // Soldier 2 and every base but the first are unused, as after the roster's and the bases' end.
    ByteVector soldiers = readBytes(dir / "game_1/soldier.dat");
    soldiers[skel::SoldierRecord::Size] = 0xFF;
    soldiers[skel::SoldierRecord::Size + 1] = 0xFF;
    writeBytes(dir / "game_1/soldier.dat", soldiers);
    writeKnownBase(dir.path());
    const auto before = snapshot(dir.path());

    const Json used = exportedFrom(dir.path(), {"1"});
    CHECK(used["soldiers"].contains("1"));
    CHECK(!used["soldiers"].contains("2"));
    CHECK(used["bases"].size() == 1);
    const Json all = exportedFrom(dir.path(), {"1", "--all"});
    CHECK(all["soldiers"].contains("2"));
    CHECK(all["bases"].size() == 8);

    for (const Json &document : {used, all}) {
        const Result result = runCli(dir.path(), {"import", "1", "-"}, document.dump());
        CHECK(result.status == 0);
        CHECK(result.out == "Nothing to change: every value is what the files hold.\n");
        CHECK(snapshot(dir.path()) == before);
        const Result compared = runCli(dir.path(), {"diff", "1", "-"}, document.dump());
        CHECK(compared.status == 0);
        CHECK(compared.out.empty());
    }
}

TEST_CASE("a soldier's name is written in the game's characters, its bytes after the end kept")
{
    TempDir dir;
    makeGame(dir.path());
    const ByteVector before = readBytes(dir / "game_1/soldier.dat");
    const Result renamed = runCli(dir.path(), {"import", "1", "-"}, R"({"soldiers": {"3": {"name": "Zoë Müller"}}})");
    REQUIRE_MESSAGE(renamed.status == 0, renamed.err);
    ByteVector expected = before;
    const ByteVector name = {'Z', 'o', 0xEB, ' ', 'M', 0xFC, 'l', 'l', 'e', 'r', 0};
    std::copy(name.begin(), name.end(), expected.begin() + 2 * skel::SoldierRecord::Size + 0x10);
    CHECK(readBytes(dir / "game_1/soldier.dat") == expected);
    CHECK(exportedFrom(dir.path(), {"1", "--all"})["soldiers"]["3"]["name"] == "Zoë Müller");

    const struct {
        std::string name;
        std::string message;
    } refused[] = {
        {"Ōtsuka", "/soldiers/3/name: \"Ōtsuka\" holds \"Ō\" (U+014C), a character the game's text table does not "
                   "hold"},
        {std::string(26, 'x'),
         "/soldiers/3/name: \"" + std::string(26, 'x') + "\" is longer than the 25 characters a name holds"},
        // Control characters, though the code page has bytes for them, and the zero that ends a name.
        {"A\nB", "/soldiers/3/name: U+000A is not a character the game prints"},
        {"Red\x1b[31m", "/soldiers/3/name: U+001B is not a character the game prints"},
        {std::string("A\0B", 3), "/soldiers/3/name: U+0000 is not a character the game prints"},
        {"A\u0081", "/soldiers/3/name: U+0081 is not a character the game prints"},
    };
    for (const auto &c : refused) {
        CAPTURE(c.message);
        const Result result =
            runCli(dir.path(), {"import", "1", "-"}, Json{{"soldiers", {{"3", {{"name", c.name}}}}}}.dump());
        CHECK(result.status == 2);
        CHECK(result.err.find(c.message) != std::string::npos);
        CHECK(readBytes(dir / "game_1/soldier.dat") == expected);
    }
    const Result bell = runCli(dir.path(), {"import", "1", "-"}, R"({"bases": {"1": {"name": "Home\u0007"}}})");
    CHECK(bell.status == 2);
    CHECK(bell.err.find("/bases/1/name: U+0007 is not a character the game prints") != std::string::npos);
}

TEST_CASE("what a document, a file or a folder's name holds is printed escaped, never raw")
{
    TempDir dir;
    makeGame(dir.path());
    // A soldier and a base whose names hold control characters, as a damaged save may.
    ByteVector soldiers = readBytes(dir / "game_1/soldier.dat");
    const std::string soldierName = "Ann\x1b[2J\nBob";
    std::copy(soldierName.begin(), soldierName.end(), soldiers.begin() + 0x10);
    soldiers[0x10 + soldierName.size()] = 0;
    writeBytes(dir / "game_1/soldier.dat", soldiers);
    writeKnownBase(dir.path());
    ByteVector bases = readBytes(dir / "game_1/base.dat");
    std::copy_n("Ho\rme\x07", 6, bases.begin());
    writeBytes(dir / "game_1/base.dat", bases);

    const Json exported = exportedFrom(dir.path(), {"1"});
    REQUIRE(exported["soldiers"]["1"]["name"] == soldierName);
    Json changed = exported;
    changed["soldiers"]["1"]["rank"] = "Commander";
    writeBytes(dir / "changed.json", [&] {
        const std::string text = changed.dump();
        return ByteVector(text.begin(), text.end());
    }());
    const auto before = snapshot(dir.path());
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string expected; // a line of the output, escaped
    } cases[] = {
        {{"diff", "1", (dir / "changed.json").string()}, {}, "soldier 1 Ann\\x1b[2J\\nBob: rank "},
        {{"check", "1"}, {}, "Game 1, base 1 Ho\\rme\\x07"},
        {{"import", "1", "-"}, R"({"bad\u001b]0;x\u0007key": 1})", "unknown part \"bad\\x1b]0;x\\x07key\""},
        {{"import", "1", "-"}, R"({"soldiers": {"1": {"name": "Ann\u0000"}}})", "/soldiers/1/name: U+0000"},
        {{"import", "1", "-"}, R"({"difficulty": "\u0000\n\u0085"})", "\"\\u0000\\n\\u0085\""},
    };
    for (const auto &c : cases) {
        CAPTURE(c.args[0]);
        CAPTURE(c.expected);
        const Result result = runCli(dir.path(), c.args, c.input);
        const std::string printed = result.out + result.err;
        CHECK(printed.find(c.expected) != std::string::npos);
        const auto raw = std::find_if(printed.begin(), printed.end(), [](char ch) {
            return (ch != '\n' && static_cast<unsigned char>(ch) < 0x20) || ch == 0x7F;
        });
        CHECK(raw == printed.end());
    }
    CHECK(snapshot(dir.path()) == before);
}

TEST_CASE("exit statuses and messages as Unix tools give them")
{
    TempDir dir;
    makeGame(dir.path());
    TempDir empty;

    SUBCASE("a folder without the game is an error for every command")
    {
        const std::string folder = (empty.path() / "nowhere").string();
        const std::vector<std::vector<std::string>> commands = {
            {"slots"},        {"export", "1"}, {"import", "1", "-"}, {"diff", "1", "2"},
            {"check", "all"}, {"backups"},     {"restore", "run"}};
        for (std::vector<std::string> args : commands) {
            CAPTURE(args[0]);
            args.insert(args.begin(), {"--game", folder});
            std::ostringstream out;
            std::ostringstream err;
            std::istringstream in("{}");
            CHECK(cli::runCompanion(args, out, err, in) == 2);
            CHECK(err.str().rfind("skelvane-cli: " + folder +
                                      ": no game here (neither \"UFO Defense.exe\" nor UFOEXE/GEOSCAPE.EXE)",
                                  0) == 0);
            CHECK(out.str().empty());
        }
        // The folder may follow the command too.
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        CHECK(cli::runCompanion({"check", "all", "--game", folder}, out, err, in) == 2);
        CHECK(err.str().rfind("skelvane-cli: " + folder + ": no game here", 0) == 0);
    }
    SUBCASE("a folder one above the game, where digital editions keep it, names the game below it")
    {
        makeGame(empty / "XCOM");
        const Result fromAbove = runCli(empty.path(), {"export", "2"});
        CHECK(fromAbove.status == 0);
        CHECK(fromAbove.out == runCli(empty / "XCOM", {"export", "2"}).out);
    }
    SUBCASE("a folder that holds several games is refused by every command, naming them, and none is written")
    {
        sample::writeDosGame(empty / "0 dos");
        makeGame(empty / "M gold");
        makeGame(empty / "Z copy");
        // A run in each game to restore from, under the same name.
        {
            const FixedClock clock;
            for (const char *game : {"0 dos", "M gold", "Z copy"})
                REQUIRE(runCli(empty / game, {"import", "1", "-"}, R"({"funds": 123})").status == 0);
        }
        const auto runs = backupRunFolders(empty / "M gold");
        REQUIRE(runs.size() == 1);
        const auto before = snapshot(empty.path());
        const std::vector<std::vector<std::string>> commands = {
            {"slots"},        {"export", "1"}, {"import", "1", "-"}, {"diff", "1", "2"},
            {"check", "all"}, {"backups"},     {"restore", runs[0]}};
        for (const std::vector<std::string> &args : commands) {
            CAPTURE(args[0]);
            const Result result = runCli(empty.path(), args, R"({"funds": 456})");
            CHECK(result.status == 2);
            CHECK(result.out.empty());
            CHECK(result.err == "skelvane-cli: " + empty.path().string() +
                                    " holds 3 games: `0 dos`, `M gold`, `Z copy`; give one with --game\n");
        }
        CHECK(snapshot(empty.path()) == before);
    }
    SUBCASE("--help names every command, and a command's help its options")
    {
        const Result help = runCli(dir.path(), {"--help"});
        CHECK(help.status == 0);
        for (const char *command : {"slots", "export", "import", "diff", "check", "backups", "restore"})
            CHECK_MESSAGE(help.out.find(command) != std::string::npos, command);
        const Result import = runCli(dir.path(), {"import", "--help"});
        CHECK(import.status == 0);
        CHECK(import.out.find("--dry-run") != std::string::npos);
    }
    SUBCASE("a slot number out of range, and a file too short to read, say so on the error output alone")
    {
        const Result slot = runCli(dir.path(), {"export", "11"});
        CHECK(slot.status == 2);
        CHECK(slot.err == "skelvane-cli: \"11\" is no save slot: give a number from 1 to 10\n");
        writeBytes(dir / "game_2/up.dat", ByteVector(5, 0));
        const Result broken = runCli(dir.path(), {"export", "2"});
        CHECK(broken.status == 2);
        CHECK(broken.err == "skelvane-cli: game_2/up.dat: Read beyond end of file.\n");
        CHECK(broken.out.empty());
    }
    SUBCASE("an unknown command is named with the commands there are; the parser's errors carry the prefix")
    {
        const Result bogus = runCli(dir.path(), {"bogus"});
        CHECK(bogus.status == 2);
        CHECK(bogus.err == "skelvane-cli: unknown command \"bogus\"; the commands are slots, export, import, diff, "
                           "check, schema, backups, restore (skelvane-cli --help says more)\n");
        const Result missing = runCli(dir.path(), {"export"});
        CHECK(missing.status == 2);
        CHECK(missing.err.rfind("skelvane-cli: ", 0) == 0);
    }
    SUBCASE("an empty slot says so")
    {
        for (const std::vector<std::string> &args : {std::vector<std::string>{"export", "5"}, {"check", "5"}}) {
            const Result result = runCli(dir.path(), args);
            CHECK(result.status == 2);
            CHECK(result.err == "skelvane-cli: slot 5 is empty\n");
        }
    }
    SUBCASE("--version")
    {
        const Result result = runCli(dir.path(), {"--version"});
        CHECK(result.status == 0);
        CHECK(result.out.rfind("skelvane-cli ", 0) == 0);
    }
    SUBCASE("the schema is JSON that names every part of a slot")
    {
        const Result result = runCli(dir.path(), {"schema"});
        REQUIRE(result.status == 0);
        const Json schema = Json::parse(result.out);
        for (const char *part : {"funds", "date", "bases", "soldiers", "containment", "ufopaedia"})
            CHECK(schema["properties"].contains(part));
        CHECK(Json::parse(runCli(dir.path(), {"schema", "fixed"}).out)["properties"].contains("aliens"));
    }
#ifndef _WIN32
    SUBCASE("a write error on the output is an error, in the system's words")
    {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0) {
            skipBecause("the write error", "this system has no /dev/full");
            return;
        }
        Result result;
        {
            cli::DescriptorOutput output(full);
            std::ostream out(&output);
            std::ostringstream err;
            std::istringstream in;
            const std::u8string folder = dir.path().u8string();
            result.status =
                cli::runCompanion({"--game", std::string(folder.begin(), folder.end()), "export", "1"}, out, err, in);
            result.err = err.str();
        }
        ::close(full);
        CHECK(result.status == 2);
        CHECK(result.err == "skelvane-cli: write error: No space left on device\n");
    }
#endif
}

TEST_CASE("restore takes a run's files in any case and with either slash")
{
    TempDir dir;
    makeGame(dir.path());
    const ByteVector original = readBytes(dir / "game_1/base.dat");
    REQUIRE(runCli(dir.path(),
                   {
                       "import",
                       "1",
                       "-",
                   },
                   R"({"bases": {"1": {"engineers": 3}}})")
                .status == 0);
    const auto runs = backupRunFolders(dir.path());
    REQUIRE(runs.size() == 1);
    const Result result = runCli(dir.path(), {"restore", runs.front(), "GAME_1\\BASE.DAT"});
    REQUIRE_MESSAGE(result.status == 0, result.err);
    CHECK(result.out.rfind("Restored game_1/base.dat\n", 0) == 0);
    CHECK(readBytes(dir / "game_1/base.dat") == original);
}

TEST_CASE("slot files under two spellings: every command that reads the slot names both and the one it uses")
{
#ifdef _WIN32
    skipBecause("two spellings", "a Windows folder cannot hold two names that differ only in case");
#else
    TempDir dir;
    makeGame(dir.path());
    writeBytes(dir / "game_1/SOLDIER.DAT", readBytes(dir / "game_1/soldier.dat"));
    const std::string warning = "skelvane-cli: warning: game_1 holds SOLDIER.DAT and soldier.dat, one name in two "
                                "spellings: this program reads and writes soldier.dat";
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"export", "1"}, {"import", "1", "-", "--dry-run"}, {"diff", "1", "2"}}) {
        CAPTURE(args[0]);
        const Result result = runCli(dir.path(), args, "{}");
        CHECK(result.status != 2);
        CHECK(result.err.find(warning) != std::string::npos);
    }
    const Result checked = runCli(dir.path(), {"check", "1"});
    CHECK(checked.out.find("Game 1: game_1 holds SOLDIER.DAT and soldier.dat") != std::string::npos);
#endif
}

TEST_CASE("the date counts months from 1 and names its weekday; the year is read only")
{
    TempDir dir;
    makeGame(dir.path());
    ByteVector glob = readBytes(dir / "game_1/iglob.dat");
    const std::pair<std::size_t, std::uint8_t> clock[] = {{0x00, 3}, {0x04, 6}, {0x08, 10}, {0x0C, 15}, {0x10, 48}};
    for (std::size_t i = 0; i < 0x14; ++i)
        glob[i] = 0;
    for (const auto &[offset, value] : clock)
        glob[offset] = value;
    writeBytes(dir / "game_1/iglob.dat", glob);
    const Json date = exportedFrom(dir.path(), {"1"})["date"];
    CHECK(date["month"] == 4);
    CHECK(date["day"] == 10);
    CHECK(date["hour"] == 15);
    CHECK(date["minute"] == 48);
    CHECK(date["weekday"] == "Saturday");

    const Result changed =
        runCli(dir.path(), {"import", "1", "-"}, R"({"date": {"month": 12, "weekday": "Monday", "minute": 59}})");
    REQUIRE_MESSAGE(changed.status == 0, changed.err);
    const ByteVector after = readBytes(dir / "game_1/iglob.dat");
    CHECK(after[0x00] == 11);
    CHECK(after[0x04] == 1);
    CHECK(after[0x10] == 59);

    const struct {
        const char *document;
        const char *message;
    } refused[] = {
        {R"({"date": {"month": 13}})", "/date/month: 13 is out of range: 1 to 12"},
        {R"({"date": {"month": 0}})", "/date/month: 0 is out of range: 1 to 12"},
        {R"({"date": {"hour": 24}})", "/date/hour: 24 is out of range: 0 to 23"},
        {R"({"date": {"minute": 60}})", "/date/minute: 60 is out of range: 0 to 59"},
        {R"({"date": {"weekday": 2}})", "/date/weekday: expected a weekday's name"},
        {R"({"date": {"year": 1}})", "/date/year: the year is read from saveinfo.dat"},
    };
    for (const auto &c : refused) {
        CAPTURE(std::string(c.document));
        const Result result = runCli(dir.path(), {"import", "1", "-"}, c.document);
        CHECK(result.status == 2);
        CHECK(result.err.find(c.message) != std::string::npos);
    }
    CHECK(readBytes(dir / "game_1/iglob.dat") == after);
}

TEST_CASE("a row named twice, under its name now and one it had before, and a day the calendar lacks are refused")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    const struct {
        const char *document;
        std::string message;
    } cases[] = {
        {R"({"facility_types": {"Laboratories": {"price": 1}, "Laboratory": {"price": 2}}})",
         "/facility_types/Laboratory: the same entry as /facility_types/Laboratories (its name now and one it had "
         "before); give each once"},
        {R"({"bases": {"1": {"stores": {"Medi-Kit": 1, "Medi-kit": 2}}}})",
         "/bases/1/stores/Medi-kit: the same entry as /bases/1/stores/Medi-Kit (its name now and one it had before); "
         "give each once"},
        {R"({"date": {"month": 2, "day": 31}})", "/date/day: February has no day 31"},
        {R"({"date": {"month": 4, "day": 31}})", "/date/day: April has no day 31"},
    };
    for (const auto &c : cases) {
        CAPTURE(c.document);
        const Result result = runCli(dir.path(), {"import", "1", "-"}, c.document);
        CHECK(result.status == 2);
        CHECK(result.err.find("-: " + c.message + "\n") != std::string::npos);
        CHECK(snapshot(dir.path()) == before);
    }
    // A day the month has is taken.
    const Result leap = runCli(dir.path(), {"import", "1", "-"}, R"({"date": {"month": 3, "day": 31}})");
    CHECK_MESSAGE(leap.status == 0, leap.err);
}

TEST_CASE("an import of a document with many mistakes prints a screenful of them and counts the rest")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    std::string document = "{";
    for (int i = 0; i < 1000; ++i)
        document += (i ? ", " : "") + std::string("\"part ") + std::to_string(i) + "\": 1";
    const Result result = runCli(dir.path(), {"import", "1", "-"}, document + "}");
    CHECK(result.status == 2);
    std::vector<std::string> printed;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);)
        printed.push_back(line);
    REQUIRE(printed.size() == 22);
    CHECK(printed[0] == "skelvane-cli: -: /part 0: unknown part \"part 0\" of a save slot");
    CHECK(printed[19] == "skelvane-cli: -: /part 19: unknown part \"part 19\" of a save slot");
    CHECK(printed[20] == "skelvane-cli: ... and 980 more");
    CHECK(printed[21] == "skelvane-cli: nothing was written");
    CHECK(snapshot(dir.path()) == before);

    // The count of a hostile document's mistakes, with its thousands apart.
    std::string many = "{\"soldiers\": {";
    for (int i = 0; i < 1000020; ++i)
        many += (i ? ",\"" : "\"") + std::to_string(i + 1000) + "\":1";
    const Result hostile = runCli(dir.path(), {"import", "1", "-"}, many + "}}");
    CHECK(hostile.status == 2);
    CHECK(hostile.err.find("skelvane-cli: ... and 1,000,000 more\n") != std::string::npos);
    CHECK(snapshot(dir.path()) == before);
}

TEST_CASE("a zero byte refuses a document, naming where it lies")
{
    TempDir dir;
    makeGame(dir.path());
    const std::string document = std::string(R"({"funds": 1})") + '\0' + R"({"funds": 2})";
    writeBytes(dir / "zero.json", ByteVector(document.begin(), document.end()));
    const auto before = snapshot(dir.path());
    const std::string message = ": /: a zero byte at byte 12 (counted from 0), which no JSON document holds\n";
    const Result import = runCli(dir.path(), {"import", "1", "-"}, document);
    CHECK(import.status == 2);
    CHECK(import.err == "skelvane-cli: -" + message);
    const std::string file = (dir / "zero.json").string();
    const Result diff = runCli(dir.path(), {"diff", "1", file});
    CHECK(diff.status == 2);
    CHECK(diff.err == "skelvane-cli: " + file + message);
    CHECK(snapshot(dir.path()) == before);
}

TEST_CASE("a backup run's name is printed escaped and restored by either form; a restore of nothing says so")
{
    TempDir dir;
    makeGame(dir.path());
    const ByteVector original = readBytes(dir / "game_1/liglob.dat");
    REQUIRE(runCli(dir.path(), {"import", "1", "-"}, R"({"funds": 777})").status == 0);
    const ByteVector changed = readBytes(dir / "game_1/liglob.dat");
    const auto runs = backupRunFolders(dir.path());
    REQUIRE(runs.size() == 1);
    // A name with a line break and a terminal's command, which printed raw read as a file of
    // the run above.
    const fs::path backups = dir / "skelvane-backups";
#ifdef _WIN32
    // Windows takes no control character in a name: the run keeps its own.
    skipBecause("a run named with control characters", "Windows takes no control character in a file's name");
    const std::string name = runs[0];
    const std::string shown = runs[0];
#else
    const std::string name = "run\n  game_1\x1b[1A";
    fs::rename(backups / runs[0], backups / fs::path(std::u8string(name.begin(), name.end())));
    const std::string shown = "run\\n  game_1\\x1b[1A";
#endif

    const Result listed = runCli(dir.path(), {"backups"});
    CHECK(listed.status == 0);
    CHECK(listed.out == shown + "\n  game_1/liglob.dat\n");

    for (const std::string &given : {shown, name}) {
        CAPTURE(given);
        writeBytes(dir / "game_1/liglob.dat", changed);
        const Result restored = runCli(dir.path(), {"restore", given});
        CHECK_MESSAGE(restored.status == 0, restored.err);
        CHECK(readBytes(dir / "game_1/liglob.dat") == original);

        // Once more: every file holds what the run holds already.
        const auto before = snapshot(dir.path());
        const Result again = runCli(dir.path(), {"restore", given});
        CHECK(again.status == 2);
        CHECK(again.err ==
              "skelvane-cli: nothing to restore: the file already holds what backup run " + shown + " holds\n");
        CHECK(snapshot(dir.path()) == before);
    }
    fs::create_directories(backups / "empty run");
    const Result empty = runCli(dir.path(), {"restore", "empty run"});
    CHECK(empty.status == 2);
    CHECK(empty.err == "skelvane-cli: nothing to restore: backup run empty run holds no file\n");
}
