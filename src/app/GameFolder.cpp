#include "app/GameFolder.h"

#include "app/FileLayer.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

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

// The entry of `folder` named `name`: as written when it exists, else the first
// in sorted order that matches ignoring ASCII case, else `name` unchanged.
std::string matchEntry(const std::filesystem::path &folder, const std::string &name)
{
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec))
        return name;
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
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

void makeFolders(const std::filesystem::path &folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw FileError(fileErrorKindForErrno(ec.value(), false), ec.value(), folder.string());
}

} // namespace

GameFolder::GameFolder(std::filesystem::path root) : m_root(std::move(root)) {}

void GameFolder::setClock(std::function<std::time_t()> c)
{
    clock() = std::move(c);
}

std::filesystem::path GameFolder::file(std::string_view relative) const
{
    std::filesystem::path resolved = m_root;
    for (const auto &part : std::filesystem::path(relative))
        resolved /= matchEntry(resolved, part.string());
    return resolved;
}

void GameFolder::backupBeforeOverwrite(std::string_view relative)
{
    const std::filesystem::path source = file(relative);
    const std::string key = std::filesystem::relative(source, m_root).generic_string();
    if (m_backedUp.count(key) || !fileExists(source))
        return;
    const std::vector<std::uint8_t> bytes = readWholeFile(source);

    if (!m_backupFolder) {
        const std::filesystem::path backups = m_root / std::string(BackupFolderName);
        makeFolders(backups);
        // Runs that start in the same second get folders of their own.
        const std::string base = stamp(clock() ? clock()() : std::time(nullptr));
        for (int n = 1;; ++n) {
            const std::filesystem::path candidate = backups / (n == 1 ? base : base + "-" + std::to_string(n));
            if (::mkdir(candidate.c_str(), 0777) == 0) {
                m_backupFolder = candidate;
                break;
            }
            if (errno != EEXIST)
                throw FileError(fileErrorKindForErrno(errno, false), errno, candidate.string());
        }
    }
    const std::filesystem::path target = *m_backupFolder / key;
    makeFolders(target.parent_path());
    replaceFile(target, bytes);
    m_backedUp.insert(key);
}

void replaceGameFile(GameFolder &folder, std::string_view relative, const std::vector<std::uint8_t> &bytes)
{
    folder.backupBeforeOverwrite(relative);
    replaceFile(folder.file(relative), bytes);
}

GameFile openGameFileForPatch(GameFolder &folder, std::string_view relative)
{
    folder.backupBeforeOverwrite(relative);
    return GameFile::openExisting(folder.file(relative));
}

} // namespace skel
