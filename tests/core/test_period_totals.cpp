// Totals of a daily record per year, month and 10-day period: calendar lengths, days
// missing for every reason a day can lack a value, and refusal of dates that would make
// a total silently wrong.
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/period_totals.h"

namespace vapomir {
namespace {

namespace chr = std::chrono;

// Builds daily records in memory, passes them to period_totals and compares the returned periods
// with hand-written ones. The builders convert calendar dates to day numbers, step or compare
// there, and convert back, so month ends and leap days come from std::chrono and not from the code
// under test. One table covers accepted records, a second test fixes the order of summation, and a
// third expects std::invalid_argument for bad dates. That last test fills its records directly,
// because the builders need dates that exist.
civil_day civil_of(chr::sys_days n)
{
    const chr::year_month_day d{n};
    return {int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))};
}

chr::sys_days number_of(civil_day d)
{
    // Needs a real calendar date: for a month outside 1 to 12 the conversion to sys_days gives an
    // unspecified value, and a day past the month's end can roll into the next month.
    return chr::sys_days{chr::year{d.year} / d.month / d.day};
}

// Every day from `from` to `to`, each with ETo `value`.
std::vector<daily_eto> every_day(civil_day from, civil_day to, double value = 1.0)
{
    std::vector<daily_eto> days;
    // Both ends are included, so 1 to 29 February 2024 gives 29 entries, and from equal to to
    // gives one.
    for (chr::sys_days n = number_of(from); n <= number_of(to); n += chr::days{1})
        days.push_back({civil_of(n), value});
    return days;
}

// Leaves out the day `d` (a date absent from the file).
std::vector<daily_eto> without(std::vector<daily_eto> days, civil_day d)
{
    // The vector was taken by value, so the caller's record keeps the day. A date that is not in
    // the record leaves it unchanged.
    std::erase_if(days, [&](const daily_eto& e) { return number_of(e.date) == number_of(d); });
    return days;
}

// Sets the ETo of day `d`.
std::vector<daily_eto> with(std::vector<daily_eto> days, civil_day d, std::optional<double> eto)
{
    // The entry stays in the record and just its value changes. That makes a day present without a
    // usable value, which is a different case from the absent date that without() produces.
    for (daily_eto& e : days)
        if (number_of(e.date) == number_of(d))
            e.eto = eto;
    return days;
}

