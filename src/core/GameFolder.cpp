#include "core/GameFolder.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <new>
#include <system_error>

namespace skel {
namespace {

std::function<std::time_t()> &clock()
{
    static std::function<std::time_t()> c;
    return c;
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

// The entry of `folder` named `name`: as written when it exists (whatever it is,
// also a link that leads nowhere), else the first in sorted order that matches
// ignoring ASCII case, else `name` unchanged.
std::string matchEntry(const std::filesystem::path &folder, const std::string &name)
{
    if (entryExists(folder / name))
        return name;
    std::error_code ec;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name))
            matches.push_back(entry);
    }
    if (matches.empty())
        return name;
    return *std::min_element(matches.begin(), matches.end());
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

GameFolder::GameFolder(std::filesystem::path root) : m_root(std::move(root)) {}

void GameFolder::setClock(std::function<std::time_t()> c)
{
    clock() = std::move(c);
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

const std::string &GameFolder::runFolder()
{
    if (m_backupFolder)
        return m_backupName;
    const std::string backups(BackupFolderName);
    makeFolder(GamePath(m_root / backups, backups));
    // Runs that start in the same second get folders of their own.
    const std::string base = stamp(clock() ? clock()() : std::time(nullptr));
    for (int n = 1;; ++n) {
        const std::string name = backups + "/" + (n == 1 ? base : base + "-" + std::to_string(n));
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
    asFileStep(key, [&] {
        GameFile original = GameFile::openExisting(source);
        const std::string run = runFolder();
        std::string name = run;
        const std::filesystem::path parts(key);
        for (auto part = parts.begin(); part != parts.end(); ++part) {
            name += "/" + part->string();
            if (std::next(part) != parts.end())
                makeFolder(GamePath(m_root / name, name));
        }
        copyToNewFile(original, GamePath(m_root / name, name));
        original.close();
    });
    m_backedUp.insert(key);
}

std::filesystem::path currentFolder()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : folder;
}

void replaceGameFile(GameFolder &folder, std::string_view relative, const std::vector<std::uint8_t> &bytes)
{
    const GamePath path = folder.file(relative);
    // The file the backup copies must be the one replaced: should the name lead elsewhere
    // once the copy is made (its folder swapped for a link), nothing is written there.
    const std::filesystem::path target = replaceTargetOf(path);
    folder.backupBeforeOverwrite(relative);
    replaceFile(path, bytes, target);
}

GameFile openGameFileForPatch(GameFolder &folder, std::string_view relative, std::uint64_t length)
{
    GameFile file = GameFile::openExisting(folder.file(relative));
    file.requireLength(length);
    folder.backupBeforeOverwrite(relative);
    return file;
}

} // namespace skel
