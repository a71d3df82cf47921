#include "ui/details_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "ui/table_model.h"

namespace vapomir {

namespace {

// Sizes are given in points; the layout is drawn at 96 pixels per inch.
int points_to_pixels(int pt)
{
    return qRound(pt * 96.0 / 72.0);
}

const QColor details_background(255, 255, 192);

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

    left_ = make_overlay("details_fixed_columns");
    top_ = make_overlay("details_fixed_row");
    corner_ = make_overlay("details_fixed_corner");
    viewport()->lower();
    left_->raise();
    top_->raise();
    corner_->raise();

    connect(verticalScrollBar(), &QScrollBar::valueChanged,
            left_->verticalScrollBar(), &QScrollBar::setValue);
    connect(left_->verticalScrollBar(), &QScrollBar::valueChanged,
            verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged,
            top_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(top_->horizontalScrollBar(), &QScrollBar::valueChanged,
            horizontalScrollBar(), &QScrollBar::setValue);

    // The fixed parts never scroll along their fixed direction, whatever asks them to.
    pin_scroll_bar(left_->horizontalScrollBar());
    pin_scroll_bar(top_->verticalScrollBar());
    pin_scroll_bar(corner_->horizontalScrollBar());
    pin_scroll_bar(corner_->verticalScrollBar());

    connect(model, &details_item_model::table_layout_changed, this, &details_grid::apply_sizes);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { fit_texts(from, to); });
    connect(model, &details_item_model::table_selection_changed, this,
            &details_grid::sync_from_table);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &details_grid::sync_to_table);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &details_grid::sync_to_table);
    apply_sizes();
    sync_from_table();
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

void details_grid::apply_sizes()
{
    const details_table& t = model_->table();
    for (QTableView* v : {static_cast<QTableView*>(this), left_, top_, corner_}) {
        for (const auto& [row, pt] : t.row_heights_pt())
            v->setRowHeight(row, points_to_pixels(pt));
        for (const auto& [col, pt] : t.column_widths_pt())
            v->setColumnWidth(col, points_to_pixels(pt));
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
    const QFontMetricsF fm(font());
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    auto text = [this](int row, int col) { return model_->index(row, col).data().toString(); };
    auto grow = [](int& size, qreal needed) { size = std::max(size, int(std::ceil(needed))); };
    for (int col = from.column(); col <= std::min(to.column(), 1); ++col) {
        int width = columnWidth(col);
        for (int row = std::max(from.row(), 1); row <= to.row(); ++row)
            grow(width, fm.horizontalAdvance(text(row, col)) + 2 * margin + 1);
        if (width != columnWidth(col))
            for (QTableView* v : {static_cast<QTableView*>(this), left_, top_, corner_})
                v->setColumnWidth(col, width);
    }
    if (from.row() != 0)
        return;
    int height = rowHeight(0);
    for (int col = std::max(from.column(), 2); col <= to.column(); ++col) {
        const QRectF line(0, 0, columnWidth(col) - 1 - 2 * margin, 1e6);
        grow(height, fm.boundingRect(line, Qt::TextWordWrap, text(0, col)).height() + 1);
    }
    if (height != rowHeight(0))
        for (QTableView* v : {static_cast<QTableView*>(this), left_, top_, corner_})
            v->setRowHeight(0, height);
}

void details_grid::place_overlays()
{
    if (!corner_)
        return; // still being built
    const QRect vp = viewport()->geometry();
    const int w = std::min(fixed_width(), vp.width());
    const int h = std::min(fixed_height(), vp.height());
    left_->setGeometry(vp.x(), vp.y(), w, vp.height());
    top_->setGeometry(vp.x(), vp.y(), vp.width(), h);
    corner_->setGeometry(vp.x(), vp.y(), w, h);
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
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

// ---- details_form ---------------------------------------------------------

details_form::details_form(std::shared_ptr<details_counter> counter, QWidget* parent)
    : QMainWindow(parent), counter_(std::move(counter)), model_(new details_item_model(this))
{
    setObjectName("details_form");
    setWindowTitle("Reference ET - details");
    setAttribute(Qt::WA_DeleteOnClose);
    load_details(model_->table(), counter_->value());
    build_menus();
    build_controls();
}

details_table& details_form::table()
{
    return model_->table();
}

void details_form::build_menus()
{
    QMenu* select = menuBar()->addMenu("&Select");
    select->setObjectName("mnu_select");
    QAction* all = select->addAction("All", this, &details_form::select_all);
    all->setObjectName("mnu_select_all");

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("Mnu_edit");
    QAction* copy = edit->addAction("&Copy", this, &details_form::copy_selection);
    copy->setObjectName("mnu_copy");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
}

void details_form::build_controls()
{
    auto* client = new QWidget(this);
    // The layout's size is the smallest; a larger window gives the table the room, with
    // the buttons staying at the bottom right.
    client->setMinimumSize(763, 552);
    client->installEventFilter(this);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, details_background);
    client->setPalette(pal);
    setCentralWidget(client);

    grid_ = new details_grid(model_, client);
    grid_->setObjectName("details_grid");
    grid_->setAccessibleName("Details table");
    // Tab leaves the table for the buttons, so the window works from the keyboard;
    // the arrow keys move between cells.
    grid_->setTabKeyNavigation(false);

    clear_ = new QPushButton("&Clear", client);
    auto* clear = clear_;
    clear->setObjectName("Command2");
    connect(clear, &QPushButton::clicked, this, &details_form::clear_table);

    hide_ = new QPushButton("&Hide", client);
    auto* hide_button = hide_;
    hide_button->setObjectName("Command1");
    connect(hide_button, &QPushButton::clicked, this, &QWidget::hide);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, hide_button, &QPushButton::click);
    place_controls(client->size());
    grid_->setFocus();
}