// Writes no leading zeros, so 1 March 2023 becomes "2023-3-1". This form is for comparing dates
// and labelling failures; the reasons checked in the refusal test use padded dates such as
// "2023-03-02".
std::string text(civil_day d)
{
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// days_in_period is the calendar length of the whole period, even where the record covers part of
// it. The number of missing days is not stored, since it follows from the two counts.
struct expected_total {
    civil_day first, last;
    int days_in_period, days_with_value;
    double sum_mm;
};

struct totals_case {
    const char* name;
    std::vector<daily_eto> days;
    total_period kind;
    std::vector<expected_total> totals;
};

TEST(PeriodTotals, CalendarPeriodsAndMissingDays)
{
    // Both are values a double can hold but a total cannot use: adding either one would spoil the
    // whole sum, so such days must count as missing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In the row with the date gap, ten days of 2.0 lose the 4th (absent), the 7th (no value), the
    // 8th (NaN) and the 9th (infinite), which leaves 6 days and 12.0 mm. Over the turn of the
    // year, July to December gives 184 days and January to June 2024 gives 182.
    const std::vector<totals_case> cases = {
        {"leap February", every_day({2024, 2, 1}, {2024, 2, 29}), total_period::month,
         {{{2024, 2, 1}, {2024, 2, 29}, 29, 29, 29.0}}},
        {"February of a century year that is not leap", every_day({1900, 2, 1}, {1900, 2, 28}), total_period::month,
         {{{1900, 2, 1}, {1900, 2, 28}, 28, 28, 28.0}}},
        {"February of a century year that is leap", every_day({2000, 2, 1}, {2000, 2, 29}), total_period::month,
         {{{2000, 2, 1}, {2000, 2, 29}, 29, 29, 29.0}}},
        {"dekads of a 31-day month", every_day({2023, 1, 1}, {2023, 1, 31}), total_period::dekad,
         {{{2023, 1, 1}, {2023, 1, 10}, 10, 10, 10.0},
          {{2023, 1, 11}, {2023, 1, 20}, 10, 10, 10.0},
          {{2023, 1, 21}, {2023, 1, 31}, 11, 11, 11.0}}},
        {"third dekad of a 28-day month", every_day({2023, 2, 21}, {2023, 2, 28}), total_period::dekad,
         {{{2023, 2, 21}, {2023, 2, 28}, 8, 8, 8.0}}},
        {"third dekad of a leap February", every_day({2024, 2, 21}, {2024, 2, 29}), total_period::dekad,
         {{{2024, 2, 21}, {2024, 2, 29}, 9, 9, 9.0}}},
        {"third dekad of a 30-day month", every_day({2023, 4, 21}, {2023, 4, 30}), total_period::dekad,
         {{{2023, 4, 21}, {2023, 4, 30}, 10, 10, 10.0}}},
        {"dekads across a month's end, each only partly covered", every_day({2023, 1, 25}, {2023, 2, 5}),
         total_period::dekad,
         {{{2023, 1, 21}, {2023, 1, 31}, 11, 7, 7.0}, {{2023, 2, 1}, {2023, 2, 10}, 10, 5, 5.0}}},
        {"a record starting on the 31st is in the month's third dekad", every_day({2023, 1, 31}, {2023, 2, 1}),
         total_period::dekad,
         {{{2023, 1, 21}, {2023, 1, 31}, 11, 1, 1.0}, {{2023, 2, 1}, {2023, 2, 10}, 10, 1, 1.0}}},
        {"a record starting mid-month", every_day({2023, 3, 16}, {2023, 4, 30}), total_period::month,
         {{{2023, 3, 1}, {2023, 3, 31}, 31, 16, 16.0}, {{2023, 4, 1}, {2023, 4, 30}, 30, 30, 30.0}}},
        {"a date gap, a refused day, a NaN and an infinite value",
         with(with(with(without(every_day({2023, 5, 1}, {2023, 5, 10}, 2.0), {2023, 5, 4}), {2023, 5, 7}, std::nullopt),
                   {2023, 5, 8}, nan),
              {2023, 5, 9}, inf),
         total_period::dekad, {{{2023, 5, 1}, {2023, 5, 10}, 10, 6, 12.0}}},
        {"a complete year", every_day({2023, 1, 1}, {2023, 12, 31}, 0.5), total_period::year,
         {{{2023, 1, 1}, {2023, 12, 31}, 365, 365, 182.5}}},
        {"a complete leap year", every_day({2024, 1, 1}, {2024, 12, 31}, 0.5), total_period::year,
         {{{2024, 1, 1}, {2024, 12, 31}, 366, 366, 183.0}}},
        {"a record over the turn of a year", every_day({2023, 7, 1}, {2024, 6, 30}), total_period::year,
         {{{2023, 1, 1}, {2023, 12, 31}, 365, 184, 184.0}, {{2024, 1, 1}, {2024, 12, 31}, 366, 182, 182.0}}},
        {"months with no value between the first and last date are listed",
         [] {
             // Two separate runs are joined here: two days of 3.0 make January's 6.0, and the
             // single 2 April makes 4.0. February and March have no entries at all, yet must
             // appear with 0 days and a sum of 0.
             auto days = every_day({2023, 1, 30}, {2023, 1, 31}, 3.0);
             days.push_back({{2023, 4, 2}, 4.0});
             return days;
         }(),
         total_period::month,
         {{{2023, 1, 1}, {2023, 1, 31}, 31, 2, 6.0},
          {{2023, 2, 1}, {2023, 2, 28}, 28, 0, 0.0},
          {{2023, 3, 1}, {2023, 3, 31}, 31, 0, 0.0},
          {{2023, 4, 1}, {2023, 4, 30}, 30, 1, 4.0}}},
        {"the record runs from the first to the last date, the gap missing",
         without(every_day({2023, 12, 30}, {2024, 1, 3}), {2024, 1, 1}), total_period::record,
         {{{2023, 12, 30}, {2024, 1, 3}, 5, 4, 4.0}}},
        {"a record of one refused day", {{{2023, 6, 1}, std::nullopt}}, total_period::record,
         {{{2023, 6, 1}, {2023, 6, 1}, 1, 0, 0.0}}},
        {"no days, no totals", {}, total_period::month, {}},
    };
    for (const totals_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<period_total> got = period_totals(c.days, c.kind);
        // Must be fatal: the loop below indexes both vectors with the same i.
        ASSERT_EQ(got.size(), c.totals.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const expected_total& want = c.totals[i];
            SCOPED_TRACE(text(want.first));
            EXPECT_EQ(got[i].kind, c.kind);
            EXPECT_EQ(text(got[i].first), text(want.first));
            EXPECT_EQ(text(got[i].last), text(want.last));
            EXPECT_EQ(got[i].days_in_period, want.days_in_period);
            EXPECT_EQ(got[i].days_with_value, want.days_with_value);
            EXPECT_EQ(got[i].days_missing, want.days_in_period - want.days_with_value);
            EXPECT_EQ(got[i].complete(), want.days_in_period == want.days_with_value);
            // Exact comparison works because the table's daily values, such as 0.5 and 3.0, and
            // their sums are exact in binary: 365 times 0.5 is 182.5 without rounding.
            EXPECT_EQ(got[i].sum_mm, want.sum_mm);
        }
    }
}

TEST(PeriodTotals, SumIsThePlainSumInDateOrder)
{
    // Values whose sum depends on the order and manner of adding: any reordering,
    // pairwise or compensated summation gives other bits.
    std::vector<daily_eto> days = every_day({2023, 1, 1}, {2023, 12, 31});
    double expected = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Every 50th day adds 1e15, starting with the first. Doubles of that size are 0.125 apart,
        // so the second day's 0.101 raises the running sum by 0.125, and the rounding depends on
        // what was added before.
        days[i].eto = 0.1 + double(i % 7) * 1e-3 + (i % 50 == 0 ? 1e15 : 0.0);
        expected += *days[i].eto;
    }
    // The record is exactly the year 2023, so both kinds return one period over the same days and
    // must give the same bits.
    for (total_period kind : {total_period::record, total_period::year}) {
        const std::vector<period_total> got = period_totals(days, kind);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].sum_mm, expected);
    }
}

