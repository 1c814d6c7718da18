// The "Soldiers" page: the list, showing and storing a soldier, the totals and their
// colours, the soldier picture, the hints, and what a reload leaves editable.

#include "SoldierTesting.h"

#include "app/ValidatedEdit.h"
#include "window/TAMain.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>

namespace {

using soldiers::Roster;

// Tests the "Soldiers" page against a roster of 250 soldiers built by plainSoldier. It covers how
// the list names soldiers, how choosing a soldier fills the fields, and how typing and drop-down
// picks store into the table but not into the file until "Write changes!" is clicked. It also
// covers how stat totals are summed and coloured, which picture from kPictures is the one visible,
// the hint boxes, and what a reload leaves editable. Each test builds a SoldierGame whose prepare
// callback alters the roster first, then drives widgets through choose, retype and chooseItem and
// compares table bytes with file bytes or with an expected record. choose and table take soldier
// numbers from 1, while roster is indexed from 0, so soldier n is roster[n - 1].
const QStringList kPictures = {"imgSoldier1",  "imgSoldier2",   "imgSoldier3",  "imgSoldier4",  "imgSoldier5",
                               "imgSoldier6",  "imgSoldier7",   "imgSoldier8",  "imgSoldierP1", "imgSoldierP2",
                               "imgSoldierP3", "imgSoldierP4",  "imgSoldierP5", "imgSoldierP6", "imgSoldierP7",
                               "imgSoldierP8", "imgSoldierPow", "imgSoldierFly"};

// Soldier n, with every interpreted field distinct and inside what the fields show.
skel::SoldierRecord plainSoldier(int n)
{
    // Each byte becomes 0xA0 plus its index, so every byte starts distinct. Any byte that no
    // setter below overwrites keeps a known value, and a whole-record comparison then shows
    // whether storing rewrote a byte the page has no field for.
    skel::SoldierRecord s;
    for (std::size_t i = 0; i < s.bytes.size(); ++i)
        s.bytes[i] = std::uint8_t(0xA0 + i); // the bytes no field covers keep these
    // The name carries n. The list tests read it back: item 0 shows "Soldier 1" and item 249 shows
    // "Soldier 250".
    testing::setRecordText(s, skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                           "Soldier " + QByteArray::number(n));
    // Every value differs from the others and lies within its field's range. Initial bravery 3 is
    // under the limit of 11, improved bravery 1 is under 9, and kills 17 is under 32000. Showing a
    // soldier therefore clips nothing, and showingFillsEveryField can tell which field shows which
    // value.
    s.setRank(2);
    s.setKills(17);
    s.setRecovery(4);
    s.setInitTU(55);
    s.setInitHealth(35);
    s.setInitEnergy(61);
    s.setInitReactions(44);
    s.setInitStrength(30);
    s.setInitFiringAcc(66);
    s.setInitThrowingAcc(71);
    s.setInitMeleeAcc(28);
    s.setPsiStrength(77);
    s.setPsiSkill(12);
    s.setInitBravery(3);
    s.setImpTU(5);
    s.setImpHealth(6);
    s.setImpEnergy(7);
    s.setImpReactions(8);
    // Improved strength 40 plus initial strength 30 gives the total of 70 that
    // showingFillsEveryField expects in lSoldierStrength.
    s.setImpStrength(40);
    s.setImpFiringAcc(10);
    s.setImpThrowingAcc(11);
    s.setImpMeleeAcc(13);
    s.setImpBravery(1);
    // No armor, gender 0 and appearance 1 make the unarmoured picture imgSoldier2 the visible one,
    // as appearanceChangeSwitchesPictureAndStores checks for soldier 4.
    s.setArmor(0);
    s.setInPsiTraining(0);
    s.setGender(0);
    s.setAppearance(1);
    return s;
}

// The "Soldiers" page on a roster of plain soldiers as `prepare` changed them.
struct SoldierGame : soldiers::SoldierGame {
    // plainSoldier makes each record and prepare then alters the roster. Tests read game.roster
    // for the records as prepared, for example the psi value 7 in
    // typingStoresEveryFieldOfThatSoldier.
    explicit SoldierGame(const std::function<void(Roster &)> &prepare) : soldiers::SoldierGame(plainSoldier, prepare) {}

    // Returns the names in kPictures whose widgets are shown on the tab. Tests expect exactly one
    // name, or an empty list when no picture fits.
    QStringList visiblePictures() const
    {
        return testing::shownOf(get<QWidget>(QStringLiteral("tabSoldiers")), kPictures);
    }
};

// The page colours a total red when it passes its limit and black otherwise. Tests compare this
// palette entry against Qt::red and Qt::black.
QColor textColour(QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The record as the store routine writes it from the fields that show `shown`.
skel::SoldierRecord storedFromShown(skel::SoldierRecord r)
{
    r.setInitTU(std::min<int>(r.initTU(), 250));
    r.setKills(std::min<int>(r.kills(), 32000));
    r.setRecovery(std::min<int>(r.recovery(), 32000));
    r.setInPsiTraining(r.inPsiTraining() == 1 ? 1 : 0);
    return r;
}

} // namespace

class TestSoldierEditor : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so a fault set up in one test cannot carry into the next.
    void cleanup() { testing::clearFaults(); }

