#include "Launcher.h"

#include "app/NativePath.h"
#include "core/GameEdition.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTreeView>

namespace launcher {
namespace {

const QString Caption = QStringLiteral("Skelvane");

bool startDetached(const QString &program, const QString &folder)
{
    return QProcess::startDetached(program, {}, folder);
}

} // namespace

bool holdsGame(const QString &folder)
{
    return skel::holdsGame(toNativePath(folder));
}

QString findGameFolder(const QString &chosen)
{
    if (chosen.isEmpty())
        return {};
    const auto game = skel::findGameFolder(toNativePath(QDir::cleanPath(chosen)));
    return game ? fromNativePath(*game) : QString();
}

QString noGameText(const QString &chosen)
{
    return QStringLiteral("No game was found in %1.\n\n"
                          "Skelvane looks there, and in the folders directly inside it, for the Gold edition's "
                          "\"UFO Defense.exe\" or the DOS edition's UFOEXE/GEOSCAPE.EXE. Please choose the folder "
                          "that holds one of them.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(chosen)));
}

Launcher::Launcher(QSettings &settings, QString editor, Starter start)
    : m_settings(settings), m_editor(std::move(editor)), m_start(start ? std::move(start) : Starter(startDetached))
{
}

int Launcher::run()
{
    QString start = m_settings.value(LastFolderKey).toString();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();

    for (;;) {
        const std::unique_ptr<QFileDialog> dialog = makeFolderDialog(start);
        if (dialog->exec() != QDialog::Accepted)
            return 0;
        const QString chosen = dialog->selectedFiles().value(0);
        if (chosen.isEmpty())
            return 0;
        const QString game = findGameFolder(chosen);
        if (game.isEmpty()) {
            QMessageBox::warning(nullptr, Caption, noGameText(chosen));
            start = chosen;
            continue;
        }

        m_settings.setValue(LastFolderKey, game);
        m_settings.sync();
        // The editor is started directly, without a shell, with the game folder as its working folder.
        if (!m_start(m_editor, game)) {
            QMessageBox::critical(
                nullptr, Caption,
                QStringLiteral("The editor %1 could not be started.").arg(QDir::toNativeSeparators(m_editor)));
            return 1;
        }
        return 0;
    }
}

std::unique_ptr<QFileDialog> makeFolderDialog(const QString &start)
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

} // namespace launcher
