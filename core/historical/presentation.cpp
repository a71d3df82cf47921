#include "core/historical/presentation.h"

#include <cmath>

#include "core/historical/constants.h"
#include "core/text/dates.h"
#include "core/historical/et_basic.h"
#include "core/text/format.h"
#include "core/historical/precision.h"
#include "core/historical/reading_use.h"

namespace vapomir {

std::string eto_caption(const calc_inputs& in, const calc_result& r)
{
    if (!in.monthly)
        return format_number(r.eto, "#0.0") + " mm/d";
    const std::int16_t day = r.day_no.value_or(in.date_value);
    const std::int16_t days = days_in_month(month_for_day(day), 91); // 91: a common year
    const float total = to_float_saturating(static_cast<double>(days) * r.eto);
    return format_number(total, "##0.0") + " mm/m";
}

namespace {

// The day that the calculation used: the input's own date where it has one.
std::chrono::year_month_day details_date(const calc_inputs& in, const calc_result& r)
{
    if (in.calendar_date && !in.monthly)
        return *in.calendar_date;
    return date_of_day_number(r.day_no.value_or(in.date_value));
}

} // namespace

namespace {

// The rows a historical method fills: none for an index outside the list.
details_mask rows_filled(std::int16_t method)
{
    const method_info* m = find_method(method);
    return m ? m->details : 0;
}

// A row's text in its own pattern, from the value at the precision it is held in.
template <class Value>
std::pair<int, std::string> cell(details_row row, Value value)
{
    return {row_number(row), format_number(value, info_of(row).pattern)};
}

} // namespace

std::vector<std::pair<int, std::string>> details_cells(const calc_inputs& in, const calc_result& r)
{
    using enum details_row;
    std::vector<std::pair<int, std::string>> cells{
        {row_number(method), std::string(method_name(in.method))},
        cell(latitude, static_cast<double>(r.lat_rad) * 180 / k::pi),
        cell(altitude, r.altitude),
        {row_number(date), format_date(details_date(in, r), info_of(date).pattern)},
        cell(tmax, r.tmax),
        cell(tmin, r.tmin),
        cell(extraterrestrial_radiation, r.ra),
        cell(eto, r.eto),
    };
    // The readings the method takes; Hargreaves shows none of them.
    const details_mask filled = rows_filled(in.method);
    const auto fills = [filled](details_row row) { return (filled & row_bit(row)) != 0; };
    if (fills(rh))
        cells.push_back(cell(rh, r.rh));
    if (fills(sunshine))
        cells.push_back(cell(sunshine, hold(static_cast<double>(r.sun_ratio) * r.max_sun)));
    if (fills(solar_radiation))
        cells.push_back(cell(solar_radiation, r.rs));
    if (fills(wind_run))
        cells.push_back(cell(wind_run, r.wind_run));
    if (fills(soil_heat_flux)) // the soil heat flux goes with the net radiation
        cells.push_back(cell(soil_heat_flux, r.soil_heat_flux));
    return cells;
}

void historical_details_numbers(const calc_inputs& in, const calc_result& r, details_numbers& v)
{
    using enum details_row;
    v.fill(std::nan(""));
    const details_mask filled = rows_filled(in.method);
    const auto put = [&](details_row row, double value) {
        if (filled & row_bit(row))
            v[static_cast<std::size_t>(row_number(row))] = value;
    };
    put(latitude, static_cast<double>(r.lat_rad) * 180 / k::pi);
    put(altitude, r.altitude);
    put(date, r.day_no.value_or(in.date_value));
    put(tmax, r.tmax);
    put(tmin, r.tmin);
    put(rh, r.rh);
    put(sunshine, hold(static_cast<double>(r.sun_ratio) * r.max_sun));
    put(solar_radiation, r.rs);
    put(wind_run, r.wind_run);
    put(extraterrestrial_radiation, r.ra);
    put(soil_heat_flux, r.soil_heat_flux);
    put(eto, r.eto);
}

} // namespace vapomir
