#include "core/standard/hourly.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/standard/asce.h"
#include "core/historical/day_table.h"
#include "core/standard/fao56.h"
#include "core/standard/standard_chain.h"
#include "core/text/dates.h"
#include "core/vector/vector_math.h"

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
    // Well inside the half turn the floor below is 0 and omega comes back as it is.
    constexpr double surely_within = 3;
    if (std::abs(omega) < surely_within)
        return omega;
    return omega - 2 * pi * std::floor((omega + pi) / (2 * pi));
}

// The terms of a latitude and a day the period's Ra and sun angle share.
struct sky {
    double sin_phi, cos_phi, sin_delta, cos_delta, dr, sunset_angle;
};

// Sc (h) of day J: eqs. 32 and 33, the same for every station, from a table.
double seasonal_correction_of(int day)
{
    const double b = fao56::seasonal_angle(day);
    return fao56::seasonal_correction(vmath::sin(2 * b), vmath::cos(b), vmath::sin(b));
}
double seasonal_correction_for(int day)
{
    return day_terms_of<double, int, seasonal_correction_of>(day);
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
    return days_since_epoch(year, month, day) * 1440 + std::int64_t(hour) * 60 + minute;
}

namespace {

// Seconds since 1970-01-01 00:00 of the period's middle on the stamps' clock.
std::int64_t middle_second(const period& p)
{
    const std::int64_t half = std::int64_t(p.minutes) * 30;
    return p.stamp * 60 + (p.label == hour_label::end ? -half : half);
}

double clock_hour(std::int64_t second, std::int64_t day)
{
    return double(second - day * seconds_per_day) / 3600;
}

} // namespace

clock_middle middle_of(const period& p)
{
    using namespace std::chrono;
    const std::int64_t second = middle_second(p);
    clock_middle m;
    m.day = floor_div(second, seconds_per_day);
    m.hour = clock_hour(second, m.day);
    const sys_days d{days{m.day}};
    const year_month_day date{d};
    m.year = int(date.year());
    m.month = int(unsigned(date.month()));
    m.day_of_month = int(unsigned(date.day()));
    m.day_of_year = int((d - sys_days{date.year() / January / 1}).count()) + 1;
    return m;
}

station_terms::station_terms(const place& at)
    : sin_phi_(vmath::sin(fao56::radians(at.latitude))), cos_phi_(vmath::cos(fao56::radians(at.latitude))),
      pressure_(fao56::atmospheric_pressure(at.altitude))
{
}

double station_terms::sunset_angle(int day, double sin_delta, double cos_delta)
{
    if (day != day_) {
        day_ = day;
        sunset_angle_ = fao56::sunset_hour_angle<double>(sin_phi_, cos_phi_, sin_delta, cos_delta,
                                                         [](double x) { return vmath::acos(x); });
    }
    return sunset_angle_;
}

namespace {

// The periods worked out together: each step's sines, cosines and arc-cosines are taken
// for all of them at once, between the steps' arithmetic.
constexpr std::size_t block_periods = 64;

struct sun_block {
    std::array<sky, block_periods> skies;
    std::array<int, block_periods> pieces;                  // 1, or 2 across solar midnight
    std::array<std::size_t, block_periods> first_end;       // of the period's pieces in ends
    std::array<double, 4 * block_periods> ends, sin_ends;   // each piece's omega1, omega2 within daylight
    std::array<double, block_periods> omega, cos_omega, sin_beta, acos_beta;
    // The day of the year of the last calendar day met (days since 1970): the periods of a
    // day share it.
    std::int64_t day = std::numeric_limits<std::int64_t>::min();
    int day_of_year = 0;
};

int day_of_year_of(std::int64_t day)
{
    using namespace std::chrono;
    const sys_days d{days{day}};
    return int((d - sys_days{year_month_day{d}.year() / January / 1}).count()) + 1;
}

// The parts of the period omega1 to omega2 within -pi to pi (a period across solar
// midnight is its two parts on either side: in polar day the sun shines through both),
// each taken within sunrise and sunset (ASCE-EWRI eq. 56), into ends[0..1] or, with two
// parts, ends[0..3].
int daylight_pieces(double omega1, double omega2, double sunset_angle, double* ends)
{
    double a[2] = {omega1, 0}, b[2] = {omega2, 0};
    int n = 1;
    if (omega1 < -pi) {
        a[0] = omega1 + 2 * pi, b[0] = pi, a[1] = -pi, b[1] = omega2, n = 2;
    } else if (omega2 > pi) {
        b[0] = pi, a[1] = -pi, b[1] = omega2 - 2 * pi, n = 2;
    }
    for (int k = 0; k < n; ++k) {
        ends[2 * k] = asce::within_daylight(a[k], sunset_angle);
        ends[2 * k + 1] = asce::within_daylight(b[k], sunset_angle);
    }
    return n;
}

// Ra of the period from its pieces' ends and their sines: eq. 28 over each piece.
double ra_of_pieces(const sky& s, int pieces, const double* ends, const double* sin_ends)
{
    const auto piece = [&s, ends, sin_ends](int k) {
        return fao56::extraterrestrial_radiation_period(s.sin_phi, s.cos_phi, s.sin_delta, s.cos_delta, s.dr,
                                                        ends[2 * k], ends[2 * k + 1], sin_ends[2 * k],
                                                        sin_ends[2 * k + 1]);
    };
    const double ra = pieces == 2 ? piece(0) + piece(1) : piece(0);
    return lanes::at_least_zero(ra); // rounding at the edge of the night could make it negative
}

void sun_of_block(const place& at, station_terms& shared, std::span<const period> periods, sun_terms* out,
                  sun_block& b)
{
    const std::size_t n = periods.size();
    // Lz and Lm of eq. 31 are degrees west: the zone's centre is 15 degrees per hour of offset.
    const double lz = -15 * at.utc_offset, lm = -at.longitude;
    std::size_t ends = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t second = middle_second(periods[i]);
        const std::int64_t day = floor_div(second, seconds_per_day);
        if (day != b.day) {
            b.day = day;
            b.day_of_year = day_of_year_of(day);
        }
        const int day_of_year = b.day_of_year;
        const standard::detail::day_terms d = standard::detail::day_terms_for(day_of_year);
        sky& s = b.skies[i];
        s = {shared.sin_phi(), shared.cos_phi(), d.sin_delta, d.cos_delta, d.dr,
             shared.sunset_angle(day_of_year, d.sin_delta, d.cos_delta)};
        out[i].day_of_year = day_of_year;
        out[i].sunset_angle = s.sunset_angle;
        b.omega[i] = out[i].omega = within_half_turn(fao56::solar_time_angle(
            clock_hour(second, day), lz, lm, seasonal_correction_for(day_of_year)));
        const double t1 = periods[i].minutes / 60.0;
        b.first_end[i] = ends;
        b.pieces[i] = daylight_pieces(fao56::period_start_angle(b.omega[i], t1),
                                      fao56::period_end_angle(b.omega[i], t1), s.sunset_angle, &b.ends[ends]);
        ends += 2 * std::size_t(b.pieces[i]);
    }
    vmath::sin(b.ends.data(), b.sin_ends.data(), ends);
    vmath::cos(b.omega.data(), b.cos_omega.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const sky& s = b.skies[i];
        out[i].ra = ra_of_pieces(s, b.pieces[i], &b.ends[b.first_end[i]], &b.sin_ends[b.first_end[i]]);
        b.sin_beta[i] = lanes::clamped(
            asce::sine_of_sun_angle(s.sin_phi, s.cos_phi, s.sin_delta, s.cos_delta, b.cos_omega[i]), -1.0, 1.0);
    }
    vmath::acos(b.sin_beta.data(), b.acos_beta.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        out[i].sun_angle = pi / 2 - b.acos_beta[i]; // asin(x) = pi/2 - acos(x)
}

} // namespace

