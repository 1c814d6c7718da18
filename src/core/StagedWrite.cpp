#include "core/StagedWrite.h"

#include "core/FileLayer.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>

namespace skel {
namespace {

struct Patch {
    std::uint64_t offset;
    std::vector<std::uint8_t> bytes;
    std::uint64_t end() const { return offset + bytes.size(); }
};

// "a", "a and b", "a, b and c".
std::string joinNames(const std::vector<std::string> &names)
{
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// The file as the run's note of it covers it: whole, or the part from the note's start.
std::vector<std::uint8_t> readLikeNote(const GamePath &path, const SeenFile &note)
{
    if (note.whole)
        return readWholeFile(path);
    GameFile file = GameFile::openExisting(path);
    file.requireLength(note.start + note.bytes.size());
    std::vector<std::uint8_t> bytes(note.bytes.size());
    file.seek(note.start);
    file.read(bytes.data(), bytes.size());
    file.close();
    return bytes;
}

// Writes the patches into `bytes`, which hold the file from `start` on; what lies
// outside them is passed over.
void applyPatches(std::vector<std::uint8_t> &bytes, std::uint64_t start, const std::vector<Patch> &patches)
{
    for (const Patch &patch : patches) {
        for (std::size_t i = 0; i < patch.bytes.size(); ++i) {
            const std::uint64_t at = patch.offset + i;
            if (at >= start && at - start < bytes.size())
                bytes[std::size_t(at - start)] = patch.bytes[i];
        }
    }
}

} // namespace

ChangedOnDisk::ChangedOnDisk(std::vector<std::string> files)
    : std::runtime_error(joinNames(files) + " changed on disk since " + (files.size() == 1 ? "it was" : "they were") +
                         " read"),
      m_files(std::move(files))
{
}

struct StagedWrite::Entry {
    enum class Kind { Replace, StagedPatch, InPlacePatch };
    std::string relative;
    Kind kind;
    Check check;
    std::vector<std::uint8_t> bytes; // of a replace
    std::vector<Patch> patches;

    std::uint64_t patchedLength() const
    {
        std::uint64_t end = 0;
        for (const Patch &patch : patches)
            end = std::max(end, patch.end());
        return end;
    }
};

namespace {

using Entry = StagedWrite::Entry;

// One file of a write as the write finds it and takes it through.
struct Step {
    Step(const Entry *of, GamePath at) : entry(of), path(std::move(at)) {}
    const Entry *entry;
    GamePath path;
    const SeenFile *note = nullptr;
    std::optional<std::vector<std::uint8_t>> seenNow;    // the file now, as the note covers it
    std::optional<std::vector<std::uint8_t>> before;     // the whole file now; none when there is none
    std::vector<std::vector<std::uint8_t>> underPatches; // the bytes each in-place patch covers now
    std::vector<std::uint8_t> content;                   // what a staged file gets
    std::filesystem::path target;
    std::optional<StagedFile> staged;
    std::optional<GameFile> open;
    bool applied = false;

