// Every field of every table, through the companion's program: `export` prints the value
// the field's bytes hold, and a document that changes it alone, given to `import`, lands in
// exactly the bytes [position, position + width) of the right record of the right file, and
// nowhere else. The positions are the game's, stated in FieldPositions.h apart from the
// program's own description of its fields.

#include "FieldPositions.h"
#include "TestSupport.h"

#include "core/FieldTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <map>

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QString &game, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(SKELVANE_CLI_BIN), QStringList{QStringLiteral("--game"), game} + arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// The part of the document that holds a table, and the key of the record the tests edit.
struct Entry {
    QString part;
    QString record; // empty for a part that is the record itself, or the value itself
};

Entry entryOf(std::string_view table, const fields::Home &home, const QByteArray &file)
{
    const auto row = [&](const auto &rows) { return text(rows[std::size_t(home.record)]); };
    const QString number = QString::number(home.record + 1);
    if (table == "funds" || table == "date" || table == "difficulty")
        return {text(table), {}};
    if (table == "facility type")
        return {QStringLiteral("facility_types"), row(skel::FacilityTypeRows)};
    if (table == "base")
        return {QStringLiteral("bases"), number};
    if (table == "soldier")
        return {QStringLiteral("soldiers"), number};
    if (table == "containment entry")
        return {QStringLiteral("containment"), number};
    if (table == "UFOpaedia entry")
        return {QStringLiteral("ufopaedia"), row(skel::UfopaediaEntries)};
    if (table == "craft")
        return {QStringLiteral("crafts"), row(skel::CraftRows)};
    if (table == "craft weapon")
        return {QStringLiteral("craft_weapons"), row(skel::CraftWeaponRows)};
    if (table == "armor")
        return {QStringLiteral("armor"), row(skel::ArmorRows)};
    if (table == "radar")
        return {QStringLiteral("radars"), row(skel::RadarRows)};
    if (table == "alien")
        return {QStringLiteral("aliens"), row(skel::AlienStatsRows)};
    if (table == "object") // objects are named by their names
        return {
            QStringLiteral("objects"),
            QString::fromLatin1(file.mid(home.recordStart + fields::knownPosition("object", "name"), 20).constData())};
    return {};
}

// How a document writes a stored value of the field. The date counts months from 1 and
// names its weekday, as people do.
QJsonValue documentValue(std::string_view table, const skel::FieldSpec &spec, std::int64_t stored)
{
    if (table == "date" && spec.key == "month")
        return double(stored + 1);
    if (table == "date" && spec.key == "weekday" && stored >= 0 && stored < 7) {
        static const char *const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
        return QString::fromLatin1(weekdays[stored]);
    }
    switch (spec.kind) {
    case skel::FieldKind::Number:
        return double(stored);
    case skel::FieldKind::Choice: {
        const skel::FieldChoice *choice = skel::choiceOfValue(spec, stored);
        return choice ? QJsonValue(text(choice->name)) : QJsonValue(double(stored));
    }
    case skel::FieldKind::Flag:
        return stored == spec.choices[0].value;
    case skel::FieldKind::Text:
        break;
    }
    return {};
}

// Another value of the game's clock than `current` that a clock shows: a month 0 to 11
// as stored, a day 1 to 31, an hour 0 to 23, a minute 0 to 59, a weekday 0 to 6.
std::int64_t otherClockValue(const skel::FieldSpec &spec, std::int64_t current)
{
    const std::int64_t length = spec.key == "month"     ? 12
                                : spec.key == "hour"    ? 24
                                : spec.key == "minute"  ? 60
                                : spec.key == "weekday" ? 7
                                                        : 31;
    if (spec.key == "day")
        return current % 31 + 1;
    return (current + 1) % length;
}

// The value `index` of the field in a record of the document, and a setter for it.
QJsonValue valueAt(const QJsonValue &field, const skel::FieldSpec &spec, int index)
{
    if (spec.shape == skel::FieldShape::Grid)
        return field.toArray().at(index / spec.columns).toArray().at(index % spec.columns);
    if (spec.shape == skel::FieldShape::Named)
        return field.toObject().value(text(spec.rowNames[std::size_t(index)]));
    return field;
}

QJsonValue withValueAt(const QJsonValue &field, const skel::FieldSpec &spec, int index, const QJsonValue &value)
{
    if (spec.shape == skel::FieldShape::Grid) {
        QJsonArray rows = field.toArray();
        QJsonArray row = rows.at(index / spec.columns).toArray();
        row[index % spec.columns] = value;
        rows[index / spec.columns] = row;
        return rows;
    }
    if (spec.shape == skel::FieldShape::Named) {
        QJsonObject list = field.toObject();
        list[text(spec.rowNames[std::size_t(index)])] = value;
        return list;
    }
    return value;
}

} // namespace

