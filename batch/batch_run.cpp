#include "batch/batch_run.h"

#include <cerrno>
#include <cstring>

#include "batch/csv_reader.h"
#include "batch/csv_writer.h"
#include "core/presentation.h"
#include "core/reading_use.h"

namespace vapomir::batch {

namespace {

// Every details row a standard method can fill, in table order.
constexpr std::array<int, 21> standard_details_value_rows{1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12,
                                                          13, 14, 15, 17, 18, 19, 20, 22, 23, 25};

std::string details_heading(int row)
{
    std::string heading = details_labels[static_cast<std::size_t>(row)];
    const std::string_view unit = details_units[static_cast<std::size_t>(row)];
    if (!unit.empty())
        heading.append(" (").append(unit).append(")");
    return heading;
}

enum class row_status { completed, warning, refused, error };

constexpr std::string_view status_text(row_status s)
{
    switch (s) {
    case row_status::completed: return "completed";
    case row_status::warning: return "warning";
    case row_status::refused: return "refused";
    case row_status::error: return "error";
    }
    return {};
}

class batch_run {
public:
    batch_run(std::FILE* in, std::FILE* out, std::FILE* err, const run_options& options)
        : options_(options), reader_(in, options.delimiter, options.io_buffer_bytes, options.max_record_bytes),
          writer_(out, options.delimiter, options.io_buffer_bytes), err_(err)
    {
    }

    exit_status run()
    {
        if (!read_header())
            return usage_error;
        bool all_completed_so_far = true;
        for (;;) {
            const auto st = reader_.next(record_);
            if (st == csv_status::end)
                break;
            if (st == csv_status::read_error)
                return read_failed();
            if (st == csv_status::malformed) {
                report(record_.line, reader_.error());
                all_completed_so_far = false;
                continue;
            }
            all_completed_so_far &= calculate_row();
            if (writer_.failed())
                return write_failed();
        }
        if (!writer_.flush())
            return write_failed();
        return all_completed_so_far ? all_completed : some_not_completed;
    }

private:
    bool read_header()
    {
        const auto st = reader_.next(record_);
        if (st == csv_status::read_error) {
            read_failed();
            return false;
        }
        if (st == csv_status::end) {
            std::fprintf(err_, "%s: no header row\n", options_.input_name.c_str());
            return false;
        }
        if (st == csv_status::malformed) {
            report(record_.line, reader_.error());
            return false;
        }
        if (const auto problem = map_columns(record_.fields, options_.defaults, map_); !problem.empty()) {
            report(record_.line, problem);
            return false;
        }
        reader_.set_field_count(map_.count);
        write_header();
        return !writer_.failed();
    }

    // The historical methods' rows; with a standard method possible, every row that can hold a value.
    void choose_details_columns()
    {
        const auto& d = options_.defaults;
        const bool standard = d.all_methods || is_standard_method(d.method) || map_.method != no_column;
        if (standard)
            details_columns_.assign(standard_details_value_rows.begin(), standard_details_value_rows.end());
        else
            details_columns_.assign(details_value_rows.begin(), details_value_rows.end());
    }

    bool estimating() const { return options_.defaults.readings.estimate_missing; }

    void write_header()
    {
        for (const auto name : record_.fields)
            writer_.field(name);
        if (options_.defaults.all_methods)
            writer_.field("method");
        for (const auto name : {"status", "message"})
            writer_.field(name);
        if (estimating())
            writer_.field("estimated");
        for (const auto name : {"day_no", "rh", "rs", "ra", "max_sun", "eto", "eto_text"})
            writer_.field(name);
        if (options_.details)
            choose_details_columns();
        for (const int row : details_columns_)
            writer_.field(details_heading(row));
        writer_.end_row();
    }

    // Calculates and writes the row once, or once per method; true when all completed.
    bool calculate_row()
    {
        prepare_row(map_, record_.fields, options_.defaults, row_);
        if (!row_.all_methods)
            return calculate(row_.in.method);
        bool completed = true;
        for (std::int16_t m = 0; m < all_method_count; ++m)
            completed &= calculate(m);
        return completed;
    }

