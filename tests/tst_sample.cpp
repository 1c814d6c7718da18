// The sample generator as a program: its command line, the real-campaign slot of the Gold
// sample, the DOS edition's folder, and the same bytes on every run. The editor is not
// involved: these check the bytes the generator leaves on disk.

#include "TestSupport.h"

#include "core/BaseRecord.h"
#include "core/SoldierRecords.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace {

template <typename Record> Record recordAt(const QByteArray &file, int index)
{
    Record r;
    const qsizetype offset = qsizetype(index) * qsizetype(Record::Size);
    // A file too short for the record fails the test instead of reading past its end. The caller
    // still gets a default-constructed record, so its own checks go on and may report further
    // failures.
    if (offset + qsizetype(Record::Size) > file.size()) {
        QTest::qFail(qPrintable(QStringLiteral("record %1 lies past the end of its file").arg(index)), __FILE__,
                     __LINE__);
        return r;
    }
    // Raw bytes go straight into the record's byte array, so `bytes` must hold exactly
    // `Record::Size` one-byte elements.
    std::copy_n(file.constData() + offset, Record::Size, reinterpret_cast<char *>(r.bytes.data()));
    return r;
}

// Every file and folder below `folder`, relative to it.
QStringList entriesBelow(const QString &folder)
{
    QStringList entries;
    // `Hidden` counts dot-files as well, and `Subdirectories` walks nested folders. An entry comes
    // back as a path such as "UFOEXE/GEOSCAPE.EXE".
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // Sorting lets callers compare against a fixed list whatever order the file system returns.
    entries.sort();
    return entries;
}

// Returns the paths that change under `toUpper()`, so an empty result means every name is already
// upper case. Digits and underscores do not change, so "GAME_4" passes.
QStringList notUpperCase(const QStringList &paths)
{
    QStringList lower;
    for (const QString &path : paths)
        if (path != path.toUpper())
            lower << path;
    return lower;
}

// Callers check only that the output starts with this line, so more usage text may follow it.
const QByteArray kUsage = "usage: skelvane-sample [--dos] DIR\n";

} // namespace

