// The "UFOPaedia" page: the fixed entry tree, showing and storing an entry, the two
// commands for all entries, and the bytes that reach "up.dat" with "Write changes!".

#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "ufopaedia/UfopaediaEditor.h"
#include "window/TAMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int kRecordSize = 12;
constexpr int kEntries = 116;
constexpr int kStatusOffset = 8;

const QString UpFile = QStringLiteral("game_1/up.dat");

// Statuses of the fixture, record n taking kStatusCycle[(n - 1) % 6]: every kind of
// value, with and without a radio item.
constexpr std::array<quint8, 6> kStatusCycle = {0, 2, 3, 1, 4, 255};

quint8 fixtureStatus(int record)
{
    return kStatusCycle[std::size_t((record - 1) % int(kStatusCycle.size()))];
}

// An "up.dat" of random bytes (so that every uninterpreted byte is telling) with
// the cycle of statuses.
QByteArray upFixture()
{
    QByteArray bytes = testing::randomBytes(kRecordSize * kEntries, 86);
    for (int n = 1; n <= kEntries; ++n)
        bytes[(n - 1) * kRecordSize + kStatusOffset] = char(fixtureStatus(n));
    return bytes;
}

quint8 byteOf(const QByteArray &file, int record, int offset)
{
    return quint8(file[(record - 1) * kRecordSize + offset]);
}

void setByte(QByteArray &file, int record, int offset, int value)
{
    file[(record - 1) * kRecordSize + offset] = char(value);
}

// The window on slot 1 of the sample game, whose "up.dat" is the fixture, with the
// "UFOPaedia" page in front.
class Page : public testing::SavedGame {
public:
    explicit Page(const QByteArray &up = upFixture())
        : SavedGame({.page = QStringLiteral("tabUFOPaedia"),
                     .prepare = [&up](const testing::GameDir &folder) { folder.write(UpFile, up); }}),
          tree(get<QTreeWidget>(QStringLiteral("twSavedUP"))), category(field(QStringLiteral("veSavedUPCat"))),
          subIndex(field(QStringLiteral("veSavedUPSub"))), status(get<QGroupBox>(QStringLiteral("rgSavedUPStatus")))
    {
    }

    // Clicks a node as a user does: the category's arrow first when it is closed.
    void clickNode(int categoryIndex, int entryIndex = -1) const
    {
        const QString failure = testing::clickTreeNode(tree, categoryIndex, entryIndex);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QList<QRadioButton *> items() const
    {
        return status->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // The chosen radio item, -1 for none.
    int chosenItem() const
    {
        const auto all = items();
        for (int i = 0; i < all.size(); ++i) {
            if (all[i]->isChecked())
                return i;
        }
        return -1;
    }

    // Clicks a radio item on its round indicator.
    void clickItem(int item) const
    {
        QRadioButton *button = items().at(item);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
    }

    // "Write changes!", then the slot's "up.dat" as it lies on disk.
    QByteArray written() const
    {
        write();
        return dir.read(UpFile);
    }

    QTreeWidget *const tree;
    ValidatedEdit *const category;
    ValidatedEdit *const subIndex;
    QGroupBox *const status;
};

} // namespace

class TestUfopaediaEditor : public QObject {
    Q_OBJECT

private slots:
    void treeHoldsNineCategoriesAndTheirEntries()
    {
        Page page;
        QTreeWidget *tree = page.tree;
        const QStringList categories = {"Craft and Armament", "Heavy Weapons Platforms", "Weapons and Equipment",
                                        "Alien Artifacts",    "Base Facilities",         "Alien Life Forms",
                                        "Alien Research",     "UFO Components",          "UFOs"};
        const QList<int> sizes = {11, 5, 20, 13, 17, 22, 11, 9, 8};
        QCOMPARE(tree->topLevelItemCount(), categories.size());
        int nodes = 0;
        int record = 0;
        for (int c = 0; c < tree->topLevelItemCount(); ++c) {
            QTreeWidgetItem *category = tree->topLevelItem(c);
            QCOMPARE(category->text(0), categories[c]);
            QCOMPARE(category->childCount(), sizes[c]);
            QCOMPARE(UfopaediaEditor::entryRecord(category), 0);
            ++nodes;
            for (int e = 0; e < category->childCount(); ++e) {
                QCOMPARE(category->child(e)->childCount(), 0);
                QCOMPARE(UfopaediaEditor::entryRecord(category->child(e)), ++record);
                ++nodes;
            }
        }
        QCOMPARE(nodes, 125);
        QCOMPARE(record, kEntries);
        const auto caption = [&](int c, int e) { return tree->topLevelItem(c)->child(e)->text(0); };
        QCOMPARE(caption(1, 1), QStringLiteral("Tank/Rocket Launcher"));
        QCOMPARE(caption(1, 2), QStringLiteral("Tank/Rocket Launcher"));
        QCOMPARE(caption(2, 0), QStringLiteral("Personal Armor"));
        QCOMPARE(caption(6, 9), QStringLiteral("Alien Retailiation"));
        QCOMPARE(caption(8, 7), QStringLiteral("Supply Ship"));
        QVERIFY(!tree->currentItem());
    }

