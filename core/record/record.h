#pragma once
// One weather record given as numbers (a row of a data file, one element of an
// array): its station, date and readings are checked as a row of a data file is,
// then calculated by calc_eto (the historical methods) or run_standard (the standard
// ones). A missing value is NaN.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/historical/calc.h"
#include "core/historical/et_basic.h"
#include "core/standard/standard_record.h"

namespace vapomir {

inline constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

// Where the date value came from: it names the date in a refusal.
enum class record_date : std::uint8_t { day, month, date };

struct record_station {
    double latitude = no_value;  // degrees, without sign (the hemisphere says which)
    bool south = false;
    double altitude = 0;         // metres
    std::int16_t method = m_penman_monteith; // an index of method_table
    bool monthly = false;
    double date_value = no_value; // daily: day of the year 1-366; monthly: month 1-12
    record_date date_from = record_date::day;
    bool psychrometer = false;
    bool solarimeter = false;
    // Units, heights, coefficients and estimates. The historical methods read only the
    // wind's unit and height (historical_wind_run), the standard ones all of it.
    reading_options options;
};

struct record {
    record_station station;
    std::array<double, all_reading_count> readings{}; // in the units of the columns; NaN when missing
};

enum class record_status : std::uint8_t { completed, warning, refused, error };
// "completed", "warning", "refused", "error".
inline constexpr std::array<std::string_view, 4> record_status_names{"completed", "warning", "refused", "error"};

struct record_result {
    record_status status = record_status::refused;
    std::string message;     // why it did not complete, on one line; empty when completed
    std::string estimated;   // the estimates a standard method took for missing readings, or empty
    std::int16_t day_no = 0; // 0 when the record was refused before a day number was known
    // The values a completed record gives, NaN otherwise. A historical method gives the
    // 32-bit values it holds (widened exactly), NaN for rh and rs with Hargreaves, which
    // uses neither; a standard method gives its doubles, rh always NaN (it takes the
    // vapour pressure) and max_sun the day length N.
    double eto = 0, rh = 0, rs = 0, ra = 0, max_sun = 0;
    // The relative sunshine n/N of a historical method that takes sunshine; NaN otherwise.
    double sun_ratio = 0;
};

// Calculates records one after another, reusing its buffers; one per thread.
class record_calculator {
public:
    // `refusals`: reasons the caller found already (cells of a data file it could not
    // read), joined with "; ". They come first and refuse the record; a historical
    // method adds the reasons of the readings, a standard method nothing more.
    const record_result& run(const record& rec, std::string_view refusals = {});
    // ETo alone of a record of a historical method: run(rec).eto, without writing the
    // texts of a refusal, a warning or an error that nobody reads there. It leaves the
    // result of the last run() as it was, but not details() and inputs().
    double historical_eto(const record& rec);
    // After a completed run: "4.3 mm/d", or the month's total "132.1 mm/m"; "ETr 6.1 mm/d"
    // for the tall reference.
    std::string eto_text() const;
    // After a run: the numbers of its details column by row, as the window's column shows
    // them before they are written as texts; NaN in every row when it did not complete.
    void details_numbers(vapomir::details_numbers& v) const;
    // Whether the last run went to a standard method (standard()) or a historical one
    // (details(), inputs()).
    bool ran_standard() const { return is_standard_method(method_); }
    // After a historical run that reached the calculation: every quantity it produced.
    const calc_result& details() const { return calc_; }
    const calc_inputs& inputs() const { return in_; }
    // After a standard run: its inputs, every intermediate and its texts.
    const standard_outcome& standard() const { return standard_; }

    // A bit per reading (by parameter index): needed and missing, or out of range.
    struct reading_faults {
        unsigned missing = 0, out_of_range = 0;
    };

private:
    unsigned needed_readings(const record_station& s);
    reading_faults commit_tenths(const record& rec);
    bool commit_readings(const record& rec);
    // The station into the inputs, and calc_eto of them into calc_.
    void calculate_historical(const record_station& s);
    void run_historical(const record& rec);
    void run_standard_method(const record& rec);

    std::int16_t method_ = m_penman_monteith;
    // The readings the last method and instruments needed, by the key they were found for.
    int need_key_ = -1;
    unsigned need_ = 0;
    calc_inputs in_;
    calc_result calc_;
    place_memo place_;
    standard_outcome standard_;
    record_result out_;
};

// The method, latitude, altitude and date: the reasons every method gives alike, added to
// the message. A record with any of them is refused before its method looks at it.
void add_station_reasons(const record_station& s, std::string& message);
// Whether add_station_reasons finds nothing, without writing a text.
bool station_accepted(const record_station& s);
// The station of a record without such reasons, as the standard methods take it.
standard_station standard_station_of(const record_station& s);

// The reasons a latitude is refused before any method sees it, alike for a file's row
// and an array's record: beyond a pole, or a side from its sign or its N/S that the
// hemisphere given beside it contradicts. `typed` is the latitude as the user gave it.
inline constexpr std::string_view latitude_beyond_poles = "latitude must be between -90 and 90";
std::string latitude_side_conflict(std::string_view typed, bool typed_south, bool hemisphere_south);
// The same reasons for a signed number and the hemisphere given with it (an array's
// record): empty when it can be used.
std::string signed_latitude_refusal(double latitude, bool hemisphere_south);

// The main window's snapshot as the record a standard method calculates: latitude and
// altitude are the leading numbers of their texts; each reading the window's instruments
// give (as for the combination methods) is its tenths over 10, the double that a file's
// "12.3" reads as, and the others are missing; the wind is a run in km/d at 2 m.
record record_of_window(const calc_inputs& in);

// What the window shows of a standard method's calculation.
struct window_standard_result {
    bool completed = false;
    std::string caption;   // "4.3 mm/d", "132.1 mm/m", "ETr 6.1 mm/d"
    std::string refusal;   // why there is no result, in plain words, when not completed
    std::vector<std::pair<int, std::string>> details; // the details column, when completed
    std::optional<std::int16_t> day_no;    // the day the sun was taken for
    std::optional<std::int16_t> rs_tenths; // radiation from sunshine, to show as the reading
    standard_outcome outcome;              // every number behind the texts
};
// One press of "Calculate" with a standard method (in.method): the record of the
// window's readings through the batch tool's calculation.
window_standard_result calc_window_standard(const calc_inputs& in);

// A message on one line: each line break ("\n", "\r", "\n\r" or "\r\n") becomes one space.
std::string one_line(std::string_view text);

} // namespace vapomir
