// skelvane-cli, the command-line companion, on game folders made here: export and
// import keep every byte they were not asked to change, an import refuses a bad
// document whole and names the JSON path, a failed write leaves each file wholly old or
// wholly new, and diff, check, backups and restore say what they find. The commands run
// in this process (so that the file layer's seam reaches them); the program itself runs
// as a process for its exit statuses and help.

#include "TestSupport.h"

#include "cli/Companion.h"
#include "cli/Document.h"
#include "core/BaseRecord.h"
#include "core/FieldTables.h"
#include "core/FileLayer.h"
#include "core/GameFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sstream>
#include <sys/resource.h>

namespace {

using cli::Json;

struct Result {
    int status = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs one command of the companion on the game folder `game`.
Result run(const QString &game, const QStringList &args, const std::string &input = {})
{
    std::vector<std::string> words = {"--game", game.toStdString()};
    for (const QString &arg : args)
        words.push_back(arg.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    Result result;
    result.status = cli::runCompanion(words, out, err, in);
    result.out = QString::fromStdString(out.str());
    result.err = QString::fromStdString(err.str());
    return result;
}

// Every record, the unused ones too, as the round trips compare whole files.
Json exported(const QString &game, const QString &target)
{
    const Result result = run(game, {QStringLiteral("export"), target, QStringLiteral("--all")});
    if (result.status != 0)
        qFatal("export %s failed: %s", qPrintable(target), qPrintable(result.err));
    return Json::parse(result.out.toStdString());
}

// Imports a document given as JSON text; the document goes through standard input.
Result importText(const QString &game, const QString &target, const std::string &document,
                  const QStringList &extra = {})
{
    return run(game, QStringList{QStringLiteral("import"), target, QStringLiteral("-")} + extra, document);
}

// The game's files, without the backups.
QMap<QString, QByteArray> gameFiles(const testing::GameDir &dir)
{
    QMap<QString, QByteArray> files = testing::snapshot(dir.path());
    for (auto it = files.begin(); it != files.end();) {
        if (it.key().startsWith(QLatin1String(skel::BackupFolderName.data())))
            it = files.erase(it);
        else
            ++it;
    }
    return files;
}

// The bytes at which two versions of a file differ.
QList<int> changedBytes(const QByteArray &a, const QByteArray &b)
{
    QList<int> at;
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            at << i;
    }
    return at;
}

QByteArray recordBytes(const skel::BaseRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.bytes.data()), int(record.bytes.size()));
}

// A base whose grid is given row by row, "--" for an empty square; empty squares carry
// 255 days as in the game's own saves.
skel::BaseRecord base(const char *name, std::initializer_list<const char *> rows)
{
    skel::BaseRecord record;
    for (std::size_t i = 0; name[i]; ++i)
        record.bytes[i] = std::uint8_t(name[i]);
    int cell = 0;
    for (const char *row : rows) {
        for (int column = 0; column < skel::BaseRecord::GridSide; ++column, ++cell) {
            const std::string square(row + 3 * column, 2);
            const int value = square == "--" ? skel::BaseRecord::EmptyCell : std::stoi(square);
            record.setFacility(cell, value);
            record.setConstructionDays(cell, value == skel::BaseRecord::EmptyCell ? 255 : 0);
        }
    }
    return record;
}

