#pragma once
// The details window: one column per press of "Calculate", with hide, clear, select all
// and copy. The table itself lives in details_table (window-free); this only shows it.
#include <QMainWindow>
#include <QPointer>
#include <QTableView>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/details_table.h"

class QPushButton;
class QAction;

namespace vapomir {

class details_item_model;

// A table view with a fixed band of leading rows and columns that scrolls the other cells
// by whole rows and columns, like frozen panes in a spreadsheet: scroll value k puts
// row (or column) fixed + k right after the band, so no cell is ever half hidden under it.
// The band itself is drawn by whatever covers it (see details_grid).
class band_scrolled_view : public QTableView {
public:
    band_scrolled_view(int fixed_rows, int fixed_columns, QWidget* parent = nullptr);

    int fixed_width() const;
    int fixed_height() const;
    // The scroll values that show this column or row whole: the current one if it already does.
    int value_showing_column(int col) const;
    int value_showing_row(int row) const;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void apply_offsets();

    int fixed_rows_;
    int fixed_columns_;
};

// A table view whose row 0 and columns 0 and 1 stay in place while the rest scrolls.
// Three overlay views share the model and the selection model with this one and cover
// the fixed parts, so the current cell and the selection look the same everywhere.
class details_grid : public band_scrolled_view {
    Q_OBJECT
public:
    explicit details_grid(details_item_model* model, QWidget* parent = nullptr);

    QTableView* frozen_columns() const { return left_; }
    QTableView* frozen_row() const { return top_; }
    QTableView* frozen_corner() const { return corner_; }
    // Scrolls so that row 1 is the first row below the header.
    void show_first_row();
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;

private:
    QTableView* make_overlay(const char* name);
    void apply_sizes();
    void fit_texts(const QModelIndex& from, const QModelIndex& to);
    void place_overlays();
    void sync_from_table();
    void sync_to_table();

    details_item_model* model_;
    QTableView* left_ = nullptr;
    QTableView* top_ = nullptr;
    QTableView* corner_ = nullptr;
    bool syncing_ = false;
};

class details_form : public QMainWindow {
    Q_OBJECT
public:
    // The counter is shared with the main window's side: it outlives this window.
    explicit details_form(std::shared_ptr<details_counter> counter, QWidget* parent = nullptr);

    details_table& table();
    details_grid* grid() const { return grid_; }

    void clear_table();     // "&Clear"
    void select_all();      // Select > All
    void copy_selection();  // Edit > Copy

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menus();
    void build_controls();
    void place_controls(QSize client);

    std::shared_ptr<details_counter> counter_;
    details_item_model* model_;
    details_grid* grid_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* hide_ = nullptr;
};

// Owns `details_col` and the details window for the main window. Per press of "Calculate":
//   1. begin_press() before any validation: raises details_col, creates the window
//      (hidden, loaded with the raised counter) if it does not exist, and widens the table.
//      `full_notify` means the counter is at 32,767: show details_full_message once;
//      the calculation still runs and shows its caption, only the table is not written.
//   2. on a completed result: write_column(details_cells(in, result)).
// The "&Details" button calls show_window().
class details_controller : public QObject {
    Q_OBJECT
public:
    explicit details_controller(QObject* parent = nullptr);
    // A hidden window goes with the controller; a shown one stays until the user closes it.
    ~details_controller() override;

    int details_col() const { return counter_->value(); }
    details_counter& counter() { return *counter_; }

    press_column begin_press();
    void write_column(const std::vector<std::pair<int, std::string>>& cells);
    void show_window();

    details_form* window() const { return form_; }  // null until created or after its close box
    details_form* ensure_window();

private:
    std::shared_ptr<details_counter> counter_ = std::make_shared<details_counter>();
    QPointer<details_form> form_;
    bool last_press_added_ = false;
};

} // namespace vapomir
