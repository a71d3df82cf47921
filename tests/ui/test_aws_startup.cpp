// Start-up of the main window: the clock, the date controls, the station
// settings and their round trip through "E&xit".
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "aws_test_support.h"
#include "ui/up_down.h"

using namespace vapomir::ui;
using namespace vapomir::ui::test;

// Runs the main window against a temporary settings store and a fixed clock, and checks the state
// it starts in. Most tests fill the store first, because the window takes its settings from there
// when it is built, and then read the controls back through accessors. The slots ending in _data
// supply rows, and QtTest runs the slot of the matching name once per row. Day number, scroll bar
// position and mode are checked together, since the bar and its label are worked out from the
// other two. The round-trip test saves with one window and loads with a second one on the same
// store.
class test_aws_startup : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot once, before the first test, so the isolation is in place before a
    // window or store exists.
    void initTestCase() { isolate_environment(); }

    void day_from_the_clock_data();
    void day_from_the_clock();
    void first_run_defaults();
    void switching_mode_places_bar_from_day_no_data();
    void switching_mode_places_bar_from_day_no();
    void unsaved_position_is_not_carried_over();
    void new_day_no_shows_after_switch();
    void settings_round_trip_through_exit_data();
    void settings_round_trip_through_exit();
    void exit_closes_every_window();
    void close_box_saves_nothing();
    void bad_stored_values_start_in_defaults_data();
    void bad_stored_values_start_in_defaults();
    void stored_radiation_row_data();
    void stored_radiation_row();
    void mode_is_held_in_one_place_data();
    void mode_is_held_in_one_place();
};

namespace {

// Looks the button up by its object name, so the names passed in must match those the window gives
// its option buttons.
QRadioButton* radio(aws_window* w, const char* name) { return w->findChild<QRadioButton*>(name); }

// Clicks 8 pixels in from the left edge at mid height, where the indicator of a radio button or
// check box sits. The centre of a wide control may lie outside the area that reacts to the mouse.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2)); }

} // namespace

// The expected day numbers follow from day of year minus one plus the fraction of the day, rounded
// to the nearest whole number. On 10 March 2023, day 69, 10:00 gives 68.4 and so 68, while 15:00
// gives 68.6 and so 69: before noon the window starts on yesterday.
void test_aws_startup::day_from_the_clock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<int>("day_no");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("label");

    QTest::newRow("10 Mar morning") << QDateTime({2023, 3, 10}, {10, 0}) << false << 68 << 68 << "09/Mar";
    QTest::newRow("10 Mar afternoon") << QDateTime({2023, 3, 10}, {15, 0}) << false << 69 << 69 << "10/Mar";
    // 1 March 2024 is day 61 of a leap year, but labels are made with a 365-day calendar, where
    // day 61 is 2 March.
    QTest::newRow("leap 1 Mar afternoon") << QDateTime({2024, 3, 1}, {13, 0}) << false << 61 << 61 << "02/Mar";
    // Noon falls exactly between two days, and the tie goes to the even number: 3 January gives
    // 2.5 and 2 January gives 1.5, and both start on day 2.
    QTest::newRow("noon exactly, odd J") << QDateTime({2023, 1, 3}, {12, 0}) << false << 2 << 2 << "02/Jan";
    QTest::newRow("noon exactly, even J") << QDateTime({2023, 1, 2}, {12, 0}) << false << 2 << 2 << "02/Jan";
    // Day 366 is one past the end of the 365-day label calendar, so its label wraps to 1 January
    // although the bar stands at 366.
    QTest::newRow("leap 31 Dec afternoon") << QDateTime({2024, 12, 31}, {13, 0}) << false << 366 << 366 << "01/Jan";
    // Day 90 is 31 March, so a monthly station opened on the morning of 1 April still starts in
    // March. The afternoon row gives day 91 and April.
    QTest::newRow("monthly 1 Apr morning") << QDateTime({2023, 4, 1}, {9, 0}) << true << 90 << 3 << "March";
    QTest::newRow("monthly 1 Apr afternoon") << QDateTime({2023, 4, 1}, {14, 0}) << true << 91 << 4 << "April";
    // Day 0 lies below the daily bar's range: the bar shows day 1 with its label.
    QTest::newRow("1 Jan morning daily") << QDateTime({2023, 1, 1}, {9, 0}) << false << 0 << 1 << "01/Jan";
    // In monthly mode day 0 counts as the last day of the year before, so the bar goes to 12 and
    // not to its lowest position.
    QTest::newRow("1 Jan morning monthly") << QDateTime({2023, 1, 1}, {9, 0}) << true << 0 << 12 << "December";
}

