/*
 * Runs a table of station readings through the evapotranspiration calculation and writes the input
 * rows back out with result columns added. run() maps the header first, then loops: a record is
 * read, prepared into row_ and record_in_, calculated for one method or for all of them, and
 * written. The working members are reused from record to record. Header and data rows are written
 * by separate methods, which must keep the same columns in the same order. Problems with the input
 * go to the error stream, and the exit status sums up the run.
 */
#include "batch/batch_run.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/csv_writer.h"
#include "core/presentation.h"
#include "core/quality_flags.h"

namespace vapomir::batch {

namespace {

// The rows of a details mask, in table order.
std::vector<int> rows_in(details_mask rows)
{
    // Bit n of the mask stands for row n, so a mask of binary 1011 gives 0, 1, 3.
    std::vector<int> numbers;
    for (int row = 0; row < details_rows; ++row)
        if (rows & (details_mask{1} << row))
            numbers.push_back(row);
    return numbers;
}

// A row without a unit keeps its bare label, so no empty brackets appear in the header.
std::string details_heading(int row)
{
    std::string heading = details_labels[static_cast<std::size_t>(row)];
    const std::string_view unit = details_units[static_cast<std::size_t>(row)];
    if (!unit.empty())
        heading.append(" (").append(unit).append(")");
    return heading;
}

class batch_run {
public:
    batch_run(std::FILE* in, std::FILE* out, std::FILE* err, const run_options& options)
        : options_(options), reader_(in, options.delimiter, options.io_buffer_bytes, options.max_record_bytes),
          writer_(out, options.delimiter, options.io_buffer_bytes), err_(err)
    {
    }

    // An unusable header or a failed read or write ends the run with usage_error. A record that is
    // malformed or not completed only lowers the result to some_not_completed, and the loop goes
    // on.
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
            // A malformed record gets a message but no output row, so the output can have fewer
            // rows than the input.
            if (st == csv_status::malformed) {
                report(record_.line, reader_.error());
                all_completed_so_far = false;
                continue;
            }
            // &= does not short-circuit: the row is still calculated and written after an earlier
            // one was not completed.
            all_completed_so_far &= calculate_row();
            if (writer_.failed())
                return write_failed();
        }
        // A write can still fail at the flush, so success is not reported before it.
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
        // Column problems concern the whole file, so they are settled here, before a row of output
        // exists.
        if (const auto problem = map_columns(record_.fields, options_.defaults, map_); !problem.empty()) {
            report(record_.line, problem);
            return false;
        }
        // Gives the reader the header's width; cell_of() in columns.cpp indexes a row's cells
        // without a bounds check.
        reader_.set_field_count(map_.count);
        write_header();
        return !writer_.failed();
    }

    // The historical methods' rows; with a standard method possible, every row that can hold a value.
    void choose_details_columns()
    {
        const auto& d = options_.defaults;
        // A method column is enough, since a later row may name a standard method when the header
        // has long been written.
        const bool standard = d.all_methods || is_standard_method(d.method) || map_.method != no_column;
        details_mask rows = family_details(method_family::historical);
        if (standard)
            rows |= family_details(method_family::standard);
        details_columns_ = rows_in(rows);
    }

    bool estimating() const { return options_.defaults.readings.estimate_missing; }

    // Rests on the options alone, so the answer is the same for the whole run. write_row() tests
    // the same conditions itself, and a change here needs one there.
    bool is_column(const output_info& output) const
    {
        return output.batch == batch_column::always || (output.batch == batch_column::with_estimates && estimating()) ||
               (output.batch == batch_column::with_qc && options_.qc);
    }

