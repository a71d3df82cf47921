/*
 * Provides the FAO-56 equations one value at a time, and the pieces from which the standard chain
 * is run. Many functions are thin wrappers: the formula sits in a per_lane template that also
 * serves pairs of records, and the wrapper adds the exponential, power or angle it needs. Solar
 * terms build up from the day's distance and declination, through the sunset cosine, to radiation
 * and day length. reference_et joins it all by passing the result of terms_of to run_chain.
 */
#include "core/fao56.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/dates.h"
#include "core/day_table.h"
#include "core/standard_chain.h"
#include "core/vector_math.h"

namespace vapomir::fao56 {

namespace {
constexpr double pi = std::numbers::pi;
using namespace standard::detail;
}

double atmospheric_pressure(double z)
{
    // The base, the power and the final scaling are separate steps because eto_block uses the same
    // three, with the power taken for a whole block.
    return pressure_of(vmath::pow(pressure_base(z), pressure_exponent));
}

double psychrometric_constant(double p)
{
    return per_lane::psychrometric_constant(p);
}

double saturation_vapour_pressure(double t)
{
    return svp_of(vmath::exp(svp_exponent(t)));
}

// Averages the two pressures instead of taking the pressure at the mean temperature, which would
// come out lower because the curve bends upwards.
double mean_saturation_vapour_pressure(double tmax, double tmin)
{
    return mean_of_svp(saturation_vapour_pressure(tmax), saturation_vapour_pressure(tmin));
}

double slope_vapour_pressure_curve(double t)
{
    return per_lane::slope(t, vmath::exp(svp_exponent(t)));
}

double ea_from_tdew(double tdew)
{
    return saturation_vapour_pressure(tdew);
}

double ea_from_psychrometer(double tdry, double twet, double p, double coefficient)
{
    return saturation_vapour_pressure(twet) - coefficient * p * (tdry - twet);
}

double ea_from_rh_max_min(double tmax, double tmin, double rhmax, double rhmin)
{
    return ea_of_rh_max_min(saturation_vapour_pressure(tmax), saturation_vapour_pressure(tmin), rhmax, rhmin);
}

double ea_from_rh_max(double tmin, double rhmax)
{
    return ea_of_rh_max(saturation_vapour_pressure(tmin), rhmax);
}

double ea_from_rh_mean(double tmax, double tmin, double rhmean)
{
    return ea_of_rh_mean(mean_saturation_vapour_pressure(tmax, tmin), rhmean);
}

// The pairing is crossed on purpose: the highest humidity goes with the lowest temperature.
// Saturation pressures of 2 kPa at Tmin and 4 kPa at Tmax, with 80 % and 40 %, give (1.6 + 1.6) /
// 2 = 1.6 kPa.
double ea_of_rh_max_min(double es_tmax, double es_tmin, double rhmax, double rhmin)
{
    return (es_tmin * rhmax / 100 + es_tmax * rhmin / 100) / 2;
}

double ea_of_rh_max(double es_tmin, double rhmax)
{
    return es_tmin * rhmax / 100;
}

double ea_of_rh_mean(double es, double rhmean)
{
    return rhmean / 100 * es;
}

double mean_of_svp(double es_tmax, double es_tmin)
{
    return per_lane::mean_of_svp(es_tmax, es_tmin);
}

double inverse_relative_distance(int day)
{
    return 1 + 0.033 * std::cos(2 * pi / 365 * day);
}

// Crosses zero near day 81 and peaks at 0.409 rad near day 172.
double solar_declination(int day)
{
    return 0.409 * std::sin(2 * pi / 365 * day - 1.39);
}

namespace {

// Eqs. 21 and 25 from the sines and cosines of latitude and declination, which the
// solar terms of a day share; -tan phi tan delta is written with them.
struct sun_angles {
    // The four values are plain doubles, so a swapped argument still compiles; the order is sine
    // then cosine, latitude before declination.
    double sin_phi, cos_phi, sin_delta, cos_delta;
    sun_angles(double phi, double delta) : sun_angles(std::sin(phi), std::cos(phi), std::sin(delta), std::cos(delta)) {}
    sun_angles(double sin_of_phi, double cos_of_phi, double sin_of_delta, double cos_of_delta)
        : sin_phi(sin_of_phi), cos_phi(cos_of_phi), sin_delta(sin_of_delta), cos_delta(cos_of_delta)
    {
    }
    double cos_sunset() const { return per_lane::cos_sunset(sin_phi, cos_phi, sin_delta, cos_delta); }
    double ra(double dr, double omega_s, double sin_omega_s) const
    {
        return per_lane::extraterrestrial_radiation(sin_phi, cos_phi, sin_delta, cos_delta, dr, omega_s, sin_omega_s);
    }
};

day_terms terms_of_day(int day)
{
    const double delta = solar_declination(day);
    return {inverse_relative_distance(day), delta, std::sin(delta), std::cos(delta)};
}

} // namespace

day_terms day_terms_for(int day)
{
    return day_terms_of<day_terms, int, terms_of_day>(day);
}

double sunset_hour_angle(double phi, double delta)
{
    return std::acos(sun_angles(phi, delta).cos_sunset());
}

double extraterrestrial_radiation(double phi, double dr, double delta, double omega_s)
{
    return sun_angles(phi, delta).ra(dr, omega_s, std::sin(omega_s));
}

double daylight_hours(double omega_s)
{
    return per_lane::daylight_hours(omega_s);
}

namespace {

double radians(double latitude_deg)
{
    return per_lane::radians(latitude_deg);
}

// sunset_angle must be the arc-cosine of cos_ws. They arrive separately because the sine of the
// angle is taken from cos_ws, while the formulas also need the angle itself.
solar_day solar_day_of(const day_terms& d, double sin_phi, double cos_phi, double cos_ws, double sunset_angle)
{
    const sun_angles angles(sin_phi, cos_phi, d.sin_delta, d.cos_delta);
    solar_day s{};
    s.dr = d.dr;
    s.declination = d.declination;
    s.sunset_angle = sunset_angle;
    s.ra = angles.ra(s.dr, s.sunset_angle, per_lane::sine_of_sunset(cos_ws));
    s.daylight = daylight_hours(s.sunset_angle);
    return s;
}

double cos_sunset_of(const day_terms& d, double sin_phi, double cos_phi)
{
    return sun_angles(sin_phi, cos_phi, d.sin_delta, d.cos_delta).cos_sunset();
}

} // namespace

solar_day solar_geometry(double latitude_deg, int day)
{
    const double phi = radians(latitude_deg);
    const double sin_phi = vmath::sin(phi), cos_phi = vmath::cos(phi);
    const day_terms d = day_terms_for(day);
    const double cos_ws = cos_sunset_of(d, sin_phi, cos_phi);
    return solar_day_of(d, sin_phi, cos_phi, cos_ws, vmath::acos(cos_ws));
}

double ra_daily(double latitude_deg, int day)
{
    return solar_geometry(latitude_deg, day).ra;
}

double ra_monthly(double latitude_deg, int month)
{
    return ra_daily(latitude_deg, mid_month_day(month));
}

double relative_solar_radiation_angstrom(double n, double daylight, double a, double b)
{
    // In polar night the day length is 0, and the ratio is set to 0 to avoid the division, leaving
    // a alone. Otherwise 6 of 12 hours with a = 0.25 and b = 0.5 give 0.5.
    const double sunshine_ratio = daylight > 0 ? n / daylight : 0;
    return a + b * sunshine_ratio;
}

double solar_radiation_angstrom(double n, double daylight, double ra, double a, double b)
{
    return relative_solar_radiation_angstrom(n, daylight, a, b) * ra;
}

std::optional<double> relative_solar_radiation_temperature(double tmax, double tmin, double krs)
{
    // Guards the square root against a negative range. Equal temperatures give 0; a range of 16
    // degrees with krs 0.16 gives 0.64.
    if (tmin > tmax)
        return std::nullopt;
    return krs * std::sqrt(tmax - tmin);
}

std::optional<double> solar_radiation_temperature(double tmax, double tmin, double ra, double krs)
{
    const auto fraction = relative_solar_radiation_temperature(tmax, tmin, krs);
    if (!fraction)
        return std::nullopt;
    return *fraction * ra;
}

double clear_sky_fraction(double z)
{
    return 0.75 + 2e-5 * z;
}

double clear_sky_radiation(double z, double ra)
{
    return clear_sky_fraction(z) * ra;
}

double net_shortwave_radiation(double rs, double albedo)
{
    return per_lane::net_shortwave_radiation(rs, albedo);
}

double limit_relative_shortwave(double rs_rso)
{
    return per_lane::limit_relative_shortwave(rs_rso);
}

double net_longwave_radiation(double tmax, double tmin, double ea, double rs_rso)
{
    return per_lane::net_longwave_radiation(tmax, tmin, ea, rs_rso);
}

double net_radiation(double rns, double rnl)
{
    return per_lane::net_radiation(rns, rnl);
}

double soil_heat_flux_month(double tmean_prev, double tmean_next)
{
    // The difference spans two months here but one month in soil_heat_flux_month_prev, hence half
    // the factor: a steady rise of 2 degrees a month gives 0.28 from both.
    return 0.07 * (tmean_next - tmean_prev);
}

double soil_heat_flux_month_prev(double tmean_prev, double tmean_this)
{
    return 0.14 * (tmean_this - tmean_prev);
}

std::optional<double> wind_speed_2m(double uz, double z)
{
    const double arg = 67.8 * z - 5.42;
    // The logarithm must be positive: at 1 it is zero and would be divided by, and below that the
    // wind would change sign. This needs z above about 0.095 m; the negated test refuses NaN as
    // well.
    if (!(arg > 1))
        return std::nullopt;
    return uz * 4.87 / std::log(arg);
}

double penman_monteith_eto(double delta, double rn, double g, double gamma, double tmean,
                           double u2, double es, double ea)
{
    return per_lane::penman_monteith_eto(delta, rn, g, gamma, tmean, u2, es, ea);
}

standard::result reference_et(const standard::inputs& in)
{
    return run_chain(in, method_of(m_fao56), standard::detail::terms_of(in));
}

} // namespace vapomir::fao56

