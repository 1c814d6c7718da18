#pragma once
// A write of one or more game files as one step, under the game folder's write lock.
// Each file is first compared with what the run last read of it or wrote there, so
// that a change made on disk since (the game saved, another program wrote) is never
// written over unseen. Then every file's new content is made ready before the first
// file changes: a recreated file's bytes go to a temporary file beside it, flushed
// and read back, and a file patched in place is opened for writing. Only then are the
// temporary files renamed over their files and the patches written, in the order the
// files were added. Should one of these steps fail, the files changed before it get
// back what they held, so that the game's files are as they were, and the error says
// so; should that fail too, it says which files hold what.

#include "core/GameFolder.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace skel {

// A write refused because files changed on disk since the run read them, or while the
// write was under way (then whatever it had replaced already is back as it was, with the
// other program's change).
class ChangedOnDisk : public std::runtime_error {
public:
    enum class When { SinceRead, WhileWriting };
    explicit ChangedOnDisk(std::vector<std::string> files, When when = When::SinceRead);
    // As found in the game folder ("game_3/soldier.dat"), in the write's order.
    const std::vector<std::string> &files() const { return m_files; }
    When when() const { return m_when; }

private:
    std::vector<std::string> m_files;
    When m_when;
};

// What a write does with files changed on disk since the run read them.
enum class OnChange { Refuse, WriteOver };

// Whether a file is compared with what the run read of it before it is written. A part
// the program never showed (a new-game template's region of the executable) is not.
enum class Check { SinceRead, None };

class StagedWrite {
public:
    explicit StagedWrite(GameFolder &folder);

    // Recreates the file (relative to the game folder, "game_3/soldier.dat") with `bytes`.
    void replace(std::string relative, std::vector<std::uint8_t> bytes, Check check = Check::SinceRead);

    // Writes `bytes` at `offset` into a file that keeps its length and every other byte:
    // through a temporary file as a replace does, or in place (the executable). A file
    // may take several patches; one that ends before a patch does is refused with "Read
    // beyond end of file" before anything is written.
    enum class Way { Staged, InPlace };
    void patch(std::string relative, std::uint64_t offset, std::vector<std::uint8_t> bytes, Way way,
               Check check = Check::SinceRead);

    bool empty() const { return m_entries.empty(); }

    // The files (as found) whose content is not what the run last read or wrote of
    // them. Meant to be asked while holding the folder's write lock, so that the
    // answer still holds when the write follows.
    std::vector<std::string> changedOnDisk() const;

    // Writes every file, or none; takes the folder's write lock for the time it runs
    // (or runs within the caller's hold). Throws ChangedOnDisk, refusing, for files
    // changed on disk since they were read (unless told to write over them), and always
    // for a file that changes while the write runs: the files are compared once more just
    // before the first rename or patch, and each file a rename replaces is held open and
    // compared again after it. Throws WriterBusy; or FileError, whose outcome says what
    // became of the files. Afterwards the run remembers each written file as it now is.
    void commit(OnChange onChange = OnChange::Refuse);

    ~StagedWrite();
    StagedWrite(const StagedWrite &) = delete;
    StagedWrite &operator=(const StagedWrite &) = delete;

    // One file of the write, as added.
    struct Entry;

private:
    Entry &entryFor(const std::string &relative);

    GameFolder &m_folder;
    std::vector<Entry> m_entries;
};

} // namespace skel
