#pragma once
// Shared set-up for the main-window tests: settings in a temporary file, a fixed
// clock, recorded messages and a shown, active window.
#include <QApplication>
#include <QLocale>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/aws_window.h"
#include "ui/station_settings.h"

namespace vapomir::ui::test {

struct recorded_message {
    message_kind kind;
    QString title, text;
};

// Run once per test program: nothing may reach the user's real settings, and a
// German locale (decimal comma) proves the window uses "." on its own.
inline void isolate_environment()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("vapomir-ui-test"));
    QCoreApplication::setOrganizationName(QStringLiteral("vapomir-ui-test"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

inline aws_window::clock_fn fixed_clock(QDate date, QTime time)
{
    return [=] { return QDateTime(date, time); };
}

// A settings store in its own temporary file.
class temp_store {
public:
    QString path() const { return dir_.filePath(QStringLiteral("station.ini")); }
    aws_window::settings_factory factory() const
    {
        return [p = path()] { return std::make_unique<QSettings>(p, QSettings::IniFormat); };
    }
    std::unique_ptr<QSettings> open() const { return factory()(); }
    // A station as the program itself stores it.
    void write(const station_settings& s) const { write_station_settings(*open(), s); }
    // One stored text by its key, for the tests of what is stored and of texts
    // that the program never writes.
    void put(const QString& key, const QString& text) const
    {
        auto s = open();
        s->setValue(stored_key(key), text);
        s->sync();
    }
    QString get(const QString& key) const
    {
        return open()->value(stored_key(key), QStringLiteral("<absent>")).toString();
    }

private:
    static QString stored_key(const QString& key) { return QLatin1String(settings_group) + u'/' + key; }
    QTemporaryDir dir_;
};

// A shown, active window whose message boxes are recorded instead of shown.
struct window_under_test {
    std::unique_ptr<aws_window> window;
    std::vector<recorded_message> messages;

    // Without record_messages the caller wires the messages (connect_program's boxes, say).
    explicit window_under_test(const temp_store& store,
                               aws_window::clock_fn clock = fixed_clock({2023, 6, 15}, {10, 0}),
                               bool record_messages = true)
        : window(std::make_unique<aws_window>(std::move(clock), store.factory()))
    {
        if (record_messages)
            QObject::connect(window.get(), &aws_window::message_requested,
                             [this](message_kind k, const QString& t, const QString& x) {
                                 messages.push_back({k, t, x});
                             });
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    aws_window* operator->() const { return window.get(); }
};

// Where a part of a scroll bar lies, as its style draws it.
inline QRect scroll_part(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

inline void click_part(QScrollBar* bar, QStyle::SubControl part)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scroll_part(bar, part).center());
}

// Clicks into a text box, replaces its text by typing, as a user would.
inline void type_into(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace vapomir::ui::test
