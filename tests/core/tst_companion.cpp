// skelvane-cli's commands, run in this process on game folders made here: export then
// import keeps every byte, an import changes only its values and refuses a bad document
// whole, a failed write leaves each file whole, diff and check say what they find, and
// the game holding a file open while the companion writes it loses nothing.

#include "CompanionTesting.h"

#include "cli/Companion.h"
#include "cli/Document.h"
#include "cli/DocumentInput.h"
#include "core/BackupRuns.h"
#include "core/BaseRecord.h"
#include "core/GameFolder.h"
#include "core/SoldierRecords.h"
#include "sample/Game.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <thread>

using namespace coretest;
using cli::Json;
using Result = CliResult;

namespace {

Result import(const fs::path &game, const std::string &target, const std::string &document)
{
    return runCli(game, {"import", target, "-"}, document);
}

std::vector<std::size_t> changedBytes(const ByteVector &a, const ByteVector &b)
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            changed.push_back(i);
    }
    return changed;
}

// A base whose grid is given row by row, "--" for an empty square; empty squares carry
// 255 days as in the game's own saves.
skel::BaseRecord baseOf(const std::string &name, std::initializer_list<const char *> rows)
{
    skel::BaseRecord record;
    std::copy(name.begin(), name.end(), record.bytes.begin());
    int cell = 0;
    for (const char *row : rows) {
        for (int column = 0; column < skel::BaseRecord::GridSide; ++column, ++cell) {
            const std::string square(row + 3 * column, 2);
            const int value = square == "--" ? skel::BaseRecord::EmptyCell : std::stoi(square);
            record.setFacility(cell, value);
            record.setConstructionDays(cell, value == skel::BaseRecord::EmptyCell ? 255 : 0);
        }
    }
    return record;
}

ByteVector baseFile(std::initializer_list<skel::BaseRecord> records)
{
    ByteVector file;
    for (const skel::BaseRecord &record : records)
        file.insert(file.end(), record.bytes.begin(), record.bytes.end());
    return file;
}

} // namespace

TEST_CASE("export then import writes nothing; a changed value comes back through export")
{
    TempDir dir;
    makeGame(dir.path());
    for (const std::string target : {"2", "fixed"}) {
        CAPTURE(target);
        const auto before = snapshot(dir.path());
        const Json document = exported(dir.path(), target);
        const Result same = import(dir.path(), target, document.dump());
        CHECK(same.status == 0);
        CHECK(same.out == "Nothing to change: every value is what the files hold.\n");
        CHECK(snapshot(dir.path()) == before);
    }
    Json slot = exported(dir.path(), "2");
    slot["funds"] = 123456;
    const Result change = import(dir.path(), "2", slot.dump());
    REQUIRE_MESSAGE(change.status == 0, change.err);
    CHECK(exported(dir.path(), "2") == slot);
}

TEST_CASE("an import changes only its own bytes and backs up only the files it writes")
{
    TempDir dir;
    makeGame(dir.path());
    // Byte 15 of base 1, which the window's write makes the zero that ends the name, and
    // bytes after the record of "iglob.dat" are the game's own.
    ByteVector bases = readBytes(dir / "game_3/base.dat");
    bases[15] = 'X';
    writeBytes(dir / "game_3/base.dat", bases);
    ByteVector glob = readBytes(dir / "game_3/iglob.dat");
    glob.insert(glob.end(), {1, 2, 3, 4, 5, 6});
    writeBytes(dir / "game_3/iglob.dat", glob);
    const auto before = gameFiles(dir.path());
    const Result result =
        import(dir.path(), "3", R"({"funds": -5, "date": {"minute": 7}, "bases": {"2": {"engineers": 12}}})");
    REQUIRE_MESSAGE(result.status == 0, result.err);
    const auto after = gameFiles(dir.path());
    for (const auto &[name, bytes] : before) {
        CAPTURE(name);
        const auto changed = changedBytes(bytes, after.at(name));
        if (name == "game_3/liglob.dat")
            CHECK((!changed.empty() && changed.back() < 4));
        else if (name == "game_3/iglob.dat")
            CHECK((!changed.empty() && changed.front() >= 0x10 && changed.back() < 0x14)); // the minute's 32 bits
        else if (name == "game_3/base.dat")
            CHECK(changed == std::vector<std::size_t>{292 + 0x5E});
        else
            CHECK(changed.empty());
    }
    CHECK(std::vector<std::uint8_t>(after.at("game_3/iglob.dat").begin() + 0x10,
                                    after.at("game_3/iglob.dat").begin() + 0x14) == ByteVector{7, 0, 0, 0});
    CHECK(ByteVector(after.at("game_3/liglob.dat").begin(), after.at("game_3/liglob.dat").begin() + 4) ==
          ByteVector{0xFB, 0xFF, 0xFF, 0xFF});
    CHECK(after.at("game_3/iglob.dat").size() == glob.size());
    CHECK(after.at("game_3/base.dat")[15] == 'X');
    CHECK(result.out.find("\nBackups of the replaced files: skelvane-backups/") != std::string::npos);
    std::vector<std::string> backedUp;
    for (const auto &[name, bytes] : snapshot(dir / "skelvane-backups")) {
        if (name == std::string(skel::LockFileName))
            continue;
        const std::string file = name.substr(name.find('/') + 1);
        backedUp.push_back(file);
        CHECK(bytes == before.at(file));
    }
    CHECK(backedUp == std::vector<std::string>{"game_3/base.dat", "game_3/iglob.dat", "game_3/liglob.dat"});
}

