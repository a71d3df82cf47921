/*
 * Groups dated daily values into calendar periods, and thins a long series to a few points per
 * plot column. Both work in one forward pass that only compares an item with the last group
 * opened, so the input must already be in ascending order. Dates are handled as plain year, month
 * and day, and go through chrono for month lengths and day counts.
 */
#include "ui/record_totals_api.h"

#include <chrono>
#include <cmath>

namespace vapomir {

namespace {

std::chrono::year_month_day ymd(civil_day d)
{
    return std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
           std::chrono::day{static_cast<unsigned>(d.day)};
}

int last_day_of_month(int year, int month)
{
    const auto last = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last;
    return int(unsigned(last.day()));
}

// The first and last day of the period of `kind` that holds `d`.
std::pair<civil_day, civil_day> period_of(civil_day d, total_period kind, civil_day record_first, civil_day record_last)
{
    switch (kind) {
    case total_period::record: return {record_first, record_last};
    case total_period::year: return {{d.year, 1, 1}, {d.year, 12, 31}};
    case total_period::month: return {{d.year, d.month, 1}, {d.year, d.month, last_day_of_month(d.year, d.month)}};
    case total_period::dekad: break;
    }
    // The third part of a month takes what is left: day 31 of July falls in 21–31, and in February
    // 2023 the part is 21–28.
    const int start = d.day <= 10 ? 1 : d.day <= 20 ? 11 : 21;
    const int end = start == 21 ? last_day_of_month(d.year, d.month) : start + 9;
    return {{d.year, d.month, start}, {d.year, d.month, end}};
}

int days_between(civil_day a, civil_day b)
{
    // Counts both ends: the 11th to the 20th is 9 days apart and gives 10.
    return int((std::chrono::sys_days(ymd(b)) - std::chrono::sys_days(ymd(a))).count()) + 1;
}

bool same_day(civil_day a, civil_day b) { return a.year == b.year && a.month == b.month && a.day == b.day; }

} // namespace

std::vector<period_total> period_totals(std::span<const daily_eto> days, total_period kind)
{
    std::vector<period_total> totals;
    if (days.empty())
        return totals;
    const civil_day first = days.front().date, last = days.back().date;
    civil_day previous{0, 0, 0};
    for (const daily_eto& d : days) {
        const auto [from, to] = period_of(d.date, kind, first, last);
        // A period opens at its first listed day, with or without a value, so a month with no rows
        // gets no entry.
        if (totals.empty() || !same_day(totals.back().first, from)) {
            const int length = days_between(from, to);
            // Every day of the full calendar period starts as missing, and each counted value
            // moves one across. A record with values from 2023-07-10 to 2023-07-31 gives July 22
            // with a value and 9 missing.
            totals.push_back({kind, from, to, 0, length, 0, length});
        }
        if (same_day(d.date, previous) || !d.eto || !std::isfinite(*d.eto))
            continue; // a day given twice counts once
        period_total& t = totals.back();
        t.sum_mm += *d.eto;
        ++t.days_with_value;
        --t.days_missing;
        // Set only after a value was counted, so if a day's first row is empty, a second row for
        // that day can still supply it.
        previous = d.date;
    }
    return totals;
}

std::vector<min_max_column> decimate_min_max(std::span<const double> x, std::span<const double> y, double x_from,
                                             double x_to, int columns)
{
    std::vector<min_max_column> out;
    // Written as a negation so that a NaN limit is turned away as well.
    if (columns <= 0 || !(x_to > x_from))
        return out;
    const double width = (x_to - x_from) / columns;
    long current = -1;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i] < x_from || x[i] > x_to || !std::isfinite(y[i]))
            continue;
        // A point exactly at x_to would land one past the end: from 0 to 10 in 5 columns, x = 10
        // gives 5, which is held to 4.
        const long column = std::min<long>(columns - 1, static_cast<long>((x[i] - x_from) / width));
        if (column != current || out.empty()) {
            out.push_back({x[i], x[i], y[i], y[i]});
            current = column;
            continue;
        }
        min_max_column& c = out.back();
        c.x_last = x[i];
        c.min = std::min(c.min, y[i]);
        c.max = std::max(c.max, y[i]);
    }
    return out;
}

} // namespace vapomir
