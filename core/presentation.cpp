/*
 * Turns a finished calculation into display text: a caption per day or per month, and row and text
 * pairs for one column of the details table. Both fall back to the input's date value when the
 * result has no day number. Rows for weather readings appear only if the method's weather flags
 * ask for them.
 */
#include "core/presentation.h"

#include "core/constants.h"
#include "core/dates.h"
#include "core/et_basic.h"
#include "core/format.h"
#include "core/precision.h"
#include "core/reading_use.h"

namespace vapomir {

std::string eto_caption(const calc_inputs& in, const calc_result& r)
{
    if (!in.monthly)
        return format_number(r.eto, "#0.0") + " mm/d";
    const std::int16_t day = r.day_no.value_or(in.date_value);
    const std::int16_t days = days_in_month(month_for_day(day), 91); // 91: a common year
    // A 31-day month at 4.26 mm/d totals 132.06 and reads "132.1 mm/m".
    const float total = to_float_saturating(static_cast<double>(days) * r.eto);
    return format_number(total, "##0.0") + " mm/m";
}

namespace {

// The day that the calculation used: the input's own date where it has one.
std::chrono::year_month_day details_date(const calc_inputs& in, const calc_result& r)
{
    // Monthly mode passes over a calendar date and shows the day that the result carries.
    if (in.calendar_date && !in.monthly)
        return *in.calendar_date;
    return date_of_day_number(r.day_no.value_or(in.date_value));
}

} // namespace

std::vector<std::pair<int, std::string>> details_cells(const calc_inputs& in, const calc_result& r)
{
    // Optional rows are appended after row 25, so the pairs are not sorted by row; place each text
    // by its number.
    std::vector<std::pair<int, std::string>> cells{
        {0, std::string(method_name(in.method))},
        {1, format_number(static_cast<double>(r.lat_rad) * 180 / k::pi, "#0.0")},
        {2, format_number(r.altitude, "0")},
        {3, format_date(details_date(in, r), "dd mmm")},
        {4, format_number(r.tmax, "0.0")},
        {5, format_number(r.tmin, "0.0")},
        {11, format_number(r.ra, "0.00")},
        {25, format_number(r.eto, "0.0")},
    };
    // The readings the method takes; Hargreaves shows none of them.
    const method_weather used = weather_of(in.method);
    if (used.humidity)
        cells.emplace_back(6, format_number(r.rh, "0"));
    // The hours are rebuilt from the ratio: 0.5 with a max_sun of 12 shows 6.0.
    if (used.sunshine)
        cells.emplace_back(7, format_number(hold(static_cast<double>(r.sun_ratio) * r.max_sun), "0.0"));
    if (used.solar_radiation)
        cells.emplace_back(8, format_number(r.rs, "0.00"));
    if (used.wind)
        cells.emplace_back(9, format_number(r.wind_run, "0"));
    if (used.solar_radiation) // the soil heat flux goes with the net radiation
        cells.emplace_back(15, format_number(r.soil_heat_flux, "0.00"));
    return cells;
}

} // namespace vapomir
