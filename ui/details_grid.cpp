#include "ui/details_grid.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "core/models/details_table.h"
#include "ui/table_model.h"
#include "ui/twips.h"

namespace vapomir::ui {

namespace {

void pin_scroll_bar(QScrollBar* bar)
{
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [bar](int value) {
        if (value != 0)
            bar->setValue(0);
    });
}

// Length of the fixed band: the first `fixed` sections of the header.
int band_length(const QHeaderView* h, int fixed)
{
    int length = 0;
    for (int i = 0; i < std::min(fixed, h->count()); ++i)
        length += h->sectionSize(i);
    return length;
}

// How many sections, counting back from `last` to the end of the band, fit whole into
// `room` pixels; at least one, so that a cell wider than the room can still be reached.
// Stops at the first that does not fit: the cost is that of the cells on screen.
int sections_fitting(const QHeaderView* h, int fixed, int last, int room)
{
    int count = 0;
    for (int i = last, used = 0; i >= fixed; --i) {
        used += h->sectionSize(i);
        if (used > room)
            break;
        ++count;
    }
    return std::max(count, 1);
}

// Scroll value k shows section fixed + k first; the largest value still shows the last one.
void set_band_range(QScrollBar* bar, const QHeaderView* h, int fixed, int room)
{
    const int scrolled = std::max(h->count() - fixed, 0);
    const int fit = sections_fitting(h, fixed, h->count() - 1, room);
    bar->setRange(0, std::max(scrolled - fit, 0));
    bar->setPageStep(fit);
    bar->setSingleStep(1);
}

// The header offset that puts section fixed + value right after the fixed band.
int band_offset(const QHeaderView* h, int fixed, int value)
{
    if (h->count() <= fixed)
        return 0;
    const int first = std::min(fixed + value, h->count() - 1);
    return h->sectionPosition(first) - h->sectionPosition(fixed);
}

int value_showing(const QScrollBar* bar, const QHeaderView* h, int fixed, int room, int section)
{
    if (section < fixed || section >= h->count())
        return bar->value(); // fixed cells are always in view
    if (section - fixed < bar->value())
        return section - fixed;
    const int fit = sections_fitting(h, fixed, section, room);
    return std::max(bar->value(), section - fixed - fit + 1);
}

} // namespace

// ---- band_scrolled_view ---------------------------------------------------

band_scrolled_view::band_scrolled_view(int fixed_rows, int fixed_columns, QWidget* parent)
    : QTableView(parent), fixed_rows_(fixed_rows), fixed_columns_(fixed_columns)
{
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    // The table view moves its offset to its own idea of the first column when columns
    // come or go; these run after it and put the band's offset back.
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this,
            &band_scrolled_view::apply_offsets);
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this,
            &band_scrolled_view::apply_offsets);
}

int band_scrolled_view::fixed_width() const
{
    return band_length(horizontalHeader(), fixed_columns_);
}

int band_scrolled_view::fixed_height() const
{
    return band_length(verticalHeader(), fixed_rows_);
}

int band_scrolled_view::value_showing_column(int col) const
{
    return value_showing(horizontalScrollBar(), horizontalHeader(), fixed_columns_,
                         viewport()->width() - fixed_width(), col);
}

int band_scrolled_view::value_showing_row(int row) const
{
    return value_showing(verticalScrollBar(), verticalHeader(), fixed_rows_,
                         viewport()->height() - fixed_height(), row);
}

void band_scrolled_view::updateGeometries()
{
    QTableView::updateGeometries();
    set_band_range(horizontalScrollBar(), horizontalHeader(), fixed_columns_,
                   viewport()->width() - fixed_width());
    set_band_range(verticalScrollBar(), verticalHeader(), fixed_rows_,
                   viewport()->height() - fixed_height());
    apply_offsets();
}

void band_scrolled_view::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    apply_offsets();
}

void band_scrolled_view::apply_offsets()
{
    QHeaderView* across = horizontalHeader();
    QHeaderView* down = verticalHeader();
    const int x = band_offset(across, fixed_columns_, horizontalScrollBar()->value());
    const int y = band_offset(down, fixed_rows_, verticalScrollBar()->value());
    if (x == across->offset() && y == down->offset())
        return;
    across->setOffset(x);
    down->setOffset(y);
    viewport()->update();
}

// ---- details_grid ---------------------------------------------------------

