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
// eq. 47). Only the forms below differ.
#include "core/standard_methods.h"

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

// Slope of the saturation vapour pressure curve Delta (kPa/deg C) at T (deg C);
// ASCE-EWRI eq. 5, 2503 exp(17.27 T / (T + 237.3)) / (T + 237.3)^2 (FAO-56 eq. 13 has
// 4098 x 0.6108 = 2503.06).
double slope_vapour_pressure_curve(double t);
// Rs/Rso limited to 0.3-1.0, as eq. 18 uses it.
double limit_relative_shortwave(double rs_rso);
// Cloudiness function fcd = 1.35 Rs/Rso - 0.35 with Rs/Rso limited to 0.3-1.0; eq. 18.
double cloudiness_function(double rs_rso);
// Net longwave radiation Rnl (MJ/m2/day) from Tmax, Tmin (deg C, in kelvin with
// 273.16), ea (kPa) and Rs/Rso; eq. 17 with sigma 4.901e-9 and fcd of eq. 18.
double net_longwave_radiation(double tmax, double tmin, double ea, double rs_rso);
// Standardized reference ET (mm/day) for the given reference; eq. 1: Delta, gamma
// (kPa/deg C), Rn, G (MJ/m2/day), mean temperature (deg C), u2 (m/s), es, ea (kPa).
double standardized_et(double delta, double rn, double g, double gamma, double tmean,
                       double u2, double es, double ea, reference_surface surface);

// The whole daily chain (G = 0) for the short (ETos) or tall (ETrs) reference,
// every latitude from 90 S to 90 N, polar night handled as fao56::reference_et does.
// A monthly period is refused (status daily_only). The grass resistances (70 s/m and
// 208/u2) are reported for the short reference only: the tall reference's are folded
// into its Cn and Cd.
standard::result reference_et(const standard::inputs& in, reference crop);

} // namespace vapomir::asce
