#pragma once
// What a record is made of, as a data file, an array or a Python call names it: its
// readings in column order, the units the wind may be given in, and the options that
// say how the readings are to be taken. Facts only: no calculation here.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vapomir {

// The readings of a record by index: the eight the historical methods and the window
// take, then the ones only the standard methods read.
enum param : int {
    p_tmax = 0, p_tmin = 1, p_tdry = 2, p_twet = 3,
    p_rh = 4, p_sunshine = 5, p_radiation = 6, p_wind = 7,
};
inline constexpr int param_count = 8;
enum extra_reading : int { p_tdew = 8, p_rhmax = 9, p_rhmin = 10, p_ea = 11, p_tmean_prev = 12, p_tmean_next = 13 };
inline constexpr int all_reading_count = 14;
// The column names of the readings, by index.
inline constexpr std::array<std::string_view, all_reading_count> reading_names{
    "tmax", "tmin", "tdry", "twet", "rh", "sunshine", "radiation", "wind",
    "tdew", "rhmax", "rhmin", "ea", "tmean_prev", "tmean_next"};
using all_readings = std::array<double, all_reading_count>; // NaN when missing
// A set of readings, a bit per index.
using reading_mask = std::uint32_t;
inline constexpr reading_mask reading_bit(int reading) { return reading_mask{1} << reading; }

enum class wind_unit : std::uint8_t { km_per_day, m_per_s, km_per_h };
inline constexpr std::array<wind_unit, 3> wind_units{wind_unit::km_per_day, wind_unit::m_per_s, wind_unit::km_per_h};
// "km/d", "m/s", "km/h".
std::string_view wind_unit_text(wind_unit u);
// The unit written as wind_unit_text writes it, or nothing.
std::optional<wind_unit> parse_wind_unit(std::string_view text);

// How the station's readings are to be taken; the defaults are FAO-56's.
struct reading_options {
    wind_unit wind = wind_unit::km_per_day; // the unit of the wind column
    double wind_height = 2;                 // m above ground of the wind reading
    double angstrom_a = 0.25, angstrom_b = 0.50; // FAO-56 eq. 35
    double krs = 0.16;                      // FAO-56 eq. 50; 0.19 for coastal stations
    bool estimate_missing = false;          // FAO-56's estimates for missing humidity, radiation, wind
    double tdew_offset = 0;                 // deg C below Tmin taken as the dew point when estimating
    double psychrometer_coefficient = 0.000662; // FAO-56 eq. 16, ventilated psychrometer
};

} // namespace vapomir