TEST_CASE("a document that names rows as the lists did before imports them under their names now")
{
    TempDir dir;
    makeGame(dir.path());
    struct Renamed {
        std::string target;
        std::vector<std::string> rows; // the path to the object of named rows
        std::string before;
        std::string now;
    };
    const Renamed cases[] = {
        {"3", {"facility_types"}, "Laboratories", "Laboratory"},
        {"3", {"facility_types"}, "Psionic Lab", "Psionic Laboratory"},
        {"3", {"ufopaedia"}, "Personal Armour", "Personal Armor"},
        {"3", {"ufopaedia"}, "Medi-kit", "Medi-Kit"},
        {"3", {"bases", "1", "stores"}, "Personal Armour", "Personal Armor"},
        {"fixed", {"craft_weapons"}, "Fusion-Ball", "Fusion Ball"},
        {"fixed", {"radars"}, "Hyper-Wave Decoder", "Hyper-wave Decoder"},
    };
    for (const Renamed &c : cases) {
        CAPTURE(c.before);
        const auto rowsIn = [&](Json &document) -> Json & {
            Json *at = &document;
            for (const std::string &key : c.rows)
                at = &(*at)[key];
            return *at;
        };
        Json exportedNow = exported(dir.path(), c.target);
        REQUIRE(rowsIn(exportedNow).contains(c.now));
        CHECK(!rowsIn(exportedNow).contains(c.before));
        // A row of fields changes its first number; a count is the value itself.
        Json value = rowsIn(exportedNow)[c.now];
        Json expected = value;
        if (value.is_object()) {
            const auto number = std::find_if(value.begin(), value.end(), [](const Json &v) { return v.is_number(); });
            REQUIRE(number != value.end());
            const std::string key = number.key();
            expected[key] = *number == 7 ? 8 : 7;
            value = Json{{key, expected[key]}};
        } else {
            expected = value == 7 ? 8 : 7;
            value = expected;
        }
        Json document = Json::object();
        rowsIn(document)[c.before] = value;
        const Result result = import(dir.path(), c.target, document.dump());
        REQUIRE_MESSAGE(result.status == 0, result.err);
        Json after = exported(dir.path(), c.target);
        CHECK(rowsIn(after)[c.now] == expected);
    }
}

TEST_CASE("an import with a bad value is refused whole and names its JSON path")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    const Result result = import(dir.path(), "1", R"({"funds": 5, "soldiers": {"5": {"time_units": 251}}})");
    CHECK(result.status == 2);
    CHECK(result.err.rfind("skelvane-cli: -: /soldiers/5/time_units: 251 is out of range: 0 to 250\n", 0) == 0);
    CHECK(result.out.empty());
    CHECK(snapshot(dir.path()) == before);

    const Result malformed = import(dir.path(), "1", R"({"funds": 5,,})");
    CHECK(malformed.status == 2);
    CHECK(malformed.err.rfind("skelvane-cli: -: /: not valid JSON: parse error at line 1, column 13", 0) == 0);
}

TEST_CASE("a failed write of an import leaves every file as it was and says so; without the fault it goes through")
{
    using skel::FileErrorKind;
    using skel::FileStep;
    const std::string slotChange = R"({"funds": 1, "soldiers": {"1": {"kills": 9}}, "bases": {"1": {"engineers": 3}}})";
    const std::string fixedChange =
        R"({"crafts": {"Skyranger": {"fuel_capacity": 1400}}, "objects": {"Rifle": {"weight": 9}}})";
    // The backups are written to files of the same names: only the chosen one fails.
    const struct {
        const char *name;
        const char *target;
        const std::string &document;
        const char *failing;
        FileStep step;
        FileErrorKind kind;
        bool inBackup;
        std::string message; // its end: a backup's message names the run's folder before it
    } cases[] = {
        {"funds patch fails", "3", slotChange, "liglob.dat", FileStep::Write, FileErrorKind::Other, false,
         "skelvane-cli: game_3/liglob.dat: "},
        {"base file cannot be renamed after the soldiers were", "3", slotChange, "base.dat", FileStep::Rename,
         FileErrorKind::DiskFull, false, "skelvane-cli: game_3/base.dat: "},
        {"backup of the soldiers fails", "3", slotChange, "soldier.dat", FileStep::Create, FileErrorKind::DiskFull,
         true, "/game_3/soldier.dat: "},
        {"object file fails after the executable", "fixed", fixedChange, "obdata.dat", FileStep::Rename,
         FileErrorKind::DiskFull, false, "skelvane-cli: geodata/obdata.dat: "},
        {"executable patch fails", "fixed", fixedChange, "UFO Defense.exe", FileStep::Write, FileErrorKind::Other,
         false, "skelvane-cli: UFO Defense.exe: "},
    };
    for (const auto &c : cases) {
        CAPTURE(std::string(c.name));
        TempDir dir;
        sample::writeSampleGame(dir.path()); // its objects are named
        const auto before = gameFiles(dir.path());
        Result result;
        {
            Faults faults([&](FileStep step, const fs::path &path) {
                return step == c.step && path.filename().string().ends_with(c.failing) && isBackup(path) == c.inBackup
                           ? platformError(c.kind)
                           : 0;
            });
            result = import(dir.path(), c.target, c.document);
        }
        CHECK(result.status == 2);
        // The line's text, with the system's words for a bare error number.
        const std::string text =
            skel::fileErrorLine(skel::FileError(c.kind, platformError(c.kind), "f", "f")).substr(std::size("f: ") - 1);
        CHECK_MESSAGE(result.err.ends_with(c.message + text + " Nothing was changed.\n"), result.err);
        CHECK(gameFiles(dir.path()) == before);
        CHECK(temporaries(dir.path()).empty());
        const Result again = import(dir.path(), c.target, c.document);
        CHECK_MESSAGE(again.status == 0, again.err);
        CHECK(gameFiles(dir.path()) != before);
    }
}

