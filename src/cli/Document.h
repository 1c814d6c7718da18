#pragma once
// The companion's documents: a save slot or the fixed game values as JSON with names a
// player understands, made from the files' bytes, and applied back onto them. Every
// field comes from the core's field tables, so the document takes exactly what the
// window's fields take.

#include "cli/DocumentInput.h"
#include "core/FieldTables.h"
#include "core/GameFolder.h"
#include "core/StagedWrite.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class DocumentKind { Slot, Fixed };

// One file a document is made from: its bytes as read, or a part of them (the span of
// the executable that holds its tables, starting at `start`).
struct FileBytes {
    std::string name; // as the messages name it: "game_3/soldier.dat"
    std::vector<std::uint8_t> bytes;
    std::uint64_t start = 0;
    std::string relative{}; // the name the run remembers its read by, which a write takes
};

// How a part of a document sits in it: one value ("funds"), one record, // a table of records keyed by row
// ("soldiers"), or the game's date, shown as people count months and weekdays, with the year of "saveinfo.dat".
enum class PartForm { Value, Record, Table, Date };

struct PartSpec {
    std::string_view key;
    std::string_view what; // one row of it, in a player's words: "soldier"
    std::size_t file;      // index of its file in the document's file list
    PartForm form;
    std::uint64_t offset; // of the first record, in the file
    std::uint32_t recordSize;
    std::uint16_t count;
    std::span<const skel::FieldSpec> fields;
    std::span<const std::string_view> rowNames{};      // none: rows are numbered from 1
    bool namesFromRecords = false;                     // rows named by their own "name" field
    std::span<const std::uint64_t> rowOffsets{};       // rows that lie apart (the radar ranges)
    std::uint64_t minimumFileLength = 0;               // a shorter file has no such part
    bool (*unusedRow)(const std::uint8_t *) = nullptr; // rows the game counts as no record
    bool editableName = false;                         // names the window shows only, changed here
};

struct FileSpec {
    std::string_view name; // "soldier.dat", relative to the slot folder or the game folder
};

std::span<const FileSpec> documentFiles(DocumentKind kind);
std::span<const PartSpec> documentParts(DocumentKind kind);
// The part of a document of `kind` by its key, or none.
const PartSpec *findPart(DocumentKind kind, std::string_view key);

// What a document holds, told by its parts' keys: a save slot's, the fixed game
// values', or none when it names no part of either. Throws DocumentRefused for one that
// names parts of both.
std::optional<DocumentKind> documentKind(const Json &document);
// "a save slot" or "the fixed game values".
std::string kindWords(DocumentKind kind);

// The files a document is made from, those that are there.
struct Source {
    DocumentKind kind = DocumentKind::Slot;
    std::string label; // how the user named it
    std::vector<std::optional<FileBytes>> files;
    std::optional<int> year; // from the slot's "saveinfo.dat", which is never written
};

// Reads a slot of the game folder: every file must be there. The run remembers what
// it read, for the write's comparison.
Source readSlot(skel::GameFolder &folder, int slot);
// Reads the files of a slot that a folder holds (a backup's game_3 may hold some only) by
// the same load as readSlot, the year included. Throws FileError for a file that is there
// but cannot be read, and when none is there.
Source readSlotFolder(const std::filesystem::path &folder, const std::string &label);
// How many of its files a source holds.
std::size_t heldFiles(const Source &source);
// Reads the fixed values the folder's edition lets the program read, remembered as
// readSlot's are.
Source readFixed(skel::GameFolder &folder);

// Which rows of a table a document holds: the records the game uses, or all of them
// (the unused soldiers after the roster's end, the bases after the last one).
enum class Records { Used, All };

// The document of a source: every part whose file is there.
Json exportDocument(const Source &source, Records records = Records::Used);

// The keys of the rows of a table that the game counts as no record (none for a part
// without such rows, or whose file the source lacks).
std::vector<std::string> unusedRowKeys(const Source &source, const PartSpec &part);

// Throws DocumentRefused when a document gives a number where a name is expected (a
// number that stands for an item of a list), as an import would refuse it.
void refuseNumbersForNames(const Json &document, DocumentKind kind);

// The JSON Schema of the documents of a kind.
Json documentSchema(DocumentKind kind);

// Applies a document onto the source's bytes. Every value that differs from the file's
// is checked against its field's limits; each problem is named by its JSON path. The
// bytes change only when there is no problem at all.
std::vector<std::string> importDocument(const Json &document, Source &source);

// The game files of a source whose bytes differ from another's, by file index.
std::vector<std::size_t> changedFiles(const Source &before, const Source &after);

// Writes the changed files into the game folder through the core's write of changed
// files (skel::writeChangedFiles), under the names they were read from. A file that
// vanished or changed since it was read stops it before any file is written
// (skel::ChangedOnDisk). Throws FileError with its outcome when a step fails.
void writeSource(skel::GameFolder &folder, const Source &before, const Source &after);

// Writes a document as indented JSON, with arrays of plain values on one line.
void writeJson(std::ostream &out, const Json &value);

// The keys of a table's rows or a list's entries: their names, except that names which
// repeat (and empty names) give the row's number instead.
std::vector<std::string> rowKeys(std::span<const std::string_view> names, int firstNumber);

// The text a row of a part is called by in messages: "soldier 5 Leonid Kolotov".
std::string rowTitle(const PartSpec &part, const std::string &key, const Json &row);

} // namespace cli
