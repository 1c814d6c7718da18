// Every field of every table, through the window: the field's control shows the value its
// bytes hold, and a value put into it the way a user does (typed, chosen, ticked) and
// written lands in exactly the bytes [position, position + width) of the right record of
// the right file, and nowhere else. The positions are the game's, stated in FieldPositions.h
// apart from the program's own description of its fields, so that a field the program reads
// or writes at the wrong place fails here.

#include "FieldPositions.h"
#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"
#include "window/TAMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace {

// Builds a QString from the view's bytes with an explicit length, because a string_view need not
// end in a NUL.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

using Game = testing::SavedGame;

// How a user brings the record the test edits into its editor.
void chooseRecord(const Game &game, std::string_view table)
{
    // Shows the page that holds the named list, then clicks the given row, the way a user selects
    // a record.
    const auto clickRow = [&](const char *list, int row) {
        auto *box = game.get<QListWidget>(QString::fromLatin1(list));
        testing::showPageOf(box);
        testing::clickRow(box, row);
    };
    // Most tables select their record by home.record. The object table uses fields::WeaponRow
    // instead, and a table name matched by no branch selects nothing.
    const fields::Home home = fields::homeOf(table);
    if (table == "facility type")
        clickRow("lbFacil", home.record);
    else if (table == "base")
        clickRow("lbBasesBase", home.record);
    else if (table == "soldier")
        clickRow("lbSoldiers", home.record);
    else if (table == "containment entry")
        clickRow("lbAliens", home.record);
    else if (table == "UFOpaedia entry") {
        // UFOpaedia entries sit under the first top-level node of a tree rather than in a list.
        auto *tree = game.get<QTreeWidget>(QStringLiteral("twSavedUP"));
        testing::showPageOf(tree);
        // An empty string means the node was found and clicked. Any other text says why not.
        // QVERIFY2 then records the failure and returns from this helper only.
        const QString why = testing::clickTreeNode(tree, 0, home.record);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    } else if (table == "craft")
        clickRow("lbCrafts", home.record);
    else if (table == "craft weapon")
        clickRow("lbCraftWeapons", home.record);
    else if (table == "armor")
        clickRow("lbArmor", home.record);
    else if (table == "radar")
        clickRow("lbRadars", home.record);
    else if (table == "alien")
        clickRow("lbAlienStats", home.record);
    else if (table == "object")
        clickRow("lbWeapons", fields::WeaponRow);
}

// The value `index` of a grid or list brought into the editor's controls.
void chooseValue(const Game &game, const skel::FieldSpec &spec, int index)
{
    // Grid values are numbered row by row. With 6 columns, index 8 gives 8 % 6 = 2 and 8 / 6 = 1
    // as the two cell coordinates passed to clickCell.
    if (spec.shape == skel::FieldShape::Grid) {
        auto *grid = game.get<QTableWidget>(QStringLiteral("sgFacilities"));
        testing::showPageOf(grid);
        testing::clickCell(grid, index % spec.columns, index / spec.columns);
    } else if (spec.shape == skel::FieldShape::Named || spec.key == "engineers" || spec.key == "scientists") {
        // Engineers and scientists are the first two rows of the stores list.
        auto *stores = game.get<QListWidget>(QStringLiteral("lbBaseStores"));
        testing::showPageOf(stores);
        // A Named field's value i is on stores row firstRow + i. Engineers are always row 0 and
        // scientists row 1.
        const int row = spec.shape == skel::FieldShape::Named ? spec.firstRow + index : spec.key == "engineers" ? 0 : 1;
        testing::clickRow(stores, row);
    }
}

// A text typed into a field of a chosen record, and the number the field's bytes then hold:
// a value past the field's limits, or past what its bytes hold, is stored as the limit
// (never as its low bytes), and typing stops at the field's length.
struct TypedCase {
    // Row name of the case in the test output.
    const char *name;
    // Record name of the table, as matched against FieldTable::record by fieldOf.
    std::string_view table;
    // Field key within that table.
    std::string_view key;
    const char *list; // the list the record is chosen in, by its row
    // Row clicked in `list`. For objects it differs from `record`: "object weight 300" clicks row
    // 3 of lbWeapons to reach record 8.
    int row;
    // Record whose bytes the typed value must land in; it is passed to fields::homeOf to find the
    // record's start.
    int record;
    // Which value of a grid or stores list. Each step adds one field width to the byte offset:
    // stores index 95 with width 2 is 190 bytes past the field's position.
    int index; // of a grid or list's values
    // Keys typed into the control. Typing stops at the control's length, so "123456" for armor
    // right keeps only "12345".
    const char *typed;
    // The field's bytes read as unsigned. Typing "-2" into the two signed bytes of craft points
    // stores 65534, and "-40000" is held at the signed minimum, whose bytes read as 32768.
    std::int64_t stored;
};

