#pragma once
// The program's message boxes, all real modal QMessageBoxes.

#include <QString>
#include <QStringList>

class QWidget;
namespace skel {
class FileError;
}

namespace Messages {

// The program's own messages: error icon and caption "Error", or warning icon and
// caption "Warning", with one OK button.
void error(QWidget *parent, const QString &text);
void warning(QWidget *parent, const QString &text);

// An error of the program as a whole, before its window is on show: centred on the
// screen, with `informative` below the text.
void programError(QWidget *parent, const QString &text, const QString &informative);

// A warning with Yes and No (Yes the default), centred on the screen; true for Yes.
bool confirm(QWidget *parent, const QString &text);

// The question before the window closes with changes that are not written: a warning
// with "Write changes" (the default), "Discard" and "Cancel" (also Escape).
enum class CloseAnswer { Write, Discard, Cancel };
CloseAnswer askBeforeClosing(QWidget *parent, const QString &text);

// Help for the player: information icon, `caption`, `richText` and OK.
void help(QWidget *parent, const QString &caption, const QString &richText);

// A run-time error: caption "Skelvane", error icon, OK, the text with a full stop.
void runTimeError(QWidget *parent, const QString &text);
// A run-time error with the file layer's text, and the file it concerns (relative
// to the game folder) as the box's informative text, followed by what the failed
// command left of the game's files when it says.
void fileError(QWidget *parent, const skel::FileError &error);

// The answers to files changed on disk since they were loaded.
enum class ChangedAnswer { WriteOver, Reload, Cancel };
// Names the game files (relative to the game folder) that changed on disk since they
// were loaded, and asks what to do: write over them, load them again, or write
// nothing. A warning with "Write over it", "Reload" and "Cancel" (the default, also
// for Escape), which are the box's Save, Discard and Cancel buttons.
ChangedAnswer changedOnDisk(QWidget *parent, const QStringList &files);

// The text of a run-time error box: a full stop is added when missing.
QString withFullStop(const QString &text);

} // namespace Messages
