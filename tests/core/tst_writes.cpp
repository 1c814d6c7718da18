// Every write as one step: whichever file step of a slot write, a fixed write or a
// template write fails, every game file is as it was and the error says so (or, when
// putting back fails too, which files hold what); a file changed on disk since it was
// read is never written over unseen; one writer at a time holds the game folder's
// lock; a game that cannot be written loads all the same and refuses every write;
// temporary files that killed writes left are removed by the next write.

#include "CoreTesting.h"

#include "core/BackupRuns.h"
#include "core/FixedData.h"
#include "core/GameEdition.h"
#include "core/GameFolder.h"
#include "core/SlotData.h"
#include "core/StagedWrite.h"

#include <functional>
#include <optional>
#include <set>

using namespace coretest;
using skel::FileErrorKind;
using skel::FileStep;

namespace {

// The game's files, without the backups.
std::map<std::string, ByteVector> gameFiles(const fs::path &root)
{
    auto files = snapshot(root);
    std::erase_if(files, [](const auto &file) { return isBackup(fs::path(file.first)); });
    return files;
}

// A write of the game, as each command makes it once its files were loaded.
struct Command {
    const char *name;
    // Loads what the command writes and changes it; the write follows.
    std::function<void(skel::GameFolder &, skel::StagedWrite &)> prepare;
};

const std::vector<Command> &commands()
{
    static const std::vector<Command> all = {
        {"slot write",
         [](skel::GameFolder &game, skel::StagedWrite &write) {
             skel::SlotTables tables = loadSlot(game, 2);
             tables.Glob.setMinute(7);
             tables.FacilityTypeTable[0].setPrice(99);
             tables.ContainedAlienTable[0].bytes[0] ^= 1;
             tables.SoldierTable[0].setKills(9);
             tables.BaseTable[0].setEngineers(3);
             tables.UfopaediaTable[0].bytes[0] ^= 1;
             skel::addSlotWrite(write, 2, tables, 123456);
         }},
        {"fixed write",
         [](skel::GameFolder &game, skel::StagedWrite &write) {
             skel::FixedTables tables;
             skel::loadFixedData(game, tables);
             tables.CraftTable[0].setFuel(tables.CraftTable[0].fuel() ^ 1);
             tables.AlienStatsTable[32].bytes[0] ^= 1;
             tables.ObjectTable[5].setWeight(tables.ObjectTable[5].weight() ^ 1);
             skel::addFixedWrite(write, tables);
         }},
        {"UFOpaedia template",
         [](skel::GameFolder &game, skel::StagedWrite &write) {
             skel::SlotTables tables = loadSlot(game, 2);
             tables.UfopaediaTable[3].bytes[0] ^= 1;
             skel::addUfopaediaTemplate(write, 2, tables.UfopaediaTable);
         }},
        {"base template",
         [](skel::GameFolder &game, skel::StagedWrite &write) { skel::addBaseTemplate(write, game, 3); }},
    };
    return all;
}

// A game made here, and a command's write prepared on it.
struct Prepared {
    explicit Prepared(const Command &command) : game(made(dir)), write(game)
    {
        command.prepare(game, write);
        before = gameFiles(dir.path());
    }
    static fs::path made(const TempDir &dir)
    {
        makeGame(dir.path());
        return dir.path();
    }
    TempDir dir;
    skel::GameFolder game;
    skel::StagedWrite write;
    std::map<std::string, ByteVector> before; // the game's files once the command read them
};

} // namespace