// clang-format off
const TypedCase kTypedCases[] = {
    {"alien record 5, time units", "alien", "time_units", "lbAlienStats", 4, 4, 0, "77", 77},
    {"sectoid soldier, health", "alien", "health", "lbAlienStats", 7, 7, 0, "66", 66},
    {"hovertank, size above the maximum", "alien", "size", "lbAlienStats", 32, 32, 0, "300", 255},
    {"alien race, below the minimum", "alien", "race", "lbAlienStats", 0, 0, 0, "-5", 0},
    {"alien rank", "alien", "rank", "lbAlienStats", 12, 12, 0, "3", 3},
    {"alien reactions", "alien", "reactions", "lbAlienStats", 20, 20, 0, "101", 101},
    {"alien under armor", "alien", "under_armor", "lbAlienStats", 24, 24, 0, "90", 90},
    {"alien energy recharge", "alien", "energy_recharge", "lbAlienStats", 13, 13, 0, "17", 17},
    {"alien damage modifiers", "alien", "damage_modifiers", "lbAlienStats", 27, 27, 0, "5", 5},
    {"alien psionic strength", "alien", "psionic_strength", "lbAlienStats", 18, 18, 0, "200", 200},
    {"alien motion scanner size", "alien", "motion_scanner_size", "lbAlienStats", 30, 30, 0, "4", 4},
    {"alien corpse type", "alien", "corpse_type", "lbAlienStats", 31, 31, 0, "66", 66},
    {"alien intelligence", "alien", "intelligence", "lbAlienStats", 25, 25, 0, "9", 9},
    {"radar Aircraft 650", "radar", "detection_range", "lbRadars", 3, 3, 0, "650", 650},
    {"radar Small Radar", "radar", "detection_range", "lbRadars", 0, 0, 0, "1500", 1500},
    {"radar Large Radar above the maximum", "radar", "detection_range", "lbRadars", 1, 1, 0, "40000", 32000},
    {"radar Hyper-wave Decoder", "radar", "detection_range", "lbRadars", 2, 2, 0, "5000", 5000},
    {"armor front", "armor", "front", "lbArmor", 0, 0, 0, "15", 15},
    {"armor left", "armor", "left", "lbArmor", 1, 1, 0, "45", 45},
    {"armor right, six keys typed", "armor", "right", "lbArmor", 2, 2, 0, "123456", 12345},
    {"armor rear, above the maximum", "armor", "rear", "lbArmor", 3, 3, 0, "40000", 32000},
    {"armor under", "armor", "under", "lbArmor", 3, 3, 0, "31", 31},
    {"craft points -2", "craft", "points", "lbCrafts", 0, 0, 0, "-2", 65534},
    {"craft points -32768", "craft", "points", "lbCrafts", 6, 6, 0, "-32768", 32768},
    {"craft points above what two signed bytes hold", "craft", "points", "lbCrafts", 5, 5, 0, "40000", 32767},
    {"craft points below what two signed bytes hold", "craft", "points", "lbCrafts", 4, 4, 0, "-40000", 32768},
    {"craft maximum speed 70000", "craft", "maximum_speed", "lbCrafts", 1, 1, 0, "70000", 65535},
    {"craft maximum speed -1", "craft", "maximum_speed", "lbCrafts", 2, 2, 0, "-1", 0},
    {"craft acceleration", "craft", "acceleration", "lbCrafts", 3, 3, 0, "9", 9},
    {"craft fuel", "craft", "fuel_capacity", "lbCrafts", 4, 4, 0, "2500", 2500},
    {"craft weapon pods", "craft", "weapon_pods", "lbCrafts", 2, 2, 0, "3", 3},
    {"craft damage capacity", "craft", "damage_capacity", "lbCrafts", 11, 11, 0, "3500", 3500},
    {"craft cargo space", "craft", "cargo_space", "lbCrafts", 0, 0, 0, "20", 20},
    {"HWP capacity of the supply ship", "craft", "hwp_capacity", "lbCrafts", 12, 12, 0, "7", 7},
    {"UFO firing interval", "craft", "ufo_firing_interval", "lbCrafts", 7, 7, 0, "24", 24},
    {"UFO score", "craft", "ufo_score_worth", "lbCrafts", 8, 8, 0, "300", 300},
    {"UFO weapon range", "craft", "ufo_weapon_range", "lbCrafts", 9, 9, 0, "65537", 65535},
    {"UFO weapon damage", "craft", "ufo_weapon_damage", "lbCrafts", 10, 10, 0, "-1", 0},
    {"craft weapon range", "craft weapon", "range", "lbCraftWeapons", 0, 0, 0, "1234", 1234},
    {"craft weapon hit ratio", "craft weapon", "hit_ratio", "lbCraftWeapons", 1, 1, 0, "95", 95},
    {"craft weapon reload", "craft weapon", "reload_time", "lbCraftWeapons", 2, 2, 0, "16", 16},
    {"craft weapon damage", "craft weapon", "damage", "lbCraftWeapons", 3, 3, 0, "9999", 9999},
    {"craft weapon ammo", "craft weapon", "ammo", "lbCraftWeapons", 4, 4, 0, "50", 50},
    {"craft weapon ammo type, five keys typed", "craft weapon", "ammo_type", "lbCraftWeapons", 5, 5, 0, "12345", 1234},
    {"object weight 300", "object", "weight", "lbWeapons", 3, 8, 0, "300", 255},
    {"object weight -3", "object", "weight", "lbWeapons", 4, 12, 0, "-3", 0},
    {"object clip size -5", "object", "clip_size", "lbAmmo", 0, 1, 0, "-5", 0},
    {"grenade damage", "object", "damage", "lbGrenades", 1, 20, 0, "77", 77},
    {"scoring points of a misc object", "object", "scoring_points", "lbMisc", 0, 28, 0, "12", 12},
    {"object aimed accuracy", "object", "accuracy_aimed", "lbWeapons", 0, 0, 0, "99", 99},
    {"object display priority", "object", "display_priority", "lbMisc", 39, 79, 0, "6", 6},
    {"object melee TUs", "object", "tu_melee_attack", "lbWeapons", 17, 46, 0, "256", 255},
    {"stores, Engineer 40", "base", "engineers", "lbBasesBase", 0, 0, 0, "40", 40},
    {"stores, Engineer 300", "base", "engineers", "lbBasesBase", 0, 0, 0, "300", 255},
    {"stores, Scientist 9999", "base", "scientists", "lbBasesBase", 0, 0, 0, "9999", 255},
    {"stores, Stingray Launcher -4", "base", "stores", "lbBasesBase", 0, 0, 0, "-4", 0},
    {"live alien, base index 300", "containment entry", "base_index", "lbAliens", 0, 0, 0, "300", 255},
    {"live alien, base index -1", "containment entry", "base_index", "lbAliens", 0, 0, 0, "-1", 0},
    {"stores, Scientist 7", "base", "scientists", "lbBasesBase", 0, 0, 0, "7", 7},
    {"stores, Stingray Launcher 12", "base", "stores", "lbBasesBase", 0, 0, 0, "12", 12},
    {"stores, first empty row 5", "base", "stores", "lbBasesBase", 0, 0, 43, "5", 5},
    {"stores, undefined row 700", "base", "stores", "lbBasesBase", 0, 0, 62, "700", 700},
    {"stores, HWP Fusion Bomb 9999", "base", "stores", "lbBasesBase", 0, 0, 95, "9999", 9999},
    {"stores, five digits are not typed", "base", "stores", "lbBasesBase", 0, 0, 95, "12345", 1234},
};
// clang-format on