    // For each expected object name, findChildren must find exactly one widget. A missing or
    // doubled control fails with its name and the count found.
    void everyControlExistsOnce()
    {
        SoldierGame game([](Roster &) {});
        QStringList names = {"tabSoldiers",           "lbSoldiers",           "eSoldierName",
                             "cbSoldierRank",         "cbSoldierArmor",       "cbSoldierGender",
                             "cbSoldierAppearance",   "cSoldierPsiTraining",  "sbHintSoldiersArmor",
                             "sbHintSoldiersBravery", "sbMaxSoldier",         "sbMaxAllSoldiers",
                             "veSoldierPsiSkill",     "veSoldierPsiStrength", "veSoldierKills",
                             "veSoldierRecovery"};
        // Each of the nine stats has an initial field, an improvement field and a total label,
        // which adds 27 names.
        for (const char *stat :
             {"TU", "Health", "Energy", "Reactions", "Strength", "FiringAcc", "ThrowingAcc", "MeleeAcc", "Bravery"}) {
            names << QStringLiteral("veSoldierInit%1").arg(QLatin1String(stat))
                  << QStringLiteral("veSoldierImp%1").arg(QLatin1String(stat))
                  << QStringLiteral("lSoldier%1").arg(QLatin1String(stat));
        }
        names << kPictures;
        for (const QString &name : names) {
            const QList<QWidget *> found = game.w->findChildren<QWidget *>(name);
            // QVERIFY2 reports the name and count, so the failure says which control is wrong.
            QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1 found %2 times").arg(name).arg(found.size())));
        }
        // The name is only shown, never typed into; the list is the only way to pick a soldier.
        QVERIFY(game.get<QLineEdit>("eSoldierName")->isReadOnly());
        QCOMPARE(game.get<QToolButton>("sbMaxSoldier")->text(), QStringLiteral("Max this soldier!"));
        QCOMPARE(game.get<QToolButton>("sbMaxAllSoldiers")->text(), QStringLiteral("Max ALL soldiers!"));
        QCOMPARE(game.get<QToolButton>("sbMaxSoldier")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(game.get<QCheckBox>("cSoldierPsiTraining")->text(), QStringLiteral("In Psi Training?"));
        const QStringList armor = {"None",     "Personal Armor", "Power Suit", "Flying Suit", "Sectoid",  "Snakeman",
                                   "Ethereal", "Muton",          "Floater",    "Celatid",     "Silacoid", "Chryssalid"};
        auto *cbArmor = game.get<QComboBox>("cbSoldierArmor");
        // Comparing the count first means a longer armor list fails even when its first twelve
        // entries match.
        QCOMPARE(qsizetype(cbArmor->count()), armor.size());
        for (int i = 0; i < armor.size(); ++i)
            QCOMPARE(cbArmor->itemText(i), armor[i]);
        auto *cbRank = game.get<QComboBox>("cbSoldierRank");
        QCOMPARE(cbRank->itemText(0), QStringLiteral("Rookie"));
        QCOMPARE(cbRank->itemText(5), QStringLiteral("Commander"));
        QCOMPARE(cbRank->count(), 6);
        QCOMPARE(game.get<QComboBox>("cbSoldierAppearance")->itemText(2), QStringLiteral("Oriental"));
        QCOMPARE(game.get<QComboBox>("cbSoldierGender")->itemText(1), QStringLiteral("Female"));
        // maxValue and minValue return an optional; value_or(-1) makes a field with no limit fail
        // the comparison instead of passing by accident.
        QCOMPARE(game.field("veSoldierInitBravery")->maxValue().value_or(-1), qint64(11));
        QCOMPARE(game.field("veSoldierImpBravery")->maxValue().value_or(-1), qint64(9));
        QCOMPARE(game.field("veSoldierKills")->maxValue().value_or(-1), qint64(32000));
        QCOMPARE(game.field("veSoldierImpMeleeAcc")->maxValue().value_or(-1), qint64(250));
        QCOMPARE(game.field("veSoldierPsiSkill")->minValue().value_or(-1), qint64(0));
    }

    // The rows cover a short name, a name filling all 25 bytes, bytes above 0x7F, bytes after a
    // zero, and no name at all.
    void listShowsNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << QByteArray("Jo") << QStringLiteral("Jo");
        QTest::newRow("all 25 bytes") << QByteArray("Abcdefghijklmnopqrstuvwxy")
                                      << QStringLiteral("Abcdefghijklmnopqrstuvwxy");
        // The expected text reads these bytes as Windows-1252 characters, as the row name says.
        QTest::newRow("Windows-1252") << QByteArray("Ren\xe9 M\xfcller") << QStringLiteral("René Müller");
        // Only the text up to the first zero byte is shown; "xyz" after it must not appear.
        QTest::newRow("bytes after the zero") << QByteArray("Al\0xyz", 6) << QStringLiteral("Al");
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void listShowsNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        // r[6] is soldier 7, shown by list item 6.
        SoldierGame game([&](Roster &r) {
            testing::setRecordText(r[6], skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength, name);
        });
        // The list always holds 250 items, whatever the name. The neighbouring items confirm that
        // the row order follows the roster.
        QCOMPARE(game.list()->count(), 250);
        QCOMPARE(game.list()->item(6)->text(), shown);
        QCOMPARE(game.list()->item(0)->text(), QStringLiteral("Soldier 1"));
        QCOMPARE(game.list()->item(249)->text(), QStringLiteral("Soldier 250"));
        // choose(7) selects list item 6, the renamed soldier.
        game.choose(7);
        QCOMPARE(game.get<QLineEdit>("eSoldierName")->text(), shown);
        // Even a soldier without a name can be edited.
        game.retype("veSoldierKills", QStringLiteral("9"));
        QCOMPARE(int(game.table(7).kills()), 9);
        // Record 6 begins at 6 * 68. The 25 bytes at offset 16 must still match the file after the
        // store, so the store leaves those bytes of that record as loaded.
        QCOMPARE(game.tableBytes().mid(6 * 68 + 16, 25), game.fileBytes().mid(6 * 68 + 16, 25));
    }

