#pragma once
// ETo totals of a station's daily record over the whole record and over calendar years,
// months and 10-day periods, each with the days it covers and how many of them have no
// value, so that a total with days missing is never taken for a complete one.
#include <optional>
#include <span>
#include <vector>

namespace vapomir {

// A calendar date (proleptic Gregorian), as a record's date column gives it.
struct civil_day {
    int year, month, day;
};

// One day of a record: its ETo in mm, or nothing when the day was missing or refused.
struct daily_eto {
    civil_day date;
    std::optional<double> eto;
};

// dekad: the 10-day periods of a month, days 1-10, 11-20 and 21 to the month's end.
enum class total_period { record, year, month, dekad };

// The total of one period. A year, month or dekad is the whole calendar period, not the
// part of it the record covers, so a period the record only partly covers shows as
// incomplete; the record period runs from the first to the last date given.
struct period_total {
    total_period kind;
    civil_day first, last;  // the period's first and last calendar day
    double sum_mm;          // the present values added in date order; 0 when there are none
    int days_in_period;     // calendar length: leap years counted, a third dekad has 8 to 11 days
    int days_with_value;    // days given with a finite ETo
    int days_missing;       // days_in_period - days_with_value: absent, refused, or not finite
    bool complete() const { return days_missing == 0; }
};

// The totals of every period of `kind` from the one holding the first date to the one
// holding the last, in date order; a period with no value at all is listed too (sum 0,
// every day missing) so that a gap in the record shows. Nothing for no days.
// Days must be in strictly ascending date order and real calendar dates: a date given
// twice, out of order or not in the calendar throws std::invalid_argument naming the
// date, since a silently wrong total would be worse than none.
std::vector<period_total> period_totals(std::span<const daily_eto> days, total_period kind);

} // namespace vapomir
