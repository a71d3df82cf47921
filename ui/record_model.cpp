/*
 * Feeds a table view from one shared computed record that is only read here. Setting a record
 * swaps the pointer inside a model reset; after that, counts, cells and headers come straight from
 * its table, with no copy kept. Without a record both counts are zero. Copying the selection asks
 * the view's own indexes for their text, so it follows whatever model the view shows.
 */
#include "ui/record_model.h"

#include <QBrush>
#include <QColor>
#include <QItemSelectionModel>
#include <QTableView>
#include <charconv>
#include <map>
#include <set>

namespace vapomir::ui {

record_model::record_model(QObject* parent) : QAbstractTableModel(parent) {}

void record_model::set_record(std::shared_ptr<const computed_record> record)
{
    // Views drop their old indexes on a reset, so the pointer has to change between the two calls:
    // an old index could lie past the end of a shorter table.
    beginResetModel();
    record_ = std::move(record);
    endResetModel();
}

int record_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !record_ ? 0 : static_cast<int>(record_->table.rows());
}

int record_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !record_ ? 0 : static_cast<int>(record_->table.columns());
}

bool record_model::refused(int row) const
{
    // Does not check for a record; data() has already returned when there is none.
    return record_->table.refused(std::size_t(row));
}

QVariant record_model::data(const QModelIndex& index, int role) const
{
    if (!record_ || !index.isValid())
        return {};
    const auto text = record_->table.cell(std::size_t(index.row()), std::size_t(index.column()));
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    case sort_role: {
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole cell must parse: "2023-07-10" reads as 2023 but stops at the dash, so it stays
        // text, as an empty cell does.
        if (ec == std::errc{} && ptr == text.data() + text.size())
            return value;
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case Qt::BackgroundRole:
        return refused(index.row()) ? QVariant(QBrush(QColor(255, 221, 214))) : QVariant();
    case Qt::ToolTipRole: {
        if (!refused(index.row()))
            return {};
        const auto reason = record_->table.reason(std::size_t(index.row()));
        return QString::fromUtf8(reason.data(), qsizetype(reason.size()));
    }
    default:
        return {};
    }
}

QVariant record_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !record_)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return QString::fromStdString(record_->table.header()[std::size_t(section)]);
}

QString selection_as_text(const QTableView& view)
{
#ifdef Q_OS_WIN
    const QString line_end = QStringLiteral("\r\n");
#else
    const QString line_end = QStringLiteral("\n");
#endif
    const QModelIndexList selected = view.selectionModel() ? view.selectionModel()->selectedIndexes() : QModelIndexList{};
    std::map<int, std::map<int, QString>> cells; // view row → view column → text
    std::set<int> columns;
    for (const QModelIndex& index : selected) {
        cells[index.row()][index.column()] = index.data().toString();
        columns.insert(index.column());
    }
    QString text;
    for (const auto& [row, by_column] : cells) {
        QStringList fields;
        // Each row runs through every column selected anywhere, which keeps the columns aligned.
        // With row 2 column 0 and row 5 column 3 selected, each line has two fields, one of them
        // empty.
        for (const int column : columns) {
            const auto found = by_column.find(column);
            fields << (found == by_column.end() ? QString() : found->second);
        }
        text += fields.join(QLatin1Char('\t')) + line_end;
    }
    return text;
}

} // namespace vapomir::ui
