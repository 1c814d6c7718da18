#include "core/StagedWrite.h"

#include "core/FileBounds.h"
#include "core/FileLayer.h"
#include "core/NativeFiles.h"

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

// Whether the file is not what the run's note of it says: the length first, then the
// bytes block by block, so that a file grown out of all proportion is never read whole.
bool differsFromNote(const GamePath &path, const SeenFile &note)
{
    GameFile file = GameFile::openExisting(path);
    const bool same = note.whole ? holdsExactly(file, note.bytes) : holdsAt(file, note.start, note.bytes);
    file.close();
    return !same;
}

// The bytes of an open file from `offset` on, `length` of them; none when it is shorter.
std::optional<std::vector<std::uint8_t>> readPart(GameFile &file, std::uint64_t offset, std::size_t length)
{
    if (file.size() < offset + length)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(length);
    file.seek(offset);
    file.read(bytes.data(), bytes.size());
    return bytes;
}

// The whole of an open game file, held to the file's size bound.
std::vector<std::uint8_t> readAll(GameFile &file, std::string_view relative)
{
    requireWithinBound(file, relative);
    std::vector<std::uint8_t> bytes(std::size_t(file.size()));
    file.seek(0);
    file.read(bytes.data(), bytes.size());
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

ChangedOnDisk::ChangedOnDisk(std::vector<std::string> files, When when)
    : std::runtime_error(joinNames(files) + " changed on disk " +
                         (when == When::SinceRead ? std::string("since ") : std::string("while ")) +
                         (files.size() == 1 ? "it was" : "they were") +
                         (when == When::SinceRead ? " read" : " being written; nothing was written")),
      m_files(std::move(files)), m_when(when)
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
    bool differs = false;                                // the file now is not what the note says
    std::optional<std::vector<std::uint8_t>> span;       // in place: the noted span as it is now
    std::optional<std::vector<std::uint8_t>> before;     // the whole file now; none when there is none
    std::vector<std::vector<std::uint8_t>> underPatches; // the bytes each in-place patch covers now
    std::vector<std::uint8_t> content;                   // what a staged file gets
    std::filesystem::path target;
    std::optional<StagedFile> staged;
    std::optional<GameFile> open; // the file patched in place
    std::optional<GameFile> held; // the file a rename replaces, held open across the rename
    bool applied = false;

    bool inPlace() const { return entry->kind == Entry::Kind::InPlacePatch; }
    bool compared() const { return entry->check == Check::SinceRead && note; }
    bool changed() const { return compared() && differs; }
};

// What the files of a write hold now: each is compared with what the run read before,
// and for a write, read as much as putting it back would need.
Step look(const GameFolder &folder, const Entry &entry, bool forWrite, bool refusingChanges = false)
{
    Step step(&entry, folder.file(entry.relative));
    step.note = folder.lastRead(entry.relative);
    if (step.compared()) {
        // The name as read is gone; a file of another spelling is another file.
        if (step.path.name() != step.note->name)
            throw FileError(FileErrorKind::FileNotFound, ENOENT,
                            (folder.root() / pathFromUtf8(step.note->name)).string(), step.note->name);
        step.differs = differsFromNote(step.path, *step.note);
    }
    // A file the write refuses for its change needs no more reading.
    if (!forWrite || (refusingChanges && step.changed()))
        return step;
    // What the note holds needs no second read.
    const bool asNoted = step.compared() && step.note->whole && !step.differs;
    switch (entry.kind) {
    case Entry::Kind::Replace:
        if (asNoted)
            step.before = step.note->bytes;
        else if (entryExists(step.path))
            step.before = readGameFile(step.path, entry.relative);
        break;
    case Entry::Kind::StagedPatch:
        step.before = asNoted ? step.note->bytes : readGameFile(step.path, entry.relative);
        if (step.before->size() < entry.patchedLength())
            refuseReadBeyondEnd(step.path);
        break;
    case Entry::Kind::InPlacePatch: {
        GameFile file = GameFile::openExisting(step.path);
        requireWithinBound(file, entry.relative);
        file.requireLength(entry.patchedLength());
        for (const Patch &patch : entry.patches)
            step.underPatches.push_back(*readPart(file, patch.offset, patch.bytes.size()));
        if (step.compared())
            step.span = readPart(file, step.note->start, step.note->bytes.size());
        file.close();
        break;
    }
    }
    return step;
}

// Whether a file of the write still holds what the write found in it under the lock:
// asked once more just before the first rename, so that a change another program made
// while the write got ready is never written over.
bool stillAsFound(Step &step)
{
    if (step.inPlace()) {
        GameFile &file = *step.open;
        for (std::size_t i = 0; i < step.entry->patches.size(); ++i) {
            if (!holdsAt(file, step.entry->patches[i].offset, step.underPatches[i]))
                return false;
        }
        return !step.span || holdsAt(file, step.note->start, *step.span);
    }
    if (!step.before)
        return !entryExists(step.path);
    // The file that the rename will replace, held open: once replaced, it still tells
    // whether another program wrote into it in the last moment.
    step.held.emplace(GameFile::openExisting(step.path));
    const bool same = holdsExactly(*step.held, *step.before);
    if (!native::CanRenameOverOpenFile)
        step.held.reset();
    return same;
}

