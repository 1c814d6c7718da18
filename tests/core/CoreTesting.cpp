#include "CoreTesting.h"

#include "core/BaseRecord.h"
#include "core/FixedData.h"
#include "core/GameEdition.h"
#include "core/SlotData.h"
#include "core/StagedWrite.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <random>
#include <system_error>

namespace coretest {

TempDir::TempDir(std::u8string_view name)
{
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        std::u8string unique(name);
        for (char c : std::to_string(random()))
            unique += char8_t(c);
        m_path = base / unique;
        if (fs::create_directory(m_path))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

ByteVector readBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    REQUIRE_MESSAGE(in.good(), "cannot read " << file.string());
    // In one read: the suites read large files many times over, unoptimized.
    ByteVector bytes(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    REQUIRE_MESSAGE(in.good(), "cannot read " << file.string());
    return bytes;
}

void writeBytes(const fs::path &file, const ByteVector &bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    REQUIRE_MESSAGE(out.good(), "cannot write " << file.string());
}

std::map<std::string, ByteVector> snapshot(const fs::path &root)
{
    std::map<std::string, ByteVector> files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = readBytes(entry.path());
    }
    return files;
}

std::vector<std::string> temporaries(const fs::path &root)
{
    std::vector<std::string> found;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".skelvane-") != std::string::npos)
            found.push_back(fs::relative(entry.path(), root).generic_string());
    }
    return found;
}

ByteVector pattern(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    ByteVector bytes(size);
    for (auto &byte : bytes)
        byte = std::uint8_t(generator());
    return bytes;
}

int platformError(skel::FileErrorKind kind)
{
    using skel::FileErrorKind;
#ifdef _WIN32
    namespace code = skel::WindowsError;
    switch (kind) {
    case FileErrorKind::FileNotFound:
        return code::FileNotFound;
    case FileErrorKind::PathNotFound:
        return code::PathNotFound;
    case FileErrorKind::TooManyOpenFiles:
        return code::TooManyOpenFiles;
    case FileErrorKind::AccessDenied:
        return code::AccessDenied;
    case FileErrorKind::DiskFull:
        return code::DiskFull;
    case FileErrorKind::TooLarge:
    case FileErrorKind::ReadBeyondEnd:
    case FileErrorKind::Other:
        break;
    }
    return 1117; // ERROR_IO_DEVICE
#else
    switch (kind) {
    case FileErrorKind::FileNotFound:
        return ENOENT;
    case FileErrorKind::PathNotFound:
        return ENOTDIR;
    case FileErrorKind::TooManyOpenFiles:
        return EMFILE;
    case FileErrorKind::AccessDenied:
        return EACCES;
    case FileErrorKind::DiskFull:
        return ENOSPC;
    case FileErrorKind::TooLarge:
        return EFBIG;
    case FileErrorKind::ReadBeyondEnd:
    case FileErrorKind::Other:
        break;
    }
    return EIO;
#endif
}

std::string reportedText(skel::FileErrorKind kind)
{
    return skel::fileErrorText(kind, platformError(kind)) + ".";
}

const std::vector<SlotFileSize> SlotFileSizes = {
    {"saveinfo.dat", 40},
    {"liglob.dat", 148},
    {"iglob.dat", skel::GlobRecord::Size},
    {"base.dat", skel::BaseRecord::Size * 8},
    {"facil.dat", skel::FacilityTypeRecord::Size * 17},
    {"up.dat", skel::UfopaediaRecord::Size * 116},
    {"soldier.dat", skel::SoldierRecord::Size * 250},
    {"astore.dat", skel::ContainedAlienRecord::Size * 50},
};

bool isBackup(const fs::path &path)
{
    for (const auto &part : path) {
        if (part == "skelvane-backups")
            return true;
    }
    return false;
}

std::vector<std::string> backupRunFolders(const fs::path &root)
{
    std::vector<std::string> runs;
    std::error_code ec;
    for (fs::directory_iterator it(root / "skelvane-backups", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory())
            runs.push_back(it->path().filename().string());
    }
    return runs;
}

bool isInBackupRun(const fs::path &path)
{
    bool inBackups = false;
    for (const auto &part : path) {
        if (inBackups)
            return part != std::string(skel::LockFileName);
        inBackups = part == "skelvane-backups";
    }
    return false;
}

skel::SlotTables loadSlot(skel::GameFolder &game, int slot)
{
    skel::SlotLoadSink quiet;
    skel::SlotTables tables;
    skel::loadSlot(game, slot, tables, quiet);
    return tables;
}

void replaceInGame(skel::GameFolder &game, const std::string &relative, const ByteVector &bytes)
{
    skel::StagedWrite write(game);
    write.replace(relative, bytes, skel::Check::None);
    write.commit();
}

void makeGame(const fs::path &root)
{
    writeBytes(root / std::string(skel::GameExecutableName), pattern(skel::GoldExecutableSize, 1));
    writeBytes(root / std::string(skel::ObjectFileName), pattern(skel::ObjectRecord::Size * skel::ObjectCount, 2));
    for (int slot = 1; slot <= 3; ++slot) {
        for (const SlotFileSize &file : SlotFileSizes) {
            ByteVector bytes = pattern(file.size, std::uint32_t(100 * slot + file.size));
            if (file.name == std::string("saveinfo.dat")) {
                const std::string title = "Slot " + std::to_string(slot);
                std::fill(bytes.begin() + 2, bytes.begin() + 27, 0);
                std::copy(title.begin(), title.end(), bytes.begin() + 2);
            }
            if (file.name == std::string("base.dat")) {
                for (std::size_t base = 0; base < 8; ++base)
                    bytes[base * skel::BaseRecord::Size + skel::BaseRecord::NameLength] = 0;
            }
            writeBytes(root / skel::slotFilePath(slot, file.name), bytes);
        }
    }
}

void skipBecause(const std::string &what, const std::string &reason)
{
    std::cout << "skipped: " << what << ": " << reason << std::endl;
}

} // namespace coretest
