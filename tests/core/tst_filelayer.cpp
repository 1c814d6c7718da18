// The file layer on this platform: each error number maps to its kind and text, real
// failures are reported by kind, what is no regular file is refused, every step of a
// replace or a copy can fail through the seam without losing the old file or leaving a
// temporary one, and a file another program holds open is written whole or refused.

#include "CoreTesting.h"

#include "core/FileBounds.h"
#include "core/FileLayer.h"
#include "core/GameFolder.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

using namespace coretest;
using skel::FileErrorKind;
using skel::FileStep;

namespace {

// One mapping case: `what` labels it in failure output, `number` is the errno or Windows code,
// `folderMissing` is read only by the errno mapping, and `text` is compared as it stands, so "%s"
// is part of the expected text.
struct MappingCase {
    const char *what;
    int number;
    bool folderMissing;
    const char *text;
};

} // namespace

TEST_CASE("errno values map to the program's error texts")
{
    // ENOENT alone is a missing file; with the folder missing, and for ENOTDIR, it is a bad path.
    // Numbers with no kind of their own, EIO and EBUSY here, fall to "I/O error" followed by the
    // number itself.
    const MappingCase cases[] = {
        {"ENOENT", ENOENT, false, "The specified file was not found"},
        {"ENOENT, folder missing", ENOENT, true, "Invalid file name - %s"},
        {"ENOTDIR", ENOTDIR, true, "Invalid file name - %s"},
        {"EMFILE", EMFILE, false, "Too many open files"},
        {"ENFILE", ENFILE, false, "Too many open files"},
        {"EACCES", EACCES, false, "File access denied"},
        {"EPERM (an immutable file)", EPERM, false, "File access denied"},
        {"EROFS", EROFS, false, "File access denied"},
        {"EISDIR", EISDIR, false, "File access denied"},
        {"ENOSPC", ENOSPC, false, "Disk full"},
#ifdef EDQUOT
        {"EDQUOT", EDQUOT, false, "Disk full"},
#endif
        {"EFBIG (past the file size limit)", EFBIG, false, "File too large"},
        {"EIO", EIO, false, "I/O error 5"},
        {"EBUSY", EBUSY, false, "I/O error 16"},
    };
    for (const MappingCase &c : cases) {
        CAPTURE(c.what);
        // The text comes from the kind, and the number is used only where the kind has no text of
        // its own.
        CHECK(skel::fileErrorText(skel::fileErrorKindForErrno(c.number, c.folderMissing), c.number) == c.text);
    }
}

#ifndef _WIN32 // where the system's words end in a full stop and a line break, which the line drops
TEST_CASE("a line for the terminal gives the system's own words beside a bare error number")
{
    // The error holds the full path and the name shown to the user; the line uses the shown name.
    const skel::FileError error(FileErrorKind::Other, EIO, "/game/game_3/base.dat", "game_3/base.dat");
    // A kind with no text of its own adds the system's message in parentheses after the number; a
    // kind with its own text, such as Disk full, gives only that text.
    CHECK(skel::fileErrorLine(error) ==
          "game_3/base.dat: I/O error " + std::to_string(EIO) + " (" + std::system_category().message(EIO) + ").");
    const skel::FileError full(FileErrorKind::DiskFull, ENOSPC, "/game/game_3/base.dat", "game_3/base.dat");
    CHECK(skel::fileErrorLine(full) == "game_3/base.dat: Disk full.");
}
#endif

// The codes are given as numbers, so this mapping is tested on every platform, not only on
// Windows.
TEST_CASE("Windows error codes map to the program's error texts")
{
    const MappingCase cases[] = {
        {"ERROR_FILE_NOT_FOUND", 2, false, "The specified file was not found"},
        {"ERROR_PATH_NOT_FOUND", 3, false, "Invalid file name - %s"},
        {"ERROR_TOO_MANY_OPEN_FILES", 4, false, "Too many open files"},
        {"ERROR_ACCESS_DENIED", 5, false, "File access denied"},
        {"ERROR_SHARING_VIOLATION (the game holds the file)", 32, false, "File access denied"},
        {"ERROR_LOCK_VIOLATION", 33, false, "File access denied"},
        {"ERROR_HANDLE_DISK_FULL", 39, false, "Disk full"},
        {"ERROR_DISK_FULL", 112, false, "Disk full"},
        {"ERROR_INVALID_HANDLE", 6, false, "I/O error 6"},
        {"ERROR_CRC (a bad sector)", 23, false, "I/O error 23"},
        {"ERROR_ALREADY_EXISTS", 183, false, "I/O error 183"},
    };
    // folderMissing is not passed: the Windows codes themselves tell a missing path, 3, from a
    // missing file, 2.
    for (const MappingCase &c : cases) {
        CAPTURE(c.what);
        CHECK(skel::fileErrorText(skel::fileErrorKindForWindowsError(c.number), c.number) == c.text);
    }
}

