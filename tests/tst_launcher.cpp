// The menu entry's launcher: which folder it takes for the game, and its dialog as a player
// uses it (the folder dialog, the warning for a folder without the game, cancelling, and the
// editor started in the game folder).

#include "Launcher.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <deque>
#include <functional>
#include <sys/stat.h>

namespace {

// Makes entries below `root` from a short notation: "a/b/" a folder, "a/b" an empty file,
// "a -> b" a symbolic link to b, "a|" a FIFO. The folders on the way are made too.
bool makeEntries(const QString &root, const QStringList &entries)
{
    // Each entry is split at its first " -> ": the text before it is the name to make, and the
    // text four characters past its start (after the arrow) is the link's target as written.
    const QDir dir(root);
    for (const QString &entry : entries) {
        const qsizetype arrow = entry.indexOf(QStringLiteral(" -> "));
        const QString name = arrow >= 0 ? entry.left(arrow) : entry;
        // The trailing '|' of a FIFO is cut before the path is built, so "UFOEXE/GEOSCAPE.EXE|"
        // makes a FIFO named GEOSCAPE.EXE inside UFOEXE.
        const QString path = dir.filePath(name.endsWith(u'|') ? name.chopped(1) : name);
        // A folder entry makes itself; any other entry makes only its parent, so "UFO Gold/UFO
        // Defense.exe" first makes "UFO Gold". mkpath also succeeds when the folder already
        // exists, so entries may share folders.
        if (!QDir().mkpath(name.endsWith(u'/') ? path : QFileInfo(path).path()))
            return false;
        if (name.endsWith(u'/'))
            continue;
        if (arrow >= 0) {
            // Self-links such as "loop-a -> loop-a" and links to missing names are made as given,
            // so rows can test loops and dangling links.
            if (!QFile::link(entry.mid(arrow + 4), path))
                return false;
        } else if (name.endsWith(u'|')) {
            // mkfifo fails if anything already has that name, which ends the whole call with
            // false.
            if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
                return false;
        } else {
            QFile file(path);
            // Opening for writing creates the empty file; it is closed when `file` leaves scope.
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    // Reached only when every entry was made; a failure returns at once and leaves the entries
    // made before it in place.
    return true;
}

// Plays a player's part in the launcher's modal dialogs: each step is offered the active modal
// window until it reports that it has done its part. What a step finds wrong is noted, and a
// step that never gets its chance closes the dialog, so that a broken launcher cannot hang the
// test.
class Player : public QObject {
public:
    using Step = std::function<bool(QWidget *modal)>;

    // The timer fires only while an event loop runs, as it does while the launcher shows a modal
    // dialog, so steps are offered only from inside Launcher::run.
    Player()
    {
        connect(&m_timer, &QTimer::timeout, this, &Player::poll);
        m_timer.start(10);
    }

    // Steps run strictly in the order queued, one at a time; a later step is never offered a
    // window before the earlier ones have returned true.
    void then(QString what, Step step) { m_steps.push_back({std::move(what), std::move(step)}); }
    // Reads the front step's name, so it may be called only while a step is queued, as it is from
    // inside a step or from poll before the steps are cleared.
    void note(const QString &problem) { problems << QStringLiteral("%1: %2").arg(m_steps.front().what, problem); }
    // Also true after a timeout, because poll then drops every remaining step.
    bool finished() const { return m_steps.empty(); }

    // Notes gathered during the run; each test asserts this is empty after the launcher returns.
    QStringList problems;

private:
    struct Named {
        QString what;
        Step step;
    };

    // Called every 10 ms. A step returning false is offered the modal window again on the next
    // tick; returning true moves on to the next step.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // With no modal window up, for example between two dialogs, nothing happens and the wait
        // count does not grow.
        if (m_steps.empty() || !modal)
            return;
        if (m_steps.front().step(modal)) {
            m_steps.pop_front();
            m_waited = 0;
        } else if (++m_waited > 3000) {
            note(QStringLiteral("never possible; the open window was a %1").arg(modal->metaObject()->className()));
            // Dropping the steps first keeps later steps from acting on the closed window; closing
            // ends the modal dialog so that run can return.
            m_steps.clear();
            modal->close();
        }
    }

    std::deque<Named> m_steps;
    QTimer m_timer;
    // Counts the front step's failed tries; reset to zero whenever a step completes.
    int m_waited = 0;
};

// The view of a folder dialog that the player sees, whichever of list or details it shows.
QAbstractItemView *shownView(QFileDialog *dialog)
{
    // Finds the child by the object name that belongs to the dialog's current view mode; null when
    // the dialog has no child of that name.
    return dialog->findChild<QAbstractItemView *>(
        dialog->viewMode() == QFileDialog::Detail ? QStringLiteral("treeView") : QStringLiteral("listView"));
}

// The row of the dialog's view named `name`; invalid while the folder is still being read.
QModelIndex rowNamed(QFileDialog *dialog, const QString &name)
{
    // Only the top-level rows under the view's root index, the folder on show, are searched,
    // comparing column 0's display text; the first match wins.
    QAbstractItemView *view = shownView(dialog);
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

QFileDialog *asFolderDialog(QWidget *modal)
{
    // Null for any other modal window, such as a message box, so the steps using it simply wait.
    return qobject_cast<QFileDialog *>(modal);
}

// The open modal window as the kind a step expects, or null after noting what opened instead.
template <typename T> T *expected(Player &player, QWidget *modal)
{
    // On a mismatch the note is made here; callers then return true so the step counts as done
    // rather than waiting out its time.
    T *window = qobject_cast<T *>(modal);
    if (!window)
        player.note(QStringLiteral("a %1 opened instead").arg(modal->metaObject()->className()));
    return window;
}

// One record per call of the launcher's editor starter, in call order.
struct Start {
    QString program;
    QString folder;
};

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init before each test function and before each data row, so each case gets a
    // fresh folder, settings file and empty list of starts.
    void init();
    void findGameFolder_data();
    void findGameFolder();
    void choosesTheGameFolderInTheDialog_data();
    void choosesTheGameFolderInTheDialog();
    void asksAgainAfterAFolderWithoutTheGame();
    void cancellingStartsNothing_data();
    void cancellingStartsNothing();
    void reportsAnEditorThatCannotStart();
    void folderDialogFitsItsTitleAndColumns();
    void commandLineAnswersWithoutADisplay_data();
    void commandLineAnswersWithoutADisplay();

private:
    // Runs the launcher with `player` answering its dialogs; the editor's starts are recorded.
    int runLauncher(Player &player, bool editorStarts = true);

    // Steps of the player.
    void expectDialogAt(Player &player, const QString &folder);
    void waitToSee(Player &player, const QString &name);
    void enter(Player &player, const QString &name);
    void press(Player &player, QDialogButtonBox::StandardButton button);
    void answerBox(Player &player, QMessageBox::Icon icon, const QString &text);

    // cleanPath drops "." and a trailing slash, so path(".") and path("") both give the temporary
    // root itself, and path("UFO Gold") gives the root followed by "/UFO Gold".
    QString path(const QString &relative) const { return QDir::cleanPath(m_root->path() + u'/' + relative); }

    // A new temporary folder per case; replacing it removes the old one with all it holds.
    std::unique_ptr<QTemporaryDir> m_root;
    // An INI file inside the temporary folder, so every case starts with no remembered folder.
    std::unique_ptr<QSettings> m_settings;
    QList<Start> m_starts;
};

void TestLauncher::init()
{
    // The old settings are dropped first, so they are written back while their folder still exists
    // and before the old temporary folder is removed by the replacement.
    m_settings.reset();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Built only after the new folder exists, since its file lives in it.
    m_settings = std::make_unique<QSettings>(m_root->filePath(QStringLiteral("launcher.conf")), QSettings::IniFormat);
    m_starts.clear();
}

void TestLauncher::findGameFolder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected"); // "" when no game is found
    // chosen is the folder handed to findGameFolder, relative to the root ("" is the root);
    // expected is the folder it should return.
    const auto row = [](const char *name, const QStringList &entries, const char *chosen, const char *expected) {
        QTest::newRow(name) << entries << QString(chosen) << QString(expected);
    };

    // "." expects the chosen folder itself, which path(".") turns into the root.
    row("Gold edition", {"UFO Defense.exe", "geodata/obdata.dat"}, "", ".");
    // The executable's name matches whatever its letter case.
    row("Gold edition, executable in upper case", {"UFO DEFENSE.EXE"}, "", ".");
    row("DOS edition", {"UFOEXE/GEOSCAPE.EXE", "UFOEXE/TACTICAL.EXE", "GEODATA/OBDATA.DAT", "GAME_1/"}, "", ".");
    row("DOS edition in lower case", {"ufoexe/geoscape.exe", "ufoexe/tactical.exe", "geodata/obdata.dat"}, "", ".");
    row("Gold edition one folder down", {"Manual/readme.txt", "UFO Gold/UFO Defense.exe"}, "", "UFO Gold");
    // The game sits one level below the chosen folder, in XCOM, beside the DOSBOX folder that
    // holds no game.
    row("DOS edition one folder down, as digital editions install it",
        {"XCom UFO Defense/DOSBOX/dosbox.exe", "XCom UFO Defense/XCOM/UFOEXE/GEOSCAPE.EXE"}, "XCom UFO Defense",
        "XCom UFO Defense/XCOM");
    // Character codes put 'C' (0x43) before 'a' (0x61) and 'b' (0x62), so "C-dos" is taken even
    // though it sorts last case-insensitively.
    row("two games one folder down: the first by character codes",
        {"a-dos/UFOEXE/GEOSCAPE.EXE", "b-gold/UFO Defense.exe", "C-dos/UFOEXE/GEOSCAPE.EXE"}, "", "C-dos");
    row("game in the folder and one folder down: the folder itself", {"UFO Defense.exe", "XCOM/UFOEXE/GEOSCAPE.EXE"},
        "", ".");
    // Two levels below the chosen folder is deeper than the search goes, so nothing is found.
    row("game two folders down", {"Games/XCom UFO Defense/XCOM/UFOEXE/GEOSCAPE.EXE"}, "", "");
    row("empty folder", {"empty/"}, "empty", "");
    row("folder that does not exist", {}, "gone", "");
    row("the executable chosen instead of its folder", {"UFO Defense.exe"}, "UFO Defense.exe", "");
    // The rows from here on have the right names on the wrong kinds of entry: folders in place of
    // files, a plain file in place of the UFOEXE folder, or a FIFO.
    row("folder named UFO Defense.exe", {"UFO Defense.exe/"}, "", "");
    row("file named UFOEXE", {"UFOEXE", "GEODATA/OBDATA.DAT"}, "", "");
    row("folder named GEOSCAPE.EXE", {"UFOEXE/GEOSCAPE.EXE/"}, "", "");
    row("DOS program folder without GEOSCAPE.EXE", {"UFOEXE/TACTICAL.EXE"}, "", "");
    row("saves and object file without an executable", {"geodata/obdata.dat", "game_1/saveinfo.dat"}, "", "");
    // The result keeps the link's own path rather than the folder it leads to.
    row("game folder reached through a link", {"real/UFO Defense.exe", "link -> real"}, "link", "link");
    row("executable reached through a link",
        {"store/UFO Defense.exe", "game/UFO Defense.exe -> ../store/UFO Defense.exe"}, "game", "game");
    row("dangling link named UFO Defense.exe", {"UFO Defense.exe -> nowhere"}, "", "");
    // Loops and dangling links are passed over without stopping the search, and the game is still
    // found in "zz-game", which sorts after all of them.
    row("game one folder down beside links that loop or lead nowhere",
        {"loop-a -> loop-a", "loop-b -> loop-b", "loop-c -> loop-c", "gone-a -> nowhere", "gone-b -> nowhere",
         "zz-game/UFO Defense.exe"},
        "", "zz-game");
    row("FIFO named GEOSCAPE.EXE", {"UFOEXE/GEOSCAPE.EXE|"}, "", "");
}

void TestLauncher::findGameFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QVERIFY(makeEntries(m_root->path(), entries));
    // An empty expected stands for a null QString, which is what is compared when no game is
    // found.
    QCOMPARE(launcher::findGameFolder(path(chosen)), expected.isEmpty() ? QString() : path(expected));
}

