// What makes the window comfortable to use: a whole edit with the keyboard alone,
// shortcuts and hints reachable from the keys, the square being edited marked in the
// grid, word after a write, the title telling of unwritten changes, and the game
// folder on show.

#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

struct Game {
    Game()
    {
        dir.makeSample();
        w = testing::makeWindow(&boxes);
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("window not exposed");
    }
    template <typename T> T *get(const char *name) const
    {
        return testing::child<T>(w.get(), QString::fromLatin1(name));
    }
    // A key as the player presses it: to whatever has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) const
    {
        // A closed drop-down gives the window back its activation, as on a desktop.
        QApplication::setActiveWindow(w.get());
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, k, modifiers);
    }
    // Tab until `target` has the focus; false when it never gets it.
    bool tabTo(QWidget *target) const
    {
        for (int i = 0; i < 300 && QApplication::focusWidget() != target; ++i)
            key(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    // Tab to a page control's tabs, then arrow along them to `page`.
    bool openPage(const char *pages, const char *page) const
    {
        auto *control = get<QTabWidget>(pages);
        if (!tabTo(control->tabBar()))
            return false;
        const int index = control->indexOf(get<QWidget>(page));
        for (int i = 0; i < 5 && control->currentIndex() != index; ++i)
            key(control->currentIndex() < index ? Qt::Key_Right : Qt::Key_Left);
        return control->currentIndex() == index;
    }
    // The command buttons the player can see, on one page or another: all but the hidden one.
    QList<QToolButton *> commandButtons() const
    {
        QList<QToolButton *> buttons;
        for (QToolButton *button : w->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^sb(?!Hint)")))) {
            if (!button->isHidden())
                buttons << button;
        }
        return buttons;
    }
    // Processes the title update that follows an edit.
    QString title() const
    {
        QCoreApplication::processEvents();
        return w->windowTitle();
    }

    testing::GameDir dir;
    testing::BoxAnswerer boxes;
    std::unique_ptr<TAMain> w;
};

} // namespace

class TestComfort : public QObject {
    Q_OBJECT

private slots:
    // Choosing a slot, a soldier, changing a statistic and writing, with keys alone.
    void wholeEditWithTheKeyboard()
    {
        Game game;
        game.get<QTabWidget>("pcMain")->tabBar()->setFocus(Qt::TabFocusReason);
        QVERIFY(game.openPage("pcMain", "tabSaved"));
        QVERIFY(game.tabTo(game.get<QComboBox>("cbSavedGame")));
        for (int i = 0; i < 2; ++i)
            game.key(Qt::Key_Down);
        QCOMPARE(game.w->selectedSlot(), QStringLiteral("2"));
        QVERIFY(game.openPage("pcSaved", "tabSoldiers"));
        auto *soldiers = game.get<QListWidget>("lbSoldiers");
        QVERIFY(game.tabTo(soldiers));
        game.key(Qt::Key_Down);
        QCOMPARE(soldiers->currentRow(), 1);
        auto *firing = game.get<ValidatedEdit>("veSoldierInitFiringAcc");
        QVERIFY(game.tabTo(firing));
        game.key(Qt::Key_A, Qt::ControlModifier);
        for (Qt::Key digit : {Qt::Key_7, Qt::Key_7})
            game.key(digit);
        game.key(Qt::Key_S, Qt::ControlModifier);
        // A button's shortcut clicks it as the mouse would, a moment later.
        QTRY_COMPARE(int(quint8(game.dir.read(QStringLiteral("game_2/soldier.dat"))[68 + 0x2F])), 77);
        QCOMPARE(game.boxes.texts(), QStringList());
    }

