// Choosing, loading and writing a save slot: the files in their order, the
// messages, and what a failing step leaves behind.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cerrno>

using skel::FileStep;

namespace {

using testing::SlotFiles;

// The write button is enabled only while the loaded tables may be written back to the chosen slot,
// so the tests read it as that state.
bool writeEnabled(const testing::SavedGame &game)
{
    return game.get<QToolButton>("sbSavedWrite")->isEnabled();
}

// Row count of the named list widget, for example 250 once a full soldier file has loaded.
int rows(const testing::SavedGame &game, const char *list)
{
    return game.get<QListWidget>(QString::fromLatin1(list))->count();
}

} // namespace

// Each test builds a `SavedGame` from the testing helpers, selects or loads a slot, and compares
// each slot file with its copy taken before the run (`slotFileBefore`).
class TestSlotFiles : public QObject {
    Q_OBJECT

private slots:
    // Fault hooks are cleared after every test function, so an injected failure cannot carry over
    // into the next test.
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
        // Slot 0 means no slot is chosen yet, so the saved-game pages start disabled.
        testing::SavedGame game({.slot = 0});
        QVERIFY(!game.get<QTabWidget>("pcSaved")->isEnabled());
        game.chooseSlot(slot);
        QCOMPARE(game.w->selectedSlot(), QString::number(slot));
        QVERIFY(game.get<QTabWidget>("pcSaved")->isEnabled());
        QVERIFY(writeEnabled(game));
        // A full slot loads 8 bases, 250 soldiers and 50 containment entries, and selects the
        // first facility row.
        QCOMPARE(rows(game, "lbBasesBase"), 8);
        QCOMPARE(rows(game, "lbSoldiers"), 250);
        QCOMPARE(rows(game, "lbAliens"), 50);
        QCOMPARE(game.get<QListWidget>("lbFacil")->currentRow(), 0);
        // Writing twice with no edits must leave every slot file byte-identical, raise no message,
        // and leave no stray files in the slot folder.
        game.write();
        game.write();
        QCOMPARE(game.boxes.texts(), QStringList());
        for (const QString &name : SlotFiles)
            QVERIFY2(game.slotFile(name) == game.slotFileBefore(name), qPrintable(name));
        QCOMPARE(game.dir.strayFiles(QStringLiteral("game_%1").arg(slot), SlotFiles), QStringList());
    }

    void writeCutsFilesAndClearsBaseByte15()
    {
        QByteArray base;
        // Before loading, slot 2 is altered: byte 15 of the third base (2 × 292 + 15 = 599) is set
        // to 65, and extra bytes are appended to three files.
        testing::SavedGame game({.slot = 2, .prepare = [&](const testing::GameDir &dir) {
                                     base = dir.read("game_2/base.dat");
                                     base[2 * 292 + 15] = 65;
                                     dir.write("game_2/base.dat", base + QByteArray(100, 7));
                                     // Six bytes are appended to iglob.dat, and 68 bytes (one
                                     // soldier record's length) to soldier.dat.
                                     dir.write("game_2/iglob.dat", dir.read("game_2/iglob.dat") + QByteArray(6, 1));
                                     dir.write("game_2/soldier.dat",
                                               dir.read("game_2/soldier.dat") + QByteArray(68, 2));
                                 }});
        game.write();
        const QByteArray written = game.slotFile("base.dat");
        // The write trims each file back to its record layout: base.dat to 2336 bytes, iglob.dat
        // to 64, soldier.dat to 17000. Byte 599 is written as 0.
        QCOMPARE(written.size(), 2336);
        QCOMPARE(written[2 * 292 + 15], '\0');
        base[2 * 292 + 15] = 0;
        // Apart from byte 599, the written bases equal the bytes read before the change.
        QVERIFY(written == base);
        QCOMPARE(game.slotFile("iglob.dat").size(), 64);
        QCOMPARE(game.slotFile("soldier.dat").size(), 17000);
        // liglob.dat was not altered, so it is rewritten byte for byte.
        QVERIFY(game.slotFile("liglob.dat") == game.slotFileBefore("liglob.dat"));
    }

    void slotTenUsesItsOwnFolder()
    {
        QStringList opened;
        testing::SavedGame game({.slot = 0, .prepare = [&](const testing::GameDir &dir) {
                                     // Slot 10 is filled with slot 2's files, and the hook records
                                     // only Open steps as "file@folder".
                                     for (const QString &name : SlotFiles)
                                         dir.write("game_10/" + name, dir.read("game_2/" + name));
                                     skel::setFaultHook([&](skel::FileStep step, const std::filesystem::path &path) {
                                         if (step == FileStep::Open)
                                             opened << QString::fromStdString(path.filename().string() + "@" +
                                                                              path.parent_path().filename().string());
                                         // Returning 0 lets every step go ahead.
                                         return 0;
                                     });
                                 }});
        // Opens made while the game was being set up are dropped, so only slot 10's load is
        // recorded.
        opened.clear();
        game.chooseSlot(10);
        // The record files in the load's order, then the title file for the year.
        QCOMPARE(opened,
                 (QStringList{"liglob.dat@game_10", "iglob.dat@game_10", "base.dat@game_10", "facil.dat@game_10",
                              "up.dat@game_10", "soldier.dat@game_10", "astore.dat@game_10", "saveinfo.dat@game_10"}));
    }

    void refusedLoads()
    {
        testing::SavedGame game({.slot = 0});
        // Loading with no slot chosen is refused with a critical box titled "Error".
        game.press("sbSavedLoad");
        QCOMPARE(game.boxes.texts(), QStringList{"Please select saved game slot."});
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Error"));
        QCOMPARE(game.boxes.seen[0].icon, QMessageBox::Critical);

        game.chooseSlot(1);
        QVERIFY(writeEnabled(game));
        // Slot 7 holds files but no title: it is listed as empty and never read.
        game.chooseSlot(7);
        QCOMPARE(game.boxes.texts().last(), QStringLiteral("Selected saved game slot is empty."));
        QCOMPARE(game.w->selectedSlot(), QStringLiteral("7"));
        QVERIFY(game.get<QTabWidget>("pcSaved")->isEnabled());
        // The tables of slot 1 must not reach slot 7's files.
        QVERIFY(!writeEnabled(game));
        game.write();
        // The soldier file compared after the attempted write is byte-identical to before.
        QVERIFY(game.slotFile("soldier.dat") == game.slotFileBefore("soldier.dat"));
    }

    void loadSavedGameReloadsWithoutSelection()
    {
        // The default game starts with slot 1 loaded, so the load button reloads that slot without
        // choosing it again.
        testing::SavedGame game;
        auto &table = game.tables().FacilityTypeTable;
        const auto original = table[0].bytes;
        table[0].setPrice(1234);
        // The change is not written: the load asks first, and the player lets it go.
        game.boxes.answerWith(QMessageBox::Discard);
        game.press("sbSavedLoad");
        // The reload restores the facility table's original bytes.
        QVERIFY(table[0].bytes == original);
        // The reload also clears the current row in the soldier, base and alien lists.
        QCOMPARE(game.get<QListWidget>("lbSoldiers")->currentRow(), -1);
        QCOMPARE(game.get<QListWidget>("lbBasesBase")->currentRow(), -1);
        QCOMPARE(game.get<QListWidget>("lbAliens")->currentRow(), -1);
        QVERIFY(writeEnabled(game));
    }

    void shortSoldierFileStopsTheLoad()
    {
        // 68 × 100 + 10 = 6810 bytes: 100 whole soldiers and 10 bytes of the 101st.
        testing::SavedGame game({.prepare = testing::changeFile("game_1/soldier.dat", [](QByteArray &soldiers) {
                                     soldiers.truncate(68 * 100 + 10);
                                 })});
        // The short read gives one message, titled "Skelvane" rather than "Error", and the slot
        // cannot be written.
        QCOMPARE(game.boxes.texts(), QStringList{"Read beyond end of file."});
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Skelvane"));
        QVERIFY(!writeEnabled(game));
        // Bases, facility types and UFOpaedia were read; the soldiers up to the short one.
        QCOMPARE(rows(game, "lbBasesBase"), 8);
        QCOMPARE(rows(game, "lbSoldiers"), 100);
        // No aliens are loaded, because astore.dat comes after soldier.dat in the load order.
        QCOMPARE(rows(game, "lbAliens"), 0);
        // A non-zero UFOpaedia entry 115 shows that up.dat was read before the soldiers.
        QVERIFY(game.tables().UfopaediaTable[115].bytes != decltype(game.tables().UfopaediaTable[0].bytes){});
        // A failed load leaves the saved-game pages as they were.
        QVERIFY(!game.get<QTabWidget>("pcSaved")->isEnabled());
    }

    // Each file one byte short: the load stops at its step; what came before is loaded.
    void eachShortFileStopsAtItsStep_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("bases");
        QTest::addColumn<int>("soldiers");
        QTest::addColumn<int>("aliens");
        QTest::addColumn<bool>("fundsShown");
        // liglob.dat is cut to 3 bytes, short of the 32-bit funds read at its offset 0, so the
        // funds stay unshown. For every other file, the counts are the records loaded before it.
        QTest::newRow("liglob.dat") << "liglob.dat" << 0 << 0 << 0 << false;
        QTest::newRow("iglob.dat") << "iglob.dat" << 0 << 0 << 0 << true;
        // One byte short of 2336 leaves 7 whole bases. In the same way, soldier.dat gives 249
        // soldiers and astore.dat 49 aliens.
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
        testing::SavedGame game({.slot = 2, .prepare = testing::changeFile("game_2/" + file, [&](QByteArray &bytes) {
                                                bytes.truncate(file == "liglob.dat" ? 3 : int(bytes.size()) - 1);
                                            })});
        QCOMPARE(game.boxes.texts(), QStringList{"Read beyond end of file."});
        QVERIFY(!writeEnabled(game));
        QCOMPARE(rows(game, "lbBasesBase"), bases);
        QCOMPARE(rows(game, "lbSoldiers"), soldiers);
        QCOMPARE(rows(game, "lbAliens"), aliens);
        // Nothing read shows as no money, in the system's currency format ("$0.00" on Windows).
        QCOMPARE(game.field("veFunds")->text() != QLocale::system().toCurrencyString(qlonglong(0)), fundsShown);
    }

    void everyLoadStepFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        // Each row injects one errno into one step and names the expected message. EACCES, ENOENT
        // and EMFILE have their own texts; EIO uses the helper's I/O error text.
        QTest::newRow("liglob open") << "liglob.dat" << int(FileStep::Open) << EACCES << "File access denied.";
        QTest::newRow("liglob read") << "liglob.dat" << int(FileStep::Read) << EIO << testing::ioErrorText();
        QTest::newRow("iglob close") << "iglob.dat" << int(FileStep::Close) << EIO << testing::ioErrorText();
        QTest::newRow("base read") << "base.dat" << int(FileStep::Read) << EIO << testing::ioErrorText();
        QTest::newRow("facil open") << "facil.dat" << int(FileStep::Open) << ENOENT
                                    << "The specified file was not found.";
        QTest::newRow("up read") << "up.dat" << int(FileStep::Read) << EIO << testing::ioErrorText();
        QTest::newRow("soldier open") << "soldier.dat" << int(FileStep::Open) << EMFILE << "Too many open files.";
        QTest::newRow("astore read") << "astore.dat" << int(FileStep::Read) << EIO << testing::ioErrorText();
        QTest::newRow("astore close") << "astore.dat" << int(FileStep::Close) << EIO << testing::ioErrorText();
    }
    void everyLoadStepFails()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        QFETCH(int, err);
        QFETCH(QString, message);
        testing::SavedGame game;
        testing::failStep(
            [=](int s, const QString &path) {
                // Only the chosen step of slot 2's file fails. Paths under "skelvane-backups" are
                // excluded, so copies made for backups are not hit.
                return s == step && path.endsWith("game_2/" + file) && !path.contains("skelvane-backups");
            },
            err);
        game.chooseSlot(2);
        // A failing load gives exactly one message, leaves write disabled, and changes no slot
        // file.
        QCOMPARE(game.boxes.texts(), QStringList{message});
        QVERIFY(!writeEnabled(game));
        for (const QString &name : SlotFiles)
            QVERIFY2(game.slotFile(name) == game.slotFileBefore(name), qPrintable(name));
    }

    // Each write step fails in turn: every file of the slot is as it was, the funds'
    // "liglob.dat" too, and the message says so.
    void everyWriteStepFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        // Covers every step kind of the write path: Open, Write, Sync, Rename, Create and Close
        // for single files, and SyncFolder for the slot folder.
        QTest::newRow("liglob open") << "liglob.dat" << int(FileStep::Open);
        QTest::newRow("liglob write") << "liglob.dat" << int(FileStep::Write);
        QTest::newRow("liglob sync") << "liglob.dat" << int(FileStep::Sync);
        QTest::newRow("liglob rename") << "liglob.dat" << int(FileStep::Rename);
        QTest::newRow("iglob create") << "iglob.dat" << int(FileStep::Create);
        QTest::newRow("facil write") << "facil.dat" << int(FileStep::Write);
        QTest::newRow("astore sync") << "astore.dat" << int(FileStep::Sync);
        QTest::newRow("soldier rename") << "soldier.dat" << int(FileStep::Rename);
        QTest::newRow("base close") << "base.dat" << int(FileStep::Close);
        QTest::newRow("up write") << "up.dat" << int(FileStep::Write);
        QTest::newRow("up rename, the last") << "up.dat" << int(FileStep::Rename);
        // The slot folder is flushed once every file is in place, as for its first file.
        QTest::newRow("slot folder flushed") << "liglob.dat" << int(FileStep::SyncFolder);
    }
    void everyWriteStepFails()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        testing::SavedGame game;
        // Making the backups here means the faulting write below exercises only the slot files.
        game.write(); // the run's backups are made by this first write
        // Change every file's table so that a written file can be told from an old one.
        testing::editEverySlotFile(*game.w);
        testing::typeOver(game.field("veFunds"), QStringLiteral("1234567"));

        testing::failStep(
            [=](int s, const QString &path) {
                return s == step && path.endsWith("game_1/" + file) && !path.contains("skelvane-backups");
            },
            EACCES);
        game.write();
        QCOMPARE(game.boxes.texts(), QStringList{"File access denied."});
        // The informative text names the failing file relative to the game folder, followed by
        // "Nothing was changed.".
        QCOMPARE(game.boxes.seen[0].informative, "game_1/" + file + "\nNothing was changed.");
        for (const QString &name : SlotFiles)
            QVERIFY2(game.slotFile(name) == game.slotFileBefore(name), qPrintable(name));
        // Every slot file is as it was, and no temporary file is left in the slot folder.
        QCOMPARE(game.dir.strayFiles("game_1", SlotFiles), QStringList());
        // The window title keeps its trailing asterisk after the failed write.
        QVERIFY(game.w->windowTitle().endsWith(QLatin1String("*")));

        // The write can be repeated once the fault is gone.
        testing::clearFaults();
        // With the fault cleared, the same write succeeds and shows no further box.
        game.write();
        QCOMPARE(game.boxes.seen.size(), 1);
        // Funds are stored as a little-endian 32-bit value at offset 0 of liglob.dat, so 1234567
        // reads back there.
        QCOMPARE(testing::le32(game.slotFile("liglob.dat"), 0), quint32(1234567));
    }
};

// `QTEST_MAIN` supplies `main`. The .moc include is needed because the `Q_OBJECT` class is
// declared in this file.
QTEST_MAIN(TestSlotFiles)
#include "tst_slotfiles.moc"
