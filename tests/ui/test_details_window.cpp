// The details window driven through its buttons, menus and keys: hide, Esc, clear,
// select all and copy to the real clipboard, the fixed row and columns, and its lifecycle.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "tests/details_test_cells.h"
#include "ui/details_window.h"

using namespace vapomir;
using namespace vapomir::test;
using namespace vapomir::ui;

// Drives a details_controller and the form it creates, then checks the table, the widget geometry
// and the clipboard. A press is begin_press, which takes the next column, followed by
// write_column, which fills it. Columns 0 and 1 hold the labels and units, results start at column
// 2, and one spare column follows the newest, so the grid has details_col() + 2 columns. The
// column counter belongs to the controller and outlives a closed form. QtTest runs init and
// cleanup around each test, so no count or window carries over, while the system clipboard is
// shared by them all.
class test_details_window : public QObject {
    Q_OBJECT

    std::unique_ptr<details_controller> details;

    // What the Calculate command does with the table on one press.
    void press(const cells* result)
    {
        // begin_press comes first because it creates the window if needed and moves on to the
        // column that write_column then fills. With a null result the column is still taken but
        // stays empty.
        details->begin_press();
        if (result)
            details->write_column(*result);
    }
    details_form* shown_window()
    {
        details->show_window();
        details_form* form = details->window();
        form->activateWindow();
        // Key and focus handling need an active window, and activation is asynchronous on many
        // platforms. The QtTest check macros leave with a bare return by default, which does not
        // fit a function returning a pointer, so a failed activation gives a warning here and the
        // test goes on.
        if (!QTest::qWaitForWindowActive(form))
            qWarning("details window did not become active");
        return form;
    }
    static QAction* action(details_form* form, const char* name)
    {
        // Gives null when the form has no such object name. Callers use the result unchecked, so
        // the names here must stay in step with those set in the form.
        return form->findChild<QAction*>(name);
    }
    static QPushButton* button(details_form* form, const char* name)
    {
        return form->findChild<QPushButton*>(name);
    }
    void copy_with_keys(details_form* form)
    {
        // Known text goes in first, so a copy that does nothing shows up as "stale" instead of
        // passing on what an earlier copy left behind.
        QGuiApplication::clipboard()->setText("stale");
        QTest::keyClick(form->grid(), Qt::Key_C, Qt::ControlModifier);
    }
    static QString clipboard_text() { return QGuiApplication::clipboard()->text(); }

private slots:
    // QtTest calls this before each test function and also before each data row, so the column
    // counter starts afresh every time.
    void init() { details = std::make_unique<details_controller>(); }
    void cleanup()
    {
        // The window is deleted while its controller still exists. A test may have closed the form
        // already or never made one, hence the check for null.
        if (details->window())
            delete details->window();
        details.reset();
    }

    void first_press_creates_the_window_hidden_with_four_columns()
    {
        // The controller alone makes no window; the first press does, and leaves it hidden until
        // show_window is called. Four columns are two fixed ones, the result in column 2 and the
        // spare.
        QVERIFY(!details->window());
        QCOMPARE(details->begin_press(), press_column::added);
        details_form* form = details->window();
        QVERIFY(form);
        QVERIFY(!form->isVisible());
        QCOMPARE(details->details_col(), 2);
        QCOMPARE(form->grid()->model()->columnCount(), 4);
        QCOMPARE(form->objectName(), QString("details_form"));
        QCOMPARE(form->windowTitle(), QString("Reference ET - details"));
    }

    // A larger window gives the table the room; the buttons keep to the bottom right.
    // The layout's size is the smallest the window takes.
    void grid_grows_with_the_window()
    {
        press(&hargreaves_cells);
        details_form* form = shown_window();
        const QSize start = form->size();
        // The step is added to the form's own size, which includes the menu bar, so the central
        // widget grows by the same 200 by 100: 763 + 200 = 963 and 552 + 100 = 652. The grid takes
        // all of that growth, while the buttons keep their size and move by it, 608 to 808 and 512
        // to 612.
        form->resize(start + QSize(200, 100));
        QTRY_COMPARE(form->centralWidget()->size(), QSize(963, 652));
        QCOMPARE(form->grid()->geometry(), QRect(32, 24, 929, 581));
        QCOMPARE(button(form, "Command2")->geometry(), QRect(808, 612, 65, 33));
        QCOMPARE(button(form, "Command1")->geometry(), QRect(888, 612, 65, 33));
        // Asks for less than the layout allows, so the window stops at its smallest size and the
        // grid is back at its starting geometry.
        form->resize(300, 200);
        QTRY_COMPARE(form->centralWidget()->size(), QSize(763, 552));
        QCOMPARE(form->grid()->geometry(), QRect(32, 24, 729, 481));
    }