TEST(PeriodTotals, RefusesDatesThatWouldMakeATotalWrong)
{
    struct refused_case {
        const char* name;
        std::vector<civil_day> dates;
        std::string named; // the date the reason must name
    };
    const std::vector<refused_case> cases = {
        {"a duplicate date", {{2023, 3, 1}, {2023, 3, 2}, {2023, 3, 2}, {2023, 3, 3}}, "2023-03-02"},
        {"a date out of order", {{2023, 3, 1}, {2023, 3, 5}, {2023, 3, 4}}, "2023-03-04"},
        {"a year out of order", {{2024, 1, 1}, {2023, 12, 31}}, "2023-12-31"},
        {"29 February of a common year", {{2023, 2, 28}, {2023, 2, 29}, {2023, 3, 1}}, "2023-02-29"},
        {"31 April", {{2023, 4, 31}}, "2023-04-31"},
        {"month 13", {{2023, 13, 1}}, "2023-13-01"},
        {"month 0", {{2023, 0, 1}}, "2023-00-01"},
        {"day 0", {{2023, 5, 0}}, "2023-05-00"},
        {"day 32", {{2023, 5, 32}}, "2023-05-32"},
        {"a negative month", {{2023, -1, 5}}, "2023--1-05"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<daily_eto> days;
        for (const civil_day& d : c.dates)
            days.push_back({d, 1.0});
        // The dates are bad whatever the period, so each kind has to refuse them.
        for (total_period kind : {total_period::record, total_period::year, total_period::month, total_period::dekad}) {
            try {
                period_totals(days, kind);
                // Reached when the call returned normally. The failure is recorded without leaving
                // the loop, so the remaining kinds and cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                // The reason must point at the offending entry, not its neighbour: for 1, 5, 4
                // March it names the 4th. A month of -1 already fills two places, hence
                // "2023--1-05".
                EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            }
        }
    }
}

} // namespace
} // namespace vapomir
