#pragma once
// The data behind a chart of ETo per row: each method's rows put in time order and cut
// where rows are missing, its flagged rows, the extents of the axes, and what of it is
// drawn over the range shown. The window only turns these into series and axes.
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace vapomir {

// One method's rows in the file's order, each array as long as `day`.
struct chart_rows {
    std::span<const double> day;  // days since 1970-01-01 (a period's time as a fraction), or the day of the year
    std::span<const double> x;    // where the row stands on the chart's x axis
    std::span<const double> eto;  // NaN or infinite where the row has no value
    std::span<const unsigned char> flagged; // non-zero where the row's readings carry quality flags
};

// The x and the ETo range of the rows with a value; `first > last` when there are none.
struct chart_extents {
    double first = std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();

    bool empty() const { return !(first <= last); }
    void include(const chart_extents& other);
};

// A method's line: every row, in order, with a NaN point wherever the line must break.
struct chart_line {
    std::vector<double> x, y;
    std::vector<double> flag_x, flag_y; // the flagged rows that have a value
    chart_extents extents;
};

// The line of `rows`. Dated rows (calendar days or periods) are put in day order, rows of
// the same day in the file's order, and a NaN point is put halfway between two rows more
// than 1.5 `step` days apart, since rows left out of the file are a gap as much as a
// refused row. Days of the year stay in the file's order (a file of several years goes
// round again) and are never cut.
chart_line chart_line_of(const chart_rows& rows, bool dated, double step);

struct chart_point {
    double x, y;
    bool operator==(const chart_point&) const = default;
};

// The pieces of `line` drawn over [from, to] with `columns` pixel columns: its own points
// in the range when they are few (at most two per column) or the line is not dated, else
// one minimum-maximum pair per column; a new piece after every gap either way.
std::vector<std::vector<chart_point>> visible_pieces(const chart_line& line, bool dated, double from, double to,
                                                     int columns);

// The flagged rows drawn over [from, to]: all of them when they are no more than the
// columns (or the line is not dated, whose marks are all drawn), else the first of each
// pixel column, so that a record flagged throughout draws as fast as one that is not.
std::vector<chart_point> visible_marks(const chart_line& line, bool dated, double from, double to, int columns);

// The index of the point with a value nearest to x, the later one of two as near; for a
// line not dated, whose x are not in order, the nearest of them all. None when no point
// has a value.
std::optional<std::size_t> nearest_point(const chart_line& line, bool dated, double x);

} // namespace vapomir
