#pragma once
// One weather record given as numbers (a row of a data file, one element of an
// array): its station, date and readings are checked as a row of a data file is,
// then calculated by calc_eto. A missing value is NaN.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "calc.h"

namespace vapomir {

inline constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

// The readings of a record, in the order and with the names of the data-file
// columns; the first eight follow the parameter index. Readings that later
// methods read are appended here.
inline constexpr int record_reading_count = param_count;
inline constexpr std::array<std::string_view, record_reading_count> record_reading_names{
    "tmax", "tmin", "tdry", "twet", "rh", "sunshine", "radiation", "wind"};

// Command-line names of the methods, by method index.
inline constexpr std::array<std::string_view, method_count> method_keys{
    "hargreaves", "penman-monteith", "fao-penman", "penman", "open-water"};

// Where the date value came from: it names the date in a refusal.
enum class record_date : std::uint8_t { day, month, date };

struct record_station {
    double latitude = no_value;  // degrees, without sign (the hemisphere says which)
    bool south = false;
    double altitude = 0;         // metres
    std::int16_t method = m_penman_monteith;
    bool monthly = false;
    double date_value = no_value; // daily: day of the year 1-366; monthly: month 1-12
    record_date date_from = record_date::day;
    bool psychrometer = false;
    bool solarimeter = false;
};

struct record {
    record_station station;
    std::array<double, record_reading_count> readings{}; // in the units of the columns; NaN when missing
};

enum class record_status : std::uint8_t { completed, warning, refused, error };
// "completed", "warning", "refused", "error".
inline constexpr std::array<std::string_view, 4> record_status_names{"completed", "warning", "refused", "error"};

struct record_result {
    record_status status = record_status::refused;
    std::string message;     // why it did not complete, on one line; empty when completed
    std::int16_t day_no = 0; // 0 when the record was refused before a day number was known
    // The values a completed record gives, NaN otherwise; rh and rs are NaN for
    // Hargreaves, which uses neither.
    float eto = 0, rh = 0, rs = 0, ra = 0, max_sun = 0;
};

// Calculates records one after another, reusing its buffers; one per thread.
class record_calculator {
public:
    const record_result& run(const record& rec);
    // After a completed run: "4.3 mm/d", or the month's total "132.1 mm/m".
    std::string eto_text() const;
    // After a run that reached the calculation: every quantity it produced.
    const calc_result& details() const { return calc_; }
    const calc_inputs& inputs() const { return in_; }

private:
    bool commit_readings(const record& rec);

    calc_inputs in_;
    calc_result calc_;
    record_result out_;
};

// A message on one line: each line break ("\n", "\r", "\n\r" or "\r\n") becomes one space.
std::string one_line(std::string_view text);

} // namespace vapomir
