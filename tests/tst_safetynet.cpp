// What protects the player's files: a backup before the first overwrite of each
// file in a run, writes that leave every file wholly old or wholly new, game
// files found whatever their case, and the notice about the executable's edition.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "core/GameFolder.h"
#include "window/TAMain.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

using skel::FileStep;

namespace {

const QStringList kWritten = {"liglob.dat",  "iglob.dat", "facil.dat", "astore.dat",
                              "soldier.dat", "base.dat",  "up.dat"};

QStringList backupFolders(const testing::GameDir &dir)
{
    return QDir(dir.file("skelvane-backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSafetyNet : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        testing::clearFaults();
        skel::GameFolder::setClock({});
    }

    void firstWriteOfARunBacksUpEachFileOnce()
    {
        testing::GameDir dir;
        dir.makeSample();
        const auto before = testing::snapshot(dir.path());
        skel::GameFolder::setClock([] { return std::time_t(1765572185); });
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 3);
        testing::editEverySlotFile(*w);
        testing::press(w.get(), "sbSavedWrite");
        w->fixedTables().ObjectTable[0].setWeight(9);
        testing::press(w.get(), "sbFixedWrite");

        QCOMPARE(backupFolders(dir).size(), 1);
        const QString backup = "skelvane-backups/" + backupFolders(dir).first();
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$")
                     .match(backupFolders(dir).first())
                     .hasMatch(),
                 qPrintable(backup));
        QStringList expected;
        for (const QString &name : kWritten)
            expected << "game_3/" + name;
        expected << "UFO Defense.exe"
                 << "geodata/obdata.dat";
        QStringList kept = testing::snapshot(dir.file(backup)).keys();
        std::sort(expected.begin(), expected.end());
        QCOMPARE(kept, expected);
        for (const QString &file : expected)
            QVERIFY2(dir.read(backup + "/" + file) == before[file], qPrintable(file));

        // A second write of the run copies nothing again: the backups stay the originals.
        testing::editEverySlotFile(*w);
        testing::press(w.get(), "sbSavedWrite");
        testing::press(w.get(), "sbFixedWrite");
        QCOMPARE(backupFolders(dir).size(), 1);
        for (const QString &file : expected)
            QVERIFY2(dir.read(backup + "/" + file) == before[file], qPrintable(file));
    }

