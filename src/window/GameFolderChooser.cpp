#include "window/GameFolderChooser.h"

#include "app/NativePath.h"
#include "core/GameEdition.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace gamefolder {
namespace {

const QString Caption = QStringLiteral("Skelvane");

// What names one folder, however it is reached: its real path, in any case where names ignore
// case (on Windows "Games" and "games" are one folder).
QString folderKey(const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
#ifdef _WIN32
    return real.toCaseFolded();
#else
    return real;
#endif
}

// The folders directly inside `folder`, sorted by character codes so that the same folder is
// found first whatever the locale.
QStringList childFolders(const QString &folder)
{
    QStringList children = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(children.begin(), children.end());
    for (QString &child : children)
        child = QDir(folder).filePath(child);
    return children;
}

// The Steam libraries that Steam's libraryfolders.vdf in `steam` lists, besides Steam's own.
QStringList steamLibraries(const QString &steam)
{
    QStringList libraries;
    for (const QString &listing :
         {QStringLiteral("steamapps/libraryfolders.vdf"), QStringLiteral("config/libraryfolders.vdf")}) {
        QFile file(QDir(steam).filePath(listing));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.read(1 << 20));
        // "path" "D:\\SteamLibrary" in today's file; "1" "D:\\SteamLibrary" in older ones.
        static const QRegularExpression entry(QStringLiteral(R"re("(?:path|\d+)"\s+"([^"]+)")re"));
        for (auto it = entry.globalMatch(text); it.hasNext();) {
            QString path = it.next().captured(1);
            path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            libraries << QDir::fromNativeSeparators(path);
        }
    }
    return libraries;
}

} // namespace

QString gameFolderFor(const QString &chosen)
{
    if (chosen.isEmpty())
        return {};
    const auto game = skel::findGameFolder(toNativePath(QDir::cleanPath(chosen)));
    // In the form Qt shows paths in, as the folders it was given.
    return game ? QDir::fromNativeSeparators(fromNativePath(*game)) : QString();
}

InstallRoots systemInstallRoots()
{
    InstallRoots roots;
    roots.home = QDir::homePath();
#ifdef _WIN32
    for (const QFileInfo &drive : QDir::drives())
        roots.drives << drive.absoluteFilePath();
    const QString steam =
        QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam"), QSettings::NativeFormat)
            .value(QStringLiteral("SteamPath"))
            .toString();
    if (!steam.isEmpty())
        roots.steam << QDir::fromNativeSeparators(steam);
    for (const QString &drive : std::as_const(roots.drives)) {
        roots.steam << drive + QStringLiteral("Program Files (x86)/Steam")
                    << drive + QStringLiteral("Program Files/Steam");
    }
#else
    const QDir home(roots.home);
    roots.steam << home.filePath(QStringLiteral(".steam/steam")) << home.filePath(QStringLiteral(".local/share/Steam"))
                << home.filePath(QStringLiteral(".steam/debian-installation"))
                << home.filePath(QStringLiteral(".var/app/com.valvesoftware.Steam/.local/share/Steam"));
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (QDir::isAbsolutePath(prefix))
        roots.wine << QDir(prefix).filePath(QStringLiteral("drive_c"));
    roots.wine << home.filePath(QStringLiteral(".wine/drive_c"));
#endif
    return roots;
}

QStringList installFolders(const InstallRoots &roots)
{
    QStringList candidates;
    for (const QString &steam : roots.steam) {
        candidates << QDir(steam).filePath(QStringLiteral("steamapps/common"));
        for (const QString &library : steamLibraries(steam))
            candidates << QDir(library).filePath(QStringLiteral("steamapps/common"));
    }
    // The GOG and CD installers' folders, on every drive and on Wine's.
    const QStringList installs = {
        QStringLiteral("GOG Games"),
        QStringLiteral("GOG Galaxy/Games"),
        QStringLiteral("Program Files (x86)/GOG Galaxy/Games"),
        QStringLiteral("Program Files (x86)/GOG.com"),
        QStringLiteral("Program Files/GOG.com"),
        QStringLiteral("MPS"),
        QStringLiteral("Program Files (x86)"),
        QStringLiteral("Program Files"),
        QStringLiteral("SteamLibrary/steamapps/common"),
        QStringLiteral("Games"),
    };
    for (const QStringList &drives : {roots.drives, roots.wine}) {
        for (const QString &drive : drives) {
            for (const QString &install : installs)
                candidates << QDir(drive).filePath(install);
        }
    }
    // Where DOSBox, GOG and Lutris users keep their games.
    if (!roots.home.isEmpty()) {
        for (const QString &kept :
             {QStringLiteral("GOG Games"), QStringLiteral("Games"), QStringLiteral("games"), QStringLiteral("dosbox"),
              QStringLiteral("DOSBox"), QStringLiteral("dos"), QStringLiteral("DOS")})
            candidates << QDir(roots.home).filePath(kept);
    }

    QStringList folders;
    QSet<QString> seen;
    for (const QString &candidate : std::as_const(candidates)) {
        const QString real = folderKey(candidate);
        if (!real.isEmpty() && QFileInfo(candidate).isDir() && !seen.contains(real)) {
            seen.insert(real);
            folders << QDir::cleanPath(candidate);
        }
    }
    return folders;
}

QStringList installedGames(const QStringList &folders)
{
    QStringList games;
    QSet<QString> seen;
    const auto add = [&](const QString &game) {
        const QString real = folderKey(game);
        if (!game.isEmpty() && !seen.contains(real)) {
            seen.insert(real);
            games << game;
        }
    };
    for (const QString &folder : folders) {
        add(gameFolderFor(folder));
        for (const QString &child : childFolders(folder))
            add(gameFolderFor(child));
    }
    return games;
}

QString noGameText(const QString &chosen)
{
    return QStringLiteral("No game was found in %1.\n\n"
                          "Skelvane looks there, and in the folders directly inside it, for the Gold edition's "
                          "\"UFO Defense.exe\" or the DOS edition's UFOEXE/GEOSCAPE.EXE. Please choose the folder "
                          "that holds one of them.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(chosen)));
}

std::unique_ptr<QFileDialog> makeFolderDialog(const QString &start, const QStringList &places)
{
    // Qt's own dialog, not the desktop's: native folder dialogs show folders only, and the player
    // should see the game's files while choosing its folder. The title stays short, since the
    // program's name follows it; the field names what is asked for.
    auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Choose the game folder"), start);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, false);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Game folder:"));
    // The computer, the home folder and the games found now. Qt's dialog keeps its places in the
    // user's settings and brings them back, so an earlier run's games (perhaps gone since)
    // would pile up behind these.
    QList<QUrl> urls = {QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    for (const QString &place : places)
        urls << QUrl::fromLocalFile(place);
    dialog->setSidebarUrls(urls);

    // Size, type and date are as wide as what they show; the name takes the room they leave.
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }

    // Wide enough, in the dialog's own font, for the title with the program's name after it and
    // the window's buttons beside it, and for the list of places beside a name of 30 characters,
    // a size, a type and a date.
    const QFontMetrics metrics(dialog->font());
    const int em = metrics.horizontalAdvance(QLatin1Char('M'));
    const int title = metrics.horizontalAdvance(dialog->windowTitle() + QStringLiteral(" \u2014 ") +
                                                QApplication::applicationDisplayName()) +
                      10 * em;
    const QString date = QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    const int columns = 12 * em + metrics.horizontalAdvance(QString(30, QLatin1Char('x'))) +
                        metrics.horizontalAdvance(QStringLiteral("999.99 KiB Folder")) +
                        metrics.horizontalAdvance(date) + 8 * em;
    const QSize hint = dialog->sizeHint();
    dialog->resize(std::max({hint.width(), title, columns}), std::max(hint.height(), 26 * metrics.height()));
    return dialog;
}

QString chooseGameFolder(QSettings &settings, const QStringList &found)
{
    QString start = settings.value(LastFolderKey).toString();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = found.value(0, QDir::homePath());

    for (;;) {
        const std::unique_ptr<QFileDialog> dialog = makeFolderDialog(start, found);
        if (dialog->exec() != QDialog::Accepted)
            return {};
        const QString chosen = dialog->selectedFiles().value(0);
        if (chosen.isEmpty())
            return {};
        QString game = gameFolderFor(chosen);
        if (game.isEmpty()) {
            QMessageBox::warning(nullptr, Caption, noGameText(chosen));
            start = chosen;
            continue;
        }
        // A folder that holds several games one folder down names none of them: the player
        // picks one.
        const std::filesystem::path folder = toNativePath(QDir::cleanPath(chosen));
        if (const auto below = skel::gameFoldersBelow(folder); !skel::holdsGame(folder) && below.size() > 1) {
            QStringList names;
            for (const std::filesystem::path &each : below)
                names << fromNativePath(each.filename());
            const QString question = QString::fromStdString(skel::severalGamesText(
                                         QDir::toNativeSeparators(QDir::cleanPath(chosen)).toStdString(), below)) +
                                     QStringLiteral(".\n\nWhich of them do you want to edit?");
            bool picked = false;
            const QString name = QInputDialog::getItem(nullptr, Caption, question, names, 0, false, &picked);
            if (!picked) {
                start = chosen;
                continue;
            }
            game = QDir::cleanPath(QDir(chosen).filePath(name));
        }
        settings.setValue(LastFolderKey, game);
        settings.sync();
        return game;
    }
}

} // namespace gamefolder
