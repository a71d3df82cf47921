// The reading rows, instruments, method list and spinners of the main window,
// driven by real key and mouse events.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "aws_test_support.h"
#include "core/historical/reading_use.h"
#include "ui/details_window.h"
#include "ui/program.h"
#include "ui/up_down.h"

using namespace vapomir::ui;
using namespace vapomir::ui::test;

// Feeds readings, ticks, clicks and keys into a freshly built main window and compares its
// controls, its messages and its snapshot with what each case expects. Each test makes its own
// temp_store first and the window on top of it, so nothing carries over between tests, and
// settings a test needs must be in the store before the window is built. A slot ending in _data
// fills the table from which the slot of the same name fetches its columns. On the harness, `w->`
// reaches the window itself, while `w.messages` collects the messages it would have shown.
class test_aws_readings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the environment is isolated before any
    // store or window exists.
    void initTestCase() { isolate_environment(); }

    void commit_typed_reading_data();
    void commit_typed_reading();
    void scroll_arrows_and_pages_rewrite_text();
    void typed_reading_is_committed_before_the_arrow_acts();
    void dragged_thumb_counts_on_release();
    void entering_a_box_selects_its_text_data();
    void entering_a_box_selects_its_text();
    void refusal_does_not_run_the_clicked_action_data();
    void refusal_does_not_run_the_clicked_action();
    void accepted_reading_is_in_place_when_calculate_runs();
    void refusal_uses_a_real_modal_box();
    void rows_follow_method_and_instruments_data();
    void rows_follow_method_and_instruments();
    void spinner_arrow_writes_its_position_data();
    void spinner_arrow_writes_its_position();
    void snapshot_reads_the_controls();
    void enter_and_esc_press_the_default_and_cancel_buttons();
    void about_menu_runs_the_about_action();
    void focus_goes_to_a_control_that_can_take_it_data();
    void focus_goes_to_a_control_that_can_take_it();
    void disabled_captions_look_disabled_data();
    void disabled_captions_look_disabled();
};

// ---------------------------------------------------------------------------

void test_aws_readings::commit_typed_reading_data()
{
    // `held` and `value` are tenths of the unit, before and after the entry. `text` is what the
    // box must show afterwards, and an empty `refusal` means that the entry is accepted.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");

    const QString temp_range = QStringLiteral("Value must be between -20.0 and 50.0");
    // 12.34 is 123.4 tenths, so 123 is kept and the box is rewritten as 12.3.
    QTest::newRow("12.34 rounds to 123") << 0 << 0 << "12.34" << 123 << "12.3" << "";
    // This case and the next fix the rounding rule together: 122.5 tenths goes down to 122 and
    // 123.5 goes up to 124. Rounding halves up would give 123 here, and cutting off the fraction
    // would give 123 in the next case.
    QTest::newRow("12.25 ties to even 122") << 0 << 0 << "12.25" << 122 << "12.2" << "";
    QTest::newRow("12.35 ties to even 124") << 1 << 0 << "12.35" << 124 << "12.4" << "";
    // Rounded first, 50.04 would become 500 tenths and pass. The range is therefore checked on the
    // number as typed. The held 77 survives and the box goes back to 7.7.
    QTest::newRow("50.04 refused unrounded") << 0 << 77 << "50.04" << 77 << "7.7" << temp_range;
    QTest::newRow("-20.04 refused") << 3 << 0 << "-20.04" << 0 << "0.0" << temp_range;
    // The same text gets two answers: humidity starts at 0, so -0.04 is out of range, while the
    // temperature case below accepts it and shows 0.0 without a minus sign.
    QTest::newRow("-0.04 refused for humidity") << 4 << 5 << "-0.04" << 5 << "0.5"
                                                << "Value must be between .0 and 100.0";
    QTest::newRow("-0.04 accepted for temperature") << 0 << 250 << "-0.04" << 0 << "0.0" << "";
    QTest::newRow("empty counts as 0") << 0 << 250 << "" << 0 << "0.0" << "";
    QTest::newRow("abc counts as 0") << 7 << 250 << "abc" << 0 << "0.0" << "";
    // The box is rewritten when the accepted value differs from the held one. Here abc counts as 0
    // and 0 is already held, so the typed text stays.
    QTest::newRow("abc over 0 stays typed") << 0 << 0 << "abc" << 0 << "abc" << "";
    // 12.31 is 123.1 tenths and rounds to the held 123, so nothing changes and the second decimal
    // stays visible.
    QTest::newRow("same rounded value keeps text") << 0 << 123 << "12.31" << 123 << "12.31" << "";
    // Reading the number stops at the comma: 12 is used, which makes 120 tenths, and the 7 is
    // dropped.
    QTest::newRow("comma is not a decimal point") << 0 << 0 << "12,7" << 120 << "12.0" << "";
    // 24.05 is 240.5 tenths, which would round to an acceptable 240. It is another case that fails
    // if rounding comes before the range check.
    QTest::newRow("sunshine above 24") << 5 << 10 << "24.05" << 10 << "1.0"
                                      << "Value must be between .0 and 24.0";
    QTest::newRow("radiation above 30") << 6 << 0 << "30.1" << 0 << "0.0"
                                       << "Value must be between .0 and 30.0";
    QTest::newRow("wind run above 1000") << 7 << 0 << "1000.1" << 0 << "0.0"
                                        << "Value must be between .0 and 1000.0";
    // The limits themselves belong to the range: exactly 1000 is accepted here, and exactly -20 in
    // the next case.
    QTest::newRow("wind run at 1000") << 7 << 0 << "1000" << 10000 << "1000.0" << "";
    QTest::newRow("dry bulb at -20") << 2 << 0 << "-20" << -200 << "-20.0" << "";
}