int TestLauncher::runLauncher(Player &player, bool editorStarts)
{
    // The starter records the program and folder instead of starting a process, and reports
    // editorStarts as the start's outcome.
    launcher::Launcher launcher(*m_settings, QStringLiteral("/opt/skelvane/skelvane"),
                                [&](const QString &program, const QString &folder) {
                                    m_starts << Start{program, folder};
                                    return editorStarts;
                                });
    // Blocks in the launcher's dialogs while the player's timer answers them from inside their
    // event loops.
    const int code = launcher.run();
    // Steps still queued when run returns mean the launcher closed or skipped a dialog that the
    // test expected.
    if (!player.finished())
        player.problems << QStringLiteral("the launcher ended before the player was done");
    return code;
}

void TestLauncher::expectDialogAt(Player &player, const QString &folder)
{
    // The step holds the player by reference; this holds because steps run only inside
    // runLauncher, while the test's Player still exists.
    player.then(QStringLiteral("folder dialog at %1").arg(folder), [&player, folder](QWidget *modal) {
        auto *dialog = expected<QFileDialog>(player, modal);
        // Another kind of window was found; the step is still counted as done, so the following
        // steps meet whatever comes next.
        if (!dialog)
            return true;
        // Qt's own dialog, choosing folders, and listing files too, so that the game's files show.
        if (!dialog->testOption(QFileDialog::DontUseNativeDialog) || dialog->fileMode() != QFileDialog::Directory ||
            dialog->testOption(QFileDialog::ShowDirsOnly))
            player.note(QStringLiteral("not Qt's own folder dialog showing files"));
        // Compared with the cleaned path from path(), so both sides have no trailing slash or "."
        // parts.
        if (dialog->directory().absolutePath() != folder)
            player.note(QStringLiteral("it opened at %1").arg(dialog->directory().absolutePath()));
        return true;
    });
}