namespace vapomir::standard::detail {

const method_forms& fao56_forms()
{
    namespace eq = fao56::per_lane;
    // Static, so the returned reference stays valid. The same four equations are listed for one
    // value and for two records, and their order has to match the members of method_forms.
    static constexpr method_forms forms{
        {eq::slope<double>, eq::limit_relative_shortwave<double>, eq::net_longwave_radiation<double>,
         eq::penman_monteith_eto<double>},
        {eq::slope<two_records>, eq::limit_relative_shortwave<two_records>, eq::net_longwave_radiation<two_records>,
         eq::penman_monteith_eto<two_records>}};
    return forms;
}

int solar_day_number(const inputs& in)
{
    const bool day_valid = in.step == period::day ? in.day_of_year >= 1 && in.day_of_year <= 366
                                                  : in.month >= 1 && in.month <= 12;
    // An invalid day or month falls back to day 1, so that the solar terms are still looked up for
    // a real day; the caller gets no sign of the fallback.
    if (!day_valid)
        return 1;
    return in.step == period::day ? in.day_of_year : mid_month_day(in.month);
}

// Sends a single record through the lane code, filling two lanes and reading back the first.
terms terms_of(const inputs& in)
{
    term_lanes<2> lanes;
    lanes.set_record(0, in);
    lanes.set_record(1, in); // a twin, so that no lane is worked out from nothing
    lanes.work_out(2);
    return lanes.terms_at(0);
}

} // namespace vapomir::standard::detail
