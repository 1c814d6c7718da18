// "Max this soldier!" and "Max ALL soldiers!": which soldiers are raised, which
// bytes change, what the page shows afterwards, and that nothing reaches the file.

#include "SoldierTesting.h"

#include "app/ValidatedEdit.h"
#include "window/TAMain.h"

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

// A recruit whose bytes differ from one soldier to the next, uninterpreted bytes included.
skel::SoldierRecord recruit(int n)
{
    skel::SoldierRecord s;
    for (std::size_t i = 0; i < s.bytes.size(); ++i)
        s.bytes[i] = std::uint8_t(n * 7 + i * 3);
    testing::setRecordText(s, skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                           "Recruit " + QByteArray::number(n));
    s.setRank(n % 3);
    s.setKills(n % 40);
    s.setRecovery(n % 5);
    s.setInitTU(50 + n % 10);
    s.setInitHealth(25 + n % 15);
    s.setInitEnergy(40 + n % 30);
    s.setInitReactions(30 + n % 30);
    s.setInitStrength(30);
    s.setInitFiringAcc(40 + n % 30);
    s.setInitThrowingAcc(50 + n % 30);
    s.setInitMeleeAcc(20 + n % 20);
    s.setPsiStrength(n % 100);
    s.setPsiSkill(0);
    s.setInitBravery(5 + n % 5);
    s.setImpTU(n % 4);
    s.setImpHealth(n % 3);
    s.setImpEnergy(n % 6);
    s.setImpReactions(n % 2);
    s.setImpStrength(40);
    s.setImpFiringAcc(n % 9);
    s.setImpThrowingAcc(n % 8);
    s.setImpMeleeAcc(n % 7);
    s.setImpBravery(n % 2);
    s.setArmor(n % 4);
    s.setInPsiTraining(0);
    s.setGender(n % 4 == 0 ? 1 : 0);
    s.setAppearance(n % 4);
    return s;
}

// The record as the commands leave it: the top values, every other byte as it was.
skel::SoldierRecord maxed(skel::SoldierRecord s)
{
    s.setInitTU(250);
    s.setInitHealth(250);
    s.setInitEnergy(250);
    s.setInitReactions(250);
    s.setInitStrength(250);
    s.setInitFiringAcc(150);
    s.setInitThrowingAcc(150);
    s.setInitMeleeAcc(150);
    s.setInitBravery(1);
    s.setImpTU(0);
    s.setImpHealth(0);
    s.setImpEnergy(0);
    s.setImpBravery(0);
    s.setImpReactions(0);
    s.setImpFiringAcc(0);
    s.setImpThrowingAcc(0);
    s.setImpMeleeAcc(0);
    s.setImpStrength(0);
    s.setPsiStrength(250);
    s.setPsiSkill(250);
    s.setKills(0);
    s.setRecovery(0);
    s.setRank(5);
    s.setArmor(3);
    s.setInPsiTraining(0);
    return s;
}

using soldiers::SoldierGame;

// Compares the table with the roster raised up to soldier `last` (from 1) and
// unchanged after it; names the first record that differs.
void expectMaxedUpTo(const SoldierGame &game, int last, const std::function<bool(int)> &raised)
{
    for (int n = 1; n <= 250; ++n) {
        const skel::SoldierRecord &before = game.roster[std::size_t(n - 1)];
        const QByteArray expected = testing::bytesOf(n <= last && raised(n) ? maxed(before) : before);
        QVERIFY2(testing::bytesOf(game.table(n)) == expected,
                 qPrintable(QStringLiteral("soldier %1: %2 instead of %3")
                                .arg(n)
                                .arg(QString::fromLatin1(testing::bytesOf(game.table(n)).toHex(' ')),
                                     QString::fromLatin1(expected.toHex(' ')))));
    }
}

const char *const kTotals[] = {"lSoldierTU",          "lSoldierHealth",   "lSoldierEnergy",
                               "lSoldierReactions",   "lSoldierStrength", "lSoldierFiringAcc",
                               "lSoldierThrowingAcc", "lSoldierMeleeAcc", "lSoldierBravery"};

} // namespace

