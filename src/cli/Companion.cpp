#include "cli/Companion.h"

#include "cli/Diff.h"
#include "cli/Document.h"
#include "cli/DocumentInput.h"
#include "cli/Output.h"
#include "core/BackupRuns.h"
#include "core/FileBounds.h"
#include "core/GameEdition.h"
#include "core/GameText.h"
#include "core/SlotCheck.h"
#include "core/SlotData.h"
#include "core/StagedWrite.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace cli {
namespace {

constexpr const char *ProgramName = "skelvane-cli";

// A refusal with a message of the companion's own, not a file step's.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string fileErrorMessage(const skel::FileError &error)
{
    return skel::fileErrorLine(error);
}

// The commands, as the help lists them.
constexpr std::array<const char *, 8> CommandNames = {"slots", "export", "import",  "diff",
                                                      "check", "schema", "backups", "restore"};

std::string commandList()
{
    std::string list;
    for (const char *name : CommandNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

struct Context {
    std::ostream &out;
    std::ostream &err;
    std::istream &in;
    std::filesystem::path gameDir;

    int fail(const std::string &message) const
    {
        err << ProgramName << ": " << escaped(message) << '\n';
        return ExitError;
    }

    // The game folder, refused when it holds neither edition's executable.
    skel::GameFolder game() const
    {
        skel::GameFolder folder(gameDir);
        if (skel::checkEdition(folder).edition != skel::Edition::None)
            return folder;
        // The game one folder down, where digital editions install it, as the launcher finds it;
        // of several games there, none is taken for the player.
        const std::vector<std::filesystem::path> below = skel::gameFoldersBelow(gameDir);
        if (below.size() == 1)
            return skel::GameFolder(below.front());
        if (below.size() > 1)
            throw Refusal(skel::severalGamesText(gameDir.string(), below) + "; give one with --game");
        throw Refusal(gameDir.string() + ": no game here (neither \"" + std::string(skel::GameExecutableName) +
                      "\" nor " + std::string(skel::DosExecutableName) +
                      "); run in the game folder or give --game DIR");
    }
};

// A slot number 1 to 10 written as such, or none.
std::optional<int> slotNumber(const std::string &text)
{
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int slot = std::stoi(text);
    if (slot < skel::FirstSlot || slot > skel::LastSlot)
        return std::nullopt;
    return slot;
}

int requireSlot(const std::string &text)
{
    if (const auto slot = slotNumber(text))
        return *slot;
    throw Refusal("\"" + text + "\" is no save slot: give a number from 1 to 10");
}

// True when the slot list shows the slot as "Empty".
bool listedEmpty(const skel::GameFolder &folder, int slot)
{
    try {
        return !skel::readSlotTitle(folder, slot);
    } catch (const skel::FileError &) {
        return false;
    }
}

std::string emptySlot(int slot)
{
    return "slot " + std::to_string(slot) + " is empty";
}

// Slot files under two spellings: the command goes on with the one it names.
void warnOfSpellings(const Context &context, const skel::GameFolder &folder, int slot)
{
    for (const skel::SlotFinding &finding : skel::checkSlotSpellings(folder, slot))
        context.err << ProgramName << ": warning: " << escaped(finding.text) << '\n';
}

bool isStandardStream(const std::string &name)
{
    return name == "-";
}

std::string readText(const Context &context, const std::string &name)
{
    std::optional<std::string> text;
    if (isStandardStream(name)) {
        text = readBounded(context.in);
    } else {
        std::ifstream file(skel::pathFromUtf8(name), std::ios::binary);
        if (!file)
            throw Refusal(name + ": cannot be read");
        text = readBounded(file);
    }
    if (!text)
        throw Refusal(name + ": /: larger than " + DocumentLimitText +
                      ", more than any document holds; nothing was read past that");
    // The JSON reader would stop at a zero byte and take the document before it for all of it.
    if (const auto zero = text->find('\0'); zero != std::string::npos)
        throw Refusal(name + ": /: a zero byte at byte " + std::to_string(zero) +
                      " (counted from 0), which no JSON document holds");
    return std::move(*text);
}

// A JSON document from a file (or standard input for "-").
Json readDocument(const Context &context, const std::string &name)
{
    const std::string text = readText(context, name);
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }))
        throw Refusal(name + ": /: the file is empty; expected a JSON object");
    try {
        return parseDocument(text);
    } catch (const DocumentRefused &refused) {
        throw Refusal(name + ": " + refused.what());
    }
}

