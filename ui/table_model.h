#pragma once
// Qt face of the details table: the grid views read the window-free table through it,
// and every change of the table reaches the views as the smallest matching signal.
#include <QAbstractTableModel>

#include "core/models/details_table.h"

namespace vapomir::ui {

class details_item_model : public QAbstractTableModel, private details_table_observer {
    Q_OBJECT
public:
    explicit details_item_model(QObject* parent = nullptr);
    ~details_item_model() override;

    // Change the table through this reference; the views follow.
    details_table& table() { return table_; }
    const details_table& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static bool is_fixed(int row, int col) { return row == 0 || col < 2; }

signals:
    void table_layout_changed();
    void table_selection_changed();

private:
    void columns_about_to_change(int old_count, int new_count) override;
    void columns_changed(int old_count, int new_count) override;
    void cell_changed(int row, int col) override;
    void all_texts_cleared() override;
    void layout_changed() override;
    void selection_changed() override;
    Qt::Alignment alignment(int row, int col) const;

    details_table table_;
};

} // namespace vapomir::ui
