#include "core/GameFolder.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace skel {
namespace {

std::function<std::time_t()> &clock()
{
    static std::function<std::time_t()> c;
    return c;
}

// Long enough for any other write of the game to finish; short enough to wait for at a button.
constexpr std::chrono::milliseconds DefaultLockWait{3000};
constexpr std::chrono::milliseconds LockRetry{20};

std::chrono::milliseconds &lockWait()
{
    static std::chrono::milliseconds wait = DefaultLockWait;
    return wait;
}

// The holder's own words, kept to plain printable characters.
std::string printable(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    }
    return out;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The entries of `folder` that match `name` ignoring ASCII case, sorted.
std::vector<std::string> matchingEntries(const std::filesystem::path &folder, const std::string &name)
{
    std::error_code ec;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name))
            matches.push_back(entry);
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

// The entry of `folder` named `name`: as written when it exists (whatever it is,
// also a link that leads nowhere), else the first in sorted order that matches
// ignoring ASCII case, else `name` unchanged.
std::string matchEntry(const std::filesystem::path &folder, const std::string &name)
{
    if (entryExists(folder / name))
        return name;
    const std::vector<std::string> matches = matchingEntries(folder, name);
    return matches.empty() ? name : matches.front();
}

std::string stamp(std::time_t t)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// Runs a step of the backups, turning a failure that is not a file step's (no
// memory for a name, a path the library refuses) into the file error box too.
template <typename Step> auto asFileStep(const std::string &name, Step &&step)
{
    try {
        return step();
    } catch (const FileError &) {
        throw;
    } catch (const std::system_error &error) {
        throw FileError(fileErrorKindForCode(error.code()), error.code().value(), name, name);
    } catch (const std::bad_alloc &) {
        throw FileError(FileErrorKind::Other, ENOMEM, name, name);
    }
}

} // namespace

struct GameFolder::HeldLock {
    int depth = 0;
    std::optional<LockFile> file;
};

GameFolder::GameFolder(std::filesystem::path root) : m_root(std::move(root)), m_lock(std::make_unique<HeldLock>()) {}

GameFolder::GameFolder(GameFolder &&) noexcept = default;
GameFolder &GameFolder::operator=(GameFolder &&) noexcept = default;
GameFolder::~GameFolder() = default;

void GameFolder::setClock(std::function<std::time_t()> c)
{
    clock() = std::move(c);
}

void GameFolder::setLockWait(std::chrono::milliseconds wait)
{
    lockWait() = wait.count() < 0 ? DefaultLockWait : wait;
}

void GameFolder::noteRead(std::string_view relative, SeenFile seen)
{
    m_seen.insert_or_assign(std::string(relative), std::move(seen));
}

const SeenFile *GameFolder::lastRead(std::string_view relative) const
{
    const auto found = m_seen.find(relative);
    return found == m_seen.end() ? nullptr : &found->second;
}

SeenFile *GameFolder::lastRead(std::string_view relative)
{
    const auto found = m_seen.find(relative);
    return found == m_seen.end() ? nullptr : &found->second;
}

GameFolder::WriteLock::WriteLock(WriteLock &&other) noexcept : m_folder(std::exchange(other.m_folder, nullptr)) {}

GameFolder::WriteLock::~WriteLock()
{
    if (m_folder)
        m_folder->releaseLock();
}

void GameFolder::releaseLock()
{
    if (--m_lock->depth > 0)
        return;
    // The file names its holder only while the lock is held.
    try {
        m_lock->file->clearHolder();
    } catch (const FileError &) {
        // A name left behind is told only while its process runs.
    }
    m_lock->file.reset();
}

GamePath GameFolder::backupsFolder() const
{
    const std::string backups(BackupFolderName);
    const GamePath path(m_root / backups, backups);
    // The backups and the lock live in a folder of the game's own: a link, which may lead
    // out of the game, or anything else of that name is refused.
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::None && kind != EntryKind::Folder)
        refuseNotRegular(path);
    return path;
}