class TestSoldierMax : public QObject {
    Q_OBJECT

private slots:
    void maxThisSoldierRaisesOnlyItsFields()
    {
        SoldierGame game(recruit, [](Roster &r) {
            r[3].setInitStrength(30);
            r[3].setImpStrength(40);
            r[3].setRank(skel::SoldierRecord::NoRank);
            r[3].setInPsiTraining(1);
            r[3].setGender(1);
            r[3].setAppearance(2);
            r[3].setArmor(1);
        });
        game.choose(4);
        QCOMPARE(game.get<QCheckBox>("cSoldierPsiTraining")->isChecked(), true);
        game.press("sbMaxSoldier");

        expectMaxedUpTo(game, 4, [](int n) { return n == 4; });
        QCOMPARE(int(game.table(4).rank()), 5);
        QCOMPARE(int(game.table(4).inPsiTraining()), 0);
        QCOMPARE(int(game.table(4).gender()), 1);
        QCOMPARE(int(game.table(4).appearance()), 2);

        // The page shows the soldier again from its record.
        QCOMPARE(game.list()->currentRow(), 3);
        QCOMPARE(game.get<QLineEdit>("eSoldierName")->text(), QStringLiteral("Recruit 4"));
        QCOMPARE(game.get<ValidatedEdit>("veSoldierInitStrength")->text(), QStringLiteral("250"));
        QCOMPARE(game.get<ValidatedEdit>("veSoldierImpStrength")->text(), QStringLiteral("0"));
        QCOMPARE(game.get<ValidatedEdit>("veSoldierInitBravery")->text(), QStringLiteral("1"));
        QCOMPARE(game.get<ValidatedEdit>("veSoldierPsiSkill")->text(), QStringLiteral("250"));
        QCOMPARE(game.get<QComboBox>("cbSoldierRank")->currentText(), QStringLiteral("Commander"));
        QCOMPARE(game.get<QComboBox>("cbSoldierArmor")->currentText(), QStringLiteral("Flying Suit"));
        QVERIFY(!game.get<QCheckBox>("cSoldierPsiTraining")->isChecked());
        const QStringList totals = {"250", "250", "250", "250", "250", "150", "150", "150", "1"};
        for (int i = 0; i < 9; ++i) {
            auto *label = game.get<QLabel>(kTotals[i]);
            QCOMPARE(label->text(), totals[i]);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
        QWidget *page = game.get<QWidget>("tabSoldiers");
        QVERIFY(game.get<QLabel>("imgSoldierFly")->isVisibleTo(page));
        QVERIFY(!game.get<QLabel>("imgSoldierP7")->isVisibleTo(page));

        // Nothing reaches the file before "Write changes!".
        QCOMPARE(game.fileBytes(), testing::bytesOf(game.roster));
        game.get<QToolButton>("sbSavedWrite")->click();
        QCOMPARE(game.fileBytes(), game.tableBytes());
    }

    void maxThisSoldierFromRedTotals()
    {
        SoldierGame game(recruit, [](Roster &r) {
            r[0].setInitTU(250);
            r[0].setImpTU(30);
            r[0].setInitBravery(10);
            r[0].setImpBravery(5);
        });
        QCOMPARE(game.get<QLabel>("lSoldierTU")->palette().color(QPalette::WindowText), QColor(Qt::red));
        game.press("sbMaxSoldier");
        expectMaxedUpTo(game, 1, [](int) { return true; });
        QCOMPARE(game.get<QLabel>("lSoldierTU")->text(), QStringLiteral("250"));
        QCOMPARE(game.get<QLabel>("lSoldierTU")->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(game.get<QLabel>("lSoldierBravery")->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void maxAll_data()
    {
        QTest::addColumn<int>("firstEmpty"); // 0: every soldier named
        QTest::addColumn<int>("shownBefore");
        QTest::addColumn<int>("lastMaxed");
        QTest::newRow("empty name at 13") << 13 << 1 << 12;
        QTest::newRow("empty name at 13, soldier 17 shown") << 13 << 17 << 12;
        QTest::newRow("empty name at 2") << 2 << 1 << 1;
        QTest::newRow("empty name at 250") << 250 << 1 << 249;
        QTest::newRow("all named") << 0 << 5 << 250;
    }

    void maxAll()
    {
        QFETCH(int, firstEmpty);
        QFETCH(int, shownBefore);
        QFETCH(int, lastMaxed);
        SoldierGame game(recruit, [&](Roster &r) {
            if (firstEmpty > 0)
                testing::setRecordText(r[std::size_t(firstEmpty - 1)], skel::SoldierRecord::NameOffset,
                                       skel::SoldierRecord::NameLength, QByteArray());
            // A second gap further down changes nothing of the rule.
            if (firstEmpty > 0 && firstEmpty + 10 <= 250)
                testing::setRecordText(r[std::size_t(firstEmpty + 9)], skel::SoldierRecord::NameOffset,
                                       skel::SoldierRecord::NameLength, QByteArray());
        });
        game.choose(shownBefore);
        game.press("sbMaxAllSoldiers");

        expectMaxedUpTo(game, lastMaxed, [](int) { return true; });
        QCOMPARE(game.list()->currentRow(), lastMaxed - 1);
        QCOMPARE(game.get<QLineEdit>("eSoldierName")->text(), QStringLiteral("Recruit %1").arg(lastMaxed));
        QCOMPARE(game.get<ValidatedEdit>("veSoldierInitTU")->text(), QStringLiteral("250"));
        QCOMPARE(game.fileBytes(), testing::bytesOf(game.roster));

        // The soldier left selected is the current one: a field change reaches it.
        auto *kills = game.get<ValidatedEdit>("veSoldierKills");
        kills->setFocus();
        kills->selectAll();
        QTest::keyClicks(kills, QStringLiteral("7"));
        QCOMPARE(int(game.table(lastMaxed).kills()), 7);
    }

    void maxAllStopsAtAnEmptyFirstName()
    {
        SoldierGame game(recruit, [](Roster &r) {
            testing::setRecordText(r[0], skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                                   QByteArray("\0Hidden", 7));
            r[4].setRank(skel::SoldierRecord::NoRank);
        });
        game.choose(5);
        game.press("sbMaxAllSoldiers");
        QCOMPARE(game.tableBytes(), testing::bytesOf(game.roster));
        // The soldier shown before stays shown and selected.
        QCOMPARE(game.list()->currentRow(), 4);
        QCOMPARE(game.get<QLineEdit>("eSoldierName")->text(), QStringLiteral("Recruit 5"));
        QCOMPARE(game.get<QComboBox>("cbSoldierRank")->currentIndex(), -1);
    }

    void maxAllTwiceChangesNothingMore()
    {
        SoldierGame game(recruit, [](Roster &r) {
            testing::setRecordText(r[30], skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                                   QByteArray());
        });
        game.press("sbMaxAllSoldiers");
        const QByteArray once = game.tableBytes();
        game.press("sbMaxAllSoldiers");
        QCOMPARE(game.tableBytes(), once);
        expectMaxedUpTo(game, 30, [](int) { return true; });
    }

    void choosingTheSlotAgainDiscardsMaximising()
    {
        SoldierGame game(recruit, [](Roster &) {});
        game.press("sbMaxAllSoldiers");
        QVERIFY(game.tableBytes() != game.fileBytes());
        game.boxes.answerWith(QMessageBox::Discard);
        game.chooseSlot(1);
        QCOMPARE(game.tableBytes(), game.fileBytes());
        QCOMPARE(game.fileBytes(), testing::bytesOf(game.roster));
        QCOMPARE(game.list()->currentRow(), 0);
    }

    void afterReloadMaxThisDoesNothingAndMaxAllStartsAtOne()
    {
        SoldierGame game(recruit, [](Roster &r) {
            testing::setRecordText(r[5], skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                                   QByteArray());
        });
        game.choose(3);
        game.press("sbSavedLoad");
        QVERIFY(game.list()->selectedItems().isEmpty());
        game.press("sbMaxSoldier");
        QCOMPARE(game.tableBytes(), testing::bytesOf(game.roster));
        // The page still shows soldier 3 as stored: no top values that were never stored.
        QCOMPARE(game.get<ValidatedEdit>("veSoldierInitTU")->text(), QStringLiteral("53"));
        QCOMPARE(game.get<QComboBox>("cbSoldierRank")->currentIndex(), 0);
        QCOMPARE(game.get<QLabel>("lSoldierTU")->text(), QStringLiteral("56"));

        game.press("sbMaxAllSoldiers");
        expectMaxedUpTo(game, 5, [](int) { return true; });
        QCOMPARE(game.list()->currentRow(), 4);
    }

    void writeAfterMaxAllPutsTheRosterInTheFile()
    {
        SoldierGame game(recruit, [](Roster &r) {
            testing::setRecordText(r[100], skel::SoldierRecord::NameOffset, skel::SoldierRecord::NameLength,
                                   QByteArray());
        });
        game.press("sbMaxAllSoldiers");
        game.get<QToolButton>("sbSavedWrite")->click();
        Roster expected = game.roster;
        for (int n = 0; n < 100; ++n)
            expected[std::size_t(n)] = maxed(expected[std::size_t(n)]);
        QCOMPARE(game.fileBytes().size(), 250 * 68);
        QCOMPARE(game.fileBytes(), testing::bytesOf(expected));
    }
};

QTEST_MAIN(TestSoldierMax)
#include "tst_soldiermax.moc"
