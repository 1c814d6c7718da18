// The slot load and write on game folders made here: a load then a write gives back
// every byte, every file is staged before the first is put in place in its order (the
// funds first), a failing file leaves the whole slot as it was, a DOS save keeps its
// shorter iglob.dat, and a write of changed files writes those alone, in that order.

#include "CoreTesting.h"

#include "core/FixedData.h"
#include "core/GameFolder.h"
#include "core/SlotData.h"

#include <string>
#include <variant>
#include <vector>

using namespace coretest;
using skel::FileStep;

namespace {

std::string fileName(const fs::path &path)
{
    return path.filename().string();
}

} // namespace

TEST_CASE("a slot loaded and written back keeps every byte, backups aside")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    skel::GameFolder game(dir.path());
    const skel::SlotTables tables = loadSlot(game, 2);
    skel::writeSlot(game, 2, tables, tables.Funds.funds());
    const auto after = snapshot(dir.path());
    for (const auto &[name, bytes] : before) {
        CAPTURE(name);
        CHECK(after.at(name) == bytes);
    }
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("the write stages every file, then puts them in place in their order, the funds first")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder game(dir.path());
    skel::SlotTables tables = loadSlot(game, 1);
    tables.SoldierTable[4].setKills(77);
    tables.BaseTable[1].setEngineers(12);
    const ByteVector liglob = readBytes(dir / "game_1/liglob.dat");

    std::vector<std::string> written;
    std::vector<std::string> renamed;
    Faults watch([&](FileStep step, const fs::path &path) {
        if (isBackup(path))
            return 0;
        if (step == FileStep::Write)
            CHECK_MESSAGE(renamed.empty(), fileName(path) << " written after a file was put in place");
        if (step == FileStep::Write)
            written.push_back(fileName(path));
        if (step == FileStep::Rename)
            renamed.push_back(fileName(path));
        return 0;
    });
    skel::writeSlot(game, 1, tables, -5);
    const std::vector<std::string> order = {"liglob.dat",  "iglob.dat", "facil.dat", "astore.dat",
                                            "soldier.dat", "base.dat",  "up.dat"};
    CHECK(renamed == order);
    CHECK(written == order);

    // The funds' four bytes change; every other byte of "liglob.dat" stays.
    ByteVector expected = liglob;
    const ByteVector minusFive = {0xFB, 0xFF, 0xFF, 0xFF};
    std::copy(minusFive.begin(), minusFive.end(), expected.begin());
    CHECK(readBytes(dir / "game_1/liglob.dat") == expected);
    CHECK(readBytes(dir / "game_1/soldier.dat")[4 * 68 + 0x0A] == 77);
    CHECK(readBytes(dir / "game_1/base.dat")[292 + 0x5E] == 12);
}

TEST_CASE("a file that fails to be put in place leaves every file of the slot as it was")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder game(dir.path());
    skel::SlotTables tables = loadSlot(game, 3);
    for (auto &soldier : tables.SoldierTable)
        soldier.setKills(1);
    for (auto &base : tables.BaseTable)
        base.setScientists(2);
    const auto before = snapshot(dir.path());

    Faults faults([](FileStep step, const fs::path &path) {
        return step == FileStep::Rename && !isBackup(path) && fileName(path) == "base.dat"
                   ? platformError(skel::FileErrorKind::DiskFull)
                   : 0;
    });
    const auto error = errorOf([&] { skel::writeSlot(game, 3, tables, 1000); });
    CHECK(error.name() == "game_3/base.dat");
    CHECK(error.text() + "." == reportedText(skel::FileErrorKind::DiskFull));
    CHECK(error.outcome() == skel::NothingChanged);
    for (const SlotFileSize &file : SlotFileSizes) {
        const std::string name = "game_3/" + std::string(file.name);
        CAPTURE(name);
        CHECK(readBytes(dir / name) == before.at(name));
    }
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("a DOS save's iglob.dat of 60 bytes is read and written back at 60 bytes")
{
    TempDir dir;
    makeGame(dir.path());
    const ByteVector dos = pattern(skel::GlobRecord::DosLength, 21);
    writeBytes(dir / "game_2/iglob.dat", dos);
    skel::GameFolder game(dir.path());
    skel::SlotTables tables = loadSlot(game, 2);
    CHECK(tables.GlobLength == skel::GlobRecord::DosLength);
    tables.Glob.setMinute(30);
    skel::writeSlot(game, 2, tables, tables.Funds.funds());
    ByteVector expected = dos;
    expected[0x10] = 30;
    std::fill(expected.begin() + 0x11, expected.begin() + 0x14, 0);
    CHECK(readBytes(dir / "game_2/iglob.dat") == expected);
}

