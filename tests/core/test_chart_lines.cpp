// The lines of a chart of ETo per row: rows put in time order, cut where rows are missing
// or refused, flagged rows marked, extents of the axes, and what is drawn of a range.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/chart_lines.h"

namespace vapomir {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A method's rows; x is ten times the day plus five unless given, so that a test sees
// which of the two a step was taken from.
struct rows_fixture {
    std::vector<double> day, eto;
    std::vector<unsigned char> flagged;
    std::vector<double> x;

    rows_fixture(std::vector<double> days, std::vector<double> values, std::vector<unsigned char> flags = {})
        : day(std::move(days)), eto(std::move(values)), flagged(std::move(flags))
    {
        flagged.resize(day.size(), 0);
        for (const double d : day)
            x.push_back(d * 10 + 5);
    }
    chart_rows rows() const { return {day, x, eto, flagged}; }
};

// Equal, NaN equal to NaN: a gap is a NaN point.
void expect_same_points(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(got[i])) << got[i];
        else
            EXPECT_EQ(got[i], expected[i]);
    }
}

TEST(ChartLines, RowsInOrderCutWhereMissing)
{
    struct line_case {
        const char* name;
        rows_fixture rows;
        bool dated;
        double step;
        std::vector<double> x, y;
    };
    const std::vector<line_case> cases = {
        {"a day left out of the file: a NaN point halfway, in x", {{0, 1, 3}, {1, 2, 3}}, true, 1,
         {5, 15, 25, 35}, {1, 2, nan, 3}},
        {"a refused row: a NaN point of its own, no extra gap", {{0, 1, 2}, {1, nan, 3}}, true, 1,
         {5, 15, 25}, {1, nan, 3}},
        {"an infinite value is no value", {{0, 1}, {inf, 2}}, true, 1, {5, 15}, {nan, 2}},
        {"rows newest first run forward in time", {{2, 1, 0}, {3, 2, 1}}, true, 1, {5, 15, 25}, {1, 2, 3}},
        {"a day given twice keeps the file's order, with no gap", {{1, 0, 1}, {7, 1, 8}}, true, 1,
         {5, 15, 15}, {1, 7, 8}},
        {"periods of an hour: two hours apart is a gap", {{0, 1.0 / 24, 3.0 / 24}, {1, 2, 3}}, true, 1.0 / 24,
         {5, 5 + 10.0 / 24, (5 + 10.0 / 24 + 5 + 30.0 / 24) / 2, 5 + 30.0 / 24}, {1, 2, nan, 3}},
        {"days of the year keep the file's order, never cut", {{200, 10, 365, 1}, {1, 2, 3, 4}}, false, 1,
         {2005, 105, 3655, 15}, {1, 2, 3, 4}},
        {"one row", {{4}, {2.5}}, true, 1, {45}, {2.5}},
        {"no rows", {{}, {}}, true, 1, {}, {}},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        const chart_line line = chart_line_of(c.rows.rows(), c.dated, c.step);
        expect_same_points(line.x, c.x);
        expect_same_points(line.y, c.y);
    }
}

TEST(ChartLines, FlaggedRowsWithAValueAreMarked)
{
    const rows_fixture rows({2, 0, 1, 3}, {4, 1, nan, 3}, {1, 1, 1, 0});
    const chart_line line = chart_line_of(rows.rows(), true, 1);
    EXPECT_EQ(line.flag_x, (std::vector<double>{5, 25})); // the refused flagged row has no mark
    EXPECT_EQ(line.flag_y, (std::vector<double>{1, 4}));
}

TEST(ChartLines, ExtentsCoverTheRowsWithAValue)
{
    // The dew of a calm night is below zero; the refused and infinite rows count for nothing.
    const rows_fixture rows({0, 1, 2, 3, 4}, {nan, -0.02, 0.4, inf, nan});
    const chart_extents e = chart_line_of(rows.rows(), true, 1).extents;
    EXPECT_EQ(e.first, 15);
    EXPECT_EQ(e.last, 25);
    EXPECT_EQ(e.lowest, -0.02);
    EXPECT_EQ(e.highest, 0.4);
    EXPECT_FALSE(e.empty());

    const rows_fixture none({0, 1, 2}, {nan, nan, -inf}, {1, 1, 1});
    const chart_line empty = chart_line_of(none.rows(), true, 1);
    EXPECT_TRUE(empty.extents.empty());
    EXPECT_TRUE(empty.flag_x.empty());
    EXPECT_TRUE(visible_pieces(empty, true, 0, 30, 100).empty());
    EXPECT_EQ(nearest_point(empty, true, 15), std::nullopt);

    // Methods together: an empty one changes nothing.
    chart_extents all = e;
    all.include(empty.extents);
    all.include(chart_line_of(rows_fixture({9}, {7}).rows(), true, 1).extents);
    EXPECT_EQ(all.first, 15);
    EXPECT_EQ(all.last, 95);
    EXPECT_EQ(all.lowest, -0.02);
    EXPECT_EQ(all.highest, 7);
}