TEST_CASE("whichever step of a write fails, every game file is as it was, and the error says so")
{
    // Each step of the write (backups and all) fails in turn, as on a disk that is
    // full at that point, until the write gets through.
    for (const Command &command : commands()) {
        const std::string name = command.name;
        CAPTURE(name);
        std::map<std::string, ByteVector> original;
        std::map<std::string, ByteVector> written;
        for (int failing = 1;; ++failing) {
            CAPTURE(failing);
            Prepared prepared(command);
            const fs::path &dir = prepared.dir.path();
            if (original.empty())
                original = prepared.before;
            int count = 0;
            std::optional<skel::FileError> error;
            {
                Faults faults([&](FileStep, const fs::path &) {
                    return ++count == failing ? platformError(FileErrorKind::DiskFull) : 0;
                });
                try {
                    prepared.write.commit();
                } catch (const skel::FileError &e) {
                    error = e;
                }
            }
            CHECK(temporaries(dir).empty());
            if (!error) {
                written = gameFiles(dir);
                MESSAGE(name << ": every one of " << failing - 1 << " steps failed once");
                break;
            }
            CHECK(error->kind() == FileErrorKind::DiskFull);
            CHECK(error->outcome() == skel::NothingChanged);
            CHECK(gameFiles(dir) == prepared.before);
            REQUIRE(failing < 1000);
        }
        CHECK(written != original);
    }
}

TEST_CASE("a slot write whose files cannot be put back says which files hold what")
{
    Prepared prepared(commands()[0]);
    const TempDir &dir = prepared.dir;
    const skel::GameFolder &game = prepared.game;
    const auto &before = prepared.before;
    // base.dat cannot take its new content; then no file can be made any more.
    bool full = false;
    Faults faults([&](FileStep step, const fs::path &path) {
        if (step == FileStep::Rename && !isBackup(path) && path.filename() == "base.dat")
            full = true;
        return full && (step == FileStep::Rename || step == FileStep::Create) ? platformError(FileErrorKind::DiskFull)
                                                                              : 0;
    });
    const auto error = errorOf([&] { prepared.write.commit(); });
    CHECK(error.name() == "game_2/base.dat");
    REQUIRE(game.backupFolder().has_value());
    const std::string run = game.backupFolder()->lexically_relative(dir.path()).generic_string();
    CHECK(error.outcome() == "Not everything could be put back: game_2/liglob.dat, game_2/iglob.dat, "
                             "game_2/facil.dat, game_2/astore.dat and game_2/soldier.dat hold the new content, every "
                             "other file its old content. " +
                                 run + " holds the files as they were before this run first changed them.");
    const auto after = gameFiles(dir.path());
    for (const char *name : {"liglob.dat", "iglob.dat", "facil.dat", "astore.dat", "soldier.dat"})
        CHECK_MESSAGE(after.at(std::string("game_2/") + name) != before.at(std::string("game_2/") + name), name);
    for (const char *name : {"base.dat", "up.dat"})
        CHECK_MESSAGE(after.at(std::string("game_2/") + name) == before.at(std::string("game_2/") + name), name);
    // The backups hold what the files held.
    for (const char *name : {"liglob.dat", "iglob.dat", "facil.dat", "astore.dat", "soldier.dat"})
        CHECK(readBytes(dir / run / "game_2" / name) == before.at(std::string("game_2/") + name));
}

TEST_CASE("the fixed write puts the executable's patch back when the object file cannot take its content")
{
    Prepared prepared(commands()[1]);
    bool patched = false;
    Faults faults([&](FileStep step, const fs::path &path) {
        if (step == FileStep::Write && path.filename() == "UFO Defense.exe" && !isBackup(path))
            patched = true;
        return step == FileStep::Rename && path.filename() == "obdata.dat" && !isBackup(path)
                   ? platformError(FileErrorKind::AccessDenied)
                   : 0;
    });
    const auto error = errorOf([&] { prepared.write.commit(); });
    CHECK(patched);
    CHECK(error.name() == "geodata/obdata.dat");
    CHECK(error.outcome() == skel::NothingChanged);
    CHECK(gameFiles(prepared.dir.path()) == prepared.before);
}