// Puts back what a file held before the write changed it; the error when that fails.
std::optional<FileError> putBack(Step &step)
{
    try {
        if (step.inPlace()) {
            // A patch whose writes never reached the file needs nothing put back.
            GameFile now = GameFile::openExisting(step.path);
            bool unchanged = true;
            for (std::size_t i = 0; i < step.entry->patches.size() && unchanged; ++i)
                unchanged = holdsAt(now, step.entry->patches[i].offset, step.underPatches[i]);
            now.close();
            if (unchanged)
                return std::nullopt;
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
    } catch (const FileError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return FileError(FileErrorKind::Other, ENOMEM, step.path.string(), step.path.name());
    }
    return std::nullopt;
}

// Puts back every file the write changed, last first. Returns what the game's files hold
// then, as the outcome of the failed write, and the first error of putting back.
std::pair<std::string, std::optional<FileError>> putBackAll(std::vector<Step> &steps, const GameFolder &folder)
{
    // Room for what goes back: the temporary files not yet in place go first.
    for (Step &step : steps) {
        step.staged.reset();
        step.open.reset();
    }
    std::vector<std::string> whole;
    std::vector<std::string> part;
    std::optional<FileError> first;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (!step->applied)
            continue;
        if (std::optional<FileError> failed = putBack(*step)) {
            (step->inPlace() ? part : whole).push_back(step->path.name());
            first = std::move(failed);
        }
    }
    if (whole.empty() && part.empty())
        return {std::string(NothingChanged), std::nullopt};
    std::reverse(whole.begin(), whole.end());
    std::reverse(part.begin(), part.end());
    std::string holds;
    if (!whole.empty())
        holds = joinNames(whole) + (whole.size() == 1 ? " holds" : " hold") + " the new content";
    if (!part.empty())
        holds += (holds.empty() ? "" : ", ") + joinNames(part) + (part.size() == 1 ? " holds" : " hold") +
                 " part of the new content";
    std::string outcome = "Not everything could be put back: " + holds + ", every other file its old content.";
    if (const auto &backups = folder.backupFolder())
        outcome += " " + backups->lexically_relative(folder.root()).generic_string() +
                   " holds the files as they were before this run first changed them.";
    return {outcome, first};
}

// Runs a step of the write's preparation, before any file changed: any failure of it,
// memory running out included, is a file error that changed nothing.
template <typename Prepare> void beforeAnyChange(const std::string &name, const Prepare &prepare)
{
    try {
        prepare();
    } catch (FileError &error) {
        error.setOutcome(std::string(NothingChanged));
        throw;
    } catch (const std::bad_alloc &) {
        FileError error(FileErrorKind::Other, ENOMEM, name, name);
        error.setOutcome(std::string(NothingChanged));
        throw error;
    }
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
    const std::string &firstName = m_entries.front().relative;

    std::vector<Step> steps;
    steps.reserve(m_entries.size());
    beforeAnyChange(firstName, [&] {
        for (const Entry &entry : m_entries)
            steps.push_back(look(m_folder, entry, true, onChange == OnChange::Refuse));
    });
    std::vector<std::string> changed;
    for (const Step &step : steps) {
        if (step.changed())
            changed.push_back(step.path.name());
    }
    if (!changed.empty() && onChange == OnChange::Refuse)
        throw ChangedOnDisk(changed);

    // Everything is made ready before the first file changes.
    beforeAnyChange(firstName, [&] {
        for (Step &step : steps) {
            if (!step.inPlace())
                step.target = replaceTargetOf(step.path);
        }
        for (const Step &step : steps)
            m_folder.backupBeforeOverwrite(step.entry->relative);
        std::set<std::filesystem::path> folders;
        for (const Step &step : steps)
            folders.insert(std::filesystem::path(step.path).parent_path());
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
        // The last look before the first file changes: another program may have written
        // while the backups were made and the new content was staged.
        changed.clear();
        for (Step &step : steps) {
            if (!stillAsFound(step))
                changed.push_back(step.path.name());
        }
    });
    if (!changed.empty())
        throw ChangedOnDisk(changed, ChangedOnDisk::When::WhileWriting);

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
        // A file replaced by a rename may still have been written by another program that
        // had it open: what such a write put into it goes back in its place.
        changed.clear();
        for (Step &step : steps) {
            if (step.held && !holdsExactly(*step.held, *step.before)) {
                step.before = readAll(*step.held, step.entry->relative);
                changed.push_back(step.path.name());
            }
        }
    } catch (FileError &error) {
        auto [outcome, failed] = putBackAll(steps, m_folder);
        error.setOutcome(outcome);
        throw;
    } catch (const std::bad_alloc &) {
        FileError error(FileErrorKind::Other, ENOMEM, firstName, firstName);
        error.setOutcome(putBackAll(steps, m_folder).first);
        throw error;
    }
    for (Step &step : steps)
        step.held.reset();
    if (!changed.empty()) {
        auto [outcome, failed] = putBackAll(steps, m_folder);
        if (failed) {
            failed->setOutcome(outcome);
            throw *failed;
        }
        throw ChangedOnDisk(changed, ChangedOnDisk::When::WhileWriting);
    }

    // The run remembers each file as it is now, for the next write's comparison.
    for (const Step &step : steps) {
        SeenFile *note = m_folder.lastRead(step.entry->relative);
        if (!note)
            continue;
        note->name = step.path.name();
        if (step.inPlace()) {
            // What the run did not read it still knows only as it read it.
            if (step.span)
                note->bytes = *step.span;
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
