// Backups: before a run first changes a file, an unchanged copy goes into the run's own
// folder under the name the program gives the file; a backup is never replaced, runs in
// the same second (or whose name something else took) get folders of their own, a
// backup that fails stops the write and leaves no empty run folder, and a restore puts
// back only the game's own files of a run, never through a link, never elsewhere.

#include "CoreTesting.h"

#include "core/BackupRuns.h"
#include "core/GameFolder.h"
#include "core/StagedWrite.h"

using namespace coretest;
using skel::FileStep;

TEST_CASE("a run backs up each file once, unchanged, inside its own folder")
{
    FixedClock clock;
    TempDir dir;
    makeGame(dir.path());
    const auto original = snapshot(dir.path());
    skel::GameFolder game(dir.path());
    replaceInGame(game, "game_1/soldier.dat", pattern(17000, 31));
    replaceInGame(game, "game_1/soldier.dat", pattern(17000, 32));
    {
        skel::StagedWrite patch(game);
        patch.patch("game_1/liglob.dat", 0, {1, 0, 0, 0}, skel::StagedWrite::Way::InPlace);
        patch.commit();
    }
    REQUIRE(game.backupFolder().has_value());
    const fs::path run = *game.backupFolder();
    CHECK(run.parent_path() == dir / "skelvane-backups");

    const auto runs = skel::listBackupRuns(game);
    REQUIRE(runs.size() == 1);
    CHECK(runs[0].files == std::vector<std::string>{"game_1/liglob.dat", "game_1/soldier.dat"});
    // The copy is the file before the run's first change, not after its second.
    CHECK(readBytes(run / "game_1/soldier.dat") == original.at("game_1/soldier.dat"));
    CHECK(readBytes(run / "game_1/liglob.dat") == original.at("game_1/liglob.dat"));
    CHECK(readBytes(dir / "game_1/soldier.dat") == pattern(17000, 32));
    // Nothing of the backups lies outside the run's folder, but the writers' lock.
    for (const auto &[name, bytes] : snapshot(dir / "skelvane-backups"))
        CHECK((name.rfind(run.filename().string() + "/", 0) == 0 || name == std::string(skel::LockFileName)));
}

TEST_CASE("runs in the same second get folders of their own, and never replace a backup")
{
    FixedClock clock;
    TempDir dir;
    makeGame(dir.path());
    const ByteVector first = readBytes(dir / "game_2/up.dat");
    {
        skel::GameFolder game(dir.path());
        replaceInGame(game, "game_2/up.dat", pattern(1392, 33));
    }
    skel::GameFolder second(dir.path());
    replaceInGame(second, "game_2/up.dat", pattern(1392, 34));
    const auto runs = skel::listBackupRuns(second);
    REQUIRE(runs.size() == 2);
    CHECK(runs[1].name == runs[0].name + "-2");
    CHECK(skel::readBackupFile(second, runs[0], "game_2/up.dat") == first);
    CHECK(skel::readBackupFile(second, runs[1], "game_2/up.dat") == pattern(1392, 33));
}

TEST_CASE("a name of a run that something else took gives the run the next name")
{
    FixedClock clock;
    TempDir dir;
    makeGame(dir.path());
    {
        skel::GameFolder first(dir.path());
        replaceInGame(first, "game_2/up.dat", pattern(1392, 33));
    }
    const auto runs = skel::listBackupRuns(skel::GameFolder(dir.path()));
    REQUIRE(runs.size() == 1);
    // A file takes the next run's name, the one after that is a link to nowhere.
    writeBytes(dir / "skelvane-backups" / (runs[0].name + "-2"), pattern(10, 1));
#ifndef _WIN32
    fs::create_symlink(dir / "nowhere", dir / "skelvane-backups" / (runs[0].name + "-3"));
#endif
    skel::GameFolder later(dir.path());
    replaceInGame(later, "game_2/up.dat", pattern(1392, 34));
    REQUIRE(later.backupFolder().has_value());
#ifndef _WIN32
    CHECK(later.backupFolder()->filename().string() == runs[0].name + "-4");
#else
    CHECK(later.backupFolder()->filename().string() == runs[0].name + "-3");
#endif
    CHECK(readBytes(*later.backupFolder() / "game_2/up.dat") == pattern(1392, 33));
}

