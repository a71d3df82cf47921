#pragma once
// One hourly (or shorter) record of a standard method as read from a file or an array:
// its readings checked against their ranges, the humidity and wind chosen, the period's
// chain (hourly.h) run, and the texts a refusal and an estimate are told in.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/standard/hourly.h"
#include "core/schema/record_schema.h"
#include "core/schema/units.h"

namespace vapomir {

// A period's readings; NaN when missing.
struct hourly_readings {
    double tmean = std::nan(""); // the period's mean air temperature, deg C
    double rh = std::nan("");    // the period's mean relative humidity, %
    double tdew = std::nan("");  // dew point, deg C
    double ea = std::nan("");    // actual vapour pressure, kPa
    double radiation = std::nan(""); // solar radiation, the period's mean in MJ/m2/h
    double wind = std::nan("");  // in the unit and at the height of reading_options
};

// A reading of a period as a file's column and a Python argument name it, with the
// measure its unit is of (none for rh, always in %).
struct hourly_reading {
    std::string_view name;
    double hourly_readings::*field;
    std::optional<measure> of;
};
inline constexpr std::size_t hourly_reading_count = 6;
// In hourly_readings' order: tmean, rh, tdew, ea, radiation, wind.
extern const std::array<hourly_reading, hourly_reading_count> hourly_reading_table;

// How the periods of a run are taken, with the wind's unit and height of reading_options.
struct hourly_options {
    hourly::hour_label label = hourly::hour_label::end;
    int period_minutes = 60;
    double night_rs_rso = 0.8; // FAO-56 Example 19's night Rs/Rso
};

// The solar radiation an instrument can record, MJ/m2/h: the solar constant is 4.92.
inline constexpr double hourly_radiation_high = 5;

// What a method made of a period.
struct hourly_outcome {
    bool completed = false;
    std::string message;   // why it did not complete, reasons joined with "; "
    std::string estimated; // "night fcd carried", "night fcd from Rs/Rso 0.8"
    hourly::result result;
};

// An intermediate of a completed period, as the batch tool's details columns and the
// Python package's results name it; amounts are per period.
struct hourly_detail {
    std::string_view name;
    std::string_view unit;
    double (*of)(const hourly::result&);
};
inline constexpr std::size_t hourly_detail_count = 16;
// In the order of the details columns.
extern const std::array<hourly_detail, hourly_detail_count> hourly_detail_table;

// Whether a method calculates hours.
bool is_hourly_method(std::int16_t method);
// "fao56, asce-short, asce-tall": the keys of the methods that calculate hours.
std::string hourly_method_keys();
// "hargreaves calculates days and months only; the hourly methods are fao56, asce-short, asce-tall".
std::string not_hourly_message(std::int16_t method);
// The first of the station's place and the run's options that cannot be used, as
// "--longitude must be between -180 and 180 degrees"; empty when all can. Checked once,
// before the first record.
std::string hourly_setup_problem(const hourly::place& at, const hourly_options& hopt, option_spelling spelling);

// Checks and calculates one period with an hourly method; `carry` is the station's
// cloudiness along its periods in time order for this method.
void run_hourly(std::int16_t method, const hourly::place& at, const hourly::period& p, const hourly_readings& r,
                const reading_options& opt, hourly::cloudiness_carry& carry, hourly_outcome& out);
// run_hourly in two steps, for a caller that works out the sun of many periods at once
// (hourly::sun_of_periods) between them. accept_hourly checks the record and chooses its
// inputs; false when it is refused (out says why). finish_hourly runs the period's chain
// with its sun and exp(temperature_exponent(in.tmean)).
bool accept_hourly(std::int16_t method, const hourly::place& at, const hourly_readings& r,
                   const reading_options& opt, hourly::inputs& in, hourly_outcome& out);
void finish_hourly(std::int16_t method, const hourly::place& at, const hourly::period& p, const hourly::inputs& in,
                   hourly::cloudiness_carry& carry, const hourly::station_terms& shared, const hourly::sun_terms& sun,
                   double exp_t, hourly_outcome& out);

} // namespace vapomir
