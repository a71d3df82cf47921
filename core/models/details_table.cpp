/*
 * Holds the texts, formats, sizes and selection of a grid and tells an optional observer when they
 * change. Both ends of the selection go through clamp, and texts are written wherever the current
 * cell stands, so the routines at the end first move that cell and then write. details_counter
 * supplies the column of the newest result, and the table is kept one spare column wider than
 * that.
 */
#include "core/models/details_table.h"

#include <algorithm>

namespace vapomir {

namespace {
const std::string empty_text;
constexpr int header_row_pt = 40;
constexpr int label_column_pt = 150;
} // namespace

void details_table::set_column_count(int count)
{
    count = std::max(count, 0);
    if (count == cols_)
        return;
    const int old = cols_;
    // The observer hears of the change twice, first while the old count and cells still stand.
    if (observer_)
        observer_->columns_about_to_change(old, count);
    cols_ = count;
    columns_.erase(columns_.lower_bound(count), columns_.end());
    column_widths_pt_.erase(column_widths_pt_.lower_bound(count), column_widths_pt_.end());
    // cols_ has to be the new count by now, since clamp reads it; a current cell in a column cut
    // off moves to the last one left.
    const grid_cell cur = clamp(current_);
    const grid_cell corner = clamp(corner_);
    const bool moved = !(cur == current_ && corner == corner_);
    current_ = cur;
    corner_ = corner;
    if (observer_) {
        observer_->columns_changed(old, count);
        if (moved)
            observer_->selection_changed();
    }
}

details_table::column& details_table::stored(int col)
{
    // Creates the column on first use. Readers go through find instead, so that looking at a cell
    // stores nothing.
    return columns_[col];
}

const details_table::column* details_table::find(int col) const
{
    const auto it = columns_.find(col);
    return it == columns_.end() ? nullptr : &it->second;
}

const std::string& details_table::text(int row, int col) const
{
    const column* c = find(col);
    if (!c || row < 0 || row >= rows)
        return empty_text;
    return c->cells[static_cast<std::size_t>(row)];
}

cell_align details_table::column_alignment(int col) const
{
    const column* c = find(col);
    return c ? c->align : cell_align::general;
}

cell_align details_table::header_alignment(int col) const
{
    const column* c = find(col);
    return c ? c->header_align : cell_align::general;
}

void details_table::set_column_alignment(int col, cell_align a)
{
    if (col < 0 || col >= cols_)
        return;
    stored(col).align = a;
    // The alignment belongs to the whole column, so each of its cells is reported.
    if (observer_)
        for (int r = 0; r < rows; ++r)
            observer_->cell_changed(r, col);
}

void details_table::set_header_alignment(int col, cell_align a)
{
    if (col < 0 || col >= cols_)
        return;
    stored(col).header_align = a;
    if (observer_)
        observer_->cell_changed(0, col);
}

int details_table::row_height_pt(int row) const
{
    const auto it = row_heights_pt_.find(row);
    return it == row_heights_pt_.end() ? 0 : it->second;
}

int details_table::column_width_pt(int col) const
{
    const auto it = column_widths_pt_.find(col);
    return it == column_widths_pt_.end() ? 0 : it->second;
}

void details_table::set_row_height_pt(int row, int pt)
{
    row_heights_pt_[row] = pt;
    if (observer_)
        observer_->layout_changed();
}

void details_table::set_column_width_pt(int col, int pt)
{
    column_widths_pt_[col] = pt;
    if (observer_)
        observer_->layout_changed();
}

void details_table::set_word_wrap(bool on)
{
    word_wrap_ = on;
    if (observer_)
        observer_->layout_changed();
}

grid_cell details_table::clamp(grid_cell c) const
{
    // Without columns the upper bound for col is held at 0, as std::clamp needs its bounds in
    // order. Column 0 does not exist then, which is why set_current_text tests cols_ first.
    return {std::clamp(c.row, 0, rows - 1), std::clamp(c.col, 0, std::max(cols_ - 1, 0))};
}

void details_table::set_current(grid_cell c)
{
    current_ = corner_ = clamp(c);
    if (observer_)
        observer_->selection_changed();
}

void details_table::set_current_row(int row)
{
    set_current({row, current_.col});
}

void details_table::set_current_col(int col)
{
    set_current({current_.row, col});
}

void details_table::set_current_text(const std::string& text)
{
    if (cols_ == 0)
        return;
    stored(current_.col).cells[static_cast<std::size_t>(current_.row)] = text;
    if (observer_)
        observer_->cell_changed(current_.row, current_.col);
}

void details_table::set_selection_corner(grid_cell corner)
{
    corner_ = clamp(corner);
    if (observer_)
        observer_->selection_changed();
}

grid_rect details_table::selection() const
{
    return {std::min(current_.row, corner_.row), std::min(current_.col, corner_.col),
            std::max(current_.row, corner_.row), std::max(current_.col, corner_.col)};
}

void details_table::clear_texts()
{
    // Only texts go: formats, sizes and the column count stay.
    for (auto& [col, c] : columns_)
        for (auto& s : c.cells)
            s.clear();
    if (observer_)
        observer_->all_texts_cleared();
}

std::string details_table::selection_text() const
{
    if (cols_ == 0)
        return {};
    const grid_rect r = selection();
    std::string out;
    for (int row = r.top; row <= r.bottom; ++row) {
        // Separators go before each row and cell except the first, so a 2 by 2 selection reads
        // "a\tb\rc\td".
        if (row > r.top)
            out += '\r';
        for (int col = r.left; col <= r.right; ++col) {
            if (col > r.left)
                out += '\t';
            out += text(row, col);
        }
    }
    return out;
}

press_column details_counter::advance()
{
    // The press that goes from 32766 to 32767 still adds a column; the next one returns
    // full_notify and later ones full, until reset. Stopping there also keeps the 16-bit col_ from
    // overflowing.
    if (!full()) {
        ++col_;
        return press_column::added;
    }
    if (told_full_)
        return press_column::full;
    told_full_ = true;
    return press_column::full_notify;
}

void details_counter::reset()
{
    col_ = 1;
    told_full_ = false;
}

void load_details(details_table& t, int details_col)
{
    // Columns run from 0 to details_col + 1: labels, units, results, then the spare one. With
    // details_col 1 that makes 3 columns and no result yet.
    t.set_column_count(details_col + 2);
    t.set_row_height_pt(0, header_row_pt);
    t.set_current_col(0);
    t.set_column_width_pt(0, label_column_pt);
    for (int row = 1; row < details_table::rows; ++row) {
        t.set_current_row(row);
        t.set_current_text(details_labels[static_cast<std::size_t>(row)]);
    }
    t.set_current_col(1);
    t.set_column_alignment(1, cell_align::right_top);
    t.set_word_wrap(true);
    for (int row = 1; row < details_table::rows; ++row) {
        t.set_current_row(row);
        t.set_current_text(details_units[static_cast<std::size_t>(row)]);
    }
}

void clear_details(details_table& t, details_counter& counter)
{
    // load_details writes no text in row 0, so old texts there are removed only by this call. The
    // counter is reset before its value sets the new width.
    t.clear_texts();
    counter.reset();
    load_details(t, counter.value());
}

void select_all_details(details_table& t)
{
    // This must come first, as set_current pulls the corner back onto the current cell.
    t.set_current({0, 0});
    t.set_selection_corner({details_table::rows - 1, t.column_count() - 2});
}

void widen_for_press(details_table& t, int details_col)
{
    // Widening comes first because set_header_alignment ignores a column the table does not have.
    t.set_column_count(details_col + 2);
    t.set_header_alignment(details_col, cell_align::right_top);
}

void write_details_column(details_table& t, int col,
                          const std::vector<std::pair<int, std::string>>& cells)
{
    // The column must already exist: clamp would send texts meant for one beyond the table to its
    // last column.
    t.set_current_col(col);
    for (const auto& [row, text] : cells) {
        t.set_current_row(row);
        t.set_current_text(text);
    }
}

} // namespace vapomir