TEST_CASE("real failures are reported by kind, with the file's name")
{
    TempDir dir;
    writeBytes(dir / "short.dat", ByteVector(10, 7));
    fs::create_directory(dir / "folder.dat");
    // doctest runs the test case from the top once for each SUBCASE, so every subcase starts with
    // its own fresh folder holding a 10-byte file and a folder named like a file.
    const skel::GameFolder game(dir.path());

    SUBCASE("a missing file")
    {
        const auto error = errorOf([&] { skel::GameFile::openExisting(game.file("absent.dat")); });
        CHECK(error.kind() == FileErrorKind::FileNotFound);
        // The error names the file by its path relative to the game folder.
        CHECK(error.name() == "absent.dat");
    }
    SUBCASE("a missing folder")
    {
        const auto error = errorOf([&] { skel::GameFile::openExisting(game.file("nofolder/absent.dat")); });
        CHECK(error.kind() == FileErrorKind::PathNotFound);
        // replaceFile does not make a missing folder; it fails the same way as opening.
        CHECK(errorOf([&] {
                  skel::replaceFile(game.file("nofolder/new.dat"), {1, 2});
              }).kind() == FileErrorKind::PathNotFound);
    }
    SUBCASE("a read past the end")
    {
        const auto error = errorOf([&] {
            skel::GameFile file = skel::GameFile::openExisting(game.file("short.dat"));
            std::uint8_t buffer[11];
            // Asking for 11 bytes of a 10-byte file fails with its own kind rather than returning
            // fewer bytes.
            file.read(buffer, sizeof buffer);
        });
        CHECK(error.kind() == FileErrorKind::ReadBeyondEnd);
        CHECK(error.text() == "Read beyond end of file");
    }
    SUBCASE("a folder where a game file should be is refused for reading and for writing")
    {
        CHECK(errorOf([&] { skel::GameFile::openExisting(game.file("folder.dat")); }).kind() ==
              FileErrorKind::AccessDenied);
        CHECK(errorOf([&] { skel::replaceFile(game.file("folder.dat"), {1}); }).kind() == FileErrorKind::AccessDenied);
        CHECK(errorOf([&] { skel::GameFile::openToPatch(game.file("folder.dat")); }).kind() ==
              FileErrorKind::AccessDenied);
        // The refusals leave the folder in place, so replaceFile did not remove it to put a file
        // there.
        CHECK(fs::is_directory(dir / "folder.dat"));
    }
    SUBCASE("a file where a folder should be")
    {
        const auto error = errorOf([&] { skel::makeFolder(skel::GamePath(dir / "short.dat", "short.dat")); });
        CHECK(error.kind() == FileErrorKind::PathNotFound);
        // Nothing is created, and the file in the way keeps its bytes.
        CHECK(readBytes(dir / "short.dat") == ByteVector(10, 7));
    }
}

TEST_CASE("a device in a game file's place is refused, never opened")
{
#ifdef _WIN32
    // Windows gives these names to devices in every folder.
    const char *devices[] = {"NUL", "nul.dat", "COM1", "CON", "LPT1.txt", "AUX"};
#else
    // An absolute right-hand side makes `dir / device` that absolute path itself, so these name
    // the system's real devices.
    const char *devices[] = {"/dev/null", "/dev/zero", "/dev/tty"};
#endif
    TempDir dir;
    for (const char *device : devices) {
        CAPTURE(device);
        const skel::GamePath path(dir / device, device);
        // All three ways of opening refuse a device the same way, as access denied.
        CHECK(errorOf([&] { skel::GameFile::openExisting(path); }).kind() == FileErrorKind::AccessDenied);
        CHECK(errorOf([&] { skel::GameFile::openToPatch(path); }).kind() == FileErrorKind::AccessDenied);
        CHECK(errorOf([&] { skel::replaceFile(path, {1}); }).kind() == FileErrorKind::AccessDenied);
    }
}