const skel::FieldSpec *fieldOf(std::string_view table, std::string_view key)
{
    // Searches every table in order and returns the first field whose table and key both match. It
    // returns nullptr when either is unknown, which the typed test checks with QVERIFY.
    for (const skel::FieldTable &fieldTable : skel::AllFieldTables) {
        if (fieldTable.record != table)
            continue;
        for (const skel::FieldSpec &spec : fieldTable.fields) {
            if (spec.key == key)
                return &spec;
        }
    }
    return nullptr;
}

} // namespace

// Both tests run on one saved game built once in initTestCase. Each row's written change stays in
// the files for the rows after it, so every row reads the value currently stored instead of
// assuming the sample's.
class TestEveryField : public QObject {
    Q_OBJECT

private slots:
    // Opens the saved game in slot fields::Slot. The Game stays alive across all rows until
    // cleanupTestCase.
    void initTestCase() { m_game = std::make_unique<Game>(testing::SavedGameSetup{.slot = fields::Slot}); }
    void cleanupTestCase() { m_game.reset(); }

    // Adds one row per field of every table, with the table's and field's indices into
    // skel::AllFieldTables as "table" and "field".
    void everyFieldLandsAtItsPosition_data() { fields::addEveryFieldRow(); }

    void everyFieldLandsAtItsPosition()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        const skel::FieldTable &fieldTable = skel::AllFieldTables[std::size_t(table)];
        const skel::FieldSpec &spec = fieldTable.fields[std::size_t(field)];
        const Game &game = *m_game;
        // The position comes from FieldPositions.h, not from the spec, so a wrong position in the
        // spec shows up as bytes changed outside [at, at + width).
        const int position = fields::knownPosition(fieldTable.record, spec.key);
        QVERIFY2(position >= 0, "every field has its position in the game's files stated");
        const fields::Home home = fields::homeOf(fieldTable.record);
        QVERIFY2(!home.file.isEmpty(), "every table has a record the test edits");