// Each slot runs the generator as a separate process through the testing helpers and inspects only
// what it writes to disk.
class TestSample : public QObject {
    Q_OBJECT

private slots:
    // --help prints the usage and exits; anything it cannot read is refused with the usage on
    // standard error. Neither writes anything (once, "--help" became a game folder's name).
    void commandLine_data()
    {
        // The expected exit code is 0 when help is asked for and 2 when the arguments are refused.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("--help") << QStringList{"--help"} << 0;
        QTest::newRow("-h") << QStringList{"-h"} << 0;
        // Help takes precedence over a folder argument: exit 0 and nothing written.
        QTest::newRow("--help beside a folder") << QStringList{"--help", "game"} << 0;
        QTest::newRow("no argument") << QStringList{} << 2;
        QTest::newRow("--dos without a folder") << QStringList{"--dos"} << 2;
        QTest::newRow("a folder that starts with a dash") << QStringList{"-game"} << 2;
        QTest::newRow("--dos and a folder that starts with a dash") << QStringList{"--dos", "-game"} << 2;
        QTest::newRow("an unknown option") << QStringList{"--gold", "game"} << 2;
        // Help does not cover an unknown option beside it: the whole command line is refused with
        // 2.
        QTest::newRow("an unknown option beside --help") << QStringList{"--help", "--gold"} << 2;
        QTest::newRow("two folders") << QStringList{"game", "other"} << 2;
        QTest::newRow("an empty folder name") << QStringList{""} << 2;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        testing::GameDir dir; // the current folder, where a relative folder would be written
        const testing::GeneratorRun run = testing::runSampleGenerator(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // The usage goes to standard output for help (exit 0) and to standard error for a refusal.
        // The other stream must stay completely empty.
        const QByteArray &usage = exitCode == 0 ? run.out : run.err;
        const QByteArray &other = exitCode == 0 ? run.err : run.out;
        QVERIFY2(usage.startsWith(kUsage), usage.constData());
        QVERIFY(usage.contains("--dos"));
        QCOMPARE(other, QByteArray());
        // The folder's listing must be empty, so no run in the table may create a file or folder.
        QCOMPARE(entriesBelow(dir.path()), QStringList());
    }

    // Slot 4 of the Gold sample is shaped as a real campaign saved by the DOS edition.
    void realCampaignSlot()
    {
        testing::GameDir dir;
        dir.makeSample();
        // Only folders are listed, without "." and "..".
        QStringList folders = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        folders.sort();
        // The sort is case-sensitive, and 'G' sorts before 'g'. That is why "GAME_4" comes ahead
        // of the lower-case slots.
        QCOMPARE(folders, (QStringList{"GAME_4", "game_1", "game_2", "game_3", "game_7", "geodata"}));

        const QStringList files = QDir(dir.file("GAME_4")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The DOS-style slot holds 27 entries, none with a lower-case letter.
        QCOMPARE(files.size(), 27);
        QCOMPARE(notUpperCase(files), QStringList());
        // Each size equals a record count times a record size: 17000 = 250 soldiers of 68 bytes,
        // 2336 = 8 bases of 292 bytes, 600 = 50 contained aliens of 12 bytes.
        const QMap<QString, int> sizes{{"SAVEINFO.DAT", 40},   {"LIGLOB.DAT", 148}, {"IGLOB.DAT", 60},
                                       {"BASE.DAT", 2336},     {"FACIL.DAT", 272},  {"UP.DAT", 1392},
                                       {"SOLDIER.DAT", 17000}, {"ASTORE.DAT", 600}};
        for (auto it = sizes.begin(); it != sizes.end(); ++it)
            QVERIFY2(QFileInfo(dir.file("GAME_4/" + it.key())).size() == it.value(), qPrintable(it.key()));
        // These files are checked only for being non-empty.
        for (const QString &name : QStringList{"CRAFT.DAT", "LOC.DAT", "RESEARCH.DAT", "PRODUCT.DAT", "TRANSFER.DAT"})
            QVERIFY2(QFileInfo(dir.file("GAME_4/" + name)).size() > 0, qPrintable(name));
        // Bytes 2 to 26 hold the title. The 25-byte literal is 24 characters plus the terminating
        // NUL, so the NUL is checked too.
        QCOMPARE(dir.read("GAME_4/SAVEINFO.DAT").mid(2, 25), QByteArray("Real campaign (DOS save)\0", 25));

        // Bases 1 to 4 in use: empty squares carry 255 days, some squares are being built.
        const QByteArray bases = dir.read("GAME_4/BASE.DAT");
        // Counts occupied squares with construction days still left, across the four used bases.
        int building = 0;
        for (int n = 0; n < 4; ++n) {
            const auto base = recordAt<skel::BaseRecord>(bases, n);
            QCOMPARE(int(base.inactive()), 0);
            // A used base must have a non-zero first byte.
            QVERIFY(base.bytes[0] != 0);
            for (int cell = 0; cell < skel::BaseRecord::CellCount; ++cell) {
                if (base.facility(cell) == skel::BaseRecord::EmptyCell)
                    QVERIFY2(base.constructionDays(cell) == 255,
                             qPrintable(QString("base %1 cell %2").arg(n + 1).arg(cell)));
                else if (base.constructionDays(cell) > 0)
                    ++building;
            }
        }
        // At least one square must be under construction somewhere in the four bases.
        QVERIFY(building > 0);
        // Bases 5 to 8 unused, as the game keeps them: all zero but the inactive byte.
        for (int n = 4; n < 8; ++n) {
            auto base = recordAt<skel::BaseRecord>(bases, n);
            QCOMPARE(int(base.inactive()), 1);
            // Setting the inactive byte to 0 before comparing proves that every other byte equals
            // a default-constructed record.
            base.setInactive(0);
            QVERIFY2(base.bytes == skel::BaseRecord().bytes, qPrintable(QString("base %1").arg(n + 1)));
        }

        // A roster with losses (no rank, name kept), then unused records (no rank, no name).
        const QByteArray soldiers = dir.read("GAME_4/SOLDIER.DAT");
        // Each record is sorted into one group: named with a rank counts as alive, named with
        // `NoRank` as dead, unnamed as unused.
        int alive = 0, dead = 0, unused = 0;
        for (int n = 0; n < 250; ++n) {
            const auto s = recordAt<skel::SoldierRecord>(soldiers, n);
            const bool named = s.bytes[skel::SoldierRecord::NameOffset] != 0;
            // A record counts as unnamed when the first byte of its name is 0. Its whole name must
            // then be zeros and its rank `NoRank`.
            if (!named) {
                QCOMPARE(s.rank(), skel::SoldierRecord::NoRank);
                const auto name = s.bytes.begin() + skel::SoldierRecord::NameOffset;
                QVERIFY(std::all_of(name, name + skel::SoldierRecord::NameLength, [](auto b) { return b == 0; }));
                ++unused;
                continue;
            }
            // Once an unused record has been seen, a named one after it fails. The roster must be
            // one unbroken run from record 1.
            QVERIFY2(unused == 0, qPrintable(QString("soldier %1 after the roster's end").arg(n + 1)));
            if (s.rank() == skel::SoldierRecord::NoRank) {
                ++dead;
            } else {
                // Each live soldier's initial bravery lies in 5 to 9.
                QVERIFY2(s.initBravery() >= 5 && s.initBravery() <= 9, qPrintable(QString("soldier %1").arg(n + 1)));
                ++alive;
            }
        }
        // The roster needs at least two losses, more living soldiers than dead ones, and at least
        // one free record.
        QVERIFY(dead >= 2);
        QVERIFY(alive > dead);
        QVERIFY(unused > 0);

        // A few live aliens; the other containment entries are all zero.
        const QByteArray containment = dir.read("GAME_4/ASTORE.DAT");
        int aliens = 0;
        for (int n = 0; n < 50; ++n) {
            const auto alien = recordAt<skel::ContainedAlienRecord>(containment, n);
            // A non-zero race marks an occupied entry. A zero race requires the whole 12-byte
            // entry to equal a default record.
            if (alien.alienRace() != 0)
                ++aliens;
            else
                QVERIFY(alien.bytes == skel::ContainedAlienRecord().bytes);
        }
        QVERIFY(aliens >= 1 && aliens <= 5);
    }

    // --dos writes the DOS edition's folder: its two executables, upper-case names only, and
    // save slots whose IGLOB.DAT has no difficulty word.
    void dosFolder()
    {
        testing::GameDir dir;
        // The generator writes straight into the test folder. Its standard error becomes the
        // failure message.
        const testing::GeneratorRun run = testing::runSampleGenerator({"--dos", dir.path()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QStringList entries = entriesBelow(dir.path());
        // Every path at every depth must be upper case. The Windows executable must be absent
        // under any spelling of its name.
        QCOMPARE(notUpperCase(entries), QStringList());
        QVERIFY(!entries.contains("UFO Defense.exe", Qt::CaseInsensitive));
        // The geoscape executable has an exact size, and both executables begin with the "MZ"
        // signature.
        QCOMPARE(QFileInfo(dir.file("UFOEXE/GEOSCAPE.EXE")).size(), 382957);
        QVERIFY(dir.read("UFOEXE/GEOSCAPE.EXE").startsWith("MZ"));
        QVERIFY(dir.read("UFOEXE/TACTICAL.EXE").startsWith("MZ"));
        // OBDATA.DAT is 80 × 54 = 4320 bytes.
        QCOMPARE(QFileInfo(dir.file("GEODATA/OBDATA.DAT")).size(), 80 * 54);
        for (int slot = 1; slot <= 10; ++slot)
            QVERIFY2(entries.contains(QString("GAME_%1").arg(slot)), qPrintable(QString::number(slot)));

        int globs = 0;
        // `filter` matches a substring, so only files named IGLOB.DAT inside a slot folder are
        // picked. Each must be 60 bytes, with at least four slots holding one.
        for (const QString &path : entries.filter("/IGLOB.DAT")) {
            QVERIFY2(QFileInfo(dir.file(path)).size() == 60, qPrintable(path));
            ++globs;
        }
        QVERIFY(globs >= 4);
        // A DOS slot keeps the Gold layout's file count and record-file sizes.
        QCOMPARE(QDir(dir.file("GAME_1")).entryList(QDir::Files).size(), 27);
        QCOMPARE(QFileInfo(dir.file("GAME_1/BASE.DAT")).size(), 2336);
        QCOMPARE(QFileInfo(dir.file("GAME_1/SOLDIER.DAT")).size(), 17000);
    }

    void sameBytesOnEveryRun_data()
    {
        QTest::addColumn<QStringList>("options");
        // No options writes the Gold sample; "--dos" writes the DOS folder.
        QTest::newRow("Gold edition") << QStringList{};
        QTest::newRow("DOS edition") << QStringList{"--dos"};
    }
    void sameBytesOnEveryRun()
    {
        QFETCH(QStringList, options);
        // Two separate folders let the second run's output be compared file by file against the
        // first.
        testing::GameDir first;
        testing::GameDir second;
        QCOMPARE(testing::runSampleGenerator(options + QStringList{first.path()}).exitCode, 0);
        QCOMPARE(testing::runSampleGenerator(options + QStringList{second.path()}).exitCode, 0);
        const auto a = testing::filesBelow(first.path());
        const auto b = testing::filesBelow(second.path());
        // A run that writes nothing would otherwise pass by comparing two empty maps.
        QVERIFY(!a.isEmpty());
        // Both runs must produce the same set of paths before the contents are compared.
        QCOMPARE(b.keys(), a.keys());
        for (auto it = a.begin(); it != a.end(); ++it)
            QVERIFY2(b[it.key()] == it.value(), qPrintable(it.key()));
    }
};

QTEST_MAIN(TestSample)
#include "tst_sample.moc"
