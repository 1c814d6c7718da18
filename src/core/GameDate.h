#pragma once
// The game clock of "iglob.dat" as a player reads it. The game counts months from 0
// (January) and weekdays from 0 (Sunday); the year is not in "iglob.dat" but in
// "saveinfo.dat". The stored numbers are taken as they are: what does not make a date
// (a month 12, a 31 April, a weekday that is not the date's) is told, never mended.

#include "core/SlotRecords.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

extern const std::array<std::string_view, 12> MonthNames;  // from January, as the game counts
extern const std::array<std::string_view, 7> WeekdayNames; // from Sunday, as the game counts

// The weekday (0 = Sunday) of a day of the Gregorian calendar; the month counts from 0.
int weekdayOf(int year, int month, int day);
// The days of a month (from 0) of a year.
int daysInMonth(int year, int month);

// Why a day of a month (from 0) is no day of the calendar ("February has no day 31"), or
// none; a year of none counts February as a common year's.
std::optional<std::string> dayProblem(std::optional<int> year, int month, int day);

struct GameDateText {
    std::string text;                  // "Saturday, 10 April 1999, 15:48"
    std::vector<std::string> problems; // each a sentence without its full stop
};

GameDateText describeGameDate(const GlobRecord &glob, std::optional<int> year);

} // namespace skel