void test_aws_readings::commit_typed_reading()
{
    QFETCH(int, row);
    QFETCH(int, held);
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(QString, refusal);

    temp_store store;
    window_under_test w(store);
    // Rows 2 and 3 need the psychrometer and row 6 the radiation instrument; the other rows used
    // in the table can be edited with both boxes clear.
    w->psychro_check()->setChecked(row == 2 || row == 3); // makes the row editable
    w->solar_check()->setChecked(row == 6);
    // Sets the value that a refusal must bring back and that an accepted entry is compared with,
    // so it has to come before the typing.
    w->set_par_value(row, held);

    type_into(w->param_text(row), typed);
    // A typed reading is judged when the focus leaves its box, so the test needs another control
    // to click.
    QTest::mouseClick(w->station_name(), Qt::LeftButton); // leave the box
    // Runs whatever the focus change has queued before the outcome is read.
    QCoreApplication::processEvents();

    QCOMPARE(w->par_value(row), value);
    QCOMPARE(w->param_text(row)->text(), text);
    // An accepted entry leaves the focus where the click put it. A refused one gives one message,
    // takes the focus back and selects the restored text, so that the next key replaces it.
    if (refusal.isEmpty()) {
        QVERIFY(w.messages.empty());
        QCOMPARE(QApplication::focusWidget(), w->station_name());
    } else {
        QCOMPARE(w.messages.size(), std::size_t(1));
        QCOMPARE(w.messages[0].text, refusal);
        QCOMPARE(w.messages[0].title, QStringLiteral("Vapomir"));
        QVERIFY(w.messages[0].kind == message_kind::plain);
        QCOMPARE(QApplication::focusWidget(), w->param_text(row));
        QCOMPARE(w->param_text(row)->selectedText(), text);
    }
}

