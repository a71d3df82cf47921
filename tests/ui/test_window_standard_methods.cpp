// The standard methods in the main window: the list, the rows they show, their
// results and details columns against the core's own calculation of the same
// readings, their refusals, and the method kept between runs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <cstring>

#include "aws_test_support.h"
#include "core/schema/methods.h"
#include "core/record/record.h"
#include "core/standard/standard_record.h"
#include "ui/details_window.h"
#include "ui/program.h"

using namespace vapomir;
using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

struct station {
    temp_store store;
    details_controller details;
    std::unique_ptr<window_under_test> w;

    explicit station(const QString& latitude = QStringLiteral("51.5"), const QString& altitude = QStringLiteral("100"))
    {
        store.put(QStringLiteral("latitude"), latitude);
        store.put(QStringLiteral("altitude"), altitude);
        w = std::make_unique<window_under_test>(store, fixed_clock({2023, 6, 15}, {10, 0}));
        connect_program(*w->window, details, message_display::caller);
    }
    aws_window* win() const { return w->window.get(); }
    const std::vector<recorded_message>& messages() const { return w->messages; }
    void type(int i, const QString& text) { type_into(win()->param_text(i), text); }
    void press() { QTest::mouseClick(win()->calc_button(), Qt::LeftButton); }
    // The details column of the latest press, by row; empty rows included.
    QStringList column()
    {
        const auto& t = details.window()->table();
        QStringList cells;
        for (int row = 0; row < details_rows; ++row)
            cells << QString::fromStdString(t.text(row, t.column_count() - 2));
        return cells;
    }
};

struct reading_case {
    const char* name;
    std::int16_t method;
    bool psychrometer, radiation, monthly;
    int date; // day of the year, or month
    // tmax, tmin, tdry, twet, rh, sunshine, radiation, wind run (km/d)
    double readings[param_count];
};

// Each method with each humidity and radiation instrument, daily and (FAO-56) monthly.
constexpr reading_case cases[] = {
    {"fao56 rh sunshine", m_fao56, false, false, false, 187, {27.4, 14.9, 0, 0, 58.5, 9.3, 0, 210}},
    {"fao56 psychrometer radiation", m_fao56, true, true, false, 100, {21, 8.5, 18.2, 13.1, 0, 0, 17.4, 95.5}},
    {"fao56 calm day", m_fao56, false, true, false, 30, {12, -3.5, 0, 0, 80, 0, 6.2, 0}},
    {"fao56 monthly", m_fao56, false, false, true, 7, {25.1, 13.4, 0, 0, 64, 8.8, 0, 180}},
    {"asce-short rh radiation", m_asce_short, false, true, false, 200, {33.2, 18.1, 0, 0, 35, 0, 26.5, 300}},
    {"asce-short psychrometer sunshine", m_asce_short, true, false, false, 250, {29, 16, 24, 17.5, 0, 10.5, 0, 150}},
    {"asce-tall rh sunshine", m_asce_tall, false, false, false, 160, {30.5, 15, 0, 0, 45, 12.1, 0, 260}},
    {"asce-tall psychrometer radiation", m_asce_tall, true, true, false, 320, {10.2, 2.4, 8, 6.5, 0, 0, 5.5, 120}},
};

// The station and readings as the batch tool holds a row of them, built by hand from
// the case rather than from the window, with the readings the instruments give.
record record_of_case(const reading_case& c)
{
    record rec;
    rec.station.latitude = 51.5;
    rec.station.altitude = 100;
    rec.station.method = c.method;
    rec.station.monthly = c.monthly;
    rec.station.date_value = c.date;
    rec.station.date_from = c.monthly ? record_date::month : record_date::day;
    rec.readings.fill(no_value);
    for (int i : {p_tmax, p_tmin, p_sunshine, p_wind}) rec.readings[std::size_t(i)] = c.readings[i];
    for (int i : {p_tdry, p_twet})
        if (c.psychrometer) rec.readings[std::size_t(i)] = c.readings[i];
    if (!c.psychrometer) rec.readings[p_rh] = c.readings[p_rh];
    if (c.radiation) rec.readings[p_radiation] = c.readings[p_radiation];
    return rec;
}

