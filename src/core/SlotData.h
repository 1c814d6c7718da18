#pragma once
// The record tables of one save slot, and the slot's file commands: the load and the
// write, which walk the one table of slot files, the slot title, and the two new-game
// templates taken from a slot.

#include "core/FixedData.h"
#include "core/GameFolder.h"
#include "core/SlotFiles.h"
#include "core/StagedWrite.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace skel {

struct SlotTables {
    FundsRecord Funds{};
    GlobRecord Glob{};
    // How many bytes of Glob the slot's "iglob.dat" holds and gets back: the whole
    // record, or GlobRecord::DosLength for a save of the DOS edition.
    std::size_t GlobLength = GlobRecord::Size;
    std::array<BaseRecord, 8> BaseTable{};
    std::array<FacilityTypeRecord, 17> FacilityTypeTable{};
    std::array<UfopaediaRecord, 116> UfopaediaTable{};
    std::array<SoldierRecord, 250> SoldierTable{};
    std::array<ContainedAlienRecord, 50> ContainedAlienTable{};
    bool operator==(const SlotTables &) const = default;
};

// Each file of the table fills exactly the table it is read into.
template <typename Table> constexpr bool holds(const SlotFile &file)
{
    return file.count == std::tuple_size_v<Table> && file.recordSize == Table::value_type::Size;
}
static_assert(FundsFile.count == 1 && FundsFile.recordSize == FundsRecord::Size);
static_assert(GlobFile.count == 1 && GlobFile.recordSize == GlobRecord::Size);
static_assert(holds<decltype(SlotTables::BaseTable)>(BaseFile));
static_assert(holds<decltype(SlotTables::FacilityTypeTable)>(FacilityTypeFile));
static_assert(holds<decltype(SlotTables::UfopaediaTable)>(UfopaediaFile));
static_assert(holds<decltype(SlotTables::SoldierTable)>(SoldierFile));
static_assert(holds<decltype(SlotTables::ContainedAlienTable)>(ContainedAlienFile));

// The bytes of record `index` (from 0) of a file's table.
std::uint8_t *recordBytes(SlotTables &tables, SlotFileId id, std::size_t index);
const std::uint8_t *recordBytes(const SlotTables &tables, SlotFileId id, std::size_t index);

// The path of a slot's folder relative to the game folder: "game_3".
std::string slotFolderPath(int slot);
// The path of a slot file relative to the game folder: "game_3/base.dat".
std::string slotFilePath(int slot, const char *fileName);
// The path of a file of a slot folder given relative to the game folder, or the file's
// own name for the game folder itself (""): "game_3/base.dat", "base.dat".
std::string slotFilePath(std::string_view slotFolder, const char *fileName);

// Told of each step of a slot load as it happens, so that fields and list rows are
// filled in file order and a failed load leaves exactly what it reached.
class SlotLoadSink {
public:
    virtual ~SlotLoadSink() = default;
    virtual void fileBegin(SlotFileId) {}
    // Record n (from 1) as read from the file (before any byte is left out of its table).
    virtual void recordRead(SlotFileId, int, const std::uint8_t *) {}
};

// A record type made from the bytes a sink is handed.
template <typename Record> Record recordFrom(const std::uint8_t *bytes)
{
    Record record;
    std::copy(bytes, bytes + Record::Size, record.bytes.begin());
    return record;
}

// Reads the slot's files into the tables, record by record, in the table's order, and
// has the run remember each file whole. Throws FileError at the first failing step;
// what was read before it stays.
void loadSlot(GameFolder &folder, int slot, SlotTables &tables, SlotLoadSink &sink);

// Which files a read of a slot folder takes: all of them, as a slot's load, or those the
// folder holds (a backup run holds the files a write replaced only).
enum class SlotFilesRead { Every, Held };

// The load of a slot as loadSlot does it, from a slot folder given relative to the game
// folder ("game_3", a backup's "skelvane-backups/<run>/game_3", or "" for the folder
// itself). With SlotFilesRead::Held a file the folder does not hold is passed over, its
// table left as it was. Returns the files read, in the load's order.
std::vector<SlotFileId> loadSlotFolder(GameFolder &folder, std::string_view slotFolder, SlotTables &tables,
                                       SlotLoadSink &sink, SlotFilesRead which);

// Copies a base record read from "base.dat" into its table entry: every byte but
// byte 15, which the table keeps (the zero that ends the name).
void copyBaseRecord(BaseRecord &entry, const BaseRecord &buffer);

// Adds to `write` one slot file as a write gives it back: "liglob.dat" by its funds
// only, patched at its start (its other bytes stay as they are), any other file
// recreated whole from `bytes`.
void addSlotFileWrite(StagedWrite &write, const SlotFile &file, std::string path, std::vector<std::uint8_t> bytes);

// Adds the slot's write to `write`: the funds at the start of "liglob.dat", whose other
// bytes stay as they are, then every other record file recreated from the tables, in
// the write's order.
void addSlotWrite(StagedWrite &write, int slot, const SlotTables &tables, std::int64_t funds);
// Writes the slot as one step (see StagedWrite), refusing when a file changed on disk
// since the run read it.
void writeSlot(GameFolder &folder, int slot, const SlotTables &tables, std::int64_t funds);

// One game file of a write of changed files: which file of the game it is, the name the
// run read it by, its bytes as read (from `start` on: the executable's span a load reads)
// and the bytes it is to hold there.
struct ChangedFile {
    std::variant<SlotFileId, FixedFileId> file;
    std::string relative;
    std::uint64_t start = 0;
    std::vector<std::uint8_t> read;
    std::vector<std::uint8_t> bytes;
};

// Writes as one step (see StagedWrite) the files whose bytes differ from those read, in
// the order and the way the slot's and the fixed values' writes put them back: a slot's
// files in the write's order ("liglob.dat" by its funds only, see addSlotFileWrite), then
// the executable, patched in place from its first changed byte to its last, then the
// object file, recreated whole as every other file is. A file whose bytes are those read
// is not written. Refuses when a file changed on disk since the run read it; throws
// std::invalid_argument for an executable's bytes of another length than those read.
void writeChangedFiles(GameFolder &folder, std::vector<ChangedFile> files);

// The slot title from "saveinfo.dat", or none for a slot without one (listed empty).
// Throws FileError when the file is there but cannot be read.
std::optional<std::string> readSlotTitle(const GameFolder &folder, int slot);

// How the slot list shows a slot: "Game 3: Area 51" or "Game 4: Empty".
std::string slotLabel(int slot, const std::optional<std::string> &title);

// Adds to `write` the copy of record 1 of the slot's "base.dat", as the file holds it
// now, into the executable's new-game base.
void addBaseTemplate(StagedWrite &write, const GameFolder &folder, int slot);

// Adds to `write` the slot's "up.dat" recreated from the table, then the same bytes
// copied into the executable's new-game UFOpaedia.
void addUfopaediaTemplate(StagedWrite &write, int slot, const std::array<UfopaediaRecord, 116> &table);

} // namespace skel
