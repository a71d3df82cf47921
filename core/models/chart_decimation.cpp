#include "core/models/chart_decimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vapomir {

namespace {

void check_arguments(std::span<const double> x, std::span<const double> y, double x_from, double x_to,
                     int columns)
{
    if (columns <= 0)
        throw std::invalid_argument("the chart needs at least one pixel column");
    if (!(x_to > x_from) || !std::isfinite(x_to - x_from))
        throw std::invalid_argument("the x range must be finite and not empty");
    if (x.size() != y.size())
        throw std::invalid_argument("x and y must have as many points");
    double previous = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] >= previous)) // false for NaN too
            throw std::invalid_argument("x must be ascending; point " + std::to_string(i) + " is not");
        previous = x[i];
    }
}

// The pixel column of an x in [x_from, x_to]; x_to itself falls into the last column.
class column_finder {
public:
    column_finder(double x_from, double x_to, int columns)
        : from_(x_from), width_(x_to - x_from), columns_(columns), multiply_first_(std::isfinite(width_ * columns))
    {
    }
    int operator()(double x) const
    {
        // Multiplying before dividing puts the column edges exactly where whole-number x
        // expect them; a range so wide that the product could overflow divides first.
        const double offset = x - from_;
        const double position = multiply_first_ ? offset * columns_ / width_ : offset / width_ * columns_;
        return std::min(int(position), columns_ - 1);
    }

private:
    double from_, width_;
    int columns_;
    bool multiply_first_;
};

} // namespace

std::vector<std::vector<min_max_column>> decimate_min_max_pieces(std::span<const double> x,
                                                                 std::span<const double> y, double x_from,
                                                                 double x_to, int columns)
{
    check_arguments(x, y, x_from, x_to, columns);
    const column_finder column_of(x_from, x_to, columns);
    std::vector<std::vector<min_max_column>> pieces;
    int current = -1;
    bool gap = false;        // a point without a value since the last one with
    bool column_cut = false; // the current column holds a gap: the next one starts a piece
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] >= x_from && x[i] <= x_to))
            continue;
        if (!std::isfinite(y[i])) {
            gap = current >= 0;
            continue;
        }
        const int column = column_of(x[i]);
        if (column != current) {
            if (pieces.empty() || gap || column_cut)
                pieces.emplace_back();
            pieces.back().push_back({x[i], x[i], y[i], y[i]});
            current = column;
            gap = column_cut = false;
            continue;
        }
        column_cut = column_cut || gap;
        gap = false;
        min_max_column& c = pieces.back().back();
        c.x_last = x[i];
        c.min = std::min(c.min, y[i]);
        c.max = std::max(c.max, y[i]);
    }
    return pieces;
}

std::vector<min_max_column> decimate_min_max(std::span<const double> x, std::span<const double> y,
                                             double x_from, double x_to, int columns)
{
    // The pieces' columns are the columns themselves, only cut where the points have gaps.
    std::vector<min_max_column> kept;
    for (const auto& piece : decimate_min_max_pieces(x, y, x_from, x_to, columns))
        kept.insert(kept.end(), piece.begin(), piece.end());
    return kept;
}

} // namespace vapomir