TEST_CASE("a short slot file fails the load with read beyond end of file")
{
    TempDir dir;
    makeGame(dir.path());
    writeBytes(dir / "game_1/soldier.dat", pattern(100, 22));
    skel::GameFolder game(dir.path());
    const auto error = errorOf([&] { loadSlot(game, 1); });
    CHECK(error.text() == "Read beyond end of file");
    CHECK(error.name() == "game_1/soldier.dat");
}

TEST_CASE("slot titles come from saveinfo.dat; a slot without one is empty")
{
    TempDir dir;
    makeGame(dir.path());
    const skel::GameFolder game(dir.path());
    CHECK(skel::readSlotTitle(game, 2) == std::optional<std::string>("Slot 2"));
    CHECK_FALSE(skel::readSlotTitle(game, 9).has_value());
}

TEST_CASE("a write of changed files writes only those that changed, in the write's order, each in its own way")
{
    TempDir dir;
    makeGame(dir.path());
    const auto before = snapshot(dir.path());
    skel::GameFolder game(dir.path());
    skel::FixedTables fixed;
    skel::loadFixedData(game, fixed);
    loadSlot(game, 1);
    // Every file as the run read it, the fixed values first and the slot's files last to first.
    std::vector<skel::ChangedFile> files;
    const auto add = [&](std::variant<skel::SlotFileId, skel::FixedFileId> which, const std::string &relative) {
        const skel::SeenFile *seen = game.lastRead(relative);
        REQUIRE(seen);
        files.push_back({which, relative, seen->start, seen->bytes, seen->bytes});
        return &files.back().bytes;
    };
    ByteVector *exe = add(skel::FixedFileId::Executable, std::string(skel::GameExecutableName));
    (*exe)[10] ^= 1;
    (*exe)[20] ^= 1;
    add(skel::FixedFileId::Objects, std::string(skel::ObjectFileName));
    for (auto file = skel::SlotRecordFiles.rbegin(); file != skel::SlotRecordFiles.rend(); ++file) {
        ByteVector *bytes = add(file->id, skel::slotFilePath(1, file->name));
        if (file->id == skel::SlotFileId::Funds) {
            (*bytes)[0] ^= 1;
            (*bytes)[100] ^= 1; // past the funds: never written
        } else if (file->id == skel::SlotFileId::Soldiers || file->id == skel::SlotFileId::FacilityTypes) {
            (*bytes)[3] ^= 1;
        }
    }

    std::vector<std::string> steps;
    Faults watch([&](FileStep step, const fs::path &path) {
        if (!isBackup(path) && (step == FileStep::Write || step == FileStep::Rename))
            steps.push_back((step == FileStep::Write ? "write " : "rename ") + fileName(path));
        return 0;
    });
    skel::writeChangedFiles(game, std::move(files));
    // Staged first, then put in place in order: the slot's files, then the executable patched in place.
    CHECK(steps == std::vector<std::string>{"write liglob.dat", "write facil.dat", "write soldier.dat",
                                            "rename liglob.dat", "rename facil.dat", "rename soldier.dat",
                                            "write UFO Defense.exe"});

    auto expected = before;
    expected.at("game_1/liglob.dat")[0] ^= 1;
    expected.at("game_1/facil.dat")[3] ^= 1;
    expected.at("game_1/soldier.dat")[3] ^= 1;
    expected.at(std::string(skel::GameExecutableName))[skel::exeSpanStart() + 10] ^= 1;
    expected.at(std::string(skel::GameExecutableName))[skel::exeSpanStart() + 20] ^= 1;
    std::vector<std::string> backedUp;
    for (const auto &[name, bytes] : snapshot(dir.path())) {
        CAPTURE(name);
        if (isBackup(fs::path(name))) {
            if (isInBackupRun(fs::path(name)))
                backedUp.push_back(name.substr(name.find('/', name.find('/') + 1) + 1));
        } else {
            CHECK(bytes == expected.at(name));
        }
    }
    CHECK(backedUp ==
          std::vector<std::string>{"UFO Defense.exe", "game_1/facil.dat", "game_1/liglob.dat", "game_1/soldier.dat"});
}
