// Screen readers and the keyboard: every control of the three windows has a name a
// screen reader can speak, and the main window can be worked with the keys alone
// (Tab reaches every control that takes input, the access keys of the captions act,
// and a whole calculation needs no mouse).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "aws_test_support.h"
#include "core/historical/presentation.h"
#include "ui/about_dialog.h"
#include "ui/details_window.h"
#include "ui/program.h"
#include "ui/record_import.h"
#include "ui/record_window.h"

using namespace vapomir;
using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

// What a screen reader speaks as the control's name: its accessible name, or what Qt
// derives when there is none (a button's caption, a text box's buddy label).
QString spoken_name(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// A view speaks for its own scroll bars, headers and corner button, a menu bar for
// its overflow button.
bool inside_a_composite(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QMenuBar*>(p)) return true;
    return false;
}

// Everything a user can reach: whatever takes the focus, and every button (the
// spinners' arrows take none, but a screen reader still offers them).
QStringList nameless_controls(QWidget* window)
{
    QStringList nameless;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(w);
        if (!control || inside_a_composite(w, window)) continue;
        if (spoken_name(w).isEmpty())
            nameless << QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return nameless;
}

// The object names that Tab visits, from `start` round to `start` again.
QStringList tab_chain(QWidget* start)
{
    start->setFocus(Qt::TabFocusReason);
    QStringList chain;
    for (int step = 0; step < 100; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused) break;
        chain << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == start) break;
    }
    return chain;
}

QString focused_name()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

void press_alt(QWidget* window, char letter)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
}

// Ticks a check box from the keyboard: its access key or Tab brings the focus, Space ticks.
void tick_with_space(QCheckBox* box)
{
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
}

// The main window wired to the real Calculate command, as the program wires it.
struct station {
    temp_store store;
    details_controller details;
    std::unique_ptr<window_under_test> w;

    explicit station(const QString& method = QStringLiteral("1"))
    {
        store.put(QStringLiteral("latitude"), QStringLiteral("51.5"));
        store.put(QStringLiteral("altitude"), QStringLiteral("100"));
        store.put(QStringLiteral("method"), method);
        w = std::make_unique<window_under_test>(store);
        aws_window* win = w->window.get();
        connect_program(*win, details, message_display::caller);
    }
    aws_window* win() const { return w->window.get(); }
};

} // namespace

