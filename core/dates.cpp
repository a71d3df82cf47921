#include "core/dates.h"

#include <cmath>

#include "core/et_basic.h"
#include "core/format.h"

namespace vapomir {

using namespace std::chrono;

year_month_day date_of_day_number(int n)
{
    // Day numbers are labelled in the common year 2002, so 366 reads as 1 January.
    return year_month_day{sys_days{year{2001} / December / 31} + days{n}};
}

std::int16_t month_for_day(int n)
{
    return static_cast<std::int16_t>(static_cast<unsigned>(date_of_day_number(n).month()));
}

namespace {

// The 15th of month m of 1999; months outside 1-12 roll into the next or previous years.
year_month_day mid_month_date(int m)
{
    const int from_january = m - 1;
    const int year_shift = from_january >= 0 ? from_january / 12 : -((11 - from_january) / 12);
    const int month_no = from_january - year_shift * 12 + 1;
    return year{1999 + year_shift} / month{static_cast<unsigned>(month_no)} / 15;
}

} // namespace

std::string date_label(int v, bool monthly)
{
    if (monthly)
        return format_date(mid_month_date(v), "mmmm");
    return format_date(date_of_day_number(v), "dd/mmm");
}

std::int16_t mid_month_day(int m)
{
    return day_of_year(mid_month_date(m));
}

std::int16_t startup_day_no(const local_time& now)
{
    const year_month_day today{year{now.year} / month{static_cast<unsigned>(now.month)} /
                               day{static_cast<unsigned>(now.day)}};
    const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second;
    // Days since 00:00 on 31 December of the previous year, less one, ties to even.
    const double elapsed = day_of_year(today) + seconds / 86400.0;
    return static_cast<std::int16_t>(std::nearbyint(elapsed - 1));
}

} // namespace vapomir