TEST_CASE("the seam fails the chosen step with the platform's error, reported by kind")
{
    TempDir dir;
    writeBytes(dir / "a.dat", {1, 2, 3, 4});
    const skel::GamePath path(dir / "a.dat", "a.dat");
    const FileErrorKind kinds[] = {FileErrorKind::FileNotFound, FileErrorKind::TooManyOpenFiles,
                                   FileErrorKind::AccessDenied, FileErrorKind::DiskFull, FileErrorKind::Other};
    for (const FileErrorKind kind : kinds) {
        // Faults hooks each file step while it lives: a non-zero return fails that step with that
        // number and zero lets it run, so here only Open fails.
        Faults faults(
            [&](FileStep step, const fs::path &) { return step == FileStep::Open ? platformError(kind) : 0; });
        const auto error = errorOf([&] { skel::GameFile::openExisting(path); });
        CHECK(error.kind() == kind);
        // The error keeps the platform's number, not only the kind.
        CHECK(error.number() == platformError(kind));
        // The reported text ends in a full stop that the error's own text leaves out.
        CHECK(error.text() + "." == reportedText(kind));
    }
    Faults shortRead([](FileStep step, const fs::path &) { return step == FileStep::Read ? skel::ShortRead : 0; });
    // ShortRead returned from the read step comes out as ReadBeyondEnd.
    CHECK(errorOf([&] { skel::readGameFile(path); }).kind() == FileErrorKind::ReadBeyondEnd);

    SUBCASE("a failed seek, and the seeks after the fault is gone")
    {
        skel::GameFile file = skel::GameFile::openExisting(path);
        {
            // The fault lasts only for this block and ends when `seek` is destroyed.
            Faults seek([](FileStep step, const fs::path &) {
                return step == FileStep::Seek ? platformError(FileErrorKind::Other) : 0;
            });
            const auto error = errorOf([&] { file.seek(2); });
            CHECK(error.kind() == FileErrorKind::Other);
            CHECK(error.text() + "." == reportedText(FileErrorKind::Other));
        }
        // After the fault is gone the same open file seeks and reads normally, so the failed seek
        // left it usable; byte 3 lies at offset 2 of {1, 2, 3, 4}.
        file.seek(2);
        std::uint8_t byte = 0;
        file.read(&byte, 1);
        CHECK(byte == 3);
    }
}

TEST_CASE("a failed replace leaves the old file or the new one, never a broken one, and no temporary file")
{
    const struct {
        FileStep step;
        bool renamed; // the new file is in place when the step fails
    } steps[] = {
        {FileStep::Create, false}, {FileStep::Write, false},  {FileStep::Sync, false},
        {FileStep::Close, false},  {FileStep::Rename, false}, {FileStep::SyncFolder, true},
    };
    // Old and new contents differ in length, 5000 and 3000 bytes, so a partly written replace
    // would show in the file's size as well as its bytes.
    const ByteVector before = pattern(5000, 1);
    const ByteVector after = pattern(3000, 2);
    // Every step is failed with each of three kinds in a fresh folder, eighteen runs; only a
    // failed SyncFolder comes after the rename, so only then is the new file in place.
    for (const auto &c : steps) {
        for (const FileErrorKind kind : {FileErrorKind::DiskFull, FileErrorKind::AccessDenied, FileErrorKind::Other}) {
            CAPTURE(int(c.step));
            CAPTURE(int(kind));
            TempDir dir;
            writeBytes(dir / "game_1/soldier.dat", before);
            const skel::GamePath path(dir / "game_1/soldier.dat", "game_1/soldier.dat");
            Faults faults([&](FileStep step, const fs::path &) { return step == c.step ? platformError(kind) : 0; });
            const auto error = errorOf([&] { skel::replaceFile(path, after); });
            CHECK(error.text() + "." == reportedText(kind));
            CHECK(error.name() == "game_1/soldier.dat");
            CHECK(readBytes(path) == (c.renamed ? after : before));
            CHECK(temporaries(dir.path()).empty());
            // The soldier file is the only file left in the folder.
            CHECK(snapshot(dir.path()).size() == 1);
        }
    }
}

TEST_CASE("a replace makes a new file, and replaces an old one whole at any length")
{
    TempDir dir;
    const skel::GamePath path(dir / "up.dat", "up.dat");
    // The first replace makes a file that did not exist; the later ones shrink it to 10 bytes and
    // then to none, so no tail of a longer old file survives.
    skel::replaceFile(path, pattern(1392, 3));
    CHECK(readBytes(path) == pattern(1392, 3));
    skel::replaceFile(path, pattern(10, 4));
    CHECK(readBytes(path) == pattern(10, 4));
    skel::replaceFile(path, {});
    CHECK(readBytes(path).empty());
    CHECK(temporaries(dir.path()).empty());
}