TEST_CASE("a file changed on disk since it was read is refused, or written over when asked")
{
    struct Change {
        const char *what;
        const char *file;
        std::size_t at; // the byte the game changes
        bool seen;      // whether the write notices it
    };
    const std::vector<Change> changes = {
        {"a soldier's kills", "game_2/soldier.dat", 0x0A, true},
        {"bytes of liglob.dat past the funds", "game_2/liglob.dat", 100, true},
        {"a base's name", "game_2/base.dat", 0, true},
        {"a craft of the executable", "UFO Defense.exe", skel::exeRegion(skel::ExeRegionId::Crafts).offset, true},
        {"the executable outside its tables", "UFO Defense.exe", 1000, false},
        {"an object", "geodata/obdata.dat", 60, true},
    };
    for (const Change &change : changes) {
        const std::string what = change.what;
        CAPTURE(what);
        const bool slot = std::string(change.file).rfind("game_2/", 0) == 0;
        TempDir dir;
        makeGame(dir.path());
        skel::GameFolder game(dir.path());
        skel::StagedWrite write(game);
        commands()[slot ? 0 : 1].prepare(game, write);
        ByteVector changed = readBytes(dir / change.file);
        changed[change.at] ^= 0x55;
        writeBytes(dir / change.file, changed);
        const auto before = gameFiles(dir.path());
        {
            const auto lock = game.lockForWriting();
            CHECK(write.changedOnDisk() ==
                  (change.seen ? std::vector<std::string>{change.file} : std::vector<std::string>{}));
        }
        if (!change.seen) {
            write.commit();
            CHECK(readBytes(dir / change.file)[change.at] == changed[change.at]);
            continue;
        }
        try {
            write.commit();
            FAIL("a change on disk was written over unseen");
        } catch (const skel::ChangedOnDisk &refused) {
            CHECK(refused.files() == std::vector<std::string>{change.file});
            CHECK(std::string(refused.what()) == std::string(change.file) + " changed on disk since it was read");
        }
        CHECK(gameFiles(dir.path()) == before);
        CHECK(backupRunFolders(dir.path()).empty());

        // Written over when asked; the run then knows the files as they are.
        write.commit(skel::OnChange::WriteOver);
        CHECK(gameFiles(dir.path()) != before);
        {
            const auto lock = game.lockForWriting();
            CHECK(write.changedOnDisk().empty());
        }
    }
}

TEST_CASE("the run's own writes are no change on disk to its next write")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder game(dir.path());
    skel::SlotTables slot = loadSlot(game, 1);
    skel::FixedTables fixed;
    skel::loadFixedData(game, fixed);
    for (int round = 0; round < 3; ++round) {
        slot.SoldierTable[0].setKills(round);
        skel::writeSlot(game, 1, slot, 1000 + round);
        // A template writes into the span of the executable the fixed values were read from.
        skel::StagedWrite templates(game);
        skel::addUfopaediaTemplate(templates, 1, slot.UfopaediaTable);
        skel::addBaseTemplate(templates, game, 1);
        templates.commit();
        fixed.ArmorTable[0].bytes[0] = std::uint8_t(round);
        skel::writeFixedData(game, fixed);
    }
    CHECK(readBytes(dir / "game_1/soldier.dat")[0x0A] == 2);
}

TEST_CASE("one writer at a time: a second waits, then says who holds the lock")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder first(dir.path());
    skel::GameFolder second(dir.path());
    skel::SlotTables tables = loadSlot(second, 1);
    tables.SoldierTable[0].setKills(42);
    const auto before = gameFiles(dir.path());
    skel::GameFolder::setLockWait(std::chrono::milliseconds(200));
    {
        const auto held = first.lockForWriting();
        const auto again = first.lockForWriting(); // the run's own hold is joined
        try {
            skel::writeSlot(second, 1, tables, 5);
            FAIL("two writers at once");
        } catch (const skel::WriterBusy &busy) {
            const std::string text = busy.what();
            CHECK(text.rfind("Another program is writing to this game: ", 0) == 0);
            CHECK(text.find("(process ") != std::string::npos);
            CHECK(text.find(". Nothing was written; try again once it has finished.") != std::string::npos);
        }
        CHECK(gameFiles(dir.path()) == before);
    }
    skel::GameFolder::setLockWait(std::chrono::milliseconds(-1));
    skel::writeSlot(second, 1, tables, 5);
    CHECK(readBytes(dir / "game_1/soldier.dat")[0x0A] == 42);
}

