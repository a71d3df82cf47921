/*
 * Gathers a run's cells into one text buffer with offsets, and beside it one ETo series per
 * method. Cells before the first end_row() become the header, later ones the table. facts()
 * belongs before the end_row() of its row, because it files the row under the current count. The
 * two take functions move the results out and leave the writer spent.
 */
#include "station/table_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/schema/methods.h"
#include "core/text/dates.h"
#include "station/csv_writer.h"

namespace vapomir::files {

std::string_view output_table::reason(std::size_t row) const
{
    // The reasons are appended in row order, so a binary search finds them; a completed row has
    // none and gives an empty view.
    const auto found = std::lower_bound(reasons_.begin(), reasons_.end(), row,
                                        [](const auto& r, std::size_t at) { return r.first < at; });
    return found != reasons_.end() && found->first == row ? std::string_view(found->second) : std::string_view{};
}

table_writer::table_writer(int period_minutes, hourly::hour_label label) : label_(label)
{
    series_.hourly = true;
    series_.dated = true;
    series_.period_minutes = period_minutes;
}

void table_writer::field(std::string_view text)
{
    if (!header_done_) {
        header_cells_.emplace_back(text);
        return;
    }
    table_.text_.append(text);
    // Each cell's end is the next one's start: after the opening 0, cells "180" and "30" give
    // offsets 0, 3, 5.
    table_.starts_.push_back(table_.text_.size());
}

void table_writer::number(float value)
{
    char text[48];
    field(std::string_view(text, static_cast<std::size_t>(write_float9(text, value) - text)));
}

void table_writer::number(double value)
{
    char text[32];
    field(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)));
}

void table_writer::integer(long value)
{
    char text[24];
    field(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)));
}

void table_writer::end_row()
{
    // The first call closes the header and is not counted, so the first data row is row 0.
    if (!header_done_) {
        header_done_ = true;
        table_.header_ = std::move(header_cells_);
        table_.starts_.assign(1, 0);
        return;
    }
    ++table_.rows_;
}

// The stored index serves both series_.methods and sums_, which must therefore grow together. The
// returned reference holds until another method is added, since that may move the vector.
method_series& table_writer::series_of(std::int16_t method)
{
    auto found = by_method_.find(method);
    if (found == by_method_.end()) {
        found = by_method_.emplace(method, series_.methods.size()).first;
        series_.methods.push_back({std::string(method_of(method).key), {}, {}, {}, {}});
        if (series_.hourly)
            sums_.emplace_back(series_.period_minutes);
    }
    return series_.methods[found->second];
}

void table_writer::facts(const row_facts& f)
{
    const std::size_t row = table_.rows_;
    table_.refused_.push_back(f.completed ? 0 : 1);
    if (!f.completed)
        table_.reasons_.emplace_back(row, std::string(f.message));
    if (series_.hourly)
        add_period(f);
    else
        add_day(f);
}

void table_writer::add_day(const row_facts& f)
{
    // The first row settles for the whole run whether the axis holds dates or day numbers; a later
    // row without a date in a dated run is left off.
    if (table_.rows_ == 0)
        series_.dated = f.dated;
    method_series& m = series_of(f.method);
    double day = std::nan("");
    if (series_.dated)
        day = f.when ? static_cast<double>(days_since_epoch(f.when->date)) : std::nan("");
    else if (f.day_no != 0)
        day = f.day_no;
    if (std::isnan(day))
        return; // a row without a day of its own (a malformed line) has no place on a time axis
    m.day.push_back(day);
    // A refused row keeps its place on the axis, with NaN as its value.
    m.eto.push_back(f.completed ? f.eto : std::nan(""));
    m.flagged.push_back(f.flagged ? 1 : 0);
    // Rows may be skipped above, so a point's position does not tell its table row.
    m.row.push_back(table_.rows_);
}

void table_writer::add_period(const row_facts& f)
{
    method_series& m = series_of(f.method);
    if (!f.when)
        return; // the run has no period for it either
    const auto& d = f.when->date;
    const std::int64_t stamp = hourly::stamp_of(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())),
                                                f.when->hour, f.when->minute);
    const bool completed = f.completed && std::isfinite(f.eto);
    // series_of() above has already entered the method; without that, the lookup would insert
    // index 0 and add to another method's sums.
    sums_[by_method_[f.method]].add(f.station, {stamp, series_.period_minutes, label_}, completed, f.eto);
    // Minutes become days with a fraction: a 18:00 label lies 0.75 into its day.
    m.day.push_back(static_cast<double>(stamp) / (24 * 60));
    m.eto.push_back(completed ? f.eto : std::nan(""));
    m.flagged.push_back(f.flagged ? 1 : 0);
    m.row.push_back(table_.rows_);
}

output_table table_writer::take_table()
{
    // A run that never ended its header still gets the opening offset.
    if (table_.starts_.empty())
        table_.starts_.push_back(0);
    return std::move(table_);
}

record_series table_writer::take_series()
{
    // sums_ is empty for daily and monthly runs, so they get no day sums.
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        method_series days{series_.methods[i].method, {}, {}, {}, {}};
        for (const day_sum& d : sums_[i].days()) {
            days.day.push_back(static_cast<double>(days_since_epoch(d.year, d.month, d.day)));
            days.eto.push_back(d.complete ? d.eto : std::nan(""));
            days.flagged.push_back(0);
        }
        series_.day_sums.push_back(std::move(days));
    }
    return std::move(series_);
}

} // namespace vapomir::files
