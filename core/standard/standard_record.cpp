/*
 * Turns a finished standard_outcome into display text and supplies the small wording helpers for
 * refusals. standard_details_numbers lays the inputs and results out by row, and
 * standard_details_cells formats that array, so a row's value is chosen in one place and its
 * pattern in another. Nothing here calculates ETo or keeps state between calls.
 */
#include "core/standard/standard_record.h"

#include <cmath>

#include "core/text/dates.h"
#include "core/historical/et_basic.h"
#include "core/text/format.h"

namespace vapomir {

void add_reason(std::string& text, std::string_view reason)
{
    if (!text.empty())
        text += "; ";
    text += reason;
}

void add_missing(std::string& list, std::string_view name)
{
    // Successive names share one prefix: adding tmax, then tmin, gives "No value for tmax, tmin".
    list.append(list.empty() ? "No value for " : ", ").append(name);
}

std::string standard_range_message(double low, double high)
{
    return "Value must be between " + format_number(low, "0.0") + " and " + format_number(high, "0.0");
}

std::string standard_eto_text(std::int16_t method, const standard_outcome& o)
{
    const std::string prefix = method_of(method).result == method_result::etr ? "ETr " : "";
    if (o.inputs.step == standard::period::day)
        return prefix + format_number(o.result.eto, "#0.0") + " mm/d";
    // The result is a daily mean, so a month's total multiplies it by the days: 4.26 mm/d in
    // January gives 31 * 4.26 = 132.06, shown as "132.1 mm/m".
    const auto days = days_in_month(static_cast<std::int16_t>(o.inputs.month), 91); // 91: a common year
    return prefix + format_number(days * o.result.eto, "##0.0") + " mm/m";
}

// Needs o.completed: begin_standard leaves result and wind_run alone, so a reused outcome that was
// refused still holds an earlier record's numbers.
void standard_details_numbers(const standard_outcome& o, details_numbers& v)
{
    using enum details_row;
    const auto& in = o.inputs;
    const auto& r = o.result;
    // NaN marks a blank row; standard_details_cells skips whatever stays NaN.
    v.fill(std::nan(""));
    const auto put = [&v](details_row row, double value) { v[static_cast<std::size_t>(row_number(row))] = value; };
    put(latitude, in.latitude);
    put(altitude, in.altitude);
    // Read from the result, since fill_inputs sets the input's day to 1 for a monthly record.
    put(date, r.day_of_year);
    put(tmax, in.tmax);
    put(tmin, in.tmin);
    // Only the flag is kept, so the mean humidity is worked back from the pressures: ea 1.2 over
    // es 2.0 gives 60.
    if (o.rh_used)
        put(rh, 100 * r.ea / r.es);
    if (o.sunshine_used)
        put(sunshine, in.sunshine);
    put(solar_radiation, r.rs);
    put(wind_run, o.wind_run);
    put(extraterrestrial_radiation, r.ra);
    put(net_shortwave, r.rns);
    put(net_longwave, r.rnl);
    put(net_radiation, r.rn);
    put(soil_heat_flux, r.g);
    put(slope, r.delta);
    put(psychrometric_constant, r.gamma);
    put(saturation_vapour_pressure, r.es);
    put(mean_vapour_pressure, r.ea);
    if (r.canopy_resistance)
        put(canopy_resistance, *r.canopy_resistance);
    if (r.aerodynamic_resistance)
        put(aerodynamic_resistance, *r.aerodynamic_resistance);
    put(eto, r.eto);
}

std::vector<std::pair<int, std::string>> standard_details_cells(std::int16_t method, const standard_outcome& o)
{
    details_numbers v;
    standard_details_numbers(o, v);
    std::vector<std::pair<int, std::string>> cells{{0, std::string(any_method_name(method))}};
    for (int row = 1; row < details_rows; ++row) {
        const double value = v[static_cast<std::size_t>(row)];
        if (std::isnan(value))
            continue;
        const std::string_view pattern = details_row_table[static_cast<std::size_t>(row)].pattern;
        // The date row holds a day number, which must become a date before its pattern applies.
        cells.emplace_back(row, row == row_number(details_row::date)
                                    ? format_date(date_of_day_number(static_cast<int>(value)), pattern)
                                    : format_number(value, pattern));
    }
    return cells;
}

} // namespace vapomir