void test_aws_readings::scroll_arrows_and_pages_rewrite_text()
{
    temp_store store;
    window_under_test w(store);
    QScrollBar* bar = w->par_scroll(0);

    // One arrow click is one tenth: from 0 the bar goes to 1, and the two clicks back below take
    // it to -1, shown as -0.1.
    click_part(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(w->param_text(0)->text(), QStringLiteral("0.1"));
    click_part(bar, QStyle::SC_ScrollBarSubLine);
    click_part(bar, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(w->param_text(0)->text(), QStringLiteral("-0.1"));
    // A page is ten tenths, so -1 becomes 9. Starting below zero also shows that the sign
    // disappears properly from the text.
    click_part(bar, QStyle::SC_ScrollBarAddPage);
    QCOMPARE(bar->value(), 9);
    QCOMPARE(w->param_text(0)->text(), QStringLiteral("0.9"));

    // A value set by the program is shown the same way, down to the range ends.
    w->set_par_value(7, 10000);
    QCOMPARE(w->param_text(7)->text(), QStringLiteral("1000.0"));
    w->set_par_value(1, -200);
    QCOMPARE(w->param_text(1)->text(), QStringLiteral("-20.0"));
}

void test_aws_readings::typed_reading_is_committed_before_the_arrow_acts()
{
    temp_store store;
    window_under_test w(store);
    // Leaving the box commits 123, and the arrow then adds one to give 124. If the arrow acted on
    // the old 0, the result would be 1 or the typed reading would be lost.
    type_into(w->param_text(0), QStringLiteral("12.3"));
    click_part(w->par_scroll(0), QStyle::SC_ScrollBarAddLine);
    QCOMPARE(w->par_value(0), 124);
    QCOMPARE(w->param_text(0)->text(), QStringLiteral("12.4"));

    // A refused reading swallows the arrow click too.
    type_into(w->param_text(0), QStringLiteral("99"));
    click_part(w->par_scroll(0), QStyle::SC_ScrollBarAddLine);
    QCoreApplication::processEvents();
    // 99 is above 50, so the reading falls back to 124. A value of 125 would mean that the arrow
    // click had gone through after the refusal.
    QCOMPARE(w->par_value(0), 124);
    QCOMPARE(w->param_text(0)->text(), QStringLiteral("12.4"));
    QCOMPARE(w.messages.size(), std::size_t(1));
}

void test_aws_readings::dragged_thumb_counts_on_release()
{
    temp_store store;
    window_under_test w(store);
    QScrollBar* bar = w->date_scroll_bar();
    const QString before = w->date_label()->text();
    const int start = bar->value();
    // The drag has to start on the thumb, because a press elsewhere on the bar would count as a
    // page click.
    const QPoint grip = scroll_part(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint far_right(bar->width() - 1, grip.y());

    // Press, moves and release are sent separately so that the value can be checked while the
    // button is still down.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(bar, QPoint(grip.x() + 5, grip.y()));
    QTest::mouseMove(bar, far_right);
    QCOMPARE(bar->value(), start); // moving the thumb changes nothing yet
    QCOMPARE(w->date_label()->text(), before);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, far_right);
    // The right end of the bar is 366, one past 31 December when a year is counted as 365 days,
    // hence the label 01/Jan.
    QCOMPARE(bar->value(), 366);
    QCOMPARE(w->date_label()->text(), QStringLiteral("01/Jan"));
}

void test_aws_readings::entering_a_box_selects_its_text_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("reading") << "param_text(0)";
    QTest::newRow("latitude") << "latdeg";
    QTest::newRow("altitude") << "alt_text";
}

void test_aws_readings::entering_a_box_selects_its_text()
{
    QFETCH(QString, box);
    temp_store store;
    // The latitude and altitude boxes need some text: with an empty box the comparison of
    // selection and text would hold without anything being selected.
    station_settings station;
    station.latitude = QStringLiteral("41.5");
    station.altitude = QStringLiteral("230");
    store.write(station);
    window_under_test w(store);
    auto* edit = w->findChild<QLineEdit*>(box);
    QVERIFY(edit);

    // A plain click sets the cursor and clears a selection, so this checks that the selection made
    // on entry outlasts the click that caused it.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(2, edit->height() / 2));
    QCoreApplication::processEvents();
    QCOMPARE(edit->selectedText(), edit->text());

    QTest::mouseClick(w->station_name(), Qt::LeftButton);
    // Takes the focus out of the box first; otherwise the next setFocus would change nothing and
    // the old selection could pass for a new one.
    w->station_name()->setFocus(Qt::TabFocusReason);
    // QLineEdit selects its text by itself when entered by Tab or by a shortcut. The reason given
    // here is neither, so the selection has to come from the window.
    edit->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(edit->selectedText(), edit->text());
}

void test_aws_readings::refusal_does_not_run_the_clicked_action_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse on Calculate") << "mouse";
    QTest::newRow("access key Alt+C") << "key";
}

