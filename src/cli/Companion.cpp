#include "cli/Companion.h"

#include "cli/Diff.h"
#include "cli/Document.h"
#include "cli/DocumentInput.h"
#include "core/BackupRuns.h"
#include "core/GameEdition.h"
#include "core/GameText.h"
#include "core/SlotCheck.h"
#include "core/SlotData.h"
#include "core/StagedWrite.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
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
    std::string text = error.text();
    if (text.empty() || text.back() != '.')
        text += '.';
    if (!error.outcome().empty())
        text += " " + error.outcome();
    return (error.name().empty() ? error.path() : error.name()) + ": " + text;
}

struct Context {
    std::ostream &out;
    std::ostream &err;
    std::istream &in;
    std::filesystem::path gameDir;

    int fail(const std::string &message) const
    {
        err << ProgramName << ": " << message << '\n';
        return ExitError;
    }

    // The game folder, refused when it holds neither edition's executable.
    skel::GameFolder game() const
    {
        skel::GameFolder folder(gameDir);
        if (skel::checkEdition(folder).edition != skel::Edition::None)
            return folder;
        // The game one folder down, where digital editions install it, as the launcher finds it.
        if (const auto below = skel::findGameFolder(gameDir))
            return skel::GameFolder(*below);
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

std::string readText(const Context &context, const std::string &name)
{
    std::optional<std::string> text;
    if (name == "-") {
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
    // The list says what the folder holds, also when that is no game.
    const skel::GameFolder folder(context.gameDir);
    context.out << editionLine(folder) << '\n';
    int status = ExitOk;
    for (int slot = skel::FirstSlot; slot <= skel::LastSlot; ++slot) {
        try {
            const auto title = skel::readSlotTitle(folder, slot);
            context.out << "Game " << slot << ": " << (title ? *title : "Empty") << '\n';
        } catch (const skel::FileError &error) {
            status = context.fail(fileErrorMessage(error));
        }
    }
    return status;
}

Source readTarget(skel::GameFolder &folder, const std::string &target)
{
    return target == "fixed" ? readFixed(folder) : readSlot(folder, requireSlot(target));
}

int commandExport(const Context &context, const std::string &target)
{
    skel::GameFolder folder = context.game();
    const Source source = readTarget(folder, target);
    writeJson(context.out, exportDocument(source));
    return ExitOk;
}

void printLines(std::ostream &out, const std::vector<DiffLine> &lines)
{
    for (const DiffLine &line : lines)
        out << line.text << '\n';
}

int commandImport(const Context &context, const std::string &target, const std::string &file, bool dryRun)
{
    skel::GameFolder folder = context.game();
    const Json document = readDocument(context, file);
    const Source before = readTarget(folder, target);
    Source after = before;
    const auto problems = importDocument(document, after);
    if (!problems.empty()) {
        for (const std::string &problem : problems)
            context.err << ProgramName << ": " << file << ": " << problem << '\n';
        return context.fail("nothing was written");
    }
    if (changedFiles(before, after).empty()) {
        context.out << "Nothing to change: every value is what the files hold.\n";
        return ExitOk;
    }
    const DiffSide a{before.label, exportDocument(before), &before};
    const DiffSide b{file, exportDocument(after), &after};
    printLines(context.out, diffDocuments(a, b));
    if (dryRun)
        return ExitOk;
    try {
        writeSource(folder, before, after);
    } catch (const skel::ChangedOnDisk &changed) {
        std::string names;
        for (const std::string &name : changed.files())
            names += (names.empty() ? "" : ", ") + name;
        return context.fail(names + ": changed on disk since " +
                            (changed.files().size() == 1 ? "it was" : "they were") + " read; nothing was written");
    }
    if (folder.backupFolder())
        context.out << "Backups of the replaced files: "
                    << std::filesystem::relative(*folder.backupFolder(), folder.root()).generic_string() << '\n';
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
        loaded.source = readTarget(folder, argument);
        loaded.source->label = argument;
    } else if (std::filesystem::is_directory(path, ec)) {
        loaded.source = readSlotFolder(path, argument);
    } else if (std::filesystem::exists(path, ec)) {
        loaded.side.document = readDocument(context, argument);
        return loaded;
    } else {
        throw Refusal(argument + ": no slot number, slot folder or exported JSON file of that name");
    }
    loaded.side.document = exportDocument(*loaded.source);
    return loaded;
}

int commandDiff(const Context &context, const std::string &first, const std::string &second, bool json)
{
    LoadedSide a = loadSide(context, first);
    LoadedSide b = loadSide(context, second);
    a.side.source = a.source ? &*a.source : nullptr;
    b.side.source = b.source ? &*b.source : nullptr;
    const auto lines = diffDocuments(a.side, b.side);
    if (json)
        writeJson(context.out, diffJson(lines));
    else
        printLines(context.out, lines);
    return lines.empty() ? ExitOk : ExitFinding;
}

// The records of a slot file for the check, or none when the file is not there.
template <typename Record, std::size_t N>
std::optional<std::array<Record, N>> readCheckedTable(const skel::GameFolder &folder, int slot,
                                                      const skel::SlotFile &file, bool required)
{
    const skel::GamePath path = folder.file(skel::slotFilePath(slot, file.name));
    if (!required && !skel::entryExists(path))
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = skel::readWholeFile(path);
    if (bytes.size() < Record::Size * N)
        throw skel::FileError(skel::FileErrorKind::ReadBeyondEnd, 0, path.string(), path.name());
    std::array<Record, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = skel::recordFrom<Record>(bytes.data() + i * Record::Size);
    return table;
}

// Prints the findings of one slot; true when there are any.
bool checkOneSlot(const Context &context, const skel::GameFolder &folder, int slot)
{
    using skel::BaseRecord, skel::SoldierRecord, skel::ContainedAlienRecord;
    const auto bases = readCheckedTable<BaseRecord, 8>(folder, slot, skel::BaseFile, true);
    // A slot folder that holds only some of the files gets the checks those files allow.
    const auto soldiers = readCheckedTable<SoldierRecord, 250>(folder, slot, skel::SoldierFile, false);
    const auto aliens = readCheckedTable<ContainedAlienRecord, 50>(folder, slot, skel::ContainedAlienFile, false);
    skel::SlotRecordsView records{*bases, {}, {}};
    if (soldiers)
        records.soldiers = *soldiers;
    if (aliens)
        records.aliens = *aliens;
    std::vector<skel::SlotFinding> findings = skel::checkSlotSpellings(folder, slot);
    for (skel::SlotFinding &finding : skel::checkSlot(records, skel::readSlotPlaces(folder, slot)))
        findings.push_back(std::move(finding));
    for (const skel::SlotFinding &finding : findings) {
        const std::string place = skel::findingPlace(finding, records);
        context.out << "Game " << slot << (place.empty() ? "" : ", " + place) << ": " << finding.text << '\n';
    }
    return !findings.empty();
}

int commandCheck(const Context &context, const std::string &target)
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
    for (int slot : slots) {
        // "check all" passes over the slots that hold no game.
        if (all && !skel::entryExists(folder.file(skel::slotFilePath(slot, skel::BaseFile.name))))
            continue;
        try {
            if (checkOneSlot(context, folder, slot) && status == ExitOk)
                status = ExitFinding;
        } catch (const skel::FileError &error) {
            status = context.fail(fileErrorMessage(error));
        }
    }
    return status;
}

int commandBackups(const Context &context)
{
    const auto runs = skel::listBackupRuns(context.game());
    if (runs.empty())
        context.out << "No backups yet.\n";
    for (const skel::BackupRun &run : runs) {
        context.out << run.name << '\n';
        for (const std::string &file : run.files)
            context.out << "  " << file << '\n';
    }
    return ExitOk;
}

int commandRestore(const Context &context, std::string runName, const std::vector<std::string> &files)
{
    skel::GameFolder folder = context.game();
    // The run may be given by its folder's path too.
    while (!runName.empty() && runName.back() == '/')
        runName.pop_back();
    runName = skel::pathFromUtf8(runName).filename().string();
    const auto runs = skel::listBackupRuns(folder);
    const auto run =
        std::find_if(runs.begin(), runs.end(), [&](const skel::BackupRun &r) { return r.name == runName; });
    if (run == runs.end())
        throw Refusal(runName + ": no backup run of that name (skelvane-cli backups lists them)");
    const std::vector<std::string> chosen = files.empty() ? run->files : files;
    for (const std::string &file : chosen) {
        if (std::find(run->files.begin(), run->files.end(), file) == run->files.end())
            throw Refusal(file + ": backup run " + run->name + " holds no such file; nothing was restored");
    }
    const std::vector<std::string> restored = skel::restoreBackupFiles(folder, *run, chosen);
    for (const std::string &file : chosen) {
        if (std::find(restored.begin(), restored.end(), file) != restored.end())
            context.out << "Restored " << file << '\n';
        else
            context.out << file << " already holds what the backup holds\n";
    }
    if (folder.backupFolder())
        context.out << "Backups of the replaced files: "
                    << std::filesystem::relative(*folder.backupFolder(), folder.root()).generic_string() << '\n';
    return ExitOk;
}

} // namespace

