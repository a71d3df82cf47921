/*
 * Checks one record's inputs, carries them through radiation, soil heat flux and the energy
 * balance to reference ET, and words the status a record ends with. run_chain clears the result,
 * lets prepare_chain check the inputs and fill in the radiation side, then passes what
 * energy_inputs_of gathers to energy_balance and copies the answers back. The first step that
 * fails leaves its reason in the result's state and ends the work. The steps need the terms worked
 * out beforehand for the same inputs. They can also be called singly, in that order.
 */
#include "core/standard_methods.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/dates.h"
#include "core/fao56.h"
#include "core/physical_ranges.h"
#include "core/standard_chain.h"

namespace vapomir::standard {

namespace {

// The cast drops any fraction: a limit of 0.5 would be written as 0.
std::string whole(double v)
{
    return std::to_string(static_cast<long>(v));
}

// A value out of its range: "<what> must be between <low> and <high><unit>".
struct range_status {
    status state;
    std::string_view what;
    physical::value_range range;
    std::string_view unit;
};
// The limits are the same physical ranges that check_inputs and check_radiation test, so text and
// test cannot drift apart. describe searches here first; a status with a row needs no case in its
// switch.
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
    // Built on the first call and kept until the program ends. describe returns views into these
    // strings, so they must not be temporaries.
    static const auto texts = [] {
        std::array<std::string, range_statuses.size()> t;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const range_status& r = range_statuses[i];
            t[i] = std::string(r.what) + " must be between " + whole(r.range.low) + " and " + whole(r.range.high) +
                   std::string(r.unit);
        }
        return t;
    }();
    return texts;
}

} // namespace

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

namespace detail {
namespace {

// A reading that is absent passes; only a value that is present can be out of range.
bool within_opt(const std::optional<double>& x, physical::value_range r)
{
    return !x || r.holds(*x);
}

// Tests only what the chosen source uses: with measured radiation, an odd sunshine value or
// coefficient does not refuse the record.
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
    // Reached only by a value that is none of the enumerators.
    return status::radiation_out_of_range;
}

// tmean counts only when the previous month is known and the next is not. With the next month
// alone the flux is 0.
double soil_heat_flux(const inputs& in, double tmean)
{
    if (in.step == period::day)
        return 0; // FAO-56 eq. 42: a day's soil heat flux is negligible
    if (in.tmean_prev && in.tmean_next)
        return fao56::soil_heat_flux_month(*in.tmean_prev, *in.tmean_next);
    if (in.tmean_prev)
        return fao56::soil_heat_flux_month_prev(*in.tmean_prev, tmean);
    return 0; // neither neighbour known: FAO-56 gives no form, and G is small for a month
}

bool all_finite(const result& r)
{
    // An absent aerodynamic resistance counts as 0, so a calm day does not fail here. A NaN sum
    // compares unequal to 0 and gives false.
    return zero_when_finite(r.eto, r.tmean, r.pressure, r.gamma, r.delta, r.es, r.ea, r.u2, r.sunset_angle, r.ra,
                            r.daylight, r.rs, r.rso, r.rs_rso, r.rns, r.rnl, r.rn, r.g,
                            r.aerodynamic_resistance.value_or(0)) == 0;
}

// Solar radiation and the Rs/Rso of the longwave term. For the two estimates the ratio
// is Rs/Ra over Rso/Ra, which stays defined when Ra is 0 (polar night).
status radiation_terms(const inputs& in, const fao56::solar_day& sun, result& r)
{
    // kso depends on altitude alone, not on Ra. A fraction of 0.6 with a kso of 0.75 gives Rs/Rso
    // = 0.8 even where Ra, and so Rs, is 0.
    const double kso = fao56::clear_sky_fraction(in.altitude);
    r.rso = fao56::clear_sky_radiation(in.altitude, sun.ra);
    switch (in.radiation) {
    case radiation_from::measured:
        // Tested before the division: measured radiation has no fraction of Ra to fall back on
        // when Rso is 0.
        if (r.rso <= 0)
            return status::polar_night_measured_radiation;
        r.rs = in.rs;
        r.rs_rso = r.rs / r.rso;
        return status::ok;
    case radiation_from::sunshine: {
        // Zero hours of sunshine in a polar night agree with each other, so such a record goes on.
        if (sun.daylight <= 0 && in.sunshine > 0)
            return status::sunshine_without_daylight;
        const double fraction = fao56::relative_solar_radiation_angstrom(
            in.sunshine, sun.daylight, in.angstrom_a, in.angstrom_b);
        r.rs = fraction * sun.ra;
        r.rs_rso = fraction / kso;
        return status::ok;
    }
    case radiation_from::temperature: {
        // When the temperatures give no fraction, 0 stands in, and Rs and Rs/Rso are both 0.
        const double fraction =
            fao56::relative_solar_radiation_temperature(in.tmax, in.tmin, in.krs).value_or(0);
        r.rs = fraction * sun.ra;
        r.rs_rso = fraction / kso;
        return status::ok;
    }
    }
    return status::radiation_out_of_range;
}

} // namespace

