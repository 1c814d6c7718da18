#pragma once
// For the tests that walk every field of every table, through the window and through the
// companion: where each field lies in its record as the game's files have it (stated here
// apart from the program's own description of its fields, so that a field read or written
// at the wrong place fails them), and the record of each table that they edit.

#include "core/FieldTables.h"
#include "core/FixedData.h"
#include "core/FixedRecords.h"
#include "core/SlotFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace fields {

// One row of a data-driven test per field of every table: the table's and the field's
// indices, named "table key".
inline void addEveryFieldRow()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("field");
    for (std::size_t t = 0; t < skel::AllFieldTables.size(); ++t) {
        const skel::FieldTable &table = skel::AllFieldTables[t];
        for (std::size_t f = 0; f < table.fields.size(); ++f) {
            const QString name = QString::fromUtf8(table.record.data(), qsizetype(table.record.size())) +
                                 QLatin1Char(' ') +
                                 QString::fromUtf8(table.fields[f].key.data(), qsizetype(table.fields[f].key.size()));
            QTest::newRow(qPrintable(name)) << int(t) << int(f);
        }
    }
}

// Where each field lies in its record, as the game's files have it.
struct KnownPosition {
    std::string_view table;
    std::string_view key;
    int position;
};
// clang-format off
inline const KnownPosition kKnownPositions[] = {
        {"funds", "funds", 0x00},
        {"date", "month", 0x00},
        {"date", "weekday", 0x04},
        {"date", "day", 0x08},
        {"date", "hour", 0x0C},
        {"date", "minute", 0x10},
        {"difficulty", "difficulty", 0x3C},
        {"facility type", "price", 0x02},
        {"facility type", "days_to_build", 0x04},
        {"facility type", "upkeep", 0x05},
        {"facility type", "capacity", 0x06},
        {"facility type", "defense_strength", 0x08},
        {"facility type", "defense_hit_ratio", 0x0A},
        {"facility type", "build_flag", 0x0C},
        {"base", "name", 0x00},
        {"base", "short_range_detection", 0x10},
        {"base", "long_range_detection", 0x12},
        {"base", "hyperwave_detection", 0x14},
        {"base", "active", 0x120},
        {"base", "facilities", 0x16},
        {"base", "days", 0x3A},
        {"base", "engineers", 0x5E},
        {"base", "scientists", 0x5F},
        {"base", "stores", 0x60},
        {"soldier", "name", 0x10},
        {"soldier", "rank", 0x00},
        {"soldier", "time_units", 0x2A},
        {"soldier", "time_units_improved", 0x35},
        {"soldier", "health", 0x2B},
        {"soldier", "health_improved", 0x36},
        {"soldier", "energy", 0x2C},
        {"soldier", "energy_improved", 0x37},
        {"soldier", "reactions", 0x2D},
        {"soldier", "reactions_improved", 0x38},
        {"soldier", "strength", 0x2E},
        {"soldier", "strength_improved", 0x39},
        {"soldier", "firing_accuracy", 0x2F},
        {"soldier", "firing_accuracy_improved", 0x3A},
        {"soldier", "throwing_accuracy", 0x30},
        {"soldier", "throwing_accuracy_improved", 0x3B},
        {"soldier", "melee_accuracy", 0x31},
        {"soldier", "melee_accuracy_improved", 0x3C},
        {"soldier", "bravery", 0x34},
        {"soldier", "bravery_improved", 0x3D},
        {"soldier", "psi_skill", 0x33},
        {"soldier", "psi_strength", 0x32},
        {"soldier", "kills", 0x0A},
        {"soldier", "recovery", 0x0C},
        {"soldier", "armor", 0x3E},
        {"soldier", "gender", 0x42},
        {"soldier", "appearance", 0x43},
        {"soldier", "in_psi_training", 0x40},
        {"containment entry", "race", 0x00},
        {"containment entry", "rank", 0x01},
        {"containment entry", "base_index", 0x02},
        {"UFOpaedia entry", "category", 0x00},
        {"UFOpaedia entry", "sub_index", 0x02},
        {"UFOpaedia entry", "status", 0x08},
        {"craft", "maximum_speed", 0x06},
        {"craft", "acceleration", 0x08},
        {"craft", "fuel_capacity", 0x0A},
        {"craft", "weapon_pods", 0x04},
        {"craft", "damage_capacity", 0x0C},
        {"craft", "cargo_space", 0x18},
        {"craft", "hwp_capacity", 0x1A},
        {"craft", "points", 0x02},
        {"craft", "size_class", 0x0E},
        {"craft", "ufo_firing_interval", 0x10},
        {"craft", "ufo_score_worth", 0x12},
        {"craft", "ufo_weapon_range", 0x14},
        {"craft", "ufo_weapon_damage", 0x16},
        {"craft weapon", "range", 0x02},
        {"craft weapon", "hit_ratio", 0x04},
        {"craft weapon", "reload_time", 0x0A},
        {"craft weapon", "damage", 0x06},
        {"craft weapon", "ammo", 0x0C},
        {"craft weapon", "ammo_type", 0x10},
        {"armor", "front", 0x00},
        {"armor", "left", 0x02},
        {"armor", "right", 0x04},
        {"armor", "rear", 0x06},
        {"armor", "under", 0x08},
        {"radar", "detection_range", 0x00},
        {"alien", "race", 0x00},
        {"alien", "rank", 0x01},
        {"alien", "time_units", 0x04},
        {"alien", "health", 0x05},
        {"alien", "stamina", 0x06},
        {"alien", "strength", 0x08},
        {"alien", "reactions", 0x07},
        {"alien", "firing_accuracy", 0x09},
        {"alien", "throwing_accuracy", 0x0A},
        {"alien", "melee", 0x0B},
        {"alien", "bravery", 0x1E},
        {"alien", "psionic_skill", 0x1C},
        {"alien", "psionic_strength", 0x1D},
        {"alien", "flying", 0x03},
        {"alien", "front_armor", 0x0C},
        {"alien", "left_armor", 0x0D},
        {"alien", "right_armor", 0x0E},
        {"alien", "rear_armor", 0x0F},
        {"alien", "under_armor", 0x10},
        {"alien", "energy_recharge", 0x12},
        {"alien", "motion_scanner_size", 0x1F},
        {"alien", "damage_modifiers", 0x1B},
        {"alien", "corpse_type", 0x22},
        {"alien", "victory_points", 0x24},
        {"alien", "aggression", 0x25},
        {"alien", "intelligence", 0x26},
        {"alien", "size", 0x23},
        {"object", "name", 0x00},
        {"object", "ammo_damage_type", 0x1F},
        {"object", "accuracy_auto", 0x20},
        {"object", "accuracy_snap", 0x21},
        {"object", "accuracy_aimed", 0x22},
        {"object", "tu_auto", 0x23},
        {"object", "tu_snap", 0x24},
        {"object", "tu_aimed", 0x25},
        {"object", "damage", 0x16},
        {"object", "clip_size", 0x26},
        {"object", "weight", 0x2B},
        {"object", "ammo_1", 0x1A},
        {"object", "ammo_2", 0x1B},
        {"object", "ammo_3", 0x1C},
        {"object", "inventory_x_size", 0x18},
        {"object", "inventory_y_size", 0x19},
        {"object", "tu_melee_attack", 0x29},
        {"object", "melee_accuracy", 0x28},
        {"object", "explosion_to_destroy", 0x2A},
        {"object", "scoring_points", 0x35},
        {"object", "display_priority", 0x17},
        {"object", "grenade_type", 0x2C},
        {"object", "weapon", 0x2F},
        {"object", "shoots", 0x2E},
        {"object", "non_waypoint_weapon", 0x30},
        {"object", "two_handed", 0x32},
        {"object", "ammo", 0x31},
        {"object", "blaster_launcher", 0x33},
        {"object", "alien_artifact", 0x34},
};
// clang-format on

