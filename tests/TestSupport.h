#pragma once
// Helpers shared by the test suites: game folders made on the fly, a watcher that
// answers the window's message boxes, the window on a game as a player leaves it,
// gestures on the controls, and the bytes of records and files.

#include "app/ValidatedEdit.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <type_traits>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTreeWidget;
class TAMain;

namespace skel {
struct SlotTables;
}

namespace testing {

// A temporary game folder; the process's current folder is moved into it for as
// long as the object lives (the window reads the current folder).
class GameDir {
public:
    GameDir();
    ~GameDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;

    // Runs the sample generator into this folder.
    void makeSample() const;
    // A minimal game: an executable and an object file of deterministic random bytes.
    void makeRandomGame(quint32 seed) const;
    // Files other than the given relative paths that lie in a folder (e.g. temporaries).
    QStringList strayFiles(const QString &folder, const QStringList &expected) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

QByteArray randomBytes(int size, quint32 seed);

// The eight files of a save slot.
extern const QStringList SlotFiles;

// What one run of the sample generator gave back.
struct GeneratorRun {
    int exitCode = -1; // -1: it crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// Runs the sample generator with `arguments` in the current folder.
GeneratorRun runSampleGenerator(const QStringList &arguments);

// Every file below `folder`, by its path relative to it, with its content.
QMap<QString, QByteArray> filesBelow(const QString &folder);

// How a message box looked when it was answered.
struct SeenBox {
    QString title;
    QString text;
    QString informative; // the box's informative text, below the text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QStringList buttonTexts; // in the order the box shows them
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QPoint centre; // the centre of its frame on the screen
};

// Answers every modal message box that opens while it lives with its answer (or the
// box's first button when it has no such button), remembering each.
class BoxAnswerer : public QObject {
    Q_OBJECT
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~BoxAnswerer() override;
    // The answer to the boxes that open from now on; `otherwise` answers a box without
    // that button (by default, the box's first button).
    void answerWith(QMessageBox::StandardButton answer, QMessageBox::StandardButton otherwise = QMessageBox::NoButton)
    {
        m_answer = answer;
        m_otherwise = otherwise;
    }
    QList<SeenBox> seen;
    // The texts of the boxes seen, for readable failure messages.
    QStringList texts() const;

private:
    void poll();
    QMessageBox::StandardButton m_answer;
    QMessageBox::StandardButton m_otherwise = QMessageBox::NoButton;
    QTimer m_timer;
};

// Builds the window in the current folder while answering its start-up boxes.
std::unique_ptr<TAMain> makeWindow(BoxAnswerer *answerer = nullptr);

namespace detail {
// What stands in for a missing control of class T: T itself, or a class of its kind
// that can be made.
template <typename T> struct StandIn {
    using type = T;
};
template <> struct StandIn<QAbstractButton> {
    using type = QToolButton;
};
// Fails the running test for a missing control and gives the hidden widget that holds
// stand-ins; outside a test it ends the program.
QWidget *missingControl(QWidget *root, const QString &name, const char *className, const std::source_location &where);
} // namespace detail

// The control of class T named `name` below `root`. A missing one fails the running
// test (at the caller's line) and gives a hidden stand-in, so that the rest of the
// test does not crash.
template <typename T>
T *child(QWidget *root, const QString &name, const std::source_location &where = std::source_location::current())
{
    if (T *found = root->findChild<T *>(name))
        return found;
    using Made = typename detail::StandIn<T>::type;
    static_assert(!std::is_abstract_v<Made>, "no stand-in for this class of control");
    return new Made(detail::missingControl(root, name, T::staticMetaObject.className(), where));
}

// Chooses row `row` of a drop-down list with the mouse, as a user would (its
// `activated` signal fires).
void chooseItem(QComboBox *box, int row);

// Clicks row `row` of a list box.
void clickRow(QListWidget *list, int row);

// The texts of a list box's rows.
QStringList rowTexts(const QListWidget *list);

// Those of the controls named `names` below `page` that are shown while the page is.
QStringList shownOf(QWidget *page, const QStringList &names);

// Clicks a square of a grid.
void clickCell(QTableWidget *grid, int column, int row);
// The centre of a square of a grid, in its viewport.
QPoint cellCentre(QTableWidget *grid, int column, int row);

// Clicks a node of a tree of categories as a user does: the top-level node
// `category`, or its child `entry`, after opening the category with a click on its
// arrow. Gives why the node did not become the current one, empty when it did.
QString clickTreeNode(QTreeWidget *tree, int category, int entry = -1);

// Chooses save slot `slot` (1 to 10) in the window's slot list, as a user would.
void chooseSlot(TAMain &w, int slot);

// Opens, in every page control above `control`, the page that holds it.
void showPageOf(QWidget *control);

// Clicks the button named `name`.
void press(QWidget *root, const QString &name);

// Replaces a field's text key by key: select all, delete, then type.
void retype(QLineEdit *edit, const QString &text);

// Types over the whole text of a field, as a user who selected it first.
void typeOver(QLineEdit *edit, const QString &text);

// Types `text` into a field key by key, as a user would; a character without a key
// of its own comes as the text of a key press, as from an input method.
void typeInto(QWidget *field, const QString &text);

// The bytes of a record, or of a table of records one after the other.
template <typename Record> QByteArray bytesOf(const Record &record)
{
    if constexpr (requires { record.bytes; })
        return QByteArray(reinterpret_cast<const char *>(record.bytes.data()), qsizetype(record.bytes.size()));
    else {
        QByteArray out;
        for (const auto &r : record)
            out += bytesOf(r);
        return out;
    }
}

// Puts `text` into a record's name field of `length` bytes, zero-padded.
template <typename Record>
void setRecordText(Record &record, std::size_t offset, std::size_t length, const QByteArray &text)
{
    for (std::size_t i = 0; i < length; ++i)
        record.bytes[offset + i] = i < std::size_t(text.size()) ? std::uint8_t(text[qsizetype(i)]) : 0;
}

// The unsigned little-endian value of `width` bytes (1 to 4) at `offset`.
quint32 readLe(const QByteArray &bytes, int offset, int width);
inline quint16 le16(const QByteArray &bytes, int offset)
{
    return quint16(readLe(bytes, offset, 2));
}
inline quint32 le32(const QByteArray &bytes, int offset)
{
    return readLe(bytes, offset, 4);
}
// Puts the low `width` bytes of `value` little-endian at `offset`.
void writeLe(QByteArray &bytes, int offset, int width, quint32 value);
inline void put16(QByteArray &bytes, int offset, quint16 value)
{
    writeLe(bytes, offset, 2, value);
}
inline void put32(QByteArray &bytes, int offset, quint32 value)
{
    writeLe(bytes, offset, 4, value);
}

// The offsets at which two byte arrays differ; every offset past the end of the
// shorter one counts as changed.
QList<int> changedOffsets(const QByteArray &before, const QByteArray &after);

// Every entry below `folder` except folders, by its path relative to `folder`: a
// file's content, a link's "-> target", or "<special>" for a FIFO, device or
// socket (never opened). Links are not followed.
QMap<QString, QByteArray> snapshot(const QString &folder);

// Changes a value in the table of every file of the loaded slot but the funds, so
// that a write changes them all.
void editEverySlotFile(TAMain &w);

// Makes the first failing step that `match` accepts fail with `err`, once or always.
void failStep(std::function<bool(int step, const QString &path)> match, int err, bool once = true);
// The message of the EIO that a suite makes a step fail with: Windows reports its own code for it.
QString ioErrorText();
void clearFaults();

// Changes the files of a game folder before the window is built on it.
using Prepare = std::function<void(const GameDir &)>;

// A Prepare that changes the bytes of one file of the game folder.
Prepare changeFile(const QString &relative, const std::function<void(QByteArray &)> &change);

// A game folder made for one test and the window built on it, shown, with every
// message box answered by `boxes` and remembered.
class GameWindow {
public:
    // The sample game, or with a seed a minimal game of random bytes (see
    // GameDir::makeRandomGame), changed by `prepare`.
    explicit GameWindow(const Prepare &prepare = {}, quint32 randomSeed = 0,
                        QMessageBox::StandardButton answer = QMessageBox::Ok);
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;