const std::initializer_list<const char *> kStartingBase = {"-- -- 16 17 -- --", "-- -- 18 19 -- --",
                                                           "-- 07 00 01 -- --", "-- 04 03 02 -- --",
                                                           "16 17 -- 16 17 --", "18 19 -- 18 19 --"};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        testing::clearFaults();
        skel::GameFolder::setClock({});
    }

    // Only the values that differ change: every other byte of the file stays, also
    // those the window's write would normalise, and the files that do not change are
    // neither written nor backed up.
    void importChangesOnlyItsValues()
    {
        testing::GameDir dir;
        dir.makeSample();
        // Byte 15 of base 1 and bytes after the record of "iglob.dat" are the game's own.
        QByteArray bases = dir.read(QStringLiteral("game_3/base.dat"));
        bases[15] = 'X';
        dir.write(QStringLiteral("game_3/base.dat"), bases);
        const QByteArray glob =
            dir.read(QStringLiteral("game_3/iglob.dat")) + QByteArray("\x01\x02\x03\x04\x05\x06", 6);
        dir.write(QStringLiteral("game_3/iglob.dat"), glob);
        const auto before = gameFiles(dir);

        const Result result = importText(dir.path(), QStringLiteral("3"),
                                         R"({"funds": -5, "date": {"minute": 7}, "bases": {"2": {"engineers": 12}}})");
        QVERIFY2(result.status == 0, qPrintable(result.err));
        const auto after = gameFiles(dir);
        for (const QString &name : before.keys()) {
            const QString file = name.section(QLatin1Char('/'), -1);
            const QList<int> changed = changedBytes(before[name], after[name]);
            if (name == QLatin1String("game_3/liglob.dat"))
                QVERIFY(!changed.isEmpty() && changed.last() < 4);
            else if (name == QLatin1String("game_3/iglob.dat"))
                QCOMPARE(changed, QList<int>{0x10});
            else if (name == QLatin1String("game_3/base.dat"))
                QCOMPARE(changed, QList<int>{292 + 0x5E});
            else
                QVERIFY2(changed.isEmpty(), qPrintable(name + QStringLiteral(" changed")));
        }
        QCOMPARE(after[QStringLiteral("game_3/liglob.dat")].left(4), QByteArray("\xFB\xFF\xFF\xFF", 4));
        QCOMPARE(after[QStringLiteral("game_3/iglob.dat")].size(), 70);
        QCOMPARE(after[QStringLiteral("game_3/base.dat")][15], 'X');

        // The backups hold the three files as they were, and nothing else (but the writers' lock).
        QMap<QString, QByteArray> backups;
        const auto all = testing::snapshot(dir.path());
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it.key().startsWith(QLatin1String("skelvane-backups/")) &&
                it.key() != QLatin1String("skelvane-backups/writer.lock"))
                backups.insert(it.key().section(QLatin1Char('/'), 2), it.value());
        }
        QCOMPARE(backups.keys(), (QStringList{QStringLiteral("game_3/base.dat"), QStringLiteral("game_3/iglob.dat"),
                                              QStringLiteral("game_3/liglob.dat")}));
        for (auto it = backups.begin(); it != backups.end(); ++it)
            QCOMPARE(it.value(), before[it.key()]);
        QVERIFY2(result.out.contains(QLatin1String("\nBackups of the replaced files: skelvane-backups/")),
                 qPrintable(result.out));
    }

    void failedWriteLeavesEachFileWhole_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("inBackup");
        QTest::addColumn<QString>("message");
        const QByteArray slotChange =
            R"({"funds": 1, "soldiers": {"1": {"kills": 9}}, "bases": {"1": {"engineers": 3}}})";
        QTest::newRow("funds patch fails")
            << "3" << slotChange << "liglob.dat" << int(skel::FileStep::Write) << EIO << false
            << "skelvane-cli: game_3/liglob.dat: I/O error 5. Nothing was changed.\n";
        QTest::newRow("base file cannot be renamed after the soldiers were")
            << "3" << slotChange << "base.dat" << int(skel::FileStep::Rename) << ENOSPC << false
            << "skelvane-cli: game_3/base.dat: Disk full. Nothing was changed.\n";
        QTest::newRow("backup of the soldiers fails")
            << "3" << slotChange << "soldier.dat" << int(skel::FileStep::Create) << ENOSPC << true
            << "/game_3/soldier.dat: Disk full. Nothing was changed.\n";
        const QByteArray fixedChange =
            R"({"crafts": {"Skyranger": {"fuel_capacity": 1400}}, "objects": {"Rifle": {"weight": 9}}})";
        QTest::newRow("object file fails after the executable")
            << "fixed" << fixedChange << "obdata.dat" << int(skel::FileStep::Rename) << ENOSPC << false
            << "skelvane-cli: geodata/obdata.dat: Disk full. Nothing was changed.\n";
        QTest::newRow("executable patch fails")
            << "fixed" << fixedChange << "UFO Defense.exe" << int(skel::FileStep::Write) << EIO << false
            << "skelvane-cli: UFO Defense.exe: I/O error 5. Nothing was changed.\n";
    }

    void failedWriteLeavesEachFileWhole()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, document);
        QFETCH(QString, failing);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(bool, inBackup);
        QFETCH(QString, message);
        testing::GameDir dir;
        dir.makeSample();
        const auto before = gameFiles(dir);
        const QString game = dir.path();
        // The backups are written to files of the same names: only the chosen one fails.
        testing::failStep(
            [&](int s, const QString &path) {
                return s == step && path.endsWith(failing) &&
                       path.contains(QLatin1String("skelvane-backups")) == inBackup;
            },
            error, false);
        const Result result = importText(game, target, document.toStdString());
        testing::clearFaults();
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.endsWith(message), qPrintable(result.err));
        QVERIFY2(gameFiles(dir) == before, "every file is as it was");
        // Once the fault is gone the same import goes through.
        QCOMPARE(importText(game, target, document.toStdString()).status, 0);
        QVERIFY(gameFiles(dir) != before);
    }

    // Differences field by field, each file a backup lacks named once.
    void diffAgainstABackup()
    {
        testing::GameDir dir;
        dir.makeSample();
        skel::GameFolder::setClock([] { return std::time_t(1700000000); });
        const Json document = exported(dir.path(), QStringLiteral("3"));
        const std::string name = document["soldiers"]["5"]["name"].get<std::string>();
        const std::int64_t firing = document["soldiers"]["5"]["firing_accuracy"].get<std::int64_t>();
        QCOMPARE(importText(dir.path(), QStringLiteral("3"), R"({"soldiers": {"5": {"firing_accuracy": 77}}})").status,
                 0);
        const QString run =
            QDir(dir.file(QStringLiteral("skelvane-backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0];
        const QString backup = QStringLiteral("skelvane-backups/%1/game_3").arg(run);

        const Result diff = run_(dir, {QStringLiteral("diff"), dir.file(backup), QStringLiteral("3")});
        QCOMPARE(diff.status, 1);
        const QString b = dir.file(backup);
        QCOMPARE(
            diff.lines(),
            (QStringList{
                b + QStringLiteral(" has no liglob.dat"),
                b + QStringLiteral(" has no iglob.dat"),
                b + QStringLiteral(" has no facil.dat"),
                b + QStringLiteral(" has no base.dat"),
                QStringLiteral("soldier 5 %1: firing accuracy %2 -> 77").arg(QString::fromStdString(name)).arg(firing),
                b + QStringLiteral(" has no astore.dat"),
                b + QStringLiteral(" has no up.dat"),
            }));

        const Result json = run_(dir, {QStringLiteral("diff"), b, QStringLiteral("3"), QStringLiteral("--json")});
        QCOMPARE(json.status, 1);
        const QJsonArray entries = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries[0].toObject()[QStringLiteral("only_in")].toString(), QStringLiteral("3"));
        const QJsonObject change = entries[4].toObject();
        QCOMPARE(change[QStringLiteral("path")].toString(), QStringLiteral("/soldiers/5/firing_accuracy"));
        QCOMPARE(change[QStringLiteral("from")].toInt(), int(firing));
        QCOMPARE(change[QStringLiteral("to")].toInt(), 77);
    }

    void diffOfDocumentsAndSlots()
    {
        testing::GameDir dir;
        dir.makeSample();
        dir.write(QStringLiteral("slot3.json"),
                  QByteArray::fromStdString(exported(dir.path(), QStringLiteral("3")).dump()));
        const Result same =
            run_(dir, {QStringLiteral("diff"), dir.file(QStringLiteral("slot3.json")), QStringLiteral("3")});
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QString());

        dir.write(QStringLiteral("part.json"),
                  R"({"funds": 5, "date": {"month": 1, "weekday": "Tuesday", "day": 3, "hour": 4, "minute": 5}})");
        const Result part =
            run_(dir, {QStringLiteral("diff"), QStringLiteral("3"), dir.file(QStringLiteral("part.json"))});
        QCOMPARE(part.status, 1);
        QVERIFY2(part.lines().contains(dir.file(QStringLiteral("part.json")) + QStringLiteral(" has no soldiers")),
                 qPrintable(part.out));
        QVERIFY(part.lines().contains(QStringLiteral("funds -356000 -> 5")));

        const Result twoSlots = run_(dir, {QStringLiteral("diff"), QStringLiteral("1"), QStringLiteral("2")});
        QCOMPARE(twoSlots.status, 1);
        QVERIFY(!twoSlots.lines().isEmpty());
        for (const QString &line : twoSlots.lines())
            QVERIFY2(line.contains(QLatin1String(" -> ")) || line.contains(QLatin1String(" only in ")),
                     qPrintable(line));

        const Result missing = run_(dir, {QStringLiteral("diff"), QStringLiteral("3"), QStringLiteral("nowhere.json")});
        QCOMPARE(missing.status, 2);
        QCOMPARE(missing.err, QStringLiteral("skelvane-cli: nowhere.json: no slot number, slot folder or exported JSON "
                                             "file of that name\n"));
    }

    // Each warning with its base and square, and a clean base without any.
    void checkWarnsOfWhatTheGameDoesNotExpect()
    {
        testing::GameDir dir;
        dir.makeSample();
        skel::BaseRecord dirt = base("Dirt", kStartingBase);
        dirt.setConstructionDays(0, 0);
        dirt.setConstructionDays(5, 13);
        skel::BaseRecord torn = base("Torn", kStartingBase);
        torn.setFacility(3, 16); // the top hangar's top-right quarter
        skel::BaseRecord twins = base("Twins", kStartingBase);
        twins.setFacility(7, 0); // a second access lift, built
        twins.setConstructionDays(7, 0);
        skel::BaseRecord island = base("Island", {"-- -- 16 17 -- 03", "-- -- 18 19 -- --", "-- 07 00 01 -- --",
                                                  "-- 04 03 02 -- --", "-- -- -- -- 16 17", "-- -- -- -- 18 19"});
        skel::BaseRecord unused; // zero bytes: 36 access lifts, but not active
        unused.setInactive(1);
        QByteArray file = recordBytes(base("Clean", kStartingBase)) + recordBytes(dirt) + recordBytes(torn) +
                          recordBytes(twins) + recordBytes(island);
        for (int i = 0; i < 3; ++i)
            file += recordBytes(unused);
        dir.write(QStringLiteral("game_5/base.dat"), file);
        const auto before = testing::snapshot(dir.path());

        const Result result = run_(dir, {QStringLiteral("check"), QStringLiteral("5")});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QString());
        const QString upkeep = QStringLiteral(
            "Game 5, base 2 Dirt, square row 1 column 1: empty square with 0 days instead of 255: the game charges "
            "upkeep for it; set its days to 255");
        const QString hangar = QStringLiteral(" is not part of a whole 2 x 2 hangar (16 top left, 17 top right, 18 "
                                              "bottom left, 19 bottom right); complete the hangar or empty the square");
        const QString apart = QStringLiteral(" is not connected to the access lift through neighbouring squares; "
                                             "build facilities between them or move it next to one that is");
        QCOMPARE(result.lines(),
                 (QStringList{
                     upkeep,
                     QStringLiteral("Game 5, base 2 Dirt, square row 1 column 6: empty square with 13 days instead of "
                                    "255; set its days to 255"),
                     QStringLiteral("Game 5, base 3 Torn, square row 1 column 3: Hangar (Top Left)") + hangar,
                     QStringLiteral("Game 5, base 3 Torn, square row 1 column 4: Hangar (Top Left)") + hangar,
                     QStringLiteral("Game 5, base 3 Torn, square row 2 column 3: Hangar (Bottom Left)") + hangar,
                     QStringLiteral("Game 5, base 3 Torn, square row 2 column 4: Hangar (Bottom Right)") + hangar,
                     QStringLiteral("Game 5, base 4 Twins: the base has 2 access lifts; an active base needs exactly "
                                    "one, remove the others"),
                     QStringLiteral("Game 5, base 5 Island, square row 1 column 6: Workshop") + apart,
                     QStringLiteral("Game 5, base 5 Island, square row 5 column 5: Hangar") + apart,
                 }));
        QVERIFY2(testing::snapshot(dir.path()) == before, "check changes nothing");

        // A slot whose only active base is as the game expects.
        file = recordBytes(base("Clean", kStartingBase));
        for (int i = 0; i < 7; ++i)
            file += recordBytes(unused);
        dir.write(QStringLiteral("game_5/base.dat"), file);
        const Result clean = run_(dir, {QStringLiteral("check"), QStringLiteral("5")});
        QCOMPARE(clean.status, 0);
        QCOMPARE(clean.out, QString());
    }

    void checkAllPassesOverEmptySlots()
    {
        testing::GameDir dir;
        dir.makeSample();
        const Result all = run_(dir, {QStringLiteral("check"), QStringLiteral("all")});
        QCOMPARE(all.status, 1);
        QCOMPARE(all.err, QString());
        QSet<QString> seen;
        for (const QString &line : all.lines())
            seen.insert(line.section(QLatin1Char(','), 0, 0));
        // The sample's own slots keep 0 days on empty squares; its real-shaped GAME_4 is clean.
        QCOMPARE(seen, (QSet<QString>{QStringLiteral("Game 1"), QStringLiteral("Game 2"), QStringLiteral("Game 3"),
                                      QStringLiteral("Game 7")}));
        const Result empty = run_(dir, {QStringLiteral("check"), QStringLiteral("6")});
        QCOMPARE(empty.status, 2);
        QCOMPARE(empty.err, QStringLiteral("skelvane-cli: slot 6 is empty\n"));
    }

    // A restore puts the backup back through the whole-file replace, and the file it
    // replaced goes into a backup run of its own.
    void restoreCanItselfBeUndone()
    {
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray original = dir.read(QStringLiteral("game_3/soldier.dat"));
        skel::GameFolder::setClock([] { return std::time_t(1700000000); });
        QCOMPARE(importText(dir.path(), QStringLiteral("3"), R"({"soldiers": {"1": {"kills": 7}}})").status, 0);
        const QByteArray changed = dir.read(QStringLiteral("game_3/soldier.dat"));
        QVERIFY(changed != original);
        const QString first =
            QDir(dir.file(QStringLiteral("skelvane-backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0];

        const Result unknown = run_(dir, {QStringLiteral("restore"), first, QStringLiteral("game_3/base.dat")});
        QCOMPARE(unknown.status, 2);
        QCOMPARE(unknown.err, QStringLiteral("skelvane-cli: game_3/base.dat: backup run %1 holds no such file; "
                                             "nothing was restored\n")
                                  .arg(first));
        QCOMPARE(run_(dir, {QStringLiteral("restore"), QStringLiteral("1999-01-01_00-00-00")}).status, 2);
        QCOMPARE(dir.read(QStringLiteral("game_3/soldier.dat")), changed);

        const Result restore = run_(dir, {QStringLiteral("restore"), first});
        QCOMPARE(restore.status, 0);
        QCOMPARE(restore.lines(), (QStringList{QStringLiteral("Restored game_3/soldier.dat"),
                                               QStringLiteral("Backups of the replaced files: skelvane-backups/") +
                                                   first + QStringLiteral("-2")}));
        QCOMPARE(dir.read(QStringLiteral("game_3/soldier.dat")), original);
        QCOMPARE(dir.read(QStringLiteral("skelvane-backups/") + first + QStringLiteral("-2/game_3/soldier.dat")),
                 changed);

        const Result list = run_(dir, {QStringLiteral("backups")});
        QCOMPARE(list.lines(), (QStringList{first, QStringLiteral("  game_3/soldier.dat"), first + QStringLiteral("-2"),
                                            QStringLiteral("  game_3/soldier.dat")}));
        // Undoing the restore brings the changed file back.
        QCOMPARE(
            run_(dir, {QStringLiteral("restore"), first + QStringLiteral("-2"), QStringLiteral("game_3/soldier.dat")})
                .status,
            0);
        QCOMPARE(dir.read(QStringLiteral("game_3/soldier.dat")), changed);
        const Result again = run_(dir, {QStringLiteral("restore"), first + QStringLiteral("-2")});
        QCOMPARE(again.lines(), QStringList{QStringLiteral("game_3/soldier.dat already holds what the backup holds")});
    }

    void slotsListsTheSlotsAndTheEdition()
    {
        testing::GameDir dir;
        dir.makeSample();
        const Result gold = run_(dir, {QStringLiteral("slots")});
        QCOMPARE(gold.status, 0);
        QCOMPARE(gold.lines(),
                 (QStringList{QStringLiteral("Gold edition: UFO Defense.exe, 495616 bytes"),
                              QStringLiteral("Game 1: Operation Nightfall"), QStringLiteral("Game 2: Second Front"),
                              QStringLiteral("Game 3: Cydonia Eve"), QStringLiteral("Game 4: Real campaign (DOS save)"),
                              QStringLiteral("Game 5: Empty"), QStringLiteral("Game 6: Empty"),
                              QStringLiteral("Game 7: Empty"), QStringLiteral("Game 8: Empty"),
                              QStringLiteral("Game 9: Empty"), QStringLiteral("Game 10: Empty")}));

        dir.write(QStringLiteral("UFO Defense.exe"), QByteArray(1000, '\0'));
        QCOMPARE(run_(dir, {QStringLiteral("slots")}).lines().value(0),
                 QStringLiteral("Gold edition: UFO Defense.exe, 1000 bytes; warning: not the known build of 495616 "
                                "bytes, whose tables lie at the offsets the program uses"));

        testing::GameDir dos;
        QCOMPARE(testing::runSampleGenerator({QStringLiteral("--dos"), dos.path()}).exitCode, 0);
        QCOMPARE(run(dos.path(), {QStringLiteral("slots")}).lines().value(0),
                 QStringLiteral("DOS edition: UFOEXE/GEOSCAPE.EXE, 382957 bytes; its fixed values are not known, only "
                                "the object file and the save slots"));
        // A folder without the game is an error, as for every other command.
        testing::GameDir none;
        const Result nothing = run(none.path(), {QStringLiteral("slots")});
        QCOMPARE(nothing.status, 2);
        QCOMPARE(nothing.out, QString());
        QVERIFY2(nothing.err.startsWith(QStringLiteral("skelvane-cli: ") + none.path() +
                                        QStringLiteral(": no game here (neither \"UFO Defense.exe\" nor "
                                                       "UFOEXE/GEOSCAPE.EXE)")),
                 qPrintable(nothing.err));
        // Its fixed document is the object file alone.
        const Json fixed = exported(dos.path(), QStringLiteral("fixed"));
        QCOMPARE(fixed.size(), std::size_t(1));
        QVERIFY(fixed.contains("objects"));
    }

    // The program as a script runs it: help, exit statuses, messages on standard error.
    void programExitStatuses()
    {
        testing::GameDir dir;
        dir.makeSample();
        const auto program = [&](const QStringList &args, const QString &in = {}) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            if (!in.isEmpty())
                process.setStandardInputFile(in);
            process.start(QStringLiteral(SKELVANE_CLI_BIN), args);
            process.waitForFinished(30000);
            return Result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
        };
        const Result help = program({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        for (const char *command : {"slots", "export", "import", "diff", "check", "backups", "restore"})
            QVERIFY2(help.out.contains(QLatin1String(command)), command);
        QCOMPARE(program({QStringLiteral("import"), QStringLiteral("--help")}).status, 0);
        QVERIFY(program({QStringLiteral("import"), QStringLiteral("--help")}).out.contains(QLatin1String("--dry-run")));
        QCOMPARE(program({QStringLiteral("frobnicate")}).status, 2);

        const Result slot = program({QStringLiteral("export"), QStringLiteral("11")});
        QCOMPARE(slot.status, 2);
        QCOMPARE(slot.err, QStringLiteral("skelvane-cli: \"11\" is no save slot: give a number from 1 to 10\n"));

        dir.write(QStringLiteral("doc.json"),
                  QByteArray::fromStdString(exported(dir.path(), QStringLiteral("2")).dump()));
        QCOMPARE(program({QStringLiteral("import"), QStringLiteral("2"), QStringLiteral("-")},
                         dir.file(QStringLiteral("doc.json")))
                     .status,
                 0);
        QCOMPARE(program({QStringLiteral("diff"), QStringLiteral("2"), QStringLiteral("doc.json")}).status, 0);
        QCOMPARE(program({QStringLiteral("diff"), QStringLiteral("2"), QStringLiteral("3")}).status, 1);

        // A folder one above the game, where digital editions keep it, names the game below it.
        QTemporaryDir above;
        QVERIFY(QFile::link(dir.path(), above.filePath(QStringLiteral("XCOM"))));
        const Result fromAbove =
            program({QStringLiteral("--game"), above.path(), QStringLiteral("export"), QStringLiteral("2")});
        QCOMPARE(fromAbove.status, 0);
        QCOMPARE(fromAbove.out, program({QStringLiteral("export"), QStringLiteral("2")}).out);

        dir.write(QStringLiteral("game_2/up.dat"), QByteArray(5, '\0'));
        const Result broken = program({QStringLiteral("export"), QStringLiteral("2")});
        QCOMPARE(broken.status, 2);
        QCOMPARE(broken.err, QStringLiteral("skelvane-cli: game_2/up.dat: Read beyond end of file.\n"));
        QCOMPARE(broken.out, QString());

        testing::GameDir empty;
        const Result nowhere =
            program({QStringLiteral("--game"), empty.path(), QStringLiteral("check"), QStringLiteral("all")});
        QCOMPARE(nowhere.status, 2);
        QVERIFY2(
            nowhere.err.startsWith(QStringLiteral("skelvane-cli: ") + empty.path() + QStringLiteral(": no game here")),
            qPrintable(nowhere.err));
        // The folder may follow the command too.
        const Result after =
            program({QStringLiteral("check"), QStringLiteral("all"), QStringLiteral("--game"), empty.path()});
        QCOMPARE(after.err, nowhere.err);
    }

    // Two imports into one slot at the same moment, fifty times over: each either lands
    // whole or is refused having written nothing; none is lost while saying it wrote.
    void concurrentImportsLoseNothing()
    {
        testing::GameDir dir;
        dir.makeSample();
        const QString slot = QStringLiteral("3");
        // Both wait for their documents, which then come at the same moment.
        const auto start = [&](QProcess &process) {
            process.setWorkingDirectory(dir.path());
            process.start(QStringLiteral(SKELVANE_CLI_BIN), {QStringLiteral("import"), slot, QStringLiteral("-")});
            QVERIFY(process.waitForStarted());
        };
        const auto give = [](QProcess &process, const QByteArray &document) {
            process.write(document);
            process.waitForBytesWritten();
            process.closeWriteChannel();
        };
        int landed = 0;
        int refused = 0;
        for (int round = 1; round <= 50; ++round) {
            const QByteArray first = QStringLiteral(R"({"funds": %1, "soldiers": {"1": {"kills": %2}}})")
                                         .arg(100000 + round)
                                         .arg(round)
                                         .toUtf8();
            const QByteArray second =
                QStringLiteral(R"({"soldiers": {"2": {"kills": %1}}, "bases": {"1": {"engineers": %2}}})")
                    .arg(round)
                    .arg(round % 200)
                    .toUtf8();
            QProcess a;
            QProcess b;
            start(a);
            start(b);
            give(a, first);
            give(b, second);
            QVERIFY(a.waitForFinished(30000));
            QVERIFY(b.waitForFinished(30000));
            const Json now = exported(dir.path(), slot);
            const bool firstThere = now["funds"] == 100000 + round && now["soldiers"]["1"]["kills"] == round;
            const bool secondThere =
                now["soldiers"]["2"]["kills"] == round && now["bases"]["1"]["engineers"] == round % 200;
            for (const auto &[process, there] : {std::pair<QProcess *, bool>{&a, firstThere}, {&b, secondThere}}) {
                const QString err = QString::fromUtf8(process->readAllStandardError());
                if (process->exitCode() == 0) {
                    QVERIFY2(there, qPrintable(QStringLiteral("round %1: an import said it wrote, and its values are "
                                                              "not there")
                                                   .arg(round)));
                    ++landed;
                } else {
                    QCOMPARE(process->exitCode(), 2);
                    QVERIFY2(err.contains(QLatin1String("changed on disk since it was read; nothing was written")),
                             qPrintable(err));
                    ++refused;
                }
            }
            QVERIFY2(firstThere || secondThere, qPrintable(QStringLiteral("round %1: neither landed").arg(round)));
        }
        qInfo("%d imports landed, %d were refused", landed, refused);
    }

    // Input larger than any document is refused while it is read, in bounded memory:
    // an endless stream, and a document with a base name of 100 MB.
    void hugeInputIsRefusedInBoundedMemory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("a base name of 100 MB") << "huge.json";
    }
    void hugeInputIsRefusedInBoundedMemory()
    {
        QFETCH(QString, file);
        testing::GameDir dir;
        dir.makeSample();
        if (file == QLatin1String("huge.json")) {
            QFile huge(dir.file(file));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            huge.write(R"({"bases": {"1": {"name": ")");
            const QByteArray block(1 << 20, 'N');
            for (int i = 0; i < 100; ++i)
                huge.write(block);
            huge.write(R"("}}})");
        }
        const auto before = gameFiles(dir);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(SKELVANE_CLI_BIN), {QStringLiteral("import"), QStringLiteral("3"), file});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        QCOMPARE(err, QStringLiteral("skelvane-cli: %1: /: larger than 64 MiB, more than any document holds; nothing "
                                     "was read past that\n")
                          .arg(file)
                          .toUtf8());
        rusage children{};
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &children), 0);
        // The largest child this suite waited for; without the limit the read takes all memory there is.
        QVERIFY2(children.ru_maxrss < 256 * 1024, qPrintable(QString::number(children.ru_maxrss)));
        QVERIFY(gameFiles(dir) == before);
    }

private:
    static Result run_(const testing::GameDir &dir, const QStringList &args) { return run(dir.path(), args); }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