std::string editionLine(const skel::GameFolder &folder)
{
    const skel::EditionCheck check = skel::checkEdition(folder);
    const auto size = [&] {
        return check.executableSize ? std::to_string(*check.executableSize) + " bytes" : std::string("size unknown");
    };
    switch (check.edition) {
    case skel::Edition::Gold: {
        std::string line = "Gold edition: " + folder.file(skel::GameExecutableName).name() + ", " + size();
        if (!check.knownBuild())
            line += "; warning: not the known build of " + std::to_string(skel::GoldExecutableSize) +
                    " bytes, whose tables lie at the offsets the program uses";
        return line;
    }
    case skel::Edition::Dos:
        return "DOS edition: " + folder.file(skel::DosExecutableName).name() + ", " + size() +
               "; its fixed values are not known, only the object file and the save slots";
    case skel::Edition::None:
        break;
    }
    return "No game executable: neither " + std::string(skel::GameExecutableName) + " nor " +
           std::string(skel::DosExecutableName) + " is here";
}

int commandSlots(const Context &context)
{
    const skel::GameFolder folder = context.game();
    context.out << escaped(editionLine(folder)) << '\n';
    int status = ExitOk;
    for (int slot = skel::FirstSlot; slot <= skel::LastSlot; ++slot) {
        try {
            context.out << escaped(skel::slotLabel(slot, skel::readSlotTitle(folder, slot))) << '\n';
        } catch (const skel::FileError &error) {
            status = context.fail(fileErrorMessage(error));
        }
    }
    return status;
}

Source readTarget(const Context &context, skel::GameFolder &folder, const std::string &target)
{
    if (target == "fixed")
        return readFixed(folder);
    const int slot = requireSlot(target);
    warnOfSpellings(context, folder, slot);
    try {
        return readSlot(folder, slot);
    } catch (const skel::FileError &) {
        if (listedEmpty(folder, slot))
            throw Refusal(emptySlot(slot));
        throw;
    }
}

// The records of a slot file for the check, or none when the file is not there.
template <typename Record, std::size_t N>
std::optional<std::array<Record, N>> readCheckedTable(const skel::GameFolder &folder, int slot,
                                                      const skel::SlotFile &file, bool required)
{
    const skel::GamePath path = folder.file(skel::slotFilePath(slot, file.name));
    if (!required && !skel::entryExists(path))
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = skel::readGameFile(path);
    if (bytes.size() < Record::Size * N)
        skel::refuseReadBeyondEnd(path);
    std::array<Record, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = skel::recordFrom<Record>(bytes.data() + i * Record::Size);
    return table;
}

// The findings of one slot, each with what it is about as a player reads it.
struct PlacedFinding {
    skel::SlotFinding finding;
    std::string place;
};

std::vector<PlacedFinding> checkOneSlot(const skel::GameFolder &folder, int slot)
{
    using skel::BaseRecord, skel::SoldierRecord, skel::ContainedAlienRecord;
    if (!skel::entryExists(folder.file(skel::slotFilePath(slot, skel::BaseFile.name))) && listedEmpty(folder, slot))
        throw Refusal(emptySlot(slot));
    const auto bases = readCheckedTable<BaseRecord, skel::BaseFile.count>(folder, slot, skel::BaseFile, true);
    // A slot folder that holds only some of the files gets the checks those files allow.
    const auto soldiers =
        readCheckedTable<SoldierRecord, skel::SoldierFile.count>(folder, slot, skel::SoldierFile, false);
    const auto aliens = readCheckedTable<ContainedAlienRecord, skel::ContainedAlienFile.count>(
        folder, slot, skel::ContainedAlienFile, false);
    skel::SlotRecordsView records{*bases, {}, {}};
    if (soldiers)
        records.soldiers = *soldiers;
    if (aliens)
        records.aliens = *aliens;
    std::vector<skel::SlotFinding> findings = skel::checkSlotSpellings(folder, slot);
    for (skel::SlotFinding &finding : skel::checkSlot(records, skel::readSlotPlaces(folder, slot)))
        findings.push_back(std::move(finding));
    std::vector<PlacedFinding> placed;
    for (skel::SlotFinding &finding : findings) {
        std::string place = skel::findingPlace(finding, records);
        placed.push_back({std::move(finding), std::move(place)});
    }
    return placed;
}

void printFindings(std::ostream &out, int slot, const std::vector<PlacedFinding> &findings)
{
    for (const PlacedFinding &placed : findings)
        out << escaped("Game " + std::to_string(slot) + (placed.place.empty() ? "" : ", " + placed.place) + ": " +
                       placed.finding.text)
            << '\n';
}