    bool inPlace() const { return entry->kind == Entry::Kind::InPlacePatch; }
    bool changed() const { return entry->check == Check::SinceRead && note && seenNow != note->bytes; }
};

// What the files of a write hold now: each is read as the run read it before, and as
// much as putting it back would need.
Step look(const GameFolder &folder, const Entry &entry, bool forWrite)
{
    Step step(&entry, folder.file(entry.relative));
    step.note = folder.lastRead(entry.relative);
    if (step.note && entry.check == Check::SinceRead) {
        // The name as read is gone; a file of another spelling is another file.
        if (step.path.name() != step.note->name)
            throw FileError(FileErrorKind::FileNotFound, ENOENT,
                            (folder.root() / pathFromUtf8(step.note->name)).string(), step.note->name);
        step.seenNow = readLikeNote(step.path, *step.note);
    }
    if (!forWrite)
        return step;
    switch (entry.kind) {
    case Entry::Kind::Replace:
        if (step.seenNow && step.note->whole)
            step.before = step.seenNow;
        else if (entryExists(step.path))
            step.before = readWholeFile(step.path);
        break;
    case Entry::Kind::StagedPatch:
        step.before = step.seenNow && step.note->whole ? *step.seenNow : readWholeFile(step.path);
        if (step.before->size() < entry.patchedLength())
            refuseReadBeyondEnd(step.path);
        break;
    case Entry::Kind::InPlacePatch: {
        GameFile file = GameFile::openExisting(step.path);
        file.requireLength(entry.patchedLength());
        for (const Patch &patch : entry.patches) {
            std::vector<std::uint8_t> bytes(patch.bytes.size());
            file.seek(patch.offset);
            file.read(bytes.data(), bytes.size());
            step.underPatches.push_back(std::move(bytes));
        }
        file.close();
        break;
    }
    }
    return step;
}

// Puts back what a file held before the write changed it; false when that fails.
bool putBack(Step &step)
{
    try {
        if (step.inPlace()) {
            // A patch whose writes never reached the file needs nothing put back.
            GameFile now = GameFile::openExisting(step.path);
            bool unchanged = true;
            for (std::size_t i = 0; i < step.entry->patches.size() && unchanged; ++i) {
                std::vector<std::uint8_t> bytes(step.underPatches[i].size());
                now.seek(step.entry->patches[i].offset);
                now.read(bytes.data(), bytes.size());
                unchanged = bytes == step.underPatches[i];
            }
            now.close();
            if (unchanged)
                return true;
            GameFile file = GameFile::openToPatch(step.path);
            for (std::size_t i = 0; i < step.entry->patches.size(); ++i) {
                file.seek(step.entry->patches[i].offset);
                file.write(step.underPatches[i].data(), step.underPatches[i].size());
            }
            file.close();
        } else if (step.before) {
            replaceFile(step.path, *step.before, step.target);
        } else {
            removeGameFile(step.path);
        }
    } catch (const FileError &) {
        return false;
    }
    return true;
}

} // namespace

StagedWrite::StagedWrite(GameFolder &folder) : m_folder(folder) {}

StagedWrite::~StagedWrite() = default;

StagedWrite::Entry &StagedWrite::entryFor(const std::string &relative)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.relative == relative; });
    return found != m_entries.end() ? *found : m_entries.emplace_back();
}

void StagedWrite::replace(std::string relative, std::vector<std::uint8_t> bytes, Check check)
{
    Entry &entry = entryFor(relative);
    entry.relative = std::move(relative);
    entry.kind = Entry::Kind::Replace;
    entry.check = check;
    entry.bytes = std::move(bytes);
    entry.patches.clear();
}

void StagedWrite::patch(std::string relative, std::uint64_t offset, std::vector<std::uint8_t> bytes, Way way,
                        Check check)
{
    Entry &entry = entryFor(relative);
    entry.relative = std::move(relative);
    entry.kind = way == Way::InPlace ? Entry::Kind::InPlacePatch : Entry::Kind::StagedPatch;
    entry.check = check;
    entry.patches.push_back({offset, std::move(bytes)});
}

std::vector<std::string> StagedWrite::changedOnDisk() const
{
    std::vector<std::string> changed;
    for (const Entry &entry : m_entries) {
        const Step step = look(m_folder, entry, false);
        if (step.changed())
            changed.push_back(step.path.name());
    }
    return changed;
}

