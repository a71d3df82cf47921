#pragma once
// The details window: one column per press of "Calculate", with hide, clear, select all
// and copy. The table itself lives in details_table (window-free); this only shows it.
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/details_table.h"
#include "ui/details_grid.h"

class QPushButton;
class QAction;

namespace vapomir::ui {

class details_item_model;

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
    QPushButton* clear_button_ = nullptr;
    QPushButton* hide_button_ = nullptr;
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

} // namespace vapomir::ui
