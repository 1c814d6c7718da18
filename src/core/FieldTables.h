#pragma once
// The fields of every record that the editors change, as tables in the order the window
// shows them, for whatever reads or writes them by name (the command-line companion, the
// tests that walk every field). The tables hold the descriptions of core/Fields.h, which
// the typed records read and write through, so a table and a record cannot disagree on a
// field. The names of the rows of the fixed lists (crafts, aliens, UFOpaedia entries ...)
// live here too; the drop-down items and the stores' rows are in core/Fields.h.

#include "core/Fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skel {

// The choice whose stored value is `value`, if any.
const FieldChoice *choiceOfValue(const FieldSpec &field, std::int64_t value);
const FieldChoice *choiceOfName(const FieldSpec &field, std::string_view name);

// The words of a key: "firing_accuracy" reads "firing accuracy".
std::string fieldWords(std::string_view key);

// The rows of the fixed lists, in record order.
extern const std::array<std::string_view, 13> CraftRows;
extern const std::array<std::string_view, 6> CraftWeaponRows; // record 7 has no row
extern const std::array<std::string_view, 4> ArmorRows;
extern const std::array<std::string_view, 4> RadarRows;
extern const std::array<std::string_view, 33> AlienStatsRows;
extern const std::array<std::string_view, 17> FacilityTypeRows;

struct UfopaediaCategory {
    std::string_view caption;
    std::uint8_t entries;
};
extern const std::array<UfopaediaCategory, 9> UfopaediaCategories;
extern const std::array<std::string_view, 116> UfopaediaEntries; // record order, across the categories

// Rows of the fixed lists renamed so that every list spells an item as the others do.
struct RenamedRow {
    std::string_view before;
    std::string_view now;
};
extern const std::array<RenamedRow, 12> RenamedRows;
// The name a row has now for a name it had before; any other name gives itself, so that
// documents exported before the renaming import all the same.
std::string_view currentRowName(std::string_view name);

// The fields of each record, in the order the window shows them.
extern const std::array<FieldSpec, 1> FundsFields;
extern const std::array<FieldSpec, 5> DateFields;
extern const std::array<FieldSpec, 1> DifficultyFields;
extern const std::array<FieldSpec, 7> FacilityTypeFields;
extern const std::array<FieldSpec, 10> BaseFields;
extern const std::array<FieldSpec, 28> SoldierFields;
extern const std::array<FieldSpec, 3> ContainedAlienFields;
extern const std::array<FieldSpec, 3> UfopaediaFields;
extern const std::array<FieldSpec, 13> CraftFields;
extern const std::array<FieldSpec, 6> CraftWeaponFields;
extern const std::array<FieldSpec, 5> ArmorFields;
extern const std::array<FieldSpec, 1> RadarFields;
extern const std::array<FieldSpec, 27> AlienStatsFields;
extern const std::array<FieldSpec, 29> ObjectFields;

// Every table above, for the checks that walk them all.
struct FieldTable {
    std::string_view record;
    std::span<const FieldSpec> fields;
};
extern const std::array<FieldTable, 14> AllFieldTables;

} // namespace skel