    // The node at a position shows its record; an edit reaches that record in the file
    // and nothing else.
    void entryNodeShowsAndStoresItsRecord_data()
    {
        QTest::addColumn<int>("categoryIndex");
        QTest::addColumn<int>("entryIndex");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("record");
        QTest::newRow("Skyranger") << 0 << 0 << "Skyranger" << 1;
        QTest::newRow("first Tank/Rocket Launcher") << 1 << 1 << "Tank/Rocket Launcher" << 13;
        QTest::newRow("second Tank/Rocket Launcher") << 1 << 2 << "Tank/Rocket Launcher" << 14;
        QTest::newRow("Alien Containment") << 4 << 8 << "Alien Containment" << 58;
        QTest::newRow("Alien Origins") << 6 << 0 << "Alien Origins" << 89;
        QTest::newRow("Supply Ship") << 8 << 7 << "Supply Ship" << 116;
    }
    void entryNodeShowsAndStoresItsRecord()
    {
        QFETCH(int, categoryIndex);
        QFETCH(int, entryIndex);
        QFETCH(QString, caption);
        QFETCH(int, record);
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        page.clickNode(categoryIndex, entryIndex);
        QCOMPARE(page.tree->currentItem()->text(0), caption);
        QCOMPARE(page.category->text(), QString::number(byteOf(before, record, 0)));
        QCOMPARE(page.subIndex->text(), QString::number(byteOf(before, record, 2)));
        const int shownItem = QList<int>{0, -1, 1, 2}.value(fixtureStatus(record), -1);
        QCOMPARE(page.chosenItem(), shownItem);

        testing::typeOver(page.category, "77");
        testing::typeOver(page.subIndex, "5");
        QByteArray expected = before;
        setByte(expected, record, 0, 77);
        setByte(expected, record, 2, 5);
        QCOMPARE(page.written(), expected);
        QCOMPARE(page.boxes.texts(), QStringList());
    }

    // The tree notifies also when the keyboard moves the choice.
    void arrowKeyShowsTheNextEntry()
    {
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        page.clickNode(0, 0);
        QTest::keyClick(page.tree, Qt::Key_Down);
        QCOMPARE(page.tree->currentItem()->text(0), QStringLiteral("Lightning"));
        QCOMPARE(page.category->text(), QString::number(byteOf(before, 2, 0)));
        QCOMPARE(page.subIndex->text(), QString::number(byteOf(before, 2, 2)));
    }

    // Showing entries of every status kind stores nothing, though the fields and the
    // radio group notify while they are filled; every byte is written back as read.
    void showingEntriesChangesNothing()
    {
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        for (int e = 0; e < 6; ++e)
            page.clickNode(0, e);
        page.clickNode(8, 7);
        page.clickNode(0, 0);
        page.clickNode(5);
        QCOMPARE(page.written(), before);
    }

    void categoryNodeKeepsTheEntryOnShow()
    {
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        page.clickNode(0, 0);
        page.clickNode(8);
        QCOMPARE(page.tree->currentItem()->text(0), QStringLiteral("UFOs"));
        QCOMPARE(page.category->text(), QString::number(byteOf(before, 1, 0)));
        QCOMPARE(page.subIndex->text(), QString::number(byteOf(before, 1, 2)));
        QCOMPARE(page.chosenItem(), 0);

        page.clickItem(2);
        testing::typeOver(page.subIndex, "9");
        QByteArray expected = before;
        setByte(expected, 1, 2, 9);
        setByte(expected, 1, kStatusOffset, 3);
        QCOMPARE(page.written(), expected);
    }