        chooseRecord(game, fieldTable.record);
        const QByteArray before = game.dir.read(home.file);
        // Picks which value of a multi-valued field the row edits, from the file as it is now. The
        // base facilities position is passed in as well.
        const int index = fields::valueIndex(spec, before, home, fields::knownPosition("base", "facilities"));
        chooseValue(game, spec, index);
        // Worked example: with recordStart 100, position 10, width 2 and index 3, the field's
        // bytes are 116 and 117.
        const qsizetype at = home.recordStart + position + qsizetype(spec.width) * index;
        QVERIFY(at + spec.width <= before.size());
        // Read with the spec's own signedness, so that it compares equal to what the control
        // shows.
        const std::int64_t current = fields::readNumber(spec, before, at);
        // Every game file is snapshotted before the edit, so that after the write any byte changed
        // outside the field, in any file, can be found.
        std::map<QString, QByteArray> files;
        for (const QString &file : fields::gameFiles())
            files[file] = game.dir.read(file);

        QWidget *control = game.get<QWidget>(text(spec.control));
        testing::showPageOf(control);
        std::int64_t expected = 0;
        switch (spec.kind) {
        case skel::FieldKind::Number: {
            auto *edit = qobject_cast<ValidatedEdit *>(control);
            QVERIFY(edit);
            QCOMPARE(edit->value(), current);
            // otherNumber yields a value different from the current one, so an unchanged file
            // cannot pass as a correct write.
            expected = fields::otherNumber(spec, current);
            testing::retype(edit, QString::number(expected));
            break;
        }
        case skel::FieldKind::Choice: {
            const int item = fields::otherItem(spec, current);
            QVERIFY(item >= 0);
            expected = spec.choices[std::size_t(item)].value;
            // A value without an item shows none.
            const skel::FieldChoice *shown = skel::choiceOfValue(spec, current);
            if (auto *box = qobject_cast<QComboBox *>(control)) {
                QCOMPARE(box->currentText(), shown ? text(shown->name) : QString());
                testing::chooseItem(box, item);
            } else {
                QVERIFY(shown);
                const QList<QRadioButton *> buttons = control->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
                QVERIFY(item < buttons.size());
                // Buttons are taken in the order of spec.choices, so the checked one is at shown's
                // index in that array.
                QVERIFY(buttons[std::ptrdiff_t(shown - spec.choices.data())]->isChecked());
                // Focus plus Space picks the button the way a keyboard user does, so the control's
                // own change handling runs.
                buttons[item]->setFocus(Qt::TabFocusReason);
                QTest::keyClick(buttons[item], Qt::Key_Space);
            }
            break;
        }
        case skel::FieldKind::Flag: {
            auto *box = qobject_cast<QCheckBox *>(control);
            QVERIFY(box);
            // The first choice's value means ticked. Any other stored value shows unticked, and
            // toggling then expects choices[0].
            const bool ticked = current == spec.choices[0].value;
            QCOMPARE(box->isChecked(), ticked);
            expected = ticked ? spec.choices[1].value : spec.choices[0].value;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
            break;
        }
        case skel::FieldKind::Text: {
            auto *edit = qobject_cast<QLineEdit *>(control);
            QVERIFY(edit);
            // fromLatin1 on constData reads up to the first NUL, so the shown text is the field's
            // bytes before their padding.
            QCOMPARE(edit->text(), QString::fromLatin1(before.mid(at, spec.width).constData()));
            // A read-only text field only has its display checked; nothing is typed or written.
            if (spec.readOnly)
                return;
            testing::retype(edit, QStringLiteral("Zed"));
            break;
        }
        }
        // Records marked fixedValues are written by the fixed-values button, the others by the
        // saved-game button.
        game.press(home.fixedValues ? QStringLiteral("sbFixedWrite") : QStringLiteral("sbSavedWrite"));

