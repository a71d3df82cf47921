#pragma once
// The batch run of hourly (or shorter) records: a date with a time in each row, the
// period's readings, one calculation per row and hourly method, or with daily sums one
// row per station, calendar day and method.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "station/batch_run.h"
#include "core/record/hourly_record.h"

namespace vapomir::files {

struct hourly_run_options {
    std::vector<std::int16_t> methods;        // hourly methods only
    std::optional<double> latitude, longitude; // a column of the same name overrides them row by row
    double altitude = 0;                       // m; a column overrides it
    double utc_offset = 0;                     // hours the stamps' clock is ahead of UTC
    hourly_options periods;
    reading_options readings;
    // The unit each reading's column is in, by hourly_reading_table; null: the core's own
    // (the wind's three of reading_options are read by the core itself).
    std::array<const unit_info*, hourly_reading_count> units{};
    const unit_info* altitude_unit = nullptr;  // of the altitude column; null: m
    std::string date_format;                   // empty: YYYY-MM-DD hh:mm or YYYY-MM-DDThh:mm:ss
    char decimal_point = '.';
    std::optional<char> delimiter;             // nothing: found from the header line
    std::size_t io_buffer_bytes = std::size_t{1} << 20;                   // read and write block size
    std::size_t max_record_bytes = csv_reader::default_max_record_bytes; // a longer line is malformed
    bool details = false;
    bool qc = false;                           // a qc column: the quality flags of each period's readings
    bool sum_daily = false;
    std::string input_name = "stdin";
    // As run_options' hook: called now and then with the records taken so far; returning
    // false stops the run with `stopped`, its output cut short.
    std::function<bool(std::size_t records_done)> progress;
    // Where the run's notices go; none: each is written as the tool's line on `err`.
    notice_sink notices;
};

// Streams the rows of `in` to `out`; reasons a run cannot start or a line is malformed
// go to `err`, one line each.
exit_status run_hourly_batch(std::FILE* in, std::FILE* out, std::FILE* err, const hourly_run_options& options);
// The same run with its rows kept by `out` for a window; notices go to options.notices.
exit_status run_hourly_batch(std::FILE* in, table_writer& out, const hourly_run_options& options);

} // namespace vapomir::files
