#pragma once
// Solar geometry, air and vapour properties and calendar helpers.
// Inputs are 32-bit quantities; every expression is evaluated in double.
#include <chrono>
#include <cstdint>

namespace vapomir {

// Arc-cosine in radians built on the arc-tangent; needs -1 <= x <= 1.
double arc_cos(double x);
// Solar declination (rad) for day number J.
float solar_declination(std::int16_t day);
// Inverse relative Earth-Sun distance for day number J.
float inverse_distance(std::int16_t day);
// Sunset hour angle (rad) for latitude phi and declination delta (rad).
float sunset_angle(float phi, float delta);
// Extraterrestrial radiation Ra (MJ/m2/day) and day length N (h) for day J at latitude phi (rad).
void extra_radiation(std::int16_t day, float phi, float& ra, float& max_sun);
// Atmospheric pressure (kPa) at altitude z (m).
float atm_pressure(float z);
// Latent heat of vaporisation (MJ/kg) at T (deg C).
float latent_heat(float t);
// Saturation vapour pressure (kPa) at T (deg C).
float sat_vap_press(float t);
// T (deg C) in kelvin, with 273.16.
double to_kelvin(float t);
// Actual vapour pressure (kPa) from wet bulb Tw, dry bulb Td (deg C) and pressure P (kPa).
double psychro_vap_press(float tw, float td, float p);
// Solar radiation (MJ/m2/day) from relative sunshine s and Ra by the Angstrom formula.
float angstrom_radiation(float s, float ra, float a, float b);
// Clear-sky radiation (MJ/m2/day) for Angstrom coefficients a, b and Ra.
float clear_sky_radiation(float a, float b, float ra);
// Days in month m of year y (a two-digit year: 30-99 are 19xx, 0-29 are 20xx).
std::int16_t days_in_month(std::int16_t m, std::int16_t y);
// Day of the year of date d, 1 January being 1.
std::int16_t day_of_year(std::chrono::year_month_day d);

} // namespace vapomir