// The first failure decides the status, so the order of the tests sets which reason a record with
// several faults reports. tmin is compared with tmax only once both are in range; equal
// temperatures pass.
status check_inputs(const inputs& in)
{
    using namespace physical;
    if (!latitude.holds(in.latitude))
        return status::latitude_out_of_range;
    if (!altitude.holds(in.altitude))
        return status::altitude_out_of_range;
    // Only the field that belongs to the step is tested, the day for days and the month for
    // months.
    if (in.step == period::day && !day.holds(in.day_of_year))
        return status::day_out_of_range;
    if (in.step == period::month && !month.holds(in.month))
        return status::month_out_of_range;
    if (!temperature.holds(in.tmax) || !temperature.holds(in.tmin) || !within_opt(in.tmean_prev, temperature) ||
        !within_opt(in.tmean_next, temperature))
        return status::temperature_out_of_range;
    if (in.tmin > in.tmax)
        return status::tmin_above_tmax;
    if (!vapour_pressure.holds(in.ea))
        return status::vapour_pressure_out_of_range;
    if (!wind.holds(in.u2))
        return status::wind_out_of_range;
    return check_radiation(in);
}

result run_chain(const inputs& in, const method_info& method, const terms& t)
{
    result r;
    run_chain(in, method, t, r);
    return r;
}

bool prepare_chain(const inputs& in, const method_info& method, const terms& t, result& r)
{
    r.state = check_inputs(in);
    // A fault in the inputs is reported ahead of a method that has no monthly form.
    if (r.state == status::ok && in.step == period::month && !(method.periods & period_monthly))
        r.state = status::daily_only;
    if (r.state != status::ok)
        return false;

    // For inputs that passed the checks this is the day solar_day_number chose, so the reported
    // day matches the solar terms in t.
    r.day_of_year = in.step == period::day ? in.day_of_year : mid_month_day(in.month);
    const fao56::solar_day& sun = t.sun;
    r.sunset_angle = sun.sunset_angle;
    r.ra = sun.ra;
    r.daylight = sun.daylight;
    r.state = radiation_terms(in, sun, r);
    // Set even when radiation_terms has just failed; the state alone says whether the record may
    // go on.
    r.g = soil_heat_flux(in, fao56::mean_temperature(in.tmax, in.tmin));
    return r.state == status::ok;
}

energy_inputs<double> energy_inputs_of(const inputs& in, const terms& t, const result& r)
{
    // Matched to the members of energy_inputs by position. All are doubles, so two swapped values
    // would still compile.
    return {in.tmax, in.tmin, in.ea, in.u2, r.rs, r.rs_rso, r.g, t.pressure, t.exp_tmean, t.es_tmax, t.es_tmin};
}

bool prepared_values_finite(const result& r)
{
    // These four are the ones energy_zero_when_finite leaves out. The two tests together cover
    // what all_finite does, apart from the aerodynamic resistance, which is stored only when
    // finite.
    return zero_when_finite(r.sunset_angle, r.ra, r.daylight, r.rso) == 0;
}

void run_chain(const inputs& in, const method_info& method, const terms& t, result& r)
{
    // A result used again could still hold the last record's resistances, which are set below only
    // under a condition.
    r = {};
    if (!prepare_chain(in, method, t, r))
        return;
    const energy_inputs<double> e_in = energy_inputs_of(in, t, r);
    const energy_terms<double> e = energy_balance(method.forms().one, e_in);
    r.tmean = e.tmean;
    r.pressure = e_in.pressure;
    r.gamma = e.gamma;
    r.delta = e.delta;
    r.es = e.es;
    r.ea = e_in.ea;
    r.u2 = e_in.u2;
    // Replaces the raw ratio from radiation_terms with the one the method limited: 1.1 becomes 1.
    // energy_inputs_of must therefore read the raw ratio before this line.
    r.rs_rso = e.rs_rso;
    r.rns = e.rns;
    r.rnl = e.rnl;
    r.rn = e.rn;
    r.eto = e.eto;
    // The resistances are only reported; ETo is already worked out and does not use them.
    if (method.grass_resistances) {
        r.canopy_resistance = fao56::grass_surface_resistance;
        const double ra = fao56::grass_aerodynamic_resistance(r.u2);
        if (std::isfinite(ra)) // unbounded on a calm day
            r.aerodynamic_resistance = ra;
    }
    // The values stay in r beside the failed state, so callers must look at the state before using
    // them.
    if (!all_finite(r))
        r.state = status::not_finite;
}

} // namespace detail
} // namespace vapomir::standard
