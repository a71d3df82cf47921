#pragma once
// A whole station record run through the batch calculation in memory, and its output
// read back into rows and cells for a window: the bytes are the batch tool's own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "station/batch_run.h"
#include "station/hourly_run.h"

namespace vapomir::files {

// The choices of a run as a person makes them; each maps to one option of the batch tool.
struct record_choices {
    std::string latitude;        // as typed; empty: every row gives its own
    std::string altitude = "0";  // metres, as typed
    bool south = false;
    std::string method = "penman-monteith"; // a method key, or "all"
    bool monthly = false;
    bool psychrometer = false, solarimeter = false;
    std::optional<char> delimiter; // nothing: found from the header line
    bool decimal_comma = false;
    std::string missing = "NA,NaN";
    std::string date_format;     // empty: YYYY-MM-DD
    std::string wind_unit = "km/d";
    double wind_height = 2;
    bool qc = true;
    std::vector<std::pair<std::string, std::string>> column_names; // a file's column read as a known name
    std::vector<std::pair<std::string, std::string>> units; // a known column's unit: --units COL=UNIT
    // Rows of periods with a date and a time (--timestep hourly) and their options.
    bool hourly = false;
    std::string longitude;   // degrees east, as typed; empty: a longitude column gives it
    double utc_offset = 0;   // hours the stamps' clock is ahead of UTC
    bool label_start = false; // a stamp names the start of its period, not its end
    int period_minutes = 60;
    std::string station_name; // the window's title only: no option of the tool
};

// The run options of `choices`, or the reason they cannot be used, as the batch tool
// words it for the same command line.
std::string to_run_options(const record_choices& choices, run_options& options);
// The hourly run's options of `choices` from their checked daily ones, or the reason
// they cannot be used.
std::string to_hourly_run_options(const record_choices& choices, const run_options& daily,
                                  hourly_run_options& options);
// The batch tool's arguments for the same run, file name last. Renamed columns have no
// option: the tool reads the file with its header renamed the same way.
std::vector<std::string> command_arguments(const record_choices& choices, const std::string& file);

// How a file's text looks from its first lines: the delimiter the header uses most
// (comma, semicolon or tab) and whether its numbers have a decimal comma (25,4).
struct detected_format {
    char delimiter = ',';
    bool decimal_comma = false;
    // The date column holds times: the rows are periods, of this many minutes when the
    // first two stamps are 60, 30 or 15 apart (0 otherwise).
    bool times = false;
    int period_minutes = 0;
    // Station columns of the header, which give the station row by row.
    bool latitude_column = false, altitude_column = false, longitude_column = false;
    std::optional<double> first_longitude; // the first row's, when a number
};
detected_format detect_format(std::string_view head);

// What the batch tool writes for a file: its output bytes, its messages, its status.
struct record_run {
    exit_status status = usage_error;
    std::string output;
    std::string messages;
    std::size_t input_columns = 0; // fields of the input's header row
};
// Runs the file through run_batch with its output in memory.
record_run run_record_file(const std::string& path, const run_options& options);
// Runs the file of periods through run_hourly_batch with its output in memory.
record_run run_record_file(const std::string& path, const hourly_run_options& options);

// Rows and cells of a CSV text, unquoted; rows of another length than the header are
// padded or cut to it.
class output_table {
public:
    output_table() = default;
    output_table(std::string_view csv, char delimiter);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return header_.size(); }
    const std::vector<std::string>& header() const { return header_; }
    std::string_view cell(std::size_t row, std::size_t column) const
    {
        const std::size_t at = row * columns() + column;
        return std::string_view(text_).substr(starts_[at], starts_[at + 1] - starts_[at]);
    }

private:
    std::vector<std::string> header_;
    std::string text_;                // every cell back to back
    std::vector<std::size_t> starts_; // rows × columns + 1 offsets into text_
    std::size_t rows_ = 0;
};

// Where the calculated columns of an output stand, from the input's column count.
struct output_layout {
    int date = -1, method = -1, status = -1, message = -1, day_no = -1, eto = -1, qc = -1;
    int station = -1; // of the input, in an hourly record
};
output_layout layout_of(const output_table& table, std::size_t input_columns, const run_options& options);
output_layout layout_of(const output_table& table, std::size_t input_columns, const hourly_run_options& options);

// ETo of one method over the record, in row order: a day is refused when it has no value.
struct method_series {
    std::string method;
    std::vector<double> day;         // days since 1970-01-01, or the day of the year without dates
    std::vector<double> eto;         // mm/d, NaN where the row has no value
    std::vector<unsigned char> flagged; // 1 where the row's readings carry quality flags
    std::vector<std::size_t> row;    // the output row
};
struct record_series {
    bool dated = false; // the days are calendar days from a date column
    // Rows of periods: `day` holds the stamp (days since 1970-01-01 on the stamps' clock,
    // with the time as a fraction), `eto` mm per period.
    bool hourly = false;
    int period_minutes = 0;
    std::vector<method_series> methods;
    // Rows of periods: each method's calendar days summed by the core's daily sums, a day
    // with a period missing or refused having no value. Days of a daily record are `methods`.
    std::vector<method_series> day_sums;
    const std::vector<method_series>& days() const { return hourly ? day_sums : methods; }
};
record_series series_of(const output_table& table, const output_layout& layout, const record_choices& choices);

} // namespace vapomir::files
