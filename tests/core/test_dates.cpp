// Day numbers: month of a day, date labels, start-up day number, mid-month days.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/dates.h"

namespace vapomir {
namespace {

// Checks the conversions between day numbers, months, labels and date texts against tables of
// literal results. Month lookup and labels count a common year of 365 days and wrap at its ends,
// whereas the start-up number and the date reader follow the real calendar, leap years included.
// The tests share no state, and each walks its table and prints the input of a failing row.
// Reading a text and judging a format are separate calls, checked in separate tests.
TEST(Dates, MonthForDayNumber)
{
    // First and last day number of each month in a common year.
    const int first[12] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    const int last[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    // Testing both ends of a month pins each boundary from both sides: 59 must still be February
    // and 60 already March.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(month_for_day(first[m - 1]), m) << first[m - 1];
        EXPECT_EQ(month_for_day(last[m - 1]), m) << last[m - 1];
    }
    // Numbers just outside the year wrap to the neighbouring month instead of failing: 0 acts as
    // 31 December and 366 as 1 January, even though 366 is a real 31 December in a leap year.
    EXPECT_EQ(month_for_day(0), 12);
    EXPECT_EQ(month_for_day(366), 1);
}

TEST(Dates, DailyLabelCountsACommonYear)
{
    // The label is the day within the month, padded to two digits, so 68 less the 59 days of
    // January and February gives 09/Mar. February has 28 days here, which makes 60 the first of
    // March.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "01/Jan"},  {59, "28/Feb"}, {60, "01/Mar"}, {68, "09/Mar"}, {69, "10/Mar"},
        {74, "15/Mar"}, {61, "02/Mar"}, {365, "31/Dec"}, {366, "01/Jan"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(date_label(v, false), text) << v;
}

// With the flag set, the first argument is a month from 1 to 12 and no longer a day number.
TEST(Dates, MonthlyLabelIsTheFullName)
{
    const char* names[12] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(date_label(m, true), names[m - 1]) << m;
}

TEST(Dates, MidMonthDayNumbers)
{
    // Each value is the 15th of its month in a common year: March is 31 + 28 + 15 = 74.
    const int expected[12] = {15, 46, 74, 105, 135, 166, 196, 227, 258, 288, 319, 349};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(mid_month_day(m), expected[m - 1]) << m;
}

// The fields of now are filled in the order year, month, day, hour, minute, second.
struct startup_case {
    local_time now;
    int day_no;
};

TEST(Dates, StartupDayNumberSwitchesAtNoon)
{
    // The expected numbers equal the days elapsed since the start of the year, rounded to the
    // nearest whole number with halves going to the even one. 10 March 2023 at 10:00 is 68.42 and
    // gives 68, at noon 68.5 also gives 68, while noon a day later is 69.5 and gives 70. As a
    // result the morning of 1 January gives 0, and the afternoon of 31 December in a leap year
    // gives 366.
    const std::vector<startup_case> cases = {
        {{2023, 3, 10, 10, 0, 0}, 68},    // morning: yesterday's number
        {{2023, 3, 10, 15, 0, 0}, 69},    // afternoon: today's
        {{2023, 3, 10, 11, 59, 59}, 68},
        {{2023, 3, 10, 12, 0, 1}, 69},
        {{2023, 3, 10, 12, 0, 0}, 68},    // exactly noon: the even one of 68 and 69
        {{2023, 3, 11, 12, 0, 0}, 70},    // exactly noon: the even one of 69 and 70
        {{2023, 1, 1, 9, 0, 0}, 0},
        {{2023, 1, 1, 0, 0, 0}, 0},
        {{2023, 4, 1, 9, 0, 0}, 90},
        {{2023, 4, 1, 14, 0, 0}, 91},
        {{2024, 3, 1, 13, 0, 0}, 61},     // leap year
        {{2024, 12, 31, 13, 0, 0}, 366},
        {{2023, 12, 31, 23, 59, 59}, 365},
    };
    for (const auto& c : cases) {
        const local_time& t = c.now;
        EXPECT_EQ(startup_day_no(t), c.day_no)
            << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
            << t.second;
    }
}

// A missing expected value means that the text must be refused.
struct date_case {
    const char* text;
    const char* format;
    std::optional<std::array<int, 6>> expected; // year, month, day, hour, minute, second
};

TEST(Dates, ReadDateTime)
{
    using fields = std::array<int, 6>;
    // With a format given, %d and %m accept a single digit, but %Y refuses the two digits of
    // 01/06/23. The whole text must be used up, so a time left over after %Y-%m-%d is refused. %j
    // is checked against the length of its year: 366 is valid in 2024 but not in 2023, and 152 in
    // 2023 is 1 June because May ends at 151.
    const date_case cases[] = {
        {"2023-06-01", "", fields{2023, 6, 1, 0, 0, 0}},
        {" 2023-06-01 ", "", fields{2023, 6, 1, 0, 0, 0}},
        {"2023-06-01 00:00", "", fields{2023, 6, 1, 0, 0, 0}},
        {"2023-06-01 13:45", "", fields{2023, 6, 1, 13, 45, 0}},
        {"2023-06-01T23:59:59", "", fields{2023, 6, 1, 23, 59, 59}},
        {"2024-02-29", "", fields{2024, 2, 29, 0, 0, 0}},
        {"2023-02-29", "", {}},
        {"2023-06-31", "", {}},
        {"2023-6-1", "", {}},
        {"23-06-01", "", {}},
        {"2023-06-01 24:00", "", {}},
        {"2023-06-01 12:60", "", {}},
        {"2023-06-01T12", "", {}},
        {"2023-06-01x", "", {}},
        {"01/06/2023", "", {}},
        {"01/06/2023", "%d/%m/%Y", fields{2023, 6, 1, 0, 0, 0}},
        {"1/6/2023", "%d/%m/%Y", fields{2023, 6, 1, 0, 0, 0}},
        {"06/01/2023", "%m/%d/%Y", fields{2023, 6, 1, 0, 0, 0}},
        {"31/06/2023", "%d/%m/%Y", {}},
        {"01/06/23", "%d/%m/%Y", {}},
        {"2023-152", "%Y-%j", fields{2023, 6, 1, 0, 0, 0}},
        {"2024-366", "%Y-%j", fields{2024, 12, 31, 0, 0, 0}},
        {"2023-366", "%Y-%j", {}},
        {"2023-000", "%Y-%j", {}},
        {"2023.06.01 07h30", "%Y.%m.%d %Hh%M", fields{2023, 6, 1, 7, 30, 0}},
        {"100% 2023-06-01", "100%% %Y-%m-%d", fields{2023, 6, 1, 0, 0, 0}},
        {"2023-06-01 00:00", "%Y-%m-%d", {}},
    };
    for (const auto& c : cases) {
        const auto read = read_date_time(c.text, c.format);
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text << " as " << c.format;
        // Both sides agree that there is no date, and dereferencing either empty optional would be
        // undefined.
        if (!read)
            continue;
        // Month and day convert explicitly to unsigned only; the second cast to int is needed
        // because the braces do not allow a narrowing conversion.
        const fields got{static_cast<int>(read->date.year()), static_cast<int>(static_cast<unsigned>(read->date.month())),
                         static_cast<int>(static_cast<unsigned>(read->date.day())), read->hour, read->minute,
                         read->second};
        EXPECT_EQ(got, *c.expected) << c.text << " as " << c.format;
    }
}

TEST(Dates, FormatsThatCannotGiveADate)
{
    // A date must be determined exactly once: %Y-%m leaves the day open, while %Y-%m-%d-%j gives
    // it twice, and both get the same message. Literal characters such as the T between date and
    // time are no obstacle.
    const std::pair<const char*, const char*> cases[] = {
        {"%d/%m/%Y", ""},
        {"%Y-%j", ""},
        {"%Y-%m-%dT%H:%M:%S", ""},
        {"%d/%m", "a date needs %Y with %m and %d, or %Y with %j"},
        {"%Y-%m", "a date needs %Y with %m and %d, or %Y with %j"},
        {"%Y-%m-%d-%j", "a date needs %Y with %m and %d, or %Y with %j"},
        {"%Y-%b-%d", "%b is not a date field (%Y %m %d %H %M %S %j)"},
        {"%Y-%m-%d %Y", "%Y appears twice"},
        {"%Y-%m-%d%", "a lone % at the end"},
        {"", "a date needs %Y with %m and %d, or %Y with %j"},
    };
    for (const auto& [format, problem] : cases)
        EXPECT_EQ(date_format_problem(format), problem) << format;
}

} // namespace
} // namespace vapomir
