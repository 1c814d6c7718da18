// The program's own names of items, races, facilities and crafts: every list and drop-down
// list spells a thing alike, so that a player never meets two spellings of one name.

#include "CoreTesting.h"

#include "core/FieldTables.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Named {
    std::string text;
    std::string list;
};

void addRows(std::vector<Named> &names, std::span<const std::string_view> rows, const std::string &list)
{
    for (std::string_view row : rows)
        names.push_back({std::string(row), list});
}

void addItems(std::vector<Named> &names, std::span<const skel::FieldChoice> items, const std::string &list)
{
    for (const skel::FieldChoice &item : items)
        names.push_back({std::string(item.name), list});
}

std::vector<Named> everyName()
{
    std::vector<Named> names;
    addRows(names, skel::CraftRows, "crafts");
    addRows(names, skel::CraftWeaponRows, "craft weapons");
    addRows(names, skel::ArmorRows, "armor");
    addRows(names, skel::RadarRows, "radars");
    addRows(names, skel::AlienStatsRows, "alien statistics");
    addRows(names, skel::FacilityTypeRows, "facility types");
    addRows(names, skel::StoresRows, "stores");
    addRows(names, skel::UfopaediaEntries, "UFOpaedia");
    addItems(names, skel::FacilityChoices, "facility");
    addItems(names, skel::SoldierRankChoices, "soldier rank");
    addItems(names, skel::SoldierArmorChoices, "soldier armor");
    addItems(names, skel::AlienRaceChoices, "alien race");
    addItems(names, skel::AlienRankChoices, "alien rank");
    return names;
}

// Lower case without blanks and hyphens: "Hyper-Wave Decoder" and "Hyper-wave Decoder" read alike.
std::string folded(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '-')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Letters to add, drop or replace to make one text the other.
std::size_t editDistance(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

TEST_CASE("every list spells a name as the others do")
{
    // Names of two lists one letter apart that are different things. The rows of one list
    // are different things anyway ("HC-AP Ammo", "AC-AP Ammo").
    const std::set<std::pair<std::string, std::string>> different = {
        {"Fusion Ball", "Fusion Balls"}, // the craft weapon and its ammunition
        {"Empty", "empty"},              // an empty square, and the stores' unused rows
    };
    const std::vector<Named> names = everyName();
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const Named &a = names[i];
            const Named &b = names[j];
            if (a.list == b.list || a.text == b.text || different.count({a.text, b.text}) ||
                different.count({b.text, a.text}))
                continue;
            const std::string fa = folded(a.text);
            const std::string fb = folded(b.text);
            const bool alike = fa == fb || (std::min(fa.size(), fb.size()) >= 6 && editDistance(fa, fb) <= 1);
            CHECK_MESSAGE(!alike, "\"" << a.text << "\" (" << a.list << ") and \"" << b.text << "\" (" << b.list
                                       << ") spell one name two ways");
        }
    }
}

TEST_CASE("a renamed row is known by its name now, which a list holds, and by no other")
{
    const std::vector<Named> names = everyName();
    const auto listed = [&](std::string_view text) {
        return std::any_of(names.begin(), names.end(), [&](const Named &n) { return n.text == text; });
    };
    for (const skel::RenamedRow &row : skel::RenamedRows) {
        CAPTURE(row.before);
        CHECK(skel::currentRowName(row.before) == row.now);
        CHECK(listed(row.now));
        CHECK(!listed(row.before));
    }
    for (const Named &name : names)
        CHECK(skel::currentRowName(name.text) == name.text);
}