int runCompanion(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, std::istream &in)
{
    CLI::App app("The command-line companion of Skelvane, the editor of X-COM: UFO Defense's files.\n"
                 "Run it in the game folder, or give the folder with --game.",
                 ProgramName);
    std::string gameDir;
    app.add_option("--game", gameDir, "The game folder (default: the current folder)");
    app.require_subcommand(1);
    // --game may follow the command too.
    app.fallthrough();

    auto *slots = app.add_subcommand("slots", "List the save slots as the editor shows them, and the game's edition");

    std::string target;
    auto *exportCommand = app.add_subcommand("export", "Print a save slot or the fixed game values as JSON");
    exportCommand->add_option("SLOT", target, "A slot number 1 to 10, or \"fixed\" for the fixed game values")
        ->required();

    std::string document;
    bool dryRun = false;
    auto *importCommand = app.add_subcommand(
        "import", "Apply a JSON document of export's shape; only the values that differ from the files change");
    importCommand->add_option("SLOT", target, "A slot number 1 to 10, or \"fixed\"")->required();
    importCommand->add_option("FILE", document, "The JSON document, or - for standard input")->required();
    importCommand->add_flag("--dry-run", dryRun, "Print what would change and write nothing");

    std::string first;
    std::string second;
    bool json = false;
    auto *diff = app.add_subcommand(
        "diff", "Print the differences between two saves, field by field (exit status 1 when there are any)");
    diff->add_option("A", first,
                     "A slot number, \"fixed\", a slot folder (such as a backup's) or an exported JSON file")
        ->required();
    diff->add_option("B", second, "The same kinds as A")->required();
    diff->add_flag("--json", json, "Print the differences as JSON");

    auto *check = app.add_subcommand(
        "check", "Warn of what a save holds that the game does not expect: bases, room for people, aliens and crafts, "
                 "soldiers, files (exit status 1 when there is any); changes nothing");
    check->add_option("SLOT", target, "A slot number 1 to 10, or \"all\"")->required();

    auto *backups = app.add_subcommand("backups", "List the backup runs and the files each holds");

    std::string run;
    std::vector<std::string> files;
    auto *restore = app.add_subcommand(
        "restore", "Copy files of a backup run back into the game folder, backing up what they replace");
    restore->add_option("RUN", run, "The backup run, as backups lists it")->required();
    restore->add_option("FILE", files, "Files of the run, as backups lists them (default: all of them)");

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError &error) {
        const int status = app.exit(error, out, err);
        return status == 0 ? ExitOk : ExitError;
    }

    const Context context{out, err, in, gameDir.empty() ? skel::currentFolder() : skel::pathFromUtf8(gameDir)};
    try {
        if (*slots)
            return commandSlots(context);
        if (*exportCommand)
            return commandExport(context, target);
        if (*importCommand)
            return commandImport(context, target, document, dryRun);
        if (*diff)
            return commandDiff(context, first, second, json);
        if (*check)
            return commandCheck(context, target);
        if (*backups)
            return commandBackups(context);
        if (*restore)
            return commandRestore(context, run, files);
    } catch (const skel::FileError &error) {
        return context.fail(fileErrorMessage(error));
    } catch (const std::exception &error) {
        return context.fail(error.what());
    }
    return ExitError;
}

} // namespace cli
