#pragma once
// Solar geometry and air and vapour properties.
// Inputs are 32-bit quantities; every expression is evaluated in double.
// Sources are the works the About dialog lists: FAO-56 is Allen, Pereira, Raes and
// Smith (1998), FAO (1988) the Land and Water Development Division's calculation
// procedures of the modified Penman equation, Shuttleworth (1993) the Handbook of
// Hydrology chapter "Evaporation".
#include <cstdint>

namespace vapomir {

// Arc-cosine in radians built on the arc-tangent; needs -1 <= x <= 1.
double arc_cos(double x);
// Latitude (rad) from degrees, with the program's pi 3.1415927.
float latitude_radians(float degrees);
// Solar declination (rad) for day number J (FAO-56 Eq. 24; amplitude 0.4093, not 0.409).
float solar_declination(std::int16_t day);
// Inverse relative Earth-Sun distance for day number J (FAO-56 Eq. 23).
float inverse_distance(std::int16_t day);
// Sunset hour angle (rad) for latitude phi and declination delta (rad) (FAO-56 Eq. 25;
// from 0.96 rad the arc-tangent form of Eqs. 26-27, with the guard 0.0001, not 0.00001).
float sunset_angle(float phi, float delta);
// Extraterrestrial radiation Ra (MJ/m2/day) and day length N (h) for day J at latitude phi (rad)
// (FAO-56 Eqs. 21 and 34; 118.1088, not 118.08).
void extra_radiation(std::int16_t day, float phi, float& ra, float& max_sun);
// The functions of a latitude phi (rad) that extra_radiation takes.
struct latitude_terms {
    double tan_phi = 0, sin_phi = 0, cos_phi = 0;
};
latitude_terms terms_of_latitude(float phi);
// extra_radiation with the terms of phi given: the same values, bit for bit.
void extra_radiation(std::int16_t day, float phi, const latitude_terms& lat, float& ra, float& max_sun);
// Atmospheric pressure (kPa) at altitude z (m) (FAO-56 Eq. 7, with 293.16 K and the
// exponent 9.8 / 1.8655 where FAO-56 has 293 K and 5.26: historical values).
float atm_pressure(float z);
// The last place's terms, kept for the next record: the records of one station, or of a
// grid's row of cells, follow one another with the same latitude, often the same day
// and altitude, and those give the same values again. A value is the function's own,
// bit for bit; a key is the exact bits of what it was worked out from.
class place_memo {
public:
    // extra_radiation(day, phi, ra, max_sun).
    void radiation(std::int16_t day, float phi, float& ra, float& max_sun);
    // atm_pressure(z).
    float pressure(float z);

private:
    bool has_latitude_ = false, has_radiation_ = false, has_pressure_ = false;
    std::uint32_t phi_bits_ = 0, altitude_bits_ = 0;
    std::int16_t day_ = 0;
    latitude_terms latitude_;
    float ra_ = 0, max_sun_ = 0, pressure_ = 0;
};
// Latent heat of vaporisation (MJ/kg) at T (deg C) (FAO-56 Annex 3, Eq. 3-1).
float latent_heat(float t);
// Latent heat of vaporisation (cal/g) at T (deg C), as the classical Penman method
// takes it (597.31 - 0.565 T, the program's historical form).
float latent_heat_cal(float t);
// Mean temperature (deg C) of Tmax and Tmin (FAO-56 Eq. 9).
float mean_temperature(float tmax, float tmin);
// Saturation vapour pressure (kPa) at T (deg C): exp((16.78 T - 116.9) / (T + 237.3)),
// the program's historical form, not FAO-56 Eq. 11's 0.6108 exp(17.27 T / (T + 237.3)).
float sat_vap_press(float t);
// The saturation vapour pressures (kPa) at the day's maximum and minimum temperature:
// the humidity from relative humidity and the methods all take them, so a calculation
// works them out once and hands them on.
struct day_saturation {
    float at_tmax = 0, at_tmin = 0;
};
day_saturation saturation_of(float tmax, float tmin);
// Slope of the saturation vapour pressure curve (kPa/deg C) from e (kPa) and T (deg C)
// (FAO-56 Eq. 13 with e given, so a caller may pass a mean of two pressures).
float vapour_slope(float es, float t);
// The same slope (mbar/K) from e (mbar) and T (K), in the classical form
// (6790 / T - 5.028) e / T of FAO (1988).
float vapour_slope_mbar(float es_mbar, float tk);
// Psychrometric constant (kPa/deg C) from P (kPa) and the latent heat (MJ/kg)
// (FAO-56 Eq. 8, with the latent heat of the day instead of a fixed 2.45).
float psychrometric_constant(float p, float lambda);
// A vapour pressure in kPa as mbar, held at 32 bits.
float to_mbar(float kpa);
// Radiation (MJ/m2/day) as the evaporation it could cause (mm/day), by the fixed 2.45 MJ/kg.
float radiation_as_evaporation(float rs);
// T (deg C) in kelvin, with 273.16.
double to_kelvin(float t);
// (T + 273.16)^4, the temperature term of the long-wave radiation, for T in deg C.
double kelvin_fourth(float t);
// Actual vapour pressure (kPa) from wet bulb Tw, dry bulb Td (deg C) and pressure P (kPa)
// (FAO-56 Eqs. 15-16, naturally ventilated coefficient 0.0008).
double psychro_vap_press(float tw, float td, float p);
// Solar radiation (MJ/m2/day) from relative sunshine s and Ra by the Angstrom formula (FAO-56 Eq. 35).
float angstrom_radiation(float s, float ra, float a, float b);
// Clear-sky radiation (MJ/m2/day) for Angstrom coefficients a, b and Ra (FAO-56 Eq. 36,
// without the altitude term of Eq. 37).
float clear_sky_radiation(float a, float b, float ra);
} // namespace vapomir
