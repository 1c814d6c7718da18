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

// A value of a field that the field takes and that differs from `value`, or `value`
// itself where the field can take no other (a name that cannot change, a stored value
// the window could not set back once changed).
Json otherValue(const skel::FieldSpec &field, const Json &value)
{
    switch (field.kind) {
    case skel::FieldKind::Number: {
        const skel::FieldRange range = skel::fieldRange(field);
        const std::int64_t v = value.get<std::int64_t>();
        if (v < range.min || v > range.max)
            return value;
        const std::int64_t span = range.max - range.min + 1;
        return range.min + (v - range.min + 1 + span / 3) % span;
    }
    case skel::FieldKind::Choice: {
        if (!value.is_string())
            return value;
        for (std::size_t i = 0; i < field.choices.size(); ++i) {
            if (field.choices[i].name == value.get<std::string>())
                return std::string(field.choices[(i + 1) % field.choices.size()].name);
        }
        return value;
    }
    case skel::FieldKind::Flag:
        return value.is_boolean() ? Json(!value.get<bool>()) : value;
    case skel::FieldKind::Text:
        return field.readOnly ? value : Json(value == "Changed" ? "Changed 2" : "Changed");
    }
    return value;
}

// A square's facility changed to another that is no hangar quarter; a hangar's squares
// stay, as an import keeps every hangar whole.
Json otherFacility(const skel::FieldSpec &field, const Json &value)
{
    const auto isHangar = [](const Json &v) { return v.is_string() && v.get<std::string>().rfind("Hangar", 0) == 0; };
    if (isHangar(value))
        return value;
    Json other = otherValue(field, value);
    while (isHangar(other))
        other = otherValue(field, other);
    return other;
}

Json otherField(const skel::FieldSpec &field, const Json &value)
{
    Json out = value;
    if (field.shape == skel::FieldShape::Grid) {
        for (auto &row : out)
            for (auto &cell : row)
                cell = field.key == "facilities" ? otherFacility(field, cell) : otherValue(field, cell);
    } else if (field.shape == skel::FieldShape::Named) {
        for (auto &[key, entry] : out.items())
            entry = otherValue(field, entry);
    } else {
        out = otherValue(field, value);
    }
    return out;
}

Json otherRecord(std::span<const skel::FieldSpec> fields, const Json &record)
{
    Json out = record;
    for (const skel::FieldSpec &field : fields)
        out[std::string(field.key)] = otherField(field, record[std::string(field.key)]);
    return out;
}

// The document with every value that can change changed, through the field tables.
Json otherDocument(const Json &document)
{
    Json out = document;
    const cli::DocumentKind kind = cli::documentKind(document).value_or(cli::DocumentKind::Slot);
    for (const auto &[key, part] : document.items()) {
        const cli::PartSpec *spec = cli::findPart(kind, key);
        if (!spec)
            qFatal("unknown part %s", key.c_str());
        switch (spec->form) {
        case cli::PartForm::Value:
            out[key] = otherField(spec->fields[0], part);
            break;
        case cli::PartForm::Record:
            out[key] = otherRecord(spec->fields, part);
            break;
        case cli::PartForm::Date: {
            // Another minute of the clock, where the stored one is a clock's; any other stays as it is.
            const Json minute = part["minute"];
            if (minute.is_number_integer() && minute.get<std::int64_t>() >= 0 && minute.get<std::int64_t>() < 60)
                out[key]["minute"] = (minute.get<std::int64_t>() + 1) % 60;
            break;
        }
        case cli::PartForm::Table:
            for (const auto &[row, record] : part.items())
                out[key][row] = otherRecord(spec->fields, record);
            break;
        }
    }
    return out;
}

