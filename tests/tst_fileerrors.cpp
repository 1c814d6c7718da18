// What the file error box tells: the file layer's text, and below it the file it
// concerns as the program names it in the game folder. A patch of the executable
// that would reach past its end is refused before anything is written.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "core/GameFolder.h"
#include "window/TAMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using skel::FileStep;

namespace {

constexpr std::time_t kNow = 1765572185;
const QString kExe = QStringLiteral("UFO Defense.exe");

// The run's backup folder, as the program names it with the clock fixed at kNow.
QString backupRun()
{
    return QStringLiteral("skelvane-backups/") +
           QDateTime::fromSecsSinceEpoch(kNow).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

// The commands that reach the game's files, each as a person starts it.
enum class Command { Startup, SlotLoad, SlotWrite, FixedWrite, BaseTemplate, UfopaediaTemplate };

void run(Command command, TAMain &w)
{
    switch (command) {
    case Command::Startup:
        return;
    case Command::SlotLoad:
        testing::chooseSlot(w, 2);
        return;
    case Command::SlotWrite:
        testing::editEverySlotFile(w);
        testing::press(&w, QStringLiteral("sbSavedWrite"));
        return;
    case Command::FixedWrite:
        w.fixedTables().CraftTable[0].setFuel(w.fixedTables().CraftTable[0].fuel() ^ 1);
        w.fixedTables().ObjectTable[0].setWeight(w.fixedTables().ObjectTable[0].weight() ^ 1);
        testing::press(&w, QStringLiteral("sbFixedWrite"));
        return;
    case Command::BaseTemplate:
        testing::press(&w, QStringLiteral("sbSaveTemplateBase"));
        return;
    case Command::UfopaediaTemplate:
        testing::press(&w, QStringLiteral("sbSaveTemplateUP"));
        return;
    }
}

QMap<QString, QByteArray> gameFiles(const testing::GameDir &dir)
{
    QMap<QString, QByteArray> files = testing::snapshot(dir.path());
    for (const QString &key : files.keys()) {
        if (key.startsWith(QLatin1String("skelvane-backups")))
            files.remove(key);
    }
    return files;
}

} // namespace

class TestFileErrors : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        skel::GameFolder::setClock([] { return kNow; });
    }
    void cleanup()
    {
        testing::clearFaults();
        skel::GameFolder::setClock({});
    }

    void boxNamesTheFile_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("file"); // the failing file, relative to the game folder
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        const QString backup = backupRun();
        QTest::newRow("start-up, slot title")
            << int(Command::Startup) << int(FileStep::Open) << "game_3/saveinfo.dat" << EACCES << "File access denied.";
        QTest::newRow("start-up, executable")
            << int(Command::Startup) << int(FileStep::Seek) << kExe << EIO << testing::ioErrorText();
        QTest::newRow("start-up, object file") << int(Command::Startup) << int(FileStep::Read) << "geodata/obdata.dat"
                                               << int(skel::ShortRead) << "Read beyond end of file.";
        QTest::newRow("slot load") << int(Command::SlotLoad) << int(FileStep::Open) << "game_2/base.dat" << ENOENT
                                   << "The specified file was not found.";
        QTest::newRow("slot write, funds")
            << int(Command::SlotWrite) << int(FileStep::Write) << "game_2/liglob.dat" << EIO << testing::ioErrorText();
        QTest::newRow("slot write, recreated file")
            << int(Command::SlotWrite) << int(FileStep::Rename) << "game_2/up.dat" << ENOSPC << "Disk full.";
        QTest::newRow("slot write, backup") << int(Command::SlotWrite) << int(FileStep::Create)
                                            << backup + "/game_2/liglob.dat" << ENOSPC << "Disk full.";
        QTest::newRow("slot write, backup folder")
            << int(Command::SlotWrite) << int(FileStep::MakeFolder) << backup << EROFS << "File access denied.";
        QTest::newRow("fixed write, object file")
            << int(Command::FixedWrite) << int(FileStep::Sync) << "geodata/obdata.dat" << EIO << testing::ioErrorText();
        QTest::newRow("fixed write, reading the executable")
            << int(Command::FixedWrite) << int(FileStep::Read) << kExe << EIO << testing::ioErrorText();
        QTest::newRow("fixed write, executable read-only")
            << int(Command::FixedWrite) << int(FileStep::OpenToWrite) << kExe << EROFS << "File access denied.";
        QTest::newRow("base template, slot file")
            << int(Command::BaseTemplate) << int(FileStep::Read) << "game_2/base.dat" << EIO << testing::ioErrorText();
        QTest::newRow("UFOpaedia template, executable")
            << int(Command::UfopaediaTemplate) << int(FileStep::Open) << kExe << EPERM << "File access denied.";
    }
    void boxNamesTheFile()
    {
        QFETCH(int, command);
        QFETCH(int, step);
        QFETCH(QString, file);
        QFETCH(int, err);
        QFETCH(QString, message);
        testing::GameDir dir;
        dir.makeSample();
        const auto fail = [&] {
            testing::failStep(
                [&](int s, const QString &path) {
                    // A game file's backup has the game file's name at its end: tell them apart.
                    return s == step && path.endsWith(QLatin1Char('/') + file) &&
                           (file.startsWith(QLatin1String("skelvane-backups")) || !path.contains("skelvane-backups"));
                },
                err);
        };
        testing::BoxAnswerer boxes(QMessageBox::Yes);
        if (Command(command) == Command::Startup)
            fail();
        auto w = testing::makeWindow(&boxes);
        if (Command(command) != Command::Startup) {
            if (Command(command) != Command::SlotLoad)
                testing::chooseSlot(*w, 2);
            fail();
            run(Command(command), *w);
        }
        QCOMPARE(boxes.seen.isEmpty() ? QString() : boxes.seen.last().text, message);
        QCOMPARE(boxes.seen.last().title, QStringLiteral("Skelvane"));
        // A write says, below the file, what became of the game's files.
        const bool write = Command(command) != Command::Startup && Command(command) != Command::SlotLoad;
        QCOMPARE(boxes.seen.last().informative, write ? file + QStringLiteral("\nNothing was changed.") : file);
    }

    // The box names the file as the program found it in the game folder: with the
    // case it has there, and by its own name when its folder is a link.
    void boxNamesTheFileAsFound_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("name");
        QTest::newRow("upper-case names") << false << "GAME_2/SOLDIER.DAT";
        QTest::newRow("slot folder linked from elsewhere") << true << "game_2/soldier.dat";
    }
    void boxNamesTheFileAsFound()
    {
        QFETCH(bool, linked);
        QFETCH(QString, name);
        testing::GameDir dir;
        dir.makeSample();
        QTemporaryDir elsewhere;
        if (linked) {
            QVERIFY(QDir().rename(dir.file("game_2"), elsewhere.filePath("saves")));
            QCOMPARE(::symlink(QFile::encodeName(elsewhere.filePath("saves")).constData(),
                               QFile::encodeName(dir.file("game_2")).constData()),
                     0);
        } else {
            QVERIFY(QDir().rename(dir.file("game_2/soldier.dat"), dir.file("game_2/SOLDIER.DAT")));
            QVERIFY(QDir().rename(dir.file("game_2"), dir.file("GAME_2")));
        }
        testing::failStep(
            [](int s, const QString &path) {
                return s == int(FileStep::Open) && path.endsWith("soldier.dat", Qt::CaseInsensitive);
            },
            EIO);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 2);
        QCOMPARE(boxes.texts(), QStringList{testing::ioErrorText()});
        QCOMPARE(boxes.seen[0].informative, name);
    }

    // The backups' disk fills up part-way through a write: the backup of "soldier.dat"
    // fails at a step of its copy. No file of the slot changes, no half copy stays, and
    // once there is room again the next write completes with every backup the file as
    // the run found it.
    void backupDiskFullPartWay_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("writing the copy") << int(FileStep::Write);
        QTest::newRow("flushing the copy") << int(FileStep::Sync);
        QTest::newRow("naming the copy") << int(FileStep::Rename);
    }
    void backupDiskFullPartWay()
    {
        QFETCH(int, step);
        testing::GameDir dir;
        dir.makeSample();
        const auto before = gameFiles(dir);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 2);
        const QString soldierBackup = backupRun() + "/game_2/soldier.dat";
        testing::failStep([&](int s, const QString &path) { return s == step && path.endsWith(soldierBackup); },
                          ENOSPC);
        run(Command::SlotWrite, *w);
        QCOMPARE(boxes.texts(), QStringList{"Disk full."});
        QCOMPARE(boxes.seen[0].informative, soldierBackup + QStringLiteral("\nNothing was changed."));
        QVERIFY(gameFiles(dir) == before);
        QVERIFY(!dir.exists(soldierBackup));
        QCOMPARE(dir.strayFiles(backupRun() + "/game_2", {"liglob.dat", "iglob.dat", "facil.dat", "astore.dat"}),
                 QStringList());

        testing::clearFaults();
        boxes.seen.clear();
        testing::press(w.get(), QStringLiteral("sbSavedWrite"));
        QCOMPARE(boxes.texts(), QStringList());
        const auto backups = testing::filesBelow(dir.file(backupRun()));
        for (const char *name :
             {"liglob.dat", "iglob.dat", "facil.dat", "astore.dat", "soldier.dat", "base.dat", "up.dat"})
            QVERIFY2(backups.value(QStringLiteral("game_2/") + name) == before[QStringLiteral("game_2/") + name], name);
        QCOMPARE(backups.size(), 7);
        QVERIFY(dir.read("game_2/soldier.dat") != before["game_2/soldier.dat"]);
        QVERIFY(dir.read("game_2/up.dat") != before["game_2/up.dat"]);
    }

    // A file where the backups' folder should be (like a link there, which could lead out
    // of the game) stops every write with a message that names it; nothing is written.
    void backupFolderThatIsAFile()
    {
        testing::GameDir dir;
        dir.makeSample();
        dir.write("skelvane-backups", "notes");
        const auto before = gameFiles(dir);
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 1);
        run(Command::SlotWrite, *w);
        run(Command::FixedWrite, *w);
        QCOMPARE(boxes.texts(), (QStringList{"File access denied.", "File access denied."}));
        QCOMPARE(boxes.seen[0].informative, QStringLiteral("skelvane-backups\nNothing was changed."));
        QCOMPARE(boxes.seen[1].informative, QStringLiteral("skelvane-backups\nNothing was changed."));
        QCOMPARE(gameFiles(dir), before);
    }

    // Every patch of the executable checks its length first: a region that does not
    // lie wholly inside the file refuses the command before a backup or a write.
    void patchPastTheEndOfTheExecutable_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("size");      // the executable's length when the command runs
        QTest::addColumn<bool>("cutLater"); // cut to that length after the start-up load
        QTest::addColumn<bool>("refused");
        QTest::newRow("fixed write, cut inside the alien statistics")
            << int(Command::FixedWrite) << 480000 << true << true;
        QTest::newRow("fixed write, cut one byte short") << int(Command::FixedWrite) << 481430 << true << true;
        QTest::newRow("fixed write, ending with the alien statistics")
            << int(Command::FixedWrite) << 481431 << true << false;
        QTest::newRow("UFOpaedia template, 460,000 bytes")
            << int(Command::UfopaediaTemplate) << 460000 << false << true;
        QTest::newRow("UFOpaedia template, one byte short")
            << int(Command::UfopaediaTemplate) << 472927 << false << true;
        QTest::newRow("base template, ending inside the template")
            << int(Command::BaseTemplate) << 455300 << false << true;
        QTest::newRow("base template, 460,000 bytes") << int(Command::BaseTemplate) << 460000 << false << false;
    }
    void patchPastTheEndOfTheExecutable()
    {
        QFETCH(int, command);
        QFETCH(int, size);
        QFETCH(bool, cutLater);
        QFETCH(bool, refused);
        testing::GameDir dir;
        dir.makeSample();
        if (!cutLater)
            QVERIFY(QFile::resize(dir.file(kExe), size));
        testing::BoxAnswerer boxes(QMessageBox::Yes);
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 2);
        if (cutLater)
            QVERIFY(QFile::resize(dir.file(kExe), size));
        boxes.seen.clear();
        const auto before = gameFiles(dir);
        run(Command(command), *w);

        const QByteArray exe = dir.read(kExe);
        QCOMPARE(exe.size(), size);
        const QStringList runs =
            QDir(dir.file("skelvane-backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (!refused) {
            QVERIFY(exe != before[kExe]);
            QCOMPARE(runs.size(), 1);
            return;
        }
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Read beyond end of file."));
        QCOMPARE(boxes.seen.last().informative, kExe + QStringLiteral("\nNothing was changed."));
        QCOMPARE(gameFiles(dir), before);
        QCOMPARE(runs, QStringList());
    }
};

QTEST_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
