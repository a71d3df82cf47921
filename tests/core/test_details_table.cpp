// The details table without a window: layout, growth per press, clear, select all,
// the clipboard text and the limit of the column counter.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/models/details_table.h"
#include "tests/details_test_cells.h"

using namespace vapomir;
using namespace vapomir::test;

namespace {

// Plays button presses against a column counter and a table of 26 rows, then checks cells, sizes,
// selection and copied text. Column 0 holds labels, column 1 units, results start at column 2, and
// one spare column follows the newest result, so the table has two columns more than the counter's
// value. A press must advance the counter first, load the table if this has not happened yet,
// widen it, and only then write the result. The fixture keeps that order for the tests that use
// it, while the others call the table or the counter directly to reach selections, the column
// limit and the observer.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        out.push_back(part);
    // getline reports no empty part after a final separator, so a line ending in a tab would come
    // out one cell short; "a" followed by a tab must count as two cells. An empty string still
    // gives no parts.
    if (!s.empty() && s.back() == sep)
        out.emplace_back();
    return out;
}

// The program's state: the counter outside the table, and the table once its window exists.
struct details_fixture : ::testing::Test {
    details_counter counter;
    details_table table;
    // Stays true after a clear, so the labels and units must survive clearing; they are not loaded
    // a second time.
    bool loaded = false;

    // A null result stands for a calculation stopped by a warning: the press still uses up a
    // column, but nothing is written into it.
    void press(const cells* result)
    {
        // Once the counter is full the table must not be touched, since the counter's value still
        // names the last result column and writing would overwrite it.
        if (counter.advance() != press_column::added)
            return;
        if (!loaded) {
            load_details(table, counter.value());
            loaded = true;
        }
        widen_for_press(table, counter.value());
        if (result)
            write_details_column(table, counter.value(), *result);
    }
    // Selecting everything moves the current cell to the top left, so check the current cell
    // before calling this.
    std::string copy_all()
    {
        select_all_details(table);
        return table.selection_text();
    }
};

} // namespace