void StagedWrite::commit(OnChange onChange)
{
    if (m_entries.empty())
        return;
    const GameFolder::WriteLock lock = m_folder.lockForWriting();

    std::vector<Step> steps;
    steps.reserve(m_entries.size());
    try {
        for (const Entry &entry : m_entries)
            steps.push_back(look(m_folder, entry, true));
    } catch (FileError &error) {
        error.setOutcome(std::string(NothingChanged));
        throw;
    }
    std::vector<std::string> changed;
    for (const Step &step : steps) {
        if (step.changed())
            changed.push_back(step.path.name());
    }
    if (!changed.empty() && onChange == OnChange::Refuse)
        throw ChangedOnDisk(changed);

    // Everything is made ready before the first file changes.
    try {
        for (Step &step : steps) {
            if (!step.inPlace())
                step.target = replaceTargetOf(step.path);
        }
        for (const Step &step : steps)
            m_folder.backupBeforeOverwrite(step.entry->relative);
        std::set<std::filesystem::path> folders;
        for (const Step &step : steps)
            folders.insert((step.inPlace() ? std::filesystem::path(step.path) : step.target).parent_path());
        for (const std::filesystem::path &folder : folders)
            removeStaleTemporaries(folder);
        for (Step &step : steps) {
            switch (step.entry->kind) {
            case Entry::Kind::Replace:
                step.content = step.entry->bytes;
                break;
            case Entry::Kind::StagedPatch:
                step.content = *step.before;
                applyPatches(step.content, 0, step.entry->patches);
                break;
            case Entry::Kind::InPlacePatch:
                step.open.emplace(GameFile::openToPatch(step.path));
                step.open->requireLength(step.entry->patchedLength());
                continue;
            }
            step.staged.emplace(StagedFile::stage(step.path, step.content, step.target));
        }
        for (const Step &step : steps) {
            if (step.staged)
                step.staged->checkTarget();
        }
    } catch (FileError &error) {
        error.setOutcome(std::string(NothingChanged));
        throw;
    }

    try {
        for (Step &step : steps) {
            step.applied = true;
            if (step.staged) {
                try {
                    step.staged->place();
                } catch (...) {
                    step.applied = false; // a failed rename leaves the file as it was
                    throw;
                }
                continue;
            }
            for (const Patch &patch : step.entry->patches) {
                step.open->seek(patch.offset);
                step.open->write(patch.bytes.data(), patch.bytes.size());
            }
            step.open->close();
        }
        std::set<std::filesystem::path> synced;
        for (const Step &step : steps) {
            if (step.staged && synced.insert(step.target.parent_path()).second)
                syncFolderOf(step.target, step.path);
        }
    } catch (FileError &error) {
        // Room for what goes back: the temporary files not yet in place go first.
        for (Step &step : steps) {
            step.staged.reset();
            step.open.reset();
        }
        std::vector<std::string> whole;
        std::vector<std::string> part;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (step->applied && !putBack(*step))
                (step->inPlace() ? part : whole).push_back(step->path.name());
        }
        if (whole.empty() && part.empty()) {
            error.setOutcome(std::string(NothingChanged));
            throw;
        }
        std::reverse(whole.begin(), whole.end());
        std::reverse(part.begin(), part.end());
        std::string holds;
        if (!whole.empty())
            holds = joinNames(whole) + (whole.size() == 1 ? " holds" : " hold") + " the new content";
        if (!part.empty())
            holds += (holds.empty() ? "" : ", ") + joinNames(part) + (part.size() == 1 ? " holds" : " hold") +
                     " part of the new content";
        std::string outcome = "Not everything could be put back: " + holds + ", every other file its old content.";
        if (const auto &backups = m_folder.backupFolder())
            outcome += " " + backups->lexically_relative(m_folder.root()).generic_string() +
                       " holds the files as they were before this run first changed them.";
        error.setOutcome(outcome);
        throw;
    }

    // The run remembers each file as it is now, for the next write's comparison.
    for (const Step &step : steps) {
        SeenFile *note = m_folder.lastRead(step.entry->relative);
        if (!note)
            continue;
        note->name = step.path.name();
        if (step.inPlace()) {
            // What the run did not read it still knows only as it read it.
            if (step.seenNow)
                note->bytes = *step.seenNow;
            applyPatches(note->bytes, note->start, step.entry->patches);
        } else if (note->whole) {
            note->bytes = step.content;
        } else if (step.content.size() >= note->start + note->bytes.size()) {
            const auto from = step.content.begin() + std::ptrdiff_t(note->start);
            note->bytes.assign(from, from + std::ptrdiff_t(note->bytes.size()));
        }
    }
}

} // namespace skel
