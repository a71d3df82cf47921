#pragma once
// ASCE-EWRI (2005) standardized reference evapotranspiration, daily, for the short
// (clipped grass) and tall (alfalfa) references: The ASCE Standardized Reference
// Evapotranspiration Equation, Task Committee report, Allen, Walter, Elliott, Howell,
// Itenfisu, Jensen, Snyder (eds.), 2005. Equation numbers are the report's.
//
// Forms that are the same as FAO-56 are used from fao56.h, as confirmed in public
// sources quoting the report: pressure (eq. 3, the 293 K form with exponent 5.26,
// FAO-56 eq. 7), gamma = 0.000665 P (eq. 4), e° and es (eqs. 6-7), ea from the dew
// point (eq. 8), Ra with dr, delta and omega_s (eqs. 21-24, 27-29, written with
// Gsc = 4.92 MJ/m2/h and 24/pi, the same as 0.0820 MJ/m2/min and 24*60/pi), Rso =
// (0.75 + 2e-5 z) Ra (eq. 19), Rns with albedo 0.23 (eq. 16), u2 (eq. 33 = FAO-56
// eq. 47). Only the forms below differ; as in fao56.h, those the standard chain takes
// for two records at a time are templates (T = double by default), and the whole chain
// (asce::reference_et) is the standard chain's: standard_methods.h.
#include "core/standard/fao56.h"
#include "core/vector/lanes.h"