details_grid::details_grid(details_item_model* model, QWidget* parent)
    : band_scrolled_view(1, 2, parent), model_(model)
{
    setModel(model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(ContiguousSelection);
    setEditTriggers(NoEditTriggers);
    setCornerButtonEnabled(false);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setDefaultSectionSize(100);
    setWordWrap(model->table().word_wrap());
    add_overlays();
    follow_model();
    apply_sizes();
    sync_from_table();
}

// The three overlays scroll with the table along their free direction only.
void details_grid::add_overlays()
{
    frozen_columns_ = make_overlay("details_fixed_columns");
    frozen_row_ = make_overlay("details_fixed_row");
    frozen_corner_ = make_overlay("details_fixed_corner");
    viewport()->lower();
    frozen_columns_->raise();
    frozen_row_->raise();
    frozen_corner_->raise();

    connect(verticalScrollBar(), &QScrollBar::valueChanged,
            frozen_columns_->verticalScrollBar(), &QScrollBar::setValue);
    connect(frozen_columns_->verticalScrollBar(), &QScrollBar::valueChanged,
            verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged,
            frozen_row_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(frozen_row_->horizontalScrollBar(), &QScrollBar::valueChanged,
            horizontalScrollBar(), &QScrollBar::setValue);

    // The fixed parts never scroll along their fixed direction, whatever asks them to.
    pin_scroll_bar(frozen_columns_->horizontalScrollBar());
    pin_scroll_bar(frozen_row_->verticalScrollBar());
    pin_scroll_bar(frozen_corner_->horizontalScrollBar());
    pin_scroll_bar(frozen_corner_->verticalScrollBar());
}

// The table's changes reach the grid, and the user's selection reaches the table.
void details_grid::follow_model()
{
    connect(model_, &details_item_model::table_layout_changed, this, &details_grid::apply_sizes);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { fit_texts(from, to); });
    connect(model_, &details_item_model::table_selection_changed, this,
            &details_grid::sync_from_table);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &details_grid::sync_to_table);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &details_grid::sync_to_table);
}

QTableView* details_grid::make_overlay(const char* name)
{
    auto* v = new band_scrolled_view(1, 2, this);
    v->setObjectName(name);
    v->setModel(model());
    v->setSelectionModel(selectionModel());
    v->setFocusPolicy(Qt::NoFocus);
    v->setFrameStyle(QFrame::NoFrame);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setSelectionMode(ContiguousSelection);
    v->setEditTriggers(NoEditTriggers);
    v->setAutoScroll(false);
    v->setWordWrap(wordWrap());
    v->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    v->show();
    return v;
}

// The table keeps its row heights and column widths in points, as a spreadsheet does.
void details_grid::apply_sizes()
{
    const details_table& t = model_->table();
    for (QTableView* v : {static_cast<QTableView*>(this), frozen_columns_, frozen_row_, frozen_corner_}) {
        for (const auto& [row, pt] : t.row_heights_pt())
            v->setRowHeight(row, points_to_px(pt));
        for (const auto& [col, pt] : t.column_widths_pt())
            v->setColumnWidth(col, points_to_px(pt));
        v->setWordWrap(t.word_wrap());
    }
    if (model_->columnCount() > 0)
        fit_texts(model_->index(0, 0), model_->index(details_table::rows - 1, model_->columnCount() - 1));
    place_overlays();
}

// The layout's sizes were drawn for the usual font; with a larger one the label and unit
// columns widen and the header row deepens, so that no label is elided and no method name
// cut. Only the cells that changed are measured, and the band only ever grows until the
// layout is applied afresh.
void details_grid::fit_texts(const QModelIndex& from, const QModelIndex& to)
{
    // A value cell is measured by nobody: most changes end here, once per cell a press writes.
    if (from.column() > 1 && from.row() != 0)
        return;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    auto grow = [](int& size, qreal needed) { size = std::max(size, int(std::ceil(needed))); };
    if (from.column() <= 1) {
        const QFontMetricsF fm(font());
        for (int col = from.column(); col <= std::min(to.column(), 1); ++col) {
            int width = columnWidth(col);
            for (int row = std::max(from.row(), 1); row <= to.row(); ++row)
                grow(width, fm.horizontalAdvance(text_at(row, col)) + 2 * margin + 1);
            if (width != columnWidth(col))
                for (QTableView* v : {static_cast<QTableView*>(this), frozen_columns_, frozen_row_, frozen_corner_})
                    v->setColumnWidth(col, width);
        }
    }
    if (from.row() != 0)
        return;
    int height = rowHeight(0);
    for (int col = std::max(from.column(), 2); col <= to.column(); ++col) {
        widen_for_header_words(col, margin);
        grow(height, header_height(text_at(0, col), columnWidth(col) - 1 - 2 * margin));
    }
    if (height != rowHeight(0))
        for (QTableView* v : {static_cast<QTableView*>(this), frozen_columns_, frozen_row_, frozen_corner_})
            v->setRowHeight(0, height);
}

