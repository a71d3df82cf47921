#include "station/batch_run.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "station/csv_reader.h"
#include "station/csv_writer.h"
#include "station/run_tally.h"
#include "station/table_writer.h"
#include "core/text/format.h"
#include "core/schema/methods.h"
#include "core/historical/presentation.h"
#include "core/record/quality_flags.h"
#include "core/historical/readings.h"
#include "core/standard/standard_record.h"
#include "core/text/dates.h"
#include "core/text/text_number.h"

namespace vapomir::files {

namespace {

// The rows of a details mask, in table order.
std::vector<int> rows_in(details_mask rows)
{
    std::vector<int> numbers;
    for (int row = 0; row < details_rows; ++row)
        if (rows & (details_mask{1} << row))
            numbers.push_back(row);
    return numbers;
}

std::string details_heading(int row)
{
    std::string heading = details_labels[static_cast<std::size_t>(row)];
    const std::string_view unit = details_units[static_cast<std::size_t>(row)];
    if (!unit.empty())
        heading.append(" (").append(unit).append(")");
    return heading;
}

// Rows read ahead before the first is written: the checks of the whole file look at them.
// Their bytes are bounded too, so that memory stays flat whatever the lines' length.
constexpr std::size_t rows_read_ahead = 1000;
constexpr std::size_t bytes_read_ahead = std::size_t{8} << 20;

// A record held for the checks of the file's first rows.
struct held_record {
    csv_status status = csv_status::record;
    long line = 0;
    std::string error;
    std::vector<std::string> fields;
};

// Writer: the CSV writer of the tool, or a window's table_writer, which also takes the
// facts of each row.
template <class Writer>
class batch_run {
public:
    batch_run(std::FILE* in, Writer& writer, std::FILE* err, const run_options& options)
        : options_(options), reader_(in, options.delimiter.value_or(','), options.io_buffer_bytes,
                                     options.max_record_bytes),
          writer_(writer), err_(err)
    {
    }

    exit_status run()
    {
        if (!choose_delimiter() || !read_header())
            return usage_error;
        if (const auto st = read_ahead(); st != all_completed)
            return st;
        write_header();
        if (writer_.failed())
            return write_failed();
        for (const held_record& h : ahead_) {
            fields_.assign(h.fields.begin(), h.fields.end());
            if (const auto st = take_record(h.status, h.line, h.error, fields_); st != all_completed)
                return st;
            if (!keep_going())
                return stopped;
        }
        ahead_.clear();
        for (;;) {
            const auto st = reader_.next(record_);
            if (st == csv_status::end)
                break;
            if (st == csv_status::read_error)
                return read_failed();
            if (const auto taken = take_record(st, record_.line, reader_.error(), record_.fields);
                taken != all_completed)
                return taken;
            if (!keep_going())
                return stopped;
        }
        if (options_.progress && !options_.progress(records_done_))
            return stopped;
        if (!writer_.flush())
            return write_failed();
        notify(notice_code::summary, 0, tally_.summary());
        return all_completed_so_far_ ? all_completed : some_not_completed;
    }

private:
    // Counts a record taken; asks the progress hook, when there is one, every so many records.
    bool keep_going()
    {
        ++records_done_;
        if (!options_.progress || records_done_ % records_between_progress != 0)
            return true;
        return options_.progress(records_done_);
    }

    static constexpr std::size_t records_between_progress = 1024;

    // The delimiter given, else the header line's; a decimal comma needs another one.
    bool choose_delimiter()
    {
        delimiter_ = options_.delimiter ? *options_.delimiter : reader_.sniff_delimiter();
        reader_.set_delimiter(delimiter_);
        writer_.set_delimiter(delimiter_);
        if (options_.decimal_comma && delimiter_ == ',') {
            notify(notice_code::options_unusable, 0,
                   "--decimal-comma needs a delimiter other than the comma (give --delimiter \";\")");
            return false;
        }
        return true;
    }

