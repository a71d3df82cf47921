// Min-max decimation of a chart series: every peak kept, gaps kept as gaps, one pair
// per pixel column.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/chart_decimation.h"

namespace vapomir {
namespace {

// Feeds hand-made series to the two decimators and compares what comes back with exact equality,
// which works because a column reports x and y values taken from the points themselves, not
// computed ones. The range from x_from to x_to is split into equal columns; a point falls into one
// of them by its x, and a column with nothing to draw is absent from the result. The flat form
// returns one list of columns, while the pieces form groups the same kind of columns into runs to
// be joined by a line. Both forms must throw std::invalid_argument for the same unusable
// arguments.
const double nan = std::numeric_limits<double>::quiet_NaN();
// Serves both as a y that cannot be drawn and as the neutral start of a running minimum or
// maximum.
const double inf = std::numeric_limits<double>::infinity();

TEST(ChartDecimation, AMillionPointsKeepTheirExtremesAndTheirGap)
{
    // x = 0 .. 999,999 over [0, 1e6] into 800 columns of exactly 1250 points; the points
    // of columns 200 to 299 have no value.
    const std::size_t n = 1'000'000;
    // x equals the index, so the column of point i is simply i / 1250 in whole numbers.
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = double(i);
        y[i] = 3 + 2 * std::sin(double(i) * 1e-3);
    }
    // The sine keeps the other values between 1 and 5, so 40 and -7 can only come from these two
    // points. Both lie outside the stretch blanked below; inside it they would be lost.
    y[123'457] = 40;   // a single spike
    y[876'543] = -7;   // a single dip
    // 250,000 is 200 * 1250 and 375,000 is 300 * 1250, so exactly 100 whole columns are emptied
    // and no column is half blank.
    std::fill(y.begin() + 250'000, y.begin() + 375'000, nan);

    // The range ends at 1e6, not at the last x of 999,999; otherwise a column would be slightly
    // narrower than 1250 and the edges checked below would shift.
    const std::vector<min_max_column> got = decimate_min_max(x, y, 0, 1e6, 800);

    // 800 columns less the 100 without a value. The check has to be fatal, because the indexing
    // further down relies on this size.
    ASSERT_EQ(got.size(), 700u);
    double lowest = inf, highest = -inf;
    for (std::size_t k = 0; k < got.size(); ++k) {
        // The result has no placeholder for an empty column, so from index 200 on the position
        // lags the real column by 100: index 200 is column 300, whose points run from 375,000 to
        // 376,249.
        const std::size_t column = k < 200 ? k : k + 100;
        SCOPED_TRACE(column);
        EXPECT_EQ(got[k].x_first, double(column * 1250));
        EXPECT_EQ(got[k].x_last, double(column * 1250 + 1249));
        EXPECT_LE(got[k].min, got[k].max);
        lowest = std::min(lowest, got[k].min);
        highest = std::max(highest, got[k].max);
    }
    EXPECT_EQ(highest, 40);
    EXPECT_EQ(lowest, -7);
    // 123,457 / 1250 gives column 98, which lies before the gap, so index and column agree.
    EXPECT_EQ(got[123'457 / 1250].max, 40);
    // 876,543 / 1250 gives column 701, which lies after the gap and is therefore found at index
    // 601.
    EXPECT_EQ(got[876'543 / 1250 - 100].min, -7);
}

// One series with its range and the columns it must give. Each expected entry reads x_first,
// x_last, min, max, in column order and without the empty columns.
struct column_case {
    const char* name;
    std::vector<double> x, y;
    double x_from, x_to;
    int columns;
    std::vector<min_max_column> expected;
};

TEST(ChartDecimation, ColumnEdgesAndSkippedPoints)
{
    // Both range ends belong to the chart, while an inner edge belongs to the column on its right:
    // with 0 to 10 in 2 columns, 5 opens the second column and 10 stays in it instead of opening a
    // third. In the large x case a column is 0.25 wide, which a double still resolves at 1e9 but a
    // float would not.
    const std::vector<column_case> cases = {
        {"no points", {}, {}, 0, 10, 5, {}},
        {"points outside the range are skipped", {-2, -1, 0, 1, 10, 11}, {100, 100, 1, 2, 3, -100}, 0, 10, 1,
         {{0, 10, 1, 3}}},
        {"a point at x_to is in the last column, one at a column edge in the next",
         {0, 4.999, 5, 10}, {1, 2, 3, 4}, 0, 10, 2, {{0, 4.999, 1, 2}, {5, 10, 3, 4}}},
        {"NaN and infinite y are skipped, not stretching the column's x",
         {0, 1, 2, 3, 4}, {nan, 5, inf, 6, -inf}, 0, 10, 1, {{1, 3, 5, 6}}},
        {"a column with only NaN is left out, one with no points too",
         {0, 1, 2, 3, 8}, {1, 2, nan, nan, 4}, 0, 10, 5, {{0, 1, 1, 2}, {8, 8, 4, 4}}},
        {"more columns than points", {0, 0.5, 0.75}, {3, 1, 2}, 0, 1, 1000,
         {{0, 0, 3, 3}, {0.5, 0.5, 1, 1}, {0.75, 0.75, 2, 2}}},
        {"repeated x in one column", {2, 2, 2}, {5, -1, 3}, 0, 10, 4, {{2, 2, -1, 5}}},
        {"a range of large x with a fraction of a unit per column", {1e9, 1e9 + 0.25, 1e9 + 0.5, 1e9 + 1},
         {1, 2, 3, 4}, 1e9, 1e9 + 1, 4, {{1e9, 1e9, 1, 1}, {1e9 + 0.25, 1e9 + 0.25, 2, 2},
                                           {1e9 + 0.5, 1e9 + 0.5, 3, 3}, {1e9 + 1, 1e9 + 1, 4, 4}}},
    };
    for (const column_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<min_max_column> got = decimate_min_max(c.x, c.y, c.x_from, c.x_to, c.columns);
        // Fatal, since the loop indexes both lists by the same i; a wrong size ends the whole
        // test, and the cases after it do not run.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].x_first, c.expected[i].x_first);
            EXPECT_EQ(got[i].x_last, c.expected[i].x_last);
            EXPECT_EQ(got[i].min, c.expected[i].min);
            EXPECT_EQ(got[i].max, c.expected[i].max);
        }
    }
}

TEST(ChartDecimation, RefusesWhatCannotBeDrawn)
{
    // Valid on their own, so each case below is refused for the one thing its name says.
    const std::vector<double> three{0, 1, 2};
    const std::vector<double> two{0, 1};
    struct refused_case {
        const char* name;
        std::vector<double> x, y;
        double x_from, x_to;
        int columns;
    };
    // In the case too wide for a double each end is finite, but their difference of 3e308
    // overflows to infinity, so checking the ends alone would not be enough. In the last case the
    // descent from 5 to 0 starts at a point the range skips, which shows that the order is checked
    // over the whole of x.
    const std::vector<refused_case> cases = {
        {"no columns", three, three, 0, 2, 0},
        {"negative columns", three, three, 0, 2, -1},
        {"an empty range", three, three, 1, 1, 10},
        {"a reversed range", three, three, 2, 0, 10},
        {"a NaN range end", three, three, nan, 2, 10},
        {"an infinite range", three, three, 0, inf, 10},
        {"a range too wide for a double", three, three, -1.5e308, 1.5e308, 10},
        {"x and y of different sizes", three, two, 0, 2, 10},
        {"x descending", {0, 2, 1}, three, 0, 2, 10},
        {"a NaN x", {0, nan, 2}, three, 0, 2, 10},
        {"x descending outside the range", {5, 0, 1}, three, 0, 2, 10},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(decimate_min_max(c.x, c.y, c.x_from, c.x_to, c.columns), std::invalid_argument);
        EXPECT_THROW(decimate_min_max_pieces(c.x, c.y, c.x_from, c.x_to, c.columns), std::invalid_argument);
    }
}

// Pieces of a line: cut at every gap, however narrow, never at an empty column, and no
// more of them than columns.
TEST(ChartDecimation, PiecesCutAtEveryGap)
{
    // The range is not a field, because the loop passes 0 to 10 for each case: 10 columns are one
    // unit wide and 2 columns are five.
    struct piece_case {
        const char* name;
        std::vector<double> x, y;
        int columns;
        std::vector<std::vector<min_max_column>> expected;
    };
    // A gap is a point present in x whose y is NaN or infinite; a mere stretch without points, as
    // between 0 and 5 in the first case, leaves the line whole. A column is never split: with 2
    // columns the infinite y at x = 1 leaves points 0 and 2 together as {0, 2, 1, 2}, and the cut
    // takes effect before the column that starts at 6.
    const std::vector<piece_case> cases = {
        {"no gap: one piece over empty columns", {0, 5, 10}, {1, 2, 3}, 10,
         {{{0, 0, 1, 1}, {5, 5, 2, 2}, {10, 10, 3, 3}}}},
        {"a gap between columns", {0, 3, 6, 9}, {1, nan, 2, 3}, 10, {{{0, 0, 1, 1}}, {{6, 6, 2, 2}, {9, 9, 3, 3}}}},
        {"a gap inside a column ends the piece after it", {0, 1, 2, 6, 7}, {1, inf, 2, 3, 4}, 2,
         {{{0, 2, 1, 2}}, {{6, 7, 3, 4}}}},
        {"a leading and a trailing gap cut nothing", {0, 1, 2, 3}, {nan, 1, 2, nan}, 10,
         {{{1, 1, 1, 1}, {2, 2, 2, 2}}}},
        {"a gap outside the range cuts nothing", {-2, -1, 0, 10}, {1, nan, 2, 3}, 2,
         {{{0, 0, 2, 2}, {10, 10, 3, 3}}}},
    };
    for (const piece_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = decimate_min_max_pieces(c.x, c.y, 0, 10, c.columns);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t p = 0; p < got.size(); ++p) {
            ASSERT_EQ(got[p].size(), c.expected[p].size());
            for (std::size_t i = 0; i < got[p].size(); ++i) {
                SCOPED_TRACE(testing::Message() << "piece " << p << " column " << i);
                EXPECT_EQ(got[p][i].x_first, c.expected[p][i].x_first);
                EXPECT_EQ(got[p][i].x_last, c.expected[p][i].x_last);
                EXPECT_EQ(got[p][i].min, c.expected[p][i].min);
                EXPECT_EQ(got[p][i].max, c.expected[p][i].max);
            }
        }
    }

    // Days alternately with and without a value: a piece per column, not per day.
    std::vector<double> x(100'000), y(100'000);
    // Each column is about 125 units wide and so holds many gaps. Cutting at each of them would
    // give 50,000 pieces; since a column stays whole, the count is bounded by the 800 columns.
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i);
        y[i] = i % 2 ? nan : 1.0;
    }
    const auto pieces = decimate_min_max_pieces(x, y, 0, 99'999, 800);
    EXPECT_EQ(pieces.size(), 800u);
    for (const auto& piece : pieces)
        EXPECT_EQ(piece.size(), 1u);
}

} // namespace
} // namespace vapomir
