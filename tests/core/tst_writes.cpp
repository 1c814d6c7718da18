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

#include "core/FileBounds.h"

#include <fstream>
#include <functional>
#include <optional>
#include <set>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
                                            "geodata/.obdata.dat.skelvane-zzzzzz"};
    // Only the folders of the files written are looked at: a backup run is never walked
    // (one left there is passed over by the runs' listing).
    const std::vector<std::string> kept = {"game_1/.soldier.dat.skelvane-toolong", "game_1/soldier.dat.skelvane-abcdef",
                                           "game_1/notes.txt",
                                           "skelvane-backups/" + run + "/game_1/.base.dat.skelvane-000000"};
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

namespace {

// Another program writing one byte into a game file in place, as the game saves.
void writeInPlace(const fs::path &file, std::size_t at, std::uint8_t value)
{
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    REQUIRE(out.good());
    out.seekp(std::streamoff(at));
    out.put(char(value));
    out.close();
    REQUIRE(out.good());
}

// Where the other program writes, and when.
struct OutsideWrite {
    const char *what;
    std::size_t command; // of commands()
    const char *file;
    std::size_t at;
    // Fires on the n-th rename of a game file (not of a backup), or on the first step of
    // this kind at that file when `step` is set.
    int rename;
    std::optional<FileStep> step;
};

} // namespace

TEST_CASE("another program's write in the last moment of a write is never lost")
{
    const std::vector<OutsideWrite> cases = {
        {"into the first file, just before its rename", 0, "game_2/liglob.dat", 100, 1, {}},
        {"into the last file, just before the first rename", 0, "game_2/up.dat", 5, 1, {}},
        {"into the last file, just after the first rename", 0, "game_2/up.dat", 5, 2, {}},
        {"into the last file, just before its own rename", 0, "game_2/up.dat", 5, 7, {}},
        {"into a file while the new content is staged", 0, "game_2/soldier.dat", 10, 0, FileStep::Create},
        {"into the object file, just before its rename", 1, "geodata/obdata.dat", 60, 1, {}},
        {"into the object file while the executable is opened to patch", 1, "geodata/obdata.dat", 60, 0,
         FileStep::OpenToWrite},
    };
    for (const OutsideWrite &outside : cases) {
        const std::string what = outside.what;
        CAPTURE(what);
#ifdef _WIN32
        // Windows renames over no file that is held open, so a write there compares once, just
        // before the first rename: a write after that look is the game's last word.
        if (!outside.step) {
            skipBecause(what, "Windows cannot rename over a file held open, which the check after a rename needs");
            continue;
        }
#endif
        Prepared prepared(commands()[outside.command]);
        const fs::path dir = prepared.dir.path();
        auto expected = prepared.before;
        const std::uint8_t value = std::uint8_t(expected.at(outside.file).at(outside.at) ^ 0xA5);
        expected.at(outside.file).at(outside.at) = value;
        int renames = 0;
        bool done = false;
        {
            Faults faults([&](FileStep step, const fs::path &path) {
                if (done || isBackup(path))
                    return 0;
                const bool now =
                    outside.step ? step == *outside.step : step == FileStep::Rename && ++renames == outside.rename;
                if (now) {
                    done = true;
                    writeInPlace(dir / outside.file, outside.at, value);
                }
                return 0;
            });
            try {
                prepared.write.commit();
                FAIL("the write went through over another program's change");
            } catch (const skel::ChangedOnDisk &refused) {
                CHECK(refused.files() == std::vector<std::string>{outside.file});
                CHECK(refused.when() == skel::ChangedOnDisk::When::WhileWriting);
                CHECK(std::string(refused.what()) ==
                      std::string(outside.file) + " changed on disk while it was being written; nothing was written");
            }
        }
        REQUIRE(done);
        // Every file as it was, the other program's byte included.
        CHECK(gameFiles(dir) == expected);
        CHECK(temporaries(dir).empty());
        // Asked again, the write sees the change, and goes through when told to write over it.
        {
            const auto lock = prepared.game.lockForWriting();
            CHECK(prepared.write.changedOnDisk() == std::vector<std::string>{outside.file});
        }
        prepared.write.commit(skel::OnChange::WriteOver);
        CHECK(gameFiles(dir) != expected);
    }
}