void test_aws_startup::day_from_the_clock()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, monthly);
    QFETCH(int, day_no);
    QFETCH(int, bar);
    QFETCH(QString, label);
    temp_store store;
    station_settings station;
    station.monthly = monthly;
    // The mode has to be in the store before the window is built on the next line, as the window
    // picks it up while starting.
    store.write(station);
    window_under_test w(store, fixed_clock(now.date(), now.time()));
    // The day number is checked apart from the bar because the two can differ: on the morning of 1
    // January the day number is 0 while the daily bar shows 1.
    QCOMPARE(int(w->day_no()), day_no);
    QCOMPARE(w->date_value(), bar);
    QCOMPARE(w->date_label()->text(), label);
    // The mode also sets the bar's range and page step: 366 days in steps of 30, or 12 months in
    // steps of 1.
    QCOMPARE(w->date_scroll_bar()->maximum(), monthly ? 12 : 366);
    QCOMPARE(w->date_scroll_bar()->pageStep(), monthly ? 1 : 30);
}

// An empty store stands for the first run, so what is checked here are the window's built-in
// defaults.
void test_aws_startup::first_run_defaults()
{
    temp_store store;
    window_under_test w(store);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vapomir (V3.0)"));
    QVERIFY(w->latdeg()->text().isEmpty());
    QVERIFY(w->alt_text()->text().isEmpty());
    QVERIFY(w->station_name()->text().isEmpty());
    QVERIFY(!w->south());
    QCOMPARE(w->et_method()->count(), 8); // the five historical methods, then the three standard ones
    QCOMPARE(w->et_method()->item(4)->text(), QStringLiteral("Penman open water"));
    QCOMPARE(w->method(), 1);
    QVERIFY(!w->monthly());
    QVERIFY(!w->psychro_check()->isChecked());
    QVERIFY(!w->solar_check()->isChecked());
    // Readings are held as whole tenths, so a value of 0 goes with the text "0.0".
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(w->par_value(i), 0);
        QCOMPARE(w->param_text(i)->text(), QStringLiteral("0.0"));
    }
    // With both check boxes off, the rows for the psychrometer (2 and 3) and for measured
    // radiation (6) are hidden, and humidity, sunshine and row 7 are offered instead.
    for (int i : {4, 5, 7}) QVERIFY(w->par_scroll(i)->isVisible());
    for (int i : {2, 3, 6}) QVERIFY(!w->par_scroll(i)->isVisible());
    // The location boxes are empty at this point, and an empty box puts its spinner at 0.
    QCOMPARE(w->spinner_latitude()->value(), 0);
    QCOMPARE(w->spinner_altitude()->value(), 0);
    // There is no result yet, so neither the details button nor a caption may show.
    QVERIFY(w->details_button()->isHidden());
    QVERIFY(w->et_output()->text().isEmpty());
    QCOMPARE(w->findChild<QLabel*>("par_label(8)")->text(), QStringLiteral("&Date"));
}

void test_aws_startup::switching_mode_places_bar_from_day_no_data()
{
    QTest::addColumn<int>("day_no");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");
    // The rows take the first day of a month where a wrong boundary would show: 32 is 1 February
    // and 60 is 1 March in a 365-day year. Day 366 wraps round to January, as its daily label
    // does.
    QTest::newRow("1") << 1 << 1 << "January";
    QTest::newRow("32") << 32 << 2 << "February";
    QTest::newRow("60") << 60 << 3 << "March";
    QTest::newRow("366") << 366 << 1 << "January";
}

void test_aws_startup::switching_mode_places_bar_from_day_no()
{
    QFETCH(int, day_no);
    QFETCH(int, month);
    QFETCH(QString, name);
    temp_store store;
    window_under_test w(store);
    // Sets the day number directly, so the month that appears after the click can only come from
    // it and not from where the bar stood.
    w->set_day_no(std::int16_t(day_no));
    click(radio(w.window.get(), "opt_month"));
    QVERIFY(w->monthly());
    QCOMPARE(w->date_value(), month);
    QCOMPARE(w->date_label()->text(), name);
}

// Moving the bar does not change the day number. A change of mode places the bar from the day
// number again, so a position that was only scrolled to is dropped.
void test_aws_startup::unsaved_position_is_not_carried_over()
{
    temp_store store;
    window_under_test w(store, fixed_clock({2023, 4, 10}, {15, 0})); // day 100
    QCOMPARE(int(w->day_no()), 100);
    QScrollBar* bar = w->date_scroll_bar();
    // Day 200 is 19 July. Had the move been carried over, the switch below would show July and not
    // April.
    bar->setValue(200);
    QCOMPARE(w->date_label()->text(), QStringLiteral("19/Jul"));
    click(radio(w.window.get(), "opt_month"));
    QCOMPARE(w->date_label()->text(), QStringLiteral("April"));
    // Going back to days also starts from the day number, which is still 100, or 10 April.
    click(radio(w.window.get(), "opt_day"));
    QCOMPARE(w->date_value(), 100);
    QCOMPARE(w->date_label()->text(), QStringLiteral("10/Apr"));
}