    template <typename T>
    T *get(const QString &name, const std::source_location &where = std::source_location::current()) const
    {
        return child<T>(w.get(), name, where);
    }
    ValidatedEdit *field(const QString &name,
                         const std::source_location &where = std::source_location::current()) const;

    // Gestures on the controls named `name`.
    void press(const QString &button) const;
    void clickRow(const QString &list, int row) const;
    void chooseItem(const QString &box, int row) const;
    void retype(const QString &field, const QString &text) const;

    // A file of the game folder as it lay when the window was built.
    QByteArray before(const QString &relative) const { return m_before.value(relative); }

    GameDir dir;
    BoxAnswerer boxes;
    std::unique_ptr<TAMain> w;

private:
    QMap<QString, QByteArray> m_before;
};

struct SavedGameSetup {
    int slot = 1;      // chosen in the slot list once the window is shown; 0 for none
    QString page{};    // the objectName of the page opened first; empty for none
    Prepare prepare{}; // changes the sample's files before the window is built
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// The window on the sample game as a player leaves it after choosing a save slot in
// the slot list and opening a page of the saved game.
class SavedGame : public GameWindow {
public:
    explicit SavedGame(const SavedGameSetup &setup = {});

    // Chooses another slot in the slot list.
    void chooseSlot(int slot);

    // "Write changes!" of the saved game.
    void write() const;

    // A file of the chosen slot: its path in the game folder, its bytes now, and as
    // they were when the window was built.
    QString slotPath(const QString &name) const;
    QByteArray slotFile(const QString &name) const { return dir.read(slotPath(name)); }
    QByteArray slotFileBefore(const QString &name) const { return before(slotPath(name)); }

    skel::SlotTables &tables() const;

private:
    int m_slot = 0;
};

} // namespace testing