int commandExport(const Context &context, const std::string &target, bool all)
{
    skel::GameFolder folder = context.game();
    const Source source = readTarget(context, folder, target);
    writeJson(context.out, exportDocument(source, all ? Records::All : Records::Used));
    return ExitOk;
}

// The problems of a refused document that an import prints, a screenful.
constexpr std::size_t MostProblemsShown = 20;

// "999,980"
std::string withThousands(std::size_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

void printLines(std::ostream &out, const std::vector<DiffLine> &lines)
{
    for (const DiffLine &line : lines)
        out << escaped(line.text) << '\n';
}

int commandImport(const Context &context, const std::string &target, const std::string &file, bool dryRun)
{
    skel::GameFolder folder = context.game();
    const Json document = readDocument(context, file);
    Source before = readTarget(context, folder, target);
    Source after = before;
    auto problems = importDocument(document, after);
    if (!problems.empty()) {
        // A screenful, so that a document of a million mistakes does not bury the last line.
        const std::size_t shown = std::min(problems.size(), MostProblemsShown);
        for (std::size_t i = 0; i < shown; ++i)
            context.err << ProgramName << ": " << escaped(file + ": " + problems[i]) << '\n';
        if (problems.size() > shown)
            context.err << ProgramName << ": ... and " << withThousands(problems.size() - shown) << " more\n";
        return context.fail("nothing was written");
    }
    // Writers take their turn: an import that has something to write reads the files again
    // under the lock its write holds, so that one that waited writes over what the one
    // before it wrote. A document refused, or one that changes nothing, takes no lock.
    std::optional<skel::GameFolder::WriteLock> lock;
    if (!dryRun && !changedFiles(before, after).empty()) {
        lock.emplace(folder.lockForWriting());
        before = target == "fixed" ? readFixed(folder) : readSlot(folder, requireSlot(target));
        after = before;
        problems = importDocument(document, after);
        if (!problems.empty()) {
            for (const std::string &problem : problems)
                context.err << ProgramName << ": " << file << ": " << problem << '\n';
            return context.fail("nothing was written");
        }
    }
    if (changedFiles(before, after).empty()) {
        context.out << "Nothing to change: every value is what the files hold.\n";
        return ExitOk;
    }
    const DiffSide a{before.label, exportDocument(before, Records::All), &before};
    const DiffSide b{file, exportDocument(after, Records::All), &after};
    printLines(context.out, diffDocuments(a, b));
    if (dryRun)
        return ExitOk;
    try {
        writeSource(folder, before, after);
    } catch (const skel::ChangedOnDisk &changed) {
        std::string names;
        for (const std::string &name : changed.files())
            names += (names.empty() ? "" : ", ") + name;
        const bool since = changed.when() == skel::ChangedOnDisk::When::SinceRead;
        return context.fail(names + ": changed on disk " + (since ? "since " : "while ") +
                            (changed.files().size() == 1 ? "it was" : "they were") +
                            (since ? " read" : " being written") + "; nothing was written");
    }
    if (folder.backupFolder())
        context.out << "Backups of the replaced files: "
                    << escaped(std::filesystem::relative(*folder.backupFolder(), folder.root()).generic_string())
                    << '\n';
    // What the slot holds now that the game does not expect; the write itself succeeded.
    if (before.kind == DocumentKind::Slot) {
        const int slot = requireSlot(target);
        try {
            printFindings(context.out, slot, checkOneSlot(folder, slot));
        } catch (const skel::FileError &error) {
            context.fail(fileErrorMessage(error));
        }
    }
    return ExitOk;
}

// One side of a comparison: a slot number, "fixed", a slot folder or a JSON file.
struct LoadedSide {
    std::optional<Source> source;
    DiffSide side;
};

LoadedSide loadSide(const Context &context, const std::string &argument)
{
    LoadedSide loaded;
    loaded.side.label = argument;
    std::error_code ec;
    const std::filesystem::path path = skel::pathFromUtf8(argument);
    if (argument == "fixed" || slotNumber(argument)) {
        skel::GameFolder folder = context.game();
        loaded.source = readTarget(context, folder, argument);
        loaded.source->label = argument;
    } else if (isStandardStream(argument)) {
        loaded.side.label = "standard input";
        loaded.side.document = readDocument(context, argument);
        return loaded;
    } else if (std::filesystem::is_directory(path, ec)) {
        loaded.source = readSlotFolder(path, argument);
    } else if (std::filesystem::exists(path, ec)) {
        loaded.side.document = readDocument(context, argument);
        return loaded;
    } else {
        throw Refusal(argument + ": no slot number, slot folder or exported JSON file of that name");
    }
    loaded.side.document = exportDocument(*loaded.source, Records::All);
    return loaded;
}

// The unused records of a side read from files, where the other side does not name them:
// a document without them leaves them as they are, and is no different for that.
void leaveOutUnused(LoadedSide &side, const Json &other)
{
    if (!side.source || !other.is_object())
        return;
    for (const PartSpec &part : documentParts(side.source->kind)) {
        const std::string key(part.key);
        if (!side.side.document.contains(key))
            continue;
        Json &rows = side.side.document[key];
        const Json *otherRows = other.contains(key) ? &other[key] : nullptr;
        for (const std::string &row : unusedRowKeys(*side.source, part)) {
            if (!otherRows || !otherRows->is_object() || !otherRows->contains(row))
                rows.erase(row);
        }
    }
}

// The year comes from a slot's "saveinfo.dat", which no write replaces and so no backup
// holds: a side read from files without it is compared on the rest of the date.
void leaveOutYear(const LoadedSide &side, LoadedSide &other)
{
    if (!side.source || side.source->year || !other.side.document.is_object())
        return;
    Json &document = other.side.document;
    const auto date = document.find("date");
    if (date != document.end() && date->is_object())
        date->erase("year");
}

bool inBackupRun(const std::string &label)
{
    for (const std::filesystem::path &part : skel::pathFromUtf8(label)) {
        if (skel::sameIgnoringCase(part.string(), skel::BackupFolderName))
            return true;
    }
    return false;
}

// "compared 2 files the backup holds" when a side read from a slot folder holds some of
// the slot's files only; empty when every file was compared.
std::string comparedFiles(const LoadedSide &a, const LoadedSide &b)
{
    const Source *partial = nullptr;
    std::size_t both = 0;
    const std::size_t count = documentFiles(DocumentKind::Slot).size();
    for (const LoadedSide *side : {&a, &b}) {
        if (side->source && side->source->kind == DocumentKind::Slot && heldFiles(*side->source) < count)
            partial = &*side->source;
    }
    if (!partial)
        return {};
    for (std::size_t i = 0; i < count; ++i) {
        const auto holds = [&](const LoadedSide &side) {
            return !side.source || side.source->kind != DocumentKind::Slot || side.source->files[i];
        };
        if (holds(a) && holds(b))
            ++both;
    }
    return "compared " + std::to_string(both) + (both == 1 ? " file " : " files ") +
           (inBackupRun(partial->label) ? "the backup" : "the folder") + " holds";
}

int commandDiff(const Context &context, const std::string &first, const std::string &second, bool json)
{
    if (isStandardStream(first) && isStandardStream(second))
        throw Refusal("standard input can be one side of a comparison, not both");
    LoadedSide a = loadSide(context, first);
    LoadedSide b = loadSide(context, second);
    a.side.source = a.source ? &*a.source : nullptr;
    b.side.source = b.source ? &*b.source : nullptr;
    leaveOutUnused(a, b.side.document);
    leaveOutUnused(b, a.side.document);
    // A document is read as an import reads it: numbers where names are expected are refused.
    for (const LoadedSide *side : {&a, &b}) {
        if (side->source)
            continue;
        try {
            if (const auto kind = documentKind(side->side.document))
                refuseNumbersForNames(side->side.document, *kind);
        } catch (const DocumentRefused &refused) {
            throw Refusal(side->side.label + ": " + refused.what());
        }
    }
    leaveOutYear(a, b);
    leaveOutYear(b, a);
    const auto lines = diffDocuments(a.side, b.side);
    const std::string compared = comparedFiles(a, b);
    if (json) {
        writeJson(context.out, diffJson(lines));
        if (!compared.empty())
            context.err << ProgramName << ": " << escaped(compared) << '\n';
    } else {
        if (!compared.empty())
            context.out << escaped(compared) << '\n';
        printLines(context.out, lines);
    }
    return lines.empty() ? ExitOk : ExitFinding;
}

Json findingJson(int slot, const PlacedFinding &placed)
{
    const skel::SlotFinding &finding = placed.finding;
    Json entry = Json::object();
    entry["slot"] = slot;
    entry["finding"] = std::string(skel::findingKey(finding));
    if (finding.base)
        entry["base"] = *finding.base + 1;
    if (finding.row && finding.column)
        entry["square"] = Json{{"row", *finding.row + 1}, {"column", *finding.column + 1}};
    if (finding.soldier)
        entry["soldier"] = *finding.soldier + 1;
    if (!placed.place.empty())
        entry["place"] = placed.place;
    entry["text"] = finding.text;
    return entry;
}

int commandCheck(const Context &context, const std::string &target, bool json)
{
    const skel::GameFolder folder = context.game();
    std::vector<int> slots;
    const bool all = target == "all";
    if (all) {
        for (int slot = skel::FirstSlot; slot <= skel::LastSlot; ++slot)
            slots.push_back(slot);
    } else {
        slots.push_back(requireSlot(target));
    }
    int status = ExitOk;
    Json list = Json::array();
    for (int slot : slots) {
        // "check all" passes over the slots that hold no game.
        if (all && !skel::entryExists(folder.file(skel::slotFilePath(slot, skel::BaseFile.name))))
            continue;
        try {
            const std::vector<PlacedFinding> findings = checkOneSlot(folder, slot);
            if (!findings.empty() && status == ExitOk)
                status = ExitFinding;
            if (!json)
                printFindings(context.out, slot, findings);
            for (const PlacedFinding &placed : findings)
                list.push_back(findingJson(slot, placed));
        } catch (const skel::FileError &error) {
            status = context.fail(fileErrorMessage(error));
        }
    }
    if (json)
        writeJson(context.out, list);
    return status;
}

int commandBackups(const Context &context)
{
    const auto runs = skel::listBackupRuns(context.game());
    if (runs.empty())
        context.out << "No backups yet.\n";
    for (const skel::BackupRun &run : runs) {
        context.out << escaped(run.name) << '\n';
        for (const std::string &file : run.files)
            context.out << "  " << escaped(file) << '\n';
    }
    return ExitOk;
}

// A file of the game folder as a user may type it: any case, either slash.
std::string fileKey(std::string name)
{
    for (char &c : name) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

int commandRestore(const Context &context, std::string runName, const std::vector<std::string> &files)
{
    skel::GameFolder folder = context.game();
    const auto runs = skel::listBackupRuns(folder);
    // The run as backups prints it, escaped, or its name itself.
    auto run = std::find_if(runs.begin(), runs.end(), [&](const skel::BackupRun &r) {
        return r.name == runName || (escaped(r.name) != r.name && escaped(r.name) == runName);
    });
    if (run == runs.end()) {
        // The run may be given by its folder's path too.
        std::replace(runName.begin(), runName.end(), '\\', '/');
        while (!runName.empty() && runName.back() == '/')
            runName.pop_back();
        runName = skel::pathFromUtf8(runName).filename().string();
        run = std::find_if(runs.begin(), runs.end(),
                           [&](const skel::BackupRun &r) { return fileKey(r.name) == fileKey(runName); });
    }
    if (run == runs.end())
        throw Refusal(runName + ": no backup run of that name (skelvane-cli backups lists them)");
    if (run->files.empty())
        throw Refusal("nothing to restore: backup run " + run->name + " holds no file");
    std::vector<std::string> chosen;
    for (const std::string &file : files) {
        const auto held = std::find_if(run->files.begin(), run->files.end(),
                                       [&](const std::string &f) { return fileKey(f) == fileKey(file); });
        if (held == run->files.end())
            throw Refusal(file + ": backup run " + run->name + " holds no such file; nothing was restored");
        if (std::find(chosen.begin(), chosen.end(), *held) == chosen.end())
            chosen.push_back(*held);
    }
    if (files.empty())
        chosen = run->files;
    const std::vector<std::string> restored = skel::restoreBackupFiles(folder, *run, chosen);
    for (const std::string &file : chosen) {
        if (std::find(restored.begin(), restored.end(), file) != restored.end())
            context.out << "Restored " << escaped(file) << '\n';
        else
            context.out << escaped(file) << " already holds what the backup holds\n";
    }
    if (restored.empty())
        return context.fail("nothing to restore: " +
                            std::string(chosen.size() == 1 ? "the file already holds" : "every file already holds") +
                            " what backup run " + run->name + " holds");
    if (folder.backupFolder())
        context.out << "Backups of the replaced files: "
                    << escaped(std::filesystem::relative(*folder.backupFolder(), folder.root()).generic_string())
                    << '\n';
    return ExitOk;
}

int commandSchema(const Context &context, const std::string &target)
{
    writeJson(context.out, documentSchema(target == "fixed" ? DocumentKind::Fixed : DocumentKind::Slot));
    return ExitOk;
}

// What the command line asked for.
struct Options {
    std::string gameDir;
    std::string target;
    std::string document;
    bool dryRun = false;
    bool all = false;
    std::string first;
    std::string second;
    bool json = false;
    std::string run;
    std::vector<std::string> files;
};

struct Commands {
    CLI::App *slots = nullptr;
    CLI::App *exportCommand = nullptr;
    CLI::App *importCommand = nullptr;
    CLI::App *diff = nullptr;
    CLI::App *check = nullptr;
    CLI::App *schema = nullptr;
    CLI::App *backups = nullptr;
    CLI::App *restore = nullptr;
};

constexpr const char *ExitStatusText =
    "Exit status: 0 when all went well; 1 when diff found differences or check found warnings; 2 on an error, "
    "reported on standard error with the file it concerns.";

// The command line: the help, the manual page and the shell completion are all made from it.
std::unique_ptr<CLI::App> buildApp(Options &options, Commands &commands)
{
    auto app =
        std::make_unique<CLI::App>("The command-line companion of Skelvane, the editor of X-COM: UFO Defense's files.\n"
                                   "Run it in the game folder, or give the folder with --game.",
                                   ProgramName);
    app->add_option("--game", options.gameDir,
                    "The game folder, or the folder one above it (default: the current folder)")
        ->type_name("DIR");
    app->set_version_flag("--version", std::string(ProgramName) + " " + SKELVANE_VERSION,
                          "Print the program's version and exit");
    app->require_subcommand(1);
    app->footer(ExitStatusText);
    // --game may follow the command too.
    app->fallthrough();

    commands.slots =
        app->add_subcommand("slots", "List the save slots as the editor shows them, and the game's edition");

    commands.exportCommand = app->add_subcommand("export", "Print a save slot or the fixed game values as JSON");
    commands.exportCommand
        ->add_option("SLOT", options.target, "A slot number 1 to 10, or \"fixed\" for the fixed game values")
        ->required();
    commands.exportCommand->add_flag(
        "--all", options.all, "Include the unused soldier and base records, which an export leaves out otherwise");

    commands.importCommand = app->add_subcommand(
        "import", "Apply a JSON document of export's shape; only the values that differ from the files change");
    commands.importCommand->add_option("SLOT", options.target, "A slot number 1 to 10, or \"fixed\"")->required();
    commands.importCommand->add_option("FILE", options.document, "The JSON document, or - for standard input")
        ->required();
    commands.importCommand->add_flag("--dry-run", options.dryRun, "Print what would change and write nothing");

    commands.diff = app->add_subcommand(
        "diff", "Print the differences between two saves, field by field (exit status 1 when there are any)");
    commands.diff
        ->add_option("A", options.first,
                     "A slot number, \"fixed\", a slot folder (such as a backup's), an exported JSON file, or - for "
                     "standard input")
        ->required();
    commands.diff->add_option("B", options.second, "The same kinds as A: two slots or two sets of fixed game values")
        ->required();
    commands.diff->add_flag("--json", options.json, "Print the differences as JSON");

    commands.check = app->add_subcommand(
        "check", "Warn of what a save holds that the game does not expect: bases, room for people, aliens and crafts, "
                 "soldiers, files (exit status 1 when there is any); changes nothing");
    commands.check->add_option("SLOT", options.target, "A slot number 1 to 10, or \"all\"")->required();
    commands.check->add_flag("--json", options.json, "Print the findings as JSON");

    commands.schema =
        app->add_subcommand("schema", "Print the JSON Schema of the documents export prints and import takes");
    commands.schema->add_option("KIND", options.target, "\"slot\" (the default) or \"fixed\"")
        ->check(CLI::IsMember({"slot", "fixed"}));

    commands.backups = app->add_subcommand("backups", "List the backup runs and the files each holds");

    commands.restore = app->add_subcommand(
        "restore", "Copy files of a backup run back into the game folder, backing up what they replace");
    commands.restore->add_option("RUN", options.run, "The backup run, as backups lists it")->required();
    commands.restore->add_option("FILE", options.files,
                                 "Files of the run, as backups lists them, in any case and with either slash "
                                 "(default: all of them)");
    return app;
}

// The first word of the command line that is no option: the command the user meant.
std::optional<std::string> commandWord(const std::vector<std::string> &args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--game") {
            ++i;
            continue;
        }
        if (args[i] == "--")
            return i + 1 < args.size() ? std::optional(args[i + 1]) : std::nullopt;
        if (!args[i].empty() && args[i][0] == '-')
            continue;
        return args[i];
    }
    return std::nullopt;
}