void TestLauncher::waitToSee(Player &player, const QString &name)
{
    // Returns false until the listing shows the name, so the player waits for the folder to be
    // read before the next step, such as pressing Open, acts on it.
    player.then(QStringLiteral("seeing %1").arg(name), [name](QWidget *modal) {
        QFileDialog *dialog = asFolderDialog(modal);
        return dialog && rowNamed(dialog, name).isValid();
    });
}

void TestLauncher::enter(Player &player, const QString &name)
{
    player.then(QStringLiteral("entering %1").arg(name), [name](QWidget *modal) {
        QFileDialog *dialog = asFolderDialog(modal);
        // The row may not exist yet while the folder is read; returning false retries on the next
        // tick.
        const QModelIndex row = dialog ? rowNamed(dialog, name) : QModelIndex();
        if (!row.isValid())
            return false;
        QAbstractItemView *view = shownView(dialog);
        // Scrolled into view first, so that its rectangle lies inside the viewport the clicks go
        // to.
        view->scrollTo(row);
        // What a double click gives a widget: press, release, double click, release.
        const QPoint at = view->visualRect(row).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        return true;
    });
}

void TestLauncher::press(Player &player, QDialogButtonBox::StandardButton button)
{
    // The step's name uses the button's enum value as a number.
    player.then(QStringLiteral("pressing button %1").arg(int(button)), [&player, button](QWidget *modal) {
        auto *box = modal->findChild<QDialogButtonBox *>();
        QAbstractButton *pressed = box ? box->button(button) : nullptr;
        // A dialog without the button is noted and the step counted as done, rather than waiting
        // out its time.
        if (!pressed) {
            player.note(QStringLiteral("the %1 has no such button").arg(modal->metaObject()->className()));
            return true;
        }
        // A disabled button is retried on later ticks until it becomes enabled.
        if (!pressed->isEnabled())
            return false;
        QTest::mouseClick(pressed, Qt::LeftButton);
        return true;
    });
}