void enter_case(station& s, const reading_case& c)
{
    s.win()->et_method()->setCurrentRow(c.method);
    s.win()->psychro_check()->setChecked(c.psychrometer);
    s.win()->solar_check()->setChecked(c.radiation);
    s.win()->set_date_scroll(c.monthly);
    s.win()->date_scroll_bar()->setValue(c.date);
    for (int i = 0; i < param_count; ++i)
        if (s.win()->param_text(i)->isEnabled()) s.type(i, QString::number(c.readings[i]));
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

class test_window_standard_methods : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolate_environment(); }

    void list_offers_the_standard_methods_after_the_historical_ones()
    {
        station s;
        const QStringList expected{"Hargreaves", "Penman Monteith", "FAO Modified Penman", "Penman",
                                   "Penman open water", "FAO-56 Penman-Monteith", "ASCE short reference",
                                   "ASCE tall reference"};
        QStringList listed;
        for (int i = 0; i < s.win()->et_method()->count(); ++i) listed << s.win()->et_method()->item(i)->text();
        QCOMPARE(listed, expected);
    }

    // A standard method takes the window's weather as Penman Monteith does.
    void standard_methods_show_the_weather_rows()
    {
        station s;
        for (int m = m_fao56; m <= m_asce_tall; ++m) {
            s.win()->et_method()->setCurrentRow(m);
            for (int i = 0; i < param_count; ++i)
                QVERIFY2(s.win()->param_text(i)->isVisible(), qPrintable(QStringLiteral("method %1 row %2").arg(m).arg(i)));
            QVERIFY(s.win()->psychro_check()->isEnabled());
            QVERIFY(s.win()->solar_check()->isEnabled());
            for (int i : {4, 5, 7}) QVERIFY(s.win()->par_scroll(i)->isVisible());
            for (int i : {2, 3, 6}) QVERIFY(!s.win()->par_scroll(i)->isVisible());
        }
    }

    void results_are_the_cores_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(cases); ++i) QTest::newRow(cases[i].name) << int(i);
    }

    // The caption and every cell of the details column are the core's texts for the
    // same station and readings, and its ETo is the same double.
    void results_are_the_cores()
    {
        QFETCH(int, index);
        const reading_case& c = cases[index];
        station s;
        enter_case(s, c);
        s.press();
        QVERIFY2(s.messages().empty(), s.messages().empty() ? "" : qPrintable(s.messages().front().text));

        const record rec = record_of_case(c);
        standard_outcome expected;
        run_standard(c.method, standard_station_of(rec.station), rec.readings, rec.station.options, expected);
        QVERIFY(expected.completed);
        QVERIFY(same_bits(calc_window_standard(s.win()->snapshot()).outcome.result.eto, expected.result.eto));
        QCOMPARE(s.win()->et_output()->text(), QString::fromStdString(standard_eto_text(c.method, expected)));

        QStringList column(details_rows);
        for (const auto& [row, text] : standard_details_cells(c.method, expected))
            column[row] = QString::fromStdString(text);
        QCOMPARE(s.column(), column);
        // The rows the historical methods leave empty are filled: net radiation terms,
        // slope, psychrometric constant and both vapour pressures; the grass reference's
        // resistances too, the aerodynamic one only on a day with wind.
        using enum details_row;
        for (details_row row : {net_shortwave, net_longwave, net_radiation, soil_heat_flux, slope,
                                psychrometric_constant, saturation_vapour_pressure, mean_vapour_pressure})
            QVERIFY2(!column[row_number(row)].isEmpty(), qPrintable(QString::number(row_number(row))));
        const bool grass = c.method != m_asce_tall;
        QCOMPARE(!column[row_number(canopy_resistance)].isEmpty(), grass);
        QCOMPARE(!column[row_number(aerodynamic_resistance)].isEmpty(), grass && c.readings[p_wind] > 0);
        QCOMPARE(column[0], QString::fromUtf8(any_method_name(c.method).data()));
        QVERIFY(s.win()->details_button()->isVisible());
        // Radiation worked out from sunshine is shown in its box, as for the other methods.
        if (!c.radiation)
            QCOMPARE(s.win()->param_text(p_radiation)->text(),
                     QString::number(std::nearbyint(expected.result.rs * 10) / 10, 'f', 1));
    }

    void refusals_are_plain_words_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("tmin");
        QTest::addColumn<QString>("words"); // in the message

        QTest::newRow("tmin above tmax") << int(m_fao56) << false << "51.5" << "30" << "tmin is above tmax";
        QTest::newRow("ASCE by the month") << int(m_asce_short) << true << "51.5" << "10" << "not months";
        QTest::newRow("latitude beyond the pole") << int(m_asce_tall) << false << "95" << "10" << "latitude";
    }

    // A refused calculation says why and shows no number: no caption, an empty column.
    void refusals_are_plain_words()
    {
        QFETCH(int, method);
        QFETCH(bool, monthly);
        QFETCH(QString, latitude);
        QFETCH(QString, tmin);
        QFETCH(QString, words);
        station s(latitude);
        s.win()->et_method()->setCurrentRow(method);
        s.win()->set_date_scroll(monthly);
        s.type(0, QStringLiteral("25"));
        s.type(1, tmin);
        s.type(4, QStringLiteral("60"));
        s.type(5, QStringLiteral("8"));
        s.type(7, QStringLiteral("150"));
        s.press();
        QCOMPARE(int(s.messages().size()), 1);
        const QString text = s.messages().front().text;
        QVERIFY2(text.startsWith(QStringLiteral("No result for ") + s.win()->et_method()->currentItem()->text()),
                 qPrintable(text));
        QVERIFY2(text.contains(words, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(s.win()->et_output()->text().isEmpty());
        QCOMPARE(s.column(), QStringList(details_rows));
    }

    // A standard method is kept by its name beside the historical position, which
    // earlier versions read: they start in Penman Monteith.
    void standard_method_is_kept_between_runs()
    {
        temp_store store;
        {
            window_under_test w(store);
            w->et_method()->setCurrentRow(m_asce_tall);
            w->exit_program();
        }
        QCOMPARE(store.get(QStringLiteral("method")), QStringLiteral("1"));
        QCOMPARE(store.get(QStringLiteral("Standard method")), QStringLiteral("asce-tall"));
        {
            window_under_test w(store);
            QCOMPARE(w->method(), int(m_asce_tall));
            w->et_method()->setCurrentRow(m_penman);
            w->exit_program();
        }
        QCOMPARE(store.get(QStringLiteral("method")), QStringLiteral("3"));
        QCOMPARE(store.get(QStringLiteral("Standard method")), QStringLiteral("<absent>"));
        store.put(QStringLiteral("Standard method"), QStringLiteral("penman")); // not a standard method
        window_under_test w(store);
        QCOMPARE(w->method(), int(m_penman));
    }
};

QTEST_MAIN(test_window_standard_methods)
#include "test_window_standard_methods.moc"
