/*
 * Turns delimited text with dated readings into calculated rows, either one per input line and
 * method or one per station, day and method. The run settles the delimiter, maps the header to
 * column positions, then takes each split line through reading, calculation and output. Outcomes
 * go straight to the writer, or into sums that are written once the input has ended. The template
 * lets the same path feed a stream or an in-memory table. Column positions, station states and the
 * tally belong to one input, so an object serves a single run.
 */
#include "station/hourly_run.h"

#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "station/csv_reader.h"
#include "station/csv_writer.h"
#include "station/run_tally.h"
#include "station/table_writer.h"
#include "core/record/daily_sum.h"
#include "core/text/dates.h"
#include "core/record/hourly_quality.h"
#include "core/record/hourly_series.h"
#include "core/schema/reasons.h"
#include "core/text/text_number.h"

namespace vapomir::files {

namespace {

// The columns an hourly file may have, by name.
enum hourly_column : std::size_t {
    // The order carries meaning: c_tmean to c_wind must stay together and follow
    // hourly_reading_table, because read_row reaches them as c_tmean + i. column_names is indexed
    // by the same values.
    c_date, c_tmean, c_rh, c_tdew, c_ea, c_radiation, c_wind, c_latitude, c_longitude, c_altitude, c_station,
    hourly_column_count
};
constexpr std::array<std::string_view, hourly_column_count> column_names{
    "date", "tmean", "rh", "tdew", "ea", "radiation", "wind", "latitude", "longitude", "altitude", "station"};

// Cannot clash with a real position, since those start at 0.
constexpr int no_column = -1;

double in_core_unit(const unit_info* unit, double v)
{
    return unit ? to_base(*unit, v) : v;
}

// How the summary line counts a day that is not summed: "day with periods missing" for
// "missing 03:00-04:00, 04:00-05:00; refused ...", whichever periods they are.
std::string day_refusal_kind(std::string_view reason)
{
    // Cutting at the first digit drops the times, so days that lack different periods are tallied
    // as one kind. An empty reason, as a complete day may have, works too: find_last_not_of gives
    // npos, npos + 1 wraps to 0, and nothing is appended to the prefix.
    const std::string_view first = reason.substr(0, reason.find_first_of("0123456789"));
    return "day with periods " + std::string(first.substr(0, first.find_last_not_of(' ') + 1));
}

// "2015-07-01": the day of a daily sum.
std::string date_text(const day_sum& d)
{
    char text[16];
    // A four-digit year gives ten characters and the closing null, which fit the 16 bytes;
    // snprintf cuts anything longer instead of writing past the end.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// Writer: the CSV writer of the tool, or a window's table_writer, which also takes the
// facts of each row.
template <class Writer>
class hourly_run {
public:
    hourly_run(std::FILE* in, Writer& writer, std::FILE* err, const hourly_run_options& o)
        : o_(o), reader_(in, o.delimiter.value_or(','), o.io_buffer_bytes, o.max_record_bytes),
          writer_(writer), err_(err)
    {
        // Value initialisation leaves zeros, and 0 is a real position: without this fill every
        // unmatched column would read the first cell.
        columns_.fill(no_column);
    }

    exit_status run()
    {
        // Must come before the first next(), so that the header itself is split by the delimiter
        // found.
        if (!o_.delimiter)
            set_delimiter(reader_.sniff_delimiter());
        csv_record rec;
        if (reader_.next(rec) != csv_status::record)
            return refuse_run({notice_code::no_header, "no header row"});
        if (const auto problem = map_header(rec.fields); !problem.text.empty())
            return refuse_run(problem);
        if (!o_.sum_daily)
            write_header();
        bool all_completed = true;
        for (;;) {
            const csv_status st = reader_.next(rec);
            if (st == csv_status::end)
                break;
            // A malformed line does not end the run. With daily sums it has no row of its own, so
            // the notice and the exit status are what tell of it.
            if (st != csv_status::record) {
                notify({notice_code::malformed_line, rec.line, reader_.error(), {}});
                all_completed = false;
                if (!o_.sum_daily)
                    write_malformed(reader_.error());
                continue;
            }
            // run_row stands on the left of && so that it still runs after an earlier row has
            // failed; the other way round, the first refusal would silence the rest of the file.
            all_completed = run_row(rec.fields) && all_completed;
            if (!keep_going())
                return exit_status::stopped;
        }
        // Days can gain periods until the last record, so the sums wait for the end of input. The
        // call stands first in the && for the same reason as run_row above.
        if (o_.sum_daily)
            all_completed = write_sums() && all_completed;
        // Flushed before the summary is told, so a failed write ends in a refusal and not in a
        // count of rows that did not arrive.
        if (!writer_.flush())
            return refuse_run({notice_code::cannot_write, "the output cannot be written"});
        notify({notice_code::summary, 0, tally_.summary(), {}});
        return all_completed ? exit_status::all_completed : exit_status::some_not_completed;
    }

private:
    // Asks the progress hook, when there is one, every so many records.
    bool keep_going()
    {
        // Counts before asking, so the hook is first called at record 1024, then at 2048, and so
        // on. A false answer makes run() return at once, with no sums, flush or summary.
        ++records_done_;
        return !o_.progress || records_done_ % records_between_progress != 0 || o_.progress(records_done_);
    }
    static constexpr std::size_t records_between_progress = 1024;

    void set_delimiter(char d)
    {
        // Reader and writer change together, so the output uses the input's delimiter.
        reader_.set_delimiter(d);
        writer_.set_delimiter(d);
    }

    // To the run's sink, or as the tool's line on its error stream.
    void notify(const run_notice& notice)
    {
        if (o_.notices)
            o_.notices(notice);
        else
            std::fprintf(err_, "%s\n", notice_line(notice, o_.input_name).c_str());
    }

    // A run that cannot start (or go on) is told in the tool's name, as its own refusals are.
    exit_status refuse_run(const header_problem& why)
    {
        if (o_.notices)
            o_.notices({why.code, 0, why.text, {}});
        else
            std::fprintf(err_, "vapomir-batch: %s: %s\n", o_.input_name.c_str(), why.text.c_str());
        return exit_status::usage_error;
    }

    header_problem map_header(const std::vector<std::string_view>& header)
    {
        // Copied into strings of its own: the views belong to a record that is read over by the
        // next line, while the names and their count are needed until the last row.
        header_.assign(header.begin(), header.end());
        // The first column of a name wins. With two "rh" columns at 2 and 5, position 2 is used
        // for the reading; both are still copied to the output.
        for (std::size_t i = 0; i < header.size(); ++i)
            for (std::size_t c = 0; c < hourly_column_count; ++c)
                if (same_name(header[i], column_names[c]) && columns_[c] == no_column)
                    columns_[c] = static_cast<int>(i);
        if (columns_[c_date] == no_column)
            return {notice_code::no_stamp_column, "an hourly file needs a date column with a date and a time"};
        // Either source will do at this point. A column whose cell is empty, with no option given,
        // passes here and gives NaN for that row.
        if (!o_.latitude && columns_[c_latitude] == no_column)
            return {notice_code::no_latitude, "no latitude: give --latitude or a latitude column"};
        if (!o_.longitude && columns_[c_longitude] == no_column)
            return {notice_code::no_longitude, "no longitude: give --longitude or a longitude column"};
        return {};
    }

    void write_header()
    {
        // The columns written here, and the conditions on them, must match write_row in the same
        // order, or the cells would stand under the wrong names.
        for (const std::string& name : header_)
            writer_.field(name);
        if (o_.methods.size() > 1)
            writer_.field("method");
        for (const char* name : {"status", "message", "estimated", "eto"})
            writer_.field(name);
        if (o_.qc)
            writer_.field("qc");
        if (o_.details)
            for (const hourly_detail& d : hourly_detail_table)
                writer_.field(d.name);
        writer_.end_row();
    }

    std::string_view cell(const std::vector<std::string_view>& fields, hourly_column c) const
    {
        // An absent column and a row too short to reach it look the same to callers: both give an
        // empty cell. A column at 4 in a row of three fields is empty.
        const int at = columns_[c];
        return at == no_column || static_cast<std::size_t>(at) >= fields.size() ? std::string_view{}
                                                                              : fields[static_cast<std::size_t>(at)];
    }

    // A number cell: NaN when empty or NA; nothing when it is not a number.
    std::optional<double> number(std::string_view text) const
    {
        // Keeps two cases apart: NaN is a reading that is not there and goes on to the
        // calculation, while an empty optional is text that makes the row unreadable.
        if (text.empty() || same_name(text, "NA") || same_name(text, "NaN"))
            return std::nan("");
        return full_number(text, o_.decimal_point);
    }

    // The row's place, period and readings; the reasons it cannot be read into `why`.
    bool read_row(const std::vector<std::string_view>& fields, hourly::place& at, hourly::period& p,
                  hourly_readings& r, std::string& why) const
    {
        // Reading goes on after a fault so that `why` gathers the reasons of the whole row. It
        // must be empty on entry, since the result is judged by whether anything was added.
        const auto date = read_date_time(cell(fields, c_date), o_.date_format);
        if (!date)
            add_reason(why, "date: \"" + std::string(cell(fields, c_date)) + "\" is not a date with a time");
        else
            p = {hourly::stamp_of(int(date->date.year()), int(unsigned(date->date.month())),
                                  int(unsigned(date->date.day())), date->hour, date->minute),
                 o_.periods.period_minutes, o_.periods.label};
        // An empty cell falls back to the option, but "NA" does not: it passes through number()
        // and gives NaN even when an option is set.
        const auto station_value = [&](hourly_column c, std::optional<double> option, double& into) {
            const std::string_view text = cell(fields, c);
            if (text.empty()) {
                into = option.value_or(std::nan(""));
                return;
            }
            const auto v = number(text);
            if (!v)
                add_reason(why, std::string(column_names[c]) + ": \"" + std::string(text) + "\" is not a number");
            // The unit applies to the altitude column only; the option's value is taken above
            // unconverted, as metres.
            into = in_core_unit(c == c_altitude ? o_.altitude_unit : nullptr, v.value_or(std::nan("")));
        };
        station_value(c_latitude, o_.latitude, at.latitude);
        station_value(c_longitude, o_.longitude, at.longitude);
        station_value(c_altitude, o_.altitude, at.altitude);
        at.utc_offset = o_.utc_offset;
        // Proves the number of columns, not their names: a reading moved in one table and not in
        // the other would still compile.
        static_assert(c_wind - c_tmean + 1 == hourly_reading_count, "a column per reading, in the table's order");
        for (std::size_t i = 0; i < hourly_reading_count; ++i) {
            const auto c = static_cast<hourly_column>(c_tmean + i);
            const auto v = number(cell(fields, c));
            if (!v)
                add_reason(why, std::string(column_names[c]) + ": \"" + std::string(cell(fields, c)) +
                                    "\" is not a number");
            r.*hourly_reading_table[i].field = in_core_unit(o_.units[i], v.value_or(std::nan("")));
        }
        return why.empty();
    }

    bool run_row(const std::vector<std::string_view>& fields)
    {
        hourly::place at;
        hourly::period p;
        hourly_readings r;
        std::string unreadable;
        const bool readable = read_row(fields, at, p, r, unreadable);
        const std::string station(cell(fields, c_station));
        // The flags depend on the readings and not on the method, so they are worked out once and
        // shared by the rows of all methods.
        const std::string qc = o_.qc && readable ? quality_flag_text(hourly_quality_flags_of(at, p, r, o_.readings.wind))
                                                 : std::string{};
        bool all_completed = true;
        for (const std::int16_t method : o_.methods) {
            hourly_outcome out;
            if (readable) {
                // One state per station and method, made at its first readable row and kept for
                // the run, so interleaved stations do not mix. With no station column, the rows
                // share the empty name.
                auto& rows = stations_.try_emplace({station, method}, o_.periods.night_rs_rso).first->second;
                rows.run(method, at, p, r, o_.readings, out);
            } else {
                out.message = unreadable;
            }
            all_completed = all_completed && out.completed;
            // With daily sums nothing is written per row. An unreadable row joins no sum, yet it
            // still lowers the result returned to run().
            if (o_.sum_daily) {
                if (readable)
                    sums_of(method).add(station, p, out.completed, out.result.eto);
                continue;
            }
            tally_.add(out.completed ? record_status::completed : record_status::refused, out.message);
            write_row(fields, method, out, qc);
        }
        return all_completed;
    }

    // A line the reader could not split still has its rows, refused, so that the output
    // rows follow the input records.
    void write_malformed(const std::string& error)
    {
        hourly_outcome out;
        out.message = "the line cannot be read: " + error;
        for (const std::int16_t method : o_.methods) {
            // The empty field list becomes one empty cell per header column, so the refused row is
            // as wide as the others.
            write_row({}, method, out, {});
            tally_.add(record_status::refused, out.message);
        }
    }

    daily_sums& sums_of(std::int16_t method)
    {
        // Made at first use, so write_sums can ask for a method that received no row and simply
        // find no days.
        return sums_.try_emplace(method, o_.periods.period_minutes).first->second;
    }

    void write_row(const std::vector<std::string_view>& fields, std::int16_t method, const hourly_outcome& out,
                   const std::string& qc)
    {
        // The header sets the width: with four names, a row of three fields gets one empty cell
        // and the fifth field of a longer row is dropped. The added columns thus stay in line.
        for (std::size_t i = 0; i < header_.size(); ++i)
            writer_.field(i < fields.size() ? fields[i] : std::string_view{});
        if (o_.methods.size() > 1)
            writer_.field(method_of(method).key);
        writer_.field(out.completed ? "completed" : "refused");
        writer_.field(out.message);
        writer_.field(out.estimated);
        if (out.completed)
            writer_.number(out.result.eto);
        else
            writer_.empty_field();
        if (o_.qc)
            writer_.field(qc); // flags of the readings, whatever became of the row
        if (o_.details)
            for (const hourly_detail& d : hourly_detail_table) {
                // A detail without a value is written as an empty cell, so no "nan" reaches the
                // output and the column count holds.
                const double v = out.completed ? d.of(out.result) : std::nan("");
                if (std::isnan(v))
                    writer_.empty_field();
                else
                    writer_.number(v);
            }
        // Decided at compile time, since csv_writer need not have facts() at all. The facts are
        // handed over before end_row, while the row is still open.
        if constexpr (keeps_row_facts<Writer>)
            writer_.facts(facts_of(fields, method, out, qc));
        writer_.end_row();
    }

    row_facts facts_of(const std::vector<std::string_view>& fields, std::int16_t method, const hourly_outcome& out,
                       const std::string& qc) const
    {
        row_facts f;
        f.method = method;
        f.completed = out.completed;
        f.message = out.message;
        if (out.completed)
            f.eto = out.result.eto;
        f.dated = true;
        // A malformed line has no fields and so gets no time. Otherwise the date is read again
        // here, as the parsed one stays in run_row; a date that cannot be read leaves `when`
        // empty.
        if (!fields.empty())
            f.when = read_date_time(cell(fields, c_date), o_.date_format);
        // The text is empty when the flags are switched off or the row is unreadable, so neither
        // marks the row.
        f.flagged = !qc.empty();
        f.station = cell(fields, c_station);
        return f;
    }

    bool write_sums()
    {
        // The station column appears only if the input had one. The same flag guards the header
        // and the rows, which keeps them aligned.
        const bool stations = columns_[c_station] != no_column;
        if (stations)
            writer_.field("station");
        writer_.field("date");
        if (o_.methods.size() > 1)
            writer_.field("method");
        for (const char* name : {"status", "message", "periods", "eto"})
            writer_.field(name);
        writer_.end_row();
        bool all_complete = true;
        for (const std::int16_t method : o_.methods)
            for (const day_sum& d : sums_of(method).days()) {
                if (stations)
                    writer_.field(d.station);
                writer_.field(date_text(d));
                if (o_.methods.size() > 1)
                    writer_.field(method_of(method).key);
                writer_.field(d.complete ? "completed" : "refused");
                writer_.field(d.reason);
                writer_.integer(d.periods);
                if (d.complete)
                    writer_.number(d.eto);
                else
                    writer_.empty_field();
                writer_.end_row();
                // The full reason goes in the row; the tally gets its shortened kind, so that
                // equal kinds can be counted together.
                tally_.add(d.complete ? record_status::completed : record_status::refused, day_refusal_kind(d.reason));
                all_complete = all_complete && d.complete;
            }
        return all_complete;
    }

    // Held by reference, like the writer: both must outlive the run.
    const hourly_run_options& o_;
    csv_reader reader_;
    Writer& writer_;
    std::FILE* err_;
    std::array<int, hourly_column_count> columns_{};
    std::vector<std::string> header_;
    std::map<std::pair<std::string, std::int16_t>, hourly_station_rows> stations_;
    std::map<std::int16_t, daily_sums> sums_;
    run_tally tally_; // of the rows written: periods, or days with --sum daily
    std::size_t records_done_ = 0;
};

} // namespace

exit_status run_hourly_batch(std::FILE* in, table_writer& out, const hourly_run_options& options)
{
    // There is no error stream here, so options.notices must be set: notify and refuse_run print
    // to err_ when it is not.
    return hourly_run<table_writer>(in, out, nullptr, options).run();
}

exit_status run_hourly_batch(std::FILE* in, std::FILE* out, std::FILE* err, const hourly_run_options& options)
{
    // The comma is provisional when no delimiter is given; run() replaces it before the first
    // field is written.
    csv_writer writer(out, options.delimiter.value_or(','), options.io_buffer_bytes);
    return hourly_run<csv_writer>(in, writer, err, options).run();
}

} // namespace vapomir::files
