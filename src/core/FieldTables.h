#pragma once
// The fields of every record that the editors change, each described once: where its
// bytes lie, the limits its field in the window enforces, and how a drop-down list or a
// check box turns its values into names. The names of the rows of the fixed lists
// (crafts, aliens, store items, UFOpaedia entries ...) live here too. Whatever reads or
// writes these fields by name (the command-line companion, its tests against the
// window) takes them from these tables, so that they can never disagree.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skel {

enum class FieldKind : std::uint8_t {
    Number, // a validated numeric field
    Choice, // a drop-down list or radio group: each item stands for one stored value
    Flag,   // a check box: the first choice is its ticked value, the second its cleared one
    Text,   // a name of Windows-1252 characters, zero-padded
};

// How many values a field holds: one, a grid of cells (the facility grid), or a list
// whose rows have names (the stores).
enum class FieldShape : std::uint8_t { Single, Grid, Named };

struct FieldChoice {
    std::int64_t value;
    std::string_view name;
};

struct FieldSpec {
    std::string_view key; // its name in a document; words joined by '_'
    FieldKind kind = FieldKind::Number;
    std::uint16_t offset = 0;          // in the record
    std::uint8_t width = 1;            // bytes of one value; for text, its length
    bool isSigned = false;             // how the bytes read as a number
    std::optional<std::int64_t> min{}; // what the window's field enforces, where it does
    std::optional<std::int64_t> max{};
    std::uint8_t typed = 0; // the most characters the window's field lets a user type; 0 for any
    std::span<const FieldChoice> choices{};
    std::string_view control{}; // the window's control for it
    bool readOnly = false;      // shown by the window, never changed
    FieldShape shape = FieldShape::Single;
    std::uint16_t count = 1;                      // values of a grid or list, each `width` bytes after the one before
    std::uint8_t columns = 0;                     // of a grid
    std::span<const std::string_view> rowNames{}; // of a list
    std::uint16_t firstRow = 0;                   // the window's row number of a list's first value
};

// The values a field's bytes can hold, within the limits the window enforces.
struct FieldRange {
    std::int64_t min;
    std::int64_t max;
};
FieldRange fieldRange(const FieldSpec &field);

// The stored number of one value of a field (index counts the values of a grid or list).
std::int64_t readFieldNumber(const FieldSpec &field, const std::uint8_t *record, std::size_t index = 0);
// Keeps the low bytes of `value` in the value's width.
void writeFieldNumber(const FieldSpec &field, std::uint8_t *record, std::int64_t value, std::size_t index = 0);

// The choice whose stored value is `value`, if any.
const FieldChoice *choiceOfValue(const FieldSpec &field, std::int64_t value);
const FieldChoice *choiceOfName(const FieldSpec &field, std::string_view name);

// The words of a key: "firing_accuracy" reads "firing accuracy".
std::string fieldWords(std::string_view key);

// Drop-down and radio items, in item order.
extern const std::array<FieldChoice, 5> DifficultyChoices;
extern const std::array<FieldChoice, 21> FacilityChoices;
extern const std::array<FieldChoice, 6> SoldierRankChoices;
extern const std::array<FieldChoice, 12> SoldierArmorChoices;
extern const std::array<FieldChoice, 2> GenderChoices;
extern const std::array<FieldChoice, 4> AppearanceChoices;
extern const std::array<FieldChoice, 12> AlienRaceChoices;
extern const std::array<FieldChoice, 8> AlienRankChoices;
extern const std::array<FieldChoice, 3> ResearchStatusChoices;
extern const std::array<FieldChoice, 5> SizeClassChoices;
extern const std::array<FieldChoice, 9> DamageTypeChoices;
extern const std::array<FieldChoice, 3> GrenadeTypeChoices;

// The rows of the fixed lists, in record order.
extern const std::array<std::string_view, 13> CraftRows;
extern const std::array<std::string_view, 6> CraftWeaponRows; // record 7 has no row
extern const std::array<std::string_view, 4> ArmorRows;
extern const std::array<std::string_view, 4> RadarRows;
extern const std::array<std::string_view, 33> AlienStatsRows;
extern const std::array<std::string_view, 17> FacilityTypeRows;
extern const std::array<std::string_view, 98> StoresRows; // Engineer, Scientist, then the 96 counts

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