// At the layout's size: grid 32, 24, 729 x 481; "&Clear" 608, 512 and "&Hide" 688, 512,
// each 65 x 33. A larger client area widens and deepens the grid by as much.
void details_form::place_controls(QSize client)
{
    const int grow_x = client.width() - 763;
    const int grow_y = client.height() - 552;
    grid_->setGeometry(32, 24, 729 + grow_x, 481 + grow_y);
    clear_->setGeometry(608 + grow_x, 512 + grow_y, 65, 33);
    hide_->setGeometry(688 + grow_x, 512 + grow_y, 65, 33);
}

bool details_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        place_controls(static_cast<QResizeEvent*>(event)->size());
    return QMainWindow::eventFilter(watched, event);
}

void details_form::clear_table()
{
    clear_details(model_->table(), *counter_);
}

void details_form::select_all()
{
    grid_->setUpdatesEnabled(false);
    select_all_details(model_->table());
    grid_->show_first_row();
    grid_->setUpdatesEnabled(true);
}

void details_form::copy_selection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(model_->table().selection_text()));
}

// ---- details_controller ---------------------------------------------------

details_controller::details_controller(QObject* parent) : QObject(parent) {}

details_controller::~details_controller()
{
    if (form_ && !form_->isVisible())
        delete form_.data();
}

details_form* details_controller::ensure_window()
{
    if (!form_)
        form_ = new details_form(counter_);
    return form_;
}

press_column details_controller::begin_press()
{
    const press_column outcome = counter_->advance();
    details_form* form = ensure_window();
    last_press_added_ = outcome == press_column::added;
    if (last_press_added_)
        widen_for_press(form->table(), counter_->value());
    return outcome;
}

void details_controller::write_column(const std::vector<std::pair<int, std::string>>& cells)
{
    if (!last_press_added_)
        return; // the table is full: the caption shows the result, the table keeps its columns
    details_form* form = ensure_window();
    write_details_column(form->table(), counter_->value(), cells);
    form->grid()->scrollTo(form->grid()->currentIndex());
}

void details_controller::show_window()
{
    details_form* form = ensure_window();
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace vapomir
