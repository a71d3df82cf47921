#pragma once
// The rows of a details column: what each holds, its unit and how its number is
// written. The window's table, the batch tool's details columns and the Python
// package's results all take their rows from here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vapomir {

enum class details_row : int {
    method = 0, latitude, altitude, date, tmax, tmin, rh, sunshine, solar_radiation, wind_run,
    gap_weather, // a blank row between groups
    extraterrestrial_radiation, net_shortwave, net_longwave, net_radiation, soil_heat_flux,
    gap_radiation,
    slope, psychrometric_constant, saturation_vapour_pressure, mean_vapour_pressure,
    gap_vapour,
    canopy_resistance, aerodynamic_resistance,
    gap_resistance,
    eto,
};
inline constexpr int details_rows = 26;
inline constexpr int row_number(details_row r) { return static_cast<int>(r); }

struct details_row_info {
    std::string_view label; // column 0 of the table
    std::string_view unit;  // column 1
    std::string_view pattern; // how the value is written (a date pattern for the date row)
};
// By row number.
inline constexpr std::array<details_row_info, details_rows> details_row_table{{
    {"", "", ""},
    {"Latitude", "°N", "#0.0"},
    {"Altitude", "m", "0"},
    {"Date", "", "dd mmm"},
    {"Maximum temperature", "°C", "0.0"},
    {"Minimum temperature", "°C", "0.0"},
    {"Relative humidity", "%", "0"},
    {"Sunshine", "h", "0.0"},
    {"Solar radiation", "MJ/m²/d", "0.00"},
    {"Wind run", "km/d", "0"},
    {"", "", ""},
    {"Extraterrestrial radiation", "MJ/m²/d", "0.00"},
    {"Net shortwave radiation", "MJ/m²/d", "0.00"},
    {"Net longwave radiation", "MJ/m²/d", "0.00"},
    {"Net radiation", "MJ/m²/d", "0.00"},
    {"Soil heat flux", "MJ/m²/d", "0.00"},
    {"", "", ""},
    {"Slope of vapour pressure curve", "kPa/K", "0.000"},
    {"Psychrometric constant", "kPa/K", "0.000"},
    {"Saturation vapour pressure", "kPa", "0.00"},
    {"Mean vapour pressure", "kPa", "0.00"},
    {"", "", ""},
    {"Canopy resistance", "s/m", "0"},
    {"Aerodynamic resistance", "s/m", "0"},
    {"", "", ""},
    {"ETo", "mm/d", "0.0"},
}};
inline constexpr const details_row_info& info_of(details_row r)
{
    return details_row_table[static_cast<std::size_t>(row_number(r))];
}

// The numbers of a details column, by row number.
using details_numbers = std::array<double, details_rows>;

// A set of rows, a bit per row number.
using details_mask = std::uint32_t;
inline constexpr details_mask row_bit(details_row r) { return details_mask{1} << row_number(r); }
template <class... Rows>
constexpr details_mask rows_of(Rows... rows)
{
    return (row_bit(rows) | ...);
}

} // namespace vapomir
