/*
 * Works out the layout of a record file from its first bytes, runs whole files into memory or out
 * to a stream, and reads finished CSV text back as a table of cells. Format detection settles the
 * delimiter first, then the decimal mark, then the dates, as each step needs the one before. The
 * running functions open the input, adjust a copy of the caller's options and pass both to the
 * batch code. The daily and hourly overloads share templates and differ in the options type and
 * the function they call.
 */
#include "station/record_table.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <map>

#include "station/csv_reader.h"
#include "station/table_writer.h"
#include "core/text/dates.h"
#include "core/schema/methods.h"
#include "core/schema/record_schema.h"
#include "core/text/text_number.h"

namespace vapomir::files {

namespace {

// "25,4", "-3,0": a number written with a decimal comma.
bool decimal_comma_number(std::string_view cell)
{
    // One comma with digits on both sides: "-3,0" loses its sign and passes, while "5,", ",5" and
    // "12.5" fail. A second comma fails in the loop, being no digit.
    cell = trimmed(cell);
    if (!cell.empty() && (cell.front() == '-' || cell.front() == '+'))
        cell.remove_prefix(1);
    const auto comma = cell.find(',');
    if (comma == 0 || comma == std::string_view::npos || comma + 1 == cell.size())
        return false;
    for (std::size_t i = 0; i < cell.size(); ++i)
        if (i != comma && (cell[i] < '0' || cell[i] > '9'))
            return false;
    return true;
}

// The cells of one line of a file's head, split as its delimiter splits them.
std::vector<std::string_view> line_cells(std::string_view line, char delimiter)
{
    // Without this the last cell of a CRLF line would keep the carriage return. Even an empty line
    // gives one cell, and a trailing delimiter gives an empty last one.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::vector<std::string_view> cells;
    for (;;) {
        const auto cut = line.find(delimiter);
        cells.push_back(trimmed(line.substr(0, cut)));
        if (cut == std::string_view::npos)
            return cells;
        line.remove_prefix(cut + 1);
    }
}

// Whether the date column of the head's rows has times, and the minutes between the
// first two stamps; the station columns of its header.
void detect_periods(std::string_view head, detected_format& found)
{
    // Takes the header and at most two rows, enough for one interval between stamps.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < head.size() && lines.size() < 3;) {
        const std::size_t end = std::min(head.find('\n', start), head.size());
        if (end == head.size())
            break; // a line the head cuts short
        lines.push_back(head.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty())
        return;
    const auto header = line_cells(lines[0], found.delimiter);
    int date = -1, longitude = -1;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (same_name(header[i], "date"))
            date = int(i);
        if (same_name(header[i], "longitude"))
            longitude = int(i);
        found.latitude_column = found.latitude_column || same_name(header[i], "latitude");
        found.altitude_column = found.altitude_column || same_name(header[i], "altitude");
    }
    found.longitude_column = longitude >= 0;
    std::vector<std::int64_t> stamps;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto cells = line_cells(lines[l], found.delimiter);
        // Only the first row's longitude is kept. Its reading depends on the decimal mark and the
        // delimiter, so both must be set in `found` before this function is called.
        if (l == 1 && longitude >= 0 && std::size_t(longitude) < cells.size())
            found.first_longitude = full_number(cells[std::size_t(longitude)], found.decimal_comma ? ',' : '.');
        if (date < 0 || std::size_t(date) >= cells.size())
            continue;
        const std::string_view text = cells[std::size_t(date)];
        // Without a colon the cell has no time of day, so a plain date adds no stamp and does not
        // count as a period.
        if (text.find(':') == std::string_view::npos)
            continue;
        if (const auto when = read_date_time(text))
            stamps.push_back(hourly::stamp_of(int(when->date.year()), int(unsigned(when->date.month())),
                                              int(unsigned(when->date.day())), when->hour, when->minute));
        else
            found.times = true; // a time in a layout of its own: the import step shows it
    }
    // Days stamped at midnight, a day apart, are days: only stamps less than a day apart,
    // or a single one at another time than midnight, are periods.
    constexpr std::int64_t day = 24 * 60;
    // Stamps count minutes. 00:00 and 01:00 are 60 apart, so the file has times and 60-minute
    // periods. Ten minutes apart also means times, but period_minutes keeps its earlier value.
    // Equal stamps, or 06:00 on two successive days (1440), prove nothing.
    if (stamps.size() == 2) {
        // The distance is taken without its sign, so files with the newest row first work as well.
        const std::int64_t apart = stamps[1] > stamps[0] ? stamps[1] - stamps[0] : stamps[0] - stamps[1];
        found.times = found.times || (apart > 0 && apart < day);
        for (const int minutes : {60, 30, 15})
            if (apart == minutes)
                found.period_minutes = minutes;
    } else if (stamps.size() == 1) {
        found.times = found.times || stamps[0] % day != 0;
    }
}

} // namespace

