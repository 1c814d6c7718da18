// A real campaign as a player sees it: the stores' counts, the room of each base, where a
// soldier is, the clock as a date, records the game does not count, the warnings of the
// loaded save, a hangar's days drawn once, the line a write leaves, and a window that
// fits its screen. Slot 4 of the sample game is a real campaign's save; the other cases
// are small changes to the sample's files.

#include "TestSupport.h"

#include "app/ChoiceViews.h"
#include "app/ValidatedEdit.h"
#include "app/WarningList.h"
#include "core/FieldTables.h"
#include "window/TAMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr int kCampaignSlot = 4;
constexpr int kBaseSize = 292;
constexpr int kSoldierSize = 68;
constexpr int kPlaceSize = 20;
constexpr int kCraftSize = 104;

QString campaignFile(const QString &name)
{
    return QStringLiteral("GAME_4/") + name;
}

// The window on the sample game with the real campaign chosen and a page open.
struct Campaign : testing::SavedGame {
    explicit Campaign(const QString &page, const testing::Prepare &prepare = {})
        : SavedGame({.slot = kCampaignSlot, .page = page, .prepare = prepare})
    {
    }
    QByteArray file(const QString &name) const { return dir.read(campaignFile(name)); }
    QByteArray fileBefore(const QString &name) const { return before(campaignFile(name)); }
    QString text(const QString &label) const { return get<QLabel>(label)->text(); }
    bool red(const QString &label) const
    {
        return get<QLabel>(label)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }
    QListWidget *stores() const { return get<QListWidget>(QStringLiteral("lbBaseStores")); }

    // What the campaign's files say, read straight from their bytes.
    QByteArray base(int n) const { return fileBefore(QStringLiteral("BASE.DAT")).mid((n - 1) * kBaseSize, kBaseSize); }
    QByteArray soldier(int n) const
    {
        return fileBefore(QStringLiteral("SOLDIER.DAT")).mid((n - 1) * kSoldierSize, kSoldierSize);
    }
    QByteArray place(int index) const
    {
        return fileBefore(QStringLiteral("LOC.DAT")).mid(index * kPlaceSize, kPlaceSize);
    }
    // The place of loc.dat that is base n.
    int placeOfBase(int n) const
    {
        for (int index = 0; index < 50; ++index) {
            if (place(index)[0] == 3 && place(index)[1] == n - 1)
                return index;
        }
        return -1;
    }
    // The living soldiers whose base is base n.
    int soldiersAt(int n) const
    {
        int count = 0;
        for (int s = 1; s <= 250; ++s)
            count += testing::le16(soldier(s), 0) != 0xFFFF && testing::le16(soldier(s), 2) == placeOfBase(n);
        return count;
    }
};

// What a row of the stores holds in a base record: its people or its signed count.
qint64 storedInRow(const QByteArray &base, int row)
{
    if (row < 2)
        return quint8(base[94 + row]);
    return qint16(testing::le16(base, 96 + 2 * (row - 2)));
}

QString baseName(const QByteArray &record)
{
    return QString::fromLatin1(record.left(15).constData());
}

} // namespace

