#pragma once
// Helpers shared by the test suites: game folders made on the fly, a watcher that
// answers the window's message boxes, and typing into fields.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;
class TAMain;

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

struct SeenBox {
    QString title;
    QString text;
    QString informative; // the box's informative text, below the text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
};

// Answers every modal message box that opens while it lives, remembering each.
class BoxAnswerer : public QObject {
    Q_OBJECT
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~BoxAnswerer() override;
    QList<SeenBox> seen;
    // The texts of the boxes seen, for readable failure messages.
    QStringList texts() const;

private:
    void poll();
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// Builds the window in the current folder while answering its start-up boxes.
std::unique_ptr<TAMain> makeWindow(BoxAnswerer *answerer = nullptr);

template <typename T> T *child(QWidget *root, const QString &name);

// Chooses row `row` of a drop-down list with the mouse, as a user would (its
// `activated` signal fires).
void chooseItem(QComboBox *box, int row);

// Clicks row `row` of a list box.
void clickRow(QListWidget *list, int row);

// Chooses save slot `slot` (1 to 10) in the window's slot list, as a user would.
void chooseSlot(TAMain &w, int slot);

// Opens, in every page control above `control`, the page that holds it.
void showPageOf(QWidget *control);

// Clicks the button named `name`.
void press(QWidget *root, const QString &name);

// Replaces a field's text key by key: select all, delete, then type.
void retype(QLineEdit *edit, const QString &text);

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

// Types `text` into a field key by key, as a user would.
void typeInto(QWidget *field, const QString &text);

// Every entry below `folder` except folders, by its path relative to `folder`: a
// file's content, a link's "-> target", or "<special>" for a FIFO, device or
// socket (never opened). Links are not followed.
QMap<QString, QByteArray> snapshot(const QString &folder);

// Changes a value in the table of every file of the loaded slot but the funds, so
// that a write changes them all.
void editEverySlotFile(TAMain &w);

// Makes the first failing step that `match` accepts fail with `err`, once or always.
void failStep(std::function<bool(int step, const QString &path)> match, int err, bool once = true);
void clearFaults();

} // namespace testing

#include <QWidget>
template <typename T> T *testing::child(QWidget *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}
