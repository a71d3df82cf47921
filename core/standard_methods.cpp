#include "core/standard_methods.h"

#include <cmath>
#include <initializer_list>

#include "core/dates.h"
#include "core/fao56.h"
#include "core/standard_chain.h"

namespace vapomir::standard {

std::string_view describe(status s)
{
    switch (s) {
    case status::ok: return "completed";
    case status::latitude_out_of_range: return "latitude must be between -90 and 90 degrees";
    case status::altitude_out_of_range: return "altitude must be between -500 and 9000 m";
    case status::day_out_of_range: return "day of the year must be between 1 and 366";
    case status::month_out_of_range: return "month must be between 1 and 12";
    case status::temperature_out_of_range: return "temperatures must be between -60 and 60 degrees C";
    case status::tmin_above_tmax: return "minimum temperature is above the maximum";
    case status::vapour_pressure_out_of_range: return "vapour pressure must be between 0 and 10 kPa";
    case status::wind_out_of_range: return "wind speed must be between 0 and 100 m/s";
    case status::radiation_out_of_range: return "solar radiation must be between 0 and 50 MJ/m2/day";
    case status::sunshine_out_of_range: return "sunshine must be between 0 and 24 hours";
    case status::coefficient_out_of_range: return "the radiation coefficients must be between 0 and 1";
    case status::sunshine_without_daylight:
        return "sunshine recorded on a day of polar night, when the sun does not rise";
    case status::polar_night_measured_radiation:
        return "polar night: with no clear-sky radiation, measured radiation cannot give the "
               "cloudiness that net longwave radiation needs";
    case status::daily_only: return "this method calculates days, not months";
    case status::not_finite: return "the calculation gave no finite result";
    }
    return "unknown status";
}

namespace detail {
namespace {

// NaN fails every comparison, so it is out of every range.
bool within(double x, double lo, double hi)
{
    return x >= lo && x <= hi;
}

bool within_opt(const std::optional<double>& x, double lo, double hi)
{
    return !x || within(*x, lo, hi);
}

status check_radiation(const inputs& in)
{
    switch (in.radiation) {
    case radiation_from::measured:
        return within(in.rs, 0, 50) ? status::ok : status::radiation_out_of_range;
    case radiation_from::sunshine:
        if (!within(in.sunshine, 0, 24))
            return status::sunshine_out_of_range;
        return within(in.angstrom_a, 0, 1) && within(in.angstrom_b, 0, 1)
                   ? status::ok
                   : status::coefficient_out_of_range;
    case radiation_from::temperature:
        return within(in.krs, 0, 1) ? status::ok : status::coefficient_out_of_range;
    }
    return status::radiation_out_of_range;
}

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
    return zero_when_finite(r.eto, r.tmean, r.pressure, r.gamma, r.delta, r.es, r.ea, r.u2, r.sunset_angle, r.ra,
                            r.daylight, r.rs, r.rso, r.rs_rso, r.rns, r.rnl, r.rn, r.g,
                            r.aerodynamic_resistance.value_or(0)) == 0;
}

// Solar radiation and the Rs/Rso of the longwave term. For the two estimates the ratio
// is Rs/Ra over Rso/Ra, which stays defined when Ra is 0 (polar night).
status radiation_terms(const inputs& in, const fao56::solar_day& sun, result& r)
{
    const double kso = fao56::clear_sky_fraction(in.altitude);
    r.rso = fao56::clear_sky_radiation(in.altitude, sun.ra);
    switch (in.radiation) {
    case radiation_from::measured:
        if (r.rso <= 0)
            return status::polar_night_measured_radiation;
        r.rs = in.rs;
        r.rs_rso = r.rs / r.rso;
        return status::ok;
    case radiation_from::sunshine: {
        if (sun.daylight <= 0 && in.sunshine > 0)
            return status::sunshine_without_daylight;
        const double fraction = fao56::relative_solar_radiation_angstrom(
            in.sunshine, sun.daylight, in.angstrom_a, in.angstrom_b);
        r.rs = fraction * sun.ra;
        r.rs_rso = fraction / kso;
        return status::ok;
    }
    case radiation_from::temperature: {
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

status check_inputs(const inputs& in)
{
    if (!within(in.latitude, -90, 90))
        return status::latitude_out_of_range;
    if (!within(in.altitude, -500, 9000))
        return status::altitude_out_of_range;
    if (in.step == period::day && !(in.day_of_year >= 1 && in.day_of_year <= 366))
        return status::day_out_of_range;
    if (in.step == period::month && !(in.month >= 1 && in.month <= 12))
        return status::month_out_of_range;
    if (!within(in.tmax, -60, 60) || !within(in.tmin, -60, 60) ||
        !within_opt(in.tmean_prev, -60, 60) || !within_opt(in.tmean_next, -60, 60))
        return status::temperature_out_of_range;
    if (in.tmin > in.tmax)
        return status::tmin_above_tmax;
    if (!within(in.ea, 0, 10))
        return status::vapour_pressure_out_of_range;
    if (!within(in.u2, 0, 100))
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
    if (r.state == status::ok && in.step == period::month && !(method.periods & period_monthly))
        r.state = status::daily_only;
    if (r.state != status::ok)
        return false;

    r.day_of_year = in.step == period::day ? in.day_of_year : mid_month_day(in.month);
    const fao56::solar_day& sun = t.sun;
    r.sunset_angle = sun.sunset_angle;
    r.ra = sun.ra;
    r.daylight = sun.daylight;
    r.state = radiation_terms(in, sun, r);
    r.g = soil_heat_flux(in, fao56::mean_temperature(in.tmax, in.tmin));
    return r.state == status::ok;
}

energy_inputs<double> energy_inputs_of(const inputs& in, const terms& t, const result& r)
{
    return {in.tmax, in.tmin, in.ea, in.u2, r.rs, r.rs_rso, r.g, t.pressure, t.exp_tmean, t.es_tmax, t.es_tmin};
}

bool prepared_values_finite(const result& r)
{
    return zero_when_finite(r.sunset_angle, r.ra, r.daylight, r.rso) == 0;
}

void run_chain(const inputs& in, const method_info& method, const terms& t, result& r)
{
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
    r.rs_rso = e.rs_rso;
    r.rns = e.rns;
    r.rnl = e.rnl;
    r.rn = e.rn;
    r.eto = e.eto;
    if (method.grass_resistances) {
        r.canopy_resistance = fao56::grass_surface_resistance;
        const double ra = fao56::grass_aerodynamic_resistance(r.u2);
        if (std::isfinite(ra)) // unbounded on a calm day
            r.aerodynamic_resistance = ra;
    }
    if (!all_finite(r))
        r.state = status::not_finite;
}

} // namespace detail
} // namespace vapomir::standard
