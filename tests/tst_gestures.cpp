// Every list of the window and the facility grid, driven by every gesture a desktop
// list allows (left, right and modifier clicks, a press released over another row,
// a drag, the navigation keys, a row's first letter), each followed by one edit:
// the written files show that the edit reached the highlighted record and nothing else.
// The mouse wheel turned over a list or a drop-down on its way across the page
// changes no record.

#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSpontaneKeyEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <functional>

namespace {

// Where the field of a list's record lies: the file, the offset of the field of the
// record of `row`, and the field's width in bytes.
struct ListCase {
    QString list;
    QString field;
    QString file;
    std::function<int(int row)> offsetOf;
    int width;
    bool saved; // a list of the loaded slot (written with the slot) or of the fixed values
};

constexpr int kSlot = 3;
const QString kExe = QStringLiteral("UFO Defense.exe");

QString slotFile(const char *name)
{
    return QStringLiteral("game_%1/%2").arg(kSlot).arg(QLatin1String(name));
}

std::function<int(int)> records(int start, int size, int fieldOffset)
{
    return [=](int row) { return start + row * size + fieldOffset; };
}

// Object numbers of the rows of the four object lists.
std::function<int(int)> objects(QList<int> numbers)
{
    return [numbers](int row) { return (numbers.at(row) - 1) * 54 + 43; };
}

QList<ListCase> listCases()
{
    const QList<int> radarOffsets = {365177, 365166, 365112, 365035};
    return {
        {"lbWeapons", "veWeight", "geodata/obdata.dat",
         objects({1, 3, 5, 9, 13, 17, 18, 19, 24, 25, 26, 27, 35, 37, 39, 41, 43, 47}), 1, false},
        {"lbAmmo", "veWeight", "geodata/obdata.dat",
         objects({2, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 36, 38, 40, 42, 44}), 1, false},
        {"lbGrenades", "veWeight", "geodata/obdata.dat", objects({20, 21, 22, 23, 28, 45}), 1, false},
        {"lbMisc", "veWeight", "geodata/obdata.dat",
         objects({29, 30, 31, 32, 33, 34, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                  61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}),
         1, false},
        {"lbCrafts", "veCraftMaximumSpeed", kExe, records(457128, 28, 6), 2, false},
        {"lbCraftWeapons", "veCraftWeaponRange", kExe, records(457496, 18, 2), 2, false},
        {"lbAlienStats", "veAlienStatHealth", kExe, records(480144, 39, 5), 1, false},
        {"lbArmor", "veArmorFront", kExe, records(473276, 10, 0), 2, false},
        {"lbRadars", "veRadarRange", kExe, [radarOffsets](int row) { return radarOffsets.at(row); }, 2, false},
        {"lbFacil", "veFacilUpkeep", slotFile("facil.dat"), records(0, 16, 5), 1, true},
        {"lbAliens", "veAliensBase", slotFile("astore.dat"), records(0, 12, 2), 1, true},
        {"lbSoldiers", "veSoldierKills", slotFile("soldier.dat"), records(0, 68, 10), 2, true},
        {"lbBasesBase", "veBaseShort", slotFile("base.dat"), records(0, 292, 16), 2, true},
        // The stores rows are fields of the one base on show (base 1).
        {"lbBaseStores", "veBaseStoresAmount", slotFile("base.dat"),
         [](int row) { return row < 2 ? 94 + row : 96 + 2 * (row - 2); }, 2, true},
    };
}

// The group or page that holds the controls of a list's record.
QString recordHolder(const QString &list)
{
    static const QMap<QString, QString> holders = {
        {"lbWeapons", "gbObject"},   {"lbAmmo", "gbObject"},   {"lbGrenades", "gbObject"},
        {"lbMisc", "gbObject"},      {"lbCrafts", "gbCrafts"}, {"lbCraftWeapons", "gbCraftWeapons"},
        {"lbAlienStats", "gb7"},     {"lbArmor", "gbArmor"},   {"lbRadars", "gb6"},
        {"lbFacil", "gb2"},          {"lbAliens", "gbAliens"}, {"lbSoldiers", "tabSoldiers"},
        {"lbBasesBase", "tabBases"}, {"lbBaseStores", "gb9"},
    };
    return holders.value(list);
}

// The controls below `holder` that take an edit or a command of a record: fields, drop-down
// lists, check boxes, radio items and buttons, but not the hints or the commands of the whole
// slot.
QList<QWidget *> recordControls(QWidget *holder)
{
    QList<QWidget *> controls;
    for (QWidget *control : holder->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (name.startsWith(QLatin1String("sbHint")) || name == QLatin1String("sbMaxAllSoldiers") ||
            name == QLatin1String("sbSaveTemplateBase"))
            continue;
        if (qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control) ||
            qobject_cast<QAbstractButton *>(control) || qobject_cast<QTableWidget *>(control))
            controls << control;
    }
    return controls;
}

