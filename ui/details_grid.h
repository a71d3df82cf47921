#pragma once
// The details table on screen: a grid whose header row and label columns stay in place,
// like frozen panes in a spreadsheet, while the result columns scroll.
#include <QFont>
#include <QHash>
#include <QString>
#include <QTableView>

namespace vapomir::ui {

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

    QTableView* frozen_columns() const { return frozen_columns_; }
    QTableView* frozen_row() const { return frozen_row_; }
    QTableView* frozen_corner() const { return frozen_corner_; }
    // Scrolls so that row 1 is the first row below the header.
    void show_first_row();
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;

private:
    void add_overlays();
    void follow_model();
    QTableView* make_overlay(const char* name);
    void apply_sizes();
    void fit_texts(const QModelIndex& from, const QModelIndex& to);
    QString text_at(int row, int col) const;
    int header_height(const QString& text, int width);
    void widen_for_header_words(int col, int margin);
    void place_overlays();
    void sync_from_table();
    void sync_to_table();

    details_item_model* model_;
    QTableView* frozen_columns_ = nullptr;
    QTableView* frozen_row_ = nullptr;
    QTableView* frozen_corner_ = nullptr;
    bool syncing_ = false;
    QFont measured_font_;
    QHash<QString, int> header_heights_; // by "width|text", for measured_font_
    QHash<QString, int> header_widths_;  // widest word of a header, by its text, for measured_font_
};

} // namespace vapomir::ui