void test_aws_readings::refusal_does_not_run_the_clicked_action()
{
    QFETCH(QString, how);
    temp_store store;
    window_under_test w(store);
    int runs = 0;
    QObject::connect(w.window.get(), &aws_window::calculate_requested, [&] { ++runs; });

    // 75 is above the limit of 50, so the reading is refused as soon as Calculate tries to take
    // the focus.
    type_into(w->param_text(0), QStringLiteral("75"));
    if (how == "mouse")
        QTest::mouseClick(w->calc_button(), Qt::LeftButton);
    else
        QTest::keyClick(w.window.get(), Qt::Key_C, Qt::AltModifier);
    QTest::qWait(300); // longer than a key-driven button click takes
    QCOMPARE(runs, 0);
    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(QApplication::focusWidget(), w->param_text(0));
    QCOMPARE(w->param_text(0)->text(), QStringLiteral("0.0"));
    // The button received a press whose click was called off, and it must not be left looking
    // pressed.
    QVERIFY(!w->calc_button()->isDown());

    // Once the reading is fixed the same click calculates.
    QTest::mouseClick(w->calc_button(), Qt::LeftButton);
    // The box now holds the restored 0.0, which is in range, so the click goes through and no
    // second message appears.
    QCOMPARE(runs, 1);
    QCOMPARE(w.messages.size(), std::size_t(1));
}

void test_aws_readings::accepted_reading_is_in_place_when_calculate_runs()
{
    temp_store store;
    window_under_test w(store);
    // -1 stands for a slot that never ran; the expected 123 cannot be mistaken for it.
    int seen = -1;
    // The snapshot is taken inside the slot, at the moment the calculation would read it. Reading
    // it after the click would not show whether the commit came before the signal.
    QObject::connect(w.window.get(), &aws_window::calculate_requested,
                     [&] { seen = w->snapshot().par_tenths[0]; });
    type_into(w->param_text(0), QStringLiteral("12.34"));
    QTest::mouseClick(w->calc_button(), Qt::LeftButton);
    QCOMPARE(seen, 123);
}

