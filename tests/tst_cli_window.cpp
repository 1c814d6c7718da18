// The companion takes its fields, limits and names from the core's field tables; the
// window builds its own controls. Built side by side, every field the tables name must
// match its control in the window: the limits its validated field enforces, the items
// of its drop-down list or radio group, and the rows of every fixed list.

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
#include <QTest>
#include <QTreeWidget>

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

template <typename Names> QStringList textsOf(const Names &names)
{
    QStringList out;
    for (std::string_view name : names)
        out << text(name);
    return out;
}

QStringList choiceNames(const skel::FieldSpec &field)
{
    QStringList out;
    for (const skel::FieldChoice &choice : field.choices)
        out << text(choice.name);
    return out;
}

QStringList rowsOf(QListWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

QString limit(std::optional<qint64> value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

struct Window {
    Window()
    {
        dir.makeSample();
        w = testing::makeWindow(&boxes);
    }
    testing::GameDir dir;
    testing::BoxAnswerer boxes;
    std::unique_ptr<TAMain> w;
};

} // namespace

class TestCliWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_window = std::make_unique<Window>(); }
    void cleanupTestCase() { m_window.reset(); }

    void everyFieldMatchesItsControl_data() { fields::addEveryFieldRow(); }

    // The limits and items the companion checks an import against are the window's.
    void everyFieldMatchesItsControl()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        Window &window = *m_window;
        const skel::FieldSpec &spec = skel::AllFieldTables[std::size_t(table)].fields[std::size_t(field)];
        QVERIFY2(!spec.control.empty(), "every field names the window's control for it");
        QWidget *control = testing::child<QWidget>(window.w.get(), text(spec.control));

        switch (spec.kind) {
        case skel::FieldKind::Number: {
            auto *edit = qobject_cast<ValidatedEdit *>(control);
            QVERIFY2(edit, "a number's control is a validated field");
            // The range both take: the field's limits within what its bytes hold. The amount
            // field of the stores list takes the range of the row chosen in it (engineers and
            // scientists in one byte each, the stores in two): tst_everyfield types into each.
            const bool rowOfTheStores =
                spec.control == skel::fields::base::stores.control && spec.shape == skel::FieldShape::Single;
            if (!rowOfTheStores) {
                const skel::FieldRange range = skel::fieldRange(spec);
                QCOMPARE(limit(edit->minValue()), limit(range.min));
                QCOMPARE(limit(edit->maxValue()), limit(range.max));
            }
            QCOMPARE(edit->typedLength(), int(spec.typed));
            break;
        }
        case skel::FieldKind::Choice:
            if (auto *box = qobject_cast<QComboBox *>(control)) {
                QStringList items;
                for (int i = 0; i < box->count(); ++i)
                    items << box->itemText(i);
                QCOMPARE(items, choiceNames(spec));
            } else {
                auto *group = qobject_cast<QGroupBox *>(control);
                QVERIFY2(group, "a choice's control is a drop-down list or a radio group");
                QStringList items;
                for (QRadioButton *button : group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                    items << button->text();
                QCOMPARE(items, choiceNames(spec));
            }
            break;
        case skel::FieldKind::Flag:
            QVERIFY2(qobject_cast<QCheckBox *>(control), "a flag's control is a check box");
            QCOMPARE(spec.choices.size(), std::size_t(2));
            break;
        case skel::FieldKind::Text: {
            auto *edit = qobject_cast<QLineEdit *>(control);
            QVERIFY2(edit, "a name's control is a text field");
            QCOMPARE(edit->isReadOnly(), spec.readOnly);
            // What the field lets a user type is what the record holds; a read-only
            // name is shown up to its ending zero whatever its length.
            if (!spec.readOnly)
                QCOMPARE(edit->maxLength(), int(spec.width));
            break;
        }
        }
    }

    // The rows the companion names records by are the rows of the window's lists.
    void fixedListsMatchTheWindow()
    {
        Window &window = *m_window;
        const auto list = [&](const char *name) {
            return rowsOf(testing::child<QListWidget>(window.w.get(), QString::fromLatin1(name)));
        };
        QCOMPARE(list("lbCrafts"), textsOf(skel::CraftRows));
        QCOMPARE(list("lbCraftWeapons"), textsOf(skel::CraftWeaponRows));
        QCOMPARE(list("lbArmor"), textsOf(skel::ArmorRows));
        QCOMPARE(list("lbRadars"), textsOf(skel::RadarRows));
        QCOMPARE(list("lbAlienStats"), textsOf(skel::AlienStatsRows));
        QCOMPARE(list("lbFacil"), textsOf(skel::FacilityTypeRows));
        QCOMPARE(list("lbBaseStores"), textsOf(skel::StoresRows));

        auto *tree = testing::child<QTreeWidget>(window.w.get(), QStringLiteral("twSavedUP"));
        QCOMPARE(tree->topLevelItemCount(), int(skel::UfopaediaCategories.size()));
        QStringList entries;
        for (int c = 0; c < tree->topLevelItemCount(); ++c) {
            QTreeWidgetItem *category = tree->topLevelItem(c);
            QCOMPARE(category->text(0), text(skel::UfopaediaCategories[std::size_t(c)].caption));
            QCOMPARE(category->childCount(), int(skel::UfopaediaCategories[std::size_t(c)].entries));
            for (int e = 0; e < category->childCount(); ++e)
                entries << category->child(e)->text(0);
        }
        QCOMPARE(entries, textsOf(skel::UfopaediaEntries));
    }

private:
    std::unique_ptr<Window> m_window;
};

QTEST_MAIN(TestCliWindow)
#include "tst_cli_window.moc"