// The names of those of `controls` that are enabled (or disabled).
QStringList namesWhereEnabled(const QList<QWidget *> &controls, bool enabled)
{
    QStringList names;
    for (QWidget *control : controls) {
        if (control->isEnabled() == enabled)
            names << (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                      : control->objectName());
    }
    return names;
}

int storesWidth(const ListCase &c, int row)
{
    return c.list == QLatin1String("lbBaseStores") && row < 2 ? 1 : c.width;
}

// A gesture on a list whose row 1 is chosen, and the row it leaves highlighted
// (-1: the row the gesture's own rule gives, checked by `check`).
struct Gesture {
    const char *name;
    std::function<void(QListWidget *)> perform;
    std::function<int(QListWidget *)> expected;
};

QPoint rowPoint(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

QList<Gesture> gestures()
{
    auto fixed = [](int row) { return [row](QListWidget *) { return row; }; };
    auto click = [](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row) {
        return [=](QListWidget *list) { QTest::mouseClick(list->viewport(), button, modifiers, rowPoint(list, row)); };
    };
    auto key = [](Qt::Key k) { return [k](QListWidget *list) { QTest::keyClick(list, k); }; };
    return {
        // First, so that no Space typed by another gesture is still part of the search.
        {"first letter of row 2",
         [](QListWidget *list) { QTest::keyClicks(list, list->item(2)->text().left(1).toLower()); },
         [](QListWidget *) { return -1; }},
        {"right click on another row", click(Qt::RightButton, {}, 3), fixed(1)},
        {"middle click on another row", click(Qt::MiddleButton, {}, 3), fixed(1)},
        {"press on the chosen row, drag and release on another",
         [](QListWidget *list) {
             QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 1));
             QTest::mouseMove(list->viewport(), rowPoint(list, 2));
             QTest::mouseMove(list->viewport(), rowPoint(list, 3));
             QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 3));
         },
         fixed(3)},
        {"press on the chosen row, release on another",
         [](QListWidget *list) {
             QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 1));
             QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 3));
         },
         fixed(3)},
        // The press chooses the row; releasing elsewhere without a drag leaves it.
        {"press on another row, release on a third",
         [](QListWidget *list) {
             QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 2));
             QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 3));
         },
         fixed(2)},
        {"ctrl click on the chosen row", click(Qt::LeftButton, Qt::ControlModifier, 1), fixed(1)},
        {"ctrl click on another row", click(Qt::LeftButton, Qt::ControlModifier, 2), fixed(2)},
        {"shift click on another row", click(Qt::LeftButton, Qt::ShiftModifier, 2), fixed(2)},
        {"double click on another row",
         [](QListWidget *list) { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 2)); },
         fixed(2)},
        {"ctrl space on the chosen row",
         [](QListWidget *list) { QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier); }, fixed(1)},
        {"down", key(Qt::Key_Down), fixed(2)},
        {"up", key(Qt::Key_Up), fixed(0)},
        {"home", key(Qt::Key_Home), fixed(0)},
        {"end", key(Qt::Key_End), [](QListWidget *list) { return list->count() - 1; }},
        {"page down", key(Qt::Key_PageDown), [](QListWidget *) { return -1; }},
    };
}

int highlightedRow(QListWidget *list)
{
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    return chosen.size() == 1 ? list->row(chosen.first()) : -2;
}

// "Write changes!" of the saved game or of the fixed values.
QString writeButton(bool saved)
{
    return saved ? QStringLiteral("sbSavedWrite") : QStringLiteral("sbFixedWrite");
}

