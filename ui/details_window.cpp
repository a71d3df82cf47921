/*
 * Shows the details table in its own window and carries each calculation into it. The controller
 * raises a counter shared with the window, creates the window on demand, and later has the result
 * written into the column the counter names. The window's commands act on the model's table, and
 * the grid follows through the model's signals. A press must therefore begin before its column is
 * written, and the column must be written before the next press begins.
 */
#include "ui/details_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>

#include "ui/table_model.h"

namespace vapomir::ui {

namespace {

const QColor details_background(255, 255, 192);

} // namespace

// ---- details_form ---------------------------------------------------------

details_form::details_form(std::shared_ptr<details_counter> counter, QWidget* parent)
    : QMainWindow(parent), counter_(std::move(counter)), model_(new details_item_model(this))
{
    setObjectName("details_form");
    setWindowTitle("Reference ET - details");
    // Closing destroys the window and its model, while "&Hide" keeps both.
    setAttribute(Qt::WA_DeleteOnClose);
    // The table is filled before build_controls() because the grid's constructor reads its sizes,
    // word wrap and selection.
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
    // No layout manages the children, so the form watches this widget's resizes and places them
    // itself.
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

    clear_button_ = new QPushButton("&Clear", client);
    clear_button_->setObjectName("Command2");
    connect(clear_button_, &QPushButton::clicked, this, &details_form::clear_table);

    hide_button_ = new QPushButton("&Hide", client);
    hide_button_->setObjectName("Command1");
    connect(hide_button_, &QPushButton::clicked, this, &QWidget::hide);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape goes through the button's click, so it hides the window and never closes it.
    connect(esc, &QShortcut::activated, hide_button_, &QPushButton::click);
    place_controls(client->size());
    grid_->setFocus();
}

// At the layout's size: grid 32, 24, 729 x 481; "&Clear" 608, 512 and "&Hide" 688, 512,
// each 65 x 33. A larger client area widens and deepens the grid by as much.
void details_form::place_controls(QSize client)
{
    // A client of 863 x 652 gives 100 for both: the grid becomes 829 x 581 and "&Clear" moves to
    // 708, 612.
    const int grow_x = client.width() - 763;
    const int grow_y = client.height() - 552;
    grid_->setGeometry(32, 24, 729 + grow_x, 481 + grow_y);
    clear_button_->setGeometry(608 + grow_x, 512 + grow_y, 65, 33);
    hide_button_->setGeometry(688 + grow_x, 512 + grow_y, 65, 33);
}

bool details_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        place_controls(static_cast<QResizeEvent*>(event)->size());
    // The resize is only observed: the base class's answer is returned, so the client still gets
    // its event.
    return QMainWindow::eventFilter(watched, event);
}

void details_form::clear_table()
{
    clear_details(model_->table(), *counter_);
}

void details_form::select_all()
{
    // Painting is held so that the new selection and the scroll back to the top appear as one
    // change.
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
    // A window the user has closed has already set form_ to null, so it isn't deleted twice.
    if (form_ && !form_->isVisible())
        delete form_.data();
}

details_form* details_controller::ensure_window()
{
    // The window gets no parent, so neither the main window nor the controller owns it through Qt.
    // After a close, the next call builds a new one from the counter.
    if (!form_)
        form_ = new details_form(counter_);
    return form_;
}

press_column details_controller::begin_press()
{
    // The counter moves first, since a window created on the next line loads itself from its
    // value.
    const press_column outcome = counter_->advance();
    details_form* form = ensure_window();
    // Kept for write_column(), which runs later and has no other way to know whether this press
    // got a column.
    last_press_added_ = outcome == press_column::added;
    if (last_press_added_)
        widen_for_press(form->table(), counter_->value());
    return outcome;
}

void details_controller::write_column(const std::vector<std::pair<int, std::string>>& cells)
{
    if (!last_press_added_)
        return; // the table is full: the caption shows the result, the table keeps its columns
    // If the window was closed since begin_press(), this builds it again before the cells are
    // written.
    details_form* form = ensure_window();
    write_details_column(form->table(), counter_->value(), cells);
    // Moves only as far as the current cell needs; with no current cell the scroll position stays.
    form->grid()->scrollTo(form->grid()->currentIndex());
}

void details_controller::show_window()
{
    details_form* form = ensure_window();
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace vapomir::ui
