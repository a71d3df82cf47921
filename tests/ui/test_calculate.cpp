// The "&Calculate" command end to end: real clicks on the main window, the details
// table behind it, warnings with their boxes and focus, write-backs and errors.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "about_test_support.h"
#include "aws_test_support.h"
#include "core/historical/calc.h"
#include "core/text/format.h"
#include "core/historical/readings.h"
#include "core/historical/presentation.h"
#include "ui/about_dialog.h"
#include "ui/details_window.h"
#include "ui/program.h"

using namespace vapomir;
using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

// A shown main window wired to a details controller, as the program wires it.
struct station {
    // Members are destroyed in reverse order, so the window goes first, while the controller it is
    // connected to and the store still exist. Keep w declared after both.
    temp_store store;
    details_controller details;
    std::unique_ptr<window_under_test> w;
    // The window's pointer shape at the moment each message arrived, in step with the recorded
    // messages. By the time a test can look, the pointer has already been put back.
    std::vector<Qt::CursorShape> cursor_during_message;

    // Stores a valid location and the method before the window is built, so that a test only has
    // to add readings. The clock stands at 10:00 on 15 June 2023, which makes the calculation day
    // 14 June. With record off, messages open real modal boxes, and a test must then close them
    // itself.
    explicit station(const QString& method = QStringLiteral("1"), bool record = true)
    {
        store.put(QStringLiteral("latitude"), QStringLiteral("51.5"));
        store.put(QStringLiteral("altitude"), QStringLiteral("100"));
        store.put(QStringLiteral("method"), method);
        w = std::make_unique<window_under_test>(store, fixed_clock({2023, 6, 15}, {10, 0}), false);
        aws_window* win = w->window.get();
        // When recording, the program's wiring leaves messages to the caller, and the connection
        // below collects them. A modal box would block the test until somebody closed it.
        connect_program(*win, details, record ? message_display::caller : message_display::modal_box);
        if (record)
            QObject::connect(win, &aws_window::message_requested,
                             [this, win](message_kind k, const QString& t, const QString& x) {
                                 cursor_during_message.push_back(win->cursor().shape());
                                 w->messages.push_back({k, t, x});
                             });
    }
    aws_window* win() const { return w->window.get(); }
    const std::vector<recorded_message>& messages() const { return w->messages; }

    void type(int i, const QString& text) { type_into(win()->param_text(i), text); }
    // Takes pairs of row number and text and types them in the given order. The rows must be
    // showing, so a test clicks the check boxes it needs first.
    void readings(std::initializer_list<std::pair<int, const char*>> values)
    {
        for (auto [i, text] : values)
            type(i, QString::fromLatin1(text));
    }
    // A real click and not a call to calculate(), so focus changes and the button's own connection
    // are part of what is tested.
    void press() { QTest::mouseClick(win()->calc_button(), Qt::LeftButton); }
    // Valid only after a calculation has created the details window; until then the controller has
    // no window to read from.
    QString cell(int row, int col) { return QString::fromStdString(details.window()->table().text(row, col)); }
};

// A failed QCOMPARE returns from this helper only, not from the test that called it. The failure
// is still recorded, but the caller runs on.
void check_pointer_is_back(aws_window* w)
{
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
}

// The clipboard text split back into cells, as a spreadsheet would read it.
QList<QStringList> pasted_cells()
{
    // Rows are separated by a carriage return and cells by a tab. Splitting keeps empty cells, so
    // a blank column does not shift those after it.
    QList<QStringList> rows;
    for (const QString& line : QGuiApplication::clipboard()->text().split(QLatin1Char('\r')))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

} // namespace