inline int knownPosition(std::string_view table, std::string_view key)
{
    for (const KnownPosition &known : kKnownPositions) {
        if (known.table == table && known.key == key)
            return known.position;
    }
    return -1;
}

inline const QString Exe = QStringLiteral("UFO Defense.exe");
inline const QString Objects = QStringLiteral("geodata/obdata.dat");
inline constexpr int Slot = 1;

inline QString slotPath(const char *name)
{
    return QStringLiteral("game_%1/%2").arg(Slot).arg(QString::fromLatin1(name));
}

// The files an edit may change: the chosen slot's and the two of the fixed values.
inline QStringList gameFiles()
{
    QStringList files{Exe, Objects};
    for (const skel::SlotFile &file : skel::SlotRecordFiles)
        files << slotPath(file.name);
    return files;
}

// The row of the weapons list the tests choose, and its object's record.
inline constexpr int WeaponRow = 1;

// Where the record a test edits lies: its file, where it starts, its number in its table
// (from 0), and whether it is one of the fixed values.
struct Home {
    QString file;
    qsizetype recordStart = 0;
    int record = 0;
    bool fixedValues = false;
};

inline Home slotHome(const skel::SlotFile &file, int record)
{
    return {slotPath(file.name), qsizetype(file.recordSize) * record, record, false};
}

inline Home exeHome(skel::ExeRegionId id, int record)
{
    const skel::ExeRegion &region = skel::exeRegion(id);
    return {Exe, qsizetype(region.offset + region.recordSize * std::uint32_t(record)), record, true};
}