    // Each field stores what its one byte holds, a value beyond it as the nearest it holds;
    // an emptied field stores 0.
    void fieldStoresWhatItsByteHolds_data()
    {
        QTest::addColumn<bool>("subField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("category 300") << false << "300" << 255;
        QTest::newRow("category 255") << false << "255" << 255;
        QTest::newRow("category 256") << false << "256" << 255;
        QTest::newRow("category -1") << false << "-1" << 0;
        QTest::newRow("sub-index 300") << true << "300" << 255;
        QTest::newRow("sub-index 65537") << true << "65537" << 255;
        QTest::newRow("sub-index emptied") << true << "" << 0;
    }
    void fieldStoresWhatItsByteHolds()
    {
        QFETCH(bool, subField);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        page.clickNode(4, 8);
        ValidatedEdit *field = subField ? page.subIndex : page.category;
        testing::typeOver(field, typed);
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QByteArray expected = before;
        setByte(expected, 58, subField ? 2 : 0, stored);
        QCOMPARE(page.written(), expected);
    }

    // A picked radio item stores its status value into the entry on show.
    void statusItemStoresItsValue_data()
    {
        QTest::addColumn<int>("entryIndex");
        QTest::addColumn<int>("shownItem");
        QTest::addColumn<int>("pickedItem");
        QTest::addColumn<int>("stored");
        // Records 1 to 6 of the fixture hold the statuses 0, 2, 3, 1, 4 and 255.
        QTest::newRow("available, picked researched") << 2 << 2 << 1 << 2;
        QTest::newRow("not researched, picked available") << 0 << 0 << 2 << 3;
        QTest::newRow("researched, picked not researched") << 1 << 1 << 0 << 0;
        QTest::newRow("status 1, picked researched") << 3 << -1 << 1 << 2;
        QTest::newRow("status 255, picked not researched") << 5 << -1 << 0 << 0;
    }
    void statusItemStoresItsValue()
    {
        QFETCH(int, entryIndex);
        QFETCH(int, shownItem);
        QFETCH(int, pickedItem);
        QFETCH(int, stored);
        Page page;
        QCOMPARE(page.items().size(), 3);
        QCOMPARE(page.items()[0]->text(), QStringLiteral("Not yet researched"));
        QCOMPARE(page.items()[1]->text(), QStringLiteral("Researched"));
        QCOMPARE(page.items()[2]->text(), QStringLiteral("Available from begining of the game"));
        const QByteArray before = page.dir.read(UpFile);
        page.clickNode(0, entryIndex);
        QCOMPARE(page.chosenItem(), shownItem);
        page.clickItem(pickedItem);
        QCOMPARE(page.chosenItem(), pickedItem);
        QByteArray expected = before;
        setByte(expected, entryIndex + 1, kStatusOffset, stored);
        QCOMPARE(page.written(), expected);
    }

    // An entry whose status has no item shows no item, also after an entry that had
    // one, and keeps its status when its other fields are edited.
    void unmatchedStatusShowsNoItemAndIsKept_data()
    {
        QTest::addColumn<int>("entryIndex");
        QTest::newRow("status 1") << 3;
        QTest::newRow("status 4") << 4;
        QTest::newRow("status 255") << 5;
    }
    void unmatchedStatusShowsNoItemAndIsKept()
    {
        QFETCH(int, entryIndex);
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        page.clickNode(0, 2);
        QCOMPARE(page.chosenItem(), 2);
        page.clickNode(0, entryIndex);
        QCOMPARE(page.chosenItem(), -1);
        testing::typeOver(page.category, "12");
        testing::typeOver(page.subIndex, "34");
        QByteArray expected = before;
        setByte(expected, entryIndex + 1, 0, 12);
        setByte(expected, entryIndex + 1, 2, 34);
        QCOMPARE(page.written(), expected);
    }

    // Until an entry node has been chosen the category and sub-index are greyed, and
    // neither they nor the radio group (whose choice "Set ALL" also takes) store
    // anything; a category node does not make an entry current.
    void editsBeforeAnyEntryStoreNothing_data()
    {
        QTest::addColumn<bool>("categoryChosen");
        QTest::newRow("nothing chosen") << false;
        QTest::newRow("a category chosen") << true;
    }
    void editsBeforeAnyEntryStoreNothing()
    {
        QFETCH(bool, categoryChosen);
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        if (categoryChosen)
            page.clickNode(3);
        QVERIFY(!page.category->isEnabled());
        QVERIFY(!page.subIndex->isEnabled());
        QVERIFY(page.status->isEnabled());
        testing::typeOver(page.category, "200");
        testing::typeOver(page.subIndex, "201");
        page.clickItem(1);
        page.clickItem(2);
        QCOMPARE(page.written(), before);
        page.clickNode(3, 2);
        QVERIFY(page.category->isEnabled());
        QVERIFY(page.subIndex->isEnabled());
    }

    void researchAllRaisesOnlyUnresearched()
    {
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        page.press("sbResearchAll");
        const QByteArray after = page.written();
        QByteArray expected = before;
        for (int n = 1; n <= kEntries; ++n) {
            if (fixtureStatus(n) == 0)
                setByte(expected, n, kStatusOffset, 2);
        }
        QCOMPARE(after, expected);
        // Records 1 to 4 held 0, 2, 3 and 1.
        QCOMPARE((QList<int>{byteOf(after, 1, 8), byteOf(after, 2, 8), byteOf(after, 3, 8), byteOf(after, 4, 8)}),
                 (QList<int>{2, 2, 3, 1}));
    }

    // Set all stores the chosen item's value in every entry, whether or not an entry
    // is on show; nothing else changes.
    void setAllStoresTheChosenStatus_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("entryShown");
        QTest::addColumn<int>("stored");
        QTest::newRow("not researched, no entry") << 0 << false << 0;
        QTest::newRow("researched, no entry") << 1 << false << 2;
        QTest::newRow("researched, entry on show") << 1 << true << 2;
        QTest::newRow("available, entry on show") << 2 << true << 3;
    }
    void setAllStoresTheChosenStatus()
    {
        QFETCH(int, item);
        QFETCH(bool, entryShown);
        QFETCH(int, stored);
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        if (entryShown)
            page.clickNode(7, 3);
        page.clickItem(item);
        page.press("sbSetAll");
        QByteArray expected = before;
        for (int n = 1; n <= kEntries; ++n)
            setByte(expected, n, kStatusOffset, stored);
        QCOMPARE(page.written(), expected);
    }

