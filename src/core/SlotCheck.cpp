#include "core/SlotCheck.h"

#include "core/FieldTables.h"
#include "core/GameText.h"

#include <algorithm>
#include <filesystem>

namespace skel {
namespace {

std::string baseName(const BaseRecord &base)
{
    return recordText(base, BaseRecord::NameOffset, BaseRecord::NameLength);
}

std::string soldierName(const SoldierRecord &soldier)
{
    return recordText(soldier, SoldierRecord::NameOffset, SoldierRecord::NameLength);
}

// "base 2 Saltmarsh", or "base 2" for a base without a name.
std::string baseTitle(const SlotRecordsView &records, int base)
{
    std::string title = "base " + std::to_string(base + 1);
    if (std::size_t(base) < records.bases.size()) {
        const std::string name = baseName(records.bases[std::size_t(base)]);
        if (!name.empty())
            title += " " + name;
    }
    return title;
}

std::string count(int n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

SlotFinding baseFinding(FindingKind kind, int base, std::string text)
{
    return {kind, std::nullopt, base, std::nullopt, std::nullopt, std::nullopt, std::move(text)};
}

void checkRoom(std::vector<SlotFinding> &findings, const SlotRecordsView &records, const SlotPlaces &places, int base)
{
    const BaseSummary summary = summarizeBase(records, places, base);
    if (summary.living.over()) {
        std::string who = count(summary.engineers, "engineer", "engineers") + ", " +
                          count(summary.scientists, "scientist", "scientists");
        who = summary.soldiers ? count(*summary.soldiers, "soldier", "soldiers") + ", " + who
                               : who + "; its soldiers are not known without loc.dat";
        findings.push_back(baseFinding(FindingKind::LivingSpace, base,
                                       std::to_string(*summary.living.used) + " people live here (" + who +
                                           "), but its living quarters hold " + std::to_string(summary.living.room) +
                                           ": the game hires and moves no one more here while it is full; build "
                                           "living quarters or move people to another base"));
    }
    if (summary.laboratories.over()) {
        const int idle = *summary.laboratories.used - summary.laboratories.room;
        findings.push_back(baseFinding(FindingKind::LaboratorySpace, base,
                                       count(summary.scientists, "scientist", "scientists") +
                                           ", but its laboratories hold " + std::to_string(summary.laboratories.room) +
                                           ": the " + count(idle, "scientist", "scientists") +
                                           " without laboratory space do no research"));
    }
    if (summary.workshops.over()) {
        const int idle = *summary.workshops.used - summary.workshops.room;
        findings.push_back(baseFinding(FindingKind::WorkshopSpace, base,
                                       count(summary.engineers, "engineer", "engineers") + ", but its workshops hold " +
                                           std::to_string(summary.workshops.room) + ": the " +
                                           count(idle, "engineer", "engineers") +
                                           " without workshop space make nothing"));
    }
    if (summary.containment.over()) {
        findings.push_back(baseFinding(FindingKind::AlienContainment, base,
                                       count(*summary.containment.used, "live alien", "live aliens") +
                                           " held here, but its alien containment holds " +
                                           std::to_string(summary.containment.room) +
                                           ": the game keeps no more live aliens than it holds, and lets the others "
                                           "die"));
    }
    if (summary.hangars.over()) {
        findings.push_back(baseFinding(FindingKind::Hangars, base,
                                       count(*summary.hangars.used, "craft is", "crafts are") +
                                           " based here, but it has " +
                                           count(summary.hangars.room, "finished hangar", "finished hangars") +
                                           ": the game keeps every craft in a hangar of its own at its base"));
    }
}

void checkSoldier(std::vector<SlotFinding> &findings, const SlotRecordsView &records, const SlotPlaces &places,
                  int index)
{
    const SoldierRecord &soldier = records.soldiers[std::size_t(index)];
    if (soldier.unused())
        return;
    const auto finding = [&](FindingKind kind, std::string text) {
        findings.push_back({kind, std::nullopt, std::nullopt, std::nullopt, std::nullopt, index, std::move(text)});
    };
    const auto rank = std::find_if(SoldierRankChoices.begin(), SoldierRankChoices.end(),
                                   [&](const FieldChoice &c) { return c.value == soldier.rank(); });
    if (soldier.bytes[SoldierRecord::NameOffset] == 0 && rank != SoldierRankChoices.end()) {
        finding(FindingKind::NamelessSoldier, "has the rank " + std::string(rank->name) +
                                                  " but no name: the game counts it as a soldier without a name");
    }
    if (soldier.craftLocation() == SoldierRecord::NoLocation)
        return;
    const std::optional<int> home = places.baseAt(soldier.baseLocation());
    const std::optional<int> craftBase = places.baseOfCraftAt(soldier.craftLocation());
    if (home && craftBase && *home != *craftBase) {
        finding(FindingKind::CrewOfAnotherBase,
                "is at " + baseTitle(records, *home) + " but in the crew of " +
                    places.craftName(soldier.craftLocation()) + " of " + baseTitle(records, *craftBase) +
                    ": the game takes a craft's crew from the craft's base; take the soldier off the craft or move "
                    "the soldier there");
    }
}

} // namespace

SlotRecordsView viewOf(const SlotTables &tables)
{
    return {tables.BaseTable, tables.SoldierTable, tables.ContainedAlienTable};
}

BaseSummary summarizeBase(const SlotRecordsView &records, const SlotPlaces &places, int base)
{
    BaseSummary summary;
    if (base < 0 || std::size_t(base) >= records.bases.size())
        return summary;
    const BaseRecord &record = records.bases[std::size_t(base)];
    summary.engineers = record.engineers();
    summary.scientists = record.scientists();
    if (places.places && !records.soldiers.empty()) {
        summary.soldiers = int(std::count_if(records.soldiers.begin(), records.soldiers.end(), [&](const auto &s) {
            return !s.unused() && places.baseAt(s.baseLocation()) == base;
        }));
    }
    summary.living = {summary.engineers + summary.scientists + summary.soldiers.value_or(0),
                      LivingQuartersRoom * finishedFacilities(record, Facility::LivingQuarters)};
    summary.laboratories = {summary.scientists, LaboratoryRoom * finishedFacilities(record, Facility::Laboratory)};
    summary.workshops = {summary.engineers, WorkshopRoom * finishedFacilities(record, Facility::Workshop)};
    summary.containment.room = AlienContainmentRoom * finishedFacilities(record, Facility::AlienContainment);
    if (places.places && !records.aliens.empty()) {
        summary.containment.used = int(std::count_if(records.aliens.begin(), records.aliens.end(), [&](const auto &a) {
            return a.alienRace() != 0 && places.baseAt(a.baseIndex()) == base;
        }));
    }
    summary.hangars.room = HangarRoom * finishedFacilities(record, Facility::HangarTopLeft);
    if (places.places && places.crafts) {
        summary.hangars.used = int(std::count_if(places.crafts->begin(), places.crafts->end(), [&](const auto &c) {
            return c.xcom() && places.baseAt(c.baseLocation()) == base;
        }));
    }
    return summary;
}

std::vector<SlotFinding> checkSlot(const SlotRecordsView &records, const SlotPlaces &places)
{
    std::vector<SlotFinding> findings;
    for (std::size_t base = 0; base < records.bases.size(); ++base) {
        if (records.bases[base].unused())
            continue;
        for (BaseWarning &warning : checkBase(records.bases[base]))
            findings.push_back({FindingKind::Grid, warning.kind, int(base), warning.row, warning.column, std::nullopt,
                                std::move(warning.text)});
        checkRoom(findings, records, places, int(base));
    }
    for (std::size_t soldier = 0; soldier < records.soldiers.size(); ++soldier)
        checkSoldier(findings, records, places, int(soldier));
    return findings;
}

std::vector<SlotFinding> checkSlotSpellings(const GameFolder &folder, int slot)
{
    std::vector<std::string> files = {std::string(SlotFolderPrefix) + std::to_string(slot)};
    for (const SlotFile &file : SlotRecordFiles)
        files.push_back(slotFilePath(slot, file.name));
    for (const char *name : {SaveInfoFileName, PlaceFileName, CraftFileName})
        files.push_back(slotFilePath(slot, name));

    std::vector<SlotFinding> findings;
    for (const std::string &file : files) {
        const std::vector<std::string> names = folder.spellings(file);
        if (names.size() < 2)
            continue;
        const std::string used = std::filesystem::path(folder.file(file).name()).filename().string();
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i)
            list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        const std::size_t slash = file.find('/');
        const std::string holder =
            slash == std::string::npos ? "the game folder" : folder.file(file.substr(0, slash)).name();
        findings.push_back({FindingKind::TwoSpellings, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt,
                            holder + " holds " + list + ", one name in two spellings: this program reads and writes " +
                                used + ", the game may read another; keep one of them"});
    }
    return findings;
}

std::string_view findingKey(const SlotFinding &finding)
{
    if (finding.kind == FindingKind::Grid && finding.grid) {
        switch (*finding.grid) {
        case BaseWarningKind::EmptySquareDays:
            return "empty_square_days";
        case BaseWarningKind::UnbuiltFacility:
            return "unbuilt_facility";
        case BaseWarningKind::BrokenHangar:
            return "broken_hangar";
        case BaseWarningKind::AccessLiftCount:
            return "access_lift_count";
        case BaseWarningKind::NotConnected:
            return "not_connected";
        }
    }
    switch (finding.kind) {
    case FindingKind::Grid:
        break;
    case FindingKind::LivingSpace:
        return "living_space";
    case FindingKind::LaboratorySpace:
        return "laboratory_space";
    case FindingKind::WorkshopSpace:
        return "workshop_space";
    case FindingKind::AlienContainment:
        return "alien_containment";
    case FindingKind::Hangars:
        return "hangars";
    case FindingKind::CrewOfAnotherBase:
        return "crew_of_another_base";
    case FindingKind::NamelessSoldier:
        return "nameless_soldier";
    case FindingKind::TwoSpellings:
        return "two_spellings";
    }
    return "grid";
}

std::string findingPlace(const SlotFinding &finding, const SlotRecordsView &records)
{
    std::string place;
    if (finding.base) {
        place = baseTitle(records, *finding.base);
        if (finding.row)
            place +=
                ", square row " + std::to_string(*finding.row + 1) + " column " + std::to_string(*finding.column + 1);
    } else if (finding.soldier) {
        place = "soldier " + std::to_string(*finding.soldier + 1);
        if (std::size_t(*finding.soldier) < records.soldiers.size()) {
            const std::string name = soldierName(records.soldiers[std::size_t(*finding.soldier)]);
            if (!name.empty())
                place += " " + name;
        }
    }
    return place;
}

} // namespace skel
