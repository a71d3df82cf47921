#include "core/historical/et_basic.h"

#include <array>
#include <bit>
#include <cmath>

#include "core/historical/constants.h"
#include "core/historical/day_table.h"
#include "core/historical/precision.h"
#include "core/historical/temperature_table.h"

namespace vapomir {

double arc_cos(double x)
{
    if (x == 0)
        x = k::arc_cos_zero; // the arc-tangent form cannot divide by zero
    // Below zero the angle lies in the second quadrant: pi is added. Above, adding 0
    // leaves the arc-tangent bit for bit (it is never -0 there), and the sign, which
    // changes with the season, costs no branch.
    return std::atan(std::sqrt(1 - x * x) / x) + (x < 0 ? k::pi : 0.0);
}

float latitude_radians(float degrees)
{
    return hold(static_cast<double>(degrees) * 2 * k::pi / 360);
}

float solar_declination(std::int16_t day)
{
    return hold(k::declination_amplitude * std::sin((k::two_pi / 365) * day - 1.39));
}

float inverse_distance(std::int16_t day)
{
    return hold(1 + 0.033 * std::cos((k::two_pi / 365) * day));
}

namespace {

// Eq. 25, or near the poles eqs. 26-27, from the tangents of the latitude and the declination.
float sunset_angle_of(float phi, double tan_phi, double tan_delta)
{
    if (std::fabs(phi) < k::polar_switch)
        return hold(arc_cos(-tan_phi * tan_delta));
    // Near the poles the arc-sine form with a guard keeps the angle defined
    // on days when the Sun does not rise or does not set.
    const double x = 1 - tan_phi * tan_phi * (tan_delta * tan_delta);
    const double root = x > 0 ? std::sqrt(x) : std::sqrt(k::polar_guard);
    return hold(k::half_pi - std::atan(-tan_phi * tan_delta / root));
}

// The terms of a day that do not depend on the latitude, as the held floats and the
// functions of the declination that extra_radiation takes.
struct day_terms {
    double dr, delta, tan_delta, sin_delta, cos_delta;
};

day_terms terms_of_day(std::int16_t day)
{
    const double delta = solar_declination(day);
    return {inverse_distance(day), delta, std::tan(delta), std::sin(delta), std::cos(delta)};
}

// Worked out once for days 1-366 by the same expressions, so a table value is the
// value itself: a grid or a long record no longer works them out for every station.
day_terms terms_of(std::int16_t day)
{
    return day_terms_of<day_terms, std::int16_t, terms_of_day>(day);
}

} // namespace

float sunset_angle(float phi, float delta)
{
    return sunset_angle_of(phi, std::tan(static_cast<double>(phi)), std::tan(static_cast<double>(delta)));
}

latitude_terms terms_of_latitude(float phi)
{
    const double lat = phi;
    return {std::tan(lat), std::sin(lat), std::cos(lat)};
}

void extra_radiation(std::int16_t day, float phi, const latitude_terms& lat, float& ra, float& max_sun)
{
    const day_terms d = terms_of(day);
    const double ws = sunset_angle_of(phi, lat.tan_phi, d.tan_delta);
    ra = hold(k::solar_factor / k::pi * d.dr *
              (ws * lat.sin_phi * d.sin_delta + lat.cos_phi * d.cos_delta * std::sin(ws)));
    max_sun = hold(24 / k::pi * ws);
}

void extra_radiation(std::int16_t day, float phi, float& ra, float& max_sun)
{
    extra_radiation(day, phi, terms_of_latitude(phi), ra, max_sun);
}

void place_memo::radiation(std::int16_t day, float phi, float& ra, float& max_sun)
{
    const auto bits = std::bit_cast<std::uint32_t>(phi);
    if (!has_latitude_ || bits != phi_bits_) {
        latitude_ = terms_of_latitude(phi);
        phi_bits_ = bits;
        has_latitude_ = true;
        has_radiation_ = false;
    }
    if (!has_radiation_ || day != day_) {
        has_radiation_ = false; // until the new values are there: a throw keeps none
        extra_radiation(day, phi, latitude_, ra_, max_sun_);
        day_ = day;
        has_radiation_ = true;
    }
    ra = ra_;
    max_sun = max_sun_;
}

float place_memo::pressure(float z)
{
    const auto bits = std::bit_cast<std::uint32_t>(z);
    if (!has_pressure_ || bits != altitude_bits_) {
        has_pressure_ = false;
        pressure_ = atm_pressure(z);
        altitude_bits_ = bits;
        has_pressure_ = true;
    }
    return pressure_;
}

float atm_pressure(float z)
{
    return hold(k::std_pressure *
                std::pow((k::ref_temp_k - 0.0065 * static_cast<double>(z)) / k::ref_temp_k,
                         k::pressure_exponent));
}

float latent_heat(float t)
{
    return hold(k::latent_heat_at_0c - k::latent_heat_per_degree * static_cast<double>(t));
}

float latent_heat_cal(float t)
{
    return hold(k::latent_heat_cal_at_0c - static_cast<double>(t) * k::latent_heat_cal_per_degree);
}

float mean_temperature(float tmax, float tmin)
{
    return hold((static_cast<double>(tmax) + tmin) / 2);
}

namespace {

// Out of line: the tables call them once per entry, a calculation only for a
// temperature the tables do not hold.
[[gnu::noinline]] float sat_vap_press_worked_out(float t)
{
    const double td = t;
    return hold(std::exp((16.78 * td - 116.9) / (td + k::svp_offset)));
}

[[gnu::noinline]] double kelvin_fourth_worked_out(float t)
{
    return std::pow(to_kelvin(t), 4);
}

} // namespace

float sat_vap_press(float t)
{
    return temperature_terms_of<float, sat_vap_press_worked_out>(t);
}

double kelvin_fourth(float t)
{
    return temperature_terms_of<double, kelvin_fourth_worked_out>(t);
}

day_saturation saturation_of(float tmax, float tmin)
{
    return {sat_vap_press(tmax), sat_vap_press(tmin)};
}

float vapour_slope(float es, float t)
{
    return hold(static_cast<double>(es) * k::svp_slope_factor / std::pow(static_cast<double>(t) + k::svp_offset, 2));
}

float vapour_slope_mbar(float es_mbar, float tk)
{
    const double tkd = tk;
    return hold((k::slope_mbar_a / tkd - k::slope_mbar_b) * (static_cast<double>(es_mbar) / tkd));
}

float psychrometric_constant(float p, float lambda)
{
    return hold(static_cast<double>(p) * k::specific_heat_air / (static_cast<double>(lambda) * k::vapour_weight_ratio) *
                0.001);
}

float to_mbar(float kpa)
{
    return hold(static_cast<double>(kpa) * 10);
}

float radiation_as_evaporation(float rs)
{
    return hold(static_cast<double>(rs) / k::mj_per_mm);
}

double to_kelvin(float t)
{
    return static_cast<double>(t) + k::kelvin_offset;
}

double psychro_vap_press(float tw, float td, float p)
{
    const double es_wet = sat_vap_press(tw);
    return es_wet - k::psychro_coefficient * (static_cast<double>(td) - tw) * p;
}

float angstrom_radiation(float s, float ra, float a, float b)
{
    return hold((static_cast<double>(s) * b + a) * ra);
}

float clear_sky_radiation(float a, float b, float ra)
{
    return hold((static_cast<double>(a) + b) * ra);
}
} // namespace vapomir
