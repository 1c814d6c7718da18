// Closing the window while changes are not written, with the close button of its frame
// or Ctrl+Q: the question names what has the changes, and each answer does what it
// says. "Write changes" writes as the write buttons do and closes, but a write that
// fails leaves the window open; "Discard" closes and writes nothing; "Cancel" keeps the
// window and its changes. Without changes the window closes without a question.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "core/SlotData.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <cerrno>

namespace {

const QString kExe = QStringLiteral("UFO Defense.exe");
const QString kSoldiers = QStringLiteral("game_1/soldier.dat");
// The rear armor of Personal Armor, and the kills of the first soldier.
constexpr int kArmorRear = 473276 + 10 + 6;
constexpr int kSoldierKills = 10;
const QString kSlotRow = QStringLiteral("Game 1: ");

// What has unwritten changes when the window closes.
enum Sides { Fixed = 1, Slot = 2, Both = 3 };

struct Closing {
    explicit Closing(int sides, QMessageBox::StandardButton answer)
        : game({.slot = 1, .answer = answer}), before(testing::snapshot(game.dir.path()))
    {
        game.w->show();
        QApplication::setActiveWindow(game.w.get());
        if (!QTest::qWaitForWindowExposed(game.w.get()))
            qFatal("window not exposed");
        if (sides & Fixed) {
            testing::showPageOf(game.get<QListWidget>("lbArmor"));
            game.clickRow("lbArmor", 1);
            game.retype("veArmorRear", "31");
        }
        if (sides & Slot) {
            testing::showPageOf(game.get<QListWidget>("lbSoldiers"));
            game.clickRow("lbSoldiers", 0);
            game.retype("veSoldierKills", "39");
        }
        QCoreApplication::processEvents();
    }

    void close(bool byKey) const
    {
        if (byKey) {
            // To whatever has the focus, in the window as the desktop activates it.
            QApplication::setActiveWindow(game.w.get());
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : game.w.get();
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        } else
            game.w->close();
    }

    // The game's files that differ from those the window was built on, with the bytes that differ.
    QMap<QString, QList<int>> changed() const
    {
        QMap<QString, QList<int>> out;
        const QMap<QString, QByteArray> now = testing::snapshot(game.dir.path());
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (now.value(it.key()) != it.value())
                out.insert(it.key(), testing::changedOffsets(it.value(), now.value(it.key())));
        }
        return out;
    }

    testing::SavedGame game;
    const QMap<QString, QByteArray> before;
};

} // namespace