// Types a new value into `field`, writes, and checks that the file changed exactly
// in the field at `offset`: the bytes of the record the player sees highlighted.
void editAndCheck(const testing::SavedGame &game, ValidatedEdit *field, const QString &file, int offset, int width,
                  bool saved, const QString &what)
{
    const QByteArray before = game.dir.read(file);
    const quint32 old = testing::readLe(before, offset, width);
    const quint32 top = quint32(field->maxValue().value_or(255));
    const quint32 value = old == 88 ? 89 : qMin<quint32>(88, top);
    testing::retype(field, QString::number(value));
    game.press(writeButton(saved));
    const QByteArray after = game.dir.read(file);
    QVERIFY2(after.size() == before.size(), qPrintable(what));
    QVERIFY2(testing::readLe(after, offset, width) == value,
             qPrintable(QStringLiteral("%1: the highlighted record holds %2, not %3")
                            .arg(what)
                            .arg(testing::readLe(after, offset, width))
                            .arg(value)));
    for (int i : testing::changedOffsets(before, after))
        QVERIFY2(i >= offset && i < offset + width,
                 qPrintable(QStringLiteral("%1: byte %2 of %3 changed").arg(what).arg(i).arg(file)));
}

// The window on the game with the page of one list of listCases() open and active.
struct ListOnShow {
    explicit ListOnShow(int index)
        : c(listCases().at(index)), game({.slot = c.saved ? kSlot : 0}), // slot 3 for the saved game's lists
          list(game.get<QListWidget>(c.list)), field(game.field(c.field))
    {
        testing::showPageOf(list);
        QApplication::setActiveWindow(game.w.get());
    }
    // Edits the field of the record of `row` and checks the written file.
    void editAndCheck(int row, const QString &what) const
    {
        ::editAndCheck(game, field, c.file, c.offsetOf(row), storesWidth(c, row), c.saved, what);
    }

    const ListCase c;
    testing::SavedGame game;
    QListWidget *const list;
    ValidatedEdit *const field;
};

// Turns the mouse wheel over the middle of `widget` as the window system does (a
// spontaneous event: Qt gives a widget that takes the focus by wheel the focus first,
// and passes a turn the widget ignores on to its parents). Positive notches turn
// towards the player, down the rows.
void turnWheel(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(widget, &wheel);
}

// Every file that lay in the game folder before, compared with now: the names of
// those that changed.
QStringList changedFiles(const QMap<QString, QByteArray> &before, const QString &folder)
{
    const QMap<QString, QByteArray> now = testing::snapshot(folder);
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (now.value(it.key()) != it.value())
            changed << it.key();
    return changed;
}

} // namespace

