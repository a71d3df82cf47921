#pragma once
// Reduces a long series to at most one minimum-maximum pair per pixel column, so that a
// chart of a million points draws as fast as one of a thousand and still shows every peak.
#include <span>
#include <vector>

namespace vapomir {

// One pixel column's points: the x of the first and last of them with a finite y, and
// the least and greatest of those y.
struct min_max_column {
    double x_first, x_last;
    double min, max;
};

// The columns of `columns` equal-width pixel columns over [x_from, x_to] that hold at
// least one point with a finite y, in x order. A column with no such point is left out,
// so a gap in the data stays a gap on the chart. Points with x outside the range or a
// y that is NaN or infinite are skipped; a point at x_to belongs to the last column.
// One pass over the points. Throws std::invalid_argument when columns <= 0, when the
// range is empty or not finite, when x and y differ in size, or when x is not ascending
// (NaN included), since each column must hold a contiguous run of points.
std::vector<min_max_column> decimate_min_max(std::span<const double> x, std::span<const double> y,
                                             double x_from, double x_to, int columns);

// The columns of decimate_min_max cut into pieces of a line wherever the points have a
// gap: a point in the range whose y is NaN or infinite. A piece never joins two points
// with a gap between them, however narrow the gap: a gap inside one column ends the piece
// after that column, so no more pieces than columns come out whatever the number of gaps.
// An empty column with no point in it is not a gap (points wider apart than a column).
// The same arguments and exceptions as decimate_min_max.
std::vector<std::vector<min_max_column>> decimate_min_max_pieces(std::span<const double> x,
                                                                 std::span<const double> y, double x_from,
                                                                 double x_to, int columns);

} // namespace vapomir
