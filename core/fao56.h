#pragma once
// FAO-56 Penman-Monteith grass reference evapotranspiration and the equations it is
// built from: Allen, Pereira, Raes, Smith (1998), Crop evapotranspiration, FAO
// Irrigation and Drainage Paper 56, chapters 3 and 4. Plain double throughout; the
// constants are FAO-56's own and are kept apart from the historical methods' ones.
#include <optional>

#include "core/standard_methods.h"

namespace vapomir::fao56 {

inline constexpr double solar_constant = 0.0820;      // Gsc, MJ/m2/min (eq. 21)
inline constexpr double stefan_boltzmann = 4.903e-9;  // MJ/K4/m2/day (eq. 39)
inline constexpr double kelvin_offset = 273.16;       // K = deg C + 273.16 in eq. 39
inline constexpr double grass_albedo = 0.23;          // eq. 38
inline constexpr double psychrometer_ventilated = 0.000662; // apsy, 1/deg C, eq. 16 (Asmann type)
inline constexpr double grass_surface_resistance = 70; // rs, s/m (eq. 6 grass reference)
inline constexpr double grass_aerodynamic_factor = 208; // ra = 208/u2 s/m (eq. 4 at 2 m)

// Atmospheric pressure P (kPa) at altitude z (m); FAO-56 eq. 7.
double atmospheric_pressure(double z);
// Psychrometric constant gamma (kPa/deg C) at pressure P (kPa); FAO-56 eq. 8.
double psychrometric_constant(double p);
// Saturation vapour pressure e°(T) (kPa) at T (deg C); FAO-56 eq. 11.
double saturation_vapour_pressure(double t);
// Mean saturation vapour pressure es (kPa) of a day from Tmax, Tmin (deg C); FAO-56 eq. 12.
double mean_saturation_vapour_pressure(double tmax, double tmin);
// Slope of the saturation vapour pressure curve Delta (kPa/deg C) at T (deg C); FAO-56 eq. 13.
double slope_vapour_pressure_curve(double t);

// Actual vapour pressure ea (kPa) from the dew point Tdew (deg C); FAO-56 eq. 14.
double ea_from_tdew(double tdew);
// ea (kPa) from dry and wet bulb (deg C) at pressure P (kPa); FAO-56 eq. 15 with
// gamma_psy = apsy P (eq. 16), apsy 0.000662/deg C for a ventilated psychrometer.
// Not limited: a negative result means readings that do not fit together.
double ea_from_psychrometer(double tdry, double twet, double p,
                            double coefficient = psychrometer_ventilated);
// ea (kPa) from Tmax, Tmin (deg C) and RHmax, RHmin (%); FAO-56 eq. 17.
double ea_from_rh_max_min(double tmax, double tmin, double rhmax, double rhmin);
// ea (kPa) from Tmin (deg C) and RHmax (%) alone; FAO-56 eq. 18.
double ea_from_rh_max(double tmin, double rhmax);
// ea (kPa) from Tmax, Tmin (deg C) and the mean RH (%); FAO-56 eq. 19.
double ea_from_rh_mean(double tmax, double tmin, double rhmean);
// The same from saturation vapour pressures (kPa) already known: eq. 12 from e°(Tmax) and
// e°(Tmin), and eqs. 17, 18 and 19 from them.
double mean_of_svp(double es_tmax, double es_tmin);
double ea_of_rh_max_min(double es_tmax, double es_tmin, double rhmax, double rhmin);
double ea_of_rh_max(double es_tmin, double rhmax);
double ea_of_rh_mean(double es, double rhmean);

// Inverse relative distance Earth-Sun dr for day of year J; FAO-56 eq. 23.
double inverse_relative_distance(int day);
// Solar declination delta (rad) for day of year J; FAO-56 eq. 24.
double solar_declination(int day);
// Sunset hour angle omega_s (rad) at latitude phi and declination delta (rad);
// FAO-56 eq. 25. Where |tan phi tan delta| > 1 the sun does not set (pi, polar day)
// or does not rise (0, polar night): the arc-cosine argument is limited to [-1, 1],
// which is exactly those two limits, not an approximation.
double sunset_hour_angle(double phi, double delta);
// Extraterrestrial radiation Ra (MJ/m2/day) at latitude phi (rad) from dr, delta and
// omega_s; FAO-56 eq. 21. 0 in polar night.
double extraterrestrial_radiation(double phi, double dr, double delta, double omega_s);
// Maximum sunshine hours N (h) from omega_s (rad); FAO-56 eq. 34. 0 in polar night.
double daylight_hours(double omega_s);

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

// Rs/Ra from sunshine n and N (h); FAO-56 eq. 35 (as = a, bs = b). With N = 0 (polar
// night) n/N is taken as 0: Ra is 0 there, so Rs is 0 whatever the ratio.
double relative_solar_radiation_angstrom(double n, double daylight, double a = 0.25,
                                         double b = 0.50);
// Solar radiation Rs (MJ/m2/day) from n, N (h) and Ra; FAO-56 eq. 35.
double solar_radiation_angstrom(double n, double daylight, double ra, double a = 0.25,
                                double b = 0.50);
// Rs/Ra from the temperature range; FAO-56 eq. 50. Empty when Tmin > Tmax.
std::optional<double> relative_solar_radiation_temperature(double tmax, double tmin,
                                                           double krs = 0.16);
// Rs (MJ/m2/day) from Tmax, Tmin (deg C), Ra and krs (0.16 interior, 0.19 coastal);
// FAO-56 eq. 50. Empty when Tmin > Tmax.
std::optional<double> solar_radiation_temperature(double tmax, double tmin, double ra,
                                                  double krs = 0.16);
// Rso/Ra at altitude z (m), 0.75 + 2e-5 z; FAO-56 eq. 37.
double clear_sky_fraction(double z);
// Clear-sky solar radiation Rso (MJ/m2/day) at altitude z (m) from Ra; FAO-56 eq. 37.
double clear_sky_radiation(double z, double ra);
// Net shortwave radiation Rns (MJ/m2/day) from Rs; FAO-56 eq. 38, albedo 0.23 for grass.
double net_shortwave_radiation(double rs, double albedo = grass_albedo);
// Relative shortwave radiation Rs/Rso as eq. 39 uses it: limited to 1.
double limit_relative_shortwave(double rs_rso);
// Net longwave radiation Rnl (MJ/m2/day) from Tmax, Tmin (deg C), ea (kPa) and Rs/Rso
// (limited to 1 here); FAO-56 eq. 39.
double net_longwave_radiation(double tmax, double tmin, double ea, double rs_rso);
// Net radiation Rn = Rns - Rnl (MJ/m2/day); FAO-56 eq. 40.
double net_radiation(double rns, double rnl);

// Monthly soil heat flux G (MJ/m2/day) from the mean temperatures (deg C) of the month
// before and the month after; FAO-56 eq. 43.
double soil_heat_flux_month(double tmean_prev, double tmean_next);
// Monthly G (MJ/m2/day) when only the month before is known; FAO-56 eq. 44.
double soil_heat_flux_month_prev(double tmean_prev, double tmean_this);

// Wind speed at 2 m (m/s) from uz measured at height z (m); FAO-56 eq. 47. The log
// profile needs 67.8 z - 5.42 > 1, so z must exceed 0.0947 m; empty below.
std::optional<double> wind_speed_2m(double uz, double z);

// FAO-56 Penman-Monteith ETo (mm/day); FAO-56 eq. 6: Delta, gamma (kPa/deg C), Rn, G
// (MJ/m2/day), mean temperature (deg C), u2 (m/s), es, ea (kPa). Negative values
// (dew, condensation) are kept, as the equation gives them.
double penman_monteith_eto(double delta, double rn, double g, double gamma, double tmean,
                           double u2, double es, double ea);

// The whole FAO-56 chain for a day (G = 0) or a month (G by eq. 43 with both
// neighbouring months, eq. 44 with the month before only, else 0), every
// latitude from 90 S to 90 N. In polar night (Rso = 0) the Rs/Rso of eq. 39 is the
// ratio of the fractions Rs/Ra and Rso/Ra, which eqs. 35 and 50 give whatever Ra is;
// a measured Rs gives no such fraction, so that day is refused.
standard::result reference_et(const standard::inputs& in);

} // namespace vapomir::fao56
