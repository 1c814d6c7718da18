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

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

using Game = testing::SavedGame;

// How a user brings the record the test edits into its editor.
void chooseRecord(const Game &game, std::string_view table)
{
    const auto clickRow = [&](const char *list, int row) {
        auto *box = game.get<QListWidget>(QString::fromLatin1(list));
        testing::showPageOf(box);
        testing::clickRow(box, row);
    };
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
        auto *tree = game.get<QTreeWidget>(QStringLiteral("twSavedUP"));
        testing::showPageOf(tree);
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
    if (spec.shape == skel::FieldShape::Grid) {
        auto *grid = game.get<QTableWidget>(QStringLiteral("sgFacilities"));
        testing::showPageOf(grid);
        testing::clickCell(grid, index % spec.columns, index / spec.columns);
    } else if (spec.shape == skel::FieldShape::Named || spec.key == "engineers" || spec.key == "scientists") {
        // Engineers and scientists are the first two rows of the stores list.
        auto *stores = game.get<QListWidget>(QStringLiteral("lbBaseStores"));
        testing::showPageOf(stores);
        const int row = spec.shape == skel::FieldShape::Named ? spec.firstRow + index : spec.key == "engineers" ? 0 : 1;
        testing::clickRow(stores, row);
    }
}

} // namespace

class TestEveryField : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_game = std::make_unique<Game>(testing::SavedGameSetup{.slot = fields::Slot}); }
    void cleanupTestCase() { m_game.reset(); }

    void everyFieldLandsAtItsPosition_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("field");
        for (std::size_t t = 0; t < skel::AllFieldTables.size(); ++t) {
            const skel::FieldTable &table = skel::AllFieldTables[t];
            for (std::size_t f = 0; f < table.fields.size(); ++f) {
                const QString name = text(table.record) + QLatin1Char(' ') + text(table.fields[f].key);
                QTest::newRow(qPrintable(name)) << int(t) << int(f);
            }
        }
    }

    void everyFieldLandsAtItsPosition()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        const skel::FieldTable &fieldTable = skel::AllFieldTables[std::size_t(table)];
        const skel::FieldSpec &spec = fieldTable.fields[std::size_t(field)];
        const Game &game = *m_game;
        const int position = fields::knownPosition(fieldTable.record, spec.key);
        QVERIFY2(position >= 0, "every field has its position in the game's files stated");
        const fields::Home home = fields::homeOf(fieldTable.record);
        QVERIFY2(!home.file.isEmpty(), "every table has a record the test edits");

        chooseRecord(game, fieldTable.record);
        const QByteArray before = game.dir.read(home.file);
        const int index = fields::valueIndex(spec, before, home, fields::knownPosition("base", "facilities"));
        chooseValue(game, spec, index);
        const qsizetype at = home.recordStart + position + qsizetype(spec.width) * index;
        QVERIFY(at + spec.width <= before.size());
        const std::int64_t current = fields::readNumber(spec, before, at);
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
                QVERIFY(buttons[std::ptrdiff_t(shown - spec.choices.data())]->isChecked());
                buttons[item]->setFocus(Qt::TabFocusReason);
                QTest::keyClick(buttons[item], Qt::Key_Space);
            }
            break;
        }
        case skel::FieldKind::Flag: {
            auto *box = qobject_cast<QCheckBox *>(control);
            QVERIFY(box);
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
            QCOMPARE(edit->text(), QString::fromLatin1(before.mid(at, spec.width).constData()));
            if (spec.readOnly)
                return;
            testing::retype(edit, QStringLiteral("Zed"));
            break;
        }
        }
        game.press(home.fixedValues ? QStringLiteral("sbFixedWrite") : QStringLiteral("sbSavedWrite"));

        const QString changed = fields::onlyFieldChanged(files, home.file, at, spec.width,
                                                         [&](const QString &file) { return game.dir.read(file); });
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        const QByteArray after = game.dir.read(home.file);
        if (spec.kind == skel::FieldKind::Text) {
            QCOMPARE(after.mid(at, spec.width), QByteArray("Zed").leftJustified(spec.width, '\0'));
            return;
        }
        skel::FieldSpec asStored = spec;
        asStored.isSigned = false;
        QCOMPARE(fields::readNumber(asStored, after, at), fields::storedBits(spec, expected));
    }

private:
    std::unique_ptr<Game> m_game;
};

QTEST_MAIN(TestEveryField)
#include "tst_everyfield.moc"