detected_format detect_format(std::string_view head)
{
    detected_format found;
    const std::string_view header = head.substr(0, head.find('\n'));
    std::size_t most = 0;
    // The most frequent candidate in the header wins, and a tie goes to the one listed first
    // because the test is strict. "date;tmax;tmin" has two semicolons and no comma, so it gives
    // ';'. With none of the three, the default delimiter stays.
    for (const char c : {',', ';', '\t'}) {
        const auto n = static_cast<std::size_t>(std::count(header.begin(), header.end(), c));
        if (n > most) {
            most = n;
            found.delimiter = c;
        }
    }
    // Where the comma separates cells, a split cell cannot contain one, so the search for decimal
    // commas is skipped.
    if (found.delimiter == ',') {
        detect_periods(head, found);
        return found;
    }
    // Starts at the line after the header and stops at the first match. A last line cut short does
    // no harm: "25,45" cut to "25,4" still matches, and "25," does not.
    for (std::size_t start = header.size() + 1; start < head.size() && !found.decimal_comma;) {
        const std::size_t end = std::min(head.find('\n', start), head.size());
        std::string_view line = head.substr(start, end - start);
        while (!found.decimal_comma && !line.empty()) {
            const auto cut = line.find(found.delimiter);
            std::string_view cell = line.substr(0, cut);
            if (!cell.empty() && cell.back() == '\r')
                cell.remove_suffix(1);
            found.decimal_comma = decimal_comma_number(cell);
            line = cut == std::string_view::npos ? std::string_view{} : line.substr(cut + 1);
        }
        start = end + 1;
    }
    detect_periods(head, found);
    return found;
}

namespace {

// The file's rows run by `run` (the daily or the hourly run) into a table writer, its
// notices kept; the bytes read so far reach `progress`.
template <class Options, class Run>
record_run run_file_in_memory(const std::string& path, const Options& options, table_writer writer,
                              const read_progress& progress, Run run)
{
    record_run result;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        result.notices.push_back({notice_code::cannot_read, 0, std::string("cannot be opened: ") + std::strerror(errno), {}});
        return result;
    }
    // A copy, so the caller's options keep their own name, notices and hook. The lambdas refer to
    // locals of this function, which is sound because the copy does not outlive them.
    Options named = options;
    named.input_name = path;
    named.notices = [&result](const run_notice& notice) { result.notices.push_back(notice); };
    if (progress)
        named.progress = [in, &progress](std::size_t) {
            const long at = std::ftell(in);
            return progress(at > 0 ? static_cast<std::size_t>(at) : 0);
        };
    // The file is closed after the run because the progress hook asks its position, and the table
    // is taken only once the rows are in.
    result.status = run(in, writer, named);
    std::fclose(in);
    result.table = writer.take_table();
    result.series = writer.take_series();
    return result;
}

// The file's results written by `run` as the batch tool writes them.
template <class Options, class Run>
exit_status save_file(const std::string& path, const Options& options, std::FILE* out, Run run)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return usage_error;
    Options quiet = options;
    // An empty function and not an unset one: the run gets no error stream, and an unset sink
    // would make it print there.
    quiet.notices = [](const run_notice&) {}; // the window has shown them already
    quiet.progress = {};
    const exit_status status = run(in, out, nullptr, quiet);
    // Closes only the input; `out` was opened by the caller and stays open for it.
    std::fclose(in);
    return status;
}

} // namespace