    bool read_header()
    {
        const auto st = reader_.next(record_);
        if (st == csv_status::read_error) {
            read_failed();
            return false;
        }
        if (st == csv_status::end) {
            notify(notice_code::no_header, 0, "no header row");
            return false;
        }
        if (st == csv_status::malformed) {
            notify(notice_code::malformed_header, record_.line, reader_.error());
            return false;
        }
        header_.assign(record_.fields.begin(), record_.fields.end());
        if (const auto problem = map_columns(names_read(), options_.defaults, map_); !problem.text.empty()) {
            notify(problem.code, record_.line, problem.text);
            return false;
        }
        if (const auto missing = missing_column(); !missing.empty()) {
            notify(notice_code::missing_column, record_.line, missing + "; the columns are " + header_list(), header_);
            return false;
        }
        reader_.set_field_count(map_.count);
        return true;
    }

    // The header's names as the columns are read: renamed where the options say so.
    std::vector<std::string_view> names_read() const
    {
        std::vector<std::string_view> names(header_.begin(), header_.end());
        for (auto& name : names)
            for (const auto& [from, to] : options_.column_names)
                if (same_name(trimmed(name), from))
                    name = to;
        return names;
    }

    // "fao56 needs wind: no column named wind", for the first reading every chosen
    // method needs whatever a row holds.
    std::string missing_column() const
    {
        const auto& d = options_.defaults;
        const bool instrument_columns = map_.psychrometer != no_column || map_.solarimeter != no_column;
        const reading_mask needed = readings_always_needed(d, map_.method != no_column, instrument_columns);
        for (std::size_t i = 0; i < all_reading_count; ++i) {
            if (!(needed & reading_bit(static_cast<int>(i))) || map_.reading[i] != no_column)
                continue;
            const std::string who = d.all_methods || map_.method != no_column ? std::string("every method")
                                                                               : std::string(method_of(d.method).key);
            return who + " needs " + std::string(reading_names[i]) + ": no column named " +
                   std::string(reading_names[i]);
        }
        return {};
    }

    // The first rows, held: a cell that shows the file needs other options ends the run
    // before anything is written, and winds that look like m/s are pointed out.
    exit_status read_ahead()
    {
        bool any_wind = false, all_low = true;
        std::size_t bytes = 0;
        while (ahead_.size() < rows_read_ahead && bytes < bytes_read_ahead) {
            const auto st = reader_.next(record_);
            if (st == csv_status::end)
                break;
            if (st == csv_status::read_error)
                return read_failed();
            held_record& h = ahead_.emplace_back();
            h.status = st;
            h.line = record_.line;
            h.error = reader_.error();
            if (st != csv_status::record)
                continue; // a malformed record's fields are not kept by the reader
            h.fields.assign(record_.fields.begin(), record_.fields.end());
            for (const auto& field : h.fields)
                bytes += field.size() + 1;
            prepare_row(map_, record_.fields, options_.defaults, row_);
            if (!row_.fatal.empty()) {
                notify(notice_code::decimal_comma, record_.line, row_.fatal);
                return usage_error;
            }
            const double wind = row_.values[p_wind];
            if (!std::isnan(wind)) {
                any_wind = true;
                all_low &= wind < least_likely_wind_run;
            }
        }
        if (any_wind && all_low && wind_in_km_per_day())
            notify(notice_code::wind_looks_like_speed, 0,
                   "every wind value of the first " + std::to_string(ahead_.size()) + " rows is below " +
                       format_number(least_likely_wind_run, "0") +
                       " km/d: the column looks like m/s; if it is, give --units wind=m/s");
        return all_completed;
    }

    bool wind_in_km_per_day() const
    {
        const auto& d = options_.defaults;
        return d.readings.wind == wind_unit::km_per_day && !d.cells.units[p_wind];
    }

