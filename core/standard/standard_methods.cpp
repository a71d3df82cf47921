/*
 * Decides whether a record's readings can be used and puts each status into words. check_inputs
 * tests the readings in a fixed order and returns the first refusal, leaving those of the chosen
 * radiation source to check_radiation last. describe turns a status into text, looking first in a
 * table of range refusals and then in a switch for the rest. The limits in the messages and those
 * in the checks both come from physical_ranges.h, so a changed range alters both together.
 */
#include "core/standard/standard_methods.h"

#include <array>
#include <cmath>
#include <string>

#include "core/text/format.h"
#include "core/schema/physical_ranges.h"

namespace vapomir::standard {

namespace {

// A value out of its range: "<what> must be between <low> and <high><unit>".
struct range_status {
    status state;
    std::string_view what;
    physical::value_range range;
    std::string_view unit;
};
// One row for each range status. describe finds a row here and uses its index in range_texts, so
// both arrays keep the same order. Each unit brings its own leading space, and an empty one adds
// nothing after the upper limit.
constexpr std::array<range_status, 10> range_statuses{{
    {status::latitude_out_of_range, "latitude", physical::latitude, " degrees"},
    {status::altitude_out_of_range, "altitude", physical::altitude, " m"},
    {status::day_out_of_range, "day of the year", physical::day, ""},
    {status::month_out_of_range, "month", physical::month, ""},
    {status::temperature_out_of_range, "temperatures", physical::temperature, " degrees C"},
    {status::vapour_pressure_out_of_range, "vapour pressure", physical::vapour_pressure, " kPa"},
    {status::wind_out_of_range, "wind speed", physical::wind, " m/s"},
    {status::radiation_out_of_range, "solar radiation", physical::radiation, " MJ/m2/day"},
    {status::sunshine_out_of_range, "sunshine", physical::sunshine, " hours"},
    {status::coefficient_out_of_range, "the radiation coefficients", physical::coefficient, ""},
}};

// The texts of range_statuses, written once for the program's run.
const std::array<std::string, range_statuses.size()>& range_texts()
{
    // Built on the first call and kept until the program ends, which lets describe return views
    // into these strings.
    static const auto texts = [] {
        std::array<std::string, range_statuses.size()> t;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const range_status& r = range_statuses[i];
            t[i] = std::string(r.what) + " must be between " + format_number(r.range.low, "0") + " and " + format_number(r.range.high, "0") +
                   std::string(r.unit);
        }
        return t;
    }();
    return texts;
}

} // namespace

// The returned view points to a string literal or to the static texts, so the caller need not copy
// it. A new range status needs only a row in range_statuses; any other needs a case below, or it
// reads as unknown.
std::string_view describe(status s)
{
    for (std::size_t i = 0; i < range_statuses.size(); ++i)
        if (range_statuses[i].state == s)
            return range_texts()[i];
    switch (s) {
    case status::ok: return "completed";
    case status::tmin_above_tmax: return "minimum temperature is above the maximum";
    case status::sunshine_without_daylight:
        return "sunshine recorded on a day of polar night, when the sun does not rise";
    case status::polar_night_measured_radiation:
        return "polar night: with no clear-sky radiation, measured radiation cannot give the "
               "cloudiness that net longwave radiation needs";
    case status::daily_only: return "this method calculates days, not months";
    case status::not_finite: return "the calculation gave no finite result";
    default: break; // the ranges' statuses, above
    }
    return "unknown status";
}

namespace {


// A missing value passes, since the neighbouring months' means are optional; one that is given
// must be in range.
bool within_opt(const std::optional<double>& x, physical::value_range r)
{
    return !x || r.holds(*x);
}

// Checks only what the chosen source reads: with sunshine selected, an rs of NaN is no reason to
// refuse the record.
status check_radiation(const inputs& in)
{
    switch (in.radiation) {
    case radiation_from::measured:
        return physical::radiation.holds(in.rs) ? status::ok : status::radiation_out_of_range;
    case radiation_from::sunshine:
        if (!physical::sunshine.holds(in.sunshine))
            return status::sunshine_out_of_range;
        return physical::coefficient.holds(in.angstrom_a) && physical::coefficient.holds(in.angstrom_b)
                   ? status::ok
                   : status::coefficient_out_of_range;
    case radiation_from::temperature:
        return physical::coefficient.holds(in.krs) ? status::ok : status::coefficient_out_of_range;
    }
    // Reached only when in.radiation holds none of the three enumerators.
    return status::radiation_out_of_range;
}

} // namespace

status check_inputs(const inputs& in)
{
    using namespace physical;
    if (!latitude.holds(in.latitude))
        return status::latitude_out_of_range;
    if (!altitude.holds(in.altitude))
        return status::altitude_out_of_range;
    // Only the field the step reads is checked, so a daily record may hold any month and a monthly
    // one any day.
    if (in.step == period::day && !day.holds(in.day_of_year))
        return status::day_out_of_range;
    if (in.step == period::month && !month.holds(in.month))
        return status::month_out_of_range;
    if (!temperature.holds(in.tmax) || !temperature.holds(in.tmin) || !within_opt(in.tmean_prev, temperature) ||
        !within_opt(in.tmean_next, temperature))
        return status::temperature_out_of_range;
    // Must follow the range check: a comparison with NaN is false, so a NaN would slip through
    // here. Equal temperatures are accepted.
    if (in.tmin > in.tmax)
        return status::tmin_above_tmax;
    if (!vapour_pressure.holds(in.ea))
        return status::vapour_pressure_out_of_range;
    if (!wind.holds(in.u2))
        return status::wind_out_of_range;
    return check_radiation(in);
}

} // namespace vapomir::standard