// Where record `record` of a table lies; by default the record the tests edit, one in use
// in the sample's slot 1.
inline Home homeOf(std::string_view table, int record = -1)
{
    using skel::ExeRegionId;
    const auto chosen = [record](int otherwise) { return record >= 0 ? record : otherwise; };
    if (table == "funds")
        return slotHome(skel::FundsFile, 0);
    if (table == "date" || table == "difficulty")
        return slotHome(skel::GlobFile, 0);
    if (table == "facility type")
        return slotHome(skel::FacilityTypeFile, chosen(2));
    if (table == "base")
        return slotHome(skel::BaseFile, chosen(0));
    if (table == "soldier")
        return slotHome(skel::SoldierFile, chosen(1));
    if (table == "containment entry")
        return slotHome(skel::ContainedAlienFile, chosen(0));
    if (table == "UFOpaedia entry")
        return slotHome(skel::UfopaediaFile, chosen(5));
    if (table == "craft")
        return exeHome(ExeRegionId::Crafts, chosen(3));
    if (table == "craft weapon")
        return exeHome(ExeRegionId::CraftWeapons, chosen(1));
    if (table == "armor")
        return exeHome(ExeRegionId::Armor, chosen(2));
    if (table == "radar") {
        // Each range lies apart, in the rows' order; the tests edit the large radar's.
        const ExeRegionId regions[] = {ExeRegionId::RadarSmall, ExeRegionId::RadarLarge, ExeRegionId::RadarHyperWave,
                                       ExeRegionId::RadarAircraft};
        Home home = exeHome(regions[chosen(1)], 0);
        home.record = chosen(1);
        return home;
    }
    if (table == "alien")
        return exeHome(ExeRegionId::AlienStats, chosen(7));
    if (table == "object") {
        const int object = chosen(skel::WeaponObjects[WeaponRow] - 1);
        return {Objects, qsizetype(skel::ObjectRecord::Size) * object, object, true};
    }
    return {};
}

// The value of a grid or list that the tests edit: neither its first nor one that starts
// a row; on a facility grid's days, a square that holds a facility.
// A facility value of one quarter of a 2 x 2 hangar.
inline bool isHangarQuarter(std::int64_t facility)
{
    return facility >= 16 && facility <= 19;
}

inline int valueIndex(const skel::FieldSpec &spec, const QByteArray &file, const Home &home, int facilitiesAt)
{
    if (spec.count <= 1)
        return 0;
    int index = 3;
    const auto facility = [&](int at) { return quint8(file.at(home.recordStart + facilitiesAt + at)); };
    if (spec.key == "days") {
        while (index < spec.count && facility(index) == 0xFF)
            ++index;
    } else if (spec.key == "facilities") {
        // A square of a facility that is no hangar quarter: a hangar changes as a whole.
        while (index < spec.count && (facility(index) == 0xFF || isHangarQuarter(facility(index))))
            ++index;
    }
    return index;
}

// A value of the field other than `current`, within what its control takes.
inline std::int64_t otherNumber(const skel::FieldSpec &spec, std::int64_t current)
{
    const skel::FieldRange range = skel::fieldRange(spec);
    return current != range.max ? range.max : range.max - 1;
}

// The item after the current one, passing over the items stored as 255 (an empty square,
// no damage type) and a hangar's quarters, which change other fields with them.
inline int otherItem(const skel::FieldSpec &spec, std::int64_t current)
{
    int at = 0;
    for (std::size_t i = 0; i < spec.choices.size(); ++i) {
        if (spec.choices[i].value == current)
            at = int(i);
    }
    for (int step = 1; step <= int(spec.choices.size()); ++step) {
        const int item = (at + step) % int(spec.choices.size());
        const std::int64_t value = spec.choices[std::size_t(item)].value;
        if (value != current && value != 255 && !(spec.key == "facilities" && isHangarQuarter(value)))
            return item;
    }
    return -1;
}

// The number of `spec`'s width and signedness at `at` of a file.
inline std::int64_t readNumber(const skel::FieldSpec &spec, const QByteArray &file, qsizetype at)
{
    std::vector<std::uint8_t> bytes(std::size_t(spec.width));
    for (int i = 0; i < spec.width; ++i)
        bytes[std::size_t(i)] = std::uint8_t(file.at(at + i));
    skel::FieldSpec here = spec;
    here.offset = 0;
    return skel::readFieldNumber(here, bytes.data());
}

// The stored bytes of `value` in the field's width, as an unsigned number.
inline std::int64_t storedBits(const skel::FieldSpec &spec, std::int64_t value)
{
    return spec.width >= 8 ? value : value & ((std::int64_t(1) << (8 * spec.width)) - 1);
}

// Checks that of the game's files only `home`'s changed from `before`, and in it only the
// bytes [at, at + width).
inline QString onlyFieldChanged(const std::map<QString, QByteArray> &before, const QString &file, qsizetype at,
                                int width, const std::function<QByteArray(const QString &)> &read)
{
    for (const auto &[name, bytes] : before) {
        const QByteArray now = read(name);
        if (name != file) {
            if (now != bytes)
                return name + QStringLiteral(" changed");
            continue;
        }
        if (now.size() != bytes.size())
            return QStringLiteral("%1 is %2 bytes long, was %3").arg(name).arg(now.size()).arg(bytes.size());
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i] != bytes[i] && (i < at || i >= at + width))
                return QStringLiteral("byte %1 of %2 changed, outside the field's bytes %3 to %4")
                    .arg(i)
                    .arg(name)
                    .arg(at)
                    .arg(at + width - 1);
        }
    }
    return {};
}

} // namespace fields