// Expects the launcher's message box, caption "Skelvane" with only an OK button, and presses OK.
void TestLauncher::answerBox(Player &player, QMessageBox::Icon icon, const QString &text)
{
    player.then(QStringLiteral("the message \"%1\"").arg(text), [&player, icon, text](QWidget *modal) {
        auto *box = expected<QMessageBox>(player, modal);
        if (!box)
            return true;
        // Checks the caption, the icon, the exact text, and that OK is the only button.
        if (box->windowTitle() != "Skelvane" || box->icon() != icon || box->text() != text ||
            box->standardButtons() != QMessageBox::Ok)
            player.note(QStringLiteral("it read \"%1\" (caption \"%2\")").arg(box->text(), box->windowTitle()));
        // OK is pressed even when something did not match, so the launcher can go on and the test
        // can report the note.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        return true;
    });
}

void TestLauncher::choosesTheGameFolderInTheDialog_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("remembered");  // the folder the dialog opens at
    QTest::addColumn<QStringList>("entered"); // folders the player double-clicks
    QTest::addColumn<QString>("seen");        // what the player sees before choosing
    QTest::addColumn<QString>("game");        // where the editor starts

    // Each row queues: the dialog opens at the remembered folder, the entered folders are
    // double-clicked in order, the seen name is waited for, and then Open is pressed.
    QTest::newRow("Gold edition, remembered from last time")
        << QStringList{"UFO Gold/UFO Defense.exe", "UFO Gold/geodata/obdata.dat"} << "UFO Gold" << QStringList{}
        << "UFO Defense.exe"
        << "UFO Gold";
    QTest::newRow("Gold edition, entered from above")
        << QStringList{"Games/UFO Gold/UFO Defense.exe"} << "Games" << QStringList{"UFO Gold"} << "UFO Defense.exe"
        << "Games/UFO Gold";
    // Open chooses "XCom UFO Defense", and the game is found one level below it, in XCOM.
    QTest::newRow("DOS edition, its parent folder chosen")
        << QStringList{"Games/XCom UFO Defense/XCOM/UFOEXE/GEOSCAPE.EXE", "Games/XCom UFO Defense/DOSBOX/"} << "Games"
        << QStringList{"XCom UFO Defense"} << "XCOM"
        << "Games/XCom UFO Defense/XCOM";
    // Entering XCOM shows its UFOEXE folder; Open then chooses XCOM itself.
    QTest::newRow("DOS edition, entered down to its program files")
        << QStringList{"XCOM/UFOEXE/GEOSCAPE.EXE", "XCOM/UFOEXE/TACTICAL.EXE"} << "." << QStringList{"XCOM"} << "UFOEXE"
        << "XCOM";
}