chart_line line_of(std::vector<double> x, std::vector<double> y, std::vector<double> flag_x = {})
{
    chart_line line;
    line.x = std::move(x);
    line.y = std::move(y);
    line.flag_y.assign(flag_x.size(), 1);
    line.flag_x = std::move(flag_x);
    return line;
}

using pieces = std::vector<std::vector<chart_point>>;

TEST(ChartLines, VisiblePiecesOfARange)
{
    const chart_line dated = line_of({0, 1, 2, 3, 4, 5}, {1, 2, nan, 4, 5, 6});
    EXPECT_EQ(visible_pieces(dated, true, 0, 5, 100), (pieces{{{0, 1}, {1, 2}}, {{3, 4}, {4, 5}, {5, 6}}}));
    EXPECT_EQ(visible_pieces(dated, true, 1, 4, 100), (pieces{{{1, 2}}, {{3, 4}, {4, 5}}}));
    EXPECT_EQ(visible_pieces(dated, true, 3, 3, 100), (pieces{{{3, 4}}})); // an empty range: its point alone
    EXPECT_TRUE(visible_pieces(dated, true, 10, 20, 100).empty());
    // Days of the year are searched whole, in the file's order.
    const chart_line undated = line_of({200, 10, 11, 365}, {1, 2, 3, 4});
    EXPECT_EQ(visible_pieces(undated, false, 0, 300, 1), (pieces{{{200, 1}, {10, 2}, {11, 3}}}));
}

TEST(ChartLines, AThousandDaysAreThinnedToTheColumns)
{
    std::vector<double> x, y;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(i);
        y.push_back(i == 500 ? nan : i % 7);
    }
    const chart_line line = line_of(x, y);
    const pieces got = visible_pieces(line, true, 0, 999, 100);
    ASSERT_EQ(got.size(), 2u); // the refused day still breaks the line
    std::size_t points = 0;
    for (const auto& piece : got)
        for (const chart_point& p : piece) {
            ++points;
            EXPECT_TRUE(p.y == 0 || p.y == 6) << p.x; // every column's extremes, nothing between
        }
    EXPECT_LE(points, 200u);
    EXPECT_EQ(got.front().front(), (chart_point{0, 0}));
    // The same days not dated are drawn one by one.
    EXPECT_EQ(visible_pieces(line, false, 0, 999, 100).front().size(), 500u);
}

TEST(ChartLines, VisibleMarks)
{
    std::vector<double> x(50);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = double(i) / 5; // five marks a unit
    const chart_line line = line_of({}, {}, x);
    EXPECT_EQ(visible_marks(line, true, 0, 10, 50).size(), 50u);
    const auto thinned = visible_marks(line, true, 0, 10, 10); // one mark per column of a unit
    ASSERT_EQ(thinned.size(), 10u);
    for (std::size_t i = 0; i < thinned.size(); ++i)
        EXPECT_EQ(thinned[i].x, double(i));
    EXPECT_EQ(visible_marks(line, true, 2, 3, 100).size(), 6u); // 2.0 to 3.0 both in
    EXPECT_EQ(visible_marks(line, true, 2, 2, 1).size(), 1u);   // an empty range: all its marks
    EXPECT_EQ(visible_marks(line, false, 2, 3, 1).size(), 50u); // not dated: every mark
}

TEST(ChartLines, NearestPointWithAValue)
{
    const chart_line dated = line_of({0, 1, 2, 3, 4}, {1, nan, nan, 4, nan});
    struct nearest_case {
        double x;
        std::optional<std::size_t> expected;
    };
    const nearest_case cases[] = {
        {-5, 0}, {0.9, 0}, {1.5, 3}, // halfway between 0 and 3: the later
        {2.6, 3}, {3, 3}, {9, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_point(dated, true, c.x), c.expected) << c.x;
    // Days of the year out of order: the nearest of them all.
    const chart_line undated = line_of({200, 10, 11, 365, 1}, {1, 2, 3, nan, 4});
    EXPECT_EQ(nearest_point(undated, false, 190), std::optional<std::size_t>(0));
    EXPECT_EQ(nearest_point(undated, false, 3), std::optional<std::size_t>(4));
    EXPECT_EQ(nearest_point(undated, false, 360), std::optional<std::size_t>(0)); // 365 has no value
}

} // namespace
} // namespace vapomir