    // A backup has the permission bits of the file it copies, whatever the umask.
    void backupsKeepPermissions()
    {
        testing::GameDir dir;
        dir.makeSample();
        const QMap<QString, int> modes = {{"game_1/soldier.dat", 0600},
                                          {"game_1/liglob.dat", 0640},
                                          {"UFO Defense.exe", 0755},
                                          {"geodata/obdata.dat", 0444}};
        for (auto it = modes.begin(); it != modes.end(); ++it)
            QCOMPARE(::chmod(QFile::encodeName(dir.file(it.key())).constData(), mode_t(it.value())), 0);
        auto w = testing::makeWindow();
        testing::chooseSlot(*w, 1);
        testing::editEverySlotFile(*w);
        testing::press(w.get(), "sbSavedWrite");
        testing::press(w.get(), "sbFixedWrite");
        const QString backup = "skelvane-backups/" + backupFolders(dir).value(0) + "/";
        for (auto it = modes.begin(); it != modes.end(); ++it) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(dir.file(backup + it.key())).constData(), &st), 0);
            QVERIFY2(int(st.st_mode & 07777) == it.value(), qPrintable(it.key()));
        }
    }

    // A file far larger than the memory the program may use is backed up all the
    // same, block by block, and its holes stay holes.
    void backupOfAFileLargerThanMemory()
    {
        constexpr qint64 size = qint64(384) << 20;
        constexpr int limitMiB = 128;
        testing::GameDir dir;
        QFile big(dir.file("UFO Defense.exe"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(size));
        const QList<qint64> marks = {0, size / 2 + 3, size - 7};
        for (qint64 at : marks) {
            big.seek(at);
            big.write("mark", 4);
        }
        big.close();

        // The most memory a backup held, in KiB.
        const auto backUp = [&](const QString &file) -> qint64 {
            QProcess child;
            child.start(QStringLiteral(SKELVANE_BACKUP_CHILD_BIN), {dir.path(), file, QString::number(limitMiB)});
            if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                qWarning("%s", child.readAllStandardError().constData());
                return -1;
            }
            return child.readAllStandardOutput().trimmed().toLongLong();
        };
        const qint64 peakKiB = backUp(QStringLiteral("UFO Defense.exe"));
        QVERIFY(peakKiB > 0);
        // The same for a small file, for what the process needs anyway (far more with a sanitizer).
        dir.write("geodata/obdata.dat", testing::randomBytes(4320, 2));
        const qint64 baseKiB = backUp(QStringLiteral("geodata/obdata.dat"));
        QVERIFY(baseKiB > 0);
        QVERIFY2(peakKiB - baseKiB < 32 * 1024, qPrintable(QStringLiteral("%1 KiB, %2 KiB").arg(peakKiB).arg(baseKiB)));

        const QString copy = dir.file("skelvane-backups/" + backupFolders(dir).value(0) + "/UFO Defense.exe");
        QCOMPARE(QFileInfo(copy).size(), size);
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        for (qint64 at : marks) {
            kept.seek(at);
            QCOMPARE(kept.read(4), QByteArray("mark"));
        }
        kept.seek(size / 4);
        QCOMPARE(kept.read(4096), QByteArray(4096, '\0'));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        QVERIFY2(qint64(st.st_blocks) * 512 < (qint64(16) << 20), qPrintable(QString::number(st.st_blocks)));
    }

    void runsInTheSameSecondGetTheirOwnFolders()
    {
        testing::GameDir dir;
        dir.makeSample();
        skel::GameFolder::setClock([] { return std::time_t(1765572185); });
        for (int run = 0; run < 3; ++run) {
            auto w = testing::makeWindow();
            testing::press(w.get(), "sbFixedWrite");
        }
        const QStringList folders = backupFolders(dir);
        QCOMPARE(folders.size(), 3);
        QCOMPARE(folders[1], folders[0] + "-2");
        QCOMPARE(folders[2], folders[0] + "-3");
    }

    void failingBackupStopsTheWrite_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("inBackupFolder");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        QTest::newRow("reading the original") << int(FileStep::Read) << false << EIO << testing::ioErrorText();
        QTest::newRow("creating the copy") << int(FileStep::Create) << true << ENOSPC << "Disk full.";
        QTest::newRow("writing the copy") << int(FileStep::Write) << true << ENOSPC << "Disk full.";
        QTest::newRow("moving the copy in place") << int(FileStep::Rename) << true << EACCES << "File access denied.";
    }
    void failingBackupStopsTheWrite()
    {
        QFETCH(int, step);
        QFETCH(bool, inBackupFolder);
        QFETCH(int, err);
        QFETCH(QString, message);
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray liglob = dir.read("game_1/liglob.dat");
        const QByteArray exe = dir.read("UFO Defense.exe");
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        testing::chooseSlot(*w, 1);
        testing::editEverySlotFile(*w);
        testing::failStep(
            [=](int s, const QString &path) {
                return s == step && path.contains("skelvane-backups") == inBackupFolder && path.endsWith("liglob.dat");
            },
            err);
        testing::press(w.get(), "sbSavedWrite");
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Skelvane"));
        QVERIFY(dir.read("game_1/liglob.dat") == liglob);
        QCOMPARE(dir.strayFiles("game_1", kWritten + QStringList{"saveinfo.dat"}), QStringList());

        // The executable's backup failing stops the fixed write before it patches anything.
        testing::failStep(
            [](int s, const QString &path) { return s == int(FileStep::Create) && path.contains("skelvane-backups"); },
            ENOSPC);
        testing::press(w.get(), "sbFixedWrite");
        QCOMPARE(boxes.texts().last(), QStringLiteral("Disk full."));
        QVERIFY(dir.read("UFO Defense.exe") == exe);
    }

    // The k-th file step of a write (backups included) fails, for every k: every
    // file it writes is then as it was, and no temporary file is left anywhere.
    void everyStepOfAWriteLeavesWholeFiles_data()
    {
        QTest::addColumn<bool>("slotWrite");
        QTest::newRow("slot write") << true;
        QTest::newRow("fixed-data write") << false;
    }
    void everyStepOfAWriteLeavesWholeFiles()
    {
        QFETCH(bool, slotWrite);
        QStringList targets;
        for (const QString &name : kWritten)
            targets << "game_2/" + name;
        if (!slotWrite)
            targets = QStringList{"UFO Defense.exe", "geodata/obdata.dat"};
        const auto edit = [slotWrite](TAMain &w) {
            if (slotWrite) {
                testing::chooseSlot(w, 2);
                testing::editEverySlotFile(w);
            } else {
                w.fixedTables().CraftTable[0].setFuel(777);
                w.fixedTables().ObjectTable[5].setWeight(3);
            }
        };
        const char *button = slotWrite ? "sbSavedWrite" : "sbFixedWrite";

        QTemporaryDir sample;
        QProcess::execute(QStringLiteral(SKELVANE_SAMPLE_BIN), {sample.path()});
        QStringList needed = {"UFO Defense.exe", "geodata/obdata.dat", "game_2/saveinfo.dat"};
        for (const QString &name : kWritten)
            needed << "game_2/" + name;
        // Copying the sample is much quicker than making it for every step.
        const auto fill = [&](const testing::GameDir &dir) {
            for (const QString &file : needed) {
                QFile f(sample.filePath(file));
                QVERIFY(f.open(QIODevice::ReadOnly));
                dir.write(file, f.readAll());
            }
        };
        QMap<QString, QByteArray> old;
        QMap<QString, QByteArray> fresh;
        {
            testing::GameDir reference;
            fill(reference);
            for (const QString &file : targets)
                old[file] = reference.read(file);
            auto w = testing::makeWindow();
            edit(*w);
            testing::press(w.get(), button);
            for (const QString &file : targets)
                fresh[file] = reference.read(file);
        }
        for (int failing = 1;; ++failing) {
            testing::GameDir dir;
            fill(dir);
            testing::BoxAnswerer boxes;
            auto w = testing::makeWindow(&boxes);
            edit(*w);
            int count = 0;
            skel::setFaultHook(
                [&](skel::FileStep, const std::filesystem::path &) { return ++count == failing ? EIO : 0; });
            testing::press(w.get(), button);
            testing::clearFaults();
            for (const QString &path : testing::snapshot(dir.path()).keys())
                QVERIFY2(!path.contains(".skelvane-"), qPrintable(path));
            const bool written = boxes.seen.isEmpty();
            for (const QString &file : targets) {
                const QByteArray now = dir.read(file);
                QVERIFY2(now == (written ? fresh[file] : old[file]),
                         qPrintable(QStringLiteral("step %1, %2").arg(failing).arg(file)));
            }
            if (written)
                break; // the write got through: every step has been failed once
            QCOMPARE(boxes.texts(), QStringList{testing::ioErrorText()});
            QVERIFY2(boxes.seen[0].informative.endsWith(QLatin1String("\nNothing was changed.")),
                     qPrintable(boxes.seen[0].informative));
        }
    }

    void upperCaseGameFolder()
    {
        testing::GameDir dir;
        dir.makeSample();
        QDir root(dir.path());
        QVERIFY(root.rename("UFO Defense.exe", "UFO DEFENSE.EXE"));
        QVERIFY(root.rename("geodata/obdata.dat", "geodata/OBDATA.DAT"));
        QVERIFY(root.rename("geodata", "GEODATA"));
        for (const QString &name : kWritten + QStringList{"saveinfo.dat"})
            QVERIFY(root.rename("game_1/" + name, "game_1/" + name.toUpper()));
        QVERIFY(root.rename("game_1", "GAME_1"));
        const auto before = testing::snapshot(dir.path());

        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QVERIFY(!w->startupAborted());
        QCOMPARE(testing::child<QComboBox>(w.get(), "cbSavedGame")->itemText(0),
                 QStringLiteral("Game 1: Operation Nightfall"));
        QCOMPARE(testing::child<QListWidget>(w.get(), "lbWeapons")->count(), 18);
        testing::chooseSlot(*w, 1);
        QCOMPARE(boxes.texts(), QStringList());
        testing::editEverySlotFile(*w);
        w->fixedTables().ObjectTable[0].setWeight(9);
        testing::press(w.get(), "sbSavedWrite");
        testing::press(w.get(), "sbFixedWrite");
        QCOMPARE(boxes.texts(), QStringList());

        const auto after = testing::snapshot(dir.path());
        QStringList gameFiles;
        for (const QString &path : after.keys()) {
            if (!path.startsWith("skelvane-backups/"))
                gameFiles << path;
        }
        QCOMPARE(gameFiles, before.keys());
        for (const QString &name : kWritten.mid(1)) // the funds were not edited
            QVERIFY2(after["GAME_1/" + name.toUpper()] != before["GAME_1/" + name.toUpper()], qPrintable(name));
        QCOMPARE(quint8(after["GEODATA/OBDATA.DAT"][43]), quint8(9));
        const QString backup = "skelvane-backups/" + backupFolders(dir).first() + "/";
        QVERIFY(after[backup + "GAME_1/SOLDIER.DAT"] == before["GAME_1/SOLDIER.DAT"]);
    }

    void exactNameWinsOverOtherCases()
    {
        testing::GameDir dir;
        dir.write("game_1/Base.dat", "B");
        dir.write("game_1/BASE.DAT", "C");
        skel::GameFolder folder(dir.path().toStdString());
        QCOMPARE(QString::fromStdString(folder.file("game_1/base.dat").filename().string()),
                 QStringLiteral("BASE.DAT"));
        dir.write("game_1/base.dat", "A");
        QCOMPARE(QString::fromStdString(folder.file("game_1/base.dat").filename().string()),
                 QStringLiteral("base.dat"));
        QCOMPARE(QString::fromStdString(folder.file("game_2/base.dat").string()), dir.file("game_2/base.dat"));
    }

    void editionNotice_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("warned");
        QTest::newRow("the expected edition") << 495616 << false;
        QTest::newRow("another edition") << 600000 << true;
    }
    void editionNotice()
    {
        QFETCH(int, size);
        QFETCH(bool, warned);
        testing::GameDir dir;
        dir.write("UFO Defense.exe", testing::randomBytes(size, 3));
        dir.write("geodata/obdata.dat", testing::randomBytes(4320, 4));
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QCOMPARE(boxes.texts(), QStringList());
        const QString text = testing::child<QLabel>(w.get(), "lExeEdition")->text();
        QVERIFY2(text.contains(QLocale::system().toString(size) + " bytes"), qPrintable(text));
        QCOMPARE(text.contains("This executable is not the expected edition: its tables may lie elsewhere. Check "
                               "before writing."),
                 warned);
        QCOMPARE(text.contains("color:"), warned);
        QVERIFY(testing::child<QToolButton>(w.get(), "sbFixedWrite")->isEnabled());
    }

    // A writer killed at random moments leaves every file of the slot wholly old
    // or wholly new.
    void killedWriterLeavesWholeFiles()
    {
        testing::GameDir dir;
        dir.makeSample();
        QMap<QString, QByteArray> original;
        for (const QString &name : kWritten)
            original[name] = dir.read("game_1/" + name);
        const auto versions = [&](const QString &name) {
            QList<QByteArray> out{original[name]};
            for (char marker : {'\x01', '\x02'}) {
                QByteArray v = original[name];
                if (name == "liglob.dat")
                    v.replace(0, 4, QByteArray("\0\0\0\0", 4)), v[0] = marker;
                else
                    v[1] = marker;
                out << v;
            }
            return out;
        };
        QRandomGenerator rng(20261212);
        for (int round = 0; round < 12; ++round) {
            QProcess child;
            child.start(QStringLiteral(SKELVANE_SLOT_WRITER_BIN), {dir.path(), QStringLiteral("1")});
            QVERIFY(child.waitForReadyRead(10000));
            QTest::qWait(int(rng.bounded(5, 60)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            for (const QString &name : kWritten) {
                const QByteArray now = dir.read("game_1/" + name);
                QVERIFY2(versions(name).contains(now), qPrintable(QStringLiteral("round %1, %2").arg(round).arg(name)));
            }
        }
    }
};

QTEST_MAIN(TestSafetyNet)
#include "tst_safetynet.moc"