    void layout_matches_the_window_plan()
    {
        // An empty press is enough to create the form. It is not shown in this test, so the
        // geometry below must already be in place before the first show.
        press(nullptr);
        details_form* form = details->window();
        QCOMPARE(form->centralWidget()->size(), QSize(763, 552));
        QCOMPARE(form->centralWidget()->palette().color(QPalette::Window), QColor(255, 255, 192));
        QCOMPARE(form->grid()->objectName(), QString("details_grid"));
        QCOMPARE(form->grid()->geometry(), QRect(32, 24, 729, 481));
        QCOMPARE(button(form, "Command2")->text(), QString("&Clear"));
        QCOMPARE(button(form, "Command2")->geometry(), QRect(608, 512, 65, 33));
        QCOMPARE(button(form, "Command1")->text(), QString("&Hide"));
        QCOMPARE(button(form, "Command1")->geometry(), QRect(688, 512, 65, 33));
        const QList<QAction*> menus = form->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString("&Select"));
        QCOMPARE(menus[1]->text(), QString("&Edit"));
        QCOMPARE(action(form, "mnu_select_all")->text(), QString("All"));
        QCOMPARE(action(form, "mnu_copy")->text(), QString("&Copy"));
        QCOMPARE(action(form, "mnu_copy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(form->grid()->rowHeight(0), 53);
        QCOMPARE(form->grid()->columnWidth(0), 200);
        QVERIFY(form->grid()->wordWrap());
    }

    void hide_and_escape_keep_the_table()
    {
        press(&hargreaves_cells);
        details_form* form = shown_window();
        QTest::keyClick(form->grid(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        form = shown_window();
        QCOMPARE(form->table().text(0, 2), std::string("Hargreaves"));
        button(form, "Command1")->click();
        QVERIFY(!form->isVisible());
        // Hiding keeps the same form object, unlike closing, which destroys it.
        QCOMPARE(details->window(), form);
    }

    void clear_button_lays_the_table_out_afresh()
    {
        press(&hargreaves_cells);
        press(&monteith_cells);
        details_form* form = shown_window();
        button(form, "Command2")->click();
        // Clearing sets the counter back to 1, so the grid keeps the two fixed columns and the
        // spare, 1 + 2 = 3. The units in column 1 are still there, and the next press writes to
        // column 2 again.
        QCOMPARE(details->details_col(), 1);
        QCOMPARE(form->grid()->model()->columnCount(), 3);
        QCOMPARE(form->grid()->model()->index(0, 2).data().toString(), QString());
        QCOMPARE(form->grid()->model()->index(25, 1).data().toString(), QString("mm/d"));
        press(&hargreaves_cells);
        QCOMPARE(form->table().text(0, 2), std::string("Hargreaves"));
    }

    void select_all_then_ctrl_c_copies_the_whole_table_data()
    {
        QTest::addColumn<int>("results");
        QTest::addColumn<QString>("first_line");
        QTest::addColumn<QString>("second_line");
        // With no results the copy is two columns wide. Both header cells of the fixed columns are
        // empty, which leaves a lone tab as the first line. The spare column is not copied.
        QTest::newRow("after clear") << 0 << "\t" << "Latitude\t°N";
        QTest::newRow("two results")
            << 2 << "\t\tHargreaves\tPenman Monteith" << "Latitude\t°N\t51.5\t-10.0";
    }
    void select_all_then_ctrl_c_copies_the_whole_table()
    {
        QFETCH(int, results);
        QFETCH(QString, first_line);
        QFETCH(QString, second_line);
        press(&hargreaves_cells);
        details_form* form = shown_window();
        // A result is written and cleared before the rows are set up, so the "after clear" row
        // also proves that nothing of the old result reaches the clipboard.
        button(form, "Command2")->click();
        if (results == 2) {
            press(&hargreaves_cells);
            press(&monteith_cells);
        }
        action(form, "mnu_select_all")->trigger();
        QCOMPARE(form->grid()->verticalScrollBar()->value(), 0);
        copy_with_keys(form);
        const QString text = clipboard_text();
        // Rows are parted by a carriage return alone, with none after the last row, so 26 rows
        // split into exactly 26 parts.
        QVERIFY(!text.contains('\n'));
        QVERIFY(!text.endsWith('\r'));
        const QStringList lines = text.split('\r');
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines[0], first_line);
        QCOMPARE(lines[1], second_line);
        // Two fixed columns and the results give results + 2 cells in a line, and so results + 1
        // tabs: 3 tabs for two results.
        for (const QString& line : lines)
            QCOMPARE(line.count('\t'), results + 1);
        QCOMPARE(lines[25].split('\t')[0], QString("ETo"));
    }

    void copy_after_a_hargreaves_result_takes_its_eto_alone()
    {
        press(&monteith_cells);
        press(&hargreaves_cells);
        details_form* form = shown_window();
        // Nothing is selected by hand here. Writing the result must itself leave the selection on
        // the ETo cell of the newest column, so that a plain copy yields that one value.
        copy_with_keys(form);
        QCOMPARE(clipboard_text(), QString("1.7"));
        // Emptied so that the menu command has to put the value there itself, not inherit it from
        // the key press above.
        QGuiApplication::clipboard()->clear();
        action(form, "mnu_copy")->trigger();
        QCOMPARE(clipboard_text(), QString("1.7"));
    }

    void click_and_shift_click_select_a_part()
    {
        press(&hargreaves_cells);
        press(&monteith_cells);
        details_form* form = shown_window();
        details_grid* grid = form->grid();
        auto centre = [grid](int row, int col) {
            // visualRect works in viewport coordinates, which is why the clicks are sent to the
            // viewport and not to the grid itself.
            return grid->visualRect(grid->model()->index(row, col)).center();
        };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(4, 2));
        QCOMPARE(form->table().current(), (grid_cell{4, 2}));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(5, 3));
        // The shift click extends the selection from the anchor at row 4, column 2 to row 5,
        // column 3, and the current cell stays at the anchor. The copy then gives two rows of two
        // cells.
        QCOMPARE(form->table().current(), (grid_cell{4, 2}));
        QCOMPARE(form->table().selection(), (grid_rect{4, 2, 5, 3}));
        copy_with_keys(form);
        QCOMPARE(clipboard_text(), QString("12.0\t30.0\r3.0\t20.0"));
        // The fixed labels answer clicks through their overlay.
        QTableView* labels = grid->frozen_columns();
        // The labels are a separate view laid over the grid. A click there reaches the form's
        // table because both views share one selection model.
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, {},
                          labels->visualRect(labels->model()->index(1, 0)).center());
        QCOMPARE(form->table().current(), (grid_cell{1, 0}));
        action(form, "mnu_copy")->trigger();
        QCOMPARE(clipboard_text(), QString("Latitude"));
    }

    void fixed_row_and_columns_stay_while_the_rest_scrolls()
    {
        // Twelve results make the table wider than the window, so there is something to scroll;
        // the check on the bar's maximum below confirms it.
        for (int i = 0; i < 12; ++i)
            press(&hargreaves_cells);
        details_form* form = shown_window();
        details_grid* grid = form->grid();
        QTableView* left = grid->frozen_columns();
        QTableView* top = grid->frozen_row();
        QTableView* corner = grid->frozen_corner();
        QVERIFY(left && top && corner);
        QCOMPARE(left->width(), grid->columnWidth(0) + grid->columnWidth(1));
        QCOMPARE(top->height(), 53);
        QCOMPARE(corner->size(), QSize(left->width(), top->height()));
        QCOMPARE(left->selectionModel(), grid->selectionModel());

        QScrollBar* bar = grid->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // The header row is a view of its own and has to follow the grid sideways, or its titles
        // would stand over the wrong columns.
        QCOMPARE(top->horizontalScrollBar()->value(), bar->maximum());
        QCOMPARE(left->columnViewportPosition(0), 0); // labels did not move
        QCOMPARE(left->geometry().topLeft(), grid->viewport()->geometry().topLeft());
        // The newest column is reachable to the right of the fixed columns.
        const int last = grid->model()->columnCount() - 1;
        QVERIFY(grid->columnViewportPosition(last) >= left->width());
        // Bringing an early column back slides it out from under the labels.
        grid->scrollTo(grid->model()->index(5, 2));
        // A cell beneath the label overlay still lies inside the viewport, so being within the
        // viewport is not enough. Column 2 has to start where the labels end.
        QCOMPARE(grid->columnViewportPosition(2), left->width());
    }

    // Like frozen panes: the results scroll by whole columns and rows, and the first one
    // shown always starts right at the labels' edge (or right below the header row),
    // never half hidden under them, in the body and in the header row alike.
    void results_scroll_by_whole_columns_and_rows_data()
    {
        QTest::addColumn<int>("presses");
        QTest::newRow("five results") << 5;
        QTest::newRow("thirty results") << 30;
    }
    void results_scroll_by_whole_columns_and_rows()
    {
        QFETCH(int, presses);
        for (int i = 0; i < presses; ++i)
            press(i % 2 ? &hargreaves_cells : &monteith_cells);
        details_grid* grid = shown_window()->grid();
        QTableView* header_row = grid->frozen_row();
        QTableView* labels = grid->frozen_columns();
        const int fixed_right = labels->width();
        const int fixed_bottom = header_row->height();
        const int last = grid->model()->columnCount() - 1;

        // A press scrolls to its column: the first result in view is not cut by the labels.
        const int first_shown = grid->columnAt(fixed_right);
        QCOMPARE(grid->columnViewportPosition(first_shown), fixed_right);
        // The last column is the spare, so last - 1 is the newest result. With five presses there
        // are 8 columns, the spare is 7 and the newest result is 6.
        QVERIFY(grid->columnViewportPosition(last - 1) + grid->columnWidth(last - 1) <=
                grid->viewport()->width());

        QScrollBar* across = grid->horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        // The bar counts columns, not pixels: value 0 puts column 2 at the labels' edge, value 1
        // puts column 3 there, and so on up to the maximum. Grid and header row must agree at each
        // stop.
        for (int value = 0; value <= across->maximum(); ++value) {
            across->setValue(value);
            QCOMPARE(grid->columnAt(fixed_right), 2 + value);
            QCOMPARE(grid->columnViewportPosition(2 + value), fixed_right);
            QCOMPARE(header_row->columnViewportPosition(2 + value), fixed_right);
        }
        // At the end the spare column is whole in view.
        QVERIFY(grid->columnViewportPosition(last) + grid->columnWidth(last) <=
                grid->viewport()->width());
        across->setValue(0);
        // One arrow step from 0 must move on by exactly one column, from 2 to 3.
        across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(grid->columnViewportPosition(3), fixed_right);

        QScrollBar* down = grid->verticalScrollBar();
        // Rows work the same way: value 0 puts row 1 right below the fixed header row. Value 0 is
        // tried even when nothing scrolls, and the loop leaves the bar at its end for the check on
        // row 25.
        for (int value = 0; value <= down->maximum(); ++value) {
            down->setValue(value);
            QCOMPARE(grid->rowViewportPosition(1 + value), fixed_bottom);
            QCOMPARE(labels->rowViewportPosition(1 + value), fixed_bottom);
        }
        QVERIFY(grid->rowViewportPosition(25) + grid->rowHeight(25) <= grid->viewport()->height());
    }

    void a_press_writes_into_a_hidden_window_and_scrolls_to_the_new_column()
    {
        details_form* form = shown_window();
        (void)form;
        // The window has been shown once and is then hidden, so the ten presses scroll a grid that
        // is not on screen. The position must still hold when it is shown again.
        details->window()->hide();
        for (int i = 0; i < 10; ++i)
            press(&hargreaves_cells);
        form = shown_window();
        const int col = details->details_col();
        QCOMPARE(form->table().text(0, col), std::string("Hargreaves"));
        const QRect cell = form->grid()->visualRect(form->grid()->model()->index(25, col));
        // contains needs the whole cell inside the viewport, so the ETo cell of the newest column
        // may not be cut off at any side.
        QVERIFY(form->grid()->viewport()->rect().contains(cell));
        QCOMPARE(form->grid()->frozen_columns()->columnViewportPosition(0), 0);
        QCOMPARE(form->grid()->frozen_corner()->columnViewportPosition(0), 0);
        // What the user sees over the scrolled body: the labels, the header row, the corner.
        details_grid* grid = form->grid();
        // childAt takes grid coordinates, while the viewport sits inside the grid's frame, so its
        // offset is added. It returns the topmost visible child at a point, which tests the
        // stacking: x 10 falls in the labels and 400 beyond them, y 10 in the 53 pixel header row
        // and 100 below it.
        const QPoint origin = grid->viewport()->geometry().topLeft();
        QCOMPARE(grid->childAt(origin + QPoint(10, 100)), grid->frozen_columns()->viewport());
        QCOMPARE(grid->childAt(origin + QPoint(400, 10)), grid->frozen_row()->viewport());
        QCOMPARE(grid->childAt(origin + QPoint(10, 10)), grid->frozen_corner()->viewport());
        QCOMPARE(grid->childAt(origin + QPoint(400, 100)), grid->viewport());
    }

    void close_box_destroys_the_table_but_not_the_counter()
    {
        press(&hargreaves_cells);
        press(&monteith_cells);
        // QPointer turns null when the form is destroyed, so the test can tell real destruction
        // from mere hiding.
        QPointer<details_form> form = shown_window();
        QVERIFY(form->close());
        // A deferred delete normally waits for the event loop, which is not running here, so it is
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        QVERIFY(!details->window());
        // Two presses took the counter from 1 to 3, and closing leaves it there. The next press
        // goes to column 4 of a new six-column table, where columns 2 and 3 stay empty but the
        // fixed labels are filled in again.
        QCOMPARE(details->details_col(), 3);

        press(&hargreaves_cells);
        details_form* again = details->window();
        QVERIFY(again && !again->isVisible());
        QCOMPARE(again->grid()->model()->columnCount(), 6);
        QCOMPARE(again->table().text(0, 2), std::string()); // earlier results are gone
        QCOMPARE(again->table().text(0, 3), std::string());
        QCOMPARE(again->table().text(0, 4), std::string("Hargreaves"));
        QCOMPARE(again->table().text(1, 0), std::string("Latitude"));
    }

    void details_button_recreates_a_closed_window()
    {
        press(&hargreaves_cells);
        QPointer<details_form> form = shown_window();
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        details->show_window();
        QVERIFY(details->window() && details->window()->isVisible());
        // The new table is sized from the surviving counter, 2 + 2 = 4, although the earlier
        // result is not brought back.
        QCOMPARE(details->window()->grid()->model()->columnCount(), 4);
    }

    void full_table_tells_once_and_keeps_its_columns()
    {
        while (details->counter().value() < details_col_max - 1) details->counter().advance();
        // The counter was advanced directly to one below the limit, so this press takes the last
        // column. After it the first refusal is full_notify and later ones are full, which lets
        // the caller tell the user once.
        QCOMPARE(details->begin_press(), press_column::added);
        details->write_column(hargreaves_cells);
        QCOMPARE(details->window()->grid()->model()->columnCount(), details_col_max + 2);
        QCOMPARE(details->begin_press(), press_column::full_notify);
        // Writing after a refused press must change nothing; otherwise the last column would read
        // Penman Monteith in the check below.
        details->write_column(monteith_cells);
        QCOMPARE(details->begin_press(), press_column::full);
        QCOMPARE(details->details_col(), details_col_max);
        QCOMPARE(details->window()->grid()->model()->columnCount(), details_col_max + 2);
        QCOMPARE(details->window()->table().text(0, details_col_max), std::string("Hargreaves"));
        // Clearing also lifts the full state, so the next press is accepted and gets column 2.
        button(details->window(), "Command2")->click();
        QCOMPARE(details->begin_press(), press_column::added);
        QCOMPARE(details->details_col(), 2);
    }

    // Runs the real event loop: a hidden details window must not keep the program going
    // once its last visible window is closed.
    void hidden_window_does_not_keep_the_program_alive()
    {
        press(&hargreaves_cells);
        QVERIFY(details->window() && !details->window()->isVisible());
        QWidget main_window;
        main_window.show();
        // A zero timer fires once exec is running, so the close happens inside the event loop,
        // where closing the last visible window makes the application quit with 0.
        QTimer::singleShot(0, &main_window, &QWidget::close);
        // Ends the loop with 1 after five seconds, so a hidden window that keeps the program going
        // fails the comparison instead of hanging the run.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

// Supplies main with an application object. The class uses Q_OBJECT inside a source file, so its
// moc output has to be included after the class.
QTEST_MAIN(test_details_window)
#include "test_details_window.moc"