class test_accessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolate_environment(); }

    // Hidden rows included: they come back with a method or an instrument.
    void main_window_controls_have_names()
    {
        station s;
        QCOMPARE(nameless_controls(s.win()).join(QStringLiteral(", ")), QString());
        // A reading's box and its bar are told apart, and both say what they measure.
        QCOMPARE(spoken_name(s.win()->param_text(0)), QStringLiteral("Maximum temperature °C"));
        QCOMPARE(spoken_name(s.win()->par_scroll(0)), QStringLiteral("Maximum temperature °C scroll bar"));
        QCOMPARE(spoken_name(s.win()->et_method()), QStringLiteral("ET method"));
    }

    void date_bar_describes_its_date()
    {
        station s;
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(s.win()->date_scroll_bar());
        QCOMPARE(bar->text(QAccessible::Description), s.win()->date_label()->text());
        QTest::keyClick(s.win()->date_scroll_bar(), Qt::Key_Right);
        QCOMPARE(bar->text(QAccessible::Description), s.win()->date_label()->text());
        QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("15/Jun"));
    }

    void details_window_and_about_dialog_controls_have_names()
    {
        details_controller details;
        details.begin_press();
        QCOMPARE(nameless_controls(details.ensure_window()).join(QStringLiteral(", ")), QString());
        QCOMPARE(spoken_name(details.window()->grid()), QStringLiteral("Details table"));

        about_dialog about;
        QCOMPARE(nameless_controls(&about).join(QStringLiteral(", ")), QString());
    }

    // Tab visits exactly the controls that take input, in reading order: frame by
    // frame down the left column, then down the right one, then the buttons. Of an
    // option-button group Tab visits the selected button; the arrow keys choose.
    void tab_visits_every_enabled_control_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("psychrometer");
        QTest::addColumn<bool>("radiation");
        QTest::addColumn<QStringList>("chain");

        const QStringList date{"opt_day", "date_scroll_bar"};
        const QStringList temperatures{"param_text(0)", "par_scroll(0)", "param_text(1)", "par_scroll(1)"};
        const QStringList right{"latdeg", "north", "alt_text", "Text1"};
        const QStringList instruments{"solar_check", "psychro_check"};
        const QStringList method{"et_method", "exit_button", "Calc_button"};

        QTest::newRow("Penman Monteith, no instruments")
            << "1" << false << false
            << date + temperatures
                   + QStringList{"param_text(4)", "par_scroll(4)", "param_text(5)", "par_scroll(5)",
                                 "param_text(7)", "par_scroll(7)"}
                   + right + instruments + method;
        QTest::newRow("Penman, psychrometer and radiation")
            << "3" << true << true
            << date + temperatures
                   + QStringList{"param_text(2)", "par_scroll(2)", "param_text(3)", "par_scroll(3)",
                                 "param_text(5)", "par_scroll(5)", "param_text(6)", "par_scroll(6)",
                                 "param_text(7)", "par_scroll(7)"}
                   + right + instruments + method;
        QTest::newRow("Hargreaves: temperatures only, instruments out of reach")
            << "0" << false << false << date + temperatures + right + method;
    }

    void tab_visits_every_enabled_control()
    {
        QFETCH(QString, method);
        QFETCH(bool, psychrometer);
        QFETCH(bool, radiation);
        QFETCH(QStringList, chain);

        station s(method == "0" ? QStringLiteral("1") : method);
        if (psychrometer) tick_with_space(s.win()->psychro_check());
        if (radiation) tick_with_space(s.win()->solar_check());
        s.win()->et_method()->setCurrentRow(method.toInt());
        QCOMPARE(tab_chain(s.win()->findChild<QWidget*>("opt_day")), chain);
    }

    void backtab_walks_the_same_chain_backwards()
    {
        station s;
        QWidget* start = s.win()->findChild<QWidget*>("opt_day");
        const QStringList forward = tab_chain(start);
        start->setFocus(Qt::TabFocusReason);
        QStringList backward;
        for (int step = 0; step < forward.size(); ++step) {
            backward.prepend(focused_name());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        backward.prepend(backward.takeLast()); // the walk began at the start
        QCOMPARE(backward, forward);
    }

    void arrow_keys_choose_within_an_option_group()
    {
        station s;
        auto* north = s.win()->findChild<QAbstractButton*>("north");
        north->setFocus(Qt::TabFocusReason);
        QTest::keyClick(north, Qt::Key_Down);
        QVERIFY(s.win()->south());
        QCOMPARE(focused_name(), QStringLiteral("South"));

        auto* day = s.win()->findChild<QAbstractButton*>("opt_day");
        day->setFocus(Qt::TabFocusReason);
        QTest::keyClick(day, Qt::Key_Down);
        QVERIFY(s.win()->monthly());
        QCOMPARE(s.win()->date_scroll_bar()->maximum(), 12); // the same as a click on "Monthly"
    }

    // An access key that belongs to one caption acts at once; one that two or more
    // captions share moves the focus among them on each press and presses nothing
    // (E&xit shares its key with Ma&ximum, so Alt+X never ends the program by surprise).
    void access_keys_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("psychrometer");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QStringList>("reached"); // the focus over a few presses, as a set

        QTest::newRow("&Temperature frame") << "1" << false << 't' << QStringList{"param_text(0)"};
        QTest::newRow("&Latitude") << "1" << false << 'l' << QStringList{"latdeg"};
        QTest::newRow("&Instruments frame") << "1" << false << 'i' << QStringList{"solar_check"};
        QTest::newRow("&ET method frame") << "1" << false << 'e' << QStringList{"et_method"};
        // "&Dry Bulb °C" is disabled without the psychrometer and "&Details" is hidden.
        QTest::newRow("&Date") << "1" << false << 'd' << QStringList{"date_scroll_bar"};
        QTest::newRow("&Date and &Dry Bulb") << "1" << true << 'd'
                                             << QStringList{"date_scroll_bar", "param_text(2)"};
        QTest::newRow("&Wind speed frame, &Wet Bulb disabled") << "1" << false << 'w'
                                                               << QStringList{"param_text(7)"};
        QTest::newRow("Ma&ximum and E&xit") << "1" << false << 'x'
                                            << QStringList{"param_text(0)", "exit_button"};
        QTest::newRow("Mi&nimum and &North") << "1" << false << 'n' << QStringList{"param_text(1)", "north"};
        QTest::newRow("&Rel. Humidity and Wind &run") << "1" << false << 'r'
                                                      << QStringList{"param_text(4)", "param_text(7)"};
        QTest::newRow("&Radiation, Wind &run, with the psychrometer") << "1" << true << 'r'
                                                                      << QStringList{"param_text(7)"};
        QTest::newRow("&Humidity frame and Sunshine &hours") << "1" << false << 'h'
                                                             << QStringList{"param_text(4)", "param_text(5)"};
        QTest::newRow("&Sunshine frame and &South") << "1" << false << 's'
                                                    << QStringList{"param_text(5)", "South"};
        QTest::newRow("Hargreaves: Ma&ximum and E&xit") << "0" << false << 'x'
                                                        << QStringList{"param_text(0)", "exit_button"};
    }

    void access_keys()
    {
        QFETCH(QString, method);
        QFETCH(bool, psychrometer);
        QFETCH(char, letter);
        QFETCH(QStringList, reached);

        station s(method);
        if (psychrometer) tick_with_space(s.win()->psychro_check());
        s.win()->calc_button()->setFocus(Qt::TabFocusReason);
        QSet<QString> seen;
        for (int press = 0; press < 4; ++press) {
            press_alt(s.win(), letter);
            seen.insert(focused_name());
        }
        QVERIFY(s.win()->isVisible()); // E&xit would have closed it
        QCOMPARE(QSet<QString>(reached.begin(), reached.end()), seen);
        QVERIFY(!s.win()->south()); // &South took the focus, it did not choose
    }

    // "&About" shares its letter with "&Altitude (m)"; a menu's letter belongs to its menu,
    // so every press opens About and none moves the focus to the altitude box.
    void alt_a_opens_about_on_every_press()
    {
        station s;
        int opened = 0;
        QObject::connect(s.win(), &aws_window::about_requested, [&opened] { ++opened; });
        s.win()->latdeg()->setFocus(Qt::TabFocusReason);
        for (int press = 1; press <= 4; ++press) {
            press_alt(s.win(), 'a');
            QCOMPARE(opened, press);
            QCOMPARE(focused_name(), QStringLiteral("latdeg"));
        }
    }

    // "&File" has a letter of its own: Alt+F opens the menu from anywhere, and Esc
    // closes it again, giving the focus back, without ending the program.
    void alt_f_opens_the_file_menu()
    {
        station s;
        s.win()->latdeg()->setFocus(Qt::TabFocusReason);
        press_alt(s.win(), 'f');
        QTRY_VERIFY(s.win()->file_menu()->isVisible());
        QTest::keyClick(s.win()->file_menu(), Qt::Key_Escape);
        QTRY_VERIFY(!s.win()->file_menu()->isVisible());
        // The first Esc leaves the menu for the menu bar, the second the menu bar; neither
        // is the window's Esc, which would end the program.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.win()->menuBar(), Qt::Key_Escape);
        QVERIFY(s.win()->isVisible());
        QTRY_COMPARE(s.win()->focusWidget(), s.win()->latdeg());
    }

    // Each entry of the File menu and of its recent files speaks its name.
    void file_menu_entries_have_names()
    {
        station s;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("uccle.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        s.win()->add_recent_file(file);
        const auto spoken_entries = [](QMenu* menu) {
            QStringList names;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; i < iface->childCount(); ++i)
                if (!menu->actions().value(i)->isSeparator()) names << iface->child(i)->text(QAccessible::Name);
            return names;
        };
        QCOMPARE(spoken_entries(s.win()->file_menu()),
                 (QStringList{QString::fromUtf8("Open station record…"), "Recent files", "Exit"}));
        emit s.win()->recent_files_menu()->aboutToShow();
        const QStringList recent = spoken_entries(s.win()->recent_files_menu());
        QCOMPARE(recent.size(), 1);
        QVERIFY2(recent[0].contains(QStringLiteral("uccle.csv")), qPrintable(recent[0]));
    }

    // Up and Down in the latitude and altitude boxes step their spinners and write the
    // whole number into the box, as a click on the arrows does, within the spinner's range.
    void up_and_down_step_the_spinners_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("latitude up") << "latdeg" << "51.97" << int(Qt::Key_Up) << "53";
        QTest::newRow("latitude down") << "latdeg" << "51.97" << int(Qt::Key_Down) << "51";
        QTest::newRow("latitude at 58 stays") << "latdeg" << "58" << int(Qt::Key_Up) << "58";
        QTest::newRow("altitude up") << "alt_text" << "1200" << int(Qt::Key_Up) << "1201";
        QTest::newRow("altitude at 0 stays") << "alt_text" << "0" << int(Qt::Key_Down) << "0";
    }
    void up_and_down_step_the_spinners()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, shown);
        station s;
        auto* edit = s.win()->findChild<QLineEdit*>(box);
        type_into(edit, typed);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text(), shown);
        QCOMPARE(focused_name(), box);
    }

    void alt_c_calculates()
    {
        station s;
        int presses = 0;
        // Only the press is counted here, not the calculation it would run.
        QObject::disconnect(s.win(), &aws_window::calculate_requested, nullptr, nullptr);
        QObject::connect(s.win(), &aws_window::calculate_requested, [&presses] { ++presses; });
        s.win()->latdeg()->setFocus(Qt::TabFocusReason);
        press_alt(s.win(), 'c');
        QTRY_COMPARE(presses, 1); // a button's access key clicks it as the mouse would, animated
        QCOMPARE(focused_name(), QStringLiteral("Calc_button"));
    }

    // From the first key to the caption and the details window, without the mouse:
    // a monthly Penman Monteith value at a station with a psychrometer.
    void whole_calculation_from_the_keyboard()
    {
        station s;
        aws_window* w = s.win();
        auto type = [](const char* text) {
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        };
        auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };

        press_alt(w, 'd');                                   // the date frame
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused_name(), QStringLiteral("opt_day"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // Monthly
        tab();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // June to July
        QCOMPARE(w->date_label()->text(), QStringLiteral("July"));

        press_alt(w, 'i');                                   // Radiation box
        tab();                                               // Psychrometer box
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w->psychro_check()->isChecked());

        press_alt(w, 't');
        type("30.5"), tab(), tab(), type("17.2");
        tab(), tab(), type("24"), tab(), tab(), type("19.5");  // dry and wet bulb
        tab(), tab(), type("9.8");                              // sunshine
        tab(), tab(), type("210");                              // wind run
        press_alt(w, 'c');
        QTRY_VERIFY(!w->et_output()->text().isEmpty());

        QVERIFY(!w->refusal_pending());
        QVERIFY(s.w->messages.empty());
        const QString caption = w->et_output()->text();
        QVERIFY2(caption.endsWith(QStringLiteral(" mm/m")), qPrintable(caption));
        const calc_inputs in = w->snapshot();
        QCOMPARE(in.par_tenths[0], std::int16_t(305));
        QCOMPARE(in.par_tenths[3], std::int16_t(195));
        QCOMPARE(in.par_tenths[7], std::int16_t(2100));
        QCOMPARE(caption, QString::fromStdString(eto_caption(in, calc_eto(in))));

        // Enter presses "&Details", the default button, which the calculation showed.
        QVERIFY(w->details_button()->isVisible());
        w->latdeg()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->latdeg(), Qt::Key_Return);
        QVERIFY(s.details.window() && s.details.window()->isVisible());
    }

    // In the details window Tab leaves the table for the buttons; Esc hides it.
    void details_window_tab_reaches_its_buttons()
    {
        details_controller details;
        details.begin_press();
        details.show_window();
        details_form* form = details.window();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(tab_chain(form->grid()), (QStringList{"details_grid", "Command2", "Command1"}));
        press_alt(form, 'h');
        QTRY_VERIFY(!form->isVisible());
    }

    // The record window and its import step: a spoken name for every control, and Tab
    // goes from the options through the views to the saves and round again.
    void record_window_controls_have_names_and_a_tab_order()
    {
        QTemporaryDir dir;
        temp_store store;
        const QString path = dir.filePath(QStringLiteral("record.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("date,tmax,tmin,rh,sunshine,wind\n2023-07-01,30,20,50,10,200\n2023-07-02,31,19,48,11,180\n");
        file.close();
        record_window w(path, {QStringLiteral("44.9"), QStringLiteral("160"), false, QString()}, store.factory());
        QStringList import_nameless;
        w.import_step = [&](record_import_dialog& dialog) {
            import_nameless = nameless_controls(&dialog);
            return false;
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy finished(&w, &record_window::run_finished);
        w.open_file();
        QVERIFY(finished.wait(30000));
        QCOMPARE(nameless_controls(&w).join(QStringLiteral(", ")), QString());
        QCOMPARE(tab_chain(w.findChild<QWidget*>(QStringLiteral("record_options_button"))),
                 (QStringList{"record_options_button", "record_tab_bar", "record_table", "record_copy_button",
                              "save_results_button", "save_totals_button", "save_chart_button"}));
        QMetaObject::invokeMethod(w.findChild<QWidget*>(QStringLiteral("record_options_button")), "click");
        QCOMPARE(import_nameless.join(QStringLiteral(", ")), QString());
    }

    // The import step of a file of periods, its clock and unit controls enabled: each has
    // a spoken name, and Tab goes down the form and along the columns' drop-downs,
    // passing over what periods do not take (rows are, missing codes, instruments) and
    // the unit of a column without one.
    void import_step_of_periods_has_names_and_a_tab_order()
    {
        QTemporaryDir dir;
        temp_store store;
        const QString path = dir.filePath(QStringLiteral("hours.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("date,tmean,rh\n2024-06-20 01:00,12.5,83\n2024-06-20 02:00,11.6,86\n");
        file.close();
        record_window w(path, {QStringLiteral("44.9"), QStringLiteral("160"), false, QString()}, store.factory());
        QStringList nameless, chain;
        w.import_step = [&](record_import_dialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowActive(&dialog))
                return false;
            nameless = nameless_controls(&dialog);
            chain = tab_chain(dialog.findChild<QWidget*>(QStringLiteral("import_station_name")));
            return false;
        };
        w.show();
        w.open_file();
        QCOMPARE(nameless.join(QStringLiteral(", ")), QString());
        const QStringList expected{"import_station_name", "import_latitude", "import_hemisphere", "import_altitude",
                                   "import_timestep", "import_longitude", "import_utc_offset", "import_hour_label",
                                   "import_period_minutes", "import_method", "import_delimiter",
                                   "import_decimal_comma", "import_date_format", "import_wind_unit",
                                   "import_wind_height", "import_qc", "import_column_0", "import_column_1",
                                   "import_unit_1", "import_column_2", "import_preview"};
        QCOMPARE(chain.mid(0, expected.size()), expected);
    }
};

QTEST_MAIN(test_accessibility)
#include "test_accessibility.moc"
