#pragma once
// What a run says about a file as a whole, typed, so that each face shows it its own
// way: the batch tool on standard error, the record window on screen, Python as a
// warning. The code tells a face what happened; the text is the tool's own wording.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vapomir::files {

enum class notice_code {
    // The run cannot start, or stops where it is.
    options_unusable,       // an option's value cannot be used with this file
    no_header,              // the file has no header row
    cannot_read,            // the input cannot be read
    cannot_write,           // the output cannot be written
    malformed_header,       // the header line cannot be split into fields
    duplicate_column,       // two columns of the same known name
    no_date_column,         // no day, month or date column
    no_stamp_column,        // periods need a date column with a date and a time
    no_latitude,            // no latitude option and no latitude column
    no_longitude,           // periods need a longitude option or column
    method_column_with_all, // --method all and a method column
    not_period_method,      // periods with a method that calculates days only
    missing_column,         // a reading every chosen method needs has no column
    decimal_comma,          // the cells have a decimal comma the options do not say
    // The run goes on.
    malformed_line,         // a line the reader cannot split: its row is refused
    wind_looks_like_speed,  // every wind of the first rows is below 20 km/d, read as km/d
    summary,                // the rows by status and reason, at the end
};

struct run_notice {
    notice_code code = notice_code::summary;
    long line = 0;    // the line of the file it is about; 0: the file as a whole
    std::string text; // what happened, without the file's name
    // missing_column: the columns the file has, as its header names them.
    std::vector<std::string> columns;
};

// True for the notices after which nothing more of the file is calculated.
bool ends_run(notice_code code);

// The batch tool's line for a notice: "FILE:LINE: text", or "FILE: text" for the
// file as a whole (no newline).
std::string notice_line(const run_notice& notice, std::string_view input_name);

// Where a run's notices go; a run without one writes each notice's line to its error stream.
using notice_sink = std::function<void(const run_notice&)>;

} // namespace vapomir::files