void test_aws_readings::refusal_uses_a_real_modal_box()
{
    temp_store store;
    window_under_test w(store, fixed_clock({2023, 6, 15}, {10, 0}), false);
    vapomir::ui::details_controller details;
    connect_program(*w.window, details); // the program's own message box
    QString title, text;
    // Starts with an icon other than the expected one, so NoIcon below proves that a box was
    // really examined.
    QMessageBox::Icon icon = QMessageBox::Warning;
    // A modal box waits for an answer, so something outside the test's own sequence has to give
    // it. The timer looks for a box every 20 ms, notes its contents and accepts it.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    closer.start(20);

    type_into(w->param_text(4), QStringLiteral("100.5"));
    QTest::keyClick(w->param_text(4), Qt::Key_Tab);
    // Waits with the event loop running, which lets the timer fire and fill `text`.
    QTRY_COMPARE(text, QStringLiteral("Value must be between .0 and 100.0"));
    QCOMPARE(title, QStringLiteral("Vapomir"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    // The window's own focus widget: the offscreen platform does not hand the
    // activation back to the window once the box is gone, as a desktop would.
    QTRY_COMPARE(w->focusWidget(), w->param_text(4));
    QCOMPARE(w->param_text(4)->text(), QStringLiteral("0.0"));
    // Once the box is answered the refusal must be over, or later actions would still be held
    // back.
    QVERIFY(!w->refusal_pending());
}

// ---------------------------------------------------------------------------
// Rows 2 to 7 against the method and the instruments. Each case is a sequence
// of user events; after every event the whole table must hold.

namespace {

// A list view takes its mouse events on the viewport, and visualItemRect is given in the
// viewport's coordinates, so the click has to be sent there.
void click_method(aws_window* w, int row)
{
    QListWidget* list = w->et_method();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

// Turns one word of a case into one user action. For "method 3", mid(7) skips the seven characters
// of "method " and leaves the row number 3.
void apply_event(aws_window* w, const QString& event)
{
    if (event.startsWith("method ")) return click_method(w, event.mid(7).toInt());
    if (event == "key down") return QTest::keyClick(w->et_method(), Qt::Key_Down);
    if (event == "key up") return QTest::keyClick(w->et_method(), Qt::Key_Up);
    // The point lies at the left end, on the tick mark. The default is the centre of the widget,
    // which can fall to the right of the caption and miss.
    if (event == "psychro") return QTest::mouseClick(w->psychro_check(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    if (event == "solar") return QTest::mouseClick(w->solar_check(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QFAIL(qPrintable("unknown event " + event));
}

// Works out from the current method and the two check boxes what each row should look like, then
// compares the whole table. With the psychrometer ticked, for example, rows 2 and 3 become active
// and row 4 does not. `after` names the event in a failure message.
void verify_rows(aws_window* w, const QString& after)
{
    // Row 0 of the list is Hargreaves, which uses temperatures alone; the four frames below are
    // enabled for the other methods.
    const bool m = w->method() > 0;
    const vapomir::reading_set active =
        vapomir::instrument_readings({w->psychro_check()->isChecked(), w->solar_check()->isChecked()});
    for (const char* frame : {"Frame2", "Frame3", "Frame4", "Inst_frame"})
        QVERIFY2(w->findChild<QWidget*>(frame)->isEnabled() == m, qPrintable(after + ": " + frame));
    QVERIFY(w->findChild<QWidget*>("Frame1")->isEnabled());
    for (int i = 0; i < 8; ++i) {
        // Rows 0 and 1 are the two temperatures, which stay visible under every method.
        const bool shown = i < 2 || m;
        const QString where = after + QStringLiteral(": row %1").arg(i);
        for (QWidget* c : {static_cast<QWidget*>(w->reading_label(i)), static_cast<QWidget*>(w->param_text(i))}) {
            QVERIFY2(c->isVisible() == shown, qPrintable(where + " shown"));
            // Asks for the control's own state, apart from its frame's. Under Hargreaves a
            // disabled frame makes plain isEnabled false for everything in it, which would hide a
            // row whose own state no longer follows the instruments.
            QVERIFY2(c->isEnabledTo(c->parentWidget()) == active[std::size_t(i)], qPrintable(where + " enabled"));
        }
        // An inactive row keeps its label and box, greyed, but loses its bar.
        QVERIFY2(w->par_scroll(i)->isVisible() == (shown && active[std::size_t(i)]), qPrintable(where + " bar"));
    }
}

} // namespace

void test_aws_readings::rows_follow_method_and_instruments_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::newRow("Hargreaves and back") << QStringList{"method 0", "method 1"};
    QTest::newRow("psychrometer on and off") << QStringList{"psychro", "psychro"};
    QTest::newRow("radiation on, sunshine stays") << QStringList{"solar", "method 3", "solar"};
    QTest::newRow("instruments then Hargreaves then back")
        << QStringList{"psychro", "solar", "method 0", "method 4"};
    // The list starts at row 1, so the keys lead to 0, 1, 0, 1 and 2, with the psychrometer ticked
    // between the two visits to Hargreaves.
    QTest::newRow("Hargreaves by keyboard")
        << QStringList{"solar", "key up", "key down", "psychro", "key up", "key down", "key down"};
    QTest::newRow("method between instruments") << QStringList{"psychro", "method 2", "solar", "method 0", "method 2", "psychro"};
}

void test_aws_readings::rows_follow_method_and_instruments()
{
    QFETCH(QStringList, events);
    temp_store store;
    window_under_test w(store);
    // Checks the starting state as well, so that a wrong start is not blamed on the first event.
    verify_rows(w.window.get(), "start");
    for (const QString& e : events) {
        apply_event(w.window.get(), e);
        verify_rows(w.window.get(), e);
    }
}

// ---------------------------------------------------------------------------

void test_aws_readings::spinner_arrow_writes_its_position_data()
{
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("written");
    // The typed text is rounded to a whole number before the step: 52.5 goes to the even 52 and up
    // to 53, and 53.5 below goes to 54 and down to 53.
    QTest::newRow("52.5 ties to 52, up") << "UpDown1" << "52.5" << true << "53";
    QTest::newRow("53.5 ties to 54, down") << "UpDown1" << "53.5" << false << "53";
    QTest::newRow("latitude stays at 58") << "UpDown1" << "58" << true << "58";
    // Clamping comes before the step: 75 becomes 58 and then 57. Stepping first would give 74,
    // clamped to 58.
    QTest::newRow("75 clamps to 58, down") << "UpDown1" << "75" << false << "57";
    QTest::newRow("text counts as 0") << "UpDown1" << "north" << false << "0";
    QTest::newRow("altitude up") << "UpDown2" << "1200" << true << "1201";
    // 4999.5 already rounds to 5000, the upper end, so the step up changes nothing.
    QTest::newRow("altitude stays at 5000") << "UpDown2" << "4999.5" << true << "5000";
}

void test_aws_readings::spinner_arrow_writes_its_position()
{
    QFETCH(QString, spinner);
    QFETCH(QString, typed);
    QFETCH(bool, up);
    QFETCH(QString, written);
    temp_store store;
    window_under_test w(store);
    auto* spin = w->findChild<up_down*>(spinner);
    QLineEdit* box = spinner == "UpDown1" ? w->latdeg() : w->alt_text();
    type_into(box, typed);
    QTest::mouseClick(up ? spin->up_button() : spin->down_button(), Qt::LeftButton);
    QCOMPARE(box->text(), written);
    // The spinner's own position must match the box, or the next click would start from a
    // different number.
    QCOMPARE(QString::number(spin->value()), written);
}

void test_aws_readings::snapshot_reads_the_controls()
{
    temp_store store;
    station_settings station;
    station.latitude = QStringLiteral("12.5");
    station.altitude = QStringLiteral("300");
    station.north = false;
    station.method = vapomir::m_penman;
    station.psychrometer = true;
    store.write(station);
    // The clock is fixed so that the date is known: 10 March 2023 is day 31 + 28 + 10 = 69, the
    // date_value expected below.
    window_under_test w(store, fixed_clock({2023, 3, 10}, {15, 0}));
    w->set_par_value(0, 301);
    w->set_par_value(7, 1500);
    const vapomir::calc_inputs in = w->snapshot();
    QCOMPARE(in.par_tenths[0], std::int16_t(301));
    QCOMPARE(in.par_tenths[7], std::int16_t(1500));
    QCOMPARE(in.latitude_text, std::string("12.5"));
    QCOMPARE(in.altitude_text, std::string("300"));
    // The store holds the hemisphere as `north` and the snapshot as `south`, so false has to
    // arrive as true.
    QVERIFY(in.south);
    QCOMPARE(in.method, std::int16_t(3));
    QCOMPARE(std::string(vapomir::method_name(in.method)), std::string("Penman"));
    QVERIFY(!in.monthly);
    QCOMPARE(in.date_value, std::int16_t(69));
    QVERIFY(in.psychrometer);
    QVERIFY(!in.radiation);
}

void test_aws_readings::enter_and_esc_press_the_default_and_cancel_buttons()
{
    temp_store store;
    window_under_test w(store);
    int details = 0, calculations = 0;
    QObject::connect(w.window.get(), &aws_window::details_requested, [&] { ++details; });
    QObject::connect(w.window.get(), &aws_window::calculate_requested, [&] { ++calculations; });

    w->param_text(0)->setFocus();
    QTest::keyClick(w->param_text(0), Qt::Key_Return);
    QCOMPARE(details, 0); // "&Details" is still hidden
    // Shows the button directly, without a calculation, because a hidden default button does not
    // answer Enter.
    w->details_button()->show();
    QTest::keyClick(w->param_text(0), Qt::Key_Return);
    QCOMPARE(details, 1);
    w->calc_button()->setFocus();
    QTest::keyClick(w->calc_button(), Qt::Key_Enter);
    QCOMPARE(calculations, 1); // a focused button takes Enter itself
    QCOMPARE(details, 1);

    w->et_method()->setFocus();
    // The key goes to the method list, not to a button, and must still close the window.
    // Afterwards the store holds the method as 1.
    QTest::keyClick(w->et_method(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(store.get("method"), QStringLiteral("1"));
}

void test_aws_readings::about_menu_runs_the_about_action()
{
    temp_store store;
    window_under_test w(store);
    int shown = 0;
    QObject::connect(w.window.get(), &aws_window::about_requested, [&] { ++shown; });
    QMenuBar* bar = w->menuBar();
    QAction* about = w->findChild<QAction*>("about_menu");
    // The entry must have no submenu, since a click would then open that menu and not run the
    // action.
    QVERIFY(about && !about->menu());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(about).center());
    QCOMPARE(shown, 1);
}

void test_aws_readings::focus_goes_to_a_control_that_can_take_it_data()
{
    QTest::addColumn<bool>("psychrometer");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("focused");
    QTest::newRow("latitude") << false << int(vapomir::quantity::latitude) << "latdeg";
    QTest::newRow("altitude") << false << int(vapomir::quantity::altitude) << "alt_text";
    // For a reading the focus is expected on the scroll bar, not on the text box.
    QTest::newRow("minimum temperature bar") << false << int(vapomir::quantity::minimum_temperature) << "par_scroll(1)";
    QTest::newRow("wet bulb bar shown") << true << int(vapomir::quantity::wet_bulb) << "par_scroll(3)";
    // Without a psychrometer the wet-bulb bar is hidden and its box disabled:
    // the check box that brings the row back takes the focus.
    QTest::newRow("wet bulb bar hidden") << false << int(vapomir::quantity::wet_bulb) << "psychro_check";
    QTest::newRow("sunshine bar") << false << int(vapomir::quantity::sunshine) << "par_scroll(5)";
}

void test_aws_readings::focus_goes_to_a_control_that_can_take_it()
{
    QFETCH(bool, psychrometer);
    QFETCH(int, target);
    QFETCH(QString, focused);
    temp_store store;
    window_under_test w(store);
    w->psychro_check()->setChecked(psychrometer);
    // Puts the focus on a control that none of the cases expects, so a call that moves nothing is
    // noticed.
    w->station_name()->setFocus();
    // The table carries the enumeration as an int, and it is turned back here.
    w->focus_control(vapomir::quantity(target));
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

namespace {

// The darkest grey level drawn in a part of a widget.
int darkest_grey(QWidget* w, QRect part)
{
    // Draws the widget into an image, so the test judges the pixels a user sees and not the state
    // flags.
    const QImage image = w->grab(part).toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

void test_aws_readings::disabled_captions_look_disabled_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("name");
    // The labels' numbers do not follow the rows here: dry bulb is row 2 but par_label(3), and wet
    // bulb is row 3 but par_label(2).
    QTest::newRow("dry bulb without a psychrometer") << "1" << "par_label(3)";
    QTest::newRow("wet bulb without a psychrometer") << "1" << "par_label(2)";
    QTest::newRow("Humidity frame under Hargreaves") << "0" << "Frame2";
    QTest::newRow("Instruments frame under Hargreaves") << "0" << "Inst_frame";
}

// A disabled label or frame caption is drawn in the palette's disabled text colour, not
// in black, so a user can see that it is out of use; an enabled one stays black.
void test_aws_readings::disabled_captions_look_disabled()
{
    QFETCH(QString, method);
    QFETCH(QString, name);
    temp_store store;
    // The method has to be stored before the window is built, which then starts with the frames
    // already disabled.
    store.put("method", method);
    window_under_test w(store);
    QWidget* caption = w->findChild<QWidget*>(name);
    QVERIFY(caption && !caption->isEnabled());
    // A strip one text line high at the top, where a frame draws its caption; the controls further
    // down would spoil the measurement.
    const QRect text_line(0, 0, caption->width(), caption->fontMetrics().height());
    const QColor disabled = caption->palette().color(QPalette::Disabled, QPalette::WindowText);
    // Makes sure that the disabled colour is clearly lighter than black, since the next check
    // would prove little against a nearly black one.
    QVERIFY2(qGray(disabled.rgb()) > 60, qPrintable(disabled.name()));
    // Allows 30 grey levels for the smoothing of letter edges: with a disabled grey of 120, for
    // instance, no pixel may be darker than 90.
    QVERIFY2(darkest_grey(caption, text_line) >= qGray(disabled.rgb()) - 30,
             qPrintable(QString::number(darkest_grey(caption, text_line))));
    QWidget* enabled = w->findChild<QWidget*>("Frame1");
    // The counter-check on an enabled frame: it shows that the strip really contains lettering,
    // because an empty strip would pass the test above.
    QVERIFY(darkest_grey(enabled, QRect(0, 0, enabled->width(), enabled->fontMetrics().height())) < 40);
}

QTEST_MAIN(test_aws_readings)
#include "test_aws_readings.moc"
