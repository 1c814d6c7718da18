#include "core/SlotData.h"

#include "core/FileBounds.h"
#include "core/FileLayer.h"
#include "core/FixedData.h"
#include "core/GameText.h"

#include <algorithm>
#include <stdexcept>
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

// The place of a changed file in the order of the write: a slot's files by their step,
// then the fixed values' files.
std::size_t writeRank(const ChangedFile &file)
{
    if (const auto *id = std::get_if<SlotFileId>(&file.file))
        return std::size_t(slotFile(*id).writeStep);
    return SlotRecordFiles.size() + static_cast<std::size_t>(std::get<FixedFileId>(file.file));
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

std::string slotFolderPath(int slot)
{
    return std::string(SlotFolderPrefix) + std::to_string(slot);
}

std::string slotFilePath(int slot, const char *fileName)
{
    return slotFilePath(slotFolderPath(slot), fileName);
}

std::string slotFilePath(std::string_view slotFolder, const char *fileName)
{
    return slotFolder.empty() ? std::string(fileName) : std::string(slotFolder) + "/" + fileName;
}

void copyBaseRecord(BaseRecord &entry, const BaseRecord &buffer)
{
    for (std::size_t i = 0; i < BaseRecord::Size; ++i) {
        if (i != 15)
            entry.bytes[i] = buffer.bytes[i];
    }
}

void loadSlot(GameFolder &folder, int slot, SlotTables &tables, SlotLoadSink &sink)
{
    loadSlotFolder(folder, slotFolderPath(slot), tables, sink, SlotFilesRead::Every);
}

std::vector<SlotFileId> loadSlotFolder(GameFolder &folder, std::string_view slotFolder, SlotTables &tables,
                                       SlotLoadSink &sink, SlotFilesRead which)
{
    constexpr std::size_t largestRecord = BaseRecord::Size;
    std::vector<SlotFileId> read;
    for (const SlotFile &file : SlotRecordFiles) {
        const std::string relative = slotFilePath(slotFolder, file.name);
        const GamePath path = folder.file(relative);
        if (which == SlotFilesRead::Held && !entryExists(path))
            continue;
        sink.fileBegin(file.id);
        GameFile in = GameFile::openExisting(path);
        requireWithinBound(in, relative);
        SeenFile seen{path.name(), 0, true, {}};
        // A file shorter than its records fails its read.
        const std::size_t length = slotRecordLength(file, in.size());
        for (std::size_t i = 0; i < file.count; ++i) {
            std::array<std::uint8_t, largestRecord> buffer{};
            in.read(buffer.data(), length);
            seen.bytes.insert(seen.bytes.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(length));
            if (file.id == SlotFileId::Bases) {
                copyBaseRecord(tables.BaseTable[i], recordFrom<BaseRecord>(buffer.data()));
            } else {
                // The whole record, so that a short "iglob.dat" leaves no difficulty of another slot.
                std::copy(buffer.begin(), buffer.begin() + std::ptrdiff_t(file.recordSize),
                          recordBytes(tables, file.id, i));
            }
            if (file.id == SlotFileId::Glob)
                tables.GlobLength = length;
            sink.recordRead(file.id, int(i) + 1, buffer.data());
        }
        // The bytes after the records too, so that a write can tell whether any byte changed.
        if (const std::uint64_t size = in.size(); size > seen.bytes.size()) {
            const std::size_t records = seen.bytes.size();
            seen.bytes.resize(std::size_t(size));
            in.read(seen.bytes.data() + records, seen.bytes.size() - records);
        }
        in.close();
        folder.noteRead(relative, std::move(seen));
        read.push_back(file.id);
    }
    return read;
}

void addSlotFileWrite(StagedWrite &write, const SlotFile &file, std::string path, std::vector<std::uint8_t> bytes)
{
    if (file.id == SlotFileId::Funds) {
        // Only the funds at the start of "liglob.dat" are written; its other bytes stay as they are.
        bytes.resize(FundsRecord::Size);
        write.patch(std::move(path), 0, std::move(bytes), StagedWrite::Way::Staged);
    } else {
        write.replace(std::move(path), std::move(bytes));
    }
}

void addSlotWrite(StagedWrite &write, int slot, const SlotTables &tables, std::int64_t funds)
{
    for (const SlotFile &file : inWriteOrder()) {
        std::string path = slotFilePath(slot, file.name);
        if (file.id == SlotFileId::Funds) {
            FundsRecord record;
            record.setFunds(funds);
            addSlotFileWrite(write, file, std::move(path), {record.bytes.begin(), record.bytes.end()});
        } else {
            addSlotFileWrite(write, file, std::move(path), fileBytes(tables, file));
        }
    }
}

void writeSlot(GameFolder &folder, int slot, const SlotTables &tables, std::int64_t funds)
{
    StagedWrite write(folder);
    addSlotWrite(write, slot, tables, funds);
    write.commit();
}

void writeChangedFiles(GameFolder &folder, std::vector<ChangedFile> files)
{
    std::erase_if(files, [](const ChangedFile &file) { return file.bytes == file.read; });
    if (files.empty())
        return;
    std::stable_sort(files.begin(), files.end(),
                     [](const ChangedFile &a, const ChangedFile &b) { return writeRank(a) < writeRank(b); });
    StagedWrite write(folder);
    for (ChangedFile &file : files) {
        if (const auto *id = std::get_if<SlotFileId>(&file.file)) {
            addSlotFileWrite(write, slotFile(*id), std::move(file.relative), std::move(file.bytes));
        } else if (std::get<FixedFileId>(file.file) == FixedFileId::Executable) {
            if (file.bytes.size() != file.read.size())
                throw std::invalid_argument(file.relative + ": a patch in place keeps the bytes' length");
            // The bytes from the first change to the last, patched in place.
            const auto first = std::mismatch(file.read.begin(), file.read.end(), file.bytes.begin()).second;
            const auto last = std::mismatch(file.read.rbegin(), file.read.rend(), file.bytes.rbegin()).second.base();
            const std::uint64_t offset = file.start + std::uint64_t(first - file.bytes.begin());
            write.patch(std::move(file.relative), offset, {first, last}, StagedWrite::Way::InPlace);
        } else {
            write.replace(std::move(file.relative), std::move(file.bytes));
        }
    }
    write.commit();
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

std::string slotLabel(int slot, const std::optional<std::string> &title)
{
    return "Game " + std::to_string(slot) + ": " + (title ? *title : std::string("Empty"));
}

void addBaseTemplate(StagedWrite &write, const GameFolder &folder, int slot)
{
    // Record 1 as the file holds it: edits not yet written stay out of the template.
    std::vector<std::uint8_t> record(BaseRecord::Size);
    GameFile file = GameFile::openExisting(folder.file(slotFilePath(slot, BaseFile.name)));
    file.read(record.data(), record.size());
    file.close();
    addExeTemplate(write, ExeRegionId::BaseTemplate, std::move(record));
}

void addUfopaediaTemplate(StagedWrite &write, int slot, const std::array<UfopaediaRecord, 116> &table)
{
    constexpr std::size_t length = UfopaediaFile.recordSize * UfopaediaFile.count;
    static_assert(length == exeRegion(ExeRegionId::UfopaediaTemplate).recordSize *
                                exeRegion(ExeRegionId::UfopaediaTemplate).count);
    // The slot's "up.dat" gets the table first; the executable then gets the same bytes.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length);
    for (const UfopaediaRecord &record : table)
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    write.replace(slotFilePath(slot, UfopaediaFile.name), bytes);
    addExeTemplate(write, ExeRegionId::UfopaediaTemplate, std::move(bytes));
}

} // namespace skel
