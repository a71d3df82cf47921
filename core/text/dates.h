#pragma once
// The calendar, day numbers, the date label, the start-up day number and dates read from texts.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vapomir {

// Days in month m of year y (a two-digit year: 30-99 are 19xx, 0-29 are 20xx).
std::int16_t days_in_month(std::int16_t m, std::int16_t y);
// Day of the year of date d, 1 January being 1.
std::int16_t day_of_year(std::chrono::year_month_day d);
// Days from 1970-01-01 to a date (negative before it): the axis of every dated series.
std::int64_t days_since_epoch(std::chrono::year_month_day d);
std::int64_t days_since_epoch(int year, int month, int day);
// The date `days` days after 1970-01-01.
std::chrono::year_month_day date_of_days_since_epoch(std::int64_t days);

// The date 31 December 2001 plus n days (so day n of the common year 2002).
std::chrono::year_month_day date_of_day_number(int n);
// The month (1-12) in which the daily label places day number n (0 gives 12, 366 gives 1).
std::int16_t month_for_day(int n);
// The date label for scroll-bar value v: daily "dd/mmm", monthly the full month name.
std::string date_label(int v, bool monthly);
// Day number of the 15th of month m of 1999 (15, 46, 74 ... 349).
std::int16_t mid_month_day(int m);

struct local_time {
    int year, month, day;        // calendar date
    int hour, minute, second;    // time of day
};
// Start-up day number: before noon yesterday's number, after noon today's,
// at exactly noon whichever is even; 0 on 1 January morning.
std::int16_t startup_day_no(const local_time& now);

// A date read from a data file, with the time of day when the text gives one (0:00 otherwise).
struct date_time {
    std::chrono::year_month_day date;
    int hour = 0, minute = 0, second = 0;
};

// The date and time a text gives in `format`, or nothing when it gives none or a day
// that is not in the calendar. The format's fields are %Y (four digits), %m, %d, %H, %M,
// %S (one or two digits), %j (day of the year, one to three digits) and %%; any other
// character must stand as it is. An empty format takes YYYY-MM-DD, optionally followed
// by a blank or "T" and hh:mm or hh:mm:ss.
std::optional<date_time> read_date_time(std::string_view text, std::string_view format = {});

// Why a format cannot give a date ("a date needs %Y with %m and %d, or %Y with %j"), or
// an empty text.
std::string date_format_problem(std::string_view format);

} // namespace vapomir
