/*
 * Builds a method's line from its rows and picks out what of it is drawn or pointed at.
 * chart_line_of settles the order, the NaN breaks, the extents and the flagged points; the later
 * queries only read that result. For dated lines they search x by halving, so x must rise with the
 * day and `dated` must be the same in a query as when the line was built.
 */
#include "core/models/chart_lines.h"

#include <algorithm>
#include <cmath>

#include "core/models/chart_decimation.h"

namespace vapomir {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The rows in the order the line runs: forward in time whatever order the file's rows
// are in, a day given twice in the file's order.
std::vector<std::size_t> line_order(std::span<const double> day, bool dated)
{
    std::vector<std::size_t> order(day.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (dated)
        std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return day[a] < day[b]; });
    return order;
}

// The points of the range one by one, a new piece after each gap or point out of range.
std::vector<std::vector<chart_point>> points_in_range(const chart_line& line, std::size_t begin, std::size_t end,
                                                      double from, double to)
{
    std::vector<std::vector<chart_point>> pieces;
    // A piece is started only when a point arrives for it, so neighbouring gaps leave no empty
    // pieces: y of 1, NaN, NaN, 2 gives two pieces of one point each.
    bool open = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (!std::isfinite(line.y[i]) || line.x[i] < from || line.x[i] > to) {
            open = false;
            continue;
        }
        if (!open)
            pieces.emplace_back();
        open = true;
        pieces.back().push_back({line.x[i], line.y[i]});
    }
    return pieces;
}

// Each column's minimum at its first x and, when it differs, its maximum at its last.
std::vector<std::vector<chart_point>> thinned(const chart_line& line, double from, double to, int columns)
{
    std::vector<std::vector<chart_point>> pieces;
    for (const auto& piece : decimate_min_max_pieces(line.x, line.y, from, to, columns)) {
        auto& points = pieces.emplace_back();
        for (const auto& c : piece) {
            points.push_back({c.x_first, c.min});
            if (c.max != c.min)
                points.push_back({c.x_last, c.max});
        }
    }
    return pieces;
}

} // namespace

void chart_extents::include(const chart_extents& other)
{
    // Empty extents hold their infinities the wrong way round, so including them changes nothing.
    first = std::min(first, other.first);
    last = std::max(last, other.last);
    lowest = std::min(lowest, other.lowest);
    highest = std::max(highest, other.highest);
}

chart_line chart_line_of(const chart_rows& rows, bool dated, double step)
{
    chart_line line;
    double previous_day = 0;
    for (const std::size_t i : line_order(rows.day, dated)) {
        const double x = rows.x[i];
        // With a step of 1, days 10 and 12 are 2 apart and get a break, days 10 and 11 do not. The
        // midpoint keeps x ascending for the later searches. previous_day is not read until the
        // first row is in.
        if (dated && !line.x.empty() && std::abs(rows.day[i] - previous_day) > 1.5 * step) {
            line.x.push_back((line.x.back() + x) / 2);
            line.y.push_back(nan);
        }
        previous_day = rows.day[i];
        const double eto = rows.eto[i];
        const bool value = std::isfinite(eto);
        line.x.push_back(x);
        line.y.push_back(value ? eto : nan);
        if (!value)
            continue;
        auto& e = line.extents;
        e.include({x, x, eto, eto});
        if (rows.flagged[i]) {
            line.flag_x.push_back(x);
            line.flag_y.push_back(eto);
        }
    }
    return line;
}

std::vector<std::vector<chart_point>> visible_pieces(const chart_line& line, bool dated, double from, double to,
                                                     int columns)
{
    if (!dated)
        return points_in_range(line, 0, line.x.size(), from, to);
    // Dated rows are in x order: the range is found by searching.
    const auto begin = std::size_t(std::ranges::lower_bound(line.x, from) - line.x.begin());
    const auto end = std::size_t(std::ranges::upper_bound(line.x, to) - line.x.begin());
    // In a reversed range end can lie before begin and the unsigned difference wraps to a huge
    // number; the second test still leads to the plain loop, which then draws nothing. With 800
    // columns, up to 1600 points are kept as they are, breaks counted.
    if (end - begin <= 2 * std::size_t(columns) || !(to > from))
        return points_in_range(line, begin, end, from, to);
    return thinned(line, from, to, columns);
}

std::vector<chart_point> visible_marks(const chart_line& line, bool dated, double from, double to, int columns)
{
    std::vector<chart_point> marks;
    if (!dated) {
        for (std::size_t i = 0; i < line.flag_x.size(); ++i)
            marks.push_back({line.flag_x[i], line.flag_y[i]});
        return marks;
    }
    const auto begin = std::size_t(std::ranges::lower_bound(line.flag_x, from) - line.flag_x.begin());
    const auto end = std::size_t(std::ranges::upper_bound(line.flag_x, to) - line.flag_x.begin());
    const bool all = end - begin <= std::size_t(columns) || !(to > from);
    long long last_column = -1;
    for (std::size_t i = begin; i < end; ++i) {
        // Not worked out when every mark is drawn: an empty range has no columns.
        const auto column = all ? -1 : (long long)((line.flag_x[i] - from) / (to - from) * columns);
        // Marks are in x order, so those of one column are neighbours and comparing with the last
        // column is enough. Over 0 to 100 with 50 columns, marks at 10, 11 and 13 fall in columns
        // 5, 5 and 6, and the one at 11 is dropped.
        if (all || column != last_column)
            marks.push_back({line.flag_x[i], line.flag_y[i]});
        last_column = column;
    }
    return marks;
}

std::optional<std::size_t> nearest_point(const chart_line& line, bool dated, double x)
{
    const std::size_t n = line.x.size();
    const std::size_t at = std::size_t(std::ranges::lower_bound(line.x, x) - line.x.begin());
    // `right` walks on to the first value at or after x, `left` back to the last one before it.
    // `left` stays one past its candidate, so 0 can mean none without going negative.
    std::size_t right = at, left = at;
    while (right < n && !std::isfinite(line.y[right]))
        ++right;
    while (left > 0 && !std::isfinite(line.y[left - 1]))
        --left;
    std::size_t best = right;
    // The strict comparison gives a tie to the right: for x = 5 between points at 4 and 6, the one
    // at 6 wins.
    if (left > 0 && (right == n || x - line.x[left - 1] < line.x[right] - x))
        best = left - 1;
    // Without date order the nearest point can lie anywhere, so every point with a value is
    // compared.
    if (!dated)
        for (std::size_t i = 0; i < n; ++i)
            if (std::isfinite(line.y[i]) && (best == n || std::abs(line.x[i] - x) < std::abs(line.x[best] - x)))
                best = i;
    if (best == n)
        return std::nullopt;
    return best;
}

} // namespace vapomir