GameFolder::WriteLock GameFolder::lockForWriting()
{
    if (m_lock->depth > 0) {
        ++m_lock->depth;
        return WriteLock(this);
    }
    const std::string name = std::string(BackupFolderName) + "/" + std::string(LockFileName);
    std::optional<LockFile> opened;
    try {
        makeFolder(backupsFolder());
        const GamePath lockPath(m_root / pathFromUtf8(name), name);
        if (const EntryKind kind = entryKind(lockPath); kind != EntryKind::None && kind != EntryKind::File)
            refuseNotRegular(lockPath);
        opened.emplace(LockFile::open(lockPath));
    } catch (FileError &error) {
        error.setOutcome(std::string(NothingChanged));
        throw;
    }
    LockFile &file = *opened;
    const auto deadline = std::chrono::steady_clock::now() + lockWait();
    while (!file.tryLock()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string holder = printable(file.holder());
            throw WriterBusy("Another program is writing to this game" +
                             (holder.empty() ? std::string() : ": " + holder) +
                             ". Nothing was written; try again once it has finished.");
        }
        std::this_thread::sleep_for(LockRetry);
    }
    try {
        file.sayHolder();
    } catch (const FileError &) {
        // Who writes is only told to those who wait; the lock holds all the same.
    }
    m_lock->file.emplace(std::move(file));
    m_lock->depth = 1;
    return WriteLock(this);
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

GamePath GameFolder::file(std::string_view relative) const
{
    std::filesystem::path resolved = m_root;
    std::string name;
    for (const auto &part : std::filesystem::path(relative)) {
        const std::string found = matchEntry(resolved, part.string());
        resolved /= pathFromUtf8(found);
        name += (name.empty() ? "" : "/") + found;
    }
    return GamePath(resolved, name);
}

std::vector<std::string> GameFolder::spellings(std::string_view relative) const
{
    const GamePath path = file(relative);
    return matchingEntries(path.parent_path(), std::filesystem::path(relative).filename().string());
}

const std::string &GameFolder::runFolder()
{
    if (m_backupFolder)
        return m_backupName;
    const std::string backups(BackupFolderName);
    makeFolder(backupsFolder());
    // Runs that start in the same second get folders of their own; so does a run whose
    // name anything else took already.
    const std::string base = stamp(clock() ? clock()() : std::time(nullptr));
    for (int n = 1;; ++n) {
        const std::string name = backups + "/" + (n == 1 ? base : base + "-" + std::to_string(n));
        if (entryKind(m_root / name) != EntryKind::None)
            continue;
        if (makeFolder(GamePath(m_root / name, name))) {
            m_backupFolder = m_root / name;
            m_backupName = name;
            return m_backupName;
        }
    }
}

void GameFolder::backupBeforeOverwrite(std::string_view relative)
{
    const GamePath source = file(relative);
    // The key and the backup's name are the name the program gives the file: the
    // same for every run, and always inside the run's folder.
    const std::string &key = source.name();
    if (m_backedUp.count(key) || !entryExists(source))
        return;
    // The folders this backup makes, removed again should it fail: a failed first
    // backup leaves no empty run folder behind.
    std::vector<std::filesystem::path> made;
    try {
        asFileStep(key, [&] {
            GameFile original = GameFile::openExisting(source);
            const bool newRun = !m_backupFolder;
            const std::string run = runFolder();
            if (newRun)
                made.push_back(*m_backupFolder);
            std::string name = run;
            const std::filesystem::path parts(key);
            for (auto part = parts.begin(); part != parts.end(); ++part) {
                name += "/" + part->string();
                if (std::next(part) != parts.end() && makeFolder(GamePath(m_root / name, name)))
                    made.push_back(m_root / name);
            }
            copyToNewFile(original, GamePath(m_root / name, name));
            original.close();
        });
    } catch (...) {
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
            removeEmptyFolder(*folder);
        if (m_backupFolder && entryKind(*m_backupFolder) == EntryKind::None) {
            m_backupFolder.reset();
            m_backupName.clear();
        }
        throw;
    }
    m_backedUp.insert(key);
}

std::filesystem::path currentFolder()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : folder;
}

} // namespace skel