    // Every command button but the hidden one has a shortcut, told in its tooltip and in
    // its description for screen readers, and the shortcut works while the button is on
    // show.
    void everyCommandHasAShortcut()
    {
        Game game;
        int buttons = 0;
        for (QToolButton *button : game.commandButtons()) {
            ++buttons;
            const QString keys = button->shortcut().toString(QKeySequence::NativeText);
            QVERIFY2(!button->shortcut().isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(button->toolTip().contains(keys), qPrintable(button->objectName()));
            QCOMPARE(button->accessibleDescription(), QStringLiteral("Shortcut: ") + keys);
        }
        QVERIFY(buttons > 0);
        // Ctrl+L loads the chosen slot again from the saved game side.
        testing::chooseSlot(*game.w, 1);
        testing::showPageOf(game.get<QWidget>("lbSoldiers"));
        testing::clickRow(game.get<QListWidget>("lbSoldiers"), 3);
        game.key(Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE(game.get<QListWidget>("lbSoldiers")->selectedItems().size(), 0);
    }

    // F1 in a field with a hint shows the hint, which the keyboard cannot reach otherwise.
    void f1ShowsTheHintOfTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("hint");
        QTest::newRow("date") << "veDateHours"
                              << "Wrong combinations here can crash the game.";
        QTest::newRow("bravery") << "veSoldierImpBravery"
                                 << "0 - 11, lower is better. Multiplied by 10.";
        QTest::newRow("armor") << "cbSoldierArmor"
                               << "Alien armor will crash the game on equip screen, so\r\nbe sure not to give alien "
                                  "armor to your first soldier\r\nand 'OK' the equipment screen immediately.";
    }
    void f1ShowsTheHintOfTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, hint);
        Game game;
        testing::chooseSlot(*game.w, 1);
        auto *control = testing::child<QWidget>(game.w.get(), field);
        testing::showPageOf(control);
        control->setFocus();
        game.key(Qt::Key_F1);
        QCOMPARE(game.boxes.texts(), QStringList{hint});
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Warning"));
    }

    // F1 anywhere else shows every command with its shortcut: each command button's
    // caption and shortcut, and the keys without a button. The Welcome page says so.
    void f1ListsEveryCommand_data()
    {
        QTest::addColumn<QString>("focus"); // where the focus is; empty for the page's tabs
        QTest::newRow("page tabs") << "";
        QTest::newRow("a list") << "lbWeapons";
        QTest::newRow("a field without a hint") << "veSoldierKills";
        QTest::newRow("the slot list") << "cbSavedGame";
        QTest::newRow("the welcome link") << "l66";
    }
    void f1ListsEveryCommand()
    {
        QFETCH(QString, focus);
        Game game;
        testing::chooseSlot(*game.w, 1);
        QWidget *target =
            focus.isEmpty() ? game.get<QTabWidget>("pcMain")->tabBar() : testing::child<QWidget>(game.w.get(), focus);
        testing::showPageOf(target);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        game.key(Qt::Key_F1);
        QCOMPARE(game.boxes.seen.size(), 1);
        const testing::SeenBox &help = game.boxes.seen[0];
        QCOMPARE(help.title, QStringLiteral("Keys"));
        QCOMPARE(help.icon, QMessageBox::Information);
        // The help is a table, one row per command: its shortcut, then what it does.
        const QString row = QStringLiteral("<tr><td><b>%1</b></td><td>%2</td>");
        QStringList missing;
        for (QToolButton *button : game.commandButtons()) {
            if (!help.text.contains(row.arg(button->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                                            button->text().toHtmlEscaped())))
                missing << button->objectName();
        }
        // The keys without a button: the grid's, the hints', closing the window.
        for (QShortcut *key : game.w->findChildren<QShortcut *>()) {
            if (!help.text.contains(
                    QStringLiteral("<tr><td><b>%1</b></td>").arg(key->key().toString(QKeySequence::NativeText))))
                missing << key->objectName();
        }
        QCOMPARE(missing, QStringList());
        QVERIFY(game.get<QLabel>("lKeys")->text().contains(QStringLiteral("F1")));
    }

    // The line that tells of a write goes when another slot is chosen, when the slot
    // is chosen again or loaded again: the slot on show has not been written since.
    void writtenLineGoesWithTheSlot_data()
    {
        QTest::addColumn<int>("slot"); // chosen after the write; 0 for Ctrl+L
        QTest::newRow("another slot") << 2;
        QTest::newRow("the same slot chosen again") << 1;
        QTest::newRow("Ctrl+L") << 0;
    }
    void writtenLineGoesWithTheSlot()
    {
        QFETCH(int, slot);
        Game game;
        testing::chooseSlot(*game.w, 1);
        auto *line = game.get<QLabel>("lSavedWritten");
        testing::showPageOf(line);
        game.get<QListWidget>("lbSoldiers")->setFocus();
        game.key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(line->text().startsWith(QLatin1String("Written ")));
        if (slot > 0)
            testing::chooseSlot(*game.w, slot);
        else
            game.key(Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE(line->text(), QString());
        QCOMPARE(line->toolTip(), QString());
        // The next write tells of itself again.
        game.key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(line->text().startsWith(QLatin1String("Written ")));
    }

    // Ctrl+G takes the keyboard to the grid, which shows it has it; the arrows then
    // choose the square, framed.
    void gridByKeyboard()
    {
        Game game;
        testing::chooseSlot(*game.w, 1);
        auto *grid = game.get<QTableWidget>("sgFacilities");
        testing::showPageOf(grid);
        game.get<QListWidget>("lbBasesBase")->setFocus();
        const QImage before = grid->viewport()->grab().toImage();
        game.key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(grid->viewport()->grab().toImage() != before);
        game.key(Qt::Key_Down);
        game.key(Qt::Key_Right);
        QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), QPoint(1, 1));
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(1, 1));
        QCOMPARE(shot.pixelColor(cell.left() + 1, cell.center().y()), QColor(255, 214, 0));
    }

    // The title tells of changes a write would put into the files: an edit typed back
    // by hand is none, and a write takes it away and says what it did.
    void titleAndWordAfterAWrite()
    {
        Game game;
        QCOMPARE(game.title(), QStringLiteral("Skelvane 1.2"));
        testing::chooseSlot(*game.w, 1);
        auto *kills = game.get<ValidatedEdit>("veSoldierKills");
        const QString shown = kills->text();
        testing::showPageOf(kills);
        testing::retype(kills, QStringLiteral("39"));
        QCOMPARE(game.title(), QStringLiteral("Skelvane 1.2 *"));
        testing::retype(kills, shown);
        QCOMPARE(game.title(), QStringLiteral("Skelvane 1.2"));

        // The funds count too, though they are stored only when written.
        auto *funds = game.get<ValidatedEdit>("veFunds");
        testing::showPageOf(funds);
        testing::retype(funds, QStringLiteral("1234"));
        QCOMPARE(game.title(), QStringLiteral("Skelvane 1.2 *"));
        auto *line = game.get<QLabel>("lSavedWritten");
        QCOMPARE(line->text(), QString());
        game.key(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(game.title(), QStringLiteral("Skelvane 1.2"));
        const QStringList runs =
            QDir(game.dir.file(QStringLiteral("skelvane-backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(runs.size(), 1);
        // The whole line is the tooltip; the line itself fits its path into its width.
        QVERIFY2(QRegularExpression(QStringLiteral("^Written \\d\\d:\\d\\d:\\d\\d, backup in skelvane-backups/%1$")
                                        .arg(QRegularExpression::escape(runs[0])))
                     .match(line->toolTip())
                     .hasMatch(),
                 qPrintable(line->toolTip()));
        // The line names the backup run whole; only the folders before it may be shortened.
        const QStringList lines = line->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QLatin1String("backup in ")) && lines[1].endsWith(QLatin1Char('/') + runs[0]),
                 qPrintable(lines[1]));
        QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(lines[1]) <= line->contentsRect().width(),
                 qPrintable(lines[1]));

        // The fixed side tells of its own changes and writes.
        testing::showPageOf(game.get<QWidget>("lbArmor"));
        testing::clickRow(game.get<QListWidget>("lbArmor"), 1);
        testing::retype(game.get<ValidatedEdit>("veArmorRear"), QStringLiteral("31"));
        QCOMPARE(game.title(), QStringLiteral("Skelvane 1.2 *"));
        game.key(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(game.title(), QStringLiteral("Skelvane 1.2"));
        QVERIFY(game.get<QLabel>("lFixedWritten")->text().startsWith(QLatin1String("Written ")));
    }

    // At start the keyboard is in the first control of the page on show, the welcome page's link.
    void theFirstControlHasTheFocusAtStart()
    {
        Game game;
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("l66"));
    }

    // Where the pages scroll (a window smaller than they are, as on a small screen), a control
    // that Tab takes the keyboard to is scrolled into view.
    void tabScrollsTheFocusedControlIntoView()
    {
        Game game;
        testing::chooseSlot(*game.w, 1);
        game.w->setFixedSize(420, 300);
        QCoreApplication::processEvents();
        auto *area = game.w->findChild<QScrollArea *>();
        QVERIFY(area);
        testing::showPageOf(game.get<QWidget>("lbSoldiers"));
        QApplication::setActiveWindow(game.w.get());
        game.get<QWidget>("lbSoldiers")->setFocus(Qt::TabFocusReason);
        bool scrolled = false;
        QStringList unseen;
        for (int i = 0; i < 60; ++i) {
            game.key(Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (!now || !area->widget()->isAncestorOf(now))
                continue;
            scrolled = scrolled || area->verticalScrollBar()->value() > 0 || area->horizontalScrollBar()->value() > 0;
            // The control as far as the pages hold it.
            const QRect shown =
                QRect(now->mapTo(area->viewport(), QPoint(0, 0)), now->size())
                    .intersected(QRect(area->widget()->mapTo(area->viewport(), QPoint(0, 0)), area->widget()->size()));
            const QRect view = area->viewport()->rect();
            const bool fits = now->width() <= view.width() && now->height() <= view.height();
            if (fits ? !view.contains(shown) : !view.intersects(shown))
                unseen << QStringLiteral("%1 %2,%3 %4x%5 in %6x%7")
                              .arg(now->objectName() + QLatin1Char('/') + QLatin1String(now->metaObject()->className()))
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(view.width())
                              .arg(view.height());
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
        QVERIFY(scrolled);
    }

    // What the window only tells (where a soldier is, the missions, the year) does not look
    // like a field to type in: read-only, on the page's background, and typing changes nothing.
    void toldValuesLookReadOnly()
    {
        Game game;
        testing::chooseSlot(*game.w, 1);
        for (const char *name : {"eSoldierBase", "eSoldierCraft", "eSoldierMissions", "eDateYear"}) {
            auto *field = game.get<QLineEdit>(name);
            testing::showPageOf(field);
            QVERIFY2(field->isReadOnly(), name);
            QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base),
                     field->palette().color(QPalette::Active, QPalette::Window));
            const QString shown = field->text();
            testing::typeInto(field, QStringLiteral("12"));
            QCOMPARE(field->text(), shown);
        }
    }

    // The window's frame, title bar included, is moved inside the screen's free area, no
    // further than needed.
    void frameInsideTheFreeArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("placed");
        // 1280 x 800 at 150 %: 853 x 533, a window as high as the screen.
        QTest::newRow("title bar above the screen")
            << QRect(0, 0, 853, 533) << QRect(104, -30, 645, 533) << QPoint(104, 0);
        QTest::newRow("under a top panel") << QRect(0, 27, 1280, 773) << QRect(10, 0, 645, 589) << QPoint(10, 27);
        QTest::newRow("past the right and the bottom")
            << QRect(0, 0, 1024, 600) << QRect(600, 300, 645, 589) << QPoint(379, 11);
        QTest::newRow("inside already") << QRect(0, 0, 1920, 1080) << QRect(200, 100, 645, 589) << QPoint(200, 100);
        QTest::newRow("larger than the area") << QRect(0, 24, 800, 576) << QRect(-5, 0, 900, 700) << QPoint(0, 24);
    }
    void frameInsideTheFreeArea()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QFETCH(QPoint, placed);
        const QRect inside = TAMain::frameInside(available, frame);
        QCOMPARE(inside.topLeft(), placed);
        QCOMPARE(inside.size(), frame.size());
    }
    // The window put with its title bar above the screen is brought back inside it.
    void windowComesBackInsideTheScreen()
    {
        Game game;
        const QRect free = game.w->screen()->availableGeometry();
        game.w->move(free.left() + 20, free.top() - 40);
        game.w->fitToScreen();
        QVERIFY2(free.contains(game.w->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(game.w->frameGeometry().x()).arg(game.w->frameGeometry().y())));
        // Without a frame known yet, the inside leaves room for a title bar above it.
        if (game.w->frameGeometry() == game.w->geometry())
            QVERIFY(game.w->geometry().top() >= free.top() + 20);
    }

    // No explanation is cut off: every label that wraps its words is as tall as its lines. The
    // suite runs this at 100 %, and again at 125 and 150 %.
    void noExplanationIsClipped()
    {
        Game game;
        testing::chooseSlot(*game.w, 1);
        QStringList clipped;
        for (QLabel *label : game.w->findChildren<QLabel *>()) {
            if (!label->wordWrap() || label->text().isEmpty())
                continue;
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                clipped << QStringLiteral("%1 (%2 of %3 pixels): %4")
                               .arg(label->objectName())
                               .arg(label->height())
                               .arg(needed)
                               .arg(label->text().left(40));
        }
        QCOMPARE(clipped, QStringList());
    }

    // The folder the window edits is on the welcome page and in the edition line.
    void gameFolderOnShow()
    {
        Game game;
        const QString folder = QDir::toNativeSeparators(game.dir.path());
        QCOMPARE(game.get<QLabel>("lGameFolder")->text(), QStringLiteral("Game folder: ") + folder);
        QCOMPARE(game.get<QLabel>("lExeEdition")->toolTip(), folder);
        QVERIFY(game.get<QLabel>("lExeEdition")->text().startsWith(folder.toHtmlEscaped() + QStringLiteral("<br>")));
    }
};

QTEST_MAIN(TestComfort)
#include "tst_comfort.moc"