TEST_CASE("a patch writes its bytes in place and never changes the length")
{
    TempDir dir;
    const ByteVector original = pattern(148, 5);
    writeBytes(dir / "liglob.dat", original);
    const skel::GamePath path(dir / "liglob.dat", "liglob.dat");

    skel::GameFile file = skel::GameFile::openToPatch(path);
    // Bytes 144 to 147 are the last four of the 148-byte file, so this write ends exactly at the
    // end and is allowed.
    file.seek(144);
    const std::uint8_t tail[4] = {9, 8, 7, 6};
    file.write(tail, 4);
    file.seek(146);
    // From 146, four bytes would end at 150, past the 148-byte end; the write is refused whole, as
    // the expected bytes show: offsets 146 and 147 keep 7 and 6 from the first write, not 9 and 8.
    CHECK(errorOf([&] { file.write(tail, 4); }).kind() == FileErrorKind::ReadBeyondEnd);
    file.close();
    ByteVector expected = original;
    std::copy(tail, tail + 4, expected.begin() + 144);
    CHECK(readBytes(dir / "liglob.dat") == expected);

    SUBCASE("a failed flush or write of a patch is reported")
    {
        // The write, the flush to disk and the close are each failed in turn; the file keeps its
        // length in every case.
        for (const FileStep failing : {FileStep::Write, FileStep::Sync, FileStep::Close}) {
            CAPTURE(int(failing));
            Faults faults([&](FileStep step, const fs::path &) {
                return step == failing ? platformError(FileErrorKind::DiskFull) : 0;
            });
            const auto error = errorOf([&] {
                skel::GameFile patch = skel::GameFile::openToPatch(path);
                patch.write(tail, 4);
                patch.close();
            });
            CHECK(error.kind() == FileErrorKind::DiskFull);
            CHECK(readBytes(dir / "liglob.dat").size() == original.size());
        }
    }
}