    exit_status take_record(csv_status st, long line, const std::string& error,
                            const std::vector<std::string_view>& fields)
    {
        if (st == csv_status::malformed) {
            notify(notice_code::malformed_line, line, error);
            write_malformed(error);
            all_completed_so_far_ = false;
        } else {
            all_completed_so_far_ &= calculate_row(fields);
            if (!row_.fatal.empty()) {
                notify(notice_code::decimal_comma, line, row_.fatal);
                writer_.flush();
                return usage_error;
            }
        }
        return writer_.failed() ? write_failed() : all_completed;
    }

    // The historical methods' rows; with a standard method possible, every row that can hold a value.
    void choose_details_columns()
    {
        details_mask rows = family_details(method_family::historical);
        if (standard_method_possible())
            rows |= family_details(method_family::standard);
        details_columns_ = rows_in(rows);
    }

    bool standard_method_possible() const
    {
        const auto& d = options_.defaults;
        return d.all_methods || is_standard_method(d.method) || map_.method != no_column;
    }

    // A standard method names what it took in place of a reading (a sunshine just above
    // the day length taken as the day length, or an estimate for a missing reading), so
    // the column is there whenever one can run.
    bool estimated_column() const
    {
        return options_.defaults.readings.estimate_missing || standard_method_possible();
    }

    bool is_column(const output_info& output) const
    {
        return output.batch == batch_column::always || (output.batch == batch_column::with_estimates && estimated_column()) ||
               (output.batch == batch_column::with_qc && options_.qc);
    }

    // The calculated columns' names: the humidity and radiation used are not the input's
    // rh and radiation, and a name the input has already is not written twice.
    std::string output_name(std::string_view name) const
    {
        std::string out(name == "rh" ? "rh_used" : name == "rs" ? "rs_used" : name);
        while (std::ranges::any_of(header_, [&](const std::string& h) { return same_name(trimmed(h), out); }))
            out.insert(0, "out_");
        return out;
    }

    void write_header()
    {
        for (const auto& name : header_)
            writer_.field(name);
        if (options_.defaults.all_methods)
            writer_.field(output_name("method"));
        for (const output_info& output : vapomir::output_table)
            if (is_column(output))
                writer_.field(output_name(output.name));
        if (options_.details)
            choose_details_columns();
        for (const int row : details_columns_)
            writer_.field(details_heading(row));
        writer_.end_row();
    }

    // Calculates and writes the row once, or once per method; true when all completed.
    bool calculate_row(const std::vector<std::string_view>& fields)
    {
        prepare_row(map_, fields, options_.defaults, row_);
        if (!row_.fatal.empty())
            return false;
        record_of(row_, options_.defaults, record_in_);
        if (options_.qc)
            qc_ = quality_flag_text(quality_flags_of(record_in_));
        if (!row_.all_methods)
            return calculate(fields, row_.in.method);
        bool completed = true;
        for (std::int16_t m = 0; m < std::int16_t(all_method_count); ++m)
            completed &= calculate(fields, m);
        return completed;
    }

    // The row's own refusals, then the cells the method reads and cannot.
    void join_refusals(std::int16_t method)
    {
        refusals_.clear();
        for (const auto& reason : row_.refusals)
            refusals_.append(refusals_.empty() ? "" : "; ").append(reason);
        const method_info* m = find_method(method);
        const reading_mask read = m ? m->readings : method_rows::every_reading;
        for (std::size_t i = 0; i < all_reading_count; ++i)
            if (row_.unreadable & read & reading_bit(static_cast<int>(i)))
                refusals_.append(refusals_.empty() ? "" : "; ").append(row_.unreadable_reasons[i]);
    }

    // The record API checks and calculates; the row's own refusals come first.
    bool calculate(const std::vector<std::string_view>& fields, std::int16_t method)
    {
        row_.in.method = method;
        record_in_.station.method = method;
        join_refusals(method);
        const record_result& result = calculator_.run(record_in_, refusals_);
        const std::string& message = message_of(result);
        tally_.add(result.status, message);
        write_row(fields, method, result, message);
        return result.status == record_status::completed;
    }