TEST_CASE("diff compares a slot with an exported document, field by field")
{
    TempDir dir;
    makeGame(dir.path());
    const Json document = exported(dir.path(), "2");
    std::ofstream(dir / "slot2.json") << document.dump();
    const Result same = runCli(dir.path(), {"diff", (dir / "slot2.json").string(), "2"});
    CHECK(same.status == 0);
    CHECK(same.out.empty());

    std::ofstream(dir / "part.json")
        << R"({"funds": 5, "date": {"month": 1, "weekday": "Tuesday", "day": 3, "hour": 4, "minute": 5}})";
    const Result part = runCli(dir.path(), {"diff", "2", (dir / "part.json").string()});
    CHECK(part.status == 1);
    const std::string funds = std::to_string(document["funds"].get<std::int64_t>());
    CHECK(part.out.find("funds " + funds + " -> 5\n") != std::string::npos);
    CHECK(part.out.find((dir / "part.json").string() + " has no soldiers\n") != std::string::npos);

    const Result missing = runCli(dir.path(), {"diff", "2", "nowhere.json"});
    CHECK(missing.status == 2);
    CHECK(missing.err ==
          "skelvane-cli: nowhere.json: no slot number, slot folder or exported JSON file of that name\n");
}

TEST_CASE("check warns of each base the game does not expect, with its base and square, and passes a clean one")
{
    TempDir dir;
    makeGame(dir.path());
    const std::initializer_list<const char *> starting = {"-- -- 16 17 -- --", "-- -- 18 19 -- --",
                                                          "-- 07 00 01 -- --", "-- 04 03 02 -- --",
                                                          "16 17 -- 16 17 --", "18 19 -- 18 19 --"};
    skel::BaseRecord dirt = baseOf("Dirt", starting);
    dirt.setConstructionDays(0, 0);
    dirt.setConstructionDays(5, 13);
    skel::BaseRecord torn = baseOf("Torn", starting);
    torn.setFacility(3, 16); // the top hangar's top-right quarter
    skel::BaseRecord twins = baseOf("Twins", starting);
    twins.setFacility(7, 0); // a second access lift, built
    twins.setConstructionDays(7, 0);
    const skel::BaseRecord island = baseOf("Island", {"-- -- 16 17 -- 03", "-- -- 18 19 -- --", "-- 07 00 01 -- --",
                                                      "-- 04 03 02 -- --", "-- -- -- -- 16 17", "-- -- -- -- 18 19"});
    skel::BaseRecord unused; // zero bytes: 36 access lifts, but not active
    unused.setInactive(1);
    writeBytes(dir / "game_3/base.dat",
               baseFile({baseOf("Clean", starting), dirt, torn, twins, island, unused, unused, unused}));
    const auto before = snapshot(dir.path());

    const Result result = runCli(dir.path(), {"check", "3"});
    CHECK(result.status == 1);
    CHECK(result.err.empty());
    const std::string hangar = " is not part of a whole 2 x 2 hangar (16 top left, 17 top right, 18 bottom left, 19 "
                               "bottom right); complete the hangar or empty the square\n";
    const std::string apart = " is not connected to the access lift through neighbouring squares; build facilities "
                              "between them or move it next to one that is\n";
    CHECK(result.out ==
          "Game 3, base 2 Dirt, square row 1 column 1: empty square with 0 days instead of 255: the game charges "
          "upkeep for it; set its days to 255\n"
          "Game 3, base 2 Dirt, square row 1 column 6: empty square with 13 days instead of 255; set its days to "
          "255\n"
          "Game 3, base 3 Torn, square row 1 column 3: Hangar (Top Left)" +
              hangar + "Game 3, base 3 Torn, square row 1 column 4: Hangar (Top Left)" + hangar +
              "Game 3, base 3 Torn, square row 2 column 3: Hangar (Bottom Left)" + hangar +
              "Game 3, base 3 Torn, square row 2 column 4: Hangar (Bottom Right)" + hangar +
              "Game 3, base 4 Twins: the base has 2 access lifts; an active base needs exactly one, remove the "
              "others\n"
              "Game 3, base 5 Island, square row 1 column 6: Workshop" +
              apart + "Game 3, base 5 Island, square row 5 column 5: Hangar" + apart);
    CHECK_MESSAGE(snapshot(dir.path()) == before, "check changes nothing");

    // A slot whose only active base is as the game expects.
    writeBytes(dir / "game_3/base.dat",
               baseFile({baseOf("Clean", starting), unused, unused, unused, unused, unused, unused, unused}));
    const Result passed = runCli(dir.path(), {"check", "3"});
    CHECK(passed.status == 0);
    CHECK(passed.out.empty());

    const Result empty = runCli(dir.path(), {"check", "6"});
    CHECK(empty.status == 2);
    CHECK(empty.err == "skelvane-cli: slot 6 is empty\n");
}