TEST_CASE("a game file larger than the game writes it is refused with its size, never read whole")
{
    struct Grown {
        const char *file;
        std::uint64_t size;
        const char *text;
        bool seen; // a change to what the run read (the executable's tables stay where they were)
    };
    const std::vector<Grown> cases = {
        {"game_2/soldier.dat", 2ull << 30, "game_2/soldier.dat is 2.0 GB; a saved game's soldier.dat is 17,000 bytes",
         true},
        {"game_2/liglob.dat", 70000, "game_2/liglob.dat is 68.4 KB; a saved game's liglob.dat is 148 bytes", true},
        {"UFO Defense.exe", 3ull << 30, "UFO Defense.exe is 3.0 GB; the game's UFO Defense.exe is 495,616 bytes",
         false},
        {"geodata/obdata.dat", 1ull << 20, "geodata/obdata.dat is 1.0 MB; the game's obdata.dat is 4,320 bytes", true},
    };
    for (const Grown &grown : cases) {
        const std::string file = grown.file;
        CAPTURE(file);
        const bool slot = file.rfind("game_2/", 0) == 0;
        TempDir dir;
        makeGame(dir.path());
        const auto load = [&](skel::GameFolder &game) {
            if (slot) {
                loadSlot(game, 2);
            } else {
                skel::FixedTables tables;
                skel::loadFixedData(game, tables);
            }
        };
        // Grown after the load: the next write sees a change without reading the file, and
        // writing over it is refused with the file's size, every file as it was.
        skel::GameFolder game(dir.path());
        skel::StagedWrite write(game);
        commands()[slot ? 0 : 1].prepare(game, write);
        const auto before = snapshot(dir.path());
        const std::uint64_t size = fs::file_size(dir / file);
        fs::resize_file(dir / file, grown.size); // sparse: no disk is used
        {
            const auto lock = game.lockForWriting();
            CHECK(write.changedOnDisk() == (grown.seen ? std::vector<std::string>{file} : std::vector<std::string>{}));
        }
        if (grown.seen)
            CHECK_THROWS_AS(write.commit(), skel::ChangedOnDisk);
        const auto error = errorOf([&] { write.commit(skel::OnChange::WriteOver); });
        CHECK(error.kind() == FileErrorKind::TooLarge);
        CHECK(error.text() == grown.text);
        CHECK(skel::fileErrorLine(error) == std::string(grown.text) + ". Nothing was changed.");
        // A load refuses it before reading a byte.
        skel::GameFolder again(dir.path());
        CHECK(errorOf([&] { load(again); }).text() == grown.text);
        // Cut back to its size (the part grown holds nothing), the file and every other one
        // are as they were.
        CHECK(fs::file_size(dir / file) == grown.size);
        fs::resize_file(dir / file, size);
        fs::remove_all(dir / "skelvane-backups");
        CHECK(snapshot(dir.path()) == before);
    }
}

#ifndef _WIN32
TEST_CASE("a grown file under a low address-space limit neither crashes a write nor is read whole")
{
#if defined(__SANITIZE_ADDRESS__)
    skipBecause("the address-space limit", "the address sanitizer reserves more address space than any limit allows");
#else
    TempDir dir;
    makeGame(dir.path());
    // In a child of its own, whose address space is limited to what it uses now and
    // 256 MiB more: a read of the whole 2 GiB file would fail to allocate.
    const pid_t child = ::fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        int status = 0;
        try {
            skel::GameFolder game(dir.path());
            skel::SlotTables tables = loadSlot(game, 1);
            fs::resize_file(dir / "game_1/soldier.dat", 2ull << 30);
            rlimit limit{};
            std::ifstream statm("/proc/self/statm");
            std::uint64_t pages = 0;
            statm >> pages;
            limit.rlim_cur = limit.rlim_max = rlim_t(pages * std::uint64_t(::sysconf(_SC_PAGESIZE)) + (256u << 20));
            ::setrlimit(RLIMIT_AS, &limit);
            tables.SoldierTable[1].setKills(3);
            skel::StagedWrite write(game);
            skel::addSlotWrite(write, 1, tables, 1);
            try {
                write.commit();
                status = 10;
            } catch (const skel::ChangedOnDisk &) {
                try {
                    write.commit(skel::OnChange::WriteOver);
                    status = 11;
                } catch (const skel::FileError &error) {
                    status = error.kind() == FileErrorKind::TooLarge ? 0 : 12;
                }
            }
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
            status = 13;
        } catch (...) {
            status = 14;
        }
        ::_exit(status);
    }
    int status = 0;
    REQUIRE(::waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 0);
    CHECK(fs::file_size(dir / "game_1/soldier.dat") == (2ull << 30));
#endif
}
#endif

