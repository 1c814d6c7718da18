#include "core/BaseCheck.h"

#include "core/FieldTables.h"

#include <array>

namespace skel {
namespace {

constexpr int Side = BaseRecord::GridSide;
using Facility::AccessLift;
using Facility::HangarBottomLeft;
using Facility::HangarBottomRight;
using Facility::HangarTopLeft;
using Facility::HangarTopRight;

std::string facilityName(std::uint8_t value)
{
    for (const FieldChoice &choice : FacilityChoices) {
        if (choice.value == value)
            return std::string(choice.name);
    }
    return "facility " + std::to_string(value);
}

bool isHangarQuarter(std::uint8_t value)
{
    return value >= HangarTopLeft && value <= HangarBottomRight;
}

// For each square, the top-left square of the whole hangar it belongs to, or -1.
std::array<int, BaseRecord::CellCount> wholeHangars(const BaseRecord &base)
{
    std::array<int, BaseRecord::CellCount> owner{};
    owner.fill(-1);
    for (int row = 0; row + 1 < Side; ++row) {
        for (int column = 0; column + 1 < Side; ++column) {
            const int cell = Side * row + column;
            if (base.facility(cell) == HangarTopLeft && base.facility(cell + 1) == HangarTopRight &&
                base.facility(cell + Side) == HangarBottomLeft && base.facility(cell + Side + 1) == HangarBottomRight) {
                for (int part : {cell, cell + 1, cell + Side, cell + Side + 1})
                    owner[std::size_t(part)] = cell;
            }
        }
    }
    return owner;
}

BaseWarning at(BaseWarningKind kind, int cell, std::string text)
{
    return {kind, cell / Side, cell % Side, std::move(text)};
}

} // namespace

std::vector<BaseWarning> checkBase(const BaseRecord &base)
{
    std::vector<BaseWarning> warnings;
    if (base.inactive() != 0)
        return warnings;

    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const int days = base.constructionDays(cell);
        if (base.facility(cell) == BaseRecord::EmptyCell && days != BaseRecord::EmptyCellDays) {
            std::string text = "empty square with " + std::to_string(days) + " days instead of 255";
            if (days == 0)
                text += ": the game charges upkeep for it";
            warnings.push_back(at(BaseWarningKind::EmptySquareDays, cell, text + "; set its days to 255"));
        } else if (base.facility(cell) != BaseRecord::EmptyCell && days == BaseRecord::EmptyCellDays) {
            warnings.push_back(at(BaseWarningKind::UnbuiltFacility, cell,
                                  facilityName(base.facility(cell)) +
                                      " with 255 days, the days of an empty square: the game builds it for 255 "
                                      "more days; set its days to 0 to have it finished"));
        }
    }

    const auto hangars = wholeHangars(base);
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        if (isHangarQuarter(base.facility(cell)) && hangars[std::size_t(cell)] < 0) {
            warnings.push_back(at(BaseWarningKind::BrokenHangar, cell,
                                  facilityName(base.facility(cell)) +
                                      " is not part of a whole 2 x 2 hangar (16 top left, 17 top right, 18 bottom "
                                      "left, 19 bottom right); complete the hangar or empty the square"));
        }
    }

    std::vector<int> lifts;
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        if (base.facility(cell) == AccessLift)
            lifts.push_back(cell);
    }
    if (lifts.size() != 1) {
        const std::string text = lifts.empty()
                                     ? "the base has no access lift; an active base needs exactly one"
                                     : "the base has " + std::to_string(lifts.size()) +
                                           " access lifts; an active base needs exactly one, remove the others";
        warnings.push_back({BaseWarningKind::AccessLiftCount, std::nullopt, std::nullopt, text});
        return warnings;
    }

    // Every facility must be reached from the lift through squares that hold one.
    std::array<bool, BaseRecord::CellCount> reached{};
    std::vector<int> open{lifts.front()};
    reached[std::size_t(lifts.front())] = true;
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        const int row = cell / Side;
        const int column = cell % Side;
        const std::array<std::array<int, 2>, 4> steps = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (const auto &step : steps) {
            const int r = row + step[0];
            const int c = column + step[1];
            const int next = Side * r + c;
            if (r < 0 || c < 0 || r >= Side || c >= Side || reached[std::size_t(next)] ||
                base.facility(next) == BaseRecord::EmptyCell)
                continue;
            reached[std::size_t(next)] = true;
            open.push_back(next);
        }
    }
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        const std::uint8_t facility = base.facility(cell);
        if (facility == BaseRecord::EmptyCell || reached[std::size_t(cell)])
            continue;
        // A whole hangar is one facility, named once at its top-left square.
        const int hangar = hangars[std::size_t(cell)];
        if (hangar >= 0 && hangar != cell)
            continue;
        const std::string name = hangar >= 0 ? std::string("Hangar") : facilityName(facility);
        warnings.push_back(at(BaseWarningKind::NotConnected, cell,
                              name + " is not connected to the access lift through neighbouring squares; build "
                                     "facilities between them or move it next to one that is"));
    }
    return warnings;
}

std::optional<int> hangarOf(const BaseRecord &base, int cell)
{
    if (cell < 0 || cell >= BaseRecord::CellCount)
        return std::nullopt;
    const int owner = wholeHangars(base)[std::size_t(cell)];
    if (owner < 0)
        return std::nullopt;
    return owner;
}

int finishedFacilities(const BaseRecord &base, std::uint8_t facility)
{
    const auto hangars = wholeHangars(base);
    int count = 0;
    for (int cell = 0; cell < BaseRecord::CellCount; ++cell) {
        if (base.constructionDays(cell) != 0)
            continue;
        if (facility == HangarTopLeft) {
            // A whole hangar, all four squares of it finished.
            if (hangars[std::size_t(cell)] != cell)
                continue;
            bool finished = true;
            for (int part : {cell + 1, cell + Side, cell + Side + 1})
                finished = finished && base.constructionDays(part) == 0;
            count += finished ? 1 : 0;
        } else if (base.facility(cell) == facility) {
            ++count;
        }
    }
    return count;
}

} // namespace skel
