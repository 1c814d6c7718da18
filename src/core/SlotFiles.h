#pragma once
// The files of a save slot folder ("game_1" to "game_10"), with the record size and the
// number of records the program reads and writes in each.
// "liglob.dat" is longer than its one record: only the funds at its start are read, and
// they are patched in place. "saveinfo.dat" is read for the slot title only.

#include "core/BaseRecord.h"
#include "core/SlotRecords.h"
#include "core/SoldierRecords.h"
#include "core/UfopaediaRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace skel {

// The record files of a slot that the load reads and the write puts back.
enum class SlotFileId { Funds, Glob, Bases, FacilityTypes, Ufopaedia, Soldiers, ContainedAliens };

struct SlotFile {
    SlotFileId id;
    const char *name;
    std::size_t recordSize;
    std::size_t count;
    int writeStep; // the place of the file in the order of the write
};

inline constexpr const char *SlotFolderPrefix = "game_";
inline constexpr int FirstSlot = 1;
inline constexpr int LastSlot = 10;

// Every record file of a slot, in the order the load reads them. "liglob.dat" is
// longer than its one record: only the funds at its start are read, and they are
// patched in place; every other file is recreated whole by the write.
inline constexpr std::array<SlotFile, 7> SlotRecordFiles = {{
    {SlotFileId::Funds, "liglob.dat", FundsRecord::Size, 1, 0},
    {SlotFileId::Glob, "iglob.dat", GlobRecord::Size, 1, 1},
    {SlotFileId::Bases, "base.dat", BaseRecord::Size, 8, 5},
    {SlotFileId::FacilityTypes, "facil.dat", FacilityTypeRecord::Size, 17, 2},
    {SlotFileId::Ufopaedia, "up.dat", UfopaediaRecord::Size, 116, 6},
    {SlotFileId::Soldiers, "soldier.dat", SoldierRecord::Size, 250, 4},
    {SlotFileId::ContainedAliens, "astore.dat", ContainedAlienRecord::Size, 50, 3},
}};

constexpr const SlotFile &slotFile(SlotFileId id)
{
    for (const SlotFile &file : SlotRecordFiles) {
        if (file.id == id)
            return file;
    }
    return SlotRecordFiles[0];
}

inline constexpr const SlotFile &FundsFile = slotFile(SlotFileId::Funds);
inline constexpr const SlotFile &GlobFile = slotFile(SlotFileId::Glob);
inline constexpr const SlotFile &BaseFile = slotFile(SlotFileId::Bases);
inline constexpr const SlotFile &FacilityTypeFile = slotFile(SlotFileId::FacilityTypes);
inline constexpr const SlotFile &UfopaediaFile = slotFile(SlotFileId::Ufopaedia);
inline constexpr const SlotFile &SoldierFile = slotFile(SlotFileId::Soldiers);
inline constexpr const SlotFile &ContainedAlienFile = slotFile(SlotFileId::ContainedAliens);

// How many bytes of each record a slot file of `size` bytes holds: an "iglob.dat" of
// exactly 60 bytes is a save of the DOS edition, which ends before the difficulty; every
// other file holds whole records.
constexpr std::size_t slotRecordLength(const SlotFile &file, std::uint64_t size)
{
    return file.id == SlotFileId::Glob && size == GlobRecord::DosLength ? GlobRecord::DosLength : file.recordSize;
}

// True when a file of `size` bytes holds every record the program reads from it.
constexpr bool slotFileWhole(const SlotFile &file, std::uint64_t size)
{
    return size >= slotRecordLength(file, size) * file.count;
}

// "saveinfo.dat" is read for the slot title only, and never written.
inline constexpr const char *SaveInfoFileName = "saveinfo.dat";

// "liglob.dat" as the game writes it: the funds, then 36 monthly figures of 4 bytes.
inline constexpr std::size_t FundsFileGameSize = 148;

} // namespace skel