TEST_F(details_fixture, first_press_loads_four_columns_with_labels_units_and_sizes)
{
    press(nullptr);
    EXPECT_EQ(counter.value(), 2);
    // The counter's value of 2 plus two: labels, units, the column of this press and the spare
    // one.
    ASSERT_EQ(table.column_count(), 4);
    // Starts at 1 because row 0 is the header row, which has no label.
    for (int row = 1; row < details_table::rows; ++row) {
        EXPECT_EQ(table.text(row, 0), details_labels[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(table.text(row, 1), details_units[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_EQ(table.text(1, 0), "Latitude");
    EXPECT_EQ(table.text(1, 1), "°N");
    EXPECT_EQ(table.text(3, 1), "");
    EXPECT_EQ(table.text(0, 0), "");
    EXPECT_EQ(table.row_height_pt(0), 40);
    EXPECT_EQ(table.row_height_pt(1), 0);
    EXPECT_EQ(table.column_width_pt(0), 150);
    EXPECT_EQ(table.column_width_pt(2), 0);
    EXPECT_EQ(table.column_alignment(1), cell_align::right_top);
    EXPECT_EQ(table.column_alignment(0), cell_align::general);
    EXPECT_EQ(table.header_alignment(2), cell_align::right_top);
    EXPECT_TRUE(table.word_wrap());
}

TEST_F(details_fixture, load_leaves_current_cell_on_last_unit)
{
    // Loading writes the units last, from top to bottom, and each write moves the current cell.
    // With nothing else selected, the copied text is that single cell.
    load_details(table, 1);
    EXPECT_EQ(table.current(), (grid_cell{25, 1}));
    EXPECT_EQ(table.selection_text(), "mm/d");
}

TEST_F(details_fixture, every_press_adds_a_column_and_a_warning_leaves_it_empty)
{
    // The three presses take columns 2, 3 and 4, which leaves column 5 as the spare.
    press(&hargreaves_cells);
    press(nullptr); // stopped at a warning
    press(&monteith_cells);
    EXPECT_EQ(counter.value(), 4);
    ASSERT_EQ(table.column_count(), 6);
    EXPECT_EQ(table.text(0, 2), "Hargreaves");
    EXPECT_EQ(table.text(25, 2), "1.7");
    for (int row = 0; row < details_table::rows; ++row) {
        EXPECT_EQ(table.text(row, 3), "") << row;
        // Column 5 is the spare one and must look just as empty as the column of the stopped
        // press.
        EXPECT_EQ(table.text(row, 5), "") << row;
    }
    EXPECT_EQ(table.text(0, 4), "Penman Monteith");
    EXPECT_EQ(table.text(15, 4), "0.00");
    // The header alignment is set by the press itself and not by the result, so the stopped column
    // 3 has it while the spare column 5 does not yet.
    EXPECT_EQ(table.header_alignment(3), cell_align::right_top);
    EXPECT_EQ(table.header_alignment(5), cell_align::general);
}

TEST_F(details_fixture, copy_without_selecting_gives_the_last_written_cell)
{
    press(&hargreaves_cells);
    EXPECT_EQ(table.current(), (grid_cell{25, 2}));
    EXPECT_EQ(table.selection_text(), "1.7");
    press(&monteith_cells);
    // The current cell follows the order in which the cells are written, not the row number: this
    // result ends on a 0.00, although its row 25 holds 5.2.
    EXPECT_EQ(table.selection_text(), "0.00");
}

TEST_F(details_fixture, clear_then_select_all_copies_labels_and_units_only)
{
    press(&hargreaves_cells);
    press(&monteith_cells);
    clear_details(table, counter);
    EXPECT_EQ(counter.value(), 1);
    EXPECT_EQ(table.column_count(), 3);
    EXPECT_EQ(table.text(0, 2), "");
    EXPECT_EQ(table.text(25, 2), "");

    // The header row contributes two empty cells, hence a lone tab. Rows are joined by a carriage
    // return, with none after the last.
    std::string expected = "\t";
    for (int row = 1; row < details_table::rows; ++row)
        expected += std::string("\r") + details_labels[static_cast<std::size_t>(row)] + "\t" +
                    details_units[static_cast<std::size_t>(row)];
    EXPECT_EQ(copy_all(), expected);

    press(&hargreaves_cells); // the next result fills column 2
    EXPECT_EQ(table.text(0, 2), "Hargreaves");
    // The counter went back to 1, so this press makes it 2 and the width 2 + 2 again.
    EXPECT_EQ(table.column_count(), 4);
}

TEST_F(details_fixture, select_all_covers_every_result_but_not_the_spare_column)
{
    press(&hargreaves_cells);
    press(&monteith_cells);
    const std::string text = copy_all();
    EXPECT_EQ(table.current(), (grid_cell{0, 0}));
    // The rectangle reads top, left, bottom, right. With the counter at 3 the table has columns 0
    // to 4, and the selection stops at 3 to leave out the spare.
    EXPECT_EQ(table.selection(), (grid_rect{0, 0, 25, 3}));
    ASSERT_NE(text.back(), '\r');
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto lines = split(text, '\r');
    ASSERT_EQ(lines.size(), 26u);
    for (const auto& line : lines)
        EXPECT_EQ(split(line, '\t').size(), 4u) << line;
    EXPECT_EQ(lines[0], "\t\tHargreaves\tPenman Monteith");
    EXPECT_EQ(lines[1], "Latitude\t°N\t51.5\t-10.0");
    // The first result has no humidity, but its empty cell still gets its tab, so the 64 stays
    // under its own method.
    EXPECT_EQ(lines[6], "Relative humidity\t%\t\t64");
    EXPECT_EQ(lines[25], "ETo\tmm/d\t1.7\t5.2");
}

TEST(details_table_selection, partial_rectangle_in_any_drag_direction)
{
    details_table t;
    load_details(t, 3);
    t.set_current({5, 1});
    t.set_selection_corner({4, 0}); // dragged up and left
    // The corner lies above and to the left of the current cell, yet the rectangle comes back with
    // its smaller row and column first.
    EXPECT_EQ(t.selection(), (grid_rect{4, 0, 5, 1}));
    EXPECT_EQ(t.selection_text(), "Maximum temperature\t°C\rMinimum temperature\t°C");
    // Only the row changes; the column stays at 1, so the text is the unit in row 2.
    t.set_current_row(2); // moving the current cell collapses the selection
    EXPECT_EQ(t.selection_text(), "m");
    t.set_selection_corner({99, 99}); // clamped to the table
    // Loading with 3 makes five columns, so 99 is cut back to row 25 and column 4. Here the spare
    // column can be selected, unlike with select all.
    EXPECT_EQ(t.selection(), (grid_rect{2, 1, 25, 4}));
}

TEST(details_table_columns, cut_off_columns_come_back_empty)
{
    details_table t;
    load_details(t, 3);
    write_details_column(t, 3, hargreaves_cells);
    t.set_header_alignment(3, cell_align::right_top);
    // Drops columns 3 and 4, while the current cell still stands in column 3 from the write.
    t.set_column_count(3);
    EXPECT_EQ(t.current().col, 2); // the current cell stays inside the table
    t.set_column_count(5);
    // Widening again must not bring back the old text or alignment, or a later press could show
    // remains of an earlier result.
    EXPECT_EQ(t.text(0, 3), "");
    EXPECT_EQ(t.header_alignment(3), cell_align::general);
    EXPECT_EQ(t.text(1, 0), "Latitude");
}

TEST(details_counter_limit, full_at_32767_tells_once_until_cleared)
{
    details_counter c;
    while (c.value() < details_col_max - 1) c.advance();
    // This advance from 32766 still counts as a normal press; only the next one finds the counter
    // full.
    EXPECT_EQ(c.advance(), press_column::added);
    EXPECT_EQ(c.value(), 32767);
    EXPECT_TRUE(c.full());
    EXPECT_EQ(c.advance(), press_column::full_notify);
    // The notice is given once; further presses are refused silently and the value stays put.
    EXPECT_EQ(c.advance(), press_column::full);
    EXPECT_EQ(c.value(), 32767);
    details_table t;
    clear_details(t, c);
    EXPECT_EQ(c.value(), 1);
    EXPECT_FALSE(c.full());
    while (c.value() < details_col_max) c.advance();
    // Clearing must also reset the memory of the notice, or the second time the counter fills up
    // the user would not be told.
    EXPECT_EQ(c.advance(), press_column::full_notify);
}

TEST(details_table_columns, last_column_at_the_limit_is_written_and_selected)
{
    details_table t;
    load_details(t, details_col_max);
    widen_for_press(t, details_col_max);
    // 32767 + 2 columns, so column counts and the index of the spare column, 32768, no longer fit
    // a signed 16-bit integer.
    EXPECT_EQ(t.column_count(), 32769);
    write_details_column(t, details_col_max, hargreaves_cells);
    select_all_details(t);
    const auto lines = split(t.selection_text(), '\r');
    ASSERT_EQ(lines.size(), 26u);
    const auto header = split(lines[0], '\t');
    // Columns 0 to 32767 without the spare one, so the last header cell belongs to the result just
    // written.
    ASSERT_EQ(header.size(), 32768u);
    EXPECT_EQ(header.back(), "Hargreaves");
}

namespace {
// Keeps the old and new column count of each change and counts the cell notices; the other notices
// are ignored.
struct recorder : details_table_observer {
    std::vector<std::pair<int, int>> column_changes;
    int cells = 0;
    void columns_about_to_change(int, int) override {}
    void columns_changed(int o, int n) override { column_changes.emplace_back(o, n); }
    void cell_changed(int, int) override { ++cells; }
    void all_texts_cleared() override {}
    void layout_changed() override {}
    void selection_changed() override {}
};
} // namespace

// A view follows a press by inserting one column and repainting the written cells,
// however wide the table already is.
TEST(details_table_observer_calls, a_press_reports_one_new_column_and_its_cells)
{
    details_table t;
    load_details(t, 29999);
    recorder r;
    // Attached only after loading, so that the columns and cells of the load are not counted.
    t.set_observer(&r);
    widen_for_press(t, 30000);
    write_details_column(t, 30000, hargreaves_cells);
    ASSERT_EQ(r.column_changes.size(), 1u);
    // 29,999 + 2 before the press and 30,000 + 2 after it: one change of one column.
    EXPECT_EQ(r.column_changes[0], (std::pair<int, int>{30001, 30002}));
    // The number of notices depends on the cells of the result alone, not on the 30,000 columns
    // already there.
    EXPECT_EQ(r.cells, 1 + static_cast<int>(hargreaves_cells.size()));
}