    bool calculate(std::int16_t method)
    {
        auto& in = row_.in;
        in.method = method;
        if (is_standard_method(method))
            return calculate_standard(method);
        std::string refusal = refusal_text();
        if (!refusal.empty()) {
            write_row(row_status::refused, refusal, nullptr);
            return false;
        }
        const calc_result result = calc_eto(in);
        switch (result.outcome) {
        case calc_outcome::completed:
            write_row(row_status::completed, {}, &result);
            return true;
        case calc_outcome::warning:
            write_row(row_status::warning, one_line(result.warning.text), &result);
            return false;
        case calc_outcome::error:
            write_row(row_status::error, one_line(result.error_text), &result);
            return false;
        }
        return false;
    }

    bool calculate_standard(std::int16_t method)
    {
        std::string refusal = station_refusals();
        if (refusal.empty()) {
            run_standard(method, standard_station_of(row_), row_.values, options_.defaults.readings, standard_);
            refusal = standard_.message;
        }
        if (!standard_.completed || !refusal.empty()) {
            write_row(row_status::refused, refusal, nullptr);
            return false;
        }
        write_standard_row(method);
        return true;
    }

    std::string station_refusals() const
    {
        std::string text;
        for (const auto& reason : row_.refusals)
            text.append(text.empty() ? "" : "; ").append(reason);
        return text;
    }

    std::string refusal_text() const
    {
        std::string text = station_refusals();
        if (!row_.reading_refusals.empty())
            text.append(text.empty() ? "" : "; ").append(row_.reading_refusals);
        const auto missing = missing_readings(row_.in, row_.given);
        if (!missing.empty())
            text.append(text.empty() ? "" : "; ").append(missing);
        return text;
    }

    void write_row(row_status status, const std::string& message, const calc_result* result)
    {
        for (const auto cell : record_.fields)
            writer_.field(cell);
        if (options_.defaults.all_methods)
            writer_.field(any_method_name(row_.in.method));
        writer_.field(status_text(status));
        writer_.field(message);
        if (estimating())
            writer_.empty_field();
        if (result && result->day_no)
            writer_.integer(*result->day_no);
        else
            writer_.empty_field();
        if (status == row_status::completed)
            write_values(*result);
        else
            write_blanks(6 + details_columns_.size());
        writer_.end_row();
    }

    void write_standard_row(std::int16_t method)
    {
        const auto& r = standard_.result;
        for (const auto cell : record_.fields)
            writer_.field(cell);
        if (options_.defaults.all_methods)
            writer_.field(any_method_name(method));
        writer_.field(status_text(row_status::completed));
        writer_.empty_field(); // message
        if (estimating())
            writer_.field(standard_.estimated);
        writer_.integer(r.day_of_year);
        writer_.empty_field(); // rh: the standard methods take the vapour pressure (details)
        writer_.number(r.rs);
        writer_.number(r.ra);
        writer_.number(r.daylight);
        writer_.number(r.eto);
        writer_.field(standard_eto_text(method, standard_));
        if (options_.details)
            write_detail_texts(standard_details_cells(method, standard_));
        writer_.end_row();
    }

    void write_values(const calc_result& r)
    {
        // Blank where the method takes no humidity or solar radiation, as its details column shows.
        const method_weather used = weather_of(row_.in.method);
        if (used.humidity)
            writer_.number(r.rh);
        else
            writer_.empty_field();
        if (used.solar_radiation)
            writer_.number(r.rs);
        else
            writer_.empty_field();
        writer_.number(r.ra);
        writer_.number(r.max_sun);
        writer_.number(r.eto);
        writer_.field(eto_caption(row_.in, r));
        if (options_.details)
            write_details(r);
    }

    void write_details(const calc_result& r)
    {
        write_detail_texts(details_cells(row_.in, r));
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

    void report(long line, const std::string& what)
    {
        std::fprintf(err_, "%s:%ld: %s\n", options_.input_name.c_str(), line, what.c_str());
    }

    exit_status read_failed()
    {
        std::fprintf(err_, "%s: cannot be read: %s\n", options_.input_name.c_str(), std::strerror(errno));
        return usage_error;
    }

    exit_status write_failed()
    {
        std::fprintf(err_, "output cannot be written: %s\n", std::strerror(errno));
        return usage_error;
    }

    const run_options& options_;
    csv_reader reader_;
    csv_writer writer_;
    std::FILE* err_;
    csv_record record_;
    column_map map_;
    prepared_row row_;
    standard_outcome standard_;
    std::vector<int> details_columns_; // the details rows written, in table order
};

} // namespace

exit_status run_batch(std::FILE* in, std::FILE* out, std::FILE* err, const run_options& options)
{
    return batch_run(in, out, err, options).run();
}

} // namespace vapomir::batch