    // After loading, row 0 is current and soldier 1 fills the fields without any click.
    void choosingTheSlotShowsSoldierOne()
    {
        SoldierGame game([](Roster &) {});
        QCOMPARE(game.list()->currentRow(), 0);
        QCOMPARE(game.get<QLineEdit>("eSoldierName")->text(), QStringLiteral("Soldier 1"));
        QCOMPARE(game.field("veSoldierInitTU")->text(), QStringLiteral("55"));
        // Showing a soldier writes nothing, so the table still equals the file.
        QCOMPARE(game.tableBytes(), game.fileBytes());
    }

    void showingFillsEveryField()
    {
        // r[2] is soldier 3, the soldier chosen next. A ticked box proves the check box was filled
        // from this record.
        SoldierGame game([](Roster &r) { r[2].setInPsiTraining(1); });
        game.choose(3);
        const QList<QPair<const char *, QString>> expected = {
            {"veSoldierInitTU", "55"},          {"veSoldierInitHealth", "35"},
            {"veSoldierInitEnergy", "61"},      {"veSoldierInitReactions", "44"},
            {"veSoldierInitStrength", "30"},    {"veSoldierInitFiringAcc", "66"},
            {"veSoldierInitThrowingAcc", "71"}, {"veSoldierInitMeleeAcc", "28"},
            {"veSoldierInitBravery", "3"},      {"veSoldierImpTU", "5"},
            {"veSoldierImpHealth", "6"},        {"veSoldierImpEnergy", "7"},
            {"veSoldierImpReactions", "8"},     {"veSoldierImpStrength", "40"},
            {"veSoldierImpFiringAcc", "10"},    {"veSoldierImpThrowingAcc", "11"},
            {"veSoldierImpMeleeAcc", "13"},     {"veSoldierImpBravery", "1"},
            {"veSoldierPsiStrength", "77"},     {"veSoldierPsiSkill", "12"},
            {"veSoldierKills", "17"},           {"veSoldierRecovery", "4"}};
        // The loop reports the first field whose text differs, together with what it showed.
        for (const auto &[name, text] : expected)
            QVERIFY2(game.field(name)->text() == text,
                     qPrintable(QStringLiteral("%1 shows %2").arg(QLatin1String(name), game.field(name)->text())));
        QCOMPARE(game.get<QComboBox>("cbSoldierRank")->currentIndex(), 2);
        QCOMPARE(game.get<QComboBox>("cbSoldierArmor")->currentIndex(), 0);
        QCOMPARE(game.get<QComboBox>("cbSoldierGender")->currentIndex(), 0);
        QCOMPARE(game.get<QComboBox>("cbSoldierAppearance")->currentIndex(), 1);
        QVERIFY(game.get<QCheckBox>("cSoldierPsiTraining")->isChecked());
        // The totals add initial and improved values: strength 30 + 40 = 70 and bravery 3 + 1 = 4.
        QCOMPARE(game.get<QLabel>("lSoldierStrength")->text(), QStringLiteral("70"));
        QCOMPARE(game.get<QLabel>("lSoldierBravery")->text(), QStringLiteral("4"));
    }

