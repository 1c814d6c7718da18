#include "core/SlotData.h"

#include "core/FileLayer.h"
#include "core/FixedData.h"
#include "core/GameText.h"

#include <algorithm>
#include <vector>

namespace skel {
namespace {

template <typename Table> std::uint8_t *bytesOf(Table &table, std::size_t index)
{
    return table.at(index).bytes.data();
}

// The files of the table in the order the write puts them back.
std::array<SlotFile, SlotRecordFiles.size()> inWriteOrder()
{
    std::array<SlotFile, SlotRecordFiles.size()> files = SlotRecordFiles;
    std::sort(files.begin(), files.end(),
              [](const SlotFile &a, const SlotFile &b) { return a.writeStep < b.writeStep; });
    return files;
}

// The bytes a recreated file gets: its table, or the part of "iglob.dat" the slot holds.
std::vector<std::uint8_t> fileBytes(const SlotTables &tables, const SlotFile &file)
{
    const std::size_t length = file.id == SlotFileId::Glob ? tables.GlobLength : file.recordSize;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length * file.count);
    for (std::size_t i = 0; i < file.count; ++i) {
        const std::uint8_t *record = recordBytes(tables, file.id, i);
        bytes.insert(bytes.end(), record, record + length);
    }
    return bytes;
}

} // namespace

std::uint8_t *recordBytes(SlotTables &tables, SlotFileId id, std::size_t index)
{
    switch (id) {
    case SlotFileId::Funds:
        return index == 0 ? tables.Funds.bytes.data() : nullptr;
    case SlotFileId::Glob:
        return index == 0 ? tables.Glob.bytes.data() : nullptr;
    case SlotFileId::Bases:
        return bytesOf(tables.BaseTable, index);
    case SlotFileId::FacilityTypes:
        return bytesOf(tables.FacilityTypeTable, index);
    case SlotFileId::Ufopaedia:
        return bytesOf(tables.UfopaediaTable, index);
    case SlotFileId::Soldiers:
        return bytesOf(tables.SoldierTable, index);
    case SlotFileId::ContainedAliens:
        return bytesOf(tables.ContainedAlienTable, index);
    }
    return nullptr;
}

const std::uint8_t *recordBytes(const SlotTables &tables, SlotFileId id, std::size_t index)
{
    return recordBytes(const_cast<SlotTables &>(tables), id, index);
}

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
    constexpr std::size_t largestRecord = BaseRecord::Size;
    for (const SlotFile &file : SlotRecordFiles) {
        sink.fileBegin(file.id);
        GameFile in = GameFile::openExisting(folder.file(slotFilePath(slot, file.name)));
        std::size_t length = file.recordSize;
        if (file.id == SlotFileId::Glob) {
            // A file of exactly 60 bytes is a save of the DOS edition; any other file
            // shorter than the record fails its read.
            if (in.size() == GlobRecord::DosLength)
                length = GlobRecord::DosLength;
        }
        for (std::size_t i = 0; i < file.count; ++i) {
            std::array<std::uint8_t, largestRecord> buffer{};
            in.read(buffer.data(), length);
            if (file.id == SlotFileId::Bases) {
                CopyBaseRecord(tables.BaseTable[i], recordFrom<BaseRecord>(buffer.data()));
            } else {
                // The whole record, so that a short "iglob.dat" leaves no difficulty of another slot.
                std::copy(buffer.begin(), buffer.begin() + std::ptrdiff_t(file.recordSize),
                          recordBytes(tables, file.id, i));
            }
            if (file.id == SlotFileId::Glob)
                tables.GlobLength = length;
            sink.recordRead(file.id, int(i) + 1, buffer.data());
        }
        in.close();
    }
}

void WriteSlot(GameFolder &folder, int slot, const SlotTables &tables, std::int64_t funds)
{
    const auto files = inWriteOrder();
    // Every file the write recreates is checked before the funds are patched, so that
    // one which cannot be written where it lies (a folder, a device, a link that loops
    // or leads nowhere) stops the write before any file of the slot changes.
    for (const SlotFile &file : files) {
        if (file.id != SlotFileId::Funds)
            checkReplaceable(folder.file(slotFilePath(slot, file.name)));
    }
    for (const SlotFile &file : files) {
        const std::string path = slotFilePath(slot, file.name);
        if (file.id == SlotFileId::Funds) {
            FundsRecord record;
            record.setFunds(funds);
            GameFile out = openGameFileForPatch(folder, path, FundsRecord::Size);
            out.write(record.bytes.data(), record.bytes.size());
            out.close();
        } else {
            replaceGameFile(folder, path, fileBytes(tables, file));
        }
    }
}

std::optional<std::string> readSlotTitle(const GameFolder &folder, int slot)
{
    const GamePath path = folder.file(slotFilePath(slot, SaveInfoFileName));
    if (!entryExists(path))
        return std::nullopt;
    std::array<std::uint8_t, SaveInfoRecord::TitleLength> title{};
    GameFile file = GameFile::openExisting(path);
    file.seek(SaveInfoRecord::TitleOffset);
    file.read(title.data(), title.size());
    file.close();
    return decodeGameText(title.data(), title.size());
}

void writeBaseTemplate(GameFolder &folder, int slot)
{
    // Record 1 as the file holds it: edits not yet written stay out of the template.
    std::array<std::uint8_t, BaseRecord::Size> record{};
    GameFile file = GameFile::openExisting(folder.file(slotFilePath(slot, BaseFile.name)));
    file.read(record.data(), record.size());
    file.close();
    writeExeTemplate(folder, ExeRegionId::BaseTemplate, record.data());
}

void writeUfopaediaTemplate(GameFolder &folder, int slot, const std::array<UfopaediaRecord, 116> &table)
{
    constexpr std::size_t length = UfopaediaFile.recordSize * UfopaediaFile.count;
    static_assert(length == exeRegion(ExeRegionId::UfopaediaTemplate).recordSize *
                                exeRegion(ExeRegionId::UfopaediaTemplate).count);
    checkExeRegion(folder, ExeRegionId::UfopaediaTemplate);
    // The slot's "up.dat" gets the table first; the executable then gets the file's bytes.
    const std::string path = slotFilePath(slot, UfopaediaFile.name);
    std::vector<std::uint8_t> bytes;
    for (const UfopaediaRecord &record : table)
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    replaceGameFile(folder, path, bytes);
    std::array<std::uint8_t, length> written{};
    GameFile file = GameFile::openExisting(folder.file(path));
    file.read(written.data(), written.size());
    file.close();
    writeExeTemplate(folder, ExeRegionId::UfopaediaTemplate, written.data());
}

} // namespace skel
