#pragma once
// What a record is made of, as a data file, an array or a Python call names it: its
// readings in column order, the units the wind may be given in, the options that say
// how the readings are to be taken, and the results a record gives. Facts only: no
// calculation here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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

// How the station's readings are to be taken; the defaults are FAO-56's. Every field is
// an option of reading_option_table, which names it and gives its range and help.
struct reading_options {
    wind_unit wind = wind_unit::km_per_day; // the unit of the wind column
    double wind_height = 2;                 // m above ground of the wind reading
    double angstrom_a = 0.25, angstrom_b = 0.50; // FAO-56 eq. 35
    double krs = 0.16;                      // FAO-56 eq. 50; 0.19 for coastal stations
    bool estimate_missing = false;          // FAO-56's estimates for missing humidity, radiation, wind
    double tdew_offset = 0;                 // deg C below Tmin taken as the dew point when estimating
    double psychrometer_coefficient = 0.000662; // FAO-56 eq. 16, ventilated psychrometer
};

// How an option is named in what the user is told: "--wind-height" on the command
// line, "wind_height" as a Python argument.
enum class option_spelling : std::uint8_t { command_line, python };
// The name of the option of `words` ("wind-height") as `spelling` writes it.
std::string option_name(std::string_view words, option_spelling spelling);

// The values a number option takes; an end that is not included is a bound to exceed.
struct option_range {
    double low = 0, high = 0;
    bool low_included = true, high_included = true;
};

// The three kinds of option, each with the field of reading_options it sets and its default.
struct number_option {
    double reading_options::*field;
    double default_value;
    option_range range;
    bool refusal_names_unit = true; // "at most 0.01 1/deg C" would read badly
    // Options of one group share a range and are refused together, named in the
    // table's order: "--angstrom-a and --angstrom-b must be between 0 and 1".
    std::string_view refusal_group = {};
};
struct flag_option {
    bool reading_options::*field;
    bool default_value;
};
struct wind_unit_option {
    wind_unit reading_options::*field;
    wind_unit default_value;
};
enum class option_kind : std::uint8_t { number, flag, wind_unit }; // as reading_option::value's alternatives

struct reading_option {
    std::string_view words; // "wind-height": "--wind-height" on the command line, "wind_height" in Python
    std::variant<number_option, flag_option, wind_unit_option> value;
    std::string_view unit;  // of a number: "m", "deg C", "1/deg C"; empty when it has none
    std::string_view help;  // the batch tool's --help text, its lines broken where --help breaks them

    option_kind kind() const { return static_cast<option_kind>(value.index()); }
};

inline constexpr std::size_t reading_option_count = 8;
// Every field of reading_options, in the order of the batch tool's --help and of the
// range checks. The command line, the Python arguments and their checks are made from it.
extern const std::array<reading_option, reading_option_count> reading_option_table;

// The options at the table's defaults.
reading_options default_reading_options();
// The first option that cannot be used, as "--wind-height must be between 0.5 and 100 m";
// an empty text when every one can.
std::string reading_options_problem(const reading_options& opt, option_spelling spelling);

// Where a result is a column of the batch tool's output.
enum class batch_column : std::uint8_t { always, with_estimates, with_qc, never };

struct output_info {
    std::string_view name; // the batch tool's column, the key of the Python results
    std::string_view unit; // empty for the status, texts and the day number
    batch_column batch;
    int python_place;      // its place among the Python results, which keep an order of their own
};

// The results of a record by index: the batch tool's columns after the input (and
// after the method with --method all), in its order, then the quantities of the
// details table that the Python package gives as numbers.
enum output_index : int {
    out_status, out_message, out_estimated, out_day_no, out_rh, out_rs, out_ra, out_max_sun, out_eto,
    out_eto_text, out_latitude, out_altitude, out_tmax, out_tmin, out_sunshine, out_sun_ratio, out_wind,
    out_soil_heat_flux, out_net_shortwave, out_net_longwave, out_net_radiation, out_slope,
    out_psychrometric_constant, out_es, out_ea, out_qc,
};
inline constexpr std::size_t output_count = 26;
// By output index.
extern const std::array<output_info, output_count> output_table;

} // namespace vapomir
