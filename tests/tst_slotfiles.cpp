// Choosing, loading and writing a save slot: the files in their order, the
// messages, and what a failing step leaves behind.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cerrno>

using skel::FileStep;

namespace {

const QStringList kSlotFiles = {"liglob.dat", "iglob.dat",   "base.dat",   "facil.dat",
                                "up.dat",     "soldier.dat", "astore.dat", "saveinfo.dat"};

struct Slot {
    QMap<QString, QByteArray> files;
    static Slot read(const testing::GameDir &dir, int n)
    {
        Slot slot;
        for (const QString &name : kSlotFiles)
            slot.files[name] = dir.read(QStringLiteral("game_%1/%2").arg(n).arg(name));
        return slot;
    }
};

void pressWrite(TAMain &w)
{
    testing::child<QToolButton>(&w, "sbSavedWrite")->click();
}

bool writeEnabled(TAMain &w)
{
    return testing::child<QToolButton>(&w, "sbSavedWrite")->isEnabled();
}

int rows(TAMain &w, const char *list)
{
    return testing::child<QListWidget>(&w, QString::fromLatin1(list))->count();
}

} // namespace

class TestSlotFiles : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    void loadThenWriteReproducesTheSlot_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("slot 1") << 1;
        QTest::newRow("slot 2") << 2;
        QTest::newRow("slot 3, in debt") << 3;
    }
    void loadThenWriteReproducesTheSlot()
    {
        QFETCH(int, slot);
        testing::GameDir dir;
        dir.makeSample();
        const Slot before = Slot::read(dir, slot);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QVERIFY(!testing::child<QTabWidget>(w.get(), "pcSaved")->isEnabled());
        testing::chooseSlot(*w, slot);
        QCOMPARE(w->selectedSlot(), QString::number(slot));
        QVERIFY(testing::child<QTabWidget>(w.get(), "pcSaved")->isEnabled());
        QVERIFY(writeEnabled(*w));
        QCOMPARE(rows(*w, "lbBasesBase"), 8);
        QCOMPARE(rows(*w, "lbSoldiers"), 250);
        QCOMPARE(rows(*w, "lbAliens"), 50);
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbFacil")->currentRow(), 0);
        pressWrite(*w);
        pressWrite(*w);
        QCOMPARE(boxes.texts(), QStringList());
        const Slot after = Slot::read(dir, slot);
        for (const QString &name : kSlotFiles)
            QVERIFY2(after.files[name] == before.files[name], qPrintable(name));
        QCOMPARE(dir.strayFiles(QStringLiteral("game_%1").arg(slot), kSlotFiles), QStringList());
    }

    void writeCutsFilesAndClearsBaseByte15()
    {
        testing::GameDir dir;
        dir.makeSample();
        QByteArray base = dir.read("game_2/base.dat");
        base[2 * 292 + 15] = 65;
        dir.write("game_2/base.dat", base + QByteArray(100, 7));
        dir.write("game_2/iglob.dat", dir.read("game_2/iglob.dat") + QByteArray(6, 1));
        dir.write("game_2/soldier.dat", dir.read("game_2/soldier.dat") + QByteArray(68, 2));
        const QByteArray liglob = dir.read("game_2/liglob.dat");
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 2);
        pressWrite(*w);
        const QByteArray written = dir.read("game_2/base.dat");
        QCOMPARE(written.size(), 2336);
        QCOMPARE(written[2 * 292 + 15], '\0');
        base[2 * 292 + 15] = 0;
        QVERIFY(written == base);
        QCOMPARE(dir.read("game_2/iglob.dat").size(), 64);
        QCOMPARE(dir.read("game_2/soldier.dat").size(), 17000);
        QVERIFY(dir.read("game_2/liglob.dat") == liglob);
    }

    void slotTenUsesItsOwnFolder()
    {
        testing::GameDir dir;
        dir.makeSample();
        for (const QString &name : kSlotFiles)
            dir.write("game_10/" + name, dir.read("game_2/" + name));
        const QByteArray liglob = dir.read("game_10/liglob.dat");
        QStringList opened;
        skel::setFaultHook([&](skel::FileStep step, const std::filesystem::path &path) {
            if (step == FileStep::Open)
                opened << QString::fromStdString(path.filename().string() + "@" +
                                                 path.parent_path().filename().string());
            return 0;
        });
        auto w = testing::makeWindow();
        opened.clear();
        testing::chooseSlot(*w, 10);
        QCOMPARE(opened,
                 (QStringList{"liglob.dat@game_10", "iglob.dat@game_10", "base.dat@game_10", "facil.dat@game_10",
                              "up.dat@game_10", "soldier.dat@game_10", "astore.dat@game_10"}));
    }

    void refusedLoads()
    {
        testing::GameDir dir;
        dir.makeSample();
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::child<QToolButton>(w.get(), "sbSavedLoad")->click();
        QCOMPARE(boxes.texts(), QStringList{"Please select saved game slot."});
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);

        testing::chooseSlot(*w, 1);
        QVERIFY(writeEnabled(*w));
        // Slot 7 holds files but no title: it is listed as empty and never read.
        testing::chooseSlot(*w, 7);
        QCOMPARE(boxes.texts().last(), QStringLiteral("Selected saved game slot is empty."));
        QCOMPARE(w->selectedSlot(), QStringLiteral("7"));
        QVERIFY(testing::child<QTabWidget>(w.get(), "pcSaved")->isEnabled());
        // The tables of slot 1 must not reach slot 7's files.
        QVERIFY(!writeEnabled(*w));
        const QByteArray soldiers7 = dir.read("game_7/soldier.dat");
        pressWrite(*w);
        QVERIFY(dir.read("game_7/soldier.dat") == soldiers7);
    }

    void loadSavedGameReloadsWithoutSelection()
    {
        testing::GameDir dir;
        dir.makeSample();
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        auto &table = w->slotTables().FacilityTypeTable;
        const auto original = table[0].bytes;
        table[0].setPrice(1234);
        testing::child<QToolButton>(w.get(), "sbSavedLoad")->click();
        QVERIFY(table[0].bytes == original);
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbSoldiers")->currentRow(), -1);
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbBasesBase")->currentRow(), -1);
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbAliens")->currentRow(), -1);
        QVERIFY(writeEnabled(*w));
    }

    void shortSoldierFileStopsTheLoad()
    {
        testing::GameDir dir;
        dir.makeSample();
        dir.write("game_1/soldier.dat", dir.read("game_1/soldier.dat").left(68 * 100 + 10));
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 1);
        QCOMPARE(boxes.texts(), QStringList{"Read beyond end of file."});
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Skelvane"));
        QVERIFY(!writeEnabled(*w));
        // Bases, facility types and UFOpaedia were read; the soldiers up to the short one.
        QCOMPARE(rows(*w, "lbBasesBase"), 8);
        QCOMPARE(rows(*w, "lbSoldiers"), 100);
        QCOMPARE(rows(*w, "lbAliens"), 0);
        QVERIFY(w->slotTables().UfopaediaTable[115].bytes != decltype(w->slotTables().UfopaediaTable[0].bytes){});
        // A failed load leaves the saved-game pages as they were.
        QVERIFY(!testing::child<QTabWidget>(w.get(), "pcSaved")->isEnabled());
    }

    // Each file one byte short: the load stops at its step; what came before is loaded.
    void eachShortFileStopsAtItsStep_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("bases");
        QTest::addColumn<int>("soldiers");
        QTest::addColumn<int>("aliens");
        QTest::addColumn<bool>("fundsShown");
        QTest::newRow("liglob.dat") << "liglob.dat" << 0 << 0 << 0 << false;
        QTest::newRow("iglob.dat") << "iglob.dat" << 0 << 0 << 0 << true;
        QTest::newRow("base.dat") << "base.dat" << 7 << 0 << 0 << true;
        QTest::newRow("facil.dat") << "facil.dat" << 8 << 0 << 0 << true;
        QTest::newRow("up.dat") << "up.dat" << 8 << 0 << 0 << true;
        QTest::newRow("soldier.dat") << "soldier.dat" << 8 << 249 << 0 << true;
        QTest::newRow("astore.dat") << "astore.dat" << 8 << 250 << 49 << true;
    }
    void eachShortFileStopsAtItsStep()
    {
        QFETCH(QString, file);
        QFETCH(int, bases);
        QFETCH(int, soldiers);
        QFETCH(int, aliens);
        QFETCH(bool, fundsShown);
        testing::GameDir dir;
        dir.makeSample();
        const QString path = "game_2/" + file;
        const int size = file == "liglob.dat" ? 3 : int(dir.read(path).size()) - 1;
        dir.write(path, dir.read(path).left(size));
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 2);
        QCOMPARE(boxes.texts(), QStringList{"Read beyond end of file."});
        QVERIFY(!writeEnabled(*w));
        QCOMPARE(rows(*w, "lbBasesBase"), bases);
        QCOMPARE(rows(*w, "lbSoldiers"), soldiers);
        QCOMPARE(rows(*w, "lbAliens"), aliens);
        QCOMPARE(testing::child<QLineEdit>(w.get(), "veFunds")->text() != QLatin1String("$0"), fundsShown);
    }

    void everyLoadStepFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        QTest::newRow("liglob open") << "liglob.dat" << int(FileStep::Open) << EACCES << "File access denied.";
        QTest::newRow("liglob read") << "liglob.dat" << int(FileStep::Read) << EIO << "I/O error 5.";
        QTest::newRow("iglob close") << "iglob.dat" << int(FileStep::Close) << EIO << "I/O error 5.";
        QTest::newRow("base read") << "base.dat" << int(FileStep::Read) << EIO << "I/O error 5.";
        QTest::newRow("facil open") << "facil.dat" << int(FileStep::Open) << ENOENT
                                    << "The specified file was not found.";
        QTest::newRow("up read") << "up.dat" << int(FileStep::Read) << EIO << "I/O error 5.";
        QTest::newRow("soldier open") << "soldier.dat" << int(FileStep::Open) << EMFILE << "Too many open files.";
        QTest::newRow("astore read") << "astore.dat" << int(FileStep::Read) << EIO << "I/O error 5.";
        QTest::newRow("astore close") << "astore.dat" << int(FileStep::Close) << EIO << "I/O error 5.";
    }
    void everyLoadStepFails()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        QFETCH(int, err);
        QFETCH(QString, message);
        testing::GameDir dir;
        dir.makeSample();
        const Slot before = Slot::read(dir, 2);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 1);
        testing::failStep(
            [=](int s, const QString &path) {
                return s == step && path.endsWith("game_2/" + file) && !path.contains("skelvane-backups");
            },
            err);
        testing::chooseSlot(*w, 2);
        QCOMPARE(boxes.texts(), QStringList{message});
        QVERIFY(!writeEnabled(*w));
        const Slot after = Slot::read(dir, 2);
        for (const QString &name : kSlotFiles)
            QVERIFY2(after.files[name] == before.files[name], qPrintable(name));
    }

    // Each write step fails in turn: the files before it hold the new contents,
    // the failing one is wholly old, the later ones are untouched.
    void everyWriteStepFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        QTest::newRow("liglob open") << "liglob.dat" << int(FileStep::Open);
        QTest::newRow("liglob write") << "liglob.dat" << int(FileStep::Write);
        QTest::newRow("liglob sync") << "liglob.dat" << int(FileStep::Sync);
        QTest::newRow("iglob create") << "iglob.dat" << int(FileStep::Create);
        QTest::newRow("facil write") << "facil.dat" << int(FileStep::Write);
        QTest::newRow("astore sync") << "astore.dat" << int(FileStep::Sync);
        QTest::newRow("soldier rename") << "soldier.dat" << int(FileStep::Rename);
        QTest::newRow("base close") << "base.dat" << int(FileStep::Close);
        QTest::newRow("up write") << "up.dat" << int(FileStep::Write);
    }
    void everyWriteStepFails()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        const QStringList order = {"liglob.dat",  "iglob.dat", "facil.dat", "astore.dat",
                                   "soldier.dat", "base.dat",  "up.dat"};
        testing::GameDir dir;
        dir.makeSample();
        const Slot before = Slot::read(dir, 1);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 1);
        pressWrite(*w); // the run's backups are made by this first write
        // Change every file's table so that a written file can be told from an old one.
        auto &t = w->slotTables();
        t.Glob.setMinute(t.Glob.minute() + 1);
        t.FacilityTypeTable[0].setUpkeep(t.FacilityTypeTable[0].upkeep() + 1);
        t.ContainedAlienTable[0].setBaseIndex(t.ContainedAlienTable[0].baseIndex() + 1);
        t.SoldierTable[0].setKills(t.SoldierTable[0].kills() + 1);
        t.BaseTable[0].setEngineers(t.BaseTable[0].engineers() + 1);
        t.UfopaediaTable[0].setCategory(t.UfopaediaTable[0].category() + 1);
        auto *funds = testing::child<QLineEdit>(w.get(), "veFunds");
        funds->selectAll();
        testing::typeInto(funds, QStringLiteral("1234567"));

        testing::failStep(
            [=](int s, const QString &path) {
                return s == step && path.endsWith("game_1/" + file) && !path.contains("skelvane-backups");
            },
            EACCES);
        pressWrite(*w);
        QCOMPARE(boxes.texts(), QStringList{"File access denied."});
        const Slot after = Slot::read(dir, 1);
        const int failing = int(order.indexOf(file));
        for (int i = 0; i < order.size(); ++i) {
            const bool changed = after.files[order[i]] != before.files[order[i]];
            // liglob.dat is patched in place: its bytes are in the file before the flush fails.
            const bool expected = i < failing || (i == failing && file == "liglob.dat" && step == int(FileStep::Sync));
            QVERIFY2(changed == expected, qPrintable(order[i]));
        }
        QCOMPARE(after.files["liglob.dat"].size(), before.files["liglob.dat"].size());
        QCOMPARE(dir.strayFiles("game_1", kSlotFiles), QStringList());
    }
};

QTEST_MAIN(TestSlotFiles)
#include "tst_slotfiles.moc"