TEST_CASE("a backup that cannot be made stops the write before the file changes, leaving no empty run folder")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    skel::GameFolder game(dir.path());
    for (const FileStep failing : {FileStep::MakeFolder, FileStep::Create, FileStep::Write, FileStep::Rename}) {
        CAPTURE(int(failing));
        Faults faults([&](FileStep step, const fs::path &path) {
            return step == failing && isInBackupRun(path) ? platformError(skel::FileErrorKind::DiskFull) : 0;
        });
        const auto error = errorOf([&] { replaceInGame(game, "game_3/facil.dat", pattern(272, 35)); });
        CHECK(error.kind() == skel::FileErrorKind::DiskFull);
        CHECK(error.outcome() == skel::NothingChanged);
        CHECK(readBytes(dir / "game_3/facil.dat") == before.at("game_3/facil.dat"));
        CHECK(temporaries(dir.path()).empty());
        CHECK_FALSE(game.backupFolder().has_value());
        CHECK(skel::listBackupRuns(game).empty());
    }
}

TEST_CASE("a restore puts the backup back and backs up what it replaces")
{
    FixedClock clock;
    TempDir dir;
    makeGame(dir.path());
    const ByteVector original = readBytes(dir / "game_1/astore.dat");
    {
        skel::GameFolder game(dir.path());
        replaceInGame(game, "game_1/astore.dat", pattern(600, 36));
    }
    skel::GameFolder game(dir.path());
    const auto runs = skel::listBackupRuns(game);
    REQUIRE(runs.size() == 1);
    CHECK(skel::restoreBackupFiles(game, runs[0], {"game_1/astore.dat"}) ==
          std::vector<std::string>{"game_1/astore.dat"});
    CHECK(readBytes(dir / "game_1/astore.dat") == original);
    // Already holds those bytes.
    CHECK(skel::restoreBackupFiles(game, runs[0], {"game_1/astore.dat"}).empty());
    const auto after = skel::listBackupRuns(game);
    REQUIRE(after.size() == 2);
    CHECK(skel::readBackupFile(game, after[1], "game_1/astore.dat") == pattern(600, 36));
}

TEST_CASE("a file replaced is the file its backup copied, though its folder becomes a link in between")
{
    // The slot folder is swapped for a link to another slot's folder once the backup is
    // made: the replace would put the new bytes where nothing was backed up.
#ifdef _WIN32
    skipBecause("a slot folder swapped for a link", WindowsFolderLinks);
    return;
#endif
    FixedClock clock;
    TempDir dir;
    makeGame(dir.path());
    bool swapped = false;
    Faults faults([&](FileStep step, const fs::path &path) {
        if (!swapped && step == FileStep::SyncFolder && isBackup(path)) {
            swapped = true;
            fs::rename(dir / "game_1", dir / "game_1.old");
            fs::create_directory_symlink(dir / "game_3", dir / "game_1");
        }
        return 0;
    });
    const auto before = snapshot(dir.path());
    skel::GameFolder game(dir.path());
    const skel::FileError error = errorOf([&] { replaceInGame(game, "game_1/soldier.dat", pattern(17000, 5)); });
    REQUIRE(swapped);
    CHECK(error.kind() == skel::FileErrorKind::FileNotFound);
    CHECK(error.name() == "game_1/soldier.dat");
    CHECK(readBytes(dir / "game_3/soldier.dat") == before.at("game_3/soldier.dat"));
    CHECK(readBytes(dir / "game_1.old/soldier.dat") == before.at("game_1/soldier.dat"));
    CHECK(temporaries(dir.path()).empty());
}