TEST_CASE("a game folder that cannot be written loads, and refuses every write having written nothing")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    // As a read-only mount, or a folder of another user: only reading goes.
    Faults readOnly([&](FileStep step, const fs::path &) {
        switch (step) {
        case FileStep::Open:
        case FileStep::Seek:
        case FileStep::Read:
        case FileStep::Close:
            return 0;
        default:
            return platformError(FileErrorKind::AccessDenied);
        }
    });
    skel::GameFolder game(dir.path());
    CHECK(skel::gameFolderReadOnly(game));
    skel::SlotTables slot = loadSlot(game, 3);
    skel::FixedTables fixed;
    skel::loadFixedData(game, fixed);
    CHECK(skel::readSlotTitle(game, 3) == std::optional<std::string>("Slot 3"));
    slot.SoldierTable[0].setKills(5);
    for (const auto &write : std::vector<std::function<void()>>{[&] { skel::writeSlot(game, 3, slot, 10); },
                                                                [&] { skel::writeFixedData(game, fixed); }}) {
        const auto error = errorOf(write);
        CHECK(error.text() == "File access denied");
        CHECK(error.name() == "skelvane-backups");
        CHECK(error.outcome() == skel::NothingChanged);
    }
    CHECK(snapshot(dir.path()) == before);
    CHECK_FALSE(fs::exists(dir / "skelvane-backups"));
}

TEST_CASE("a game folder that takes files is not read-only")
{
    TempDir dir;
    makeGame(dir.path());
    CHECK_FALSE(skel::gameFolderReadOnly(skel::GameFolder(dir.path())));
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("a file that may not be replaced stops the write before anything changed")
{
    // On Windows the game holding a file without sharing its deletion, elsewhere an
    // immutable file: its rename is refused.
    Prepared prepared(commands()[0]);
    Faults locked([](FileStep step, const fs::path &path) {
        return step == FileStep::Rename && path.filename() == "up.dat" && !isBackup(path)
                   ? platformError(FileErrorKind::AccessDenied)
                   : 0;
    });
    const auto error = errorOf([&] { prepared.write.commit(); });
    CHECK(error.name() == "game_2/up.dat");
    CHECK(error.text() == "File access denied");
    CHECK(error.outcome() == skel::NothingChanged);
    CHECK(gameFiles(prepared.dir.path()) == prepared.before);
    CHECK(temporaries(prepared.dir.path()).empty());
}

TEST_CASE("temporary files that killed writes left are removed by the next write, and never restored")
{
    TempDir dir;
    makeGame(dir.path());
    {
        skel::GameFolder earlier(dir.path());
        replaceInGame(earlier, "game_1/soldier.dat", pattern(17000, 3));
    }
    const std::string run = backupRunFolders(dir.path()).at(0);
    const std::vector<std::string> stale = {"game_1/.soldier.dat.skelvane-Ab3xY9",
                                            "skelvane-backups/" + run + "/game_1/.base.dat.skelvane-000000",
                                            "geodata/.obdata.dat.skelvane-zzzzzz"};
    const std::vector<std::string> kept = {"game_1/.soldier.dat.skelvane-toolong", "game_1/soldier.dat.skelvane-abcdef",
                                           "game_1/notes.txt"};
    for (const std::string &name : stale)
        writeBytes(dir / name, pattern(100, 1));
    for (const std::string &name : kept)
        writeBytes(dir / name, pattern(100, 2));

    skel::GameFolder game(dir.path());
    const auto runs = skel::listBackupRuns(game);
    REQUIRE(runs.size() == 1);
    CHECK(runs[0].files == std::vector<std::string>{"game_1/soldier.dat"});

    skel::SlotTables tables = loadSlot(game, 1);
    skel::writeSlot(game, 1, tables, 1);
    skel::FixedTables fixed;
    skel::loadFixedData(game, fixed);
    skel::writeFixedData(game, fixed);
    for (const std::string &name : stale)
        CHECK_MESSAGE(!fs::exists(dir / name), name);
    for (const std::string &name : kept)
        CHECK_MESSAGE(fs::exists(dir / name), name);
}
