/*
 * Presents a details table to Qt views as a flat, read-only grid and turns the table's observer
 * callbacks into model signals. Views pull text, alignment and background through data(), which
 * reads the table afresh on each call. Column changes come as a pair of callbacks around the
 * change, because Qt needs the begin call before the count moves and the matching end call after
 * it.
 */
#include "ui/table_model.h"

#include <QColor>

namespace vapomir::ui {

namespace {
const QColor fixed_cell_colour(224, 224, 224);

bool looks_numeric(const std::string& s)
{
    bool ok = false;
    QString::fromStdString(s).toDouble(&ok);
    return ok;
}
} // namespace

details_item_model::details_item_model(QObject* parent) : QAbstractTableModel(parent)
{
    table_.set_observer(this);
}

details_item_model::~details_item_model()
{
    // The member table outlives this body, so it is detached first and cannot call back into a
    // half-destroyed model.
    table_.set_observer(nullptr);
}

int details_item_model::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : details_table::rows;
}

int details_item_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.column_count();
}

Qt::Alignment details_item_model::alignment(int row, int col) const
{
    const cell_align a = row == 0 ? table_.header_alignment(col) : table_.column_alignment(col);
    if (a == cell_align::right_top)
        return Qt::AlignRight | Qt::AlignTop;
    // "General": numbers to the right, words to the left, as in a spreadsheet.
    if (looks_numeric(table_.text(row, col)))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant details_item_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(table_.text(row, col));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(row, col));
    case Qt::BackgroundRole:
        return is_fixed(row, col) ? QVariant(fixed_cell_colour) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags details_item_model::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void details_item_model::columns_about_to_change(int old_count, int new_count)
{
    // Columns come and go at the right end: 5 to 8 inserts 5 to 7, and 8 to 5 removes the same
    // range.
    if (new_count > old_count)
        beginInsertColumns({}, old_count, new_count - 1);
    else
        beginRemoveColumns({}, new_count, old_count - 1);
}

void details_item_model::columns_changed(int old_count, int new_count)
{
    if (new_count > old_count)
        endInsertColumns();
    else
        endRemoveColumns();
}

void details_item_model::cell_changed(int row, int col)
{
    const QModelIndex i = index(row, col);
    // Alignment goes with the text, since a word replaced by a number can switch sides.
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::TextAlignmentRole});
}

void details_item_model::all_texts_cleared()
{
    // With no columns there is no bottom-right cell to name.
    if (table_.column_count() > 0)
        emit dataChanged(index(0, 0), index(details_table::rows - 1, table_.column_count() - 1));
}

void details_item_model::layout_changed()
{
    emit table_layout_changed();
}

void details_item_model::selection_changed()
{
    emit table_selection_changed();
}

} // namespace vapomir::ui