class TestCliFields : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_dir.makeSample(); }

    void everyFieldLandsAtItsPosition_data() { fields::addEveryFieldRow(); }

    void everyFieldLandsAtItsPosition()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        const skel::FieldTable &fieldTable = skel::AllFieldTables[std::size_t(table)];
        const skel::FieldSpec &spec = fieldTable.fields[std::size_t(field)];
        const int position = fields::knownPosition(fieldTable.record, spec.key);
        QVERIFY2(position >= 0, "every field has its position in the game's files stated");
        const fields::Home home = fields::homeOf(fieldTable.record);
        QVERIFY2(!home.file.isEmpty(), "every table has a record the test edits");

        const QByteArray before = m_dir.read(home.file);
        const int index = fields::valueIndex(spec, before, home, fields::knownPosition("base", "facilities"));
        const qsizetype at = home.recordStart + position + qsizetype(spec.width) * index;
        QVERIFY(at + spec.width <= before.size());
        const std::int64_t current = fields::readNumber(spec, before, at);
        std::map<QString, QByteArray> files;
        for (const QString &file : fields::gameFiles())
            files[file] = m_dir.read(file);

        const QString target = home.fixedValues ? QStringLiteral("fixed") : QString::number(fields::Slot);
        const Run exported = runCli(m_dir.path(), {QStringLiteral("export"), target, QStringLiteral("--all")});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        QJsonObject document = QJsonDocument::fromJson(exported.out).object();
        const Entry entry = entryOf(fieldTable.record, home, before);
        QVERIFY2(document.contains(entry.part), qPrintable(entry.part));
        QJsonValue part = document.value(entry.part);
        QJsonObject record = entry.record.isEmpty() ? QJsonObject{} : part.toObject().value(entry.record).toObject();
        if (!entry.record.isEmpty())
            QVERIFY2(!record.isEmpty(), qPrintable(entry.part + QLatin1Char(' ') + entry.record));
        const bool whole = entry.record.isEmpty() && !part.isObject(); // the part is the value itself
        const QString key = text(spec.key);
        const QJsonValue shown =
            whole ? part : valueAt((entry.record.isEmpty() ? part.toObject() : record)[key], spec, index);

        QJsonValue changed;
        std::int64_t expected = 0;
        if (spec.kind == skel::FieldKind::Text) {
            QCOMPARE(shown.toString(), QString::fromLatin1(before.mid(at, spec.width).constData()));
            if (spec.readOnly)
                return;
            changed = QStringLiteral("Zed");
        } else {
            QCOMPARE(shown, documentValue(fieldTable.record, spec, current));
            if (fieldTable.record == std::string_view("date"))
                expected = otherClockValue(spec, current);
            else if (spec.kind == skel::FieldKind::Number)
                expected = fields::otherNumber(spec, current);
            else if (spec.kind == skel::FieldKind::Choice)
                expected = spec.choices[std::size_t(fields::otherItem(spec, current))].value;
            else
                expected = current == spec.choices[0].value ? spec.choices[1].value : spec.choices[0].value;
            changed = documentValue(fieldTable.record, spec, expected);
        }

        if (whole) {
            document[entry.part] = changed;
        } else if (entry.record.isEmpty()) {
            QJsonObject values = part.toObject();
            values[key] = withValueAt(values[key], spec, index, changed);
            document[entry.part] = values;
        } else {
            record[key] = withValueAt(record[key], spec, index, changed);
            QJsonObject records = part.toObject();
            records[entry.record] = record;
            document[entry.part] = records;
        }
        const QString input = m_dir.file(QStringLiteral("changed.json"));
        m_dir.write(QStringLiteral("changed.json"), QJsonDocument(document).toJson());
        const Run imported = runCli(m_dir.path(), {QStringLiteral("import"), target, input});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());

        const QString moved = fields::onlyFieldChanged(files, home.file, at, spec.width,
                                                       [&](const QString &file) { return m_dir.read(file); });
        QVERIFY2(moved.isEmpty(), qPrintable(moved));
        const QByteArray after = m_dir.read(home.file);
        if (spec.kind == skel::FieldKind::Text) {
            QCOMPARE(after.mid(at, spec.width), QByteArray("Zed").leftJustified(spec.width, '\0'));
            return;
        }
        skel::FieldSpec asStored = spec;
        asStored.isSigned = false;
        QCOMPARE(fields::readNumber(asStored, after, at), fields::storedBits(spec, expected));
    }

private:
    testing::GameDir m_dir;
};

QTEST_MAIN(TestCliFields)
#include "tst_cli_fields.moc"