void TestLauncher::choosesTheGameFolderInTheDialog()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, remembered);
    QFETCH(QStringList, entered);
    QFETCH(QString, seen);
    QFETCH(QString, game);
    QVERIFY(makeEntries(m_root->path(), entries));
    // The remembered folder decides where the dialog opens.
    m_settings->setValue(launcher::LastFolderKey, path(remembered));

    Player player;
    expectDialogAt(player, path(remembered));
    for (const QString &folder : entered)
        enter(player, folder);
    waitToSee(player, seen);
    press(player, QDialogButtonBox::Open);
    QCOMPARE(runLauncher(player), 0);

    QVERIFY2(player.problems.isEmpty(), qPrintable(player.problems.join(u'\n')));
    QCOMPARE(m_starts.size(), 1);
    QCOMPARE(m_starts[0].program, QStringLiteral("/opt/skelvane/skelvane"));
    QCOMPARE(m_starts[0].folder, path(game));
    // The folder where the game was found is remembered, not the folder chosen: in the row "DOS
    // edition, its parent folder chosen" that is Games/XCom UFO Defense/XCOM.
    QCOMPARE(m_settings->value(launcher::LastFolderKey).toString(), path(game));
}

void TestLauncher::asksAgainAfterAFolderWithoutTheGame()
{
    // Downloads holds no game, while the game lies two levels below its sibling "XCom UFO
    // Defense", one level below the folder the player finally chooses.
    QVERIFY(makeEntries(m_root->path(), {"Downloads/manual.pdf", "XCom UFO Defense/XCOM/UFOEXE/GEOSCAPE.EXE"}));
    m_settings->setValue(launcher::LastFolderKey, path("Downloads"));

    Player player;
    expectDialogAt(player, path("Downloads"));
    waitToSee(player, "manual.pdf");
    press(player, QDialogButtonBox::Open);
    answerBox(player, QMessageBox::Warning,
              QStringLiteral("No game was found in %1.\n\nSkelvane looks there, and in the folders directly inside "
                             "it, for the Gold edition's \"UFO Defense.exe\" or the DOS edition's "
                             "UFOEXE/GEOSCAPE.EXE. Please choose the folder that holds one of them.")
                  .arg(path("Downloads")));
    // Asked again, where the wrong folder was.
    expectDialogAt(player, path("Downloads"));
    player.then("going up", [](QWidget *modal) {
        // The step returns false until a child with this object name is found, then clicks it to
        // show the root folder.
        auto *up = modal->findChild<QAbstractButton *>(QStringLiteral("toParentButton"));
        if (!up)
            return false;
        QTest::mouseClick(up, Qt::LeftButton);
        return true;
    });
    enter(player, "XCom UFO Defense");
    waitToSee(player, "XCOM");
    press(player, QDialogButtonBox::Open);
    QCOMPARE(runLauncher(player), 0);

    QVERIFY2(player.problems.isEmpty(), qPrintable(player.problems.join(u'\n')));
    QCOMPARE(m_starts.size(), 1);
    QCOMPARE(m_starts[0].folder, path("XCom UFO Defense/XCOM"));
    QCOMPARE(m_settings->value(launcher::LastFolderKey).toString(), path("XCom UFO Defense/XCOM"));
}