void sun_of_periods(const place& at, station_terms& shared, std::span<const period> periods, std::span<sun_terms> out)
{
    sun_block b;
    for (std::size_t first = 0; first < periods.size(); first += block_periods) {
        const std::size_t n = std::min(block_periods, periods.size() - first);
        sun_of_block(at, shared, periods.subspan(first, n), &out[first], b);
    }
}

sun_terms sun_of(const place& at, const period& p)
{
    station_terms shared(at);
    sun_terms sun;
    sun_of_periods(at, shared, {&p, 1}, {&sun, 1});
    return sun;
}

result period_et(std::int16_t method, const place& at, const period& p, const inputs& in, cloudiness_carry& carry)
{
    station_terms shared(at);
    return period_et(method, at, p, in, carry, shared, sun_of(at, p), vmath::exp(temperature_exponent(in.tmean)));
}

result period_et(std::int16_t method, const place& at, const period& p, const inputs& in, cloudiness_carry& carry,
                 const station_terms& shared, const sun_terms& sun, double exp_t)
{
    result r;
    period_et(method, at, p, in, carry, shared, sun, exp_t, r);
    return r;
}

void period_et(std::int16_t method, const place& at, const period& p, const inputs& in, cloudiness_carry& carry,
               const station_terms& shared, const sun_terms& sun, double exp_t, result& r)
{
    const double t1 = p.minutes / 60.0;
    r = {};
    r.sun = sun;
    r.rso = fao56::clear_sky_radiation(at.altitude, r.sun.ra);
    r.rs = in.rs * t1;
    r.tmean = in.tmean;
    r.u2 = in.u2;
    r.pressure = shared.pressure();
    r.gamma = fao56::psychrometric_constant(r.pressure);
    // One exponential for e°(T) (eq. 11), ea from RH (eq. 54) and the slope (FAO-56 eq.
    // 13, ASCE-EWRI eq. 5).
    const auto known_exp = [exp_t](double) { return exp_t; };
    r.es = fao56::saturation_vapour_pressure<double>(in.tmean, known_exp);
    r.ea = std::isnan(in.ea) ? fao56::ea_of_rh_hourly(r.es, in.rh) : in.ea;
    r.delta = is_asce(method) ? asce::slope_vapour_pressure_curve<double>(in.tmean, known_exp)
                              : fao56::slope_vapour_pressure_curve<double>(in.tmean, known_exp);
    const cloudiness_carry before = carry;
    choose_cloudiness(method, carry, r);
    energy_balance(method, t1, r);
    r.finite = lanes::zero_when_finite(r.eto, r.sun.ra, r.sun.sun_angle, r.rso, r.fcd, r.rnl, r.rn, r.g, r.es,
                                       r.delta, r.gamma) == 0;
    if (!r.finite)
        carry = before; // a period that gives no result hands on nothing
}

} // namespace vapomir::hourly
