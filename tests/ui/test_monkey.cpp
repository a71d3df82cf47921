// A monkey test of the main window: a seeded stream of random real events (typing
// any text into every box, scroll-bar clicks, method and instrument changes, mode
// switches, Calculate, the details window and the About dialog), with the rules that
// must always hold checked after every single event.
//
// `make test` runs a short, fixed stream. To run it longer or with another seed:
//   VAPOMIR_MONKEY_STEPS=50000 VAPOMIR_MONKEY_SEED=7 QT_QPA_PLATFORM=offscreen build/tests/ui/ui_test_monkey
// VAPOMIR_MONKEY_TRACE=1 prints every step as it runs (for a replay that crashes).
// A failure prints the seed, the step and the last actions that led to it.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QPointer>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>

#include "about_test_support.h"
#include "aws_test_support.h"
#include "core/models/details_table.h"
#include "core/text/dates.h"
#include "core/historical/reading_use.h"
#include "core/historical/readings.h"
#include "core/text/text_number.h"
#include "ui/about_dialog.h"
#include "ui/details_window.h"
#include "ui/program.h"
#include "ui/up_down.h"
#include "ui/record_chart.h"
#include "ui/record_import.h"
#include "ui/record_window.h"

using namespace vapomir;
using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

// Used when the environment names no seed, so a plain run draws the same stream each time.
constexpr quint32 default_seed = 20240605;
constexpr int default_steps = 2000;
// Both monkeys keep this many lines; beyond 30 the oldest is dropped.
constexpr std::size_t log_length = 30;

