#include "core/GameDate.h"

namespace skel {

const std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

const std::array<std::string_view, 7> WeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

int weekdayOf(int year, int month, int day)
{
    // Sakamoto's method, on months counted from 1.
    static constexpr std::array<int, 12> shift{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 2)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + shift[std::size_t(month)] + day) % 7;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : days[std::size_t(month)];
}

std::optional<std::string> dayProblem(std::optional<int> year, int month, int day)
{
    const bool monthKnown = month >= 0 && std::size_t(month) < MonthNames.size();
    // A year for the days of February: the one the save holds, else a common year.
    if (day == 0 || (monthKnown && day > daysInMonth(year.value_or(1999), month)))
        return monthKnown ? std::string(MonthNames[std::size_t(month)]) + " has no day " + std::to_string(day)
                          : "there is no day " + std::to_string(day);
    return std::nullopt;
}

GameDateText describeGameDate(const GlobRecord &glob, std::optional<int> year)
{
    GameDateText result;
    const std::uint32_t month = glob.month();
    const std::uint32_t weekday = glob.weekday();
    const std::uint32_t day = glob.day();
    const std::uint32_t hour = glob.hour();
    const std::uint32_t minute = glob.minute();
    const bool monthKnown = month < MonthNames.size();

    std::string &text = result.text;
    text = weekday < WeekdayNames.size() ? std::string(WeekdayNames[weekday]) : "weekday " + std::to_string(weekday);
    text += ", " + std::to_string(day) + " ";
    text += monthKnown ? std::string(MonthNames[month]) : "month " + std::to_string(month);
    if (year)
        text += " " + std::to_string(*year);
    const auto twoDigits = [](std::uint32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    text += ", " + twoDigits(hour) + ":" + twoDigits(minute);

    if (!monthKnown)
        result.problems.push_back("there is no month " + std::to_string(month) +
                                  ": months count from 0 (January) to 11 (December)");
    if (weekday >= WeekdayNames.size())
        result.problems.push_back("there is no weekday " + std::to_string(weekday) +
                                  ": weekdays count from 0 (Sunday) to 6 (Saturday)");
    if (const auto problem = dayProblem(year, int(month), int(day)))
        result.problems.push_back(*problem);
    if (hour > 23)
        result.problems.push_back("there is no hour " + std::to_string(hour) + ": hours count from 0 to 23");
    if (minute > 59)
        result.problems.push_back("there is no minute " + std::to_string(minute) + ": minutes count from 0 to 59");
    if (result.problems.empty() && year) {
        const int actual = weekdayOf(*year, int(month), int(day));
        if (actual != int(weekday))
            result.problems.push_back(
                std::to_string(day) + " " + std::string(MonthNames[month]) + " " + std::to_string(*year) + " is a " +
                std::string(WeekdayNames[std::size_t(actual)]) + ", not a " + std::string(WeekdayNames[weekday]));
    }
    return result;
}

} // namespace skel