void test_aws_startup::new_day_no_shows_after_switch()
{
    temp_store store;
    station_settings station;
    station.monthly = true;
    store.write(station);
    window_under_test w(store);
    w->set_day_no(74); // what a monthly calculation for March leaves
    // Day 74 is 15 March (59 days up to the end of February, plus 15), so the daily bar must land
    // there and not on the day the window started with.
    click(radio(w.window.get(), "opt_day"));
    QCOMPARE(w->date_value(), 74);
    QCOMPARE(w->date_label()->text(), QStringLiteral("15/Mar"));
}

// ---------------------------------------------------------------------------

void test_aws_startup::settings_round_trip_through_exit_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit button") << "button";
    QTest::newRow("Esc in a reading box") << "esc";
}

// Changes each setting away from its default, leaves the program, checks the raw stored texts and
// then opens a second window on the same store. The raw check fixes the stored format, which a
// round trip alone would not notice changing.
void test_aws_startup::settings_round_trip_through_exit()
{
    QFETCH(QString, how);
    temp_store store;
    {
        // The inner scope destroys the first window before the store is read, so what is checked
        // has been written and is not just held by a live window.
        window_under_test w(store);
        // The comma, quotes and equals sign have a meaning of their own in many settings formats,
        // so the name shows that they are escaped and restored.
        type_into(w->station_name(), QStringLiteral("Tal, \"Nord\" = 3"));
        type_into(w->latdeg(), QStringLiteral("53.5"));
        type_into(w->alt_text(), QStringLiteral("1200 m"));
        click(radio(w.window.get(), "South"));
        click(w->solar_check());
        click(w->psychro_check());
        QListWidget* list = w->et_method();
        // A list view receives mouse events on its viewport, and the item's rectangle is in
        // viewport coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(0)).center());
        click(radio(w.window.get(), "opt_month"));
        if (how == "button") {
            QTest::mouseClick(w->exit_button(), Qt::LeftButton);
        } else {
            // The key is sent while a reading box has the focus, to show that the box does not
            // swallow Escape.
            w->param_text(0)->setFocus();
            QTest::keyClick(w->param_text(0), Qt::Key_Escape);
        }
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(store.get("Station name"), QStringLiteral("Tal, \"Nord\" = 3"));
    QCOMPARE(store.get("latitude"), QStringLiteral("53.5"));
    // The key holds the northern hemisphere, so choosing South stores False.
    QCOMPARE(store.get("north?"), QStringLiteral("False"));
    QCOMPARE(store.get("altitude"), QStringLiteral("1200 m"));
    QCOMPARE(store.get("method"), QStringLiteral("0"));
    // The mode and the hemisphere are stored as True or False, but the two check boxes below as 1.
    // The loader expects each key in its own form.
    QCOMPARE(store.get("Monthly"), QStringLiteral("True"));
    QCOMPARE(store.get("Solarimeter"), QStringLiteral("1"));
    QCOMPARE(store.get("Psychrometer"), QStringLiteral("1"));

    window_under_test again(store);
    QCOMPARE(again->station_name()->text(), QStringLiteral("Tal, \"Nord\" = 3"));
    QCOMPARE(again->latdeg()->text(), QStringLiteral("53.5"));
    // The spinner holds whole degrees, so 53.5 becomes 54 there while the text box keeps what was
    // typed.
    QCOMPARE(again->spinner_latitude()->value(), 54);
    QCOMPARE(again->alt_text()->text(), QStringLiteral("1200 m"));
    // Only the number at the start of "1200 m" reaches the spinner; the unit stays in the text.
    QCOMPARE(again->spinner_altitude()->value(), 1200);
    QVERIFY(again->south());
    QCOMPARE(again->method(), 0);
    QVERIFY(again->monthly());
    QCOMPARE(again->date_scroll_bar()->maximum(), 12);
    QVERIFY(again->solar_check()->isChecked());
    QVERIFY(again->psychro_check()->isChecked());
    for (int i = 2; i < 8; ++i) QVERIFY(!again->param_text(i)->isVisible()); // Hargreaves: temperatures only
}

void test_aws_startup::exit_closes_every_window()
{
    temp_store store;
    window_under_test w(store);
    QWidget other; // stands for the details window or the About dialog
    other.show();
    // Waits until the second window is really on screen, as otherwise the check that it has been
    // closed would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    w->exit_program();
    QVERIFY(!other.isVisible());
    QVERIFY(!w->isVisible());
}

// Settings are written by the Exit command only. Closing the window from its frame drops what was
// typed.
void test_aws_startup::close_box_saves_nothing()
{
    temp_store store;
    window_under_test w(store);
    type_into(w->station_name(), QStringLiteral("lost"));
    QVERIFY(w->close());
    QCOMPARE(store.get("Station name"), QStringLiteral("<absent>"));
    // Looks at the whole store, so a setting saved under some other key would show up too.
    QVERIFY(store.open()->allKeys().isEmpty());
}

// Each row puts one unusable text under one key. The flags accept only their own spelling: 1 is
// not a yes for Monthly, and True is not a yes for Psychrometer.
void test_aws_startup::bad_stored_values_start_in_defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("method 7") << "method" << "7";
    QTest::newRow("method x") << "method" << "x";
    QTest::newRow("method -1") << "method" << "-1";
    QTest::newRow("method 2.5") << "method" << "2.5";
    QTest::newRow("north? maybe") << "north?" << "maybe";
    QTest::newRow("Monthly 1") << "Monthly" << "1";
    QTest::newRow("Solarimeter 2") << "Solarimeter" << "2";
    QTest::newRow("Psychrometer True") << "Psychrometer" << "True";
    QTest::newRow("latitude 75") << "latitude" << "75";
    QTest::newRow("latitude -12") << "latitude" << "-12";
    QTest::newRow("altitude 1e9") << "altitude" << "1e9";
}