void TestLauncher::cancellingStartsNothing_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("opensAt");

    // The home folder is the test's folder "home" here.
    QTest::newRow("nothing remembered") << QString() << "home";
    QTest::newRow("remembered folder gone") << "gone"
                                            << "home";
    QTest::newRow("remembered game folder") << "UFO Gold"
                                            << "UFO Gold";
}

void TestLauncher::cancellingStartsNothing()
{
    QFETCH(QString, remembered);
    QFETCH(QString, opensAt);
    QVERIFY(makeEntries(m_root->path(), {"home/", "UFO Gold/UFO Defense.exe"}));
    // HOME is pointed into the temporary folder so that the dialog's fallback folder is known.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(path("home")));
    if (!remembered.isNull())
        m_settings->setValue(launcher::LastFolderKey, path(remembered));

    Player player;
    expectDialogAt(player, path(opensAt));
    press(player, QDialogButtonBox::Cancel);
    const int code = runLauncher(player);
    // Restored before any check, so a failed check, which returns from the test at once, cannot
    // leave HOME changed.
    qputenv("HOME", home);

    QCOMPARE(code, 0);
    QVERIFY2(player.problems.isEmpty(), qPrintable(player.problems.join(u'\n')));
    QVERIFY(m_starts.isEmpty());
    // Cancelling leaves the setting as it was: still unset, or still naming the folder even when
    // that folder is gone.
    QCOMPARE(m_settings->value(launcher::LastFolderKey).toString(), remembered.isNull() ? QString() : path(remembered));
}

void TestLauncher::reportsAnEditorThatCannotStart()
{
    QVERIFY(makeEntries(m_root->path(), {"UFO Gold/UFO Defense.exe"}));
    m_settings->setValue(launcher::LastFolderKey, path("UFO Gold"));

    Player player;
    expectDialogAt(player, path("UFO Gold"));
    waitToSee(player, "UFO Defense.exe");
    press(player, QDialogButtonBox::Open);
    answerBox(player, QMessageBox::Critical, "The editor /opt/skelvane/skelvane could not be started.");
    // The starter reports failure, so the launcher shows the Critical box and run returns 1.
    QCOMPARE(runLauncher(player, false), 1);

    QVERIFY2(player.problems.isEmpty(), qPrintable(player.problems.join(u'\n')));
    // The editor is tried exactly once, with no second attempt after the message.
    QCOMPARE(m_starts.size(), 1);
    QCOMPARE(m_starts[0].folder, path("UFO Gold"));
}