    // The result's message; a wind column converted on reading (mph, kn) has the
    // historical range quoted in its own unit, not in the km/d the core was given.
    const std::string& message_of(const record_result& result)
    {
        const unit_info* unit = options_.defaults.cells.units[p_wind];
        if (!unit || result.status != record_status::refused)
            return result.message;
        const auto& opt = options_.defaults.readings;
        const std::string core_text = "wind: " + historical_wind_range_message(opt);
        const auto at = result.message.find(core_text);
        if (at == std::string::npos)
            return result.message;
        quoted_message_ = result.message;
        quoted_message_.replace(at, core_text.size(), "wind: " + wind_range_in(*unit, opt));
        return quoted_message_;
    }

    // The window's range of the wind run as readings of a column in `unit`, in the form
    // of historical_wind_range_message.
    static std::string wind_range_in(const unit_info& unit, const reading_options& opt)
    {
        const reading_range& window = reading_ranges[p_wind];
        const double run_of_one = historical_wind_run(to_base(unit, 1), opt); // the conversion is linear
        const auto reading = [run_of_one](std::int16_t tenths) { return format_number(tenths / 10.0 / run_of_one, "0.00"); };
        std::string text = "Value must be between " + reading(window.min) + " and " + reading(window.max) + " " +
                           std::string(unit.name);
        if (opt.wind_height == 2)
            return text;
        char height[32];
        return text.append(" at ").append(height, std::to_chars(height, height + sizeof height, opt.wind_height).ptr)
            .append(" m");
    }

    void write_method(std::int16_t method)
    {
        if (options_.defaults.all_methods)
            writer_.field(method_of(method).key);
    }

    void write_row(const std::vector<std::string_view>& fields, std::int16_t method, const record_result& result,
                   const std::string& message)
    {
        for (const auto cell : fields)
            writer_.field(cell);
        write_method(method);
        writer_.field(record_status_names[static_cast<std::size_t>(result.status)]);
        writer_.field(message);
        if (estimated_column())
            writer_.field(result.estimated);
        if (result.day_no)
            writer_.integer(result.day_no);
        else
            writer_.empty_field();
        const bool completed = result.status == record_status::completed;
        if (completed)
            write_values(result);
        else
            write_blanks(6);
        if (options_.qc)
            writer_.field(qc_); // flags of the readings, whatever became of the row
        if (completed)
            write_details(method);
        else
            write_blanks(details_columns_.size());
        if constexpr (keeps_row_facts<Writer>)
            writer_.facts(facts_of(fields, method, result, message));
        writer_.end_row();
    }

    // Days of a date column: the window charts them on a calendar axis.
    bool dated_rows() const { return map_.date != no_column && !options_.defaults.monthly; }

    // The row's facts as its cells give them: ETo as the eto cell reads.
    row_facts facts_of(const std::vector<std::string_view>& fields, std::int16_t method, const record_result& r,
                       std::string_view message) const
    {
        row_facts f;
        f.method = method;
        f.completed = r.status == record_status::completed;
        f.message = message;
        if (f.completed && !std::isnan(r.eto))
            f.eto = calculator_.ran_standard() ? r.eto : value_as_written(static_cast<float>(r.eto));
        f.dated = dated_rows();
        if (f.dated)
            f.when = read_date_time(fields[static_cast<std::size_t>(map_.date)], options_.defaults.cells.date_format);
        f.day_no = r.day_no;
        f.flagged = options_.qc && !qc_.empty();
        return f;
    }