TEST_CASE("the companion works in a game folder whose name is not ASCII")
{
    TempDir dir;
    const fs::path game = dir.path() / fs::path(u8"X-COM Spielstände ñ");
    makeGame(game);
    const Result slots = runCli(game, {"slots"});
    CHECK(slots.status == 0);
    CHECK(slots.out.find("Game 2: Slot 2\n") != std::string::npos);
    const Result change = import(game, "1", R"({"soldiers": {"1": {"kills": 3}}})");
    CHECK(change.status == 0);
    CHECK(readBytes(game / "game_1/soldier.dat")[0x0A] == 3);
}

// The game reads a save while it runs; the companion's import then either lands whole
// or is refused as access denied, and the file is whole either way.
TEST_CASE("an import while the game holds the file open for reading")
{
    TempDir dir;
    makeGame(dir.path());
    const ByteVector before = readBytes(dir / "game_1/soldier.dat");
    std::ifstream held(dir / "game_1/soldier.dat", std::ios::binary);
    REQUIRE(held.good());
    char first[68];
    held.read(first, sizeof first);

    const Result result = import(dir.path(), "1", R"({"soldiers": {"1": {"kills": 9}}})");
    const ByteVector after = readBytes(dir / "game_1/soldier.dat");
    if (result.status == 0) {
        CHECK(changedBytes(before, after) == std::vector<std::size_t>{0x0A, 0x0B});
    } else {
        CHECK(result.err == "skelvane-cli: game_1/soldier.dat: File access denied. Nothing was changed.\n");
        CHECK(after == before);
    }
    MESSAGE("the write while the game reads " << std::string(result.status == 0 ? "succeeded" : "was refused"));
    CHECK(temporaries(dir.path()).empty());
    ByteVector seen(first, first + sizeof first);
    seen.insert(seen.end(), std::istreambuf_iterator<char>(held), std::istreambuf_iterator<char>());
    CHECK(seen == before);
}

TEST_CASE("an import whose files change on disk after they were read writes nothing")
{
    // Each happens once the import has read the slot under the writers' lock (its second
    // read: the first, without the lock, only tells whether there is anything to write),
    // before it writes: a file vanishes, the game saves over it, or the slot folder becomes
    // a link to another.
    struct Change {
        const char *name;
        const char *slotFolder;
        const char *soldierFile;
        std::string message;
    };
    std::vector<Change> changes = {
        {"vanished", "game_1", "soldier.dat",
         "game_1/soldier.dat: " + reportedText(skel::FileErrorKind::FileNotFound) + " Nothing was changed."},
        {"saved over", "game_1", "soldier.dat",
         "game_1/soldier.dat: changed on disk since it was read; nothing was written"},
    };
#ifdef _WIN32
    skipBecause("an upper-case slot whose file vanished", "names ignore case on Windows: no other spelling can appear");
    skipBecause("a slot folder swapped for a link", WindowsFolderLinks);
#else
    // Nothing of another spelling is made in its place.
    changes.push_back(
        {"vanished, upper case", "GAME_1", "SOLDIER.DAT",
         "GAME_1/SOLDIER.DAT: " + reportedText(skel::FileErrorKind::FileNotFound) + " Nothing was changed."});
    // Every file the import writes is another slot's now.
    changes.push_back({"slot folder a link", "game_1", "soldier.dat",
                       "game_1/liglob.dat, game_1/soldier.dat: changed on disk since they were read; nothing was "
                       "written"});
#endif
    for (const Change &change : changes) {
        const std::string what = change.name;
        CAPTURE(what);
        TempDir dir;
        makeGame(dir.path());
        const fs::path slot = dir / change.slotFolder;
        if (std::string(change.slotFolder) != "game_1") {
            fs::rename(dir / "game_1", slot);
            for (const SlotFileSize &file : SlotFileSizes) {
                std::string upper = file.name;
                for (char &c : upper)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                fs::rename(slot / file.name, slot / upper);
            }
        }
        bool done = false;
        int reads = 0;
        Faults faults([&](skel::FileStep step, const fs::path &path) {
            // The slot's last file read is "astore.dat".
            if (done || step != skel::FileStep::Close || isBackup(path) || path.parent_path() != slot ||
                (path.filename() != "astore.dat" && path.filename() != "ASTORE.DAT") || ++reads < 2)
                return 0;
            done = true;
            if (what.rfind("vanished", 0) == 0) {
                fs::remove(slot / change.soldierFile);
            } else if (what == "saved over") {
                writeBytes(slot / change.soldierFile, pattern(skel::SoldierRecord::Size * 250, 77));
            } else {
                fs::rename(slot, dir / "game_1.old");
                fs::create_directory_symlink(dir / "game_2", slot);
            }
            return 0;
        });
        const auto before = gameFiles(dir.path());
        const Result result = import(dir.path(), "1", R"({"funds": 1, "soldiers": {"1": {"kills": 9}}})");
        REQUIRE(done);
        CHECK(result.status == 2);
        CHECK(result.err == "skelvane-cli: " + change.message + "\n");
        auto after = gameFiles(dir.path());
        if (what.rfind("vanished", 0) == 0)
            CHECK(after.size() == before.size() - 1);
        else if (what == "saved over")
            CHECK(after.at(std::string(change.slotFolder) + "/" + change.soldierFile) ==
                  pattern(skel::SoldierRecord::Size * 250, 77));
        for (const auto &[name, bytes] : before) {
            CAPTURE(name);
            const std::string moved =
                what == "slot folder a link" && name.rfind("game_1/", 0) == 0 ? "game_1.old/" + name.substr(7) : name;
            if (name.find(change.soldierFile) == std::string::npos || what == "slot folder a link")
                CHECK(after.at(moved) == bytes);
        }
        CHECK(backupRunFolders(dir.path()).empty());
        CHECK(temporaries(dir.path()).empty());
    }
}

