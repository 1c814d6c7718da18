// skelvane-screenshots DIR [GAME]
//
// Renders every page of the window to PNG files in DIR, the way a player sees them: the
// sample game loaded, and on each editor a record chosen with the mouse. The sample game is
// written afresh into a temporary folder, or taken from GAME, a folder that the sample
// generator wrote. Runs headless (the offscreen platform unless QT_QPA_PLATFORM says
// otherwise). Nothing is written into the game folder.

#include "TestSupport.h"

#include "window/TAMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <optional>

namespace {

// Thrown on the first thing that does not go as a user would see it; main() reports it
// after the window and the temporary game folder are gone.
struct Failure {
    QString why;
};

[[noreturn]] void fail(const QString &why)
{
    throw Failure{why};
}

// Lets queued layouts, deferred renders and repaints run before a picture is taken.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QTest::qWait(20);
    }
}

class Shooter {
public:
    Shooter(TAMain &window, const QString &folder) : m_window(window), m_folder(folder) {}

    template <typename T> T *get(const char *name) const { return testing::child<T>(&m_window, QLatin1String(name)); }

    bool pageEnabled(const char *tabs, const char *page) const
    {
        auto *control = get<QTabWidget>(tabs);
        return control->isTabEnabled(control->indexOf(get<QWidget>(page)));
    }

    // Clicks the tab of a page, as a user does.
    void openPage(const char *tabs, const char *page) const
    {
        auto *control = get<QTabWidget>(tabs);
        const int index = control->indexOf(get<QWidget>(page));
        if (index < 0)
            fail(QStringLiteral("%1 is not a page of %2").arg(QLatin1String(page), QLatin1String(tabs)));
        QTabBar *bar = control->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        if (control->currentIndex() != index)
            fail(QStringLiteral("the page %1 did not open").arg(QLatin1String(page)));
    }

    void clickRow(const char *list, int row) const
    {
        auto *control = get<QListWidget>(list);
        if (row >= control->count())
            fail(QStringLiteral("%1 has no row %2").arg(QLatin1String(list)).arg(row));
        testing::clickRow(control, row);
        if (control->currentRow() != row)
            fail(QStringLiteral("row %1 of %2 was not chosen").arg(row).arg(QLatin1String(list)));
    }

    void clickCell(const char *grid, int column, int row) const
    {
        auto *control = get<QTableWidget>(grid);
        testing::clickCell(control, column, row);
        if (control->currentRow() != row || control->currentColumn() != column)
            fail(QStringLiteral("cell %1, %2 of %3 was not chosen").arg(column).arg(row).arg(QLatin1String(grid)));
    }

    // Opens a category of a tree with a click on its arrow, then clicks one of its entries.
    void clickEntry(const char *tree, int category, int entry) const
    {
        const QString failure = testing::clickTreeNode(get<QTreeWidget>(tree), category, entry);
        if (!failure.isEmpty())
            fail(failure);
    }

    void chooseItem(const char *box, int row) const
    {
        auto *control = get<QComboBox>(box);
        testing::chooseItem(control, row);
        if (control->currentIndex() != row)
            fail(QStringLiteral("item %1 of %2 was not chosen").arg(row).arg(QLatin1String(box)));
    }

    void shoot(const QString &name) const
    {
        settle();
        const QString file = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (!m_window.grab().save(file, "PNG"))
            fail(QStringLiteral("cannot write %1").arg(file));
        std::printf("%s\n", qPrintable(file));
    }

private:
    TAMain &m_window;
    QString m_folder;
};

// Builds the window in the sample game (`game`, or a fresh one when empty) and writes one
// picture per page into `folder`.
void run(const QString &folder, const QString &game)
{
    std::optional<testing::GameDir> fresh;
    if (game.isEmpty()) {
        fresh.emplace();
        fresh->makeSample();
    } else if (!QDir::setCurrent(game)) {
        fail(QStringLiteral("cannot enter the game folder %1").arg(game));
    }
    TAMain::setWelcomePictureChooser([] { return 0; });
    // Any message box would stand in front of the pages: each one is answered and
    // counted as a failure.
    testing::BoxAnswerer boxes;
    auto window = testing::makeWindow(&boxes);
    if (window->startupAborted())
        fail(QStringLiteral("the window did not start in the sample game"));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        fail(QStringLiteral("the window was not shown"));

    Shooter shots(*window, folder);
    shots.shoot(QStringLiteral("01-welcome"));

    shots.openPage("pcMain", "tabFixed");
    shots.openPage("pcFixed", "tabObjects");
    shots.clickRow("lbWeapons", 1);
    shots.shoot(QStringLiteral("02-objects"));

    // A folder of the DOS edition has no executable pages to show.
    if (shots.pageEnabled("pcFixed", "tabCrafts")) {
        shots.openPage("pcFixed", "tabCrafts");
        shots.clickRow("lbCrafts", 0);
        shots.clickRow("lbCraftWeapons", 2);
        shots.shoot(QStringLiteral("03-crafts"));

        shots.openPage("pcFixed", "tabAlienStats");
        shots.clickRow("lbAlienStats", 3);
        shots.shoot(QStringLiteral("04-alien-stats"));

        shots.openPage("pcFixed", "tabOther");
        shots.clickRow("lbArmor", 1);
        shots.clickRow("lbRadars", 1);
        shots.shoot(QStringLiteral("05-other"));
    }

    shots.openPage("pcMain", "tabSaved");
    shots.chooseItem("cbSavedGame", 0);
    shots.openPage("pcSaved", "tabSaveMisc");
    shots.clickRow("lbAliens", 0);
    shots.shoot(QStringLiteral("06-misc"));

    shots.openPage("pcSaved", "tabSoldiers");
    shots.clickRow("lbSoldiers", 2);
    shots.shoot(QStringLiteral("07-soldiers"));

    shots.openPage("pcSaved", "tabBases");
    shots.clickRow("lbBasesBase", 0);
    shots.clickCell("sgFacilities", 2, 2);
    shots.clickRow("lbBaseStores", 19);
    shots.shoot(QStringLiteral("08-bases"));

    shots.openPage("pcSaved", "tabUFOPaedia");
    shots.clickEntry("twSavedUP", 2, 4);
    shots.shoot(QStringLiteral("09-ufopaedia"));

    settle();
    if (!boxes.seen.isEmpty())
        fail(QStringLiteral("message boxes opened: %1").arg(boxes.texts().join(QStringLiteral(" | "))));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skelvane"));

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: skelvane-screenshots DIR [GAME]\n");
        return 2;
    }
    // The game folder becomes the current folder while the pictures are taken, so the
    // output path is made absolute first.
    const QString folder = QDir(arguments.at(1)).absolutePath();
    const QString game = arguments.size() == 3 ? QDir(arguments.at(2)).absolutePath() : QString();
    try {
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot make %1").arg(folder));
        run(folder, game);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "skelvane-screenshots: %s\n", qPrintable(failure.why));
        return 1;
    }
    return 0;
}