    // A line the reader could not split into the header's fields still has its row,
    // refused, so that output row N stays input record N.
    void write_malformed(const std::string& error)
    {
        const std::string message = "the line cannot be read: " + error;
        const bool all = options_.defaults.all_methods;
        for (std::int16_t m = 0; m < (all ? std::int16_t(all_method_count) : std::int16_t(1)); ++m) {
            write_blanks(map_.count);
            write_method(m);
            writer_.field(record_status_names[static_cast<std::size_t>(record_status::refused)]);
            writer_.field(message);
            if (estimated_column())
                writer_.empty_field();
            write_blanks(1 + 6 + (options_.qc ? 1 : 0) + details_columns_.size());
            if constexpr (keeps_row_facts<Writer>) {
                row_facts f;
                f.method = all ? m : options_.defaults.method;
                f.message = message;
                f.dated = dated_rows();
                writer_.facts(f);
            }
            writer_.end_row();
            tally_.add(record_status::refused, message);
        }
    }

    // A historical method's values are the floats it holds, a standard method's doubles;
    // blank where the method takes no such quantity (NaN).
    void write_value(double value, bool standard)
    {
        if (std::isnan(value))
            writer_.empty_field();
        else if (standard)
            writer_.number(value);
        else
            writer_.number(static_cast<float>(value));
    }

    void write_values(const record_result& r)
    {
        const bool standard = calculator_.ran_standard();
        for (const double value : {r.rh, r.rs, r.ra, r.max_sun, r.eto})
            write_value(value, standard);
        writer_.field(calculator_.eto_text());
    }

    void write_details(std::int16_t method)
    {
        if (!options_.details)
            return;
        if (calculator_.ran_standard())
            write_detail_texts(standard_details_cells(method, calculator_.standard()));
        else
            write_detail_texts(details_cells(row_.in, calculator_.details()));
    }

    void write_detail_texts(std::vector<std::pair<int, std::string>> cells)
    {
        std::array<std::string, details_rows> texts;
        for (auto& [row, text] : cells)
            texts[static_cast<std::size_t>(row)] = std::move(text);
        for (const int row : details_columns_)
            writer_.field(texts[static_cast<std::size_t>(row)]);
    }

    void write_blanks(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            writer_.empty_field();
    }

    // To the run's sink, or as the tool's line on its error stream.
    void notify(notice_code code, long line, std::string text, std::vector<std::string> columns = {})
    {
        const run_notice notice{code, line, std::move(text), std::move(columns)};
        if (options_.notices)
            options_.notices(notice);
        else
            std::fprintf(err_, "%s\n", notice_line(notice, options_.input_name).c_str());
    }

    // "date, tmin, rh": the header's names as the file writes them.
    std::string header_list() const
    {
        std::string list;
        for (const auto& name : header_)
            list.append(list.empty() ? "" : ", ").append(trimmed(name));
        return list;
    }

    exit_status read_failed()
    {
        notify(notice_code::cannot_read, 0, std::string("cannot be read: ") + std::strerror(errno));
        return usage_error;
    }

    exit_status write_failed()
    {
        notify(notice_code::cannot_write, 0, std::string("output cannot be written: ") + std::strerror(errno));
        return usage_error;
    }

    const run_options& options_;
    csv_reader reader_;
    Writer& writer_;
    std::FILE* err_;
    char delimiter_ = ',';
    csv_record record_;
    std::vector<std::string> header_;
    std::vector<held_record> ahead_;
    std::vector<std::string_view> fields_;
    run_tally tally_;
    bool all_completed_so_far_ = true;
    std::size_t records_done_ = 0;
    column_map map_;
    prepared_row row_;
    record record_in_;
    std::string refusals_; // the row's own refusals, joined
    std::string quoted_message_; // a message with the wind range in the column's own unit
    std::string qc_;             // the row's quality flags, with --qc
    record_calculator calculator_;
    std::vector<int> details_columns_; // the details rows written, in table order
};

} // namespace

exit_status run_batch(std::FILE* in, table_writer& out, const run_options& options)
{
    return batch_run<table_writer>(in, out, nullptr, options).run();
}

exit_status run_batch(std::FILE* in, std::FILE* out, std::FILE* err, const run_options& options)
{
    csv_writer writer(out, options.delimiter.value_or(','), options.io_buffer_bytes);
    return batch_run<csv_writer>(in, writer, err, options).run();
}

} // namespace vapomir::files