// Each test builds its own station, types readings, presses the button and then looks at the
// caption, the details table, the recorded messages and the focus. Expected figures come either
// from calc_eto on a snapshot of the same window, which checks that the screen agrees with the
// core, or from literals, which would also catch an error in the core itself.
class test_calculate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolate_environment(); }

    void first_press_creates_hidden_table_of_four_columns()
    {
        station s;
        s.readings({{0, "25.3"}, {1, "12.1"}, {4, "65"}, {5, "8.4"}, {7, "185"}});
        // The table's window is created by the first calculation and not at start-up, so the
        // controller must have none yet.
        QVERIFY(!s.details.window());
        s.press();
        QVERIFY(s.messages().empty());
        QVERIFY(s.details.window());
        QVERIFY(!s.details.window()->isVisible());
        // Results start at column 2, after two leading columns. The table keeps one empty column
        // behind the newest, so its count is the current column plus 2: here 4.
        QCOMPARE(s.details.details_col(), 2);
        QCOMPARE(s.details.window()->table().column_count(), 4);
        QCOMPARE(s.cell(0, 2), QStringLiteral("Penman Monteith"));
        QCOMPARE(s.cell(1, 2), QStringLiteral("51.5"));
        QCOMPARE(s.cell(3, 2), QStringLiteral("14 Jun")); // started before noon: yesterday
        QVERIFY(s.win()->details_button()->isVisible());

        // Taken after the press and before anything else changes, so calc_eto gets the same inputs
        // as the button did.
        const calc_inputs in = s.win()->snapshot();
        const calc_result r = calc_eto(in);
        QCOMPARE(s.win()->et_output()->text(), QString::fromStdString(eto_caption(in, r)));
        QCOMPARE(s.cell(25, 2), QString::fromStdString(format_number(r.eto, "0.0")));
        check_pointer_is_back(s.win());
    }

    // The whole program path, from typed readings through the program's own wiring to the
    // caption, against figures written out here rather than asked of the core.
    void caption_of_a_typed_station_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("eto_cell");
        QTest::newRow("Penman Monteith, 14 June") << "1" << false << "4.4 mm/d" << "4.4";
        // By hand: 0.0023 Ra (T + 17.8) sqrt(Tmax - Tmin) with Ra near 17 mm/d at 51.5° N in
        // mid June is 5.2 mm/d, and June has 30 days.
        QTest::newRow("Hargreaves, June") << "0" << true << "155.2 mm/m" << "5.2";
    }
    // The monthly caption is the daily rate times the days of the month, taken before rounding:
    // 155.2 over 30 days is 5.17 a day, which the table shows as 5.2. Multiplying the rounded cell
    // would give 156.0.
    void caption_of_a_typed_station()
    {
        QFETCH(QString, method);
        QFETCH(bool, monthly);
        QFETCH(QString, caption);
        QFETCH(QString, eto_cell);
        station s(method);
        // No date is set, so the month comes from the starting day, 14 June.
        if (monthly) QTest::mouseClick(s.win()->findChild<QWidget*>("opt_month"), Qt::LeftButton);
        s.readings({{0, "25.3"}, {1, "12.1"}});
        if (method != QLatin1String("0")) s.readings({{4, "65"}, {5, "8.4"}, {7, "185"}}); // Hargreaves hides them
        s.press();
        QVERIFY(s.messages().empty());
        QCOMPARE(s.win()->et_output()->text(), caption);
        QCOMPARE(s.cell(25, 2), eto_cell);
    }

    // A column is used up by each press, even when a range warning stops it. Three presses take
    // columns 2, 3 and 4, and the refused one in the middle stays blank.
    void every_press_adds_a_column_and_a_warning_leaves_it_empty()
    {
        station s;
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "6"}, {7, "150"}});
        s.press();
        const QString caption = s.win()->et_output()->text();
        s.type(1, QStringLiteral("26")); // minimum above maximum
        s.press();
        // The refused press leaves the last good result in place, both the caption and the way to
        // the details.
        QCOMPARE(s.win()->et_output()->text(), caption);
        QVERIFY(s.win()->details_button()->isVisible());
        s.type(1, QStringLiteral("12"));
        s.press();
        QCOMPARE(s.details.details_col(), 4);
        QCOMPARE(s.details.window()->table().column_count(), 6);
        QVERIFY(!s.cell(0, 2).isEmpty());
        // Looks at every row, since a column filled in part before the warning would otherwise go
        // unnoticed.
        for (int row = 0; row < details_rows; ++row)
            QVERIFY2(s.cell(row, 3).isEmpty(), qPrintable(QString::number(row)));
        QVERIFY(!s.cell(0, 4).isEmpty());
        QVERIFY(s.cell(0, 5).isEmpty());
    }

    // Location warnings come as the warning kind titled "VAPOMIR", range warnings as the plain
    // kind titled "Vapomir". The last column names the widget that must get the focus: the faulty
    // control itself, or, if its row cannot be reached, the control that brings the row back.
    void warnings_show_their_box_and_move_the_focus_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("altitude");
        QTest::addColumn<bool>("psychrometer");
        QTest::addColumn<QStringList>("readings"); // index=text pairs
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");

        // The kinds travel as plain integers, so the enum need not be registered as a type for
        // test data.
        const int warn = int(message_kind::warning), plain = int(message_kind::plain);
        // 58 itself is refused, although the text names it as the limit; 57.9 is accepted in a
        // test further down.
        QTest::newRow("latitude 58") << "1" << "58" << "100" << false << QStringList{} << warn << "VAPOMIR"
                                     << "Value for latitude must be between 0 - 58°" << "latdeg";
        QTest::newRow("altitude 5000.1") << "1" << "40" << "5000.1" << false << QStringList{} << warn << "VAPOMIR"
                                         << "Value for altitude must be between 0 - 5000m" << "alt_text";
        // The upper limit in the text is the maximum temperature just entered, not the fixed 50.0,
        // so 20.1 fails against 20.0.
        QTest::newRow("minimum above maximum")
            << "1" << "40" << "100" << false << QStringList{"0=20", "1=20.1"} << plain << "Vapomir"
            << "The value for Minimum Temperature\n\rshould be between -20.0 and 20.0" << "par_scroll(1)";
        // The dry bulb reading plays the same part for the wet bulb: 16 is in the general range
        // but above 15.0.
        QTest::newRow("wet bulb above dry bulb, psychrometer")
            << "1" << "40" << "100" << true << QStringList{"2=15", "3=16"} << plain << "Vapomir"
            << "The value for Wet Bulb Temperature\n\rshould be between -20.0 and 15.0" << "par_scroll(3)";
        // The wet-bulb row is hidden without the psychrometer: its check box brings it back.
        QTest::newRow("wet bulb above dry bulb, no psychrometer")
            << "1" << "40" << "100" << false << QStringList{"3=0.5"} << plain << "Vapomir"
            << "The value for Wet Bulb Temperature\n\rshould be between -20.0 and 0.0" << "psychro_check";
        // At latitude 0 the day is 12.0 hours long, so 12.1 is the smallest step that exceeds it.
        QTest::newRow("sunshine above day length")
            << "1" << "0" << "100" << false << QStringList{"5=12.1"} << plain << "Vapomir"
            << "The value for Sunshine hours\n\rshould be between 0.0 and 12.0" << "par_scroll(5)";
        // With Hargreaves every row but the temperatures is out of reach.
        QTest::newRow("sunshine with Hargreaves")
            << "0" << "0" << "100" << false << QStringList{} << plain << "Vapomir"
            << "The value for Sunshine hours\n\rshould be between 0.0 and 12.0" << "et_method";
    }

    // Brings the window into the state of the row, presses once and checks the message, the
    // pointer and the focus. It is the first press of a fresh station, so a refusal must leave no
    // caption and no details button.
    void warnings_show_their_box_and_move_the_focus()
    {
        QFETCH(QString, method);
        QFETCH(QString, latitude);
        QFETCH(QString, altitude);
        QFETCH(bool, psychrometer);
        QFETCH(QStringList, readings);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, focus);

        // The Hargreaves row starts with Penman Monteith, because its faulty sunshine reading has
        // to go in while the row is still visible.
        station s(method == "0" ? QStringLiteral("1") : method);
        // Sets the text without key strokes, so the value is first judged by the calculation.
        s.win()->latdeg()->setText(latitude);
        s.win()->alt_text()->setText(altitude);
        if (psychrometer)
            QTest::mouseClick(s.win()->psychro_check(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        for (const QString& pair : readings) {
            // "3=16" becomes row 3 and the text "16".
            const auto parts = pair.split(QLatin1Char('='));
            const int i = parts[0].toInt();
            // A disabled box takes no typing, so the value is set in tenths instead: "0.5" becomes
            // 5.
            if (s.win()->param_text(i)->isEnabled())
                s.type(i, parts[1]);
            else // a reading left from an earlier entry, before the row was switched off
                s.win()->set_par_value(i, qRound(parts[1].toDouble() * 10));
        }
        if (method == "0") { // the sunshine reading has to be typed before Hargreaves hides it
            s.type(5, QStringLiteral("12.1"));
            s.win()->et_method()->setCurrentRow(0);
        }
        s.press();
        QCOMPARE(int(s.messages().size()), 1);
        QCOMPARE(int(s.messages()[0].kind), kind);
        QCOMPARE(s.messages()[0].title, title);
        QCOMPARE(s.messages()[0].text, text);
        // The message must arrive while the wait pointer is still up; the last check of this test
        // then sees it put back.
        QCOMPARE(s.cursor_during_message.front(), Qt::WaitCursor);
        // Asks the window for its own focus widget, which does not depend on the window being the
        // active one on the desktop.
        QWidget* focused = s.win()->focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), focus);
        // Focus on a hidden control would leave the user nowhere to type, so the target must also
        // be visible.
        QVERIFY(focused->isVisible());
        QVERIFY(s.win()->et_output()->text().isEmpty());
        QVERIFY(!s.win()->details_button()->isVisible());
        check_pointer_is_back(s.win());
    }

    // With the psychrometer on, humidity is derived from the dry and wet bulb, and radiation from
    // the sunshine hours. Both are written back to their rows, which are not open for input here.
    void write_backs_fill_humidity_and_radiation()
    {
        station s;
        // The box has to be checked first, as rows 2 and 3 are hidden without it and could not be
        // typed into.
        QTest::mouseClick(s.win()->psychro_check(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        s.readings({{0, "25"}, {1, "12"}, {2, "20"}, {3, "15"}, {5, "8"}, {7, "150"}});
        s.press();
        const calc_result r = calc_eto(s.win()->snapshot());
        // Both results are optional, so they are tested for a value before being dereferenced
        // below.
        QVERIFY(r.rh_tenths && r.rs_tenths);
        QCOMPARE(s.win()->par_value(p_rh), int(*r.rh_tenths));
        QCOMPARE(s.win()->param_text(p_rh)->text(), QString::fromStdString(reading_text(*r.rh_tenths)));
        QCOMPARE(s.win()->par_value(p_radiation), int(*r.rs_tenths));
        QCOMPARE(s.win()->param_text(p_radiation)->text(), QString::fromStdString(reading_text(*r.rs_tenths)));
    }

    // Near 58 degrees in June the Angstrom radiation passes the bar's 30.0.
    void derived_radiation_above_the_bar_shows_its_real_value()
    {
        station s;
        s.win()->latdeg()->setText(QStringLiteral("57.9"));
        // Day 172 is 21 June, when the days are longest in the north; 17.8 hours of sunshine still
        // fits within the day at this latitude.
        s.win()->date_scroll_bar()->setValue(172);
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "17.8"}, {7, "150"}});
        s.press();
        QVERIFY(s.messages().empty());
        const calc_result r = calc_eto(s.win()->snapshot());
        QVERIFY(r.rs_tenths && *r.rs_tenths > 300);
        // The bar stops at 300 tenths, while the text box and the table show the figure that was
        // really derived.
        QCOMPARE(s.win()->par_value(p_radiation), 300);
        QCOMPARE(s.win()->param_text(p_radiation)->text(), QString::fromStdString(reading_text(*r.rs_tenths)));
        QCOMPARE(s.cell(8, 2), QString::fromStdString(format_number(r.rs, "0.00")));
    }

    // An error inside the calculation, unlike a range warning, is found after the readings have
    // passed their checks. It still uses up a column and leaves the earlier caption alone.
    void calculation_error_is_told_and_keeps_caption_and_table()
    {
        station s;
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "8"}, {7, "150"}});
        // A good calculation comes first, so there is a caption and a filled column that the
        // failing one could damage.
        s.press();
        const QString caption = s.win()->et_output()->text();
        QVERIFY(!caption.isEmpty());
        // A wet bulb 20 degrees below the dry bulb gives a negative vapour pressure.
        QTest::mouseClick(s.win()->psychro_check(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        s.readings({{2, "20"}, {3, "0"}});
        s.press();
        QCOMPARE(int(s.messages().size()), 1);
        QCOMPARE(s.messages()[0].kind, message_kind::warning);
        QVERIFY(s.messages()[0].text.contains(QStringLiteral("vapour pressure")));
        QVERIFY(s.messages()[0].text.contains(QStringLiteral("wet bulb")));
        QCOMPARE(s.win()->et_output()->text(), caption);
        QCOMPARE(s.win()->par_value(p_rh), 0); // the derived humidity is applied as for a warning
        // The failed press took column 3, so the count is 3 plus 2, and the column itself must be
        // blank.
        QCOMPARE(s.details.window()->table().column_count(), 5);
        QVERIFY(s.cell(0, 3).isEmpty());
        check_pointer_is_back(s.win());

        s.win()->et_method()->setCurrentRow(0); // Hargreaves does not need the vapour pressure
        s.press();
        // Still the one message from before: the same bulb readings raise no second error, as this
        // method does not use them.
        QCOMPARE(int(s.messages().size()), 1);
        QCOMPARE(s.cell(0, 4), QStringLiteral("Hargreaves"));
    }

    // One column per method; the copied table must hold the core's own texts.
    void copied_columns_agree_with_the_core()
    {
        station s;
        s.readings({{0, "27.4"}, {1, "14.9"}, {4, "58.5"}, {5, "9.3"}, {7, "210"}});
        // One list per method, holding pairs of table row and text as the core produces them.
        std::vector<std::vector<std::pair<int, std::string>>> expected;
        for (int m = 0; m < method_count; ++m) {
            s.win()->et_method()->setCurrentRow(m);
            s.press();
            // The snapshot is taken within the loop, as the method is part of the inputs and
            // changes with each pass.
            const calc_inputs in = s.win()->snapshot();
            expected.push_back(details_cells(in, calc_eto(in)));
        }
        QVERIFY(s.messages().empty());
        details_form* form = s.details.window();
        // Copy works on the selection, so everything has to be selected first.
        form->findChild<QAction*>(QStringLiteral("mnu_select_all"))->trigger();
        form->findChild<QAction*>(QStringLiteral("mnu_copy"))->trigger();
        const QList<QStringList> rows = pasted_cells();
        QCOMPARE(rows.size(), details_rows);
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), method_count + 2);
        for (int m = 0; m < method_count; ++m) {
            // Starts as blank cells for every row and is then filled from the core's pairs. A row
            // the core gives no text for must therefore be blank in the copy as well.
            QStringList column(details_rows);
            for (const auto& [row, text] : expected[std::size_t(m)])
                column[row] = QString::fromStdString(text);
            // Method m stands in column m + 2, behind the two leading columns, since the methods
            // were run in list order without a refused press.
            for (int row = 0; row < details_rows; ++row)
                QCOMPARE(rows[row][m + 2], column[row]);
        }
    }

    // The column counter belongs to the controller and outlives the window. The new window goes on
    // at column 3, and column 2 is blank because its texts went with the old one.
    void closed_details_window_comes_back_with_empty_earlier_columns()
    {
        station s;
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "8"}, {7, "150"}});
        s.press();
        QTest::mouseClick(s.win()->details_button(), Qt::LeftButton);
        // A QPointer turns null when its object is deleted, which is how the test sees that
        // closing destroys the window and does not just hide it.
        QPointer<details_form> first = s.details.window();
        QVERIFY(first && first->isVisible());
        first->close(); // the close box
        // Waits with the event loop running, because the deletion need not have happened by the
        // time close() returns.
        QTRY_VERIFY(!first);
        s.press();
        QVERIFY(s.details.window());
        QCOMPARE(s.details.window()->table().column_count(), 5);
        QVERIFY(s.cell(0, 2).isEmpty());
        QCOMPARE(s.cell(0, 3), QStringLiteral("Penman Monteith"));
    }

    // Once the last column is taken, calculating must go on without the table. Only the first
    // press that finds it full gives the message.
    void full_table_still_calculates_and_says_so_once()
    {
        station s;
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "8"}, {7, "150"}});
        s.press();
        while (s.details.details_col() < details_col_max - 1) s.details.counter().advance();
        // The loop above stops one short of the limit, so this press still gets a column and must
        // stay silent.
        s.press(); // takes the last column
        QVERIFY(s.messages().empty());
        // Clears the caption, so that the text found at the end must come from a press made with
        // the table already full.
        s.win()->et_output()->clear();
        s.press();
        s.press();
        QCOMPARE(int(s.messages().size()), 1);
        QCOMPARE(s.messages()[0].text, QString::fromUtf8(details_full_message));
        QVERIFY(!s.win()->et_output()->text().isEmpty());
        // Two presses past the end must not push the counter beyond its limit.
        QCOMPARE(s.details.details_col(), details_col_max);
    }

    // The About dialog does not block the main window, so a press beside it must give a result.
    void beside_the_about_dialog_calculate_still_works()
    {
        station s;
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "8"}, {7, "150"}});
        about_dialog::show_about();
        QVERIFY(open_about_dialog());
        s.win()->activateWindow();
        s.press();
        QVERIFY(!s.win()->et_output()->text().isEmpty());
        // Closes the dialog, which is not owned by the station and would otherwise still be open
        // for the next test.
        open_about_dialog()->close();
    }

    // An access key's click can arrive after the user switched to another window;
    // the reading being typed must still be committed (or refused) first.
    void calculate_on_an_inactive_window_commits_the_typed_reading()
    {
        station s;
        s.readings({{0, "25"}, {1, "12"}, {4, "60"}, {5, "8"}, {7, "150"}});
        type_into(s.win()->param_text(0), QStringLiteral("27.5"));
        about_dialog* about = about_dialog::show_about();
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QVERIFY(!s.win()->isActiveWindow());
        // Calls the command directly, since a mouse click would be aimed at the main window and
        // this case needs it to run while another window is active.
        s.win()->calculate();
        // Readings are held in tenths, so 27.5 is 275. The table row checked next shows that the
        // calculation used it as well.
        QCOMPARE(s.win()->par_value(p_tmax), 275);
        QCOMPARE(s.cell(4, 2), QStringLiteral("27.5"));

        type_into(s.win()->param_text(0), QStringLiteral("60")); // out of range: refused, nothing runs
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        s.win()->calculate();
        // Polls for the message, as it may arrive through the event loop after calculate() has
        // returned.
        QTRY_COMPARE(int(s.messages().size()), 1);
        QCOMPARE(s.messages()[0].text, QStringLiteral("Value must be between -20.0 and 50.0"));
        // The refused 60 leaves the last accepted value in place.
        QCOMPARE(s.win()->par_value(p_tmax), 275);
        // Still the column of the first calculation: a refused entry stops the command before a
        // column is taken, unlike a range warning, which uses one up.
        QCOMPARE(s.details.details_col(), 2);
        about->close();
    }

    // Once through the real box: a location warning carries the warning icon and "VAPOMIR".
    void real_message_box_for_a_location_warning()
    {
        // Recording is off, so the program opens its real message box.
        station s(QStringLiteral("1"), false);
        s.win()->latdeg()->setText(QStringLiteral("75"));
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Has to be set before the press, which does not return while the box is open. The box
        // runs its own event loop, and the timer fires inside it, reads the box and closes it with
        // Return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failure here returns from the lambda only. The title and icon then keep their
            // initial values, and the comparisons after the press fail too.
            QVERIFY(box);
            title = box->windowTitle();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
        s.press();
        QCOMPARE(title, QStringLiteral("VAPOMIR"));
        QCOMPARE(icon, QMessageBox::Warning);
        // The cast gives both sides of the comparison the same pointer type.
        QCOMPARE(s.win()->focusWidget(), static_cast<QWidget*>(s.win()->latdeg()));
    }

    // A range warning's two lines are shown as two lines, not with a blank line between.
    void real_message_box_shows_a_warning_in_two_lines()
    {
        station s(QStringLiteral("1"), false);
        s.readings({{0, "10"}, {1, "20"}}); // a minimum above the maximum
        QString text;
        int label_height = 0, line = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            // This is the object name Qt itself gives to the text label inside a QMessageBox.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            label_height = label->sizeHint().height();
            line = label->fontMetrics().lineSpacing();
            QTest::keyClick(box, Qt::Key_Return);
        });
        s.press();
        // The message as raised has "\n\r" between its lines, as the recorded texts above show.
        // The box must get a single "\n", as the extra character would be laid out as another line
        // break.
        QCOMPARE(text, QStringLiteral("The value for Minimum Temperature\nshould be between -20.0 and 10.0"));
        // Two lines fit in less than three line heights, and a blank line between them would not.
        // The bound leaves room for label margins and different fonts.
        QVERIFY2(label_height < 3 * line, qPrintable(QStringLiteral("%1 px for lines of %2").arg(label_height).arg(line)));
    }

    // At 45 N on 21 June under a clear sky the derived radiation is 31.4, above its bar's
    // 30.0. The result keeps 31.4; once "Radiation" makes the box editable it shows the
    // 30.0 that the next calculation uses, and leaving it untouched refuses nothing.
    void derived_radiation_above_the_bar_agrees_once_editable()
    {
        station s;
        s.win()->latdeg()->setText(QStringLiteral("45"));
        s.win()->date_scroll_bar()->setValue(172);
        s.readings({{0, "30"}, {1, "15"}, {4, "50"}, {7, "150"}});
        // Asks the core for the day length before any sunshine has been entered, so the reading
        // can be set to the longest the day allows.
        const float day_length = calc_eto(s.win()->snapshot()).max_sun;
        // Rounds down to a tenth. Rounding to nearest could turn a day of 15.47 hours into 15.5,
        // which is more than the day has and would bring a warning.
        s.type(p_sunshine, QString::number(std::floor(day_length * 10) / 10, 'f', 1));
        s.press();
        QVERIFY(s.messages().empty());
        const QString caption = s.win()->et_output()->text();
        QCOMPARE(s.win()->param_text(p_radiation)->text(), QStringLiteral("31.4"));
        const QString used = s.cell(8, 2);
        // The table shows two decimals, so only the start of the cell is compared with 31.4.
        QVERIFY2(used.startsWith(QStringLiteral("31.4")), qPrintable(used));

        // Checking the box turns radiation from a derived figure into an input, and an input has
        // to lie within the bar's range.
        QTest::mouseClick(s.win()->solar_check(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(s.win()->param_text(p_radiation)->isEnabled());
        QCOMPARE(s.win()->param_text(p_radiation)->text(), QStringLiteral("30.0"));
        QCOMPARE(s.win()->par_value(p_radiation), 300);
        // Entering the box and leaving it with Tab makes the window check its content as if it had
        // been edited; 31.4 left standing there would be refused.
        QTest::mouseClick(s.win()->param_text(p_radiation), Qt::LeftButton);
        QTest::keyClick(s.win()->param_text(p_radiation), Qt::Key_Tab);
        QVERIFY(!s.win()->refusal_pending());
        // Lets queued events run first, so a message that was only posted would be seen by the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY(s.messages().empty());
        // Making the row editable changes the box alone. The caption and the table still belong to
        // the calculation that used 31.4.
        QCOMPARE(s.win()->et_output()->text(), caption);
        QCOMPARE(s.cell(8, 2), used);
    }
};

// Provides main() with a QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(test_calculate)
#include "test_calculate.moc"
