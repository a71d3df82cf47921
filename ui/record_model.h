#pragma once
// The station record's rows for a table view: every output column of the batch run,
// refused rows shaded with their reason as the tooltip, numbers sorted as numbers.
#include <QAbstractTableModel>
#include <memory>
#include <optional>

#include "station/record_table.h"

class QTableView;

namespace vapomir::ui {

// The computed record shared by the views: the run's status and notices, its rows, its
// series, and how it was run, so that saving runs it again the same way.
struct computed_record {
    files::record_run run;
    files::output_table table;
    files::record_series series;
    files::run_options options;
    std::optional<files::hourly_run_options> hours;
};

class record_model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit record_model(QObject* parent = nullptr);
    void set_record(std::shared_ptr<const computed_record> record);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The role a sort proxy reads: the cell's number when it is one, else its text.
    static constexpr int sort_role = Qt::UserRole + 1;

private:
    bool refused(int row) const;
    std::shared_ptr<const computed_record> record_;
};

// The selected cells of `view` as tab-separated text, rows in the view's order and
// separated by the platform's line end.
QString selection_as_text(const QTableView& view);

} // namespace vapomir::ui