    void write_header()
    {
        for (const auto name : record_.fields)
            writer_.field(name);
        if (options_.defaults.all_methods)
            writer_.field("method");
        for (const output_info& output : output_table)
            if (is_column(output))
                writer_.field(output.name);
        // The rows must be chosen before the loop below. Without details the list stays empty and
        // no heading is added.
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
        record_of(row_, options_.defaults, record_in_);
        // The flags depend on the readings, not on the method, so one text serves all the methods
        // of the row.
        if (options_.qc)
            qc_ = quality_flag_text(quality_flags_of(record_in_));
        // Two refusals are joined as "mode must be daily or monthly; No value for day".
        refusals_.clear();
        for (const auto& reason : row_.refusals)
            refusals_.append(refusals_.empty() ? "" : "; ").append(reason);
        if (!row_.all_methods)
            return calculate(row_.in.method);
        // One input row gives all_method_count output rows; &= keeps the loop going when a method
        // does not complete.
        bool completed = true;
        for (std::int16_t m = 0; m < std::int16_t(all_method_count); ++m)
            completed &= calculate(m);
        return completed;
    }

    // The record API checks and calculates; the row's own refusals come first.
    bool calculate(std::int16_t method)
    {
        // Both copies need the method: the calculation takes record_in_, the historical details
        // are made from row_.in.
        row_.in.method = method;
        record_in_.station.method = method;
        const record_result& result = calculator_.run(record_in_, refusals_);
        write_row(method, result);
        return result.status == record_status::completed;
    }

    // The order of the cells mirrors write_header(). A row that was not completed still gets its
    // full width, with blanks for values and details, so the columns stay aligned.
    void write_row(std::int16_t method, const record_result& result)
    {
        for (const auto cell : record_.fields)
            writer_.field(cell);
        if (options_.defaults.all_methods)
            writer_.field(any_method_name(method));
        writer_.field(record_status_names[static_cast<std::size_t>(result.status)]);
        writer_.field(result.message);
        if (estimating())
            writer_.field(result.estimated);
        // A day_no of 0 is written as an empty field.
        if (result.day_no)
            writer_.integer(result.day_no);
        else
            writer_.empty_field();
        // The 6 blanks match write_values(): five numbers (rh, rs, ra, max_sun, eto) and the ETo
        // text. A value added there changes the 6 too.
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
        writer_.end_row();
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

    // Also asks the calculator about its last run, so it has to be called before the next method
    // runs.
    void write_values(const record_result& r)
    {
        const bool standard = calculator_.ran_standard();
        for (const double value : {r.rh, r.rs, r.ra, r.max_sun, r.eto})
            write_value(value, standard);
        writer_.field(calculator_.eto_text());
    }

    // Standard and historical runs leave their details in different places; the kind that ran last
    // picks the source.
    void write_details(std::int16_t method)
    {
        if (!options_.details)
            return;
        if (calculator_.ran_standard())
            write_detail_texts(standard_details_cells(method, calculator_.standard()));
        else
            write_detail_texts(details_cells(row_.in, calculator_.details()));
    }

    // Sorts the (row, text) pairs into one slot per details row, then writes the chosen columns.
    // With columns 0, 1, 3 and a text for 3 only, it writes two empty fields and the text; a pair
    // for an unchosen row is dropped.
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

    // Gives messages such as "in.csv:7: unbalanced quote", with the line on which the record
    // starts.
    void report(long line, const std::string& what)
    {
        std::fprintf(err_, "%s:%ld: %s\n", options_.input_name.c_str(), line, what.c_str());
    }

    // Call it straight after the failure, while errno still holds the cause. It returns the status
    // so that run() can pass it on directly.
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

    // Only a reference: the caller's options must outlive this object.
    const run_options& options_;
    csv_reader reader_;
    csv_writer writer_;
    std::FILE* err_;
    // Its fields are views into the reader's storage, so they must be written out before the next
    // read.
    csv_record record_;
    column_map map_;
    prepared_row row_;
    record record_in_;
    std::string refusals_; // the row's own refusals, joined
    std::string qc_;       // the row's quality flags, with --qc
    record_calculator calculator_;
    std::vector<int> details_columns_; // the details rows written, in table order
};

} // namespace

exit_status run_batch(std::FILE* in, std::FILE* out, std::FILE* err, const run_options& options)
{
    return batch_run(in, out, err, options).run();
}

} // namespace vapomir::batch