// A header wraps between words only: a column is widened so that its longest word
// ("Penman-Monteith") fits whole, beside the grid line.
void details_grid::widen_for_header_words(int col, int margin)
{
    const QString header = text_at(0, col);
    if (header.isEmpty())
        return;
    if (measured_font_ != font()) {
        header_heights_.clear();
        header_widths_.clear();
        measured_font_ = font();
    }
    // Every press writes one of a few method names: each is measured once.
    auto it = header_widths_.constFind(header);
    if (it == header_widths_.cend()) {
        const QFontMetricsF fm(font());
        qreal widest = 0;
        for (const QString& word : header.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        it = header_widths_.insert(header, int(std::ceil(widest)));
    }
    const int needed = *it + 2 * margin + 1;
    if (needed > columnWidth(col))
        for (QTableView* v : {static_cast<QTableView*>(this), frozen_columns_, frozen_row_, frozen_corner_})
            v->setColumnWidth(col, needed);
}

QString details_grid::text_at(int row, int col) const
{
    return model_->index(row, col).data().toString();
}

// Every press writes one of a few method names into a header of the same width, so each
// wrapped height is measured once for the grid's font.
int details_grid::header_height(const QString& text, int width)
{
    if (measured_font_ != font()) {
        header_heights_.clear();
        header_widths_.clear();
        measured_font_ = font();
    }
    const QString key = QString::number(width) + QLatin1Char('|') + text;
    if (const auto it = header_heights_.constFind(key); it != header_heights_.cend())
        return *it;
    const QRectF line(0, 0, width, 1e6);
    const int height = int(std::ceil(QFontMetricsF(font()).boundingRect(line, Qt::TextWordWrap, text).height() + 1));
    header_heights_.insert(key, height);
    return height;
}

void details_grid::place_overlays()
{
    if (!frozen_corner_)
        return; // still being built
    const QRect vp = viewport()->geometry();
    const int w = std::min(fixed_width(), vp.width());
    const int h = std::min(fixed_height(), vp.height());
    frozen_columns_->setGeometry(vp.x(), vp.y(), w, vp.height());
    frozen_row_->setGeometry(vp.x(), vp.y(), vp.width(), h);
    frozen_corner_->setGeometry(vp.x(), vp.y(), w, h);
    frozen_columns_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    frozen_row_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void details_grid::updateGeometries()
{
    band_scrolled_view::updateGeometries();
    place_overlays();
}

// Scrolls only the moving part, by whole columns and rows: a cell under the fixed row or
// columns is brought out from under them; a fixed cell is always in view.
void details_grid::scrollTo(const QModelIndex& index, ScrollHint)
{
    if (!index.isValid())
        return;
    horizontalScrollBar()->setValue(value_showing_column(index.column()));
    verticalScrollBar()->setValue(value_showing_row(index.row()));
}

void details_grid::show_first_row()
{
    verticalScrollBar()->setValue(0);
}

void details_grid::sync_from_table()
{
    if (syncing_)
        return;
    const QScopedValueRollback guard(syncing_, true);
    const details_table& t = model_->table();
    if (t.column_count() == 0)
        return;
    const grid_cell c = t.current();
    const grid_rect r = t.selection();
    QItemSelectionModel* sm = selectionModel();
    sm->setCurrentIndex(model_->index(c.row, c.col), QItemSelectionModel::NoUpdate);
    sm->select(QItemSelection(model_->index(r.top, r.left), model_->index(r.bottom, r.right)),
               QItemSelectionModel::ClearAndSelect);
}

// The user clicked or dragged: the table's current cell is where the selection started,
// its second corner where the pointer is now.
void details_grid::sync_to_table()
{
    if (syncing_)
        return;
    const QScopedValueRollback guard(syncing_, true);
    details_table& t = model_->table();
    const QModelIndex cur = selectionModel()->currentIndex();
    if (!cur.isValid())
        return;
    const QItemSelection sel = selectionModel()->selection();
    if (sel.isEmpty()) {
        t.set_current({cur.row(), cur.column()});
        return;
    }
    int top = sel.first().top(), left = sel.first().left();
    int bottom = sel.first().bottom(), right = sel.first().right();
    for (const QItemSelectionRange& range : sel) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    const bool on_corner = (cur.row() == top || cur.row() == bottom) &&
                           (cur.column() == left || cur.column() == right);
    if (!on_corner) {
        t.set_current({top, left});
        t.set_selection_corner({bottom, right});
        return;
    }
    t.set_current({cur.row() == top ? bottom : top, cur.column() == left ? right : left});
    t.set_selection_corner({cur.row(), cur.column()});
}

} // namespace vapomir::ui
