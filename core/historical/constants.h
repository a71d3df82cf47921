#pragma once
// The program's fixed constants, in one place. Several differ slightly from
// textbook values on purpose: results must stay identical to earlier releases.
// Sources: Allen et al. (1998), FAO-56; FAO Land and Water Development Division
// (1988); Shuttleworth (1993), the works the About dialog lists.

namespace vapomir::k {

inline constexpr double pi = 3.1415927;       // not M_PI: the short form is part of every result
inline constexpr double two_pi = 6.2831854;   // not 2 * M_PI
inline constexpr double half_pi = pi / 2;
inline constexpr double kelvin_offset = 273.16; // not 273.15
inline constexpr double solar_factor = 118.1088; // MJ/m2/day; not 118.08 (Gsc 0.0820 * 1440)
inline constexpr double declination_amplitude = 0.4093; // not 0.409
inline constexpr float polar_switch = 0.96f;  // |latitude| in rad where sunset_angle changes form
inline constexpr double polar_guard = 0.0001; // not 0.00001
inline constexpr double arc_cos_zero = 1e-9;  // arc_cos(0) is evaluated at this x
inline constexpr double std_pressure = 101.3; // kPa at sea level
inline constexpr double ref_temp_k = 293.16;  // not 293
inline constexpr double pressure_exponent = 9.8 / 1.8655; // g / (R * 0.0065) = 5.2532833, not 5.26
inline constexpr double psychro_coefficient = 0.0008; // per degree C, naturally ventilated psychrometer (FAO-56 Eq. 16)
inline constexpr double stefan_boltzmann = 4.903e-9;  // MJ/m2/day/K^4
inline constexpr double albedo = 0.23;
inline constexpr double angstrom_a = 0.25;
inline constexpr double angstrom_b = 0.5;

// Latent heat of vaporisation 2.501 - 0.002361 T (MJ/kg), T in deg C.
inline constexpr double latent_heat_at_0c = 2.501;
inline constexpr double latent_heat_per_degree = 0.002361;
// The same in cal/g, 597.31 - 0.565 T, as the classical Penman method takes it.
inline constexpr double latent_heat_cal_at_0c = 597.31;
inline constexpr double latent_heat_cal_per_degree = 0.565;
// MJ/kg that evaporate 1 mm of water from 1 m2: the fixed conversion of radiation to evaporation.
inline constexpr double mj_per_mm = 2.45;

// Saturation vapour pressure curve: the 237.3 deg C of e(T) and its slope 4098 e / (T + 237.3)^2.
inline constexpr double svp_offset = 237.3;
inline constexpr double svp_slope_factor = 4098;
// The classical slope in mbar/K, (6790 / T - 5.028) * e / T with T in kelvin.
inline constexpr double slope_mbar_a = 6790;
inline constexpr double slope_mbar_b = 5.028;

inline constexpr double specific_heat_air = 1.013; // kJ/kg/K (1.013e-3 MJ/kg/K)
inline constexpr double vapour_weight_ratio = 0.622; // molecular weight of water vapour over dry air

// The two km-to-mile factors are the program's historical values, kept on purpose
// (1 / 1.609334 = 0.6213712 differs from 0.621375 in the sixth digit).
inline constexpr double km_per_mile_penman = 1.609334;    // Penman wind function
inline constexpr double miles_per_km_open_water = 0.621375; // Penman open-water wind function

// Penman-Monteith grass surface: wind at 2 m, humidity at 1.2 m, crop 0.12 m.
inline constexpr double pm_height_humidity = 1.2 - 0.08; // 1.1199999999999999, not 1.12
inline constexpr double pm_height_wind = 1.92;
inline constexpr double pm_rough_momentum = 0.123 * 0.12; // 0.014759999999999999
inline constexpr double pm_rough_heat = 0.1 * 0.123 * 0.12; // 0.0014759999999999999
inline constexpr double pm_von_karman = 0.41;
inline constexpr double pm_surface_resistance = 100 / (0.5 * 24 * 0.12); // 69.44..., not 70
inline constexpr double pm_min_wind = 0.0001; // m/s used for a calm day

} // namespace vapomir::k
