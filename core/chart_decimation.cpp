#include "core/chart_decimation.h"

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

} // namespace

std::vector<min_max_column> decimate_min_max(std::span<const double> x, std::span<const double> y,
                                             double x_from, double x_to, int columns)
{
    check_arguments(x, y, x_from, x_to, columns);
    const double width = x_to - x_from;
    // Multiplying before dividing puts the column edges exactly where whole-number x
    // expect them; a range so wide that the product could overflow divides first.
    const bool multiply_first = std::isfinite(width * columns);
    std::vector<min_max_column> kept;
    kept.reserve(std::min(x.size(), std::size_t(columns)));
    int current = -1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] >= x_from && x[i] <= x_to) || !std::isfinite(y[i]))
            continue;
        // The position lies within [0, columns]; x_to itself falls into the last column.
        const double offset = x[i] - x_from;
        const double position = multiply_first ? offset * columns / width : offset / width * columns;
        const int column = std::min(int(position), columns - 1);
        if (column != current) {
            kept.push_back({x[i], x[i], y[i], y[i]});
            current = column;
            continue;
        }
        min_max_column& c = kept.back();
        c.x_last = x[i];
        c.min = std::min(c.min, y[i]);
        c.max = std::max(c.max, y[i]);
    }
    return kept;
}

} // namespace vapomir
