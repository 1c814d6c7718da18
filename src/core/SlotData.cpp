#include "core/SlotData.h"

#include "core/FileLayer.h"

#include <vector>

namespace skel {
namespace {

template <typename Record> void readRecord(GameFile &file, Record &record)
{
    file.read(record.bytes.data(), record.bytes.size());
}

template <typename Table> std::vector<std::uint8_t> tableBytes(const Table &table)
{
    std::vector<std::uint8_t> bytes;
    for (const auto &record : table)
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    return bytes;
}

// Every file the slot write recreates is checked before the funds are patched, so
// that one which cannot be written where it lies (a folder, a device, a link that
// loops or leads nowhere) stops the write before any file of the slot changes.
void checkRecreatedFiles(const GameFolder &folder, int slot)
{
    for (const SlotFile *file :
         {&GlobFile, &FacilityTypeFile, &ContainedAlienFile, &SoldierFile, &BaseFile, &UfopaediaFile})
        checkReplaceable(folder.file(slotFilePath(slot, file->name)));
}

} // namespace

std::string slotFilePath(int slot, const char *fileName)
{
    return std::string(SlotFolderPrefix) + std::to_string(slot) + "/" + fileName;
}

void CopyBaseRecord(BaseRecord &entry, const BaseRecord &buffer)
{
    for (std::size_t i = 0; i < BaseRecord::Size; ++i) {
        if (i != 15)
            entry.bytes[i] = buffer.bytes[i];
    }
}

void LoadSlot(const GameFolder &folder, int slot, SlotTables &tables, SlotLoadSink &sink)
{
    const auto open = [&](const SlotFile &file) {
        return GameFile::openExisting(folder.file(slotFilePath(slot, file.name)));
    };

    {
        GameFile file = open(FundsFile);
        FundsRecord funds;
        readRecord(file, funds);
        file.close();
        sink.fundsRead(funds.funds());
    }
    {
        GameFile file = open(GlobFile);
        // A file of exactly 60 bytes is a save of the DOS edition; any other file
        // shorter than the record fails its read.
        const std::size_t length = file.size() == GlobRecord::DosLength ? GlobRecord::DosLength : GlobRecord::Size;
        GlobRecord glob;
        file.read(glob.bytes.data(), length);
        file.close();
        tables.Glob = glob;
        tables.GlobLength = length;
        sink.globRead(tables.Glob);
    }
    {
        sink.basesBegin();
        GameFile file = open(BaseFile);
        BaseRecord buffer;
        for (int n = 1; n <= int(tables.BaseTable.size()); ++n) {
            readRecord(file, buffer);
            CopyBaseRecord(tables.BaseTable[std::size_t(n - 1)], buffer);
            sink.baseRead(n, buffer);
        }
        file.close();
    }
    {
        GameFile file = open(FacilityTypeFile);
        FacilityTypeRecord buffer;
        for (auto &entry : tables.FacilityTypeTable) {
            readRecord(file, buffer);
            entry = buffer;
        }
        file.close();
    }
    {
        GameFile file = open(UfopaediaFile);
        UfopaediaRecord buffer;
        for (auto &entry : tables.UfopaediaTable) {
            readRecord(file, buffer);
            entry = buffer;
        }
        file.close();
    }
    {
        sink.soldiersBegin();
        GameFile file = open(SoldierFile);
        SoldierRecord buffer;
        for (int n = 1; n <= int(tables.SoldierTable.size()); ++n) {
            readRecord(file, buffer);
            tables.SoldierTable[std::size_t(n - 1)] = buffer;
            sink.soldierRead(n, buffer);
        }
        file.close();
    }
    {
        sink.aliensBegin();
        GameFile file = open(ContainedAlienFile);
        ContainedAlienRecord buffer;
        for (int n = 1; n <= int(tables.ContainedAlienTable.size()); ++n) {
            readRecord(file, buffer);
            tables.ContainedAlienTable[std::size_t(n - 1)] = buffer;
            sink.alienRead(n, buffer);
        }
        file.close();
    }
}

template <typename Table> void writeSlotTable(GameFolder &folder, int slot, const SlotFile &file, const Table &table)
{
    replaceGameFile(folder, slotFilePath(slot, file.name), tableBytes(table));
}

void WriteSlot(GameFolder &folder, int slot, const SlotTables &tables, std::int64_t funds)
{
    checkRecreatedFiles(folder, slot);
    {
        FundsRecord record;
        record.setFunds(funds);
        GameFile file = openGameFileForPatch(folder, slotFilePath(slot, FundsFile.name), FundsRecord::Size);
        file.write(record.bytes.data(), record.bytes.size());
        file.close();
    }
    replaceGameFile(folder, slotFilePath(slot, GlobFile.name),
                    std::vector<std::uint8_t>(tables.Glob.bytes.begin(),
                                              tables.Glob.bytes.begin() + std::ptrdiff_t(tables.GlobLength)));
    writeSlotTable(folder, slot, FacilityTypeFile, tables.FacilityTypeTable);
    writeSlotTable(folder, slot, ContainedAlienFile, tables.ContainedAlienTable);
    writeSlotTable(folder, slot, SoldierFile, tables.SoldierTable);
    writeSlotTable(folder, slot, BaseFile, tables.BaseTable);
    writeSlotTable(folder, slot, UfopaediaFile, tables.UfopaediaTable);
}

template void writeSlotTable(GameFolder &, int, const SlotFile &, const std::array<UfopaediaRecord, 116> &);

} // namespace skel