TEST_CASE("a copy keeps every byte, never replaces a file, and leaves nothing when it fails")
{
    TempDir dir;
    // Zero blocks between data, as a sparse copy writes them.
    ByteVector source = pattern(3 << 20, 6);
    // 3 MiB of data with the middle MiB zeroed, so the copy must keep a run of zero blocks between
    // data.
    std::fill(source.begin() + (1 << 20), source.begin() + (2 << 20), 0);
    writeBytes(dir / "big.dat", source);
    const skel::GamePath from(dir / "big.dat", "big.dat");
    const skel::GamePath to(dir / "copy.dat", "copy.dat");
    {
        skel::GameFile file = skel::GameFile::openExisting(from);
        // The copy reads from the open file, not from a path.
        skel::copyToNewFile(file, to);
        file.close();
    }
    CHECK(readBytes(dir / "copy.dat") == source);

    SUBCASE("onto an existing file")
    {
        // A file already at the target is refused with the kind Other and keeps its own bytes.
        writeBytes(dir / "copy.dat", {1, 2, 3});
        skel::GameFile file = skel::GameFile::openExisting(from);
        const auto error = errorOf([&] { skel::copyToNewFile(file, to); });
        CHECK(error.kind() == FileErrorKind::Other);
        CHECK(error.name() == "copy.dat");
        CHECK(readBytes(dir / "copy.dat") == ByteVector{1, 2, 3});
    }
    SUBCASE("at each step")
    {
        for (const FileStep failing :
             {FileStep::Create, FileStep::Read, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
            CAPTURE(int(failing));
            // The copy made above exists again on each pass, since doctest reruns the code before
            // the subcase, so it is removed first; otherwise every copy would fail as one onto an
            // existing file.
            fs::remove(dir / "copy.dat");
            Faults faults([&](FileStep step, const fs::path &) {
                return step == failing ? platformError(FileErrorKind::DiskFull) : 0;
            });
            skel::GameFile file = skel::GameFile::openExisting(from);
            CHECK(errorOf([&] { skel::copyToNewFile(file, to); }).kind() == FileErrorKind::DiskFull);
            // A copy that fails at any step, the rename included, leaves no file at the target.
            CHECK_FALSE(fs::exists(dir / "copy.dat"));
        }
    }
    // Runs after each subcase too, since doctest goes through the whole case on each pass.
    CHECK(temporaries(dir.path()).empty());
}

#ifndef _WIN32
TEST_CASE("a replace and a copy keep the old file's permissions, whether or not the replace went through")
{
    TempDir dir;
    // The mask keeps only the permission bits, so the comparison ignores any other bits of the
    // status.
    const auto mode = [&](const char *name) { return fs::status(dir / name).permissions() & fs::perms::mask; };
    using fs::perms;

    writeBytes(dir / "x.dat", pattern(5000, 1));
    fs::permissions(dir / "x.dat", perms::owner_read | perms::owner_write | perms::others_read);
    skel::replaceFile(skel::GamePath(dir / "x.dat", "x.dat"), ByteVector(12, 1));
    CHECK(readBytes(dir / "x.dat") == ByteVector(12, 1));
    // The file is replaced with new bytes yet keeps its old mode.
    CHECK(mode("x.dat") == (perms::owner_read | perms::owner_write | perms::others_read));

    writeBytes(dir / "obdata.dat", pattern(300, 7));
    fs::permissions(dir / "obdata.dat", perms::owner_read | perms::owner_write | perms::group_read);
    // Failing at any step, before or after the rename, leaves the old mode on the file that stands
    // under the name.
    for (const FileStep failing :
         {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename, FileStep::SyncFolder}) {
        CAPTURE(int(failing));
        Faults faults([&](FileStep step, const fs::path &) {
            return step == failing ? platformError(FileErrorKind::DiskFull) : 0;
        });
        CHECK(errorOf([&] {
                  skel::replaceFile(skel::GamePath(dir / "obdata.dat", "obdata.dat"), ByteVector(4320, 0x5A));
              }).kind() == FileErrorKind::DiskFull);
        CHECK(mode("obdata.dat") == (perms::owner_read | perms::owner_write | perms::group_read));
    }

    writeBytes(dir / "save.dat", pattern(3000, 5));
    fs::permissions(dir / "save.dat", perms::owner_read | perms::owner_write);
    {
        skel::GameFile source = skel::GameFile::openExisting(skel::GamePath(dir / "save.dat", "save.dat"));
        skel::copyToNewFile(source, skel::GamePath(dir / "copy.dat", "copy.dat"));
    }
    CHECK(readBytes(dir / "copy.dat") == pattern(3000, 5));
    // A new copy takes its source's mode.
    CHECK(mode("copy.dat") == (perms::owner_read | perms::owner_write));
    CHECK(temporaries(dir.path()).empty());
}
#endif

TEST_CASE("a game folder of any name: paths are the platform's own (UTF-16 on Windows)")
{
    // TempDir's name and the folder inside it hold letters outside ASCII, so every path below does
    // too.
    TempDir dir(u8"skelvane-test-Spielstände-ñ-");
    const fs::path folder = dir.path() / fs::path(u8"Sauvegardes é");
    writeBytes(folder / "game_1/base.dat", pattern(100, 7));
    // The folder's name as the companion is given it: UTF-8 text.
    const std::u8string name = folder.u8string();
    // pathFromUtf8 turns UTF-8 bytes into the platform's own path, UTF-16 on Windows; the u8string
    // is copied byte for byte into a std::string to call it.
    const skel::GameFolder game(skel::pathFromUtf8(std::string(name.begin(), name.end())));
    const skel::GamePath path = game.file("game_1/base.dat");
    CHECK(skel::readGameFile(path) == pattern(100, 7));
    skel::replaceFile(path, pattern(50, 8));
    CHECK(readBytes(folder / "game_1/base.dat") == pattern(50, 8));
    const auto error = errorOf([&] { skel::readGameFile(game.file("game_1/absent.dat")); });
    // The message names the path as UTF-8 text.
    CHECK(error.path().find("Sauvegardes \xc3\xa9") != std::string::npos);
}

TEST_CASE("names are matched ignoring case, and keep the name found")
{
    TempDir dir;
    writeBytes(dir / "GAME_4/SOLDIER.DAT", pattern(68, 9));
    const skel::GameFolder game(dir.path());
    // The lower-case name finds the upper-case file, even where the system's names are case
    // sensitive.
    const skel::GamePath path = game.file("game_4/soldier.dat");
    CHECK(skel::readGameFile(path) == pattern(68, 9));
    skel::replaceFile(path, pattern(68, 10));
    // Replaced under its own name: no second file of another case appears.
    const auto files = snapshot(dir.path());
    // Exactly one file: the replace wrote under the name it found.
    REQUIRE(files.size() == 1);
    CHECK(files.begin()->first == "GAME_4/SOLDIER.DAT");
    CHECK(files.begin()->second == pattern(68, 10));
}

TEST_CASE("a link is written through to its target and stays a link")
{
    TempDir dir;
    writeBytes(dir / "real/base.dat", pattern(40, 11));
    fs::create_directory(dir / "game_1");
    std::error_code ec;
    // The error_code form reports failure instead of throwing, so a system that cannot make links
    // skips the test.
    fs::create_symlink(dir / "real/base.dat", dir / "game_1/base.dat", ec);
    if (ec) {
        skipBecause("links", "this system makes no symbolic links here (" + ec.message() +
                                 "); on Windows that takes a privilege or developer mode");
        return;
    }
    const skel::GamePath path(dir / "game_1/base.dat", "game_1/base.dat");
    CHECK(skel::readGameFile(path) == pattern(40, 11));
    // The replace writes the link's target, and the link itself stays.
    skel::replaceFile(path, pattern(40, 12));
    CHECK(fs::is_symlink(dir / "game_1/base.dat"));
    CHECK(readBytes(dir / "real/base.dat") == pattern(40, 12));
    CHECK(temporaries(dir.path()).empty());

    fs::remove(dir / "real/base.dat");
    // With the target gone the link still counts as an entry, yet a replace through it fails as
    // FileNotFound and does not make the target again.
    CHECK(skel::entryExists(dir / "game_1/base.dat"));
    CHECK(errorOf([&] { skel::replaceFile(path, {1}); }).kind() == FileErrorKind::FileNotFound);
    CHECK_FALSE(fs::exists(dir / "real/base.dat"));
}

// The game reads its files while it runs. A reader that holds the file open keeps its
// own view; the write either lands whole or is refused, and the file is never broken.
TEST_CASE("a file the game holds open for reading is replaced whole or refused")
{
    TempDir dir;
    // Same length, different bytes, so only the bytes tell which content a reader sees.
    const ByteVector before = pattern(17000, 13);
    const ByteVector after = pattern(17000, 14);
    writeBytes(dir / "game_1/soldier.dat", before);
    const skel::GamePath path(dir / "game_1/soldier.dat", "game_1/soldier.dat");

    // As the game's C library opens a file for reading.
    std::ifstream held(dir / "game_1/soldier.dat", std::ios::binary);
    REQUIRE(held.good());
    char first[100];
    // The reader takes its first 100 bytes before the replace and reads the rest after it.
    held.read(first, sizeof first);
    // Either outcome is allowed: the replace lands whole and the file holds the new bytes, or it
    // is refused as access denied and the old bytes stay.
    try {
        skel::replaceFile(path, after);
        CHECK(readBytes(path) == after);
    } catch (const skel::FileError &error) {
        CHECK(error.text() == "File access denied");
        CHECK(readBytes(path) == before);
    }
    CHECK(temporaries(dir.path()).empty());
    // The reader goes on reading the file as it opened it.
    ByteVector seen(first, first + sizeof first);
    seen.insert(seen.end(), std::istreambuf_iterator<char>(held), std::istreambuf_iterator<char>());
    // Both halves together must be the old content, so the reader never sees a mix of the two.
    CHECK(seen == before);
}

TEST_CASE("a game that holds a file open and shares no writing makes the write fail as access denied")
{
#ifdef _WIN32
    TempDir dir;
    const ByteVector before = pattern(148, 15);
    writeBytes(dir / "liglob.dat", before);
    const skel::GamePath path(dir / "liglob.dat", "liglob.dat");
    // The handle shares reading only, so any opening for writing is refused while it lives.
    const HANDLE game = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(game != INVALID_HANDLE_VALUE);
    // Reading goes on beside the game; a patch or a replace is refused.
    skel::GameFile read = skel::GameFile::openExisting(path);
    read.close();
    const auto patch = errorOf([&] { skel::GameFile::openToPatch(path); });
    CHECK(patch.text() == "File access denied");
    // Windows reports a sharing violation, which maps to access denied.
    CHECK(patch.number() == skel::WindowsError::SharingViolation);
    const auto replace = errorOf([&] { skel::replaceFile(path, pattern(148, 16)); });
    CHECK(replace.text() == "File access denied");
    ::CloseHandle(game);
    // After the game's handle is closed the file still holds its first bytes, and no temporary
    // file is left.
    CHECK(readBytes(path) == before);
    CHECK(temporaries(dir.path()).empty());
#else
    skipBecause("a file held without shared writing", "POSIX systems have no share modes: a reader blocks no writer");
#endif
}
