#pragma once
// The details table without any window: its cells, current cell and selection, the
// column counter `details_col`, and the routines that lay the table out, clear it,
// select it and turn the selection into clipboard text.
//
// Cost: columns are stored sparsely (only those holding a text or a format), so
// widening the table by one column or writing one cell costs the same at 3 columns
// as at 30,000. Shrinking (only "Clear" does it) costs one step per stored column.
// A stored column is 26 short strings plus two flags, under one kilobyte.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/historical/presentation.h"

namespace vapomir {

// `details_col` is a 16-bit counter: it stops here and the table is then full.
inline constexpr int details_col_max = 32767;
inline constexpr const char* details_full_message =
    "The details table is full: this result is not added to it.\n"
    "Press \"Clear\" in the details window to start a new table.";

enum class cell_align { general, right_top };

struct grid_cell {
    int row = 0;
    int col = 0;
    friend bool operator==(const grid_cell&, const grid_cell&) = default;
};

// The selected rectangle, corners included, top-left to bottom-right.
struct grid_rect {
    int top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const grid_rect&, const grid_rect&) = default;
};

// Told about every change so that a view can follow the table cheaply.
class details_table_observer {
public:
    virtual ~details_table_observer() = default;
    virtual void columns_about_to_change(int old_count, int new_count) = 0;
    virtual void columns_changed(int old_count, int new_count) = 0;
    virtual void cell_changed(int row, int col) = 0; // text or alignment
    virtual void all_texts_cleared() = 0;
    virtual void layout_changed() = 0;               // sizes or word wrap
    virtual void selection_changed() = 0;            // current cell or second corner
};

class details_table {
public:
    static constexpr int rows = details_rows;

    // Columns: new ones are empty; columns cut off lose their texts and formats.
    int column_count() const { return cols_; }
    void set_column_count(int count);

    const std::string& text(int row, int col) const;
    cell_align column_alignment(int col) const;
    cell_align header_alignment(int col) const;
    void set_column_alignment(int col, cell_align a);
    void set_header_alignment(int col, cell_align a);

    // Sizes in points; 0 means the grid's default size.
    int row_height_pt(int row) const;
    int column_width_pt(int col) const;
    void set_row_height_pt(int row, int pt);
    void set_column_width_pt(int col, int pt);
    // Only the sizes that were set, by row or column number.
    const std::map<int, int>& row_heights_pt() const { return row_heights_pt_; }
    const std::map<int, int>& column_widths_pt() const { return column_widths_pt_; }
    bool word_wrap() const { return word_wrap_; }
    void set_word_wrap(bool on);

    // Moving the current cell collapses the selection onto it.
    grid_cell current() const { return current_; }
    void set_current_row(int row);
    void set_current_col(int col);
    void set_current(grid_cell c);
    void set_current_text(const std::string& text);
    // Extends the selection from the current cell to `corner`.
    void set_selection_corner(grid_cell corner);
    grid_cell selection_corner() const { return corner_; }
    grid_rect selection() const;

    void clear_texts();
    // Cells of the selection: tab between cells, "\r" between rows, nothing after the last.
    std::string selection_text() const;

    void set_observer(details_table_observer* o) { observer_ = o; }

private:
    struct column {
        std::array<std::string, details_rows> cells;
        cell_align align = cell_align::general;
        cell_align header_align = cell_align::general;
    };
    column& stored(int col);
    const column* find(int col) const;
    grid_cell clamp(grid_cell c) const;

    int cols_ = 0;
    std::map<int, column> columns_;
    std::map<int, int> row_heights_pt_;
    std::map<int, int> column_widths_pt_;
    bool word_wrap_ = false;
    grid_cell current_;
    grid_cell corner_;
    details_table_observer* observer_ = nullptr;
};

// What a press of "Calculate" did to the column counter.
enum class press_column {
    added,        // details_col went up: the table widens and the result goes in its new column
    full_notify,  // the counter is at its limit: tell the user once that the table is full
    full,         // still full, already told: the result is shown but not tabled
};

// `details_col`: lives as long as the program, whether or not the details window exists.
class details_counter {
public:
    int value() const { return col_; }
    press_column advance();
    bool full() const { return col_ >= details_col_max; }
    void reset();                  // "Clear": back to 1, the full notice is re-armed

private:
    std::int16_t col_ = 1;
    bool told_full_ = false;
};

// The load routine: labels, units, sizes and alignment for `details_col`.
void load_details(details_table& t, int details_col);
// "Clear": every text goes, the counter restarts at 1 and the table is loaded again.
void clear_details(details_table& t, details_counter& counter);
// Select > All: from the top-left fixed cell to the latest result column, spare column left out.
void select_all_details(details_table& t);
// A press of "Calculate" widens the table to `details_col` + 2 columns with a right/top header.
void widen_for_press(details_table& t, int details_col);
// Writes a result column pair by pair; the current cell stays on the last one written.
void write_details_column(details_table& t, int col,
                          const std::vector<std::pair<int, std::string>>& cells);

} // namespace vapomir