        // The result is empty when the only difference from the snapshot lies in [at, at + width)
        // of home.file. Otherwise it describes the stray change.
        const QString changed = fields::onlyFieldChanged(files, home.file, at, spec.width,
                                                         [&](const QString &file) { return game.dir.read(file); });
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        const QByteArray after = game.dir.read(home.file);
        if (spec.kind == skel::FieldKind::Text) {
            // A text shorter than its field is padded with NULs to the full width: "Zed" in a
            // width-8 field is followed by five zero bytes.
            QCOMPARE(after.mid(at, spec.width), QByteArray("Zed").leftJustified(spec.width, '\0'));
            return;
        }
        // Read as unsigned and compared with storedBits, the check tests the exact bit pattern
        // written, whatever the field's sign.
        skel::FieldSpec asStored = spec;
        asStored.isSigned = false;
        QCOMPARE(fields::readNumber(asStored, after, at), fields::storedBits(spec, expected));
    }

    void typedTextIsStoredAsItsFieldKeepsIt_data()
    {
        // One row per case, named after it, carrying the case's index into kTypedCases.
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(kTypedCases); ++i)
            QTest::newRow(kTypedCases[i].name) << int(i);
    }
    void typedTextIsStoredAsItsFieldKeepsIt()
    {
        QFETCH(int, index);
        const TypedCase &c = kTypedCases[index];
        const Game &game = *m_game;
        const skel::FieldSpec *spec = fieldOf(c.table, c.key);
        QVERIFY(spec);
        const fields::Home home = fields::homeOf(c.table, c.record);
        const qsizetype at =
            home.recordStart + fields::knownPosition(c.table, c.key) + qsizetype(spec->width) * c.index;
        // Kept as a lambda because the same selection is repeated after the write to check that
        // the stored value shows again.
        const auto choose = [&] {
            auto *list = game.get<QListWidget>(QString::fromLatin1(c.list));
            testing::showPageOf(list);
            testing::clickRow(list, c.row);
            chooseValue(game, *spec, c.index);
        };
        choose();
        std::map<QString, QByteArray> files;
        for (const QString &file : fields::gameFiles())
            files[file] = game.dir.read(file);
        auto *edit = game.field(text(spec->control));
        testing::showPageOf(edit);
        testing::retype(edit, QString::fromLatin1(c.typed));
        // Leaving the field commits it: it shows the value stored (below).
        QTest::keyClick(edit, Qt::Key_Tab);
        game.press(home.fixedValues ? QStringLiteral("sbFixedWrite") : QStringLiteral("sbSavedWrite"));

        const QString changed = fields::onlyFieldChanged(files, home.file, at, spec->width,
                                                         [&](const QString &file) { return game.dir.read(file); });
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        const QByteArray after = game.dir.read(home.file);
        skel::FieldSpec asStored = *spec;
        asStored.isSigned = false;
        QCOMPARE(fields::readNumber(asStored, after, at), c.stored);
        // The edit shows the signed reading: "-2" typed into craft points stores 65534, and the
        // edit shows -2.
        QCOMPARE(edit->text(), QString::number(fields::readNumber(*spec, after, at)));
        // Choosing the record again shows what was stored.
        choose();
        // Selecting the record again reloads the control, so its value must equal what the bytes
        // now hold.
        QCOMPARE(edit->value(), fields::readNumber(*spec, after, at));
    }

private:
    // Owns the shared saved game. It is released in cleanupTestCase after the last row.
    std::unique_ptr<Game> m_game;
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestEveryField)
#include "tst_everyfield.moc"