TEST_CASE("a restore refuses a backup larger than its file, and a file the run holds under two spellings")
{
    TempDir dir;
    makeGame(dir.path());
    {
        skel::GameFolder earlier(dir.path());
        replaceInGame(earlier, "game_1/soldier.dat", pattern(17000, 3));
        replaceInGame(earlier, "game_1/base.dat", pattern(2336, 3));
    }
    const std::string run = backupRunFolders(dir.path()).at(0);
    const auto before = snapshot(dir.path());
    skel::GameFolder game(dir.path());
    fs::resize_file(dir / "skelvane-backups" / run / "game_1/soldier.dat", 256u << 20);
    auto runs = skel::listBackupRuns(game);
    const auto error = errorOf([&] { skel::restoreBackupFiles(game, runs.at(0), {"game_1/soldier.dat"}); });
    CHECK(error.text() ==
          "skelvane-backups/" + run + "/game_1/soldier.dat is 256.0 MB; a saved game's soldier.dat is 17,000 bytes");
#ifndef _WIN32 // a folder on Windows holds one file of a name in any case
    writeBytes(dir / "skelvane-backups" / run / "game_1/BASE.DAT", pattern(2336, 4));
    runs = skel::listBackupRuns(game);
    try {
        skel::restoreBackupFiles(game, runs.at(0), runs.at(0).files);
        FAIL("two spellings of one file restored");
    } catch (const skel::RestoreRefused &refused) {
        CHECK(std::string(refused.what()) ==
              "backup run " + run +
                  " holds game_1/BASE.DAT twice, as game_1/BASE.DAT and game_1/base.dat; nothing was restored, as it "
                  "cannot be told which the game is to get");
    }
#endif
    auto after = snapshot(dir.path());
    std::erase_if(after, [](const auto &file) { return isBackup(fs::path(file.first)); });
    auto expected = before;
    std::erase_if(expected, [](const auto &file) { return isBackup(fs::path(file.first)); });
    CHECK(after == expected);
}

#ifndef _WIN32
TEST_CASE(
    "skelvane-backups or its lock file that is a link or no plain file is refused, and nothing outside is touched")
{
    struct Doctored {
        const char *what;
        const char *name; // reported
        std::function<void(const fs::path &game, const fs::path &outside)> make;
    };
    const std::vector<Doctored> cases = {
        {"skelvane-backups a link to a folder outside", "skelvane-backups",
         [](const fs::path &game, const fs::path &outside) {
             fs::create_directory_symlink(outside, game / "skelvane-backups");
         }},
        {"skelvane-backups a file", "skelvane-backups",
         [](const fs::path &game, const fs::path &) { writeBytes(game / "skelvane-backups", pattern(5, 1)); }},
        {"writer.lock a link to a file outside", "skelvane-backups/writer.lock",
         [](const fs::path &game, const fs::path &outside) {
             fs::create_directory(game / "skelvane-backups");
             fs::create_symlink(outside / "planted.lock", game / "skelvane-backups/writer.lock");
         }},
        {"writer.lock a folder", "skelvane-backups/writer.lock",
         [](const fs::path &game, const fs::path &) { fs::create_directories(game / "skelvane-backups/writer.lock"); }},
    };
    for (const Doctored &doctored : cases) {
        const std::string what = doctored.what;
        CAPTURE(what);
        TempDir dir;
        const fs::path game = dir / "game";
        const fs::path outside = dir / "outside";
        makeGame(game);
        // Files outside whose names a tidy-up of temporaries would take.
        writeBytes(outside / ".soldier.dat.skelvane-abc123", pattern(10, 1));
        writeBytes(outside / "2026-01-01_00-00-00/game_1/.base.dat.skelvane-000000", pattern(10, 2));
        writeBytes(outside / "planted.lock", pattern(10, 3));
        doctored.make(game, outside);
        const auto outsideBefore = snapshot(outside);
        const auto gameBefore = snapshot(game);
        skel::GameFolder folder(game);
        skel::SlotTables tables = loadSlot(folder, 1);
        tables.SoldierTable[0].setKills(7);
        const auto error = errorOf([&] { skel::writeSlot(folder, 1, tables, 5); });
        CHECK(error.text() == "File access denied");
        CHECK(error.name() == doctored.name);
        CHECK(error.outcome() == skel::NothingChanged);
        CHECK(snapshot(outside) == outsideBefore);
        CHECK(snapshot(game) == gameBefore);
    }
}
#endif

TEST_CASE("the lock file names its holder only while the lock is held")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder::setLockWait(std::chrono::milliseconds(100));
    const fs::path lockFile = dir / "skelvane-backups/writer.lock";
    {
        skel::GameFolder game(dir.path());
        const auto held = game.lockForWriting();
        CHECK(fs::file_size(lockFile) > 0);
    }
    CHECK(fs::file_size(lockFile) == 0);
    // A holder that wrote no name, and a name left by a process long gone, are another program.
    for (const std::string &left : {std::string(), std::string("skelvane-cli (process 999999999)")}) {
        CAPTURE(left);
        writeBytes(lockFile, ByteVector(left.begin(), left.end()));
        auto other = skel::LockFile::open(skel::GamePath(lockFile, {}));
        REQUIRE(other.tryLock());
        skel::GameFolder game(dir.path());
        try {
            auto lock = game.lockForWriting();
            FAIL("two writers at once");
        } catch (const skel::WriterBusy &busy) {
            CHECK(std::string(busy.what()) ==
                  "Another program is writing to this game. Nothing was written; try again once it has finished.");
        }
    }
    skel::GameFolder::setLockWait(std::chrono::milliseconds(-1));
}
