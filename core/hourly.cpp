#include "core/hourly.h"

#include <chrono>
#include <numbers>

#include "core/asce.h"
#include "core/fao56.h"
#include "core/standard_chain.h"
#include "core/vector_math.h"

namespace vapomir::hourly {

namespace {

constexpr double pi = std::numbers::pi;
constexpr std::int64_t seconds_per_day = 86400;

std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The angle taken to -pi to pi: a solar time angle past noon by more than half a day is
// the morning of the next solar day (a station far from its time zone's centre).
double within_half_turn(double omega)
{
    return omega - 2 * pi * std::floor((omega + pi) / (2 * pi));
}

// The terms of a latitude and a day the period's Ra and sun angle share.
struct sky {
    double sin_phi, cos_phi, sin_delta, cos_delta, dr, sunset_angle;
};

// Ra over the solar time angles a to b (rad, a <= b, both within -pi to pi): eq. 28 with
// both ends taken within sunrise and sunset (ASCE-EWRI eq. 56).
double ra_between(const sky& s, double a, double b)
{
    const double w1 = asce::within_daylight(a, s.sunset_angle);
    const double w2 = asce::within_daylight(b, s.sunset_angle);
    return fao56::extraterrestrial_radiation_period(s.sin_phi, s.cos_phi, s.sin_delta, s.cos_delta, s.dr, w1, w2,
                                                    vmath::sin(w1), vmath::sin(w2));
}

// Ra of the period omega1 to omega2. A period across solar midnight (an end past pi) is
// its two parts on either side: in polar day the sun shines through both.
double ra_of_period(const sky& s, double omega1, double omega2)
{
    double ra = 0;
    if (omega1 < -pi)
        ra = ra_between(s, omega1 + 2 * pi, pi) + ra_between(s, -pi, omega2);
    else if (omega2 > pi)
        ra = ra_between(s, omega1, pi) + ra_between(s, -pi, omega2 - 2 * pi);
    else
        ra = ra_between(s, omega1, omega2);
    return lanes::at_least_zero(ra); // rounding at the edge of the night could make it negative
}

bool is_asce(std::int16_t method)
{
    return method == m_asce_short || method == m_asce_tall;
}

// The cloudiness factor of Rs/Rso as each method limits it.
double cloudiness_of(std::int16_t method, double rs_rso)
{
    return is_asce(method) ? asce::cloudiness_function(rs_rso) : fao56::cloudiness_factor(rs_rso);
}

// The period's fcd: measured with the sun high enough, else carried or assumed.
void choose_cloudiness(std::int16_t method, cloudiness_carry& carry, result& r)
{
    if (r.sun.sun_angle >= asce::night_sun_angle) {
        r.rs_rso = r.rs / r.rso;
        r.fcd = cloudiness_of(method, r.rs_rso);
        r.fcd_from = cloudiness_from::measured;
        carry.fcd = r.fcd;
        return;
    }
    r.rs_rso = std::nan("");
    if (!std::isnan(carry.fcd)) {
        r.fcd = carry.fcd;
        r.fcd_from = cloudiness_from::carried;
    } else {
        r.fcd = cloudiness_of(method, carry.night_rs_rso);
        r.fcd_from = cloudiness_from::assumed;
    }
}

// Net longwave, net radiation, G, the day or night choice and the reference equation.
void energy_balance(std::int16_t method, double t1, result& r)
{
    r.rns = fao56::net_shortwave_radiation(r.rs);
    if (is_asce(method)) {
        const asce::hourly_surface& surface = method == m_asce_tall ? asce::tall_hourly : asce::short_hourly;
        r.rnl = asce::net_longwave_radiation_period(r.tmean, r.ea, r.fcd, t1);
        r.rn = fao56::net_radiation(r.rns, r.rnl);
        r.day = asce::is_day_period(r.rn);
        r.g = (r.day ? surface.g_day : surface.g_night) * r.rn;
        r.eto = asce::standardized_et_period(r.delta, r.rn, r.g, r.gamma, r.tmean, r.u2, r.es, r.ea, surface, r.day,
                                             t1);
        return;
    }
    r.rnl = fao56::net_longwave_radiation_period(r.tmean, r.ea, r.fcd, t1);
    r.rn = fao56::net_radiation(r.rns, r.rnl);
    r.day = r.sun.sun_angle > 0; // FAO-56 eqs. 45 and 46: daylight is the sun above the horizon
    r.g = r.day ? fao56::soil_heat_flux_daylight(r.rn) : fao56::soil_heat_flux_night(r.rn);
    r.eto = fao56::penman_monteith_eto_period(r.delta, r.rn, r.g, r.gamma, r.tmean, r.u2, r.es, r.ea, t1);
}

} // namespace

std::int64_t stamp_of(int year, int month, int day, int hour, int minute)
{
    using namespace std::chrono;
    const sys_days d{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
    return std::int64_t(d.time_since_epoch().count()) * 1440 + std::int64_t(hour) * 60 + minute;
}

clock_middle middle_of(const period& p)
{
    using namespace std::chrono;
    const std::int64_t half = std::int64_t(p.minutes) * 30;
    const std::int64_t second = p.stamp * 60 + (p.label == hour_label::end ? -half : half);
    clock_middle m;
    m.day = floor_div(second, seconds_per_day);
    m.hour = double(second - m.day * seconds_per_day) / 3600;
    const sys_days d{days{m.day}};
    const year_month_day date{d};
    m.year = int(date.year());
    m.month = int(unsigned(date.month()));
    m.day_of_month = int(unsigned(date.day()));
    m.day_of_year = int((d - sys_days{date.year() / January / 1}).count()) + 1;
    return m;
}

sun_terms sun_of(const place& at, const period& p)
{
    const clock_middle mid = middle_of(p);
    const standard::detail::day_terms d = standard::detail::day_terms_for(mid.day_of_year);
    const double phi = fao56::radians(at.latitude);
    sky s{vmath::sin(phi), vmath::cos(phi), d.sin_delta, d.cos_delta, d.dr, 0};
    s.sunset_angle = fao56::sunset_hour_angle<double>(s.sin_phi, s.cos_phi, s.sin_delta, s.cos_delta,
                                                      [](double x) { return vmath::acos(x); });
    const double b = fao56::seasonal_angle(mid.day_of_year);
    const double sc = fao56::seasonal_correction(vmath::sin(2 * b), vmath::cos(b), vmath::sin(b));
    // Lz and Lm of eq. 31 are degrees west: the zone's centre is 15 degrees per hour of offset.
    const double lz = -15 * at.utc_offset, lm = -at.longitude;
    sun_terms sun;
    sun.day_of_year = mid.day_of_year;
    sun.sunset_angle = s.sunset_angle;
    sun.omega = within_half_turn(fao56::solar_time_angle(mid.hour, lz, lm, sc));
    const double t1 = p.minutes / 60.0;
    sun.ra = ra_of_period(s, fao56::period_start_angle(sun.omega, t1), fao56::period_end_angle(sun.omega, t1));
    const double sin_beta = asce::sine_of_sun_angle(s.sin_phi, s.cos_phi, s.sin_delta, s.cos_delta,
                                                    vmath::cos(sun.omega));
    sun.sun_angle = pi / 2 - vmath::acos(lanes::clamped(sin_beta, -1.0, 1.0)); // asin(x) = pi/2 - acos(x)
    return sun;
}

result period_et(std::int16_t method, const place& at, const period& p, const inputs& in, cloudiness_carry& carry)
{
    const double t1 = p.minutes / 60.0;
    result r;
    r.sun = sun_of(at, p);
    r.rso = fao56::clear_sky_radiation(at.altitude, r.sun.ra);
    r.rs = in.rs * t1;
    r.tmean = in.tmean;
    r.ea = in.ea;
    r.u2 = in.u2;
    r.pressure = fao56::atmospheric_pressure(at.altitude);
    r.gamma = fao56::psychrometric_constant(r.pressure);
    r.es = fao56::saturation_vapour_pressure(in.tmean);
    r.delta = is_asce(method) ? asce::slope_vapour_pressure_curve(in.tmean)
                              : fao56::slope_vapour_pressure_curve(in.tmean);
    const cloudiness_carry before = carry;
    choose_cloudiness(method, carry, r);
    energy_balance(method, t1, r);
    r.finite = lanes::zero_when_finite(r.eto, r.sun.ra, r.sun.sun_angle, r.rso, r.fcd, r.rnl, r.rn, r.g, r.es,
                                       r.delta, r.gamma) == 0;
    if (!r.finite)
        carry = before; // a period that gives no result hands on nothing
    return r;
}

} // namespace vapomir::hourly
