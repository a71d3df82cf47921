/*
 * Computes the FAO-56 quantities for one record at a time: vapour pressures, the sun's geometry,
 * solar radiation and wind at 2 m. Several functions only hand a scalar exp, pow or acos to a
 * template of the same name. Radiation starts from latitude and day in solar_geometry, whose Ra
 * the sunshine and temperature methods multiply by a fraction. Forms that can have no result for
 * their input return an empty optional, which callers must test.
 */
#include "core/standard/fao56.h"

#include <cmath>

#include "core/text/dates.h"
#include "core/vector/vector_math.h"

namespace vapomir::fao56 {

namespace {

// e^x for a record alone, by the one-value vector routine (vector_math.h).
constexpr auto vector_exp = [](double x) { return vmath::exp(x); };

} // namespace

double atmospheric_pressure(double z)
{
    return atmospheric_pressure<double>(z, [](double x, double e) { return vmath::pow(x, e); });
}

double saturation_vapour_pressure(double t)
{
    return saturation_vapour_pressure<double>(t, vector_exp);
}

double mean_saturation_vapour_pressure(double tmax, double tmin)
{
    // The curve is taken at Tmax and Tmin apart, not at their mean temperature: it is convex, so
    // the mean temperature would give too low a pressure.
    return mean_of_svp(saturation_vapour_pressure(tmax), saturation_vapour_pressure(tmin));
}

double slope_vapour_pressure_curve(double t)
{
    return slope_vapour_pressure_curve<double>(t, vector_exp);
}

double ea_from_tdew(double tdew)
{
    return saturation_vapour_pressure(tdew);
}

double ea_from_tmin(double tmin, double ko)
{
    // Takes Tmin less ko deg C as the dew point: with Tmin 15 and ko 2, the pressure is that of
    // saturation at 13 deg C.
    return saturation_vapour_pressure(tmin - ko);
}

double ea_from_psychrometer(double tdry, double twet, double p, double coefficient)
{
    // With equal bulbs the second term vanishes and the air is saturated at twet. The pressure p
    // must be in kPa for the result to be.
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

double inverse_relative_distance(int day)
{
    // The angle is in radians and the year always 365 days, so day 366 falls on day 1's value. The
    // factor runs from about 1.033 in early January to 0.967 in early July.
    return 1 + 0.033 * std::cos(2 * std::numbers::pi / 365 * day);
}

double solar_declination(int day)
{
    // In radians: near day 172 the sine reaches 1, giving 0.409, about 23.4 degrees.
    return 0.409 * std::sin(2 * std::numbers::pi / 365 * day - 1.39);
}

double sunset_hour_angle(double phi, double delta)
{
    return sunset_hour_angle<double>(std::sin(phi), std::cos(phi), std::sin(delta), std::cos(delta),
                                     [](double x) { return std::acos(x); });
}

double extraterrestrial_radiation(double phi, double dr, double delta, double omega_s)
{
    return extraterrestrial_radiation<double>(std::sin(phi), std::cos(phi), std::sin(delta), std::cos(delta), dr,
                                              omega_s, std::sin(omega_s));
}

solar_day solar_geometry(double latitude_deg, int day)
{
    const double phi = radians(latitude_deg);
    const double sin_phi = vmath::sin(phi), cos_phi = vmath::cos(phi);
    solar_day s{};
    s.dr = inverse_relative_distance(day);
    s.declination = solar_declination(day);
    const double sin_delta = std::sin(s.declination), cos_delta = std::cos(s.declination);
    double cos_ws = 0;
    // The lambda keeps the cosine the template passes to its arccosine, so that sine_of_sunset can
    // work from it below. This call must therefore come before Ra is computed.
    s.sunset_angle = sunset_hour_angle<double>(sin_phi, cos_phi, sin_delta, cos_delta, [&cos_ws](double x) {
        cos_ws = x;
        return vmath::acos(x);
    });
    s.ra = extraterrestrial_radiation(sin_phi, cos_phi, sin_delta, cos_delta, s.dr, s.sunset_angle,
                                      sine_of_sunset(cos_ws));
    s.daylight = daylight_hours(s.sunset_angle);
    return s;
}

double ra_daily(double latitude_deg, int day)
{
    return solar_geometry(latitude_deg, day).ra;
}

double ra_monthly(double latitude_deg, int month)
{
    // The month's Ra is that of one day, the one mid_month_day gives for it.
    return ra_daily(latitude_deg, mid_month_day(month));
}

double relative_solar_radiation_angstrom(double n, double daylight, double a, double b)
{
    // In the polar night daylight is 0; the ratio is then 0 and the fraction is a alone, with no
    // division by zero. For n = 6 h of 12 h, a = 0.25 and b = 0.5, the fraction is 0.5.
    const double sunshine_ratio = daylight > 0 ? n / daylight : 0;
    return a + b * sunshine_ratio;
}

double solar_radiation_angstrom(double n, double daylight, double ra, double a, double b)
{
    return relative_solar_radiation_angstrom(n, daylight, a, b) * ra;
}

std::optional<double> relative_solar_radiation_temperature(double tmax, double tmin, double krs)
{
    // A negative range would make the square root NaN. Equal temperatures pass and give 0; 25 and
    // 9 deg C with krs 0.16 give 0.16 * 4 = 0.64.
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

std::optional<double> wind_speed_2m(double uz, double z)
{
    const double arg = 67.8 * z - 5.42;
    // The logarithm must be positive: it is 0 at an argument of 1, which is a height of about
    // 0.095 m, and negative below. Written with a negation so that a NaN height is refused as
    // well.
    if (!(arg > 1))
        return std::nullopt;
    // At 2 m the factor is almost exactly 1; at 10 m the argument is 672.58 and the factor about
    // 0.748.
    return uz * 4.87 / std::log(arg);
}

} // namespace vapomir::fao56