    // Only the stored value 1 ticks the box; 0, 2 and 255 all leave it clear.
    void psiTrainingIsCheckedOnlyForOne_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("255") << 255 << false;
    }

    void psiTrainingIsCheckedOnlyForOne()
    {
        QFETCH(int, stored);
        QFETCH(bool, checked);
        // r[1] is soldier 2, the one chosen below.
        SoldierGame game([&](Roster &r) { r[1].setInPsiTraining(stored); });
        game.choose(2);
        QCOMPARE(game.get<QCheckBox>("cSoldierPsiTraining")->isChecked(), checked);
        // Showing 2 or 255 as unticked must not rewrite the stored byte.
        QCOMPARE(game.tableBytes(), game.fileBytes());
    }

    void selectingChangesNothing()
    {
        // Each soldier gets a value the page cannot show as stored: no rank, armor and gender and
        // appearance without an item, TU and kills above their fields, psi training 2, and an
        // empty name.
        SoldierGame game([](Roster &r) {
            r[1].setRank(skel::SoldierRecord::NoRank);
            r[2].setArmor(20);
            r[3].setInitTU(255);
            r[3].setKills(40000);
            r[4].setGender(7);
            r[4].setAppearance(9);
            r[5].setInPsiTraining(2);
            testing::setRecordText(r[6], skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                                   QByteArray());
        });
        // Choosing each odd soldier in turn, then soldier 250 and back to 1, must store none of
        // them.
        for (int n : {2, 3, 4, 5, 6, 7, 250, 1})
            game.choose(n);
        // The Down key moves from row 0 to row 1, so showing by keyboard is covered as well as by
        // choose.
        QTest::keyClick(game.list(), Qt::Key_Down);
        QCOMPARE(game.list()->currentRow(), 1);
        QCOMPARE(game.tableBytes(), game.fileBytes());
    }

    void typingStoresEveryFieldOfThatSoldier()
    {
        // Soldier 5 gets psi training 7, which any store turns into 0.
        SoldierGame game([](Roster &r) { r[4].setInPsiTraining(7); });
        game.choose(5);
        // One typed field makes the page store the whole record from every field, not just this
        // one byte.
        game.retype("veSoldierInitFiringAcc", QStringLiteral("93"));
        skel::SoldierRecord expected = game.roster[4];
        expected.setInitFiringAcc(93);
        expected.setInPsiTraining(0); // stored as 1 or 0
        QCOMPARE(testing::bytesOf(game.table(5)), testing::bytesOf(expected));
        // The total follows the store: 93 + 10 = 103.
        QCOMPARE(game.get<QLabel>("lSoldierFiringAcc")->text(), QStringLiteral("103"));
        // Other soldiers are untouched, and nothing reaches the file before "Write changes!".
        QCOMPARE(game.tableBytes().left(4 * 68), game.fileBytes().left(4 * 68));
        QCOMPARE(game.tableBytes().mid(5 * 68), game.fileBytes().mid(5 * 68));
        // The file still holds exactly the prepared roster.
        QCOMPARE(game.fileBytes(), testing::bytesOf(game.roster));

        // After the write, the file equals the roster with only soldier 5 replaced by the expected
        // record.
        game.get<QToolButton>("sbSavedWrite")->click();
        Roster written = game.roster;
        written[4] = expected;
        QCOMPARE(game.fileBytes(), testing::bytesOf(written));
    }

    void everyControlStoresItsField()
    {
        // Soldier 9, that is roster[8], starts from plain values, so each new value differs from
        // the old one and a mixed-up control shows.
        SoldierGame game([](Roster &) {});
        game.choose(9);
        game.retype("veSoldierInitTU", "60");
        game.retype("veSoldierInitHealth", "41");
        game.retype("veSoldierInitEnergy", "42");
        game.retype("veSoldierInitReactions", "43");
        game.retype("veSoldierInitStrength", "44");
        game.retype("veSoldierInitFiringAcc", "45");
        game.retype("veSoldierInitThrowingAcc", "46");
        game.retype("veSoldierInitMeleeAcc", "47");
        game.retype("veSoldierInitBravery", "8");
        game.retype("veSoldierImpTU", "21");
        game.retype("veSoldierImpHealth", "22");
        game.retype("veSoldierImpEnergy", "23");
        game.retype("veSoldierImpReactions", "24");
        game.retype("veSoldierImpStrength", "25");
        game.retype("veSoldierImpFiringAcc", "26");
        game.retype("veSoldierImpThrowingAcc", "27");
        game.retype("veSoldierImpMeleeAcc", "28");
        game.retype("veSoldierImpBravery", "2");
        game.retype("veSoldierPsiStrength", "99");
        game.retype("veSoldierPsiSkill", "98");
        game.retype("veSoldierKills", "31000");
        game.retype("veSoldierRecovery", "300");
        game.chooseItem("cbSoldierRank", 4);
        game.chooseItem("cbSoldierArmor", 2);
        game.chooseItem("cbSoldierGender", 1);
        game.chooseItem("cbSoldierAppearance", 3);
        // The box starts clear, since plainSoldier sets psi training 0, so this click ticks it and
        // stores 1.
        QTest::mouseClick(game.get<QCheckBox>("cSoldierPsiTraining"), Qt::LeftButton);

        skel::SoldierRecord e = game.roster[8];
        e.setInitTU(60);
        e.setInitHealth(41);
        e.setInitEnergy(42);
        e.setInitReactions(43);
        e.setInitStrength(44);
        e.setInitFiringAcc(45);
        e.setInitThrowingAcc(46);
        e.setInitMeleeAcc(47);
        e.setInitBravery(8);
        e.setImpTU(21);
        e.setImpHealth(22);
        e.setImpEnergy(23);
        e.setImpReactions(24);
        e.setImpStrength(25);
        e.setImpFiringAcc(26);
        e.setImpThrowingAcc(27);
        e.setImpMeleeAcc(28);
        e.setImpBravery(2);
        e.setPsiStrength(99);
        e.setPsiSkill(98);
        e.setKills(31000);
        e.setRecovery(300);
        e.setRank(4);
        e.setArmor(2);
        e.setGender(1);
        e.setAppearance(3);
        e.setInPsiTraining(1);
        // Comparing hex text with spaces makes a failure show which bytes differ.
        QCOMPARE(testing::bytesOf(game.table(9)).toHex(' '), testing::bytesOf(e).toHex(' '));

        // A second click clears the box again and stores 0.
        QTest::mouseClick(game.get<QCheckBox>("cSoldierPsiTraining"), Qt::LeftButton);
        QCOMPARE(int(game.table(9).inPsiTraining()), 0);
    }

    // Values typed above a field's limit are stored as the limit.
    void typedValuesAboveTheMaximumStoreTheMaximum()
    {
        SoldierGame game([](Roster &) {});
        game.choose(2);
        game.retype("veSoldierImpTU", "300");
        // 300 becomes 250, so the total is 55 + 250 = 305.
        QCOMPARE(int(game.table(2).impTU()), 250);
        QCOMPARE(game.get<QLabel>("lSoldierTU")->text(), QStringLiteral("305"));
        game.retype("veSoldierInitBravery", "15");
        // 15 is above the initial bravery limit of 11, so 11 is stored.
        QCOMPARE(int(game.table(2).initBravery()), 11);
    }

    void rankWithoutItemStaysWhenOtherFieldsChange()
    {
        // A rank with no item leaves the rank drop-down empty (index -1).
        SoldierGame game([](Roster &r) { r[1].setRank(skel::SoldierRecord::NoRank); });
        game.choose(2);
        QCOMPARE(game.get<QComboBox>("cbSoldierRank")->currentIndex(), -1);
        game.retype("veSoldierKills", "23");
        QCOMPARE(int(game.table(2).kills()), 23);
        // Storing kills keeps the rank word as loaded, 65535, instead of writing the empty
        // drop-down index.
        QCOMPARE(int(game.table(2).rank()), 65535);
    }

    // Stored values the drop-downs have no item for stay as they are while other
    // fields change, until the player picks an item in that drop-down.
    void dropDownValuesWithoutItemStayUntilPicked_data()
    {
        // Each row gives the drop-down, the item to pick and the byte offset of that field in the
        // record.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("offset");
        QTest::newRow("rank") << "cbSoldierRank" << 3 << 0x00;
        QTest::newRow("armor") << "cbSoldierArmor" << 2 << 0x3E;
        QTest::newRow("gender") << "cbSoldierGender" << 1 << 0x42;
        QTest::newRow("appearance") << "cbSoldierAppearance" << 0 << 0x43;
    }
    void dropDownValuesWithoutItemStayUntilPicked()
    {
        QFETCH(QString, box);
        QFETCH(int, pick);
        QFETCH(int, offset);
        // Soldier 2 gets a value with no item in all four drop-downs at once, so each row checks
        // that picking one leaves the other three alone.
        SoldierGame game([](Roster &r) {
            r[1].setRank(40);
            r[1].setArmor(20);
            r[1].setGender(7);
            r[1].setAppearance(9);
        });
        game.choose(2);
        for (const char *name : {"cbSoldierRank", "cbSoldierArmor", "cbSoldierGender", "cbSoldierAppearance"})
            QCOMPARE(game.get<QComboBox>(name)->currentIndex(), -1);
        // Without an appearance item no picture fits.
        QCOMPARE(game.visiblePictures(), QStringList{});
        // A store through another field keeps all four values without an item.
        game.retype("veSoldierRecovery", "3");
        QCOMPARE(int(game.table(2).recovery()), 3);
        QCOMPARE(int(game.table(2).rank()), 40);
        QCOMPARE(int(game.table(2).armor()), 20);
        QCOMPARE(int(game.table(2).gender()), 7);
        QCOMPARE(int(game.table(2).appearance()), 9);

        const QByteArray before = testing::bytesOf(game.table(2));
        // Picking an item writes its index at the field's offset.
        game.chooseItem(qPrintable(box), pick);
        const QByteArray after = testing::bytesOf(game.table(2));
        // The cast reads the byte as unsigned, so it compares with pick as 0 to 255.
        QCOMPARE(int(quint8(after[offset])), pick);
        // Only the picked field changed (the rank is a 16-bit word).
        for (int i = 0; i < after.size(); ++i) {
            // For the rank at offset 0, byte 1 is skipped too.
            if (i != offset && !(offset == 0 && i == 1))
                QVERIFY2(after[i] == before[i], qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        }
    }

    void valuesAboveTheFieldsAreStoredAsShown()
    {
        // Soldier 4 gets TU 255 and kills 40000 above their fields' limits, and recovery 65535 as
        // well.
        SoldierGame game([](Roster &r) {
            r[3].setInitTU(255);
            r[3].setKills(40000);
            r[3].setRecovery(65535);
        });
        game.choose(4);
        QCOMPARE(game.field("veSoldierInitTU")->text(), QStringLiteral("250"));
        QCOMPARE(game.field("veSoldierKills")->text(), QStringLiteral("32000"));
        // The total is taken from the record, not from the field.
        QCOMPARE(game.get<QLabel>("lSoldierTU")->text(), QStringLiteral("260"));
        // Until something is stored, the record keeps 255, so the total above reads 255 + 5 = 260.
        QCOMPARE(int(game.table(4).initTU()), 255);
        // This store writes the clipped field values, which storedFromShown reproduces for the
        // expected record.
        game.retype("veSoldierPsiSkill", "1");
        skel::SoldierRecord expected = storedFromShown(game.roster[3]);
        expected.setPsiSkill(1);
        QCOMPARE(testing::bytesOf(game.table(4)), testing::bytesOf(expected));
        QCOMPARE(int(game.table(4).kills()), 32000);
        // The total now comes from the stored 250: 250 + 5 = 255.
        QCOMPARE(game.get<QLabel>("lSoldierTU")->text(), QStringLiteral("255"));
    }

    // The rows put the edge between black and red at 255/256 for TU and reactions, and at 150/151
    // for firing accuracy. They test the other stats on one side: health 510 and throwing 151 red;
    // energy 0, strength 255 and melee 150 black. Bravery turns red at 12 but not at 11.
    void totals_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("improved");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("red");
        QTest::newRow("TU 256") << QStringLiteral("lSoldierTU") << 250 << 6 << QStringLiteral("256") << true;
        QTest::newRow("TU 255") << QStringLiteral("lSoldierTU") << 250 << 5 << QStringLiteral("255") << false;
        QTest::newRow("health 510") << QStringLiteral("lSoldierHealth") << 255 << 255 << QStringLiteral("510") << true;
        QTest::newRow("energy 0") << QStringLiteral("lSoldierEnergy") << 0 << 0 << QStringLiteral("0") << false;
        QTest::newRow("reactions 256") << QStringLiteral("lSoldierReactions") << 200 << 56 << QStringLiteral("256")
                                       << true;
        QTest::newRow("strength 255") << QStringLiteral("lSoldierStrength") << 205 << 50 << QStringLiteral("255")
                                      << false;
        QTest::newRow("firing 150") << QStringLiteral("lSoldierFiringAcc") << 100 << 50 << QStringLiteral("150")
                                    << false;
        QTest::newRow("firing 151") << QStringLiteral("lSoldierFiringAcc") << 100 << 51 << QStringLiteral("151")
                                    << true;
        QTest::newRow("throwing 151") << QStringLiteral("lSoldierThrowingAcc") << 151 << 0 << QStringLiteral("151")
                                      << true;
        QTest::newRow("melee 150") << QStringLiteral("lSoldierMeleeAcc") << 0 << 150 << QStringLiteral("150") << false;
        QTest::newRow("bravery 11") << QStringLiteral("lSoldierBravery") << 11 << 0 << QStringLiteral("11") << false;
        QTest::newRow("bravery 12") << QStringLiteral("lSoldierBravery") << 10 << 2 << QStringLiteral("12") << true;
    }

    void totals()
    {
        QFETCH(QString, label);
        QFETCH(int, initial);
        QFETCH(int, improved);
        QFETCH(QString, shown);
        QFETCH(bool, red);
        // Strips the eight letters of "lSoldier", so "lSoldierTU" gives "TU".
        const QString stat = label.mid(8);
        auto setStat = [&](skel::SoldierRecord &s) {
            // Each stat name maps to the offsets of its initial and improvement bytes. Raw bytes
            // are written so that values such as health 255 + 255 can be placed in the record.
            const std::array<std::pair<const char *, std::pair<std::size_t, std::size_t>>, 9> offsets = {{
                {"TU", {0x2A, 0x35}},
                {"Health", {0x2B, 0x36}},
                {"Energy", {0x2C, 0x37}},
                {"Reactions", {0x2D, 0x38}},
                {"Strength", {0x2E, 0x39}},
                {"FiringAcc", {0x2F, 0x3A}},
                {"ThrowingAcc", {0x30, 0x3B}},
                {"MeleeAcc", {0x31, 0x3C}},
                {"Bravery", {0x34, 0x3D}},
            }};
            for (const auto &[name, at] : offsets) {
                if (stat == QLatin1String(name)) {
                    s.bytes[at.first] = std::uint8_t(initial);
                    s.bytes[at.second] = std::uint8_t(improved);
                }
            }
        };
        // Only soldier 2 gets the test values; soldier 1 keeps plain ones.
        SoldierGame game([&](Roster &r) { setStat(r[1]); });
        game.choose(2);
        auto *total = game.get<QLabel>(qPrintable(label));
        QCOMPARE(total->text(), shown);
        // Red applies only over the limit; at the edge, such as TU 255, the total stays black.
        QCOMPARE(textColour(total), red ? QColor(Qt::red) : QColor(Qt::black));

        // Choosing a soldier with plain values puts the colour back to black.
        game.choose(1);
        // Soldier 1 has plain values, so switching to it must reset the colour, not leave it red.
        QCOMPARE(textColour(total), QColor(Qt::black));
    }

    // Soldier 1 is shown from the start, so typing needs no choose. The total and its colour
    // change on each store.
    void totalsFollowTyping()
    {
        SoldierGame game([](Roster &r) {
            r[0].setInitTU(250);
            r[0].setImpTU(0);
        });
        auto *total = game.get<QLabel>("lSoldierTU");
        QCOMPARE(total->text(), QStringLiteral("250"));
        game.retype("veSoldierImpTU", "6");
        QCOMPARE(total->text(), QStringLiteral("256"));
        QCOMPARE(textColour(total), QColor(Qt::red));
        game.retype("veSoldierImpTU", "5");
        QCOMPARE(total->text(), QStringLiteral("255"));
        QCOMPARE(textColour(total), QColor(Qt::black));
    }

    // The hint says bravery is multiplied by 10, but the field and total show the stored value 3
    // as it is.
    void braveryIsShownAsStored()
    {
        SoldierGame game([](Roster &r) {
            r[1].setInitBravery(3);
            r[1].setImpBravery(0);
        });
        game.choose(2);
        QCOMPARE(game.field("veSoldierInitBravery")->text(), QStringLiteral("3"));
        QCOMPARE(game.get<QLabel>("lSoldierBravery")->text(), QStringLiteral("3"));
    }

    // For no armor and personal armor, the rows check appearances 0 to 3: male pictures number
    // appearance + 1 and female ones appearance + 5, with a "P" for personal armor. Later rows
    // cover gender and appearance values without an item, the suits, alien armor and armor without
    // an item.
    void picture_data()
    {
        QTest::addColumn<int>("armor");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("appearance");
        QTest::addColumn<QString>("picture");
        for (int appearance = 0; appearance < 4; ++appearance) {
            QTest::addRow("none male %d", appearance)
                << 0 << 0 << appearance << "imgSoldier" + QString::number(appearance + 1);
            QTest::addRow("none female %d", appearance)
                << 0 << 1 << appearance << "imgSoldier" + QString::number(appearance + 5);
            QTest::addRow("personal male %d", appearance)
                << 1 << 0 << appearance << "imgSoldierP" + QString::number(appearance + 1);
            QTest::addRow("personal female %d", appearance)
                << 1 << 1 << appearance << "imgSoldierP" + QString::number(appearance + 5);
        }
        // Gender 9 picks the female picture: appearance 2 gives 2 + 5, so imgSoldierP7.
        QTest::newRow("personal, gender without item") << 1 << 9 << 2 << QStringLiteral("imgSoldierP7");
        QTest::newRow("unarmored, gender without item") << 0 << 200 << 0 << QStringLiteral("imgSoldier5");
        QTest::newRow("power suit") << 2 << 1 << 3 << QStringLiteral("imgSoldierPow");
        // Power suit and flying suit show their own picture whatever the gender and appearance.
        QTest::newRow("power suit, appearance without item") << 2 << 0 << 77 << QStringLiteral("imgSoldierPow");
        QTest::newRow("flying suit") << 3 << 0 << 0 << QStringLiteral("imgSoldierFly");
        QTest::newRow("flying suit, nothing else") << 3 << 9 << 9 << QStringLiteral("imgSoldierFly");
        // Alien armor uses the unarmoured pictures: appearance 2 for a male gives imgSoldier3.
        QTest::newRow("sectoid") << 4 << 0 << 2 << QStringLiteral("imgSoldier3");
        QTest::newRow("chryssalid") << 11 << 1 << 0 << QStringLiteral("imgSoldier5");
        // Armor 20, which has no item, also gives the unarmoured picture: imgSoldier4 for
        // appearance 3.
        QTest::newRow("armor without item") << 20 << 0 << 3 << QStringLiteral("imgSoldier4");
        // Appearance 4 or 255 without power or flying suit leaves every picture hidden.
        QTest::newRow("appearance without item") << 0 << 0 << 4 << QString();
        QTest::newRow("personal, appearance without item") << 1 << 1 << 255 << QString();
    }

    void picture()
    {
        QFETCH(int, armor);
        QFETCH(int, gender);
        QFETCH(int, appearance);
        QFETCH(QString, picture);
        // Soldier 2 gets the row's values. Soldier 3 wears the flying suit, so its picture is
        // shown first and must be swapped out.
        SoldierGame game([&](Roster &r) {
            r[1].setArmor(armor);
            r[1].setGender(gender);
            r[1].setAppearance(appearance);
            r[2].setArmor(3); // shown before, so that every picture is switched
        });
        game.choose(3);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldierFly"});
        game.choose(2);
        QCOMPARE(game.visiblePictures(), picture.isEmpty() ? QStringList() : QStringList{picture});
        // Showing a picture stores nothing.
        QCOMPARE(game.tableBytes(), game.fileBytes());
    }

    // Personal armor with appearance 2 switches from P3 (2 + 1) to P7 (2 + 5) when female is
    // picked, and stores only the gender.
    void genderChangeSwitchesPictureAndStores()
    {
        SoldierGame game([](Roster &r) {
            r[1].setArmor(1);
            r[1].setGender(0);
            r[1].setAppearance(2);
        });
        game.choose(2);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldierP3"});
        game.chooseItem("cbSoldierGender", 1);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldierP7"});
        skel::SoldierRecord expected = game.roster[1];
        expected.setGender(1);
        QCOMPARE(testing::bytesOf(game.table(2)), testing::bytesOf(expected));
    }

    // Plain soldier 4 has appearance 1, which shows imgSoldier2. Picking 3 switches to
    // imgSoldier4.
    void appearanceChangeSwitchesPictureAndStores()
    {
        SoldierGame game([](Roster &) {});
        game.choose(4);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldier2"});
        game.chooseItem("cbSoldierAppearance", 3);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldier4"});
        QCOMPARE(int(game.table(4).appearance()), 3);
    }

    // Female appearance 0 in Sectoid armor shows imgSoldier5, and the power suit then replaces it.
    // Each pick stores the armor index.
    void choosingAlienArmor()
    {
        SoldierGame game([](Roster &r) {
            r[1].setGender(1);
            r[1].setAppearance(0);
            r[1].setArmor(3);
        });
        game.choose(2);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldierFly"});
        game.chooseItem("cbSoldierArmor", 4);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldier5"});
        QCOMPARE(int(game.table(2).armor()), 4);
        game.chooseItem("cbSoldierArmor", 2);
        QCOMPARE(game.visiblePictures(), QStringList{"imgSoldierPow"});
        QCOMPARE(int(game.table(2).armor()), 2);
    }

    // Picking a rank stores it and leaves the rest of soldier 3 as loaded.
    void rankChoiceStores()
    {
        SoldierGame game([](Roster &) {});
        game.choose(3);
        game.chooseItem("cbSoldierRank", 5);
        skel::SoldierRecord expected = game.roster[2];
        expected.setRank(5);
        QCOMPARE(testing::bytesOf(game.table(3)), testing::bytesOf(expected));
    }

    // Each hint button opens a warning box. The armor text keeps its CR LF line breaks.
    void hints_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("armor")
            << QStringLiteral("sbHintSoldiersArmor")
            << QStringLiteral("Alien armor will crash the game on equip screen, so\r\nbe sure not to give alien "
                              "armor to your first soldier\r\nand 'OK' the equipment screen immediately.");
        QTest::newRow("bravery") << QStringLiteral("sbHintSoldiersBravery")
                                 << QStringLiteral("0 - 11, lower is better. Multiplied by 10.");
    }

    void hints()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        SoldierGame game([](Roster &) {});
        // Hint buttons take no focus.
        auto *hint = game.get<QToolButton>(button);
        QCOMPARE(hint->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(hint, Qt::LeftButton);
        // game.boxes records each message box the page raises. One click must raise exactly one
        // box with one Ok button.
        QCOMPARE(game.boxes.seen.size(), 1);
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Warning"));
        QCOMPARE(game.boxes.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(game.boxes.seen[0].text, text);
        QCOMPARE(game.boxes.seen[0].buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        // Reading a hint stores nothing.
        QCOMPARE(game.tableBytes(), game.fileBytes());
    }

    // Soldier 5 is edited, then the slot is reloaded and the unwritten change is discarded.
    void reloadLeavesNoSoldierToEdit()
    {
        SoldierGame game([](Roster &) {});
        game.choose(5);
        game.retype("veSoldierKills", "33");
        QCOMPARE(int(game.table(5).kills()), 33);

        // The reload's question is answered with Discard, so the table is read again from the
        // file.
        game.boxes.answerWith(QMessageBox::Discard);
        game.get<QToolButton>("sbSavedLoad")->click();
        QCOMPARE(game.list()->count(), 250);
        // After the reload, no row is selected, although the list is full.
        QVERIFY(game.list()->selectedItems().isEmpty());
        QCOMPARE(game.tableBytes(), game.fileBytes()); // the unwritten edit is gone
        // The fields still show soldier 5, greyed: nothing typed or maximised reaches a record.
        QCOMPARE(game.get<QLineEdit>("eSoldierName")->text(), QStringLiteral("Soldier 5"));
        // The per-soldier controls and the button that maxes one soldier are disabled while no row
        // is selected.
        for (const char *control : {"veSoldierKills", "cbSoldierArmor", "cSoldierPsiTraining", "sbMaxSoldier"})
            QVERIFY2(!game.get<QWidget>(control)->isEnabled(), control);
        // "Max ALL soldiers!" needs no selection, so it stays enabled.
        QVERIFY(game.get<QWidget>("sbMaxAllSoldiers")->isEnabled());
        // These attempts through disabled controls must leave the table equal to the file and the
        // list without a selection.
        game.retype("veSoldierKills", "44");
        game.chooseItem("cbSoldierArmor", 6);
        game.chooseItem("cbSoldierRank", 1);
        QTest::mouseClick(game.get<QCheckBox>("cSoldierPsiTraining"), Qt::LeftButton);
        game.get<QToolButton>("sbMaxSoldier")->click();
        QCOMPARE(game.tableBytes(), game.fileBytes());
        QVERIFY(game.list()->selectedItems().isEmpty());

        // Choosing a soldier makes it editable again.
        game.choose(3);
        // Selecting soldier 3 enables the same four controls again.
        for (const char *control : {"veSoldierKills", "cbSoldierArmor", "cSoldierPsiTraining", "sbMaxSoldier"})
            QVERIFY2(game.get<QWidget>(control)->isEnabled(), control);
        game.retype("veSoldierKills", "45");
        skel::SoldierRecord expected = game.roster[2];
        expected.setKills(45);
        QCOMPARE(testing::bytesOf(game.table(3)), testing::bytesOf(expected));
        // Only soldier 3 changed: records 1 and 2, and those from soldier 4 on, still equal the
        // file.
        QCOMPARE(game.tableBytes().left(2 * 68), game.fileBytes().left(2 * 68));
        QCOMPARE(game.tableBytes().mid(3 * 68), game.fileBytes().mid(3 * 68));
    }

    // Soldier 1 is shown from the start, so the first retype changes roster[0] in the table.
    // Choosing slot 1 again and discarding reloads it: the field returns to 30 and row 0 is
    // current again.
    void choosingTheSlotAgainDiscardsEdits()
    {
        SoldierGame game([](Roster &) {});
        game.retype("veSoldierInitStrength", "99");
        QCOMPARE(int(game.table(1).initStrength()), 99);
        game.boxes.answerWith(QMessageBox::Discard);
        game.chooseSlot(1);
        QCOMPARE(game.tableBytes(), game.fileBytes());
        QCOMPARE(game.field("veSoldierInitStrength")->text(), QStringLiteral("30"));
        QCOMPARE(game.list()->currentRow(), 0);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with cleanup after
// each one.
QTEST_MAIN(TestSoldierEditor)
#include "tst_soldiereditor.moc"