TEST_CASE("a base name imported changes only that name's field; the others stay byte for byte")
{
    TempDir dir;
    makeGame(dir.path());
    // Base 2's name fills its field with bytes above 0x7F; base 1's has bytes after its zero.
    ByteVector bases = readBytes(dir / "game_1/base.dat");
    const ByteVector high = {0x80, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xC4, 0xFF, 0xE9, 0x9C, 0x8A, 0xD8, 0xF1, 0xB5};
    std::copy(high.begin(), high.end(), bases.begin() + skel::BaseRecord::Size);
    const ByteVector padded = {'A', 'b', 0, 0xC7, 1, 'z'};
    std::copy(padded.begin(), padded.end(), bases.begin());
    writeBytes(dir / "game_1/base.dat", bases);
    const auto before = gameFiles(dir.path());

    const Json document = exported(dir.path(), "1");
    CHECK(document["bases"]["1"]["name"] == "Ab");
    CHECK(import(dir.path(), "1", document.dump()).status == 0);
    CHECK(gameFiles(dir.path()) == before);

    const Result result = import(dir.path(), "1", R"({"bases": {"3": {"name": "Süd"}}})");
    REQUIRE_MESSAGE(result.status == 0, result.err);
    const auto after = gameFiles(dir.path());
    const std::size_t third = 2 * skel::BaseRecord::Size;
    ByteVector expected = before.at("game_1/base.dat");
    const ByteVector name = {'S', 0xFC, 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(name.begin(), name.end(), expected.begin() + std::ptrdiff_t(third));
    CHECK(after.at("game_1/base.dat") == expected);
    for (const auto &[file, bytes] : before) {
        if (file != "game_1/base.dat")
            CHECK(after.at(file) == bytes);
    }
}

TEST_CASE("a restore whose slot folder becomes a link to another slot writes nothing there")
{
#ifdef _WIN32
    skipBecause("a slot folder swapped for a link", WindowsFolderLinks);
    return;
#endif
    TempDir dir;
    makeGame(dir.path());
    REQUIRE(import(dir.path(), "1", R"({"soldiers": {"1": {"kills": 9}}})").status == 0);
    const std::string firstRun = backupRunFolders(dir.path()).at(0);
    const auto before = gameFiles(dir.path());
    bool swapped = false;
    // Once the restore has backed up the file it replaces, the slot folder leads elsewhere.
    Faults faults([&](skel::FileStep step, const fs::path &path) {
        if (!swapped && step == skel::FileStep::SyncFolder && isBackup(path)) {
            swapped = true;
            fs::rename(dir / "game_1", dir / "game_1.old");
            fs::create_directory_symlink(dir / "game_3", dir / "game_1");
        }
        return 0;
    });
    const Result result = runCli(dir.path(), {"restore", firstRun});
    REQUIRE(swapped);
    CHECK(result.status == 2);
    CHECK(result.err == "skelvane-cli: game_1/soldier.dat: " + reportedText(skel::FileErrorKind::FileNotFound) +
                            " Nothing was changed.\n");
    CHECK(readBytes(dir / "game_3/soldier.dat") == before.at("game_3/soldier.dat"));
    CHECK(readBytes(dir / "game_1.old/soldier.dat") == before.at("game_1/soldier.dat"));
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("two imports into one slot at the same moment, fifty times over, both land")
{
    // Writers take their turn: an import takes the game folder's lock before it reads the
    // slot, so the second reads what the first wrote. The lock keeps two writers apart also
    // within one process, as two programs.
    TempDir dir;
    makeGame(dir.path());
    for (int round = 1; round <= 50; ++round) {
        CAPTURE(round);
        const std::string first = R"({"funds": )" + std::to_string(100000 + round) +
                                  R"(, "soldiers": {"1": {"kills": )" + std::to_string(round) + "}}}";
        const std::string second = R"({"soldiers": {"2": {"kills": )" + std::to_string(round) +
                                   R"(}}, "bases": {"1": {"engineers": )" + std::to_string(round) + "}}}";
        Result a;
        Result b;
        std::thread other([&] { b = import(dir.path(), "1", second); });
        a = import(dir.path(), "1", first);
        other.join();
        CHECK_MESSAGE(a.status == 0, a.err);
        CHECK_MESSAGE(b.status == 0, b.err);
        const Json now = exported(dir.path(), "1");
        CHECK(now["funds"] == 100000 + round);
        CHECK(now["soldiers"]["1"]["kills"] == round);
        CHECK(now["soldiers"]["2"]["kills"] == round);
        CHECK(now["bases"]["1"]["engineers"] == round);
    }
}

TEST_CASE("an import over which another program writes in the last moment refuses and loses nothing")
{
#ifdef _WIN32
    skipBecause("a write just before or after the first rename",
                "Windows cannot rename over a file held open, which the check after a rename needs");
    return;
#endif
    // The other program writes a soldier's kills in place just before the import's first
    // rename, or just after it: either way its byte stays and the import writes nothing.
    for (const int rename : {1, 2}) {
        CAPTURE(rename);
        TempDir dir;
        makeGame(dir.path());
        const fs::path soldiers = dir / "game_1/soldier.dat";
        ByteVector expected = readBytes(soldiers);
        expected[0x0A + 68] = 77; // the second soldier's kills
        const auto others = gameFiles(dir.path());
        int renames = 0;
        Result result;
        {
            Faults faults([&](skel::FileStep step, const fs::path &path) {
                if (step == skel::FileStep::Rename && !isBackup(path) && ++renames == rename) {
                    std::fstream out(soldiers, std::ios::in | std::ios::out | std::ios::binary);
                    out.seekp(0x0A + 68);
                    out.put(char(77));
                }
                return 0;
            });
            result = import(dir.path(), "1", R"({"funds": 1234, "soldiers": {"1": {"kills": 9}}})");
        }
        CHECK(result.status == 2);
        CHECK(result.err == "skelvane-cli: game_1/soldier.dat: changed on disk while it was being written; nothing "
                            "was written\n");
        auto after = gameFiles(dir.path());
        CHECK(after.at("game_1/soldier.dat") == expected);
        after.erase("game_1/soldier.dat");
        auto before = others;
        before.erase("game_1/soldier.dat");
        CHECK(after == before);
    }
}

TEST_CASE("another program writing in place at a random moment of an import, 200 times over, loses nothing")
{
#ifdef _WIN32
    skipBecause("another program writing at a random moment",
                "Windows cannot rename over a file held open, which the check after a rename needs");
    return;
#endif
    // The other program sets the second soldier's kills in place, as the game saves, at a
    // random moment while the import sets the first soldier's: whatever the moment, its
    // byte stays, and the import either lands whole or refuses having written nothing.
    TempDir dir;
    makeGame(dir.path());
    const fs::path soldiers = dir / "game_1/soldier.dat";
    std::mt19937 random(20261214);
    int refused = 0;
    for (int round = 1; round <= 200; ++round) {
        CAPTURE(round);
        const std::uint8_t theirs = std::uint8_t(round % 200 + 1);
        const int delay = std::uniform_int_distribution<int>(0, 40000)(random); // microseconds
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            std::fstream out(soldiers, std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(0x0A + 68);
            out.put(char(theirs));
        });
        const Result result =
            import(dir.path(), "1", R"({"soldiers": {"1": {"kills": )" + std::to_string(round) + "}}}");
        other.join();
        const ByteVector now = readBytes(soldiers);
        CHECK(now.at(0x0A + 68) == theirs);
        if (result.status == 0) {
            CHECK(now.at(0x0A) == round % 256);
        } else {
            ++refused;
            CHECK(result.status == 2);
#ifndef _WIN32 // where a file the other program holds open cannot be renamed over ("File access denied")
            CHECK_MESSAGE(result.err.find("changed on disk") != std::string::npos, result.err);
#endif
        }
    }
    MESSAGE(refused << " of 200 imports refused for the other program's write, the others landed");
}

TEST_CASE("twelve imports of different soldiers into one slot at once all land")
{
    TempDir dir;
    makeGame(dir.path());
    constexpr int Count = 12;
    std::vector<Result> results(Count);
    std::vector<std::thread> imports;
    for (int i = 0; i < Count; ++i) {
        imports.emplace_back([&, i] {
            results[std::size_t(i)] = import(dir.path(), "1",
                                             R"({"soldiers": {")" + std::to_string(i + 1) + R"(": {"kills": )" +
                                                 std::to_string(40 + i) + "}}}");
        });
    }
    for (std::thread &t : imports)
        t.join();
    const Json now = exported(dir.path(), "1");
    for (int i = 0; i < Count; ++i) {
        CAPTURE(i);
        CHECK_MESSAGE(results[std::size_t(i)].status == 0, results[std::size_t(i)].err);
        CHECK(now["soldiers"][std::to_string(i + 1)]["kills"] == 40 + i);
    }
}

TEST_CASE("restore puts back only what a run holds of the game's own files")
{
    // Runs doctored by hand: a link out of the game, a path into another run, a
    // temporary file, files that are no game file, and a run folder that is a link.
    TempDir dir;
    const fs::path game = dir / "game";
    makeGame(game);
    REQUIRE(import(game, "1", R"({"soldiers": {"1": {"kills": 9}}})").status == 0);
    const std::string runName = backupRunFolders(game).at(0);
    const fs::path folder = game / "skelvane-backups" / runName;
    writeBytes(folder / "game_1/.base.dat.skelvane-a1b2c3", pattern(2336, 1));
    writeBytes(folder / "skelvane-backups" / runName / "game_1/soldier.dat", pattern(17000, 2));
    writeBytes(folder / "game_1/saveinfo.dat", pattern(40, 3));
    writeBytes(folder / "notes.txt", pattern(10, 4));
    writeBytes(dir / "outside/game_1/soldier.dat", pattern(17000, 5));
#ifndef _WIN32
    fs::create_symlink("../../UFO Defense.exe", folder / "link");
    fs::create_directory_symlink(dir / "outside/game_1", folder / "game_2");
    fs::create_directory_symlink(dir / "outside", game / "skelvane-backups/2099-01-01_00-00-00");
#endif
    const auto before = snapshot(dir.path());

    const Result listed = runCli(game, {"backups"});
    CHECK(listed.out == runName + "\n  game_1/soldier.dat\n");
    for (const std::string &file :
         {std::string("link"), std::string("../../UFO Defense.exe"), std::string("game_1/.base.dat.skelvane-a1b2c3"),
          "skelvane-backups/" + runName + "/game_1/soldier.dat", std::string("notes.txt")}) {
        CAPTURE(file);
        const Result refused = runCli(game, {"restore", runName, file});
        CHECK(refused.status == 2);
        CHECK(refused.err ==
              "skelvane-cli: " + file + ": backup run " + runName + " holds no such file; nothing was restored\n");
    }
    const Result linked = runCli(game, {"restore", "2099-01-01_00-00-00"});
    CHECK(linked.status == 2);
    CHECK(linked.err ==
          "skelvane-cli: 2099-01-01_00-00-00: no backup run of that name (skelvane-cli backups lists them)\n");
    CHECK(snapshot(dir.path()) == before);

    // The run itself puts back its one game file, and nothing else.
    const Result restored = runCli(game, {"restore", runName});
    CHECK(restored.status == 0);
    CHECK(restored.out.rfind("Restored game_1/soldier.dat\n", 0) == 0);
    auto after = snapshot(dir.path());
    for (const auto &[name, bytes] : before) {
        CAPTURE(name);
        // What a write never finished inside the run stays there, passed over.
        if (name == "game/game_1/soldier.dat")
            CHECK(after.at(name) != bytes);
        else
            CHECK(after.at(name) == bytes);
    }

    // Nor does the core read a file of a run through a link, or one that is no game file.
    skel::GameFolder folderOfGame(game);
    const skel::BackupRun doctored{runName, {"link", "game_1/saveinfo.dat"}};
    CHECK(errorOf([&] { skel::readBackupFile(folderOfGame, doctored, "link"); }).kind() ==
          skel::FileErrorKind::AccessDenied);
    CHECK(errorOf([&] { skel::restoreBackupFiles(folderOfGame, doctored, {"game_1/saveinfo.dat"}); }).kind() ==
          skel::FileErrorKind::AccessDenied);
}

// A restore puts the backup back through the whole-file replace, and the file it replaced
// goes into a backup run of its own, from which it can be restored in turn.
TEST_CASE("a restore can itself be undone")
{
    FixedClock clock;
    TempDir dir;
    makeGame(dir.path());
    const ByteVector original = readBytes(dir / "game_1/soldier.dat");
    REQUIRE(import(dir.path(), "1", R"({"soldiers": {"1": {"kills": 7}}})").status == 0);
    const ByteVector changed = readBytes(dir / "game_1/soldier.dat");
    REQUIRE(changed != original);
    const std::string first = backupRunFolders(dir.path()).at(0);

    const Result unknownFile = runCli(dir.path(), {"restore", first, "game_1/base.dat"});
    CHECK(unknownFile.status == 2);
    CHECK(unknownFile.err ==
          "skelvane-cli: game_1/base.dat: backup run " + first + " holds no such file; nothing was restored\n");
    const Result unknownRun = runCli(dir.path(), {"restore", "1999-01-01_00-00-00"});
    CHECK(unknownRun.status == 2);
    CHECK(unknownRun.err ==
          "skelvane-cli: 1999-01-01_00-00-00: no backup run of that name (skelvane-cli backups lists them)\n");
    CHECK(readBytes(dir / "game_1/soldier.dat") == changed);

    const Result restore = runCli(dir.path(), {"restore", first});
    CHECK(restore.status == 0);
    CHECK(restore.out ==
          "Restored game_1/soldier.dat\nBackups of the replaced files: skelvane-backups/" + first + "-2\n");
    CHECK(readBytes(dir / "game_1/soldier.dat") == original);
    CHECK(readBytes(dir / "skelvane-backups" / (first + "-2") / "game_1/soldier.dat") == changed);
    CHECK(runCli(dir.path(), {"backups"}).out ==
          first + "\n  game_1/soldier.dat\n" + first + "-2\n  game_1/soldier.dat\n");

    // Undoing the restore brings the changed file back.
    CHECK(runCli(dir.path(), {"restore", first + "-2", "game_1/soldier.dat"}).status == 0);
    CHECK(readBytes(dir / "game_1/soldier.dat") == changed);
    const Result again = runCli(dir.path(), {"restore", first + "-2"});
    CHECK(again.status == 2);
    CHECK(again.out == "game_1/soldier.dat already holds what the backup holds\n");
    CHECK(again.err ==
          "skelvane-cli: nothing to restore: the file already holds what backup run " + first + "-2 holds\n");
}

TEST_CASE("a document larger than any is refused while it is read, and keys, numbers and values have limits")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());

    // An endless input: reading stops at the limit.
    struct Endless : std::streambuf {
        std::array<char, 4096> zeros{};
        std::size_t given = 0;
        int_type underflow() override
        {
            given += zeros.size();
            setg(zeros.data(), zeros.data(), zeros.data() + zeros.size());
            return 0;
        }
    } endless;
    std::istream in(&endless);
    std::ostringstream out;
    std::ostringstream err;
    const std::u8string utf8 = dir.path().u8string();
    const std::string folder(utf8.begin(), utf8.end());
    CHECK(cli::runCompanion({"--game", folder, "import", "1", "-"}, out, err, in) == 2);
    CHECK(err.str() == "skelvane-cli: -: /: larger than 64 MiB, more than any document holds; nothing was read past "
                       "that\n");
    CHECK(endless.given <= cli::DocumentLimit + 2 * 65536);

    // A file that never ends, and one of a base name of 100 MB: each refused by its name.
    TempDir elsewhere;
    std::vector<std::string> files;
