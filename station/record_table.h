#pragma once
// A whole station record run for a window: its rows kept as cells and series, its
// notices typed; saved, the same run writes the batch tool's own bytes.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "station/batch_run.h"
#include "station/hourly_run.h"
#include "station/run_request.h"

namespace vapomir::files {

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

// Rows and cells of a table: the record window's rows as a run gave them, or a CSV
// text (the import step's preview), unquoted; rows of another length than the header
// are padded or cut to it.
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
    // A row of a run that did not complete, and the reason it gives (empty otherwise).
    bool refused(std::size_t row) const { return row < refused_.size() && refused_[row]; }
    std::string_view reason(std::size_t row) const;

private:
    friend class table_writer;
    std::vector<std::string> header_;
    std::string text_;                // every cell back to back
    std::vector<std::size_t> starts_; // rows × columns + 1 offsets into text_
    std::size_t rows_ = 0;
    std::vector<unsigned char> refused_;         // per row of a run
    std::vector<std::pair<std::size_t, std::string>> reasons_; // refused rows and their reasons, in row order
};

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

// What a run of a file gives a window: its rows as cells and as series, its notices and
// its status. The cells are the texts the batch tool writes; nothing is read back.
struct record_run {
    exit_status status = usage_error;
    std::vector<run_notice> notices; // in the order the run gave them
    output_table table;
    record_series series;
};

// Called now and then with the bytes of the file read so far; false stops the run.
using read_progress = std::function<bool(std::size_t bytes_read)>;
// Runs the file of days or months, its rows kept in memory.
record_run run_record_file(const std::string& path, const run_options& options, const read_progress& progress = {});
// Runs the file of periods, its rows kept in memory.
record_run run_record_file(const std::string& path, const hourly_run_options& options,
                           const read_progress& progress = {});
// What a run of days or months says about a file from its first lines (`head`, its last
// line left out when it is cut short), for the import step: the notices the run of the
// whole file gives for those lines.
std::vector<run_notice> head_notices(std::string_view head, const run_options& options);
// Writes the file's results as the batch tool does, to `out`: the same bytes.
exit_status save_record_file(const std::string& path, const run_options& options, std::FILE* out);
exit_status save_record_file(const std::string& path, const hourly_run_options& options, std::FILE* out);

} // namespace vapomir::files