    void setAllWithoutChoiceChangesNothing_data()
    {
        QTest::addColumn<int>("entryIndex");
        QTest::newRow("nothing chosen yet") << -1;
        QTest::newRow("entry with status 1 on show") << 3;
    }
    void setAllWithoutChoiceChangesNothing()
    {
        QFETCH(int, entryIndex);
        Page page;
        const QByteArray before = page.dir.read(UpFile);
        if (entryIndex >= 0)
            page.clickNode(0, entryIndex);
        QCOMPARE(page.chosenItem(), -1);
        page.press("sbSetAll");
        QCOMPARE(page.written(), before);
    }

    // The commands that change every entry show the entry on show again, so that its
    // next edit stores its new status, not the one shown before.
    void bulkCommandsShowTheEntryAgain_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("chosen"); // radio item picked before the command, -1 for none
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("research all") << "sbResearchAll" << -1 << 1 << 2;
        QTest::newRow("set all") << "sbSetAll" << 2 << 2 << 3;
    }
    void bulkCommandsShowTheEntryAgain()
    {
        QFETCH(QString, button);
        QFETCH(int, chosen);
        QFETCH(int, shown);
        QFETCH(int, stored);
        Page page;
        page.clickNode(0, 6); // record 7, not yet researched
        QCOMPARE(page.chosenItem(), 0);
        if (chosen >= 0)
            page.clickItem(chosen);
        page.press(button);
        QCOMPARE(page.chosenItem(), shown);
        testing::typeOver(page.category, "9");
        const QByteArray after = page.written();
        QCOMPARE(byteOf(after, 7, 0), quint8(9));
        QCOMPARE(byteOf(after, 7, kStatusOffset), quint8(stored));
    }

    // A newly loaded slot fills the table: the entry on show is read again from it,
    // so that an edit never carries another slot's values.
    void loadingAnotherSlotShowsItsEntry()
    {
        Page page;
        QByteArray second = upFixture();
        setByte(second, 58, 0, 4);
        setByte(second, 58, 2, 8);
        setByte(second, 58, kStatusOffset, 3);
        page.dir.write("game_2/up.dat", second);
        page.clickNode(4, 8);
        QCOMPARE(page.chosenItem(), -1);
        page.chooseSlot(2);
        QCOMPARE(page.category->text(), QStringLiteral("4"));
        QCOMPARE(page.subIndex->text(), QStringLiteral("8"));
        QCOMPARE(page.chosenItem(), 2);
        testing::typeOver(page.category, "5");
        page.press("sbSavedWrite");
        setByte(second, 58, 0, 5);
        QCOMPARE(page.dir.read("game_2/up.dat"), second);
        QCOMPARE(page.boxes.texts(), QStringList());
    }
};

QTEST_MAIN(TestUfopaediaEditor)
#include "tst_ufopaediaeditor.moc"