#ifdef _WIN32
    skipBecause("a document read from /dev/zero", "Windows has no such device");
#else
    files.push_back("/dev/zero");
#endif
    {
        std::ofstream huge(elsewhere / "huge.json", std::ios::binary);
        huge << R"({"bases": {"1": {"name": ")";
        const std::string block(std::size_t(1) << 20, 'N');
        for (int i = 0; i < 100; ++i)
            huge << block;
        huge << R"("}}})";
        REQUIRE(huge.good());
    }
    files.push_back((elsewhere / "huge.json").string());
    for (const std::string &file : files) {
        CAPTURE(file);
        const Result result = runCli(dir.path(), {"import", "1", file});
        CHECK(result.status == 2);
        CHECK(result.err == "skelvane-cli: " + file +
                                ": /: larger than 64 MiB, more than any document holds; nothing was read past that\n");
    }

    // An object of many keys, one of them given twice far down.
    std::string many = R"({"soldiers": {)";
    for (int soldier = 1; soldier <= 40; ++soldier)
        many += "\"" + std::to_string(soldier) + "\": {}, ";
    many += R"("39": {}}})";
    const std::vector<std::pair<std::string, std::string>> refused = {
        {many, "-: /soldiers/39: the key \"39\" is given twice"},
        {R"({"soldiers": {"1": {"kills": 1, "kills": 2}}})",
         "-: /soldiers/1/kills: the key \"kills\" is given twice; each key may be given once"},
        {R"({"funds": -1e400})", "-: /funds: -1e400 is out of range of any number"},
        {R"({"bases": {"1": {"active": 0}}})", "-: /bases/1/active: expected true or false, not a number"},
        {R"({"bases": {"1": {"name": ")" + std::string(3000, 'x') + R"("}}})",
         "-: /bases/1/name: \"" + std::string(40, 'x') +
             "... (3000 bytes)\" is longer than the 15 characters a name holds"},
    };
    for (const auto &[document, message] : refused) {
        CAPTURE(message);
        const Result result = import(dir.path(), "1", document);
        CHECK(result.status == 2);
        CHECK(result.err.rfind("skelvane-cli: " + message, 0) == 0);
    }
    CHECK(snapshot(dir.path()) == before);
}