record_run run_record_file(const std::string& path, const run_options& options, const read_progress& progress)
{
    return run_file_in_memory(path, options, table_writer(), progress,
                              [](std::FILE* in, table_writer& w, const run_options& o) { return run_batch(in, w, o); });
}

record_run run_record_file(const std::string& path, const hourly_run_options& options, const read_progress& progress)
{
    // The writer is told the period's length and label up front, as the rows it receives carry
    // neither.
    return run_file_in_memory(path, options, table_writer(options.periods.period_minutes, options.periods.label),
                              progress, [](std::FILE* in, table_writer& w, const hourly_run_options& o) {
                                  return run_hourly_batch(in, w, o);
                              });
}

std::vector<run_notice> head_notices(std::string_view head, const run_options& options)
{
    // Drops the part after the last line end, so a row cut by the end of the head is not reported
    // as faulty. "a,b\n1,2\n3" is run as "a,b\n1,2\n". A head with no line end is kept whole.
    const auto last_line_end = head.rfind('\n');
    std::string whole(head.substr(0, last_line_end == std::string_view::npos ? head.size() : last_line_end + 1));
    std::vector<run_notice> notices;
    // The stream reads from `whole` itself, which must therefore stay alive and unchanged until
    // fclose.
    std::FILE* in = fmemopen(whole.data(), whole.size(), "rb");
    if (!in)
        return notices;
    run_options quiet = options;
    quiet.notices = [&notices](const run_notice& notice) { notices.push_back(notice); };
    quiet.progress = {};
    // The run needs a writer, but its rows are dropped on return: only the notices are wanted.
    table_writer rows;
    run_batch(in, rows, quiet);
    std::fclose(in);
    return notices;
}

exit_status save_record_file(const std::string& path, const run_options& options, std::FILE* out)
{
    return save_file(path, options, out, [](std::FILE* in, std::FILE* o, std::FILE* err, const run_options& opt) {
        return run_batch(in, o, err, opt);
    });
}

exit_status save_record_file(const std::string& path, const hourly_run_options& options, std::FILE* out)
{
    return save_file(path, options, out,
                     [](std::FILE* in, std::FILE* o, std::FILE* err, const hourly_run_options& opt) {
                         return run_hourly_batch(in, o, err, opt);
                     });
}

output_table::output_table(std::string_view csv, char delimiter)
{
    // The cast is sound because the stream is opened for reading only. The cells are copied below,
    // so `csv` need not outlive the constructor.
    std::FILE* in = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    if (!in || csv.empty()) {
        if (in)
            std::fclose(in);
        starts_.push_back(0);
        return;
    }
    csv_reader reader(in, delimiter);
    csv_record record;
    // Cells lie end to end in text_, and cell k runs from starts_[k] to starts_[k + 1]; hence the
    // leading 0. With header a,b and the row 1,20, text_ is "120" and starts_ is 0, 1, 3.
    starts_.push_back(0);
    bool header = true;
    // A malformed line is passed over, but a read error ends the loop as the end of input does,
    // keeping the rows read so far.
    for (csv_status st; (st = reader.next(record)) != csv_status::end && st != csv_status::read_error;) {
        if (st != csv_status::record)
            continue;
        if (header) {
            header_.assign(record.fields.begin(), record.fields.end());
            header = false;
            continue;
        }
        // Adds one offset per header column whatever the row's length: a short row gets empty
        // cells and surplus fields are dropped. Finding a cell by row times width plus column
        // depends on this.
        for (std::size_t i = 0; i < header_.size(); ++i) {
            if (i < record.fields.size())
                text_.append(record.fields[i]);
            starts_.push_back(text_.size());
        }
        ++rows_;
    }
    std::fclose(in);
}


} // namespace vapomir::files
