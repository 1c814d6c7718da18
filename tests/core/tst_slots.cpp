// The slot load and write on game folders made here: a load then a write gives back
// every byte, the files are written in their order with the funds patched in place
// first, a failing file stops the write with each file wholly old or wholly new, and
// a DOS save keeps its shorter iglob.dat.

#include "CoreTesting.h"

#include "core/GameFolder.h"
#include "core/SlotData.h"

#include <string>
#include <vector>

using namespace coretest;
using skel::FileStep;

namespace {

// A sink that wants nothing told.
class Quiet : public skel::SlotLoadSink {};

skel::SlotTables load(const skel::GameFolder &game, int slot)
{
    skel::SlotTables tables;
    Quiet sink;
    skel::LoadSlot(game, slot, tables, sink);
    return tables;
}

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
    const skel::SlotTables tables = load(game, 2);
    skel::WriteSlot(game, 2, tables, tables.Funds.funds());
    const auto after = snapshot(dir.path());
    for (const auto &[name, bytes] : before) {
        CAPTURE(name);
        CHECK(after.at(name) == bytes);
    }
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("the write patches the funds in place, then recreates the files in their order")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder game(dir.path());
    skel::SlotTables tables = load(game, 1);
    tables.SoldierTable[4].setKills(77);
    tables.BaseTable[1].setEngineers(12);
    const ByteVector liglob = readBytes(dir / "game_1/liglob.dat");

    std::vector<std::string> order;
    Faults watch([&](FileStep step, const fs::path &path) {
        if (!isBackup(path) &&
            (step == FileStep::Rename || (step == FileStep::Write && fileName(path) == "liglob.dat")))
            order.push_back(fileName(path));
        return 0;
    });
    skel::WriteSlot(game, 1, tables, -5);
    CHECK(order == std::vector<std::string>{"liglob.dat", "iglob.dat", "facil.dat", "astore.dat", "soldier.dat",
                                            "base.dat", "up.dat"});

    ByteVector expected = liglob;
    const ByteVector minusFive = {0xFB, 0xFF, 0xFF, 0xFF};
    std::copy(minusFive.begin(), minusFive.end(), expected.begin());
    CHECK(readBytes(dir / "game_1/liglob.dat") == expected);
    CHECK(readBytes(dir / "game_1/soldier.dat")[4 * 68 + 0x0A] == 77);
    CHECK(readBytes(dir / "game_1/base.dat")[292 + 0x5E] == 12);
}

TEST_CASE("a file that fails stops the write: files before it are new, it and those after it old")
{
    TempDir dir;
    makeGame(dir.path());
    skel::GameFolder game(dir.path());
    skel::SlotTables tables = load(game, 3);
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
    const auto error = errorOf([&] { skel::WriteSlot(game, 3, tables, 1000); });
    CHECK(error.name() == "game_3/base.dat");
    CHECK(error.text() + "." == reportedText(skel::FileErrorKind::DiskFull));
    CHECK(readBytes(dir / "game_3/soldier.dat") != before.at("game_3/soldier.dat"));
    CHECK(readBytes(dir / "game_3/base.dat") == before.at("game_3/base.dat"));
    CHECK(readBytes(dir / "game_3/up.dat") == before.at("game_3/up.dat"));
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("a DOS save's iglob.dat of 60 bytes is read and written back at 60 bytes")
{
    TempDir dir;
    makeGame(dir.path());
    const ByteVector dos = pattern(skel::GlobRecord::DosLength, 21);
    writeBytes(dir / "game_2/iglob.dat", dos);
    skel::GameFolder game(dir.path());
    skel::SlotTables tables = load(game, 2);
    CHECK(tables.GlobLength == skel::GlobRecord::DosLength);
    tables.Glob.setMinute(30);
    skel::WriteSlot(game, 2, tables, tables.Funds.funds());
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
    const skel::GameFolder game(dir.path());
    skel::SlotTables tables;
    Quiet sink;
    const auto error = errorOf([&] { skel::LoadSlot(game, 1, tables, sink); });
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