int runCommand(const Options &options, const Commands &commands, const Context &context)
{
    if (*commands.slots)
        return commandSlots(context);
    if (*commands.exportCommand)
        return commandExport(context, options.target, options.all);
    if (*commands.importCommand)
        return commandImport(context, options.target, options.document, options.dryRun);
    if (*commands.diff)
        return commandDiff(context, options.first, options.second, options.json);
    if (*commands.check)
        return commandCheck(context, options.target, options.json);
    if (*commands.schema)
        return commandSchema(context, options.target);
    if (*commands.backups)
        return commandBackups(context);
    if (*commands.restore)
        return commandRestore(context, options.run, options.files);
    return ExitError;
}

} // namespace

int runCompanion(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, std::istream &in)
{
    Options options;
    Commands commands;
    const std::unique_ptr<CLI::App> app = buildApp(options, commands);
    const auto fail = [&](const std::string &message) {
        err << ProgramName << ": " << escaped(message) << '\n';
        return ExitError;
    };
    if (const auto word = commandWord(args);
        word && std::find_if(CommandNames.begin(), CommandNames.end(),
                             [&](const char *name) { return *word == name; }) == CommandNames.end())
        return fail("unknown command \"" + echoed(*word) + "\"; the commands are " + commandList() +
                    " (skelvane-cli --help says more)");

    int status = ExitError;
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app->parse(reversed);
        const Context context{out, err, in,
                              options.gameDir.empty() ? skel::currentFolder() : skel::pathFromUtf8(options.gameDir)};
        try {
            status = runCommand(options, commands, context);
        } catch (const skel::FileError &error) {
            status = context.fail(fileErrorMessage(error));
        } catch (const std::bad_alloc &) {
            status = context.fail("not enough memory for this command");
        } catch (const std::exception &error) {
            status = context.fail(error.what());
        }
    } catch (const CLI::CallForHelp &) {
        out << app->help();
        status = ExitOk;
    } catch (const CLI::CallForAllHelp &) {
        out << app->help("", CLI::AppFormatMode::All);
        status = ExitOk;
    } catch (const CLI::CallForVersion &) {
        out << app->version() << '\n';
        status = ExitOk;
    } catch (const CLI::ParseError &error) {
        status = fail(std::string(error.what()) + " (skelvane-cli --help says more)");
    }
    if (const std::string failure = outputFailure(out); !failure.empty())
        return fail("write error: " + failure);
    return status;
}

