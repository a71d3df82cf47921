#pragma once
// The batch run: CSV rows in, one calculation per row and method, CSV rows out.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "station/columns.h"
#include "station/csv_reader.h"
#include "station/run_notice.h"

namespace vapomir::files {

struct run_options {
    station defaults;
    std::optional<char> delimiter; // nothing: found from the header line
    bool decimal_comma = false;    // cells read with "," as the decimal point
    bool details = false;
    bool qc = false; // a qc column of each row's quality flags
    std::string input_name = "stdin"; // names the input in messages
    std::size_t io_buffer_bytes = std::size_t{1} << 20; // read and write block size
    std::size_t max_record_bytes = csv_reader::default_max_record_bytes; // a longer line is malformed
    // Called now and then with the number of input records taken so far; returning false
    // stops the run with `stopped`, its output cut short. Never called when empty.
    std::function<bool(std::size_t records_done)> progress;
    // Columns read as another name (a file's "Tx" as tmax): pairs of the file's name and
    // the known name. The output keeps the file's own header.
    std::vector<std::pair<std::string, std::string>> column_names;
    // Where the run's notices go; none: each is written as the tool's line on `err`.
    notice_sink notices;
};

// `stopped` only comes from a progress hook that asked to stop.
enum exit_status : int { all_completed = 0, some_not_completed = 1, usage_error = 2, stopped = 3 };

// Streams the rows of `in` to `out`; its notices (malformed lines, input or output
// failures, the summary) go to options.notices, or to `err` one line each.
exit_status run_batch(std::FILE* in, std::FILE* out, std::FILE* err, const run_options& options);
class table_writer;
// The same run with its rows kept by `out` for a window; notices go to options.notices.
exit_status run_batch(std::FILE* in, table_writer& out, const run_options& options);

// A message on one line: the record API's one_line (core/record/record.h).
using vapomir::one_line;

} // namespace vapomir::files
