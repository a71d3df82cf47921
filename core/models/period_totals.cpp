#include "core/models/period_totals.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vapomir {

namespace {

namespace chr = std::chrono;

struct day_span {
    chr::sys_days first, last;
};

// "2021-02-29", the way an error names a date.
std::string date_text(const civil_day& d)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// The date's day number; throws when the date is not in the calendar.
chr::sys_days day_number(const civil_day& d)
{
    const bool fields_in_range = d.year >= int(chr::year::min()) && d.year <= int(chr::year::max())
                                 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31;
    if (fields_in_range) {
        const chr::year_month_day date{chr::year{d.year}, chr::month{unsigned(d.month)}, chr::day{unsigned(d.day)}};
        if (date.ok())
            return chr::sys_days{date};
    }
    throw std::invalid_argument(date_text(d) + " is not a calendar date");
}

civil_day civil_of(chr::sys_days n)
{
    const chr::year_month_day date{n};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

// The day numbers of the days, checked to be calendar dates in strictly ascending order.
std::vector<chr::sys_days> checked_day_numbers(std::span<const daily_eto> days)
{
    std::vector<chr::sys_days> numbers;
    numbers.reserve(days.size());
    for (const daily_eto& d : days) {
        const chr::sys_days n = day_number(d.date);
        if (!numbers.empty() && n == numbers.back())
            throw std::invalid_argument(date_text(d.date) + " is given more than once");
        if (!numbers.empty() && n < numbers.back())
            throw std::invalid_argument(date_text(d.date) + " comes after " + date_text(civil_of(numbers.back()))
                                        + ": the days must be in date order");
        numbers.push_back(n);
    }
    return numbers;
}

// The calendar year, month or dekad holding day n.
day_span period_holding(chr::sys_days n, total_period kind)
{
    const chr::year_month_day date{n};
    const chr::year_month month = date.year() / date.month();
    switch (kind) {
    case total_period::year:
        return {chr::sys_days{date.year() / chr::January / 1}, chr::sys_days{date.year() / chr::December / 31}};
    case total_period::month:
        return {chr::sys_days{month / 1}, chr::sys_days{month / chr::last}};
    case total_period::dekad: {
        const unsigned dekad = std::min((unsigned(date.day()) - 1) / 10, 2u); // the third runs to the month's end
        const chr::sys_days first{month / chr::day{dekad * 10 + 1}};
        return {first, dekad == 2 ? chr::sys_days{month / chr::last} : first + chr::days{9}};
    }
    case total_period::record:
        break;
    }
    throw std::invalid_argument("not a calendar period");
}

// The total over p of the days from `next` on that fall in it; `next` is left at the
// first day after p.
period_total total_over(std::span<const daily_eto> days, std::span<const chr::sys_days> numbers,
                        std::size_t& next, day_span p, total_period kind)
{
    period_total t{kind, civil_of(p.first), civil_of(p.last), 0.0, int((p.last - p.first).count()) + 1, 0, 0};
    for (; next < days.size() && numbers[next] <= p.last; ++next) {
        const std::optional<double>& eto = days[next].eto;
        if (eto && std::isfinite(*eto)) {
            t.sum_mm += *eto;
            ++t.days_with_value;
        }
    }
    t.days_missing = t.days_in_period - t.days_with_value;
    return t;
}

} // namespace

std::vector<period_total> period_totals(std::span<const daily_eto> days, total_period kind)
{
    const std::vector<chr::sys_days> numbers = checked_day_numbers(days);
    std::vector<period_total> totals;
    if (numbers.empty())
        return totals;
    const day_span whole{numbers.front(), numbers.back()};
    std::size_t next = 0;
    for (chr::sys_days start = whole.first; start <= whole.last;) {
        const day_span p = kind == total_period::record ? whole : period_holding(start, kind);
        totals.push_back(total_over(days, numbers, next, p, kind));
        start = p.last + chr::days{1};
    }
    return totals;
}

} // namespace vapomir
