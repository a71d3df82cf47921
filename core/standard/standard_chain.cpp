// The standard chain's own pieces: the day terms' table, a record's terms, each method's
// forms of the equations (the method table's fao56_forms, asce_short_forms and
// asce_tall_forms) and the whole-chain functions of standard_methods.h.
#include "core/standard/standard_chain.h"

#include <cmath>

#include "core/standard/asce.h"
#include "core/text/dates.h"
#include "core/historical/day_table.h"

namespace vapomir::standard::detail {

namespace {

// Handed to day_terms_of as a template argument by day_terms_for, so it must stay a plain function
// of the day alone; anything else it read would be missing from the table's key.
day_terms terms_of_day(int day)
{
    const double delta = fao56::solar_declination(day);
    return {fao56::inverse_relative_distance(day), delta, std::sin(delta), std::cos(delta)};
}

// The slopes and the reference equations as equation_forms holds them.
template <class T>
T fao56_slope(T t, T exp_term)
{
    // The exponential is already worked out, so known wraps it in a callable that ignores its
    // argument and the equation uses the value instead of calling exp again.
    return fao56::slope_vapour_pressure_curve<T>(t, known(exp_term));
}
template <class T>
T asce_slope(T t, T exp_term)
{
    return asce::slope_vapour_pressure_curve<T>(t, known(exp_term));
}
template <class T>
T asce_short_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    // Binds the short reference here because equation_forms holds plain function pointers, which
    // cannot carry an extra argument.
    return asce::standardized_et<T>(delta, rn, g, gamma, tmean, u2, es, ea, asce::short_reference);
}
template <class T>
T asce_tall_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    return asce::standardized_et<T>(delta, rn, g, gamma, tmean, u2, es, ea, asce::tall_reference);
}

template <class T>
constexpr equation_forms<T> fao56_equations()
{
    // Filled by position, in the field order of equation_forms: slope, limit, longwave, reference
    // equation.
    return {fao56_slope<T>, fao56::limit_relative_shortwave<T>, fao56::net_longwave_radiation<T>,
            fao56::penman_monteith_eto<T>};
}

template <class T>
constexpr equation_forms<T> asce_equations(bool tall)
{
    // The crop changes only the reference equation; both references share the slope, the limit and
    // the longwave form.
    return {asce_slope<T>, asce::limit_relative_shortwave<T>, asce::net_longwave_radiation<T>,
            tall ? asce_tall_et<T> : asce_short_et<T>};
}

// A month with both neighbours uses them and ignores its own tmean; with the previous month only,
// it uses that and tmean. The next month alone is not enough and gives 0.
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
    // A calm day has no aerodynamic resistance, so value_or(0) lets a zero stand in for it and its
    // absence does not count as a non-finite result.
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
        // Rso is the divisor below, so a zero must be refused before the ratio is taken.
        if (r.rso <= 0)
            return status::polar_night_measured_radiation;
        r.rs = in.rs;
        r.rs_rso = r.rs / r.rso;
        return status::ok;
    case radiation_from::sunshine: {
        // Only positive sunshine contradicts a day without daylight; a reading of 0 goes on, so a
        // polar night can still be computed.
        if (sun.daylight <= 0 && in.sunshine > 0)
            return status::sunshine_without_daylight;
        const double fraction = fao56::relative_solar_radiation_angstrom(
            in.sunshine, sun.daylight, in.angstrom_a, in.angstrom_b);
        r.rs = fraction * sun.ra;
        // Ra cancels out of the ratio: a fraction of 0.5 with kso 0.75 gives 0.667 whether Ra is
        // 30 or 0, while Rs / Rso would be 0 / 0 in polar night.
        r.rs_rso = fraction / kso;
        return status::ok;
    }
    case radiation_from::temperature: {
        // When the estimate returns no value the fraction is 0, so Rs and Rs/Rso both become 0 and
        // the record goes on.
        const double fraction =
            fao56::relative_solar_radiation_temperature(in.tmax, in.tmin, in.krs).value_or(0);
        r.rs = fraction * sun.ra;
        r.rs_rso = fraction / kso;
        return status::ok;
    }
    }
    // Reached only when in.radiation holds none of the three enumerators.
    return status::radiation_out_of_range;
}

} // namespace

day_terms day_terms_for(int day)
{
    return day_terms_of<day_terms, int, terms_of_day>(day);
}

