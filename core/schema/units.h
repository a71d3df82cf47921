#pragma once
// The units a reading or a station value may be given in, and their conversion to the
// units the core calculates in: deg C, MJ/m2/d (MJ/m2/h for a period of a day), km/d, kPa, m and h.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vapomir {

// What a value measures, as far as its unit goes (not calc.h's quantity, which names the
// window's control a warning is about).
// Radiation is a day's amount as a daily reading, a mean rate per hour as the reading of
// an hourly (or shorter) period.
enum class measure { temperature, radiation, wind, vapour_pressure, altitude, sunshine, hourly_radiation };

// A unit of a measure: a value x in it is x * scale + offset in the core's unit.
struct unit_info {
    std::string_view name;
    measure of;
    double scale;
    double offset;
};

// The unit of a measure by name ("degF", "ly/d", "mph"), or by one of the common CF
// spellings ("K", "degC", "W m-2", "m s-1"); nullptr when the measure has none so named.
const unit_info* find_unit(measure m, std::string_view name);

// The measure a reading (an index into reading_names) is measured in; nothing for the
// readings without a unit to choose (relative humidity in %).
std::optional<measure> measure_of_reading(std::size_t reading);

// The names of the units a measure accepts, comma-separated, for messages: "degC, degF, K".
std::string unit_names(measure m);

// The units of a measure in the table's order, the core's own first.
std::vector<const unit_info*> units_of(measure m);

// x in unit u, in the core's unit of its measure.
double to_base(const unit_info& u, double x);

// Wind runs below this (km/d) in every row look like speeds in m/s read as km/d: a
// day of 20 km is a wind of 0.23 m/s, calmer than almost any station's calmest day.
inline constexpr double least_likely_wind_run = 20;
// True when `winds` (km/d, NaN for none) hold a value and every one is below
// least_likely_wind_run.
bool winds_look_like_speeds(std::span<const double> winds);

} // namespace vapomir