namespace {

// Text for roff: backslashes and hyphens written as roff's, no line starting as a request.
std::string roff(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

bool shownInPage(const CLI::Option *option)
{
    const std::string name = option->get_name();
    return name != "--help" && name != "--help-all";
}

// "\fBexport\fR \fISLOT\fR [\fB\-\-all\fR]"
std::string usageLine(const CLI::App &command)
{
    std::string line = "\\fB" + roff(command.get_name()) + "\\fR";
    for (const CLI::Option *option : command.get_options()) {
        if (!shownInPage(option))
            continue;
        std::string word = option->get_positional() ? "\\fI" + roff(option->get_name(true)) + "\\fR"
                                                    : "\\fB" + roff(option->get_name()) + "\\fR";
        if (option->get_positional() && option->get_items_expected_max() > 1)
            word += " ...";
        line += " " + (option->get_required() ? word : "[" + word + "]");
    }
    return line;
}

void describeOptions(std::ostream &out, const CLI::App &command)
{
    for (const CLI::Option *option : command.get_options()) {
        if (!shownInPage(option))
            continue;
        out << ".TP\n";
        if (option->get_positional())
            out << "\\fI" << roff(option->get_name(true)) << "\\fR\n";
        else if (option->get_type_size_max() > 0)
            out << "\\fB" << roff(option->get_name()) << "\\fR \\fI" << roff(option->get_type_name()) << "\\fR\n";
        else
            out << "\\fB" << roff(option->get_name()) << "\\fR\n";
        out << roff(option->get_description()) << "\n";
    }
}

// The words that complete a command's positional arguments, besides files.
struct ArgumentWords {
    const char *command;
    const char *words;
    bool files;
    bool runs = false; // the backup runs, for the first argument
};
constexpr std::array<ArgumentWords, 8> CompletedWords = {{
    {"slots", "", false},
    {"export", "1 2 3 4 5 6 7 8 9 10 fixed", false},
    {"import", "1 2 3 4 5 6 7 8 9 10 fixed -", true},
    {"diff", "1 2 3 4 5 6 7 8 9 10 fixed -", true},
    {"check", "1 2 3 4 5 6 7 8 9 10 all", false},
    {"schema", "slot fixed", false},
    {"backups", "", false},
    {"restore", "", true, true},
}};

} // namespace

void writeManualPage(std::ostream &out)
{
    Options options;
    Commands commands;
    const auto app = buildApp(options, commands);
    out << ".TH SKELVANE\\-CLI 1 \"\" \"Skelvane " << SKELVANE_VERSION << "\" \"User Commands\"\n"
        << ".SH NAME\nskelvane\\-cli \\- export, import, compare and check the files of X\\-COM: UFO Defense "
           "without a window\n"
        << ".SH SYNOPSIS\n.B skelvane\\-cli\n.RB [ \\-\\-game\n.IR DIR ]\n.I COMMAND\n.RI [ ARGUMENTS ...]\n"
        << ".SH DESCRIPTION\n";
    std::istringstream description(app->get_description());
    for (std::string line; std::getline(description, line);)
        out << roff(line) << "\n.br\n";
    out << ".SH OPTIONS\n";
    describeOptions(out, *app);
    out << ".SH COMMANDS\n";
    for (const CLI::App *command : app->get_subcommands({})) {
        out << ".SS " << usageLine(*command) << "\n" << roff(command->get_description()) << "\n";
        describeOptions(out, *command);
    }
    out << ".SH EXIT STATUS\n"
        << roff(ExitStatusText) << "\n"
        << ".SH SEE ALSO\n.BR skelvane (1),\n.BR skelvane\\-launcher (1),\n"
        << ".I /usr/share/doc/skelvane/README.md\n";
}

void writeBashCompletion(std::ostream &out)
{
    Options options;
    Commands commands;
    const auto app = buildApp(options, commands);
    // Completions are read one a line, so that names with spaces ("UFO Defense") stay whole;
    // "-o filenames" has bash quote them as it puts them on the command line.
    out << "# bash completion for skelvane-cli, made from its command line\n"
        << "_skelvane_cli()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} command= game=. arguments=0 i\n"
        << "    local IFS=$'\\n'\n"
        << "    if [[ $prev == --game ]]; then\n"
        << "        COMPREPLY=($(compgen -d -- \"$cur\"))\n        return\n    fi\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        case ${COMP_WORDS[i]} in\n"
        << "        --game)\n            ((i++))\n            game=${COMP_WORDS[i]}\n            ;;\n"
        << "        -*) ;;\n"
        << "        *)\n"
        << "            if [[ -z $command ]]; then\n                command=${COMP_WORDS[i]}\n"
        << "            else\n                ((arguments++))\n            fi\n"
        << "            ;;\n"
        << "        esac\n    done\n"
        // The folder as typed: "UFO\ Defense", "'UFO Defense'" or "~/games".
        << "    game=${game//\\\\ / }\n    game=${game#[\\\"\\']}\n    game=${game%[\\\"\\']}\n"
        << "    [[ $game == \"~\"* ]] && game=$HOME${game:1}\n"
        << "    local words files= runs=\n    case $command in\n";
    std::string top = "--game --help --version";
    for (const CLI::App *command : app->get_subcommands({})) {
        top += " " + command->get_name();
        std::string words;
        bool files = false;
        bool runs = false;
        for (const ArgumentWords &entry : CompletedWords) {
            if (command->get_name() == entry.command) {
                words = entry.words;
                files = entry.files;
                runs = entry.runs;
            }
        }
        for (const CLI::Option *option : command->get_options()) {
            if (!option->get_positional())
                words += (words.empty() ? "" : " ") + option->get_name();
        }
        out << "    " << command->get_name() << ")\n        words=\"" << words << "\"\n";
        // The run is the command's first argument; its files follow.
        if (runs)
            out << "        if ((arguments == 0)); then\n            runs=1\n        else\n            files=1\n"
                << "        fi\n";
        else if (files)
            out << "        files=1\n";
        out << "        ;;\n";
    }
    out << "    *) words=\"" << top << "\" ;;\n    esac\n"
        << "    COMPREPLY=($(IFS=' ' && compgen -W \"$words\" -- \"$cur\"))\n"
        << "    if [[ -n $runs ]]; then\n"
        << "        local run\n"
        << "        for run in \"$game/" << skel::BackupFolderName << "\"/*/; do\n"
        << "            run=${run%/}\n            run=${run##*/}\n"
        << "            [[ -d $game/" << skel::BackupFolderName
        << "/$run && $run == \"${cur//\\\\ / }\"* ]] && COMPREPLY+=(\"$run\")\n"
        << "        done\n    fi\n"
        << "    if [[ -n $files ]]; then\n        COMPREPLY+=($(compgen -f -- \"$cur\"))\n    fi\n    return 0\n}\n"
        << "complete -o filenames -F _skelvane_cli skelvane-cli\n";
}

} // namespace cli