// An unset variable and one that is not a whole number both give the fallback. A 0 is a valid
// value and is kept, so VAPOMIR_MONKEY_STEPS=0 runs no steps.
int env_int(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// The word boundaries keep ordinary words from matching: "inf" is found on its own, but not inside
// "information".
const QRegularExpression& not_a_number()
{
    static const QRegularExpression re(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// --- texts a user might type ------------------------------------------------------

const QStringList odd_texts = {
    "", " ", "abc", "-", "+", ".", "-.", "+.5", "1.2.3", "--5", "+7", " 12", "12abc", "1,5",
    "0x10", "inf", "-inf", "nan", "NaN", "-0", "-0.0", "0.05", "-0.04", "-0.05", "99999999999999999999",
    "1e", "e5", ".5", "5.", "1e400", "-1e400", "1e-400", "2.5E1", "3d1", "4D-1", "1E+2", "12.25",
    "12.35", "50.04", "50.05", "-20.04", "-20.05", "1000.04", "24.04", "30.04", "1E", "1e+", "½",
    "€5", "٣", "１２", "12 34", "0000000000000000000000012.3", "3.999999999999999999999",
};

// Rounds to between 0 and 3 decimals, so one value can be typed in several ways: 12.36 becomes
// "12", "12.4", "12.36" or "12.360".
QString number_text(QRandomGenerator& rng, double value)
{
    const int decimals = rng.bounded(4);
    return QString::number(value, 'f', decimals);
}

// Numbers inside and around [lo, hi], exponents, garbage and empty texts.
QString random_text(QRandomGenerator& rng, double lo, double hi)
{
    // The mix in tenths: four inside the range, one near an end, one well outside, one with an
    // exponent, two from the odd texts and one of random characters.
    switch (rng.bounded(10)) {
    case 0: case 1: case 2: case 3:
        return number_text(rng, lo + (hi - lo) * rng.generateDouble());
    case 4: { // near an end of the range, on either side
        const double edge = rng.bounded(2) ? lo : hi;
        // Moves at most 0.1 to either side of the end. Rounding in number_text can then bring the
        // text back onto the end itself.
        return number_text(rng, edge + (rng.generateDouble() - 0.5) * 0.2);
    }
    case 5: // well outside
        return number_text(rng, rng.bounded(2) ? hi + 1 + rng.generateDouble() * 1e4 : lo - 1 - rng.generateDouble() * 1e4);
    case 6:
    { // one draw per statement: argument order is unspecified, the stream must not be
        const double mantissa = rng.generateDouble() * 10;
        const int decimals = rng.bounded(3);
        // The exponent runs from -6 to 6, as the upper bound is exclusive. A mantissa of 3.27 with
        // 1 decimal and exponent -2 gives "3.3e-2".
        return QStringLiteral("%1e%2").arg(mantissa, 0, 'f', decimals).arg(rng.bounded(-6, 7));
    }
    case 7: case 8:
        return odd_texts[int(rng.bounded(int(odd_texts.size())))];
    default: {
        static const QString chars = QStringLiteral("0123456789.-+eEdD ,xa");
        QString s;
        // Between 0 and 12 characters; a draw of 0 gives the empty text.
        for (int n = rng.bounded(13); n > 0; --n) s += chars[rng.bounded(int(chars.size()))];
        return s;
    }
    }
}

// Up to 19 characters, among them quotes, separators, a percent sign and letters beyond ASCII,
// which a settings store or a formatted text could mishandle.
QString random_name(QRandomGenerator& rng)
{
    static const QString chars = QStringLiteral("Abcxyz 0123,;\"'=[]%#äö°-");
    QString s;
    for (int n = rng.bounded(20); n > 0; --n) s += chars[rng.bounded(int(chars.size()))];
    return s;
}

// One key per character, as a keyboard would deliver it.
void type_text(QWidget* target, const QString& text)
{
    // keyClick works out the key from an ASCII character. Others, such as "½", have no such key,
    // so they are sent as an unknown key that carries the character as its text.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The quotes make an empty text, or one with spaces at its ends, visible in the log.
QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// Accepts null because callers pass the focus widget, and there may be none.
QString name_of(const QWidget* w)
{
    if (!w) return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// --- the station under test ---------------------------------------------------------

class monkey {
public:
    // Every choice here is drawn from rng_, so the order of these statements is part of what a
    // seed means: adding or moving a draw changes the whole stream that follows. step_ is still 0,
    // so the starting line is logged as step 0.
    monkey(quint32 seed, bool trace) : rng_(seed), trace_(trace)
    {
        // The starting station also comes from the seed.
        store_.put("latitude", random_text(rng_, 0, 58));
        // Like the latitude, this may be out of range or no number at all, so the window is also
        // started from settings it cannot use as they stand.
        store_.put("altitude", random_text(rng_, 0, 5000));
        store_.put("method", QString::number(rng_.bounded(5)));
        store_.put("Monthly", rng_.bounded(2) ? "True" : "False");
        store_.put("Psychrometer", rng_.bounded(2) ? "1" : "0");
        store_.put("Solarimeter", rng_.bounded(2) ? "1" : "0");
        store_.put("north?", rng_.bounded(2) ? "True" : "False");
        // 2023 has 365 days and 2024 has 366, together 731. An offset of 0 to 730 therefore covers
        // both years, 29 February included.
        const QDate day = QDate(2023, 1, 1).addDays(rng_.bounded(731));
        // Drawn in a statement of its own, before the minute, for the reason given in random_text.
        const int hour = rng_.bounded(24);
        const QTime time(hour, rng_.bounded(60));
        note(QStringLiteral("start on %1 at %2").arg(day.toString(Qt::ISODate), time.toString()));
        // The clock is fixed to the drawn day and time, so a replay does not depend on when it is
        // run.
        w_ = std::make_unique<window_under_test>(store_, fixed_clock(day, time));
        aws_window* win = this->win();
        connect_program(*win, details_, message_display::caller);
    }
    ~monkey()
    {
        // The body of a destructor runs before the members go, so both extra windows are deleted
        // while the main window and the controller still exist.
        if (about_dialog* about = open_about_dialog()) delete about;
        if (details_.window()) delete details_.window();
    }

    aws_window* win() const { return w_->window.get(); }
    const std::deque<QString>& log() const { return log_; }

    // One event and all that follows from it. The number of messages is taken before acting, so
    // that those shown by the action or while settling count as this step's; broken_rule then
    // checks from that index on.
    void step(int n)
    {
        // Set first, because note puts this number in front of each line the action logs.
        step_ = n;
        const std::size_t seen = w_->messages.size();
        act();
        settle();
        for (std::size_t k = seen; k < w_->messages.size(); ++k)
            note(QStringLiteral("    message: %1").arg(quoted(w_->messages[k].text)));
        new_messages_from_ = seen;
    }

    // Empty when every rule holds, else what broke.
    QString broken_rule() const;

private:
    using action = std::function<void()>;

    void note(const QString& what)
    {
        // The free text is put in last. It may hold typed text such as "%1", which a later arg
        // call would replace.
        const QString line = QStringLiteral("%1: %2").arg(step_).arg(what);
        // Printed at once rather than with the final report, so the line is out even if the
        // program dies in the middle of the step.
        if (trace_) std::fprintf(stderr, "%s\n", qPrintable(line)); // past the test log's message limit
        log_.push_back(line);
        if (log_.size() > log_length) log_.pop_front();
    }

    // Handling one event may post another, hence several rounds. Deferred deletions are sent
    // explicitly, since processEvents called outside a running event loop leaves them waiting;
    // without this a closed window could linger into the next step.
    static void settle()
    {
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A click on a window makes it the active one, as the window manager would.
    void bring_to_front(QWidget* w)
    {
        if (QApplication::activeWindow() == w) return;
        w->activateWindow();
        QCoreApplication::processEvents(); // usually enough, and far quicker than polling
        // Failing to become active within a second does not end the run: it is noted, and the step
        // goes on with whatever window has the focus.
        if (QApplication::activeWindow() != w && !QTest::qWaitForWindowActive(w, 1000))
            note(QStringLiteral("(%1 did not become active)").arg(name_of(w)));
    }

    void act();
    void type_into_box(QLineEdit* box, double lo, double hi);
    void type_name();
    void key_in_focus();
    void click_scroll_bar();
    void click_method();
    void click_check(QCheckBox* box);
    void click_option(const char* name);
    void click_spinner();
    void calculate();
    void details_action();
    void about_action();
    void click(QWidget* w, QPoint at = {});

    QString broken_reading(int i) const;
    QString broken_rows() const;
    QString broken_date() const;
    QString broken_table() const;

    // The single source of chance for the whole run. A draw made from elsewhere would break the
    // replay by seed.
    QRandomGenerator rng_;
    bool trace_;
    // The order of declaration matters: members are destroyed in reverse, so the window goes
    // before the controller and the store it was connected to.
    temp_store store_;
    details_controller details_;
    std::unique_ptr<window_under_test> w_;
    std::deque<QString> log_;
    int step_ = 0;
    // Index into the window's messages of the first one that belongs to the current step. It
    // starts at 0, so nothing shown before the first step is skipped by a check made then.
    std::size_t new_messages_from_ = 0;
};

// Without a point the centre is clicked. A null QPoint is (0, 0), so the top left corner itself
// cannot be asked for.
void monkey::click(QWidget* w, QPoint at)
{
    bring_to_front(w->window());
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

// Picks one action by weight and runs it. The actions capture local variables by reference, which
// holds because the chosen one runs before this method returns.
void monkey::act()
{
    struct weighted {
        int weight;
        action run;
    };
    aws_window* w = win();
    // Drawn at every step, whether or not a reading is typed, so it takes its place in the stream
    // regardless of the action picked.
    const int row = rng_.bounded(param_count);
    // The ranges are held in tenths, as the bars are, and so are divided by 10 before a text is
    // made from them.
    const reading_range range = reading_ranges[std::size_t(row)];
    const std::vector<weighted> actions = {
        {26, [&] { type_into_box(w->param_text(row), range.min / 10.0, range.max / 10.0); }},
        {4, [&] { type_into_box(w->latdeg(), 0, 58); }},
        {4, [&] { type_into_box(w->alt_text(), 0, 5000); }},
        {2, [&] { type_name(); }},
        {5, [&] { key_in_focus(); }},
        {14, [&] { click_scroll_bar(); }},
        {6, [&] { click_method(); }},
        {3, [&] { click_check(w->psychro_check()); }},
        {3, [&] { click_check(w->solar_check()); }},
        {1, [&] { click_option("north"); }},
        {1, [&] { click_option("South"); }},
        {2, [&] { click_option("opt_day"); }},
        {2, [&] { click_option("opt_month"); }},
        {4, [&] { click_spinner(); }},
        {10, [&] { calculate(); }},
        {9, [&] { details_action(); }},
        {3, [&] { about_action(); }},
    };
    // Walks down the list, taking off each weight that is passed. The weights add up to 99, so
    // pick is 0 to 98. A pick of 28 is not below 26, leaves 2, and 2 is below 4: the latitude box
    // is typed into.
    int total = 0;
    for (const weighted& a : actions) total += a.weight;
    int pick = rng_.bounded(total);
    for (const weighted& a : actions) {
        if (pick < a.weight) return a.run();
        pick -= a.weight;
    }
}

// Click into the box, then type where the focus went (a refusal may have pulled it
// back to the box typed before, and a disabled box never takes it).
void monkey::type_into_box(QLineEdit* box, double lo, double hi)
{
    const QString text = random_text(rng_, lo, hi);
    if (!box->isVisible()) return note(QStringLiteral("(%1 is hidden)").arg(name_of(box)));
    // Four times in five the old text is replaced; otherwise the new one is inserted wherever the
    // cursor is, which makes mixtures of the two.
    const bool replace = rng_.bounded(5) != 0;
    click(box, QPoint(3, box->height() / 2));
    // What the click set off has to be handled before the focus is read, or the text could go to a
    // box that is about to lose it.
    settle();
    // The cast gives null both when nothing has the focus and when something other than a text box
    // has it. In either case the text is logged but not typed.
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!focus) {
        return note(QStringLiteral("clicked %1; focus on %2, %3 not typed")
                        .arg(name_of(box), name_of(QApplication::focusWidget()), quoted(text)));
    }
    if (replace) {
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Backspace);
    }
    type_text(focus, text);
    // The texts go in with a single arg call, which fills all places at once, so a percent sign in
    // a typed text is left alone.
    note(QStringLiteral("clicked %1, %2 %3 into %4, now %5")
             .arg(name_of(box), replace ? "typed" : "inserted", quoted(text), name_of(focus), quoted(focus->text())));
}

// With both limits 0 the numbers drawn lie around zero, and the odd texts and random characters
// come as usual. Half the time a name is then added to the box that has the focus, which need not
// be the name box.
void monkey::type_name()
{
    type_into_box(win()->station_name(), 0, 0);
    if (rng_.bounded(2)) {
        // Drawn before the focus is looked at, so the stream moves on by the same amount whether
        // or not the name can be typed.
        const QString name = random_name(rng_);
        if (auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            type_text(focus, name);
            note(QStringLiteral("  and %1 into %2").arg(quoted(name), name_of(focus)));
        }
    }
}

// Keys for whatever has the focus in the main window: Tab and Return in a text box,
// arrows and Home/End on a scroll bar, the list or an option button. Never Escape
// there, and nothing that could press "E&xit": that ends the program.
void monkey::key_in_focus()
{
    bring_to_front(win());
    QWidget* focus = QApplication::focusWidget();
    // One time in four the access key for Calculate is tried, from whatever has the focus.
    if (!rng_.bounded(4)) {
        note(QStringLiteral("Alt+C with focus on %1").arg(name_of(focus)));
        // With no focus widget the key goes to the main window itself. The wait below keeps the
        // delayed click inside this step; otherwise its result would be checked and logged under a
        // later one.
        QTest::keyClick(focus ? focus : win(), Qt::Key_C, Qt::AltModifier);
        // An access key animates the press and clicks about 100 ms later.
        if (!QTest::qWaitFor([this] { return !win()->calc_button()->isDown(); }, 2000))
            note(QStringLiteral("(Calculate stayed down)"));
        return;
    }
    if (qobject_cast<QLineEdit*>(focus)) {
        // Tab twice as often as Return.
        const Qt::Key key = rng_.bounded(3) ? Qt::Key_Tab : Qt::Key_Return;
        note(QStringLiteral("%1 in %2").arg(key == Qt::Key_Tab ? "Tab" : "Return", name_of(focus)));
        return QTest::keyClick(focus, key);
    }
    if (qobject_cast<QScrollBar*>(focus) || qobject_cast<QListWidget*>(focus) || qobject_cast<QRadioButton*>(focus)) {
        // The keys and the names below run in parallel: one index picks the key to send and the
        // name to log.
        static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        static const char* names[] = {"Left", "Right", "Up", "Down", "PageUp", "PageDown", "Home", "End"};
        const int k = rng_.bounded(8);
        note(QStringLiteral("%1 on %2").arg(names[k], name_of(focus)));
        return QTest::keyClick(focus, keys[k]);
    }
    note(QStringLiteral("(no key for %1)").arg(name_of(focus)));
}

void monkey::click_scroll_bar()
{
    const int which = rng_.bounded(param_count + 2); // the date bar twice as often as one reading
    QScrollBar* bar = which < param_count ? win()->par_scroll(which) : win()->date_scroll_bar();
    static const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                               QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage};
    static const char* part_names[] = {"left arrow", "right arrow", "left page", "right page"};
    // Drawn before the visibility check, so a hidden bar uses up the same draws as a visible one.
    const int part = rng_.bounded(4);
    // A user could not click a bar that is hidden, so none is sent an event; the log says why
    // nothing happened.
    if (!bar->isVisible()) return note(QStringLiteral("(%1 is hidden)").arg(name_of(bar)));
    bring_to_front(win());
    click_part(bar, parts[part]);
    note(QStringLiteral("%1 of %2, value %3").arg(part_names[part], name_of(bar)).arg(bar->value()));
}

void monkey::click_method()
{
    const int row = rng_.bounded(int(method_names.size()));
    QListWidget* list = win()->et_method();
    bring_to_front(win());
    // An item's rectangle is given in the coordinates of the list's viewport, and that is where
    // the click has to go.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    // Logs both the row clicked and the method now in force, so a click that did not take effect
    // can be seen.
    note(QStringLiteral("method %1, now %2").arg(row).arg(win()->method()));
}

void monkey::click_check(QCheckBox* box)
{
    // Near the left edge, where the tick mark is. The middle of a wide check box can lie beyond
    // its label, in a part that does not react. Disabled boxes are clicked as well, and the note
    // records which state it was.
    click(box, QPoint(5, 5));
    note(QStringLiteral("%1 clicked (%2), now %3")
             .arg(name_of(box), box->isEnabled() ? "enabled" : "disabled", box->isChecked() ? "ticked" : "clear"));
}

void monkey::click_option(const char* name)
{
    auto* option = win()->findChild<QRadioButton*>(QString::fromLatin1(name));
    click(option, QPoint(5, option->height() / 2));
    note(QStringLiteral("%1 clicked").arg(QString::fromLatin1(name)));
}

void monkey::click_spinner()
{
    up_down* spin = rng_.bounded(2) ? win()->spinner_latitude() : win()->spinner_altitude();
    const bool up = rng_.bounded(2);
    // Either arrow of either spinner. The note shows both texts, latitude and altitude, so a
    // change to the wrong one would stand out.
    click(up ? spin->up_button() : spin->down_button());
    note(QStringLiteral("%1 %2, latitude %3, altitude %4")
             .arg(name_of(spin), up ? "up" : "down", quoted(win()->latdeg()->text()), quoted(win()->alt_text()->text())));
}

void monkey::calculate()
{
    click(win()->calc_button());
    note(QStringLiteral("Calculate: %1, details_col %2").arg(quoted(win()->et_output()->text())).arg(details_.details_col()));
}

// Presses Details in the main window when the details window is missing or hidden, and one time in
// four when it is open. Otherwise it picks one of six equally likely actions inside that window.
// The extra draw is made only if the window is visible.
void monkey::details_action()
{
    details_form* form = details_.window();
    if (!form || !form->isVisible() || !rng_.bounded(4)) {
        // Without a visible Details button there is nothing to press, so the step is spent on
        // Calculate instead.
        if (!win()->details_button()->isVisible()) return calculate();
        click(win()->details_button());
        return note(QStringLiteral("Details"));
    }
    auto* grid = form->grid();
    switch (rng_.bounded(6)) {
    case 0:
        click(form->findChild<QPushButton*>("Command2"));
        return note(QStringLiteral("Clear, details_col %1").arg(details_.details_col()));
    case 1:
        click(form->findChild<QPushButton*>("Command1"));
        return note(QStringLiteral("Hide"));
    case 2:
        bring_to_front(form);
        QTest::keyClick(grid, Qt::Key_Escape);
        return note(QStringLiteral("Escape in the details window"));
    case 3:
        bring_to_front(form);
        form->findChild<QAction*>("mnu_select_all")->trigger();
        return note(QStringLiteral("Select > All"));
    case 4:
        bring_to_front(form);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        return note(QStringLiteral("Ctrl+C in the details window"));
    default:
        form->close(); // its title-bar close box
        return note(QStringLiteral("details window closed"));
    }
}

// Uses the main window's About menu when no dialog is open, and one time in three even when one
// is, so that asking for it twice is tried too.
void monkey::about_action()
{
    about_dialog* about = open_about_dialog();
    if (!about || !rng_.bounded(3)) {
        QMenuBar* bar = win()->menuBar();
        bring_to_front(win());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(win()->findChild<QAction*>("about_menu")).center());
        return note(QStringLiteral("About"));
    }
    static const char* buttons[] = {"Command1", "Command2", "cmdOK"};
    // 0 to 2 index the buttons above; 3 and 4 stand for the Escape key and the close box.
    const int k = rng_.bounded(5);
    if (k == 3) {
        bring_to_front(about);
        QTest::keyClick(about, Qt::Key_Escape);
        return note(QStringLiteral("Escape in About"));
    }
    if (k == 4) {
        about->close(); // its title-bar close box
        return note(QStringLiteral("About closed"));
    }
    click(about->findChild<QPushButton*>(buttons[k]));
    note(QStringLiteral("About: %1").arg(QString::fromLatin1(buttons[k])));
}

// --- the rules -------------------------------------------------------------------

// A reading's text is its bar's value in the standard form, unless the user is still
// typing in it, or typed a text that commits to the value held, or the box shows a
// derived radiation above the top of the bar.
QString monkey::broken_reading(int i) const
{
    const QLineEdit* box = win()->param_text(i);
    const QScrollBar* bar = win()->par_scroll(i);
    const QString text = box->text();
    const auto value = static_cast<std::int16_t>(bar->value());
    // The window's own focusWidget is asked, not the application's. It keeps the box last typed in
    // even while the details window or About is active, and a text left half typed there is still
    // allowed.
    if (text == QString::fromStdString(reading_text(value)) || win()->focusWidget() == box) return {};
    // The text is put through the same commit function, with the bar's own limits. A form other
    // than the standard one passes if it is accepted and gives the value the bar already holds.
    const commit_result c = commit_reading(text.toStdString(), static_cast<std::int16_t>(bar->minimum()),
                                           static_cast<std::int16_t>(bar->maximum()));
    if (c.accepted && c.value == value) return {};
    const double shown = leading_number(text.toStdString());
    // Here the bar stands at its top while the box shows more. A text of 31.2 gives lround(312.0),
    // and reading_text(312) must give the same text back. Ten times 3276.8 is 32768, one more than
    // an int16_t holds, hence the upper limit.
    if (i == p_radiation && value == bar->maximum() && shown > 30.0 && shown < 3276.8
        && text == QString::fromStdString(reading_text(static_cast<std::int16_t>(std::lround(shown * 10)))))
        return {};
    return QStringLiteral("param_text(%1) shows %2 but its bar holds %3").arg(i).arg(quoted(text)).arg(value);
}

// Works out from three settings, method above 0 (M), psychrometer (P) and solarimeter (R), which
// parts should be shown and enabled, and compares that with the widgets. The first mismatch is
// returned together with the settings.
QString monkey::broken_rows() const
{
    const aws_window* w = win();
    const bool m = w->method() > 0;
    const bool p = w->psychro_check()->isChecked();
    const bool r = w->solar_check()->isChecked();
    for (const char* name : {"Frame2", "Frame3", "Frame4", "Inst_frame"}) {
        if (w->findChild<QGroupBox*>(name)->isEnabled() != m)
            return QStringLiteral("%1 enabled %2 with M %3").arg(name).arg(!m).arg(m);
    }
    if (!w->findChild<QGroupBox*>("Frame1")->isEnabled()) return QStringLiteral("Frame1 disabled");
    const reading_set active = instrument_readings({p, r});
    for (int i = 0; i < param_count; ++i) {
        // Readings before p_tdry are shown with every method; those from p_tdry on need a method
        // above 0.
        const bool shown = i < p_tdry || m;
        const QWidget* parts[] = {w->reading_label(i), w->param_text(i)};
        for (const QWidget* part : parts) {
            // Visibility is asked relative to the main window and enabling relative to the direct
            // parent. A disabled frame would otherwise make all its children count as disabled and
            // hide a wrong state of their own.
            if (part->isVisibleTo(w) != shown || part->isEnabledTo(part->parentWidget()) != active[std::size_t(i)])
                return QStringLiteral("%1: shown %2 enabled %3 with M %4 P %5 R %6")
                    .arg(name_of(part)).arg(part->isVisibleTo(w)).arg(part->isEnabledTo(part->parentWidget()))
                    .arg(m).arg(p).arg(r);
        }
        // A bar differs from its label and box: when the instruments do not use a reading, its bar
        // is hidden, while the other two stay visible but disabled.
        if (w->par_scroll(i)->isVisibleTo(w) != (shown && active[std::size_t(i)]))
            return QStringLiteral("par_scroll(%1) shown %2 with M %3 P %4 R %5")
                .arg(i).arg(!(shown && active[std::size_t(i)])).arg(m).arg(p).arg(r);
    }
    return {};
}

QString monkey::broken_date() const
{
    const aws_window* w = win();
    const QScrollBar* bar = w->date_scroll_bar();
    const bool monthly = w->monthly();
    // Monthly mode runs over 1 to 12 in pages of 1, daily mode over 1 to 366 in pages of 30. The
    // 366 leaves room for a leap year.
    if (bar->minimum() != 1 || bar->maximum() != (monthly ? 12 : 366) || bar->pageStep() != (monthly ? 1 : 30))
        return QStringLiteral("date bar %1..%2 page %3 in %4 mode")
            .arg(bar->minimum()).arg(bar->maximum()).arg(bar->pageStep()).arg(monthly ? "monthly" : "daily");
    // The label is made anew from the bar's value, so a label left behind after a move or a change
    // of mode is found.
    const QString expected = QString::fromStdString(date_label(bar->value(), monthly));
    if (w->date_label()->text() != expected)
        return QStringLiteral("date label %1, expected %2").arg(quoted(w->date_label()->text()), quoted(expected));
    return {};
}

QString monkey::broken_table() const
{
    details_form* form = details_.window();
    // Until the details window has been created there is no table to check.
    if (!form) return {};
    details_table& table = form->table();
    const int col = details_.details_col();
    // Below the limit the table has two columns more than details_col: with 3 it must have 5. At
    // details_col_max the count is no longer tied to it and is not compared.
    if (col < details_col_max && table.column_count() != col + 2)
        return QStringLiteral("table has %1 columns with details_col %2").arg(table.column_count()).arg(col);
    // The view's model has to follow the table, so a column added or cleared without telling the
    // view shows up here.
    if (form->grid()->model()->columnCount() != table.column_count())
        return QStringLiteral("grid shows %1 columns of %2").arg(form->grid()->model()->columnCount()).arg(table.column_count());
    // Reads every row, but only in the column details_col points to.
    for (int row = 0; row < details_table::rows; ++row) {
        const QString cell = QString::fromStdString(table.text(row, col));
        if (cell.contains(not_a_number())) return QStringLiteral("cell (%1, %2) is %3").arg(row).arg(col).arg(quoted(cell));
    }
    return {};
}

QString monkey::broken_rule() const
{
    const aws_window* w = win();
    // An open modal window would block the clicks of later steps, so this is asked before anything
    // about the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) return QStringLiteral("modal %1 left open").arg(name_of(modal));
    if (!w->isVisible()) return QStringLiteral("the main window has gone");
    if (w->refusal_pending()) return QStringLiteral("a refusal is still pending");
    for (int i = 0; i < param_count; ++i)
        if (QString broken = broken_reading(i); !broken.isEmpty()) return broken;
    // All three checks run before the loop starts, as the list is built first; the first one that
    // is not empty is reported.
    for (const QString& broken : {broken_rows(), broken_date(), broken_table()})
        if (!broken.isEmpty()) return broken;
    // The result is either empty or a text that ends in the unit per day or per month. "nan mm/d"
    // would pass the ending, hence the separate search for words that are not numbers.
    const QString caption = w->et_output()->text();
    if (!(caption.isEmpty() || caption.endsWith(" mm/d") || caption.endsWith(" mm/m")) || caption.contains(not_a_number()))
        return QStringLiteral("et_output shows %1").arg(quoted(caption));
    // Earlier messages were checked in their own steps. Each needs a text, and a title in one of
    // the two spellings.
    for (std::size_t k = new_messages_from_; k < w_->messages.size(); ++k) {
        const recorded_message& m = w_->messages[k];
        if (m.text.isEmpty() || m.text.contains(not_a_number()) || (m.title != "Vapomir" && m.title != "VAPOMIR"))
            return QStringLiteral("message %1: %2").arg(quoted(m.title), quoted(m.text));
    }
    return {};
}

} // namespace

// The offscreen platform says on every raise or resize that it cannot do it; a long
// run would drown its own report in those lines.
QtMessageHandler next_handler = nullptr;

// Drops lines that begin with the platform's complaint and hands all others to the handler that
// was in place before, so warnings still reach the test log. next_handler must be set before the
// first of them arrives.
void quiet_platform(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    next_handler(type, context, text);
}


// The record window under random events: tabs, chart views, zoom drags, sorting,
// selections and copies, reloads cancelled or not, keys. Whenever no run is going on,
// the window shows either the whole record, its saves unchanged, or that it was cancelled.
class record_monkey {
public:
    // Writes a record, calculates it once in full and saves the result as the reference for the
    // rest of the run. The draws begin with the first step, so the record is the same for every
    // seed.
    explicit record_monkey(quint32 seed) : random_(seed)
    {
        path_ = dir_.filePath(QStringLiteral("record.csv"));
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("date,tmax,tmin,rh,sunshine,wind\n");
        // 400 days from 1 January 2022, with values that repeat in cycles. The maximum is 15 to 29
        // and the minimum 5 to 11, so they never cross. Every fiftieth day lacks its wind: day 7
        // is written as "2022-01-08,22,5,57,6.5,".
        for (int i = 0; i < rows; ++i)
            file.write(QStringLiteral("%1,%2,%3,%4,6.5,%5\n")
                           .arg(QDate(2022, 1, 1).addDays(i).toString(Qt::ISODate))
                           .arg(15 + i % 15)
                           .arg(5 + i % 7)
                           .arg(50 + i % 30)
                           .arg(i % 50 == 7 ? QString() : QString::number(100 + i % 90))
                           .toLatin1());
        // Closing writes out what is still buffered, which has to happen before the window reads
        // the file.
        file.close();
        window_ = std::make_unique<record_window>(path_, record_station_defaults{QStringLiteral("44.9"),
                                                                                  QStringLiteral("160"), false, QString()},
                                                  store_.factory());
        // Answers for the import dialog without waiting for a user; false means cancelled.
        // import_step puts another answer here for a while.
        window_->import_step = [](record_import_dialog&) { return false; };
        window_->show();
        vapomir::files::record_choices choices;
        choices.latitude = "44.9";
        choices.altitude = "160";
        choices.method = "all";
        run([&] { window_->start_run(choices); });
        // Saved before any random event. broken_rule compares each later save with these bytes.
        window_->save_results(dir_.filePath(QStringLiteral("first.csv")));
        first_ = read(QStringLiteral("first.csv"));
    }

    // Nine actions, all equally likely. The loop at the end lets posted events be handled before
    // broken_rule looks at the window.
    void step(int n)
    {
        switch (random_.bounded(9)) {
        case 0: tabs()->setCurrentIndex(int(random_.bounded(3))); note(n, "tab"); break;
        case 1: view_choice()->setCurrentIndex(int(random_.bounded(3))); note(n, "chart view"); break;
        case 2: window_->chart()->findChild<QPushButton*>(QStringLiteral("reset_zoom_button"))->click(); note(n, "reset zoom"); break;
        case 3: drag_on_chart(); note(n, "drag"); break;
        // Emits the header's own signal, as a click on that column would.
        case 4: window_->table()->horizontalHeader()->sectionClicked(int(random_.bounded(window_->table()->model()->columnCount()))); note(n, "sort"); break;
        case 5: select_and_copy(); note(n, "select and copy"); break;
        case 6: reload(random_.bounded(2) == 0); note(n, "reload"); break;
        case 7: import_step(); note(n, "import step"); break;
        default: key(); note(n, "key"); break;
        }
        QCoreApplication::processEvents();
    }

    // Checks the problems in order: a bad copy, a run that did not end, then the text of a
    // problem. Only a window with no problem is expected to hold the whole record.
    QString broken_rule()
    {
        if (!copy_problem_.isEmpty())
            return copy_problem_;
        if (window_->running())
            return QStringLiteral("a run is still going on after its step");
        const QString problem = window_->problem_text();
        // After a cancelled run there are no full results to compare, so the remaining checks are
        // left out until a later run completes.
        if (!problem.isEmpty())
            return problem.contains(QLatin1String("cancelled")) ? QString() : QStringLiteral("problem: ") + problem;
        // Eight rows for each day of the record: 400 * 8 = 3200.
        if (window_->table()->model()->rowCount() != rows * 8)
            return QStringLiteral("the table has %1 rows").arg(window_->table()->model()->rowCount());
        // Saved anew after each step: sorting, zooming, selecting or switching tabs must not
        // change a single byte of the results.
        window_->save_results(dir_.filePath(QStringLiteral("again.csv")));
        if (read(QStringLiteral("again.csv")) != first_)
            return QStringLiteral("the saved results changed");
        if (window_->chart()->chart_view()->chart()->series().isEmpty())
            return QStringLiteral("the chart is empty");
        return {};
    }

    const std::deque<QString>& log() const { return log_; }

private:
    static constexpr int rows = 400;

    QTabWidget* tabs() const { return window_->findChild<QTabWidget*>(QStringLiteral("record_tabs")); }
    QComboBox* view_choice() const { return window_->chart()->findChild<QComboBox*>(QStringLiteral("chart_view_choice")); }
    // A file that cannot be opened gives an empty array, which then differs from the filled
    // reference and is reported.
    QByteArray read(const QString& name) const
    {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    template <class F>
    void run(F start)
    {
        // The spy is set up before the start, so a run that ends very quickly is not missed. The
        // wait is needed only if a run is still going; if a minute is not enough, broken_rule
        // finds it running.
        QSignalSpy finished(window_.get(), &record_window::run_finished);
        start();
        if (window_->running())
            finished.wait(60000);
    }

    // Starts again with the choices already in force, so a completed run must give the reference
    // results. A cancel comes straight after the start, before any wait.
    void reload(bool cancel)
    {
        run([&] {
            window_->start_run(window_->choices());
            if (cancel)
                window_->cancel();
        });
    }

    // The import step's controls turned at random, then cancelled; or only the station's
    // name changed and accepted, which must leave the results as they were.
    void import_step()
    {
        // Decides how the step ends: a change of name alone may be accepted, while anything done
        // to the other controls is cancelled.
        const bool name_only = random_.bounded(2) == 0;
        window_->import_step = [&](record_import_dialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("import_station_name"))
                ->setText(QStringLiteral("Station %1").arg(random_.bounded(100)));
            if (!name_only) {
                // A new delimiter makes the columns' drop-downs anew: each is looked at only if it is still there.
                QList<QPointer<QComboBox>> boxes;
                for (QComboBox* box : dialog.findChildren<QComboBox*>())
                    boxes << box;
                for (const QPointer<QComboBox>& box : boxes)
                    if (box && box->count() > 0)
                        box->setCurrentIndex(int(random_.bounded(box->count())));
                // Plain, signed and fractional offsets, a letter and an empty text.
                static const char* const offsets[] = {"0", "-8", "5.75", "+1", "x", ""};
                dialog.findChild<QLineEdit*>(QStringLiteral("import_utc_offset"))
                    ->setText(QString::fromLatin1(offsets[random_.bounded(int(std::size(offsets)))]));
            }
            // Read in both cases, so a combination that will be cancelled is still turned into
            // choices.
            const auto choices = dialog.choices(); // whatever the controls say, choices can be read
            // True accepts the dialog. That takes a change of name alone and choices that are not
            // hourly.
            return name_only && !choices.hourly();
        };
        run([&] { window_->findChild<QPushButton*>(QStringLiteral("record_options_button"))->click(); });
        // The function above refers to the local name_only, so it must be replaced before this
        // method returns.
        window_->import_step = [](record_import_dialog&) { return false; };
    }

    void drag_on_chart()
    {
        // A chart view is a scroll area, which gets its mouse events through its viewport.
        QWidget* view = window_->chart()->chart_view()->viewport();
        // bounded needs a limit above 0, and a view not yet laid out may have no size; 2 keeps the
        // draws valid.
        const int w = std::max(2, view->width()), h = std::max(2, view->height());
        const QPoint from(int(random_.bounded(w)), int(random_.bounded(h)));
        // Drawn independently of the start, so drags go in all directions and may have no length.
        const QPoint to(int(random_.bounded(w)), int(random_.bounded(h)));
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    void select_and_copy()
    {
        QTableView* table = window_->table();
        const int rows_shown = table->model()->rowCount(), columns = table->model()->columnCount();
        // The table may be empty after a cancelled run, and a cell cannot be drawn from none.
        if (rows_shown == 0 || columns == 0)
            return;
        const int r = int(random_.bounded(rows_shown)), c = int(random_.bounded(columns));
        // Up to four rows more, cut off at the last. With 3200 rows, r = 3198 and a draw of 4, r2
        // is 3199: two rows.
        const int r2 = std::min(rows_shown - 1, r + int(random_.bounded(5)));
        const int c2 = std::min(columns - 1, c + int(random_.bounded(5)));
        table->selectionModel()->select(QItemSelection(table->model()->index(r, c), table->model()->index(r2, c2)),
                                        QItemSelectionModel::ClearAndSelect);
        const QString text = selection_as_text(*table);
        // Each copied row ends in a line break, the last one too, so their number equals the
        // number of rows. A mismatch is kept for broken_rule, as this method returns nothing.
        if (text.count(QLatin1Char('\n')) != r2 - r + 1)
            copy_problem_ = QStringLiteral("copy gave %1 lines for %2 rows").arg(text.count(QLatin1Char('\n'))).arg(r2 - r + 1);
    }

    void key()
    {
        static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        // The key goes to whatever has the focus, or to the window if nothing has.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, keys[random_.bounded(int(std::size(keys)))]);
    }

    void note(int n, const char* what)
    {
        log_.push_back(QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what)));
        if (log_.size() > log_length)
            log_.pop_front();
    }

    QRandomGenerator random_;
    QTemporaryDir dir_;
    temp_store store_;
    QString path_;
    // The bytes of the first save, set once by the constructor.
    QByteArray first_;
    // Empty as long as the copies have been right. It is not cleared, since the test stops at the
    // first broken rule.
    QString copy_problem_;
    // Declared after the folder and the store, so the window is destroyed before either of them.
    std::unique_ptr<record_window> window_;
    std::deque<QString> log_;
};

class test_monkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolate_environment();
        // Installing returns the handler in place until now, which quiet_platform needs for
        // passing messages on.
        next_handler = qInstallMessageHandler(quiet_platform);
    }

    void random_events_keep_the_window_consistent()
    {
        const auto seed = quint32(env_int("VAPOMIR_MONKEY_SEED", int(default_seed)));
        const int steps = env_int("VAPOMIR_MONKEY_STEPS", default_steps);
        qInfo("monkey: seed %u, %d steps", seed, steps);
        // Being set is enough: VAPOMIR_MONKEY_TRACE=0 turns the trace on as well.
        monkey m(seed, qEnvironmentVariableIsSet("VAPOMIR_MONKEY_TRACE"));
        // A constructor cannot end the test, so a check that failed while the window was being
        // built is picked up here.
        if (QTest::currentTestFailed()) return;
        for (int n = 1; n <= steps; ++n) {
            m.step(n);
            const QString broken = m.broken_rule();
            if (broken.isEmpty()) continue;
            QString report = QStringLiteral("seed %1, step %2: %3\nlast actions:\n").arg(seed).arg(n).arg(broken);
            for (const QString& line : m.log()) report += QStringLiteral("  %1\n").arg(line);
            // The same seed draws the same events, so a replay needs no more steps than the one
            // that failed.
            report += QStringLiteral("replay: VAPOMIR_MONKEY_SEED=%1 VAPOMIR_MONKEY_STEPS=%2").arg(seed).arg(n);
            QFAIL(qPrintable(report));
        }
    }

    void random_events_keep_the_record_window_consistent()
    {
        const auto seed = quint32(env_int("VAPOMIR_MONKEY_SEED", int(default_seed)));
        // A tenth of the steps, 200 by default, as a step here may calculate the record again and
        // saves it in full.
        const int steps = env_int("VAPOMIR_MONKEY_STEPS", default_steps) / 10;
        record_monkey m(seed);
        // The record must be right before the first event, or step 1 would be blamed for a fault
        // in the setup.
        QVERIFY(m.broken_rule().isEmpty());
        for (int n = 1; n <= steps; ++n) {
            m.step(n);
            const QString broken = m.broken_rule();
            if (broken.isEmpty()) continue;
            QString report = QStringLiteral("seed %1, step %2: %3\nlast actions:\n").arg(seed).arg(n).arg(broken);
            for (const QString& line : m.log()) report += QStringLiteral("  %1\n").arg(line);
            QFAIL(qPrintable(report));
        }
    }
};

QTEST_MAIN(test_monkey)
#include "test_monkey.moc"
