#pragma once
// FAO-56 Penman-Monteith grass reference evapotranspiration and the equations it is
// built from: Allen, Pereira, Raes, Smith (1998), Crop evapotranspiration, FAO
// Irrigation and Drainage Paper 56, chapters 3 and 4. Double precision throughout; the
// constants are FAO-56's own and are kept apart from the historical methods' ones.
//
// Each equation is computed in one function. Those the standard chain takes for records
// two at a time are templates: T = double (the default, so f(x) is a plain call) or
// lanes::two_records (f<lanes::two_records>(...)), the same operations in each. An
// equation with an exponential, a power or an arc-cosine takes that function as its
// last argument (exp, pow, acos), so that a block of records can have it from a vector
// routine over arrays; the plain double forms use vector_math's one-value routines. The
// whole chain (fao56::reference_et) is the standard chain's: standard_methods.h.
#include <numbers>
#include <optional>

#include "core/vector/lanes.h"

namespace vapomir::fao56 {

inline constexpr double solar_constant = 0.0820;      // Gsc, MJ/m2/min (eq. 21)
inline constexpr double stefan_boltzmann = 4.903e-9;  // MJ/K4/m2/day (eq. 39)
inline constexpr double kelvin_offset = 273.16;       // K = deg C + 273.16 in eq. 39
inline constexpr double grass_albedo = 0.23;          // eq. 38
inline constexpr double psychrometer_ventilated = 0.000662; // apsy, 1/deg C, eq. 16 (Asmann type)
inline constexpr double grass_surface_resistance = 70; // rs, s/m (eq. 6 grass reference)
inline constexpr double grass_aerodynamic_factor = 208; // ra = 208/u2 s/m (eq. 4 at 2 m)
inline constexpr double pressure_exponent = 5.26;     // the power of eq. 7

// Atmospheric pressure P (kPa) at altitude z (m), pow(x, e) = x to the power e; FAO-56 eq. 7.
template <class T = double, class Pow>
T atmospheric_pressure(lanes::arg<T> z, Pow pow)
{
    return 101.3 * pow((293 - 0.0065 * z) / 293, pressure_exponent);
}
double atmospheric_pressure(double z); // with vector_math's pow
// Psychrometric constant gamma (kPa/deg C) at pressure P (kPa); FAO-56 eq. 8.
template <class T = double>
T psychrometric_constant(lanes::arg<T> p)
{
    return 0.665e-3 * p;
}
// Mean daily air temperature Tmean (deg C) from Tmax, Tmin (deg C); FAO-56 eq. 9.
template <class T = double>
T mean_temperature(lanes::arg<T> tmax, lanes::arg<T> tmin)
{
    return (tmax + tmin) / 2;
}
// Saturation vapour pressure e°(T) (kPa) at T (deg C), exp(x) = e^x; FAO-56 eq. 11.
template <class T = double, class Exp>
T saturation_vapour_pressure(lanes::arg<T> t, Exp exp)
{
    return 0.6108 * exp(17.27 * t / (t + 237.3));
}
double saturation_vapour_pressure(double t); // with vector_math's exp
// Mean saturation vapour pressure es (kPa) from e°(Tmax) and e°(Tmin) (kPa); FAO-56 eq. 12.
template <class T = double>
T mean_of_svp(lanes::arg<T> es_tmax, lanes::arg<T> es_tmin)
{
    return (es_tmax + es_tmin) / 2;
}
// es (kPa) of a day from Tmax, Tmin (deg C): eq. 12 of eq. 11 at each.
double mean_saturation_vapour_pressure(double tmax, double tmin);
// Slope Delta (kPa/deg C) of the saturation vapour pressure curve at T (deg C), exp(x) = e^x; FAO-56 eq. 13.
template <class T = double, class Exp>
T slope_vapour_pressure_curve(lanes::arg<T> t, Exp exp)
{
    const T d = t + 237.3;
    return 4098 * saturation_vapour_pressure<T>(t, exp) / (d * d);
}
double slope_vapour_pressure_curve(double t); // with vector_math's exp

// Actual vapour pressure ea (kPa) from the dew point Tdew (deg C), e°(Tdew); FAO-56 eq. 14.
double ea_from_tdew(double tdew);
// ea (kPa) from dry and wet bulb (deg C) at P (kPa), gamma_psy = apsy P (eq. 16); FAO-56 eq. 15.
// apsy is 0.000662/deg C for a ventilated psychrometer. Not limited: a negative result
// means readings that do not fit together.
double ea_from_psychrometer(double tdry, double twet, double p,
                            double coefficient = psychrometer_ventilated);
// ea (kPa) with humidity missing, e°(Tmin - ko): the dew point ko (deg C) below Tmin; FAO-56 eq. 48.
double ea_from_tmin(double tmin, double ko = 0);
// ea (kPa) from e°(Tmax), e°(Tmin) (kPa) and RHmax, RHmin (%); FAO-56 eq. 17.
template <class T = double>
T ea_of_rh_max_min(lanes::arg<T> es_tmax, lanes::arg<T> es_tmin, lanes::arg<T> rhmax, lanes::arg<T> rhmin)
{
    return (es_tmin * rhmax / 100 + es_tmax * rhmin / 100) / 2;
}
// ea (kPa) from e°(Tmin) (kPa) and RHmax (%) alone; FAO-56 eq. 18.
template <class T = double>
T ea_of_rh_max(lanes::arg<T> es_tmin, lanes::arg<T> rhmax)
{
    return es_tmin * rhmax / 100;
}
// ea (kPa) from es (kPa) and the mean RH (%); FAO-56 eq. 19.
template <class T = double>
T ea_of_rh_mean(lanes::arg<T> es, lanes::arg<T> rhmean)
{
    return rhmean / 100 * es;
}
// The same from the temperatures (deg C): eqs. 17, 18 and 19 of eqs. 11 and 12.
double ea_from_rh_max_min(double tmax, double tmin, double rhmax, double rhmin);
double ea_from_rh_max(double tmin, double rhmax);
double ea_from_rh_mean(double tmax, double tmin, double rhmean);

// Latitude phi (rad) from degrees; FAO-56 eq. 22.
template <class T = double>
T radians(lanes::arg<T> latitude_deg)
{
    return std::numbers::pi / 180 * latitude_deg;
}
// Inverse relative distance Earth-Sun dr for day of year J; FAO-56 eq. 23.
double inverse_relative_distance(int day);
// Solar declination delta (rad) for day of year J; FAO-56 eq. 24.
double solar_declination(int day);
// Sunset hour angle omega_s (rad) from sin, cos of latitude phi and declination delta; FAO-56 eq. 25.
// acos(x) is the arc-cosine; -tan phi tan delta is written with the sines and cosines.
// Where |tan phi tan delta| > 1 the sun does not set (pi, polar day) or does not rise (0,
// polar night): the arc-cosine argument is limited to [-1, 1], which is exactly those two
// limits, not an approximation.
template <class T = double, class Acos>
T sunset_hour_angle(lanes::arg<T> sin_phi, lanes::arg<T> cos_phi, lanes::arg<T> sin_delta, lanes::arg<T> cos_delta,
                    Acos acos)
{
    return acos(lanes::clamped(-(sin_phi * sin_delta) / (cos_phi * cos_delta), -1.0, 1.0));
}
// The same at latitude phi and declination delta (rad), with std::sin, std::cos and std::acos.
double sunset_hour_angle(double phi, double delta);
// sin omega_s from the arc-cosine's argument x = cos omega_s of eq. 25: sin(acos x).
template <class T = double>
T sine_of_sunset(lanes::arg<T> cos_ws)
{
    return lanes::root(1 - cos_ws * cos_ws);
}
// Extraterrestrial radiation Ra (MJ/m2/day) from sin, cos of phi and delta, dr, omega_s (rad); FAO-56 eq. 21.
// 0 in polar night: the bracket is never negative, but rounding at the edge of polar
// night could make it so, and is limited.
template <class T = double>
T extraterrestrial_radiation(lanes::arg<T> sin_phi, lanes::arg<T> cos_phi, lanes::arg<T> sin_delta,
                             lanes::arg<T> cos_delta, lanes::arg<T> dr, lanes::arg<T> omega_s,
                             lanes::arg<T> sin_omega_s)
{
    const T sun = omega_s * sin_phi * sin_delta + cos_phi * cos_delta * sin_omega_s;
    return lanes::at_least_zero(24 * 60 / std::numbers::pi * solar_constant * dr * sun);
}
// The same at latitude phi (rad) from dr, delta and omega_s, with std::sin and std::cos.
double extraterrestrial_radiation(double phi, double dr, double delta, double omega_s);
// Maximum sunshine hours N (h) from omega_s (rad); FAO-56 eq. 34. 0 in polar night.
template <class T = double>
T daylight_hours(lanes::arg<T> omega_s)
{
    return 24 / std::numbers::pi * omega_s;
}

// The solar terms of one day at one latitude.
struct solar_day {
    double dr, declination, sunset_angle; // eqs. 23-25
    double ra;                            // MJ/m2/day, eq. 21
    double daylight;                      // N, h, eq. 34
};
// Solar terms for latitude (degrees, -90 to 90; eq. 22 converts) and day of year J.
solar_day solar_geometry(double latitude_deg, int day);
// Ra (MJ/m2/day) of day J at latitude (degrees); FAO-56 eqs. 21-25.
double ra_daily(double latitude_deg, int day);
// Ra (MJ/m2/day) of month m (1-12) at latitude (degrees): eq. 21 for the 15th of the
// month (day 105 for April, as in FAO-56 Example 17).
double ra_monthly(double latitude_deg, int month);

// Relative solar radiation Rs/Ra from sunshine n and N (h), as = a, bs = b; FAO-56 eq. 35.
// With N = 0 (polar night) n/N is taken as 0: Ra is 0 there, so Rs is 0 whatever the ratio.
double relative_solar_radiation_angstrom(double n, double daylight, double a = 0.25,
                                         double b = 0.50);
// Solar radiation Rs (MJ/m2/day) from n, N (h) and Ra: Rs/Ra of eq. 35 times Ra.
double solar_radiation_angstrom(double n, double daylight, double ra, double a = 0.25,
                                double b = 0.50);
// Relative solar radiation Rs/Ra from Tmax, Tmin (deg C) and krs; FAO-56 eq. 50. Empty when Tmin > Tmax.
std::optional<double> relative_solar_radiation_temperature(double tmax, double tmin,
                                                           double krs = 0.16);
// Rs (MJ/m2/day) from Tmax, Tmin (deg C), Ra and krs (0.16 interior, 0.19 coastal): Rs/Ra
// of eq. 50 times Ra. Empty when Tmin > Tmax.
std::optional<double> solar_radiation_temperature(double tmax, double tmin, double ra,
                                                  double krs = 0.16);
// Rso/Ra at altitude z (m), 0.75 + 2e-5 z; FAO-56 eq. 37.
template <class T = double>
T clear_sky_fraction(lanes::arg<T> z)
{
    return 0.75 + 2e-5 * z;
}
// Clear-sky solar radiation Rso (MJ/m2/day) at altitude z (m) from Ra: Rso/Ra of eq. 37 times Ra.
template <class T = double>
T clear_sky_radiation(lanes::arg<T> z, lanes::arg<T> ra)
{
    return clear_sky_fraction<T>(z) * ra;
}
// Net shortwave radiation Rns (MJ/m2/day) from Rs; FAO-56 eq. 38, albedo 0.23 for grass.
template <class T = double>
T net_shortwave_radiation(lanes::arg<T> rs, double albedo = grass_albedo)
{
    return (1 - albedo) * rs;
}
// Relative shortwave radiation Rs/Rso as eq. 39 uses it: limited to 1.
template <class T = double>
T limit_relative_shortwave(lanes::arg<T> rs_rso)
{
    return lanes::at_most(rs_rso, 1.0);
}
// (Tmax,K^4 + Tmin,K^4) / 2 (K^4) from Tmax, Tmin (deg C, + 273.16): of FAO-56 eq. 39 (and ASCE-EWRI eq. 17).
template <class T = double>
T mean_kelvin_fourth_power(lanes::arg<T> tmax, lanes::arg<T> tmin)
{
    const T tmax_k = tmax + kelvin_offset;
    const T tmin_k = tmin + kelvin_offset;
    return (tmax_k * tmax_k * tmax_k * tmax_k + tmin_k * tmin_k * tmin_k * tmin_k) / 2;
}
// Net longwave radiation Rnl (MJ/m2/day) from Tmax, Tmin (deg C), ea (kPa), Rs/Rso (limited to 1); FAO-56 eq. 39.
template <class T = double>
T net_longwave_radiation(lanes::arg<T> tmax, lanes::arg<T> tmin, lanes::arg<T> ea, lanes::arg<T> rs_rso)
{
    const T t4 = mean_kelvin_fourth_power<T>(tmax, tmin);
    const T cloudiness = 1.35 * limit_relative_shortwave<T>(rs_rso) - 0.35;
    return stefan_boltzmann * t4 * (0.34 - 0.14 * lanes::root(ea)) * cloudiness;
}
// Net radiation Rn = Rns - Rnl (MJ/m2/day); FAO-56 eq. 40.
template <class T = double>
T net_radiation(lanes::arg<T> rns, lanes::arg<T> rnl)
{
    return rns - rnl;
}

// Monthly soil heat flux G (MJ/m2/day) from Tmean (deg C) of the month before and after; FAO-56 eq. 43.
template <class T = double>
T soil_heat_flux_month(lanes::arg<T> tmean_prev, lanes::arg<T> tmean_next)
{
    return 0.07 * (tmean_next - tmean_prev);
}
// Monthly G (MJ/m2/day) from Tmean (deg C) of the month before and this month; FAO-56 eq. 44.
template <class T = double>
T soil_heat_flux_month_prev(lanes::arg<T> tmean_prev, lanes::arg<T> tmean_this)
{
    return 0.14 * (tmean_this - tmean_prev);
}

// Wind speed at 2 m (m/s) from uz measured at height z (m); FAO-56 eq. 47. The log
// profile needs 67.8 z - 5.42 > 1, so z must exceed 0.0947 m; empty below.
std::optional<double> wind_speed_2m(double uz, double z);

// Aerodynamic resistance ra (s/m) of the grass reference from u2 (m/s), 208/u2; FAO-56 eq. 4.
template <class T = double>
T grass_aerodynamic_resistance(lanes::arg<T> u2)
{
    return grass_aerodynamic_factor / u2;
}

// ETo (mm/day) from Delta, gamma (kPa/deg C), Rn, G (MJ/m2/day), Tmean (deg C), u2 (m/s), es, ea (kPa); FAO-56 eq. 6.
// Negative values (dew, condensation) are kept, as the equation gives them.
template <class T = double>
T penman_monteith_eto(lanes::arg<T> delta, lanes::arg<T> rn, lanes::arg<T> g, lanes::arg<T> gamma,
                      lanes::arg<T> tmean, lanes::arg<T> u2, lanes::arg<T> es, lanes::arg<T> ea)
{
    const T radiation = 0.408 * delta * (rn - g);
    const T aerodynamic = gamma * 900 / (tmean + 273) * u2 * (es - ea);
    return (radiation + aerodynamic) / (delta + gamma * (1 + 0.34 * u2));
}


// ---- Hourly and shorter periods (FAO-56 chapter 3 and 4, "hourly time step") ----
// A period of t1 hours (1 for an hour, 0.5 for 30 minutes): its Ra, Rso, Rn and G are
// amounts over the period (MJ/m2 per period) and its ETo is in mm per period.

inline constexpr double stefan_boltzmann_hourly = 2.043e-10; // MJ/K4/m2/h (eq. 39 per hour)
inline constexpr double hourly_grass_cn = 37;                // the 900/24 of eq. 53, K mm s3/Mg/h

// The angle b (rad) of the seasonal correction for day of year J; FAO-56 eq. 33.
inline double seasonal_angle(int day)
{
    return 2 * std::numbers::pi * (day - 81) / 364;
}
// Seasonal correction Sc (h) for solar time from sin 2b, cos b and sin b; FAO-56 eq. 32.
template <class T = double>
T seasonal_correction(lanes::arg<T> sin_2b, lanes::arg<T> cos_b, lanes::arg<T> sin_b)
{
    return 0.1645 * sin_2b - 0.1255 * cos_b - 0.025 * sin_b;
}
// Solar time angle omega (rad) at clock time t (h) of the period's middle, Lz and Lm (degrees west of Greenwich) of the time zone's centre and the site, Sc (h); FAO-56 eq. 31.
// The paper's 0.06667 h per degree is 1/15 rounded (the Earth turns 15 degrees an hour);
// the exact 1/15 is taken, as the ASCE-EWRI example hours are worked out with it.
template <class T = double>
T solar_time_angle(lanes::arg<T> t, lanes::arg<T> lz, lanes::arg<T> lm, lanes::arg<T> sc)
{
    return std::numbers::pi / 12 * ((t + (lz - lm) / 15 + sc) - 12);
}
// Solar time angle omega1 (rad) at the beginning of a period of t1 hours from its middle omega; FAO-56 eq. 29.
template <class T = double>
T period_start_angle(lanes::arg<T> omega, double t1)
{
    return omega - std::numbers::pi * t1 / 24;
}
// Solar time angle omega2 (rad) at the end of a period of t1 hours from its middle omega; FAO-56 eq. 30.
template <class T = double>
T period_end_angle(lanes::arg<T> omega, double t1)
{
    return omega + std::numbers::pi * t1 / 24;
}
// Extraterrestrial radiation Ra (MJ/m2 per period) from sin, cos of phi and delta, dr, omega1, omega2 (rad) and their sines; FAO-56 eq. 28.
// omega1 and omega2 are taken within sunrise and sunset (-omega_s to omega_s) by the
// caller, so a period wholly in the night gives 0.
template <class T = double>
T extraterrestrial_radiation_period(lanes::arg<T> sin_phi, lanes::arg<T> cos_phi, lanes::arg<T> sin_delta,
                                    lanes::arg<T> cos_delta, lanes::arg<T> dr, lanes::arg<T> omega1,
                                    lanes::arg<T> omega2, lanes::arg<T> sin_omega1, lanes::arg<T> sin_omega2)
{
    const T sun = (omega2 - omega1) * sin_phi * sin_delta + cos_phi * cos_delta * (sin_omega2 - sin_omega1);
    return 12 * 60 / std::numbers::pi * solar_constant * dr * sun;
}
// Hourly ea (kPa) from e°(Thr) (kPa) and the period's mean RHhr (%); FAO-56 eq. 54.
template <class T = double>
T ea_of_rh_hourly(lanes::arg<T> es_t, lanes::arg<T> rh)
{
    return es_t * rh / 100;
}
// The cloudiness factor (1.35 Rs/Rso - 0.35) of eq. 39 from Rs/Rso, limited to 1; FAO-56 eq. 39.
template <class T = double>
T cloudiness_factor(lanes::arg<T> rs_rso)
{
    return 1.35 * limit_relative_shortwave<T>(rs_rso) - 0.35;
}
// Net longwave radiation Rnl (MJ/m2 per period) of t1 hours from Thr (deg C), ea (kPa) and the cloudiness factor; FAO-56 eq. 39 with sigma per hour.
template <class T = double>
T net_longwave_radiation_period(lanes::arg<T> t, lanes::arg<T> ea, lanes::arg<T> cloudiness, double t1)
{
    const T tk = t + kelvin_offset;
    return stefan_boltzmann_hourly * t1 * (tk * tk * tk * tk) * (0.34 - 0.14 * lanes::root(ea)) * cloudiness;
}
// Soil heat flux G (MJ/m2 per period) of a daylight period from Rn; FAO-56 eq. 45.
template <class T = double>
T soil_heat_flux_daylight(lanes::arg<T> rn)
{
    return 0.1 * rn;
}
// Soil heat flux G (MJ/m2 per period) of a night period from Rn; FAO-56 eq. 46.
template <class T = double>
T soil_heat_flux_night(lanes::arg<T> rn)
{
    return 0.5 * rn;
}
// ETo (mm per period) of t1 hours from Delta, gamma (kPa/deg C), Rn, G (MJ/m2 per period), Thr (deg C), u2 (m/s), e°(Thr), ea (kPa); FAO-56 eq. 53.
// The 37 of eq. 53 is per hour; a shorter period takes its share of it.
template <class T = double>
T penman_monteith_eto_period(lanes::arg<T> delta, lanes::arg<T> rn, lanes::arg<T> g, lanes::arg<T> gamma,
                             lanes::arg<T> t, lanes::arg<T> u2, lanes::arg<T> es_t, lanes::arg<T> ea, double t1)
{
    const T radiation = 0.408 * delta * (rn - g);
    const T aerodynamic = gamma * (hourly_grass_cn * t1) / (t + 273) * u2 * (es_t - ea);
    return (radiation + aerodynamic) / (delta + gamma * (1 + 0.34 * u2));
}

} // namespace vapomir::fao56