namespace vapomir::asce {

// Cn (K mm s3/Mg/day) and Cd (s/m) of the standardized equation for one reference.
struct reference_surface {
    double cn, cd;
};
inline constexpr reference_surface short_reference{900, 0.34};  // clipped grass, daily
inline constexpr reference_surface tall_reference{1600, 0.38};  // alfalfa, daily

enum class reference { short_crop, tall_crop };

inline constexpr double stefan_boltzmann = 4.901e-9; // MJ/K4/m2/day (eq. 17); FAO-56: 4.903e-9
inline constexpr double min_relative_shortwave = 0.3; // eq. 18 limits Rs/Rso to 0.3-1.0

// Slope Delta (kPa/deg C) of the saturation vapour pressure curve at T (deg C), exp(x) = e^x;
// ASCE-EWRI eq. 5 (FAO-56 eq. 13 has 4098 x 0.6108 = 2503.06 for its 2503).
template <class T = double, class Exp>
T slope_vapour_pressure_curve(lanes::arg<T> t, Exp exp)
{
    const T d = t + 237.3;
    return 2503 * exp(17.27 * t / d) / (d * d);
}
double slope_vapour_pressure_curve(double t); // with vector_math's exp
// Rs/Rso limited to 0.3-1.0, as eq. 18 uses it.
template <class T = double>
T limit_relative_shortwave(lanes::arg<T> rs_rso)
{
    return lanes::clamped(rs_rso, min_relative_shortwave, 1.0);
}
// Cloudiness function fcd (dimensionless) = 1.35 Rs/Rso - 0.35, Rs/Rso limited to 0.3-1.0; eq. 18.
template <class T = double>
T cloudiness_function(lanes::arg<T> rs_rso)
{
    return 1.35 * limit_relative_shortwave<T>(rs_rso) - 0.35;
}
// Net longwave radiation Rnl (MJ/m2/day) from Tmax, Tmin (deg C), ea (kPa) and Rs/Rso;
// eq. 17, with sigma 4.901e-9 and the kelvin of FAO-56 eq. 39 (the report also adds 273.16).
template <class T = double>
T net_longwave_radiation(lanes::arg<T> tmax, lanes::arg<T> tmin, lanes::arg<T> ea, lanes::arg<T> rs_rso)
{
    const T t4 = fao56::mean_kelvin_fourth_power<T>(tmax, tmin);
    return stefan_boltzmann * cloudiness_function<T>(rs_rso) * (0.34 - 0.14 * lanes::root(ea)) * t4;
}
// Standardized reference ET (mm/day) for the given reference from Delta, gamma (kPa/deg C),
// Rn, G (MJ/m2/day), mean temperature (deg C), u2 (m/s), es, ea (kPa); eq. 1.
template <class T = double>
T standardized_et(lanes::arg<T> delta, lanes::arg<T> rn, lanes::arg<T> g, lanes::arg<T> gamma,
                  lanes::arg<T> tmean, lanes::arg<T> u2, lanes::arg<T> es, lanes::arg<T> ea,
                  reference_surface surface)
{
    const T radiation = 0.408 * delta * (rn - g);
    const T aerodynamic = gamma * surface.cn / (tmean + 273) * u2 * (es - ea);
    return (radiation + aerodynamic) / (delta + gamma * (1 + surface.cd * u2));
}


// ---- The standardized hourly equation (the report's hourly forms) ----
// A period of t1 hours: Ra, Rso, Rn and G are amounts over the period (MJ/m2 per
// period) and the result is in mm per period. Ra of the period is FAO-56 eq. 28
// (the report's eq. 48, Gsc = 4.92 MJ/m2/h), Rso (0.75 + 2e-5 z) Ra as for a day, and
// fcd the daily cloudiness_function (eq. 45 has the same form and limits as eq. 18).

// Cn (K mm s3/Mg/h), Cd (s/m) by day and by night, and the G/Rn fractions by day and by night, for one reference.
struct hourly_surface {
    double cn, cd_day, cd_night, g_day, g_night;
};
// Clipped grass: Cn 37, Cd 0.24 / 0.96 (Table 1), G = 0.1 / 0.5 Rn (eqs. 65, 66).
inline constexpr hourly_surface short_hourly{37, 0.24, 0.96, 0.1, 0.5};
// Alfalfa: Cn 66, Cd 0.25 / 1.7 (Table 1), G = 0.04 / 0.2 Rn (eqs. 65, 66).
inline constexpr hourly_surface tall_hourly{66, 0.25, 1.7, 0.04, 0.2};

inline constexpr double stefan_boltzmann_hourly = 2.042e-10; // MJ/K4/m2/h (eq. 44)
// Below this sun angle (rad) at the period's middle Rs/Rso says little of the clouds:
// fcd is carried from the last period with the sun higher (eq. 45's note).
inline constexpr double night_sun_angle = 0.3;

// sin beta, the sine of the sun angle above the horizon, from sin, cos of phi and delta and cos omega at the period's middle; eq. 62.
template <class T = double>
T sine_of_sun_angle(lanes::arg<T> sin_phi, lanes::arg<T> cos_phi, lanes::arg<T> sin_delta,
                    lanes::arg<T> cos_delta, lanes::arg<T> cos_omega)
{
    return sin_phi * sin_delta + cos_phi * cos_delta * cos_omega;
}
// A period's end angle (rad) taken within sunrise and sunset, -omega_s to omega_s; eq. 56.
inline double within_daylight(double omega, double omega_s)
{
    return omega < -omega_s ? -omega_s : (omega > omega_s ? omega_s : omega);
}
// Net longwave radiation Rnl (MJ/m2 per period) of t1 hours from the period's mean T (deg C), ea (kPa) and fcd; eq. 44.
template <class T = double>
T net_longwave_radiation_period(lanes::arg<T> t, lanes::arg<T> ea, lanes::arg<T> fcd, double t1)
{
    const T tk = t + fao56::kelvin_offset;
    return stefan_boltzmann_hourly * t1 * fcd * (0.34 - 0.14 * lanes::root(ea)) * (tk * tk * tk * tk);
}
// Whether a period counts as day for Cd and G: Rn > 0 (the report's rule).
inline bool is_day_period(double rn)
{
    return rn > 0;
}
// Standardized reference ET (mm per period) of t1 hours from Delta, gamma, Rn, G, T, u2, es, ea for the reference, day or night; eq. 1 with Table 1's hourly Cn and Cd.
// Cn is per hour: a shorter period takes its share of it.
template <class T = double>
T standardized_et_period(lanes::arg<T> delta, lanes::arg<T> rn, lanes::arg<T> g, lanes::arg<T> gamma,
                         lanes::arg<T> t, lanes::arg<T> u2, lanes::arg<T> es, lanes::arg<T> ea,
                         hourly_surface surface, bool day, double t1)
{
    return standardized_et<T>(delta, rn, g, gamma, t, u2, es, ea,
                              reference_surface{surface.cn * t1, day ? surface.cd_day : surface.cd_night});
}

} // namespace vapomir::asce
