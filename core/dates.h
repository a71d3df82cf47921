#pragma once
// Day numbers, the date label and the start-up day number.
#include <chrono>
#include <cstdint>
#include <string>

namespace vapomir {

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

} // namespace vapomir