// The folder dialog, in the font it is drawn with (the suite runs again at 150 %): wide enough for
// its title with the program's name after it, and for every column of its list in full, the
// game's names too, without scrolling sideways.
void TestLauncher::folderDialogFitsItsTitleAndColumns()
{
    QVERIFY(makeEntries(m_root->path(), {"UFO Defense.exe", "GEODATA/OBDATA.DAT", "GAME_1/", "skelvane-backups/"}));
    // The dialog is built and shown directly without exec, so no Player is needed; the unique_ptr
    // owns and deletes it.
    const std::unique_ptr<QFileDialog> dialog = launcher::makeFolderDialog(m_root->path());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(view);
    // Waits for the listing to be read, so the column widths are compared with real contents.
    QTRY_VERIFY(rowNamed(dialog.get(), QStringLiteral("UFO Defense.exe")).isValid());
    // Lets any layout or resize events queued by the listing run before sizes are measured.
    QCoreApplication::processEvents();

    QHeaderView *header = view->header();
    QStringList cut;
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        // What the column shows, measured as the view measures it (public in the base class).
        const int needed = std::max(header->sectionSizeHint(column),
                                    static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column));
        if (header->sectionSize(column) < needed)
            cut << QStringLiteral("%1: %2 of %3 pixels")
                       .arg(header->model()->headerData(column, Qt::Horizontal).toString())
                       .arg(header->sectionSize(column))
                       .arg(needed);
        total += header->sectionSize(column);
    }
    QCOMPARE(cut, QStringList());
    // Columns together wider than the viewport would need a horizontal scroll bar.
    QVERIFY2(total <= view->viewport()->width(),
             qPrintable(QStringLiteral("%1 pixels of columns in %2").arg(total).arg(view->viewport()->width())));

    // The title as it reads with the application's display name after it, joined by an em dash.
    const QString title = dialog->windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    QVERIFY2(dialog->width() >= QFontMetrics(dialog->font()).horizontalAdvance(title),
             qPrintable(QStringLiteral("%1 wide for \"%2\"").arg(dialog->width()).arg(title)));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose the game folder"));
}

// --help and --version of the launcher and of the editor answer on the standard output and
// exit, with no display to open a window on (no DISPLAY, WAYLAND_DISPLAY or platform set). The
// editor's help tells what it does when started outside a game: it asks for the folder.
void TestLauncher::commandLineAnswersWithoutADisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("answer"); // a pattern for the whole output
    // Both programs' paths and the version string are build-time macros; the version literal is
    // joined into the patterns by string concatenation.
    const QString launcher = QStringLiteral(SKELVANE_LAUNCHER_BIN);
    const QString editor = QStringLiteral(SKELVANE_BIN);
    QTest::newRow("launcher --help") << launcher << "--help"
                                     << R"(^Usage: skelvane-launcher \[--help \| --version\]\n.*game folder.*\n$)";
    QTest::newRow("launcher --version") << launcher << "--version"
                                        << "^skelvane-launcher " SKELVANE_VERSION "\n$";
    QTest::newRow("editor --help")
        << editor << "--help"
        << R"(^Usage: skelvane \[--help \| --version\]\n.*anywhere else to choose that folder.*\n$)";
    QTest::newRow("editor --version") << editor << "--version"
                                      << "^skelvane " SKELVANE_VERSION "\n$";
}

void TestLauncher::commandLineAnswersWithoutADisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(QString, answer);
    // An empty working folder, checked at the end to show that the run wrote nothing there.
    QTemporaryDir folder;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With none of these set, no display or platform plugin can be chosen, so the answer must come
    // without any window.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(folder.path());
    run.start(program, {argument});
    // Fails instead of hanging if a program waits for a display.
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    // DotMatchesEverythingOption lets the ".*" in the help patterns span several lines.
    QVERIFY2(QRegularExpression(answer, QRegularExpression::DotMatchesEverythingOption).match(out).hasMatch(),
             qPrintable(out));
    QCOMPARE(run.readAllStandardError(), QByteArray());
    // Hidden entries are counted too, so even a settings or cache file made by the run would fail
    // the check.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