// A slot of random bytes in slot 5, its "iglob.dat" longer than the record.
void writeRandomSlot(const testing::GameDir &dir, quint32 seed)
{
    const struct {
        const char *name;
        int size;
    } files[] = {{"saveinfo.dat", 40}, {"liglob.dat", 148}, {"iglob.dat", 70},      {"base.dat", 2336},
                 {"facil.dat", 272},   {"up.dat", 1392},    {"soldier.dat", 17000}, {"astore.dat", 600}};
    for (const auto &file : files)
        dir.write(QStringLiteral("game_5/") + QLatin1String(file.name), testing::randomBytes(file.size, seed++));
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

    void exportThenImportKeepsEveryByte_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("random");
        QTest::newRow("slot 1") << "1" << false;
        QTest::newRow("slot 3, in debt") << "3" << false;
        QTest::newRow("GAME_4, a real campaign's shape") << "4" << false;
        QTest::newRow("slot 7, without a title") << "7" << false;
        QTest::newRow("slot of random bytes") << "5" << true;
        QTest::newRow("fixed values") << "fixed" << false;
        QTest::newRow("fixed values of random bytes") << "fixed" << true;
    }

    // The document of a slot imports back without a write; a document with every
    // value changed changes them all; the first document then brings back every byte.
    void exportThenImportKeepsEveryByte()
    {
        QFETCH(QString, target);
        QFETCH(bool, random);
        testing::GameDir dir;
        dir.makeSample();
        if (random) {
            dir.makeRandomGame(7);
            writeRandomSlot(dir, 11);
        }
        const auto original = testing::snapshot(dir.path());
        const auto originalFiles = gameFiles(dir);
        const Json document = exported(dir.path(), target);

        const Result same = importText(dir.path(), target, document.dump());
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QStringLiteral("Nothing to change: every value is what the files hold.\n"));
        QVERIFY2(testing::snapshot(dir.path()) == original, "an import that changes nothing writes nothing");

        const Json changed = otherDocument(document);
        QVERIFY(changed != document);
        const Result change = importText(dir.path(), target, changed.dump());
        QVERIFY2(change.status == 0, qPrintable(change.err));
        QVERIFY(exported(dir.path(), target) == changed);

        const Result back = importText(dir.path(), target, document.dump());
        QVERIFY2(back.status == 0, qPrintable(back.err));
        const auto restored = gameFiles(dir);
        QCOMPARE(restored.keys(), originalFiles.keys());
        for (auto it = originalFiles.begin(); it != originalFiles.end(); ++it)
            QVERIFY2(restored.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" differs")));
    }

    void importRefusesABadDocumentWhole_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        QTest::newRow("out of range") << "3" << QByteArray(R"({"soldiers": {"5": {"time_units": 251}}})")
                                      << "-: /soldiers/5/time_units: 251 is out of range: 0 to 250";
        QTest::newRow("below the least") << "3" << QByteArray(R"({"bases": {"1": {"stores": {"Rifle": -1}}}})")
                                         << "-: /bases/1/stores/Rifle: -1 is out of range: 0 to 9999";
        QTest::newRow("more characters than the field takes")
            << "fixed" << QByteArray(R"({"craft_weapons": {"Stingray": {"range": 10000}}})")
            << "-: /craft_weapons/Stingray/range: 10000 is out of range: 0 to 9999";
        QTest::newRow("text for a number")
            << "3" << QByteArray(R"({"funds": "lots"})") << "-: /funds: expected a whole number, not a string";
        QTest::newRow("fraction") << "3" << QByteArray(R"({"funds": 1.5})")
                                  << "-: /funds: expected a whole number, not a number with a fraction";
        QTest::newRow("number for a record")
            << "3" << QByteArray(R"({"date": 5})") << "-: /date: expected an object of fields, not a number";
        QTest::newRow("text for a check box") << "3" << QByteArray(R"({"bases": {"1": {"active": "yes"}}})")
                                              << "-: /bases/1/active: expected true or false, not a string";
        QTest::newRow("unknown name")
            << "3" << QByteArray(R"({"soldiers": {"1": {"rank": "General"}}})")
            << "-: /soldiers/1/rank: unknown name \"General\"; one of: Rookie, Squaddie, Sergeant, Captain, Colonel, "
               "Commander";
        QTest::newRow("number of no item") << "3" << QByteArray(R"({"soldiers": {"1": {"armor": 12}}})")
                                           << "-: /soldiers/1/armor: expected a name, not the number 12";
        QTest::newRow("number for a name") << "3" << QByteArray(R"({"soldiers": {"1": {"armor": 1}}})")
                                           << "-: /soldiers/1/armor: expected a name, not the number 1 (give "
                                              "\"Personal Armor\")";
        // A check box takes true or false, whatever byte it stands for.
        QTest::newRow("number for a base's check box") << "3" << QByteArray(R"({"bases": {"1": {"active": 1}}})")
                                                       << "-: /bases/1/active: expected true or false, not a number";
        QTest::newRow("number for a soldier's check box")
            << "3" << QByteArray(R"({"soldiers": {"1": {"in_psi_training": 1}}})")
            << "-: /soldiers/1/in_psi_training: expected true or false, not a number";
        QTest::newRow("number for an object's check box")
            << "fixed" << QByteArray(R"({"objects": {"Rifle": {"two_handed": 0}}})")
            << "-: /objects/Rifle/two_handed: expected true or false, not a number";
        QTest::newRow("key given twice")
            << "3" << QByteArray(R"({"soldiers": {"1": {"kills": 1, "kills": 2}}})")
            << "-: /soldiers/1/kills: the key \"kills\" is given twice; each key may be given once";
        QTest::newRow("part given twice")
            << "3" << QByteArray(R"({"funds": 1, "funds": 2})") << "-: /funds: the key \"funds\" is given twice";
        QTest::newRow("number beyond any")
            << "3" << QByteArray(R"({"funds": 1e400})") << "-: /funds: 1e400 is out of range of any number";
        QTest::newRow("whole number beyond any")
            << "3" << QByteArray(R"({"soldiers": {"1": {"kills": 123456789012345678901234567890}}})")
            << "-: /soldiers/1/kills: 123456789012345678901234567890 is out of range of any number";
        QTest::newRow("nested deeper than any document")
            << "3" << QByteArray(200, '[')
            << "-: "
               "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
               "0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than any document (64 levels)";
        QTest::newRow("long value cut in the message")
            << "3" << (QByteArray(R"({"bases": {"1": {"name": ")") + QByteArray(100000, 'N') + QByteArray(R"("}}})"))
            << "-: /bases/1/name: \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN... (100000 bytes)\" is longer than the 15 "
               "characters a name holds";
        QTest::newRow("long key cut in the message and its path")
            << "3" << (QByteArray(R"({")") + QByteArray(5000, 'k') + QByteArray(R"(": 1})"))
            << "-: /kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (5000 bytes): unknown part "
               "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (5000 bytes)\" of a save slot";
        QTest::newRow("unknown field") << "3" << QByteArray(R"({"soldiers": {"1": {"colour": "red"}}})")
                                       << "-: /soldiers/1/colour: unknown field \"colour\" of a soldier";
        QTest::newRow("unknown row") << "3" << QByteArray(R"({"soldiers": {"251": {}}})")
                                     << "-: /soldiers/251: unknown soldier \"251\"";
        QTest::newRow("unknown part") << "3" << QByteArray(R"({"aliens": {}})")
                                      << "-: /aliens: unknown part \"aliens\" of a save slot";
        QTest::newRow("unknown store item, path escaped")
            << "3" << QByteArray(R"({"bases": {"1": {"stores": {"Tank/Laser Gun": 1}}}})")
            << "-: /bases/1/stores/Tank~1Laser Gun: unknown stores entry \"Tank/Laser Gun\"";
        QTest::newRow("grid of the wrong shape")
            << "3" << QByteArray(R"({"bases": {"1": {"days": [[0]]}}})")
            << "-: /bases/1/days: expected 6 rows of 6 values, not an array of 1 values";
        QTest::newRow("name never changed") << "fixed" << QByteArray(R"({"objects": {"Rifle": {"name": "Musket"}}})")
                                            << "-: /objects/Rifle/name: the name \"Rifle\" cannot be changed";
        QTest::newRow("name too long") << "3" << QByteArray(R"({"bases": {"1": {"name": "Sixteen letters!"}}})")
                                       << "-: /bases/1/name: \"Sixteen letters!\" is longer than the 15 characters a "
                                          "name holds";
        QTest::newRow("no difficulty in a DOS save") << "4" << QByteArray(R"({"difficulty": "Genius"})")
                                                     << "-: /difficulty: GAME_4/IGLOB.DAT holds no difficulty";
        QTest::newRow("one bad value among good ones")
            << "3" << QByteArray(R"({"funds": 5, "soldiers": {"2": {"kills": 32001}}})")
            << "-: /soldiers/2/kills: 32001 is out of range: 0 to 32000";
        QTest::newRow("malformed JSON") << "3" << QByteArray(R"({"funds": 5,,})")
                                        << "-: /: not valid JSON: parse error at line 1, column 13";
        QTest::newRow("empty file") << "3" << QByteArray("  \n") << "-: /: the file is empty";
        QTest::newRow("not an object") << "3" << QByteArray("[1, 2]")
                                       << "-: /: expected an object of parts, not an array";
    }

    void importRefusesABadDocumentWhole()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        testing::GameDir dir;
        dir.makeSample();
        const auto before = testing::snapshot(dir.path());
        const Result result = importText(dir.path(), target, document.toStdString());
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.startsWith(QStringLiteral("skelvane-cli: ") + message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        QVERIFY2(testing::snapshot(dir.path()) == before, "nothing is written");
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

    // A save with upper-case names is written under its own names.
    void importKeepsTheNamesOfARealSave()
    {
        testing::GameDir dir;
        dir.makeSample();
        const QByteArray soldiers = dir.read(QStringLiteral("GAME_4/SOLDIER.DAT"));
        const Result result = importText(dir.path(), QStringLiteral("4"), R"({"soldiers": {"1": {"kills": 3}}})");
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QByteArray expected = soldiers;
        expected[10] = 3; // kills, a 16-bit count
        expected[11] = 0;
        QCOMPARE(dir.read(QStringLiteral("GAME_4/SOLDIER.DAT")), expected);
        QVERIFY(!dir.exists(QStringLiteral("game_4")));
        const QStringList runs =
            QDir(dir.file(QStringLiteral("skelvane-backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(dir.read(QStringLiteral("skelvane-backups/") + runs[0] + QStringLiteral("/GAME_4/SOLDIER.DAT")),
                 soldiers);
    }

    void dryRunPrintsTheChangesAndWritesNothing()
    {
        testing::GameDir dir;
        dir.makeSample();
        const auto before = testing::snapshot(dir.path());
        const Json document = exported(dir.path(), QStringLiteral("3"));
        const std::string name = document["soldiers"]["5"]["name"].get<std::string>();
        const std::int64_t firing = document["soldiers"]["5"]["firing_accuracy"].get<std::int64_t>();
        const Result result = importText(dir.path(), QStringLiteral("3"),
                                         R"({"soldiers": {"5": {"firing_accuracy": 77}}, "difficulty": "Beginner"})",
                                         {QStringLiteral("--dry-run")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.lines(), (QStringList{QStringLiteral("difficulty Superhuman -> Beginner"),
                                              QStringLiteral("soldier 5 %1: firing accuracy %2 -> 77")
                                                  .arg(QString::fromStdString(name))
                                                  .arg(firing)}));
        QVERIFY(testing::snapshot(dir.path()) == before);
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
