#pragma once
// The record tables of one save slot, and the slot's load and write in their
// fixed file order.

#include "core/GameFolder.h"
#include "core/SlotFiles.h"

#include <array>
#include <cstdint>
#include <string>

namespace skel {

struct SlotTables {
    GlobRecord Glob{};
    // How many bytes of Glob the slot's "iglob.dat" holds and gets back: the whole
    // record, or GlobRecord::DosLength for a save of the DOS edition.
    std::size_t GlobLength = GlobRecord::Size;
    std::array<BaseRecord, 8> BaseTable{};
    std::array<FacilityTypeRecord, 17> FacilityTypeTable{};
    std::array<UfopaediaRecord, 116> UfopaediaTable{};
    std::array<SoldierRecord, 250> SoldierTable{};
    std::array<ContainedAlienRecord, 50> ContainedAlienTable{};
};

// The path of a slot file relative to the game folder: "game_3/base.dat".
std::string slotFilePath(int slot, const char *fileName);

// Told of each step of a slot load as it happens, so that fields and list rows
// are filled in file order and a failed load leaves exactly what it reached.
class SlotLoadSink {
public:
    virtual ~SlotLoadSink() = default;
    virtual void fundsRead(std::uint32_t funds) = 0;
    virtual void globRead(const GlobRecord &glob) = 0;
    virtual void basesBegin() = 0;
    virtual void baseRead(int n, const BaseRecord &buffer) = 0;
    virtual void soldiersBegin() = 0;
    virtual void soldierRead(int n, const SoldierRecord &buffer) = 0;
    virtual void aliensBegin() = 0;
    virtual void alienRead(int n, const ContainedAlienRecord &buffer) = 0;
};

// Reads the slot's files into the tables, record by record. Throws FileError at
// the first failing step; what was read before it stays.
void LoadSlot(const GameFolder &folder, int slot, SlotTables &tables, SlotLoadSink &sink);

// Copies a base record read from "base.dat" into its table entry: every byte but
// byte 15, which the table keeps (the zero that ends the name).
void CopyBaseRecord(BaseRecord &entry, const BaseRecord &buffer);

// Writes the funds in place at the start of "liglob.dat", then recreates the other
// record files from the tables. Throws FileError at the first failing step.
void WriteSlot(GameFolder &folder, int slot, const SlotTables &tables, std::int64_t funds);

// Recreates one record file of a slot from a table.
template <typename Table> void writeSlotTable(GameFolder &folder, int slot, const SlotFile &file, const Table &table);

} // namespace skel