const method_forms& fao56_forms()
{
    // Both tables are compile-time constants with static storage, so the returned reference holds
    // for the whole run.
    static constexpr method_forms forms{fao56_equations<double>(), fao56_equations<two_records>()};
    return forms;
}

const method_forms& asce_short_forms()
{
    static constexpr method_forms forms{asce_equations<double>(false), asce_equations<two_records>(false)};
    return forms;
}

const method_forms& asce_tall_forms()
{
    static constexpr method_forms forms{asce_equations<double>(true), asce_equations<two_records>(true)};
    return forms;
}

int solar_day_number(const inputs& in)
{
    const bool day_valid = in.step == period::day ? in.day_of_year >= 1 && in.day_of_year <= 366
                                                  : in.month >= 1 && in.month <= 12;
    // Terms are worked out before the inputs are checked, so an invalid day still needs a number
    // the day table can take. Day 400 gets the terms of day 1, and prepare_chain then refuses the
    // record, so they never reach a result.
    if (!day_valid)
        return 1;
    return in.step == period::day ? in.day_of_year : mid_month_day(in.month);
}

// Runs the block code on two lanes, the smallest even count work_out takes, and reads back lane 0.
terms terms_of(const inputs& in)
{
    term_lanes<2> lanes;
    lanes.set_record(0, in);
    lanes.set_record(1, in); // a twin, so that no lane is worked out from nothing
    lanes.work_out(2);
    return lanes.terms_at(0);
}

result run_chain(const inputs& in, const method_info& method, const terms& t)
{
    result r;
    run_chain(in, method, t, r);
    return r;
}

status input_status(const inputs& in, const method_info& method)
{
    const status s = check_inputs(in);
    // The ranges come first: a month with a bad latitude, asked of a daily-only method, reports
    // the latitude. periods is a bit mask, so the method must have the monthly bit set.
    if (s == status::ok && in.step == period::month && !(method.periods & period_monthly))
        return status::daily_only;
    return s;
}

bool prepare_chain(const inputs& in, const method_info& method, const terms& t, result& r)
{
    r.state = input_status(in, method);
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
    // Filled by position, and all are doubles, so a swapped pair would compile unnoticed. r must
    // already have been through prepare_chain, which sets rs, rs_rso and g; rs_rso is still
    // unlimited here.
    return {in.tmax, in.tmin, in.ea, in.u2, r.rs, r.rs_rso, r.g, t.pressure, t.exp_tmean, t.es_tmax, t.es_tmin};
}

bool prepared_values_finite(const result& r)
{
    // Covers the values that energy_zero_when_finite leaves out; together the two test the same
    // quantities as all_finite, apart from the aerodynamic resistance.
    return zero_when_finite(r.sunset_angle, r.ra, r.daylight, r.rso) == 0;
}

void run_chain(const inputs& in, const method_info& method, const terms& t, result& r)
{
    // Clears what a reused r holds from an earlier record, above all the optional resistances,
    // which are set below only in some cases.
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
    // Replaces the unlimited ratio from radiation_terms with the limited one that the longwave
    // term used.
    r.rs_rso = e.rs_rso;
    r.rns = e.rns;
    r.rnl = e.rnl;
    r.rn = e.rn;
    r.eto = e.eto;
    // The resistances are only reported, not fed back into eto. With u2 = 2 the aerodynamic one is
    // 208 / 2 = 104 s/m; with u2 = 0 it stays empty.
    if (method.grass_resistances) {
        r.canopy_resistance = fao56::grass_surface_resistance;
        const double ra = fao56::grass_aerodynamic_resistance(r.u2);
        if (std::isfinite(ra)) // unbounded on a calm day
            r.aerodynamic_resistance = ra;
    }
    // Only the state changes; the computed values stay in r, so a caller must look at state before
    // using them.
    if (!all_finite(r))
        r.state = status::not_finite;
}

} // namespace vapomir::standard::detail

namespace vapomir::fao56 {

standard::result reference_et(const standard::inputs& in)
{
    return standard::detail::run_chain(in, method_of(m_fao56), standard::detail::terms_of(in));
}

} // namespace vapomir::fao56

namespace vapomir::asce {

standard::result reference_et(const standard::inputs& in, reference crop)
{
    // Every value other than tall_crop selects the short reference.
    return standard::detail::run_chain(in, method_of(crop == reference::tall_crop ? m_asce_tall : m_asce_short),
                                       standard::detail::terms_of(in));
}

} // namespace vapomir::asce