void test_aws_startup::bad_stored_values_start_in_defaults()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    temp_store store;
    // Writes the raw text under the key, as a station_settings object could not hold a value such
    // as "maybe".
    store.put(key, text);
    window_under_test w(store);
    QCOMPARE(w->method(), 1);
    QVERIFY(!w->south());
    QVERIFY(!w->monthly());
    QVERIFY(!w->solar_check()->isChecked());
    QVERIFY(!w->psychro_check()->isChecked());
    // Latitude and altitude are shown as stored; only their spinners are kept in range.
    QCOMPARE(w->latdeg()->text(), key == "latitude" ? text : QString());
    // Shows the clamping at both ends: latitude 75 goes to 58, -12 goes to 0, and an altitude of
    // 1e9 goes to 5000.
    QCOMPARE(w->spinner_latitude()->value(), key == "latitude" && text == "75" ? 58 : 0);
    QCOMPARE(w->spinner_altitude()->value(), key == "altitude" ? 5000 : 0);
}

void test_aws_startup::stored_radiation_row_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Penman Monteith") << int(vapomir::m_penman_monteith) << true;
    QTest::newRow("Hargreaves hides the row") << int(vapomir::m_hargreaves) << false;
}

// A stored solarimeter setting shows the radiation row at start-up, but the method has the last
// word: Hargreaves keeps the row hidden even with the box checked.
void test_aws_startup::stored_radiation_row()
{
    QFETCH(int, method);
    QFETCH(bool, shown);
    temp_store store;
    station_settings station;
    station.method = method;
    station.solarimeter = true;
    store.write(station);
    window_under_test w(store);
    QCOMPARE(w->param_text(6)->isVisible(), shown);
    QCOMPARE(w->par_scroll(6)->isVisible(), shown);
    // Asks whether the box is enabled relative to its parent, which also has an answer while the
    // row is hidden. The row must stay enabled under Hargreaves and merely not show.
    QVERIFY(w->param_text(6)->isEnabledTo(w->param_text(6)->parentWidget()));
    QCOMPARE(w->param_text(6)->text(), QStringLiteral("0.0"));
}

// The option buttons hold the mode: however it is set, the date label, the bar and the
// calculation all read the same one.
void test_aws_startup::mode_is_held_in_one_place_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("set_date_scroll(true)") << "call";
    QTest::newRow("opt_month set by the program") << "check";
}

void test_aws_startup::mode_is_held_in_one_place()
{
    QFETCH(QString, how);
    temp_store store;
    window_under_test w(store); // 15 June 2023, 10:00: day 165
    if (how == "call")
        w->set_date_scroll(true);
    else
        radio(w.window.get(), "opt_month")->setChecked(true);
    QVERIFY(w->monthly());
    // The snapshot is what a calculation works from, so it is compared as well as the window's own
    // answer.
    QVERIFY(w->snapshot().monthly);
    QCOMPARE(w->date_scroll_bar()->maximum(), 12);
    QCOMPARE(w->date_label()->text(), QStringLiteral("June"));
    // Switches back the same way, because a copy of the mode held elsewhere might follow in one
    // direction only.
    if (how == "call")
        w->set_date_scroll(false);
    else
        radio(w.window.get(), "opt_day")->setChecked(true);
    QVERIFY(!w->monthly());
    QCOMPARE(w->date_scroll_bar()->maximum(), 366);
    QCOMPARE(w->date_label()->text(), QStringLiteral("14/Jun"));
}

// Supplies main() with a QApplication, which widgets need. The moc file included below is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(test_aws_startup)
#include "test_aws_startup.moc"
