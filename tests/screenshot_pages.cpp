// skelvane-screenshots [--scaled NAME [--screen]] DIR [GAME]
//
// Renders every page of the window to PNG files in DIR, the way a player sees them: the
// sample game loaded, and on each editor a record chosen with the mouse. The sample game is
// written afresh into a temporary folder, or taken from GAME, a folder that the sample
// generator wrote. Runs headless (the offscreen platform unless QT_QPA_PLATFORM says
// otherwise). Nothing is written into the game folder.
//
// With --scaled NAME it renders only the "Soldiers" and "Bases" pages, as the window shows
// them on the screen it runs on (NAME-soldiers.png, NAME-bases.png), and with --screen the
// whole screen with the window on it (NAME-screen.png): run on a virtual screen of a chosen
// size with a chosen QT_SCALE_FACTOR, they show how the window fits a small or scaled screen.

#include "TestSupport.h"

#include "window/TAMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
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
        save(name, m_window.grab());
    }

    // The whole screen the window is on, the window with its frame on it.
    void shootScreen(const QString &name) const
    {
        settle();
        save(name, m_window.screen()->grabWindow(0));
    }

private:
    void save(const QString &name, const QPixmap &picture) const
    {
        const QString file = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (!picture.save(file, "PNG"))
            fail(QStringLiteral("cannot write %1").arg(file));
        std::printf("%s\n", qPrintable(file));
    }

    TAMain &m_window;
    QString m_folder;
};

// The sample's slot shaped as a real campaign: the saved game's pages are shown with it.
constexpr int kCampaignRow = 3;

// The "Soldiers" and "Bases" pages with a record chosen on each.
void shootSoldiersAndBases(const Shooter &shots, const QString &soldiers, const QString &bases)
{
    shots.openPage("pcSaved", "tabSoldiers");
    shots.clickRow("lbSoldiers", 2);
    shots.shoot(soldiers);

    shots.openPage("pcSaved", "tabBases");
    shots.clickRow("lbBasesBase", 0);
    shots.clickCell("sgFacilities", 2, 2);
    shots.clickRow("lbBaseStores", 19);
    shots.shoot(bases);
}

// Builds the window in the sample game (`game`, or a fresh one when empty) and writes one
// picture per page into `folder`, or with a `scaled` name the pictures of a scaled screen.
void run(const QString &folder, const QString &game, const QString &scaled, bool screen)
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
    if (!scaled.isEmpty()) {
        shots.openPage("pcMain", "tabSaved");
        shots.chooseItem("cbSavedGame", kCampaignRow);
        shootSoldiersAndBases(shots, scaled + QStringLiteral("-soldiers"), scaled + QStringLiteral("-bases"));
        if (screen)
            shots.shootScreen(scaled + QStringLiteral("-screen"));
        settle();
        if (!boxes.seen.isEmpty())
            fail(QStringLiteral("message boxes opened: %1").arg(boxes.texts().join(QStringLiteral(" | "))));
        return;
    }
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
    shots.chooseItem("cbSavedGame", kCampaignRow);
    shots.openPage("pcSaved", "tabSaveMisc");
    shots.clickRow("lbAliens", 0);
    shots.shoot(QStringLiteral("06-misc"));

    shootSoldiersAndBases(shots, QStringLiteral("07-soldiers"), QStringLiteral("08-bases"));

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

    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString scaled;
    bool screen = false;
    if (arguments.size() >= 2 && arguments.at(0) == QLatin1String("--scaled")) {
        scaled = arguments.at(1);
        arguments = arguments.mid(2);
        if (!arguments.isEmpty() && arguments.at(0) == QLatin1String("--screen")) {
            screen = true;
            arguments = arguments.mid(1);
        }
    }
    if (arguments.size() != 1 && arguments.size() != 2) {
        std::fprintf(stderr, "usage: skelvane-screenshots [--scaled NAME [--screen]] DIR [GAME]\n");
        return 2;
    }
    // The game folder becomes the current folder while the pictures are taken, so the
    // output path is made absolute first.
    const QString folder = QDir(arguments.at(0)).absolutePath();
    const QString game = arguments.size() == 2 ? QDir(arguments.at(1)).absolutePath() : QString();
    try {
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot make %1").arg(folder));
        run(folder, game, scaled, screen);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "skelvane-screenshots: %s\n", qPrintable(failure.why));
        return 1;
    }
    return 0;
}
