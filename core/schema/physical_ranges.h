#pragma once
// The physical ranges of a station and its readings as the standard methods take
// them: a value outside is a misread or a broken instrument, never weather. Every
// check of them, with or without the text of a refusal, reads this table.
#include <array>

#include "core/schema/record_schema.h"

namespace vapomir::physical {

struct value_range {
    double low, high;
    // False for NaN, which is in no range.
    constexpr bool holds(double v) const { return v >= low && v <= high; }
};

inline constexpr value_range latitude{-90, 90};         // degrees, negative in the south
inline constexpr value_range latitude_unsigned{0, 90};  // degrees, the hemisphere given apart
inline constexpr value_range altitude{-500, 9000};      // m above sea level
inline constexpr value_range day{1, 366};
inline constexpr value_range month{1, 12};
inline constexpr value_range temperature{-60, 60};      // deg C
inline constexpr value_range humidity{0, 100};          // %
inline constexpr value_range vapour_pressure{0, 10};    // kPa
inline constexpr value_range sunshine{0, 24};           // h
inline constexpr value_range radiation{0, 50};          // MJ/m2/day
inline constexpr value_range wind{0, 100};              // m/s
inline constexpr value_range coefficient{0, 1};         // Angstrom a and b, krs

inline constexpr double seconds_per_day = 86400;

// The wind's range in the unit its column is given in.
constexpr value_range wind_in(wind_unit unit)
{
    switch (unit) {
    case wind_unit::km_per_day: return {wind.low, wind.high * seconds_per_day / 1000};
    case wind_unit::km_per_h: return {wind.low, wind.high * 3.6};
    case wind_unit::m_per_s: break;
    }
    return wind;
}

// A wind reading in m/s at its own height, from the unit its column is given in.
constexpr double wind_in_m_per_s(double wind, wind_unit unit)
{
    switch (unit) {
    case wind_unit::km_per_day: return wind * 1000 / seconds_per_day;
    case wind_unit::km_per_h: return wind / 3.6;
    case wind_unit::m_per_s: break;
    }
    return wind;
}

// The range of a reading, by index, in its column's unit.
constexpr value_range of_reading(int reading, wind_unit unit)
{
    switch (reading) {
    case p_rh: case p_rhmax: case p_rhmin: return humidity;
    case p_ea: return vapour_pressure;
    case p_sunshine: return sunshine;
    case p_radiation: return radiation;
    case p_wind: return wind_in(unit);
    default: return temperature;
    }
}

} // namespace vapomir::physical
