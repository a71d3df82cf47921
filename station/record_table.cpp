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
#include "station/option_values.h"
#include "core/record/daily_sum.h"
#include "core/text/dates.h"
#include "core/schema/methods.h"
#include "core/schema/record_schema.h"
#include "core/text/text_number.h"

namespace vapomir::files {

namespace {

std::string number_text(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string delimiter_text(char delimiter)
{
    return delimiter == '\t' ? std::string("tab") : std::string(1, delimiter);
}

// A file's bytes held in memory by the C library, released with the holder.
class memory_stream {
public:
    memory_stream() : file_(open_memstream(&data_, &size_)) {}
    ~memory_stream()
    {
        if (file_)
            std::fclose(file_);
        std::free(data_);
    }
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;
    std::FILE* file() const { return file_; }
    std::string text()
    {
        std::fflush(file_);
        return std::string(data_ ? data_ : "", size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// The number of fields of a file's first row, read as the run reads it.
std::size_t header_fields(const std::string& path, const std::optional<char>& delimiter,
                          std::size_t max_record_bytes = csv_reader::default_max_record_bytes)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return 0;
    csv_reader reader(in, delimiter.value_or(','), csv_reader::default_buffer_bytes, max_record_bytes);
    if (!delimiter)
        reader.set_delimiter(reader.sniff_delimiter());
    csv_record record;
    const std::size_t n = reader.next(record) == csv_status::record ? record.fields.size() : 0;
    std::fclose(in);
    return n;
}

double number_or_nan(std::string_view text)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && ptr == text.data() + text.size() ? value : std::nan("");
}

// "25,4", "-3,0": a number written with a decimal comma.
bool decimal_comma_number(std::string_view cell)
{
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

// "tmax=degF,wind=mph": the --units text of the choices.
std::string units_text(const record_choices& c)
{
    std::string text;
    for (const auto& [column, unit] : c.units)
        text.append(text.empty() ? "" : ",").append(column).append("=").append(unit);
    return text;
}

// The cells of one line of a file's head, split as its delimiter splits them.
std::vector<std::string_view> line_cells(std::string_view line, char delimiter)
{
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
        if (l == 1 && longitude >= 0 && std::size_t(longitude) < cells.size())
            found.first_longitude = full_number(cells[std::size_t(longitude)], found.decimal_comma ? ',' : '.');
        if (date < 0 || std::size_t(date) >= cells.size())
            continue;
        const std::string_view text = cells[std::size_t(date)];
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
    if (stamps.size() == 2) {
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
    for (const char c : {',', ';', '\t'}) {
        const auto n = static_cast<std::size_t>(std::count(header.begin(), header.end(), c));
        if (n > most) {
            most = n;
            found.delimiter = c;
        }
    }
    if (found.delimiter == ',') {
        detect_periods(head, found);
        return found;
    }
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

std::string to_run_options(const record_choices& c, run_options& options)
{
    auto& d = options.defaults;
    if (!c.latitude.empty())
        d.latitude = c.latitude;
    else if (c.hourly)
        d.latitude = "0"; // as the tool does: checked against a latitude column once the header is read
    d.altitude = c.altitude;
    d.south = c.south;
    d.hemisphere_given = c.south; // the northern hemisphere is the default, never given
    d.monthly = c.monthly;
    d.all_methods = c.method == "all";
    if (!d.all_methods) {
        const auto method = parse_method(c.method);
        if (!method)
            return "the method must be one of " + method_key_list() + " or all";
        d.method = *method;
    }
    d.psychrometer = c.psychrometer;
    d.solarimeter = c.solarimeter;
    options.delimiter = c.delimiter;
    if (c.decimal_comma && c.delimiter.value_or(',') == ',')
        return "--decimal-comma needs a delimiter other than the comma (give --delimiter \";\")";
    options.decimal_comma = c.decimal_comma;
    options.qc = c.qc;
    options.column_names = c.column_names;
    d.cells.decimal_point = c.decimal_comma ? ',' : '.';
    d.cells.missing_codes.clear();
    for (auto& code : comma_pieces(c.missing))
        if (!code.empty())
            d.cells.missing_codes.push_back(std::move(code));
    d.cells.date_format = c.date_format;
    if (!c.date_format.empty())
        if (auto problem = date_format_problem(c.date_format); !problem.empty())
            return "--date-format \"" + c.date_format + "\": " + problem;
    const auto unit = parse_wind_unit(c.wind_unit);
    if (!unit)
        return "--wind-unit must be km/d, m/s or km/h";
    d.readings.wind = *unit;
    if (!std::isfinite(c.wind_height))
        return "--wind-height must be a number of metres";
    d.readings.wind_height = c.wind_height;
    if (auto problem = reading_options_problem(d.readings, option_spelling::command_line); !problem.empty())
        return problem;
    if (!c.hourly) // an hourly file's columns take their units with the hourly options
        if (auto problem = to_units(units_text(c), d); !problem.empty())
            return problem;
    return station_options_problem(d);
}

std::string to_hourly_run_options(const record_choices& c, const run_options& daily, hourly_run_options& options)
{
    hourly_option_values v;
    v.units = units_text(c);
    if (!c.longitude.empty()) {
        v.longitude = full_number(c.longitude, '.');
        if (!v.longitude)
            return "--longitude must be a number of degrees, not \"" + c.longitude + "\"";
    }
    if (!std::isfinite(c.utc_offset))
        return "--utc-offset must be a number of hours";
    v.utc_offset = c.utc_offset;
    v.hour_label = c.label_start ? "start" : "end";
    v.period_minutes = c.period_minutes;
    if (auto problem = to_hourly_options(v, daily, options); !problem.empty())
        return problem;
    if (c.latitude.empty())
        options.latitude.reset();
    options.progress = daily.progress;
    return {};
}

std::vector<std::string> command_arguments(const record_choices& c, const std::string& file)
{
    std::vector<std::string> args;
    if (!c.latitude.empty())
        args.insert(args.end(), {"--latitude", c.latitude});
    args.insert(args.end(), {"--altitude", c.altitude});
    if (c.south)
        args.insert(args.end(), {"--hemisphere", "S"});
    args.insert(args.end(), {"--method", c.method});
    if (c.monthly)
        args.insert(args.end(), {"--mode", "monthly"});
    if (c.psychrometer)
        args.emplace_back("--psychrometer");
    if (c.solarimeter)
        args.emplace_back("--solarimeter");
    if (c.delimiter)
        args.insert(args.end(), {"--delimiter", delimiter_text(*c.delimiter)});
    if (c.decimal_comma)
        args.emplace_back("--decimal-comma");
    args.insert(args.end(), {"--missing", c.missing});
    if (!c.date_format.empty())
        args.insert(args.end(), {"--date-format", c.date_format});
    args.insert(args.end(), {"--wind-unit", c.wind_unit, "--wind-height", number_text(c.wind_height)});
    if (c.qc)
        args.emplace_back("--qc");
    if (!c.units.empty())
        args.insert(args.end(), {"--units", units_text(c)});
    if (c.hourly) {
        args.insert(args.end(), {"--timestep", "hourly"});
        if (!c.longitude.empty())
            args.insert(args.end(), {"--longitude", c.longitude});
        args.insert(args.end(), {"--utc-offset", number_text(c.utc_offset), "--hour-label",
                                 c.label_start ? "start" : "end", "--period-minutes",
                                 std::to_string(c.period_minutes)});
    }
    args.push_back(file);
    return args;
}

namespace {

// A file run by `run` (the daily or the hourly run) into memory, with its header's fields.
template <class Options, class Run>
record_run run_file_in_memory(const std::string& path, const Options& options, Run run)
{
    record_run result;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        result.messages = path + ": cannot be opened: " + std::strerror(errno) + "\n";
        return result;
    }
    Options named = options;
    named.input_name = path;
    memory_stream out, err;
    result.status = run(in, out.file(), err.file(), named);
    std::fclose(in);
    result.output = out.text();
    result.messages = err.text();
    result.input_columns = header_fields(path, options.delimiter, options.max_record_bytes);
    return result;
}

} // namespace

record_run run_record_file(const std::string& path, const run_options& options)
{
    return run_file_in_memory(path, options, run_batch);
}

record_run run_record_file(const std::string& path, const hourly_run_options& options)
{
    return run_file_in_memory(path, options, run_hourly_batch);
}

output_table::output_table(std::string_view csv, char delimiter)
{
    std::FILE* in = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    if (!in || csv.empty()) {
        if (in)
            std::fclose(in);
        starts_.push_back(0);
        return;
    }
    csv_reader reader(in, delimiter);
    csv_record record;
    starts_.push_back(0);
    bool header = true;
    for (csv_status st; (st = reader.next(record)) != csv_status::end && st != csv_status::read_error;) {
        if (st != csv_status::record)
            continue;
        if (header) {
            header_.assign(record.fields.begin(), record.fields.end());
            header = false;
            continue;
        }
        for (std::size_t i = 0; i < header_.size(); ++i) {
            if (i < record.fields.size())
                text_.append(record.fields[i]);
            starts_.push_back(text_.size());
        }
        ++rows_;
    }
    std::fclose(in);
}

namespace {

// A calculated column by its name, after the input's own columns; the tool writes a name
// the input has already with out_ before it. -1 when the output has no such column.
int calculated_column(const output_table& table, std::size_t input_columns, std::string_view name)
{
    for (std::size_t i = input_columns; i < table.columns(); ++i) {
        const std::string_view header = trimmed(table.header()[i]);
        if (header == name || (header.starts_with("out_") && header.substr(4) == name))
            return static_cast<int>(i);
    }
    return -1;
}

// The columns both runs write after the file's own: method (with several methods),
// status, message, eto and qc (with --qc).
void find_calculated_columns(const output_table& table, std::size_t input_columns, bool method_column, bool qc,
                             output_layout& at)
{
    if (method_column)
        at.method = calculated_column(table, input_columns, "method");
    at.status = calculated_column(table, input_columns, "status");
    at.message = calculated_column(table, input_columns, "message");
    at.eto = calculated_column(table, input_columns, "eto");
    if (qc)
        at.qc = calculated_column(table, input_columns, "qc");
}

} // namespace

output_layout layout_of(const output_table& table, std::size_t input_columns, const run_options& options)
{
    output_layout at;
    if (table.columns() < input_columns + 9) // status, message, day_no, five values, eto_text
        return at;
    for (std::size_t i = 0; i < input_columns; ++i)
        if (same_name(trimmed(table.header()[i]), "date"))
            at.date = static_cast<int>(i);
    find_calculated_columns(table, input_columns, options.defaults.all_methods, options.qc, at);
    at.day_no = calculated_column(table, input_columns, "day_no");
    if (at.status < 0 || at.message < 0 || at.day_no < 0)
        at.eto = -1; // not the tool's output: nothing is read from it
    return at;
}

output_layout layout_of(const output_table& table, std::size_t input_columns, const hourly_run_options& options)
{
    output_layout at;
    if (table.columns() < input_columns + 4) // status, message, estimated, eto
        return at;
    for (std::size_t i = 0; i < input_columns; ++i) {
        if (same_name(trimmed(table.header()[i]), "date"))
            at.date = static_cast<int>(i);
        if (same_name(trimmed(table.header()[i]), "station") && at.station < 0)
            at.station = static_cast<int>(i);
    }
    find_calculated_columns(table, input_columns, options.methods.size() > 1, options.qc, at);
    if (at.status < 0 || at.message < 0 || at.date < 0)
        at.eto = -1;
    return at;
}

namespace {

double days_since_epoch(int year, int month, int day)
{
    const std::chrono::year_month_day d{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                        std::chrono::day(unsigned(day))};
    return static_cast<double>(std::chrono::sys_days(d).time_since_epoch().count());
}

// The periods of each method and their calendar days, summed by the core as the tool's
// --sum daily sums them: a day with a period missing or refused has no value.
record_series hourly_series_of(const output_table& table, const output_layout& at, const record_choices& choices)
{
    record_series series;
    series.dated = true;
    series.hourly = true;
    series.period_minutes = choices.period_minutes;
    if (at.eto < 0)
        return series;
    std::map<std::string, std::size_t, std::less<>> by_method;
    std::vector<daily_sums> sums;
    const hourly::hour_label label = choices.label_start ? hourly::hour_label::start : hourly::hour_label::end;
    for (std::size_t r = 0; r < table.rows(); ++r) {
        const std::string_view method = at.method >= 0 ? table.cell(r, static_cast<std::size_t>(at.method))
                                                       : std::string_view(choices.method);
        auto found = by_method.find(method);
        if (found == by_method.end()) {
            found = by_method.emplace(std::string(method), series.methods.size()).first;
            series.methods.push_back({std::string(method), {}, {}, {}, {}});
            sums.emplace_back(choices.period_minutes);
        }
        const auto when = read_date_time(table.cell(r, static_cast<std::size_t>(at.date)), choices.date_format);
        if (!when)
            continue; // the tool has no period for it either
        const std::int64_t stamp = hourly::stamp_of(int(when->date.year()), int(unsigned(when->date.month())),
                                                    int(unsigned(when->date.day())), when->hour, when->minute);
        const double eto = number_or_nan(table.cell(r, static_cast<std::size_t>(at.eto)));
        const bool completed = table.cell(r, static_cast<std::size_t>(at.status)) == "completed" && std::isfinite(eto);
        const std::string_view station = at.station >= 0 ? table.cell(r, std::size_t(at.station)) : std::string_view{};
        sums[found->second].add(station, {stamp, choices.period_minutes, label}, completed, eto);
        method_series& m = series.methods[found->second];
        m.day.push_back(static_cast<double>(stamp) / (24 * 60));
        m.eto.push_back(completed ? eto : std::nan(""));
        m.flagged.push_back(at.qc >= 0 && !table.cell(r, static_cast<std::size_t>(at.qc)).empty() ? 1 : 0);
        m.row.push_back(r);
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        method_series days{series.methods[i].method, {}, {}, {}, {}};
        for (const day_sum& d : sums[i].days()) {
            days.day.push_back(days_since_epoch(d.year, d.month, d.day));
            days.eto.push_back(d.complete ? d.eto : std::nan(""));
            days.flagged.push_back(0);
        }
        series.day_sums.push_back(std::move(days));
    }
    return series;
}

} // namespace

record_series series_of(const output_table& table, const output_layout& at, const record_choices& choices)
{
    if (choices.hourly)
        return hourly_series_of(table, at, choices);
    record_series series;
    if (at.eto < 0)
        return series;
    series.dated = at.date >= 0 && !choices.monthly;
    std::map<std::string, std::size_t, std::less<>> by_method;
    const std::string single = choices.method;
    for (std::size_t r = 0; r < table.rows(); ++r) {
        const std::string_view method = at.method >= 0 ? table.cell(r, static_cast<std::size_t>(at.method))
                                                       : std::string_view(single);
        auto found = by_method.find(method);
        if (found == by_method.end()) {
            found = by_method.emplace(std::string(method), series.methods.size()).first;
            series.methods.push_back({std::string(method), {}, {}, {}, {}});
        }
        double day = std::nan("");
        if (series.dated) {
            if (const auto when = read_date_time(table.cell(r, static_cast<std::size_t>(at.date)), choices.date_format))
                day = static_cast<double>(std::chrono::sys_days(when->date).time_since_epoch().count());
        } else {
            day = number_or_nan(table.cell(r, static_cast<std::size_t>(at.day_no)));
        }
        if (std::isnan(day))
            continue; // a row without a day of its own (a malformed line) has no place on a time axis
        method_series& m = series.methods[found->second];
        m.day.push_back(day);
        m.eto.push_back(number_or_nan(table.cell(r, static_cast<std::size_t>(at.eto))));
        m.flagged.push_back(at.qc >= 0 && !table.cell(r, static_cast<std::size_t>(at.qc)).empty() ? 1 : 0);
        m.row.push_back(r);
    }
    return series;
}

} // namespace vapomir::files