class TestCampaign : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    // Every row counts what the base on show holds, dimmed when nothing, the text staying
    // the item's name; an amount typed changes its row's count at once.
    void storesCountBesideEveryRow()
    {
        Campaign game(QStringLiteral("tabBases"));
        QListWidget *stores = game.stores();
        for (int n = 1; n <= 4; ++n) {
            game.clickRow(QStringLiteral("lbBasesBase"), n - 1);
            for (int row = 0; row < 98; ++row) {
                const qint64 stored = storedInRow(game.base(n), row);
                QListWidgetItem *item = stores->item(row);
                QCOMPARE(item->text(), QString::fromLatin1(skel::StoresRows[std::size_t(row)].data()));
                QCOMPARE(item->data(RowRole::Figure).toString(), QString::number(stored));
                QCOMPARE(item->data(RowRole::Dim).toBool(), stored == 0);
            }
        }
        QCOMPARE(stores->item(0)->data(RowRole::Note).toString(), QStringLiteral("(personnel)"));
        QCOMPARE(stores->item(1)->data(RowRole::Note).toString(), QStringLiteral("(personnel)"));
        QCOMPARE(stores->item(2)->data(RowRole::Note).toString(), QString());

        game.clickRow(QStringLiteral("lbBasesBase"), 1);
        testing::clickRow(stores, 9); // "Avalanche Missile", none at Saltmarsh
        QVERIFY(stores->item(9)->data(RowRole::Dim).toBool());
        testing::typeOver(game.field(QStringLiteral("veBaseStoresAmount")), QStringLiteral("40"));
        QCOMPARE(stores->item(9)->data(RowRole::Figure).toString(), QStringLiteral("40"));
        QVERIFY(!stores->item(9)->data(RowRole::Dim).toBool());
        game.write();
        QCOMPARE(testing::changedOffsets(game.fileBefore("BASE.DAT"), game.file("BASE.DAT")),
                 (QList<int>{kBaseSize + 96 + 2 * 7}));
        QCOMPARE(quint8(game.file("BASE.DAT")[kBaseSize + 96 + 2 * 7]), quint8(40));
    }

    // The room of every base of a real campaign, and a base over its room in red with
    // what is too much.
    void roomOfEveryBase()
    {
        Campaign game(QStringLiteral("tabBases"));
        const auto expectRoom = [&](int n, const QStringList &lines) {
            game.clickRow(QStringLiteral("lbBasesBase"), n - 1);
            const QStringList names = {"lBaseLiving",      "lBaseLabs",    "lBaseWorkshops",
                                       "lBaseContainment", "lBaseHangars", "lBasePeople"};
            for (int i = 0; i < names.size(); ++i) {
                QCOMPARE(game.text(names[i]), lines[i]);
                QVERIFY2(!game.red(names[i]), qPrintable(names[i]));
            }
        };
        const int vigil = game.soldiersAt(1);
        const int saltmarsh = game.soldiersAt(2);
        const int ember = game.soldiersAt(3);
        QVERIFY(vigil > 0 && saltmarsh > 0 && ember > 0);
        QCOMPARE(game.soldiersAt(4), 0); // its living quarters are still being built
        expectRoom(1, {QStringLiteral("Living space: %1 of 100").arg(vigil + 22 + 30), "Laboratories: 30 of 100",
                       "Workshops: 22 of 100", "Alien containment: 3 of 10", "Hangars: 3 of 3",
                       QStringLiteral("Living here: %1 soldiers, 22 engineers, 30 scientists").arg(vigil)});
        expectRoom(2, {QStringLiteral("Living space: %1 of 50").arg(saltmarsh + 22), "Laboratories: 10 of 50",
                       "Workshops: 12 of 50", "Alien containment: 0 of 0", "Hangars: 2 of 2",
                       QStringLiteral("Living here: %1 soldiers, 12 engineers, 10 scientists").arg(saltmarsh)});
        expectRoom(3, {QStringLiteral("Living space: %1 of 50").arg(ember), "Laboratories: 0 of 0", "Workshops: 0 of 0",
                       "Alien containment: 0 of 0", "Hangars: 0 of 0",
                       QStringLiteral("Living here: %1 soldiers, 0 engineers, 0 scientists").arg(ember)});
        expectRoom(4, {"Living space: 0 of 0", "Laboratories: 0 of 0", "Workshops: 0 of 0", "Alien containment: 0 of 0",
                       "Hangars: 0 of 0", "Living here: 0 soldiers, 0 engineers, 0 scientists"});

        // 120 scientists at Vigil Rock: 20 without a laboratory, and more people than beds.
        game.clickRow(QStringLiteral("lbBasesBase"), 0);
        testing::clickRow(game.stores(), 1);
        testing::typeOver(game.field(QStringLiteral("veBaseStoresAmount")), QStringLiteral("120"));
        QCOMPARE(game.text("lBaseLabs"), QStringLiteral("Laboratories: 120 of 100 \u2013 20 idle"));
        QVERIFY(game.red("lBaseLabs"));
        const int living = vigil + 22 + 120;
        QCOMPARE(game.text("lBaseLiving"),
                 QStringLiteral("Living space: %1 of 100 \u2013 %2 over").arg(living).arg(living - 100));
        QVERIFY(game.red("lBaseLiving"));
        QVERIFY(!game.red("lBaseWorkshops"));
        // Every line whole, also with what is too much after it.
        for (const char *name :
             {"lBaseLiving", "lBaseLabs", "lBaseWorkshops", "lBaseContainment", "lBaseHangars", "lBasePeople"}) {
            auto *label = game.get<QLabel>(QLatin1String(name));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(), name);
        }
        QCOMPARE(game.get<WarningLine>("lSlotWarnings")->text(), QStringLiteral("2 warnings"));
        game.write();
        QCOMPARE(testing::changedOffsets(game.fileBefore("BASE.DAT"), game.file("BASE.DAT")), (QList<int>{95}));
        QCOMPARE(quint8(game.file("BASE.DAT")[95]), quint8(120));
    }

    // A soldier's base and craft by name, from loc.dat and craft.dat, and its missions;
    // the base's name as the window holds it now.
    void whereASoldierIs()
    {
        Campaign game(QStringLiteral("tabSoldiers"));
        const QByteArray crafts = game.fileBefore(QStringLiteral("CRAFT.DAT"));
        const QStringList types = {"Skyranger", "Lightning", "Avenger", "Interceptor", "Firestorm"};
        int aboard = 0;
        for (int n = 1; n <= 12; ++n) {
            const QByteArray record = game.soldier(n);
            if (testing::le16(record, 0) == 0xFFFF)
                continue;
            game.clickRow(QStringLiteral("lbSoldiers"), n - 1);
            const QByteArray home = game.place(testing::le16(record, 2));
            QCOMPARE(home[0], char(3));
            QCOMPARE(game.get<QLineEdit>("eSoldierBase")->text(), baseName(game.base(quint8(home[1]) + 1)));
            const quint16 craftPlace = testing::le16(record, 4);
            QString craft = QStringLiteral("none");
            if (craftPlace != 0xFFFF) {
                const QByteArray place = game.place(craftPlace);
                QCOMPARE(place[0], char(2));
                craft = types.value(quint8(crafts[quint8(place[1]) * kCraftSize])) + QLatin1Char('-') +
                        QString::number(testing::le16(place, 10));
                ++aboard;
            }
            QCOMPARE(game.get<QLineEdit>("eSoldierCraft")->text(), craft);
            QCOMPARE(game.get<QLineEdit>("eSoldierMissions")->text(),
                     QString::number(qint16(testing::le16(record, 8))));
            QVERIFY(game.get<QLineEdit>("eSoldierBase")->isReadOnly());
        }
        QVERIFY(aboard > 0);

        // Renamed on the "Bases" page, the base is shown by its new name.
        game.clickRow(QStringLiteral("lbSoldiers"), 0);
        const QString home = game.get<QLineEdit>("eSoldierBase")->text();
        auto *bases = game.get<QListWidget>("lbBasesBase");
        testing::showPageOf(bases);
        game.clickRow(QStringLiteral("lbBasesBase"), testing::rowTexts(bases).indexOf(home));
        game.retype(QStringLiteral("eBaseName"), QStringLiteral("Kite Hill"));
        testing::showPageOf(game.get<QWidget>("lbSoldiers"));
        game.clickRow(QStringLiteral("lbSoldiers"), 0);
        QCOMPARE(game.get<QLineEdit>("eSoldierBase")->text(), QStringLiteral("Kite Hill"));

        // A slot without loc.dat cannot tell.
        game.chooseSlot(1);
        QCOMPARE(game.get<QLineEdit>("eSoldierBase")->text(), QStringLiteral("unknown: no loc.dat"));
    }

    // The five fields read as a date, whatever is typed, with the year of saveinfo.dat.
    void dateLine_data()
    {
        QTest::addColumn<QStringList>("typed"); // month, weekday, day, hours, minutes
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("a Saturday in April")
            << QStringList{"3", "6", "10", "15", "48"} << "Saturday, 10 April 1999, 15:48" << false;
        QTest::newRow("a new game's first day")
            << QStringList{"0", "5", "1", "12", "0"} << "Friday, 1 January 1999, 12:00" << false;
        QTest::newRow("New Year's Eve") << QStringList{"11", "5", "31", "23", "59"} << "Friday, 31 December 1999, 23:59"
                                        << false;
        QTest::newRow("a weekday not the date's")
            << QStringList{"3", "0", "10", "15", "48"}
            << "Sunday, 10 April 1999, 15:48: 10 April 1999 is a Saturday, not a Sunday" << true;
        QTest::newRow("no such day") << QStringList{"1", "1", "30", "9", "5"}
                                     << "Monday, 30 February 1999, 09:05: February has no day 30" << true;
        QTest::newRow("month 12, as a player counting from 1 would type December")
            << QStringList{"12", "3", "1", "8", "0"}
            << "Wednesday, 1 month 12 1999, 08:00: there is no month 12: months count from 0 (January) to 11 "
               "(December)"
            << true;
    }
    void dateLine()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, line);
        QFETCH(bool, wrong);
        Campaign game(QStringLiteral("tabSaveMisc"));
        QCOMPARE(game.get<QLineEdit>("eDateYear")->text(), QStringLiteral("1999"));
        QVERIFY(game.get<QLineEdit>("eDateYear")->isReadOnly());
        QCOMPARE(game.text("lDateText"), QStringLiteral("Monday, 23 August 1999, 09:17"));
        const QStringList fields = {"veDateMonth", "veDateWeekday", "veDateDays", "veDateHours", "veDateMin"};
        for (int i = 0; i < fields.size(); ++i)
            game.retype(fields[i], typed[i]);
        QCOMPARE(game.text("lDateText"), line);
        QCOMPARE(game.red("lDateText"), wrong);
        game.write();
        const QByteArray glob = game.file(QStringLiteral("IGLOB.DAT"));
        QCOMPARE(glob.size(), 60);
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(testing::le32(glob, 4 * i), typed[i].toUInt());
        QCOMPARE(glob.mid(20), game.fileBefore(QStringLiteral("IGLOB.DAT")).mid(20));
    }

    // The hints say how the game counts; a slot without its year shows the date without one.
    void dateHintsAndAMissingYear()
    {
        testing::SavedGame game({.page = QStringLiteral("tabSaveMisc"),
                                 .prepare = testing::changeFile(QStringLiteral("game_1/saveinfo.dat"),
                                                                [](QByteArray &bytes) { bytes.truncate(27); })});
        QVERIFY(game.get<QWidget>("veDateMonth")->toolTip().contains(QLatin1String("0 is January, 11 is December")));
        QVERIFY(game.get<QWidget>("veDateWeekday")->toolTip().contains(QLatin1String("0 is Sunday, 6 is Saturday")));
        QCOMPARE(game.get<QLabel>("lDateText")->text(), QStringLiteral("Thursday, 14 October, 15:42"));
        QCOMPARE(game.get<QLineEdit>("eDateYear")->text(), QString());
        QVERIFY(!game.get<QLabel>("lDifficultyNote")->isVisible());
        game.chooseSlot(kCampaignSlot);
        QVERIFY(game.get<QLabel>("lDifficultyNote")->isVisible());
        QCOMPARE(game.get<QLabel>("lDifficultyNote")->text(), QStringLiteral("not stored by the DOS edition"));
    }

    // Soldiers without a rank and bases not active are marked and, chosen, say that the
    // game does not count them; the seed's commands still work on them.
    void unusedRecordsAreMarked()
    {
        Campaign game(QStringLiteral("tabSoldiers"));
        auto *soldiers = game.get<QListWidget>("lbSoldiers");
        int firstUnused = 0;
        for (int n = 1; n <= 250; ++n) {
            const bool unused = testing::le16(game.soldier(n), 0) == 0xFFFF;
            QListWidgetItem *row = soldiers->item(n - 1);
            QCOMPARE(row->data(RowRole::Note).toString(), unused ? QStringLiteral("(unused)") : QString());
            QCOMPARE(row->data(RowRole::Dim).toBool(), unused);
            QCOMPARE(row->text(), QString::fromLatin1(game.soldier(n).mid(16, 25).constData()));
            if (unused && !firstUnused && game.soldier(n)[16] == 0)
                firstUnused = n;
        }
        QVERIFY(firstUnused > 0);
        auto *warning = game.get<QLabel>("lSoldierUnused");
        QVERIFY(!warning->isVisible());
        game.clickRow(QStringLiteral("lbSoldiers"), firstUnused - 1);
        QVERIFY(warning->isVisible());
        QVERIFY(warning->text().startsWith(QLatin1String("Unused record: the game counts no soldier without a rank")));
        QVERIFY(!game.get<QLineEdit>("eSoldierBase")->isVisible());
        game.press(QStringLiteral("sbMaxSoldier"));
        QVERIFY(!warning->isVisible());
        QVERIFY(!soldiers->item(firstUnused - 1)->data(RowRole::Dim).toBool());
        game.write();
        QCOMPARE(game.file("SOLDIER.DAT").mid((firstUnused - 1) * kSoldierSize, 2), QByteArray("\x05\x00", 2));

        auto *bases = game.get<QListWidget>("lbBasesBase");
        testing::showPageOf(bases);
        QCOMPARE(bases->item(3)->data(RowRole::Note).toString(), QString());
        QCOMPARE(bases->item(4)->data(RowRole::Note).toString(), QStringLiteral("(unused)"));
        QVERIFY(bases->item(7)->data(RowRole::Dim).toBool());
        game.clickRow(QStringLiteral("lbBasesBase"), 4);
        auto *baseWarning = game.get<QLabel>("lBaseUnused");
        QVERIFY(baseWarning->isVisible());
        QVERIFY(!game.get<QLabel>("lBaseLiving")->isVisible());
        QVERIFY(
            baseWarning->text().contains(QLatin1String("Ticking \"Base Active?\" makes it a base the game counts")));
        QTest::mouseClick(game.get<QCheckBox>("cBaseActive"), Qt::LeftButton);
        QVERIFY(!baseWarning->isVisible());
        QCOMPARE(bases->item(4)->data(RowRole::Note).toString(), QString());
        game.write();
        QCOMPARE(quint8(game.file("BASE.DAT")[4 * kBaseSize + 288]), quint8(0));
    }

    // "Max ALL soldiers!" gives the fallen of the roster a rank again: their rows are no longer
    // marked, those after the roster's end stay so, and the last soldier raised is on show.
    void maxAllSoldiersMarksTheRowsAgain()
    {
        Campaign game(QStringLiteral("tabSoldiers"));
        auto *soldiers = game.get<QListWidget>("lbSoldiers");
        int rosterEnd = 0;
        while (game.soldier(rosterEnd + 1)[16] != 0)
            ++rosterEnd;
        QVERIFY(soldiers->item(3)->data(RowRole::Dim).toBool()); // a fallen soldier
        game.press(QStringLiteral("sbMaxAllSoldiers"));
        for (int row = 0; row < 250; ++row)
            QCOMPARE(soldiers->item(row)->data(RowRole::Dim).toBool(), row >= rosterEnd);
        QCOMPARE(soldiers->currentRow(), rosterEnd - 1);
        QVERIFY(!game.get<QLabel>("lSoldierUnused")->isVisible());
        const QByteArray last = game.soldier(rosterEnd);
        QCOMPARE(game.get<QLineEdit>("eSoldierBase")->text(),
                 baseName(game.base(quint8(game.place(testing::le16(last, 2))[1]) + 1)));
        QCOMPARE(game.get<QLineEdit>("eSoldierMissions")->text(), QString::number(qint16(testing::le16(last, 8))));
    }

    // The warning line after "Destroy all facilities!", which it does not stop, its list,
    // and a write that goes ahead.
    void warningsAfterDestroyingAllFacilities()
    {
        Campaign game(QStringLiteral("tabBases"));
        auto *line = game.get<WarningLine>("lSlotWarnings");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("No warnings"));
        game.press(QStringLiteral("sbBaseDestroy"));
        QVERIFY(line->text().endsWith(QLatin1String(" warnings")));
        QVERIFY2(line->warnings().contains(QStringLiteral(
                     "Base 1 Vigil Rock: the base has no access lift; an active base needs exactly one")),
                 qPrintable(line->warnings().join('\n')));
        QVERIFY(line->warnings().contains(
            QStringLiteral("Base 1 Vigil Rock: 30 scientists, but its laboratories hold 0: the 30 scientists without "
                           "laboratory space do no research")));
        QCOMPARE(line->text(), QStringLiteral("%1 warnings").arg(line->warnings().size()));
        QTest::mouseClick(line, Qt::LeftButton);
        QVERIFY(line->list() && line->list()->isVisible());
        QCOMPARE(testing::rowTexts(line->list()->rows()), line->warnings());
        line->list()->close();

        game.write();
        const QByteArray vigil = game.file(QStringLiteral("BASE.DAT")).left(kBaseSize);
        QCOMPARE(vigil.mid(22, 72), QByteArray(72, '\xFF'));
        QCOMPARE(game.boxes.texts(), QStringList());
    }

    // An empty square with 0 days is told after the load; emptying it again as the window
    // does (255 days) ends the warning.
    void warningOfAnEmptySquareWithNoDays()
    {
        Campaign game(QStringLiteral("tabBases"), [](const testing::GameDir &dir) {
            QByteArray bases = dir.read(campaignFile(QStringLiteral("BASE.DAT")));
            bases[kBaseSize + 58 + 0] = 0; // Saltmarsh, row 1 column 1: empty, now with 0 days
            dir.write(campaignFile(QStringLiteral("BASE.DAT")), bases);
        });
        auto *line = game.get<WarningLine>("lSlotWarnings");
        QCOMPARE(line->warnings(),
                 QStringList{"Base 2 Saltmarsh, square row 1 column 1: empty square with 0 days instead of 255: the "
                             "game charges upkeep for it; set its days to 255"});
        QCOMPARE(line->text(), QStringLiteral("1 warning"));
        game.clickRow(QStringLiteral("lbBasesBase"), 1);
        testing::clickCell(game.get<QTableWidget>("sgFacilities"), 0, 0);
        game.chooseItem(QStringLiteral("cbBaseFacility"), 1);
        game.chooseItem(QStringLiteral("cbBaseFacility"), 20);
        QCOMPARE(line->text(), QStringLiteral("No warnings"));
        game.write();
        QCOMPARE(game.file("BASE.DAT"), game.fileBefore("BASE.DAT").replace(kBaseSize + 58, 1, "\xFF"));
    }

    // A slot file under two spellings is named in the warnings of the load, with the one
    // the program reads and writes.
    void twoSpellingsOfASlotFile()
    {
#ifdef _WIN32
        QSKIP("names that differ only in case are one file on Windows: a folder cannot hold both spellings");
#endif
        testing::SavedGame game({.prepare = [](const testing::GameDir &dir) {
            dir.write(QStringLiteral("game_1/SOLDIER.DAT"), dir.read(QStringLiteral("game_1/soldier.dat")));
        }});
        const QStringList warnings = game.get<WarningLine>("lSlotWarnings")->warnings();
        QVERIFY2(warnings.contains(QStringLiteral("game_1 holds SOLDIER.DAT and soldier.dat, one name in two "
                                                  "spellings: this program reads and writes soldier.dat, the game may "
                                                  "read another; keep one of them")),
                 qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // A hangar being built shows its days on its top-left square only.
    void hangarDaysDrawnOnce()
    {
        Campaign game(QStringLiteral("tabBases"));
        game.clickRow(QStringLiteral("lbBasesBase"), 2); // Ember Ridge: a hangar at row 2, column 3, 6 days
        auto *grid = game.get<QTableWidget>("sgFacilities");
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("16|6"));
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("19|6"));
        game.get<QListWidget>("lbBasesBase")->setFocus();
        const auto cells = [&] {
            const QImage shot = grid->viewport()->grab().toImage();
            QList<QImage> parts;
            for (const auto &[row, column] : {std::pair{1, 2}, {1, 3}, {2, 2}, {2, 3}})
                parts << shot.copy(grid->visualRect(grid->model()->index(row, column)));
            return parts;
        };
        const QList<QImage> building = cells();
        QCOMPARE(building[0].pixelColor(2, 2), QColor(Qt::black));
        game.press(QStringLiteral("sbBaseFinish"));
        const QList<QImage> finished = cells();
        QVERIFY(finished[0] != building[0]);
        for (int quarter = 1; quarter < 4; ++quarter)
            QVERIFY2(finished[quarter] == building[quarter], qPrintable(QString::number(quarter)));
    }

    // The line a write leaves: never broken inside a word, never cut; the backup run's name
    // whole, the folders before it shortened in their middle, the path whole in the tooltip.
    void writtenLineFits()
    {
        testing::SavedGame game;
        game.retype(QStringLiteral("veDateMin"), QStringLiteral("7"));
        game.write();
        auto *line = game.get<QLabel>("lSavedWritten");
        const QStringList lines = line->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^Written \\d\\d:\\d\\d:\\d\\d,$")).match(lines[0]).hasMatch(),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QLatin1String("backup in ")), qPrintable(lines[1]));
        QVERIFY(lines[1].contains(QChar(0x2026)));
        const QFontMetrics metrics(line->font());
        for (const QString &text : lines)
            QVERIFY2(metrics.horizontalAdvance(text) <= line->contentsRect().width(), qPrintable(text));
        QVERIFY(metrics.lineSpacing() * 2 <= line->contentsRect().height() + 2);
        const QStringList runs =
            QDir(game.dir.file(QStringLiteral("skelvane-backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(runs.size(), 1);
        QVERIFY2(lines[1].endsWith(QLatin1Char('/') + runs[0]), qPrintable(lines[1]));
        QCOMPARE(line->toolTip(), lines[0].chopped(1) + QStringLiteral(", backup in skelvane-backups/") + runs[0]);
    }

    // Every named control of every page can be reached: inside the screen's free area, and
    // inside the part of the pages the window shows once scrolled to it. A screen large
    // enough shows the pages whole, without scroll bars.
    void everyControlIsReachable()
    {
        testing::SavedGame game;
        TAMain &w = *game.w;
        const QRect free = w.screen()->availableGeometry();
        // Said in the report, so that a run shows the scaling it checked.
        qInfo("free area %dx%d at %g %%", free.width(), free.height(), w.devicePixelRatioF() * 100);
        QVERIFY2(free.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 on a free area of %5x%6")
                                .arg(w.frameGeometry().x())
                                .arg(w.frameGeometry().y())
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(free.width())
                                .arg(free.height())));
        auto *area = w.findChild<QScrollArea *>();
        QVERIFY(area);
        const bool whole =
            free.width() >= TAMain::PagesSize.width() + 8 && free.height() >= TAMain::PagesSize.height() + 34;
        if (whole) {
            QCOMPARE(w.size(), TAMain::PagesSize);
            QVERIFY(!area->horizontalScrollBar()->isVisible());
            QVERIFY(!area->verticalScrollBar()->isVisible());
        } else {
            QVERIFY(area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible());
        }

        // The controls inside the pages; the page controls hold the pages themselves.
        const QRegularExpression named(QStringLiteral("^(sb|cb|ve|lb|e|c|rg|tw|sg|img|l|gb)[A-Z0-9]"));
        int checked = 0;
        for (const char *tabsName : {"pcMain", "pcFixed", "pcSaved"}) {
            auto *tabs = game.get<QTabWidget>(QLatin1String(tabsName));
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabEnabled(page))
                    continue;
                testing::showPageOf(tabs->widget(page));
                for (QWidget *control : tabs->widget(page)->findChildren<QWidget *>()) {
                    if (!named.match(control->objectName()).hasMatch() || !control->isVisible())
                        continue;
                    area->ensureWidgetVisible(control, 0, 0);
                    const QRect shown = area->viewport()->rect();
                    const QRect at(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
                    // One larger than the part shown is reached from its top-left corner on.
                    const QRect reached(at.topLeft(), at.size().boundedTo(shown.size()));
                    QVERIFY2(shown.contains(reached), qPrintable(control->objectName()));
                    ++checked;
                }
            }
        }
        QVERIFY(checked > 100);
    }
};

QTEST_MAIN(TestCampaign)
#include "tst_campaign.moc"