class TestClosing : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    void eachAnswerDoesWhatItSays_data()
    {
        QTest::addColumn<int>("sides");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("byKey");
        const QList<QPair<const char *, int>> sides = {{"fixed values", Fixed}, {"slot", Slot}, {"both", Both}};
        const QList<QPair<const char *, QMessageBox::StandardButton>> answers = {
            {"write", QMessageBox::Save}, {"discard", QMessageBox::Discard}, {"cancel", QMessageBox::Cancel}};
        for (const auto &[sideName, side] : sides) {
            for (const auto &[answerName, answer] : answers) {
                for (bool byKey : {false, true})
                    QTest::addRow("%s, %s, %s", sideName, answerName, byKey ? "Ctrl+Q" : "close button")
                        << side << int(answer) << byKey;
            }
        }
    }
    void eachAnswerDoesWhatItSays()
    {
        QFETCH(int, sides);
        QFETCH(int, answer);
        QFETCH(bool, byKey);
        Closing closing(sides, QMessageBox::StandardButton(answer));
        QCOMPARE(closing.game.w->windowTitle(), QStringLiteral("Skelvane " SKELVANE_VERSION " *"));
        closing.close(byKey);
        QTRY_COMPARE(closing.game.boxes.seen.size(), 1);

        const testing::SeenBox &box = closing.game.boxes.seen[0];
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        // In the order the desktop puts them.
        QStringList buttons = box.buttonTexts;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Write changes"}));
        QCOMPARE(box.defaultButton, QMessageBox::Save);
        QCOMPARE(box.text.contains(QLatin1String("fixed game values"), Qt::CaseInsensitive), bool(sides & Fixed));
        QCOMPARE(box.text.contains(QStringLiteral("saved game \"%1").arg(kSlotRow)), bool(sides & Slot));
        QVERIFY2(box.text.endsWith(QLatin1String("Write them before closing?")), qPrintable(box.text));

        QMap<QString, QList<int>> expected;
        if (answer == QMessageBox::Save) {
            // As the write buttons write: the one field changed, in each side's files.
            if (sides & Fixed)
                expected.insert(kExe, {kArmorRear});
            if (sides & Slot)
                expected.insert(kSoldiers, {kSoldierKills});
        }
        QCOMPARE(closing.changed(), expected);
        const bool closed = answer != QMessageBox::Cancel;
        QCOMPARE(closing.game.w->isVisible(), !closed);
        if (!closed)
            QCOMPARE(closing.game.w->windowTitle(), QStringLiteral("Skelvane " SKELVANE_VERSION " *"));
        if (answer == QMessageBox::Save) {
            QCOMPARE(quint8(closing.game.dir.read(kExe)[kArmorRear]), quint8((sides & Fixed) ? 31 : 30));
            if (sides & Slot)
                QCOMPARE(testing::le16(closing.game.dir.read(kSoldiers), kSoldierKills), quint16(39));
            // The files were backed up first, as every write does.
            const QStringList runs = QDir(closing.game.dir.file(QStringLiteral("skelvane-backups")))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(runs.size(), 1);
        }
    }

    // A write that fails shows its error and keeps the window open, with its changes,
    // whichever side fails; the side written before it stays written.
    void aFailedWriteKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("the executable") << kExe << QStringList();
        QTest::newRow("the soldiers") << kSoldiers << QStringList{kExe};
    }
    void aFailedWriteKeepsTheWindowOpen()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, written);
        Closing closing(Both, QMessageBox::Save);
        testing::failStep(
            [&](int step, const QString &path) {
                // The game's file, not its backup copy.
                return step == int(skel::FileStep::Write) && path.endsWith(failing) &&
                       !path.contains(QLatin1String("skelvane-backups"));
            },
            ENOSPC);
        closing.close(false);
        QTRY_COMPARE(closing.game.boxes.seen.size(), 2);
        QCOMPARE(closing.game.boxes.seen[1].text, QStringLiteral("Disk full."));
        QVERIFY(closing.game.w->isVisible());
        QCOMPARE(closing.game.w->windowTitle(), QStringLiteral("Skelvane " SKELVANE_VERSION " *"));
        QCOMPARE(closing.changed().keys(), written);
    }

    // Without unwritten changes, also after edits typed back by hand, nothing is asked.
    void nothingUnwrittenClosesAtOnce()
    {
        Closing closing(0, QMessageBox::Cancel);
        testing::showPageOf(closing.game.get<QListWidget>("lbSoldiers"));
        const QString shown = closing.game.field("veSoldierKills")->text();
        closing.game.retype("veSoldierKills", "44");
        closing.game.retype("veSoldierKills", shown);
        QCoreApplication::processEvents();
        QCOMPARE(closing.game.w->windowTitle(), QStringLiteral("Skelvane " SKELVANE_VERSION));
        closing.game.w->close();
        QCOMPARE(closing.game.boxes.texts(), QStringList());
        QVERIFY(!closing.game.w->isVisible());
    }

    // Loading another slot, or the same one again with Ctrl+L, while the loaded one has
    // unwritten changes asks as the close does. "Write changes" writes the loaded slot and
    // then loads; "Discard" loads; "Cancel" keeps the slot, its changes and its row in the
    // slot list.
    void leavingASlotAsksFirst_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("answer");
        const QList<QPair<const char *, QMessageBox::StandardButton>> answers = {
            {"write", QMessageBox::Save}, {"discard", QMessageBox::Discard}, {"cancel", QMessageBox::Cancel}};
        for (bool byKey : {false, true}) {
            for (const auto &[answerName, answer] : answers)
                QTest::addRow("%s, %s", byKey ? "Ctrl+L" : "another slot", answerName) << byKey << int(answer);
        }
    }
    void leavingASlotAsksFirst()
    {
        QFETCH(bool, byKey);
        QFETCH(int, answer);
        Closing closing(Slot, QMessageBox::StandardButton(answer));
        TAMain &w = *closing.game.w;
        auto *slotList = closing.game.get<QComboBox>("cbSavedGame");
        const QString slotRow = slotList->itemText(0);
        if (byKey) {
            // In the field just typed in, as the player goes on.
            QApplication::setActiveWindow(&w);
            QTest::keyClick(closing.game.field("veSoldierKills"), Qt::Key_L, Qt::ControlModifier);
        } else
            testing::chooseSlot(w, 2);
        // A button's key clicks it a moment later, as the button shows itself pressed.
        QTRY_COMPARE(closing.game.boxes.seen.size(), 1);
        QCOMPARE(
            closing.game.boxes.texts(),
            QStringList{QStringLiteral("The saved game \"%1\" has changes that are not written.\n\n%2")
                            .arg(slotRow, byKey ? QStringLiteral("Write them before loading the saved game again?")
                                                : QStringLiteral("Write them before loading another saved game?"))});
        QStringList buttons = closing.game.boxes.seen[0].buttonTexts;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Write changes"}));

        const bool written = answer == QMessageBox::Save;
        const bool loaded = answer != QMessageBox::Cancel;
        QMap<QString, QList<int>> expected;
        if (written)
            expected.insert(kSoldiers, {kSoldierKills});
        QCOMPARE(closing.changed(), expected);
        if (written)
            QCOMPARE(testing::le16(closing.game.dir.read(kSoldiers), kSoldierKills), quint16(39));
        const int slotNow = loaded && !byKey ? 2 : 1;
        QCOMPARE(w.selectedSlot(), QString::number(slotNow));
        QCOMPARE(slotList->currentIndex(), slotNow - 1);
        QCOMPARE(slotList->currentText(), slotList->itemText(slotNow - 1));
        // The soldier's kills as the tables hold them now: the edit kept, or what the loaded file holds.
        const QByteArray soldiersNow = closing.game.dir.read(QStringLiteral("game_%1/soldier.dat").arg(slotNow));
        QCOMPARE(int(w.slotTables().SoldierTable[0].kills()),
                 loaded ? int(testing::le16(soldiersNow, kSoldierKills)) : 39);
        QCOMPARE(w.windowTitle(), loaded ? QStringLiteral("Skelvane " SKELVANE_VERSION)
                                         : QStringLiteral("Skelvane " SKELVANE_VERSION " *"));
        if (!loaded) {
            // The edit goes on to be written as before.
            closing.game.press("sbSavedWrite");
            QCOMPARE(testing::le16(closing.game.dir.read(kSoldiers), kSoldierKills), quint16(39));
        }
    }

    // "Write changes" whose write fails keeps the slot, its changes and its row.
    void aFailedWriteKeepsTheSlot()
    {
        Closing closing(Slot, QMessageBox::Save);
        testing::failStep(
            [](int step, const QString &path) {
                return step == int(skel::FileStep::Write) && path.endsWith(kSoldiers) &&
                       !path.contains(QLatin1String("skelvane-backups"));
            },
            ENOSPC);
        testing::chooseSlot(*closing.game.w, 2);
        QTRY_COMPARE(closing.game.boxes.seen.size(), 2);
        QCOMPARE(closing.game.boxes.seen[1].text, QStringLiteral("Disk full."));
        QCOMPARE(closing.game.w->selectedSlot(), QStringLiteral("1"));
        QCOMPARE(closing.game.get<QComboBox>("cbSavedGame")->currentIndex(), 0);
        QCOMPARE(int(closing.game.w->slotTables().SoldierTable[0].kills()), 39);
        QCOMPARE(closing.game.w->windowTitle(), QStringLiteral("Skelvane " SKELVANE_VERSION " *"));
        QCOMPARE(closing.changed(), (QMap<QString, QList<int>>()));
    }

    // A window that goes while a field has the focus and a typed text that its commit
    // would change commits nothing: the focus leaves the field after the tables and the
    // editors' signals are gone, and no control tells anyone of a change any more.
    void aWindowGoingWithAFieldInHandCommitsNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::newRow("a soldier") << QStringLiteral("lbSoldiers") << QStringLiteral("veSoldierKills");
        QTest::newRow("an object") << QStringLiteral("lbWeapons") << QStringLiteral("veWeight");
        QTest::newRow("a live alien") << QStringLiteral("lbAliens") << QStringLiteral("veAliensBase");
    }
    void aWindowGoingWithAFieldInHandCommitsNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        Closing closing(0, QMessageBox::Discard);
        testing::showPageOf(closing.game.get<QListWidget>(list));
        closing.game.clickRow(list, 0);
        QApplication::setActiveWindow(closing.game.w.get());
        ValidatedEdit *edit = closing.game.field(field);
        closing.game.retype(field, QStringLiteral("007"));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->text(), QStringLiteral("007")); // a commit shows "7"
        int changes = 0;
        QObject::connect(edit, &QLineEdit::textChanged, [&changes] { ++changes; });
        closing.game.w.reset();
        QCOMPARE(changes, 0);
        QCOMPARE(closing.changed(), (QMap<QString, QList<int>>()));
    }
};

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