class TestGestures : public QObject {
    Q_OBJECT

private slots:
    void everyGestureEditsTheHighlightedRecord_data()
    {
        QTest::addColumn<int>("index");
        const QList<ListCase> cases = listCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases[i].list)) << i;
    }
    void everyGestureEditsTheHighlightedRecord()
    {
        QFETCH(int, index);
        const ListOnShow shown(index);
        const ListCase &c = shown.c;
        QListWidget *list = shown.list;
        for (const Gesture &gesture : gestures()) {
            const QString what = c.list + QStringLiteral(", ") + QLatin1String(gesture.name);
            testing::clickRow(list, 1);
            QVERIFY2(highlightedRow(list) == 1, qPrintable(what));
            gesture.perform(list);
            const int row = highlightedRow(list);
            const int expected = gesture.expected(list);
            QVERIFY2(row >= 0, qPrintable(what + QStringLiteral(": no single highlighted row")));
            if (expected >= 0)
                QVERIFY2(row == expected,
                         qPrintable(QStringLiteral("%1: row %2 highlighted, not %3").arg(what).arg(row).arg(expected)));
            else
                QVERIFY2(row != 1, qPrintable(what + QStringLiteral(": the highlight did not move")));
            QVERIFY2(list->currentRow() == row, qPrintable(what + QStringLiteral(": current row is not highlighted")));
            shown.editAndCheck(row, what);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // With nothing chosen yet (the fixed lists at start, the slot's lists after a
    // reload), the first key towards an end chooses the row at that end.
    void firstKeyWithNothingChosen_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("last");
        for (const char *list : {"lbWeapons", "lbAlienStats", "lbRadars", "lbAliens", "lbSoldiers"}) {
            QTest::addRow("%s down", list) << list << int(Qt::Key_Down) << false;
            QTest::addRow("%s home", list) << list << int(Qt::Key_Home) << false;
            QTest::addRow("%s up", list) << list << int(Qt::Key_Up) << true;
            QTest::addRow("%s end", list) << list << int(Qt::Key_End) << true;
            // Key 0: the first letter of row 2, which chooses the next row below the
            // current one that starts with it.
            QTest::addRow("%s first letter", list) << list << 0 << false;
        }
    }
    void firstKeyWithNothingChosen()
    {
        QFETCH(QString, list);
        QFETCH(int, key);
        QFETCH(bool, last);
        const QList<ListCase> cases = listCases();
        const ListCase c =
            *std::find_if(cases.begin(), cases.end(), [&](const ListCase &lc) { return lc.list == list; });
        testing::SavedGame game({.slot = c.saved ? kSlot : 0}); // slot 3 for the saved game's lists
        auto *view = game.get<QListWidget>(list);
        if (c.saved)
            game.press("sbSavedLoad");
        testing::showPageOf(view);
        QCOMPARE(view->selectedItems().size(), 0);
        // Tabbing into the list makes a row current without choosing it.
        view->setFocus(Qt::TabFocusReason);
        int row = last ? view->count() - 1 : 0;
        if (key == 0) {
            const QString letter = view->item(2)->text().left(1);
            QTest::keyClicks(view, letter.toLower());
            row = highlightedRow(view);
            QVERIFY2(row >= 0, "no single highlighted row");
            QVERIFY(view->item(row)->text().startsWith(letter, Qt::CaseInsensitive));
        } else {
            QTest::keyClick(view, Qt::Key(key));
        }
        QCOMPARE(highlightedRow(view), row);
        QCOMPARE(view->currentRow(), row);
        editAndCheck(game, game.field(c.field), c.file, c.offsetOf(row), storesWidth(c, row), c.saved, list);
    }

    // The controls of a list's record are greyed while the list has no chosen row: the
    // fixed lists at start, a slot's lists once Ctrl+L has read the slot again (after an
    // edit that the reload threw away). Nothing typed then reaches a file; once a row is
    // chosen, an edit lands in its record. The facility types are chosen with the slot and
    // keep their row through a reload.
    void fieldsWaitForAChosenRow_data()
    {
        QTest::addColumn<int>("index");
        const QList<ListCase> cases = listCases();
        for (int i = 0; i < cases.size(); ++i) {
            if (cases[i].list != QLatin1String("lbFacil"))
                QTest::newRow(qPrintable(cases[i].list)) << i;
        }
    }
    void fieldsWaitForAChosenRow()
    {
        QFETCH(int, index);
        ListOnShow shown(index);
        const ListCase &c = shown.c;
        // The stores rows are fields of the base chosen in the base list.
        const bool stores = c.list == QLatin1String("lbBaseStores");
        auto *bases = shown.game.get<QListWidget>("lbBasesBase");
        const QList<QWidget *> controls = recordControls(shown.game.get<QWidget>(recordHolder(c.list)));
        QVERIFY(controls.contains(shown.field));
        const QMap<QString, QByteArray> before = testing::snapshot(shown.game.dir.path());
        if (c.saved) {
            testing::clickRow(shown.list, 1);
            testing::retype(shown.field, QStringLiteral("7"));
            shown.game.boxes.answerWith(QMessageBox::Discard);
            QTest::keyClick(shown.field, Qt::Key_L, Qt::ControlModifier);
            QTRY_COMPARE((stores ? bases : shown.list)->selectedItems().size(), 0);
        }
        QCOMPARE(namesWhereEnabled(controls, true), QStringList());
        // Keys into the greyed field reach nothing.
        QTest::keyClicks(shown.field, QStringLiteral("5"));
        shown.game.press(writeButton(c.saved));
        QCOMPARE(changedFiles(before, shown.game.dir.path()), QStringList());

        if (stores) {
            testing::clickRow(shown.list, 2);
            QVERIFY2(!shown.field->isEnabled(), "the amount has no base yet");
            testing::clickRow(bases, 0);
        } else {
            testing::clickRow(shown.list, 2);
        }
        // A square without a facility keeps its days greyed: nothing is built there.
        QStringList stillGreyed = namesWhereEnabled(controls, false);
        stillGreyed.removeAll(QStringLiteral("veBaseDays"));
        if (c.list == QLatin1String("lbBasesBase"))
            stillGreyed.removeAll(QStringLiteral("veBaseStoresAmount")); // no stores row chosen
        QCOMPARE(stillGreyed, QStringList());
        shown.editAndCheck(2, c.list);
    }

    // A drop-down whose record is on show, the pointer passing over it with the focus
    // elsewhere: the wheel turns the page, not the value. Once the player has put the
    // focus in the drop-down, the wheel chooses as usual.
    void wheelTurnsOnlyAFocusedDropDown_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");  // the list whose row 1 shows the record, or empty
        QTest::addColumn<QString>("focus"); // where the focus is while the pointer passes
        QTest::addColumn<bool>("saved");
        struct Row {
            const char *box, *list, *focus;
            bool saved;
        };
        const Row rows[] = {
            {"cbAmmoDamageType", "lbAmmo", "veWeight", false},
            {"cbGrenadeType", "lbGrenades", "veWeight", false},
            {"cbCraftSize", "lbCrafts", "veCraftMaximumSpeed", false},
            {"cbAlienRace", "lbAliens", "veAliensBase", true},
            {"cbAlienRank", "lbAliens", "veAliensBase", true},
            {"cbSoldierRank", "lbSoldiers", "veSoldierKills", true},
            {"cbSoldierArmor", "lbSoldiers", "veSoldierKills", true},
            {"cbSoldierGender", "lbSoldiers", "veSoldierKills", true},
            {"cbSoldierAppearance", "lbSoldiers", "veSoldierKills", true},
            {"cbBaseFacility", "", "veBaseDays", true},
            {"cbSaveGameDifficulty", "", "veFunds", true},
            // Another slot chosen by the wheel would put the loaded slot's edits aside.
            {"cbSavedGame", "", "veFunds", true},
        };
        for (const Row &row : rows)
            QTest::newRow(row.box) << QString::fromLatin1(row.box) << QString::fromLatin1(row.list)
                                   << QString::fromLatin1(row.focus) << row.saved;
    }
    void wheelTurnsOnlyAFocusedDropDown()
    {
        QFETCH(QString, box);
        QFETCH(QString, list);
        QFETCH(QString, focus);
        QFETCH(bool, saved);
        testing::SavedGame game({.slot = kSlot});
        auto *dropDown = game.get<QComboBox>(box);
        auto *other = game.get<QWidget>(focus);
        testing::showPageOf(other);
        testing::showPageOf(dropDown);
        QApplication::setActiveWindow(game.w.get());
        if (!list.isEmpty())
            testing::clickRow(game.get<QListWidget>(list), 1);
        if (box == QLatin1String("cbBaseFacility"))
            testing::clickCell(game.get<QTableWidget>("sgFacilities"), 1, 2);
        QVERIFY2(dropDown->isEnabled() && dropDown->currentIndex() >= 0, "no record on show");
        other->setFocus(Qt::MouseFocusReason);
        QVERIFY(other->hasFocus());
        const QMap<QString, QByteArray> before = testing::snapshot(game.dir.path());
        const int index = dropDown->currentIndex();
        const int notches = index + 1 < dropDown->count() ? 1 : -1;

        turnWheel(dropDown, notches);
        QCOMPARE(dropDown->currentIndex(), index);
        QVERIFY2(other->hasFocus(), "the wheel took the focus");
        game.press(writeButton(saved));
        QCOMPARE(changedFiles(before, game.dir.path()), QStringList());

        dropDown->setFocus(Qt::TabFocusReason);
        turnWheel(dropDown, notches);
        QCOMPARE(dropDown->currentIndex(), index + notches);
    }

    // The wheel over a list, with the focus in it or elsewhere, scrolls the rows but
    // leaves the highlight: the next edit reaches the highlighted record.
    void wheelOverAListKeepsTheHighlightedRecord_data() { everyGestureEditsTheHighlightedRecord_data(); }
    void wheelOverAListKeepsTheHighlightedRecord()
    {
        QFETCH(int, index);
        const ListOnShow shown(index);
        QListWidget *list = shown.list;
        for (bool focused : {false, true}) {
            const QString what =
                shown.c.list + (focused ? QStringLiteral(", focused") : QStringLiteral(", not focused"));
            testing::clickRow(list, 1);
            if (focused)
                list->setFocus(Qt::TabFocusReason);
            else
                shown.field->setFocus(Qt::MouseFocusReason);
            turnWheel(list, 3);
            turnWheel(list, -1);
            QVERIFY2(highlightedRow(list) == 1 && list->currentRow() == 1, qPrintable(what));
            shown.editAndCheck(1, what);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Undo in a field after choosing another record whose field shows the same text
    // as the one typed: nothing of the record shown before comes back, and the write
    // changes only the record edited.
    void undoAfterChoosingAnotherRecord_data() { everyGestureEditsTheHighlightedRecord_data(); }
    void undoAfterChoosingAnotherRecord()
    {
        QFETCH(int, index);
        const ListOnShow onShow(index);
        const ListCase &c = onShow.c;
        QListWidget *list = onShow.list;
        ValidatedEdit *field = onShow.field;
        testing::clickRow(list, 1);
        const QString first = field->text();
        int other = 2;
        QString shown;
        for (; other < list->count(); ++other) {
            testing::clickRow(list, other);
            shown = field->text();
            if (shown != first)
                break;
        }
        QVERIFY2(other < list->count(), "every row shows the same value");
        const QByteArray before = onShow.game.dir.read(c.file);

        testing::clickRow(list, 1);
        testing::retype(field, shown);
        testing::clickRow(list, other);
        QCOMPARE(field->text(), shown);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), shown);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), shown);

        onShow.game.press(writeButton(c.saved));
        const QByteArray after = onShow.game.dir.read(c.file);
        const int edited = c.offsetOf(1);
        const int width = storesWidth(c, 1);
        for (int i : testing::changedOffsets(before, after))
            QVERIFY2(i >= edited && i < edited + width, qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        QCOMPARE(after.mid(c.offsetOf(other), storesWidth(c, other)),
                 before.mid(c.offsetOf(other), storesWidth(c, other)));
    }

    // The UFOpaedia tree: after every gesture one node is highlighted, it is the
    // current one, and its entry is the one the fields edit.
    void everyGestureEditsTheHighlightedEntry()
    {
        testing::SavedGame game({.slot = kSlot});
        auto *tree = game.get<QTreeWidget>("twSavedUP");
        auto *category = game.field("veSavedUPCat");
        testing::showPageOf(tree);
        QApplication::setActiveWindow(game.w.get());
        QVERIFY(testing::clickTreeNode(tree, 1, 0).isEmpty());
        QTreeWidgetItem *entries = tree->topLevelItem(0);
        QVERIFY(testing::clickTreeNode(tree, 0, 0).isEmpty());
        auto point = [tree](QTreeWidgetItem *node) {
            tree->scrollToItem(node);
            return tree->visualItemRect(node).center();
        };
        QWidget *vp = tree->viewport();
        auto click = [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int entry) {
            return [=] { QTest::mouseClick(vp, button, modifiers, point(entries->child(entry))); };
        };
        struct TreeGesture {
            const char *name;
            std::function<void()> perform;
            int expected; // the entry of the first category; -1 for "moved"
        };
        const QList<TreeGesture> treeGestures = {
            {"first letters of an entry", [&] { QTest::keyClicks(tree, entries->child(3)->text(0).left(2).toLower()); },
             3},
            {"right click on another entry", click(Qt::RightButton, {}, 3), 1},
            {"middle click on another entry", click(Qt::MiddleButton, {}, 3), 1},
            {"ctrl click on the chosen entry", click(Qt::LeftButton, Qt::ControlModifier, 1), 1},
            {"ctrl click on another entry", click(Qt::LeftButton, Qt::ControlModifier, 2), 2},
            {"shift click on another entry", click(Qt::LeftButton, Qt::ShiftModifier, 2), 2},
            {"press on the chosen entry, drag and release on another",
             [&] {
                 QTest::mousePress(vp, Qt::LeftButton, {}, point(entries->child(1)));
                 QTest::mouseMove(vp, point(entries->child(2)));
                 QTest::mouseMove(vp, point(entries->child(3)));
                 QTest::mouseRelease(vp, Qt::LeftButton, {}, point(entries->child(3)));
             },
             -1},
            {"ctrl space on the chosen entry", [&] { QTest::keyClick(tree, Qt::Key_Space, Qt::ControlModifier); }, 1},
            {"down", [&] { QTest::keyClick(tree, Qt::Key_Down); }, 2},
            {"up", [&] { QTest::keyClick(tree, Qt::Key_Up); }, 0},
        };
        for (const TreeGesture &gesture : treeGestures) {
            const QString what = QStringLiteral("tree, ") + QLatin1String(gesture.name);
            QVERIFY(testing::clickTreeNode(tree, 0, 1).isEmpty());
            tree->setFocus(Qt::MouseFocusReason);
            gesture.perform();
            const QList<QTreeWidgetItem *> highlighted = tree->selectedItems();
            QVERIFY2(highlighted.size() == 1 && highlighted.first() == tree->currentItem(),
                     qPrintable(what + QStringLiteral(": the highlight is not the current node")));
            QTreeWidgetItem *node = tree->currentItem();
            QVERIFY2(node->parent() == entries, qPrintable(what + QStringLiteral(": not an entry of the category")));
            const int entry = entries->indexOfChild(node);
            if (gesture.expected >= 0)
                QVERIFY2(
                    entry == gesture.expected,
                    qPrintable(
                        QStringLiteral("%1: entry %2 current, not %3").arg(what).arg(entry).arg(gesture.expected)));
            else
                QVERIFY2(entry != 1, qPrintable(what + QStringLiteral(": the highlight did not move")));
            // The entries of the first category are the first records of the file.
            editAndCheck(game, category, slotFile("up.dat"), entry * 12, 1, true, what);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The facility grid: the current cell is the square the fields edit.
    void everyGestureEditsTheCurrentSquare()
    {
        testing::SavedGame game({.slot = kSlot});
        auto *grid = game.get<QTableWidget>("sgFacilities");
        auto *days = game.field("veBaseDays");
        testing::showPageOf(grid);
        auto point = [grid](int column, int row) { return testing::cellCentre(grid, column, row); };
        struct CellGesture {
            const char *name;
            std::function<void()> perform;
            QPoint expected; // column, row; (-1, -1) for "moved"
        };
        QWidget *vp = grid->viewport();
        const QList<CellGesture> cellGestures = {
            {"right click", [&] { QTest::mouseClick(vp, Qt::RightButton, {}, point(3, 3)); }, {1, 2}},
            {"middle click", [&] { QTest::mouseClick(vp, Qt::MiddleButton, {}, point(3, 3)); }, {1, 2}},
            {"drag",
             [&] {
                 QTest::mousePress(vp, Qt::LeftButton, {}, point(1, 2));
                 QTest::mouseMove(vp, point(2, 3));
                 QTest::mouseMove(vp, point(3, 3));
                 QTest::mouseRelease(vp, Qt::LeftButton, {}, point(3, 3));
             },
             {3, 3}},
            {"press and release on another square",
             [&] {
                 QTest::mousePress(vp, Qt::LeftButton, {}, point(2, 3));
                 QTest::mouseRelease(vp, Qt::LeftButton, {}, point(3, 3));
             },
             {2, 3}},
            {"ctrl click", [&] { QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, point(2, 3)); }, {2, 3}},
            {"ctrl click on the current square",
             [&] { QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, point(1, 2)); },
             {1, 2}},
            {"right", [&] { QTest::keyClick(grid, Qt::Key_Right); }, {2, 2}},
            {"down", [&] { QTest::keyClick(grid, Qt::Key_Down); }, {1, 3}},
            {"home", [&] { QTest::keyClick(grid, Qt::Key_Home); }, {0, 2}},
            {"end", [&] { QTest::keyClick(grid, Qt::Key_End); }, {5, 2}},
            // Typing searches the cell texts ("4|0") of the current column.
            {"a first letter", [&] { QTest::keyClicks(grid, QStringLiteral("4")); }, {1, 3}},
        };
        for (const CellGesture &gesture : cellGestures) {
            const QString what = QStringLiteral("grid, ") + QLatin1String(gesture.name);
            QTest::mouseClick(vp, Qt::LeftButton, {}, point(1, 2));
            gesture.perform();
            const QPoint cell(grid->currentColumn(), grid->currentRow());
            if (gesture.expected.x() >= 0)
                QVERIFY2(cell == gesture.expected,
                         qPrintable(QStringLiteral("%1: square %2,%3 current").arg(what).arg(cell.x()).arg(cell.y())));
            else
                QVERIFY2(cell != QPoint(1, 2), qPrintable(what + QStringLiteral(": nothing moved")));
            QVERIFY2(days->isEnabled(), qPrintable(what + QStringLiteral(": the square is empty")));
            const int index = 6 * cell.y() + cell.x();
            editAndCheck(game, days, slotFile("base.dat"), 58 + index, 1, true, what);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestGestures)
#include "tst_gestures.moc"
