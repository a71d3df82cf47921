// The record window: a station's file through the batch calculation, its table, chart
// and totals; saved results byte for byte the batch tool's; bad files explained.
#include <algorithm>
#include <ctime>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QProcess>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QLabel>
#include <QTimeZone>
#include <QtTest>
#include <set>

#include "aws_test_support.h"
#include "ui/record_chart.h"
#include "ui/record_import.h"
#include "ui/record_model.h"
#include "ui/record_window.h"

using namespace vapomir;
using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

constexpr int run_timeout_ms = 60000;

QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The batch tool's output for the same choices, run as the user would run it.
QByteArray tool_output(const files::record_choices& choices, const QString& file)
{
    QStringList args;
    for (const auto& a : files::command_arguments(choices, file.toStdString()))
        args << QString::fromStdString(a);
    QProcess tool;
    tool.start(QStringLiteral(VAPOMIR_BATCH_TOOL), args);
    if (!tool.waitForFinished(run_timeout_ms))
        return {};
    return tool.readAllStandardOutput();
}

// Days of `year` from January, with readings that every method takes; the days of
// `no_wind` have an empty wind cell, which the methods that read wind refuse.
QByteArray generated_days(int year, int days, std::set<int> no_wind = {})
{
    QByteArray text = "date,tmax,tmin,rh,sunshine,wind\n";
    const QDate first(year, 1, 1);
    for (int i = 0; i < days; ++i) {
        const double season = std::sin((i % 365) / 365.0 * 2 * M_PI - M_PI / 2);
        text += first.addDays(i).toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(18 + 10 * season, 'f', 1) +
                ',' + QByteArray::number(6 + 8 * season, 'f', 1) + ',' + QByteArray::number(60 + i % 7) + ",6.5," +
                (no_wind.contains(i) ? QByteArray() : QByteArray::number(140 + i % 40)) + '\n';
    }
    return text;
}

// Periods of `minutes` from 2024-06-01, each stamped at its end, with a sun that rises at
// 06:00 and sets at 18:00; the periods of `left_out` are not in the file, those of
// `refused` have no temperature. With a longitude column when `longitude` is set.
QByteArray generated_periods(int days, int minutes, std::set<int> left_out = {}, std::set<int> refused = {},
                             const QByteArray& longitude = {}, QDate from = QDate(2024, 6, 1))
{
    QByteArray text = "date,tmean,rh,radiation,wind" + QByteArray(longitude.isEmpty() ? "" : ",longitude") + "\n";
    const QDateTime first(from, QTime(0, 0), Qt::UTC);
    const int per_day = 24 * 60 / minutes;
    for (int i = 0; i < days * per_day; ++i) {
        if (left_out.contains(i))
            continue;
        const QDateTime end = first.addSecs(qint64(i + 1) * minutes * 60);
        const double hour = (i % per_day + 0.5) * minutes / 60.0;
        const double sun = std::max(0.0, std::sin((hour - 6) / 12 * M_PI));
        text += end.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toLatin1() + ',' +
                (refused.contains(i) ? QByteArray() : QByteArray::number(14 + 8 * sun, 'f', 1)) + ",70," +
                QByteArray::number(3.0 * sun * minutes / 60, 'f', 3) + ",170" +
                (longitude.isEmpty() ? QByteArray() : ',' + longitude) + '\n';
    }
    return text;
}

// The batch tool's daily sums for the same choices: date and ETo of each complete day.
QHash<QString, double> tool_daily_sums(const files::record_choices& choices, const QString& file)
{
    QStringList args{QStringLiteral("--sum"), QStringLiteral("daily")};
    for (const auto& a : files::command_arguments(choices, file.toStdString()))
        args << QString::fromStdString(a);
    args.removeAll(QStringLiteral("--qc"));
    QProcess tool;
    tool.start(QStringLiteral(VAPOMIR_BATCH_TOOL), args);
    tool.waitForFinished(run_timeout_ms);
    QHash<QString, double> sums;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n').mid(1))
        if (const auto cells = line.split(','); cells.size() >= 5 && cells[1] == "completed")
            sums[QString::fromLatin1(cells[0])] = cells.last().toDouble();
    return sums;
}

template <class W>
W* child(QWidget& parent, const char* name)
{
    return parent.findChild<W*>(QString::fromLatin1(name));
}

files::record_choices choices_at(std::string latitude, std::string altitude, std::string method = "penman-monteith")
{
    files::record_choices c;
    c.latitude = std::move(latitude);
    c.altitude = std::move(altitude);
    c.method = std::move(method);
    c.qc = true; // as the window starts
    return c;
}

QList<QLineSeries*> lines_of(const record_chart& chart, const QString& method)
{
    QList<QLineSeries*> lines;
    for (QAbstractSeries* s : chart.chart_view()->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(s);
            line && !qobject_cast<QScatterSeries*>(s) && line->property("method").toString() == method)
            lines << line;
    return lines;
}

} // namespace

class test_record_window : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    temp_store store_;

    QString file(const QString& name) const { return dir_.filePath(name); }

    std::unique_ptr<record_window> window_for(const QString& path)
    {
        auto w = std::make_unique<record_window>(path, record_station_defaults{QStringLiteral("44.9"),
                                                                               QStringLiteral("160"), false, QString()},
                                                 store_.factory());
        w->import_step = [](record_import_dialog&) { return false; };
        return w;
    }

    static bool run(record_window& w, const files::record_choices& choices)
    {
        QSignalSpy finished(&w, &record_window::run_finished);
        w.start_run(choices);
        return finished.wait(run_timeout_ms);
    }

private slots:
    void initTestCase() { isolate_environment(); }

    // Each shipped example and a generated year: the saved CSV is the batch tool's
    // output for the same options, byte for byte, and the table holds every row.
    void saved_results_are_the_batch_tools_bytes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // the shipped output, when there is one
        QTest::addColumn<QStringList>("options");
        const QString examples = QStringLiteral(VAPOMIR_EXAMPLES_DIR);
        QTest::newRow("daily_records") << examples + "/daily_records.csv" << examples + "/daily_records.out.csv"
                                       << QStringList{"44.9", "160", "penman-monteith", "", "", "0"};
        QTest::newRow("monthly_records") << examples + "/monthly_records.csv"
                                         << examples + "/monthly_records.out.csv"
                                         << QStringList{"44.9", "160", "all", "monthly", "", "0"};
        QTest::newRow("station_daily") << examples + "/station_daily.csv" << examples + "/station_daily.out.csv"
                                       << QStringList{"52.1", "2", "all", "", "m/s", "10"};
        QTest::newRow("generated year, all methods, qc") << QStringLiteral("year") << QString()
                                                         << QStringList{"-33.9", "45", "all", "", "", "2"};
    }
    void saved_results_are_the_batch_tools_bytes()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(QStringList, options);
        if (path == QLatin1String("year")) {
            path = file(QStringLiteral("year.csv"));
            write_file(path, generated_days(2023, 365, {190, 191, 192}));
        }
        auto c = choices_at(options[0].toStdString(), options[1].toStdString(), options[2].toStdString());
        if (options[3] == QLatin1String("monthly"))
            c.mode = "monthly";
        if (!options[4].isEmpty()) {
            c.wind_unit = options[4].toStdString();
            c.readings.wind_height = options[5].toDouble();
        }
        c.qc = expected.isEmpty();
        auto w = window_for(path);
        QVERIFY(run(*w, c));
        const QString saved = file(QStringLiteral("saved.csv"));
        QVERIFY(w->save_results(saved));
        const QByteArray bytes = read_all(saved);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, tool_output(c, path));
        if (!expected.isEmpty())
            QCOMPARE(bytes, read_all(expected));
        QCOMPARE(w->table()->model()->rowCount(), bytes.count('\n') - 1);
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
    }

    // Cancel stops the run part-way; the window then runs the file again in full.
    void cancel_midway_leaves_a_usable_window()
    {
        const QString path = file(QStringLiteral("century.csv"));
        write_file(path, generated_days(1925, 36525));
        auto w = window_for(path);
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->start_run(choices_at("44.9", "160"));
        QVERIFY(w->running());
        w->cancel();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY(!w->running());
        QVERIFY(w->problem_text().contains(QLatin1String("cancelled")));
        QCOMPARE(w->chart()->chart_view()->chart()->series().size(), 0);
        QVERIFY(run(*w, w->choices()));
        QVERIFY(w->problem_text().isEmpty());
        QCOMPARE(w->table()->model()->rowCount(), 36525);
    }

    // A semicolon file with decimal commas opens with the import step, which finds
    // both; the choices it gives read the file as the batch tool does, and are
    // remembered so that the file opens straight away the next time.
    void import_step_detects_semicolons_and_decimal_commas()
    {
        const QString path = file(QStringLiteral("semicolon.csv"));
        write_file(path, "date;tmax;tmin;rh;sunshine;wind\n2023-07-01;30,5;20,1;50;10,2;200\n"
                         "2023-07-02;31,0;19,8;48;11,0;180\n");
        auto w = window_for(path);
        int asked = 0;
        QString detected;
        files::record_choices given;
        int preview_columns = 0;
        QString preview_cell;
        w->import_step = [&](record_import_dialog& dialog) {
            ++asked;
            detected = dialog.detected_text();
            given = dialog.choices();
            preview_columns = dialog.preview()->columnCount();
            preview_cell = dialog.preview()->item(0, 1)->text();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QCOMPARE(asked, 1);
        QCOMPARE(preview_columns, 6);
        QCOMPARE(preview_cell, QStringLiteral("30,5"));
        QVERIFY(detected.contains(QLatin1String("semicolon")));
        QVERIFY(detected.contains(QLatin1String("decimal comma")));
        QVERIFY(given.delimiter == ";");
        QVERIFY(given.decimal_comma);
        QCOMPARE(given.latitude, std::string("44.9")); // the main window's station
        QVERIFY(w->problem_text().isEmpty());
        const QString saved = file(QStringLiteral("semicolon.out.csv"));
        QVERIFY(w->save_results(saved));
        QCOMPARE(read_all(saved), tool_output(given, path));

        auto again = window_for(path);
        again->import_step = [&](record_import_dialog&) { return ++asked, false; };
        QSignalSpy again_finished(again.get(), &record_window::run_finished);
        again->open_file();
        QVERIFY(again_finished.wait(run_timeout_ms));
        QCOMPARE(asked, 1);
        QVERIFY(again->problem_text().isEmpty());
    }

    // Columns of other names are read as the known ones the import step maps them to;
    // the rows are the batch tool's for the file with its header renamed, and the
    // mapping is remembered.
    void import_step_maps_columns_of_other_names()
    {
        const QByteArray rows = "2023-07-01;30,5;20,1;50;10,2;200\n2023-07-02;31,0;19,8;48;11,0;180\n";
        const QString path = file(QStringLiteral("named.csv"));
        write_file(path, "Datum;Tx;Tn;RH;Sun;Wind\n" + rows);
        const QString renamed = file(QStringLiteral("renamed.csv"));
        write_file(renamed, "date;tmax;tmin;rh;sunshine;wind\n" + rows);
        auto w = window_for(path);
        const QStringList as{"date", "tmax", "tmin", "rh", "sunshine", "wind"};
        files::record_choices given;
        w->import_step = [&](record_import_dialog& dialog) {
            for (int i = 0; i < as.size(); ++i)
                if (QComboBox* choice = dialog.column_choice(i))
                    choice->setCurrentIndex(choice->findData(as[i]));
            given = dialog.choices();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        QCOMPARE(given.column_names.size(), std::size_t(6));
        const QString saved = file(QStringLiteral("named.out.csv"));
        QVERIFY(w->save_results(saved));
        const QByteArray ours = read_all(saved), tools = tool_output(given, renamed);
        QVERIFY(ours.startsWith("Datum;Tx;Tn;RH;Sun;Wind;status;"));
        QCOMPARE(ours.mid(ours.indexOf('\n')), tools.mid(tools.indexOf('\n')));

        auto again = window_for(path);
        QSignalSpy again_finished(again.get(), &record_window::run_finished);
        again->open_file();
        QVERIFY(again_finished.wait(run_timeout_ms));
        QVERIFY2(again->problem_text().isEmpty(), qPrintable(again->problem_text()));
    }

    // One line per method (however many pieces its gaps cut it into), no point on a
    // refused day, and axes titled with their units.
    void chart_has_a_line_per_method_and_gaps_where_refused()
    {
        const QString path = file(QStringLiteral("gaps.csv"));
        write_file(path, generated_days(2023, 120, {40, 41, 80}));
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160", "all")));
        const record_chart& chart = *w->chart();
        std::set<QString> methods;
        for (QAbstractSeries* s : chart.chart_view()->chart()->series())
            if (!qobject_cast<QScatterSeries*>(s))
                methods.insert(s->property("method").toString());
        QCOMPARE(methods.size(), std::size_t(8));
        const auto pm = lines_of(chart, QStringLiteral("penman-monteith"));
        QCOMPARE(pm.size(), 3); // days 0-39, 42-79, 81-119
        const auto hargreaves = lines_of(chart, QStringLiteral("hargreaves"));
        QCOMPARE(hargreaves.size(), 1); // it reads no wind
        int points = 0;
        for (QLineSeries* line : pm)
            points += int(line->count());
        QCOMPARE(points, 117);
        const QDate refused = QDate(2023, 1, 1).addDays(80);
        for (QLineSeries* line : pm)
            for (const QPointF& p : line->points())
                QVERIFY(QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date() != refused);
        const auto axes = chart.chart_view()->chart()->axes();
        QStringList titles;
        for (QAbstractAxis* axis : axes)
            titles << axis->titleText();
        QVERIFY(titles.contains(QStringLiteral("ETo (mm/d)")));
        QVERIFY(titles.contains(QStringLiteral("Date")));
        QVERIFY(w->chart()->point_text(pm.front(), pm.front()->at(0).x()).startsWith(QLatin1String("2023-01-01")));
    }

    // What the batch tool says about a file on standard error is said on screen: the
    // example station's wind in m/s read as km/d gives a line under the options, and the
    // same file with its unit given gives none.
    void notices_about_the_file_are_shown()
    {
        const QString path = QStringLiteral(VAPOMIR_EXAMPLES_DIR) + "/station_daily.csv";
        auto w = window_for(path);
        w->show();
        auto* notice = w->findChild<QLabel*>(QStringLiteral("record_notice_label"));
        QVERIFY(notice);
        QVERIFY(run(*w, choices_at("52.1", "2", "fao56")));
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(QLatin1String("looks like m/s")), qPrintable(notice->text()));
        auto in_mps = choices_at("52.1", "2", "fao56");
        in_mps.wind_unit = "m/s";
        in_mps.readings.wind_height = 10;
        QVERIFY(run(*w, in_mps));
        QVERIFY(!notice->isVisible());

        const QString broken = file(QStringLiteral("broken_lines.csv"));
        write_file(broken, "date,tmax,tmin,rh,sunshine,wind\n2023-07-01,30,18,50,10,150\n2023-07-02,30\n"
                           "2023-07-03,30,18,50,10,150\n");
        auto b = window_for(broken);
        QVERIFY(run(*b, choices_at("44.9", "160")));
        QCOMPARE(b->findChild<QLabel*>(QStringLiteral("record_notice_label"))->text(),
                 QStringLiteral("Line 3 of the file cannot be read: its row is refused, with the reason."));
    }

    // The import step says it too, before the run, and no more once m/s is chosen for
    // the wind, whether as the wind unit or as the wind column's own unit.
    void import_step_says_a_wind_looks_like_mps()
    {
        QFile example(QStringLiteral(VAPOMIR_EXAMPLES_DIR) + "/station_daily.csv");
        QVERIFY(example.open(QIODevice::ReadOnly));
        const std::string head = example.readAll().toStdString();
        files::record_choices initial;
        initial.latitude.reset();
        record_import_dialog dialog(QStringLiteral("station_daily.csv"), head, initial, QString());
        auto* notice = dialog.findChild<QLabel*>(QStringLiteral("import_notice_label"));
        QVERIFY(notice);
        QVERIFY2(notice->text().contains(QLatin1String("looks like m/s")), qPrintable(notice->text()));
        dialog.findChild<QComboBox*>(QStringLiteral("import_wind_unit"))->setCurrentText(QStringLiteral("m/s"));
        QVERIFY(notice->text().isEmpty());
        dialog.findChild<QComboBox*>(QStringLiteral("import_wind_unit"))->setCurrentText(QStringLiteral("km/d"));
        QVERIFY(!notice->text().isEmpty());
        QComboBox* wind_unit = dialog.unit_choice(7); // station,date,tmax,tmin,tdew,rh,sunshine,wind
        QVERIFY(wind_unit);
        wind_unit->setCurrentIndex(wind_unit->findData(QStringLiteral("m/s")));
        QVERIFY2(notice->text().isEmpty(), qPrintable(notice->text()));
    }

    // A day whose readings carry a quality flag is marked on its method's line.
    void flagged_days_are_marked()
    {
        const QString path = file(QStringLiteral("flagged.csv"));
        write_file(path, "date,tmax,tmin,rh,sunshine,wind\n2023-07-01,30,18,50,10,150\n"
                         "2023-07-02,30,18,50,10,2700\n2023-07-03,30,18,50,10,150\n"); // 2700 km/d: above 30 m/s
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160", "fao56")));
        QList<QScatterSeries*> marks;
        for (QAbstractSeries* s : w->chart()->chart_view()->chart()->series())
            if (auto* scatter = qobject_cast<QScatterSeries*>(s))
                marks << scatter;
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.front()->property("method").toString(), QStringLiteral("fao56"));
        QCOMPARE(marks.front()->count(), 1);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(marks.front()->at(0).x())).date(), QDate(2023, 7, 2));
        QCOMPARE(lines_of(*w->chart(), QStringLiteral("fao56")).size(), 1); // a flag is no gap

        // Ten years flagged every day: marks are thinned to the pixel columns like the line.
        QByteArray decade = "date,tmax,tmin,rh,sunshine,wind\n";
        for (int i = 0; i < 3650; ++i)
            decade += QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate).toLatin1() + ",30,18,50,10,2700\n";
        const QString long_path = file(QStringLiteral("flagged_decade.csv"));
        write_file(long_path, decade);
        auto every_day = window_for(long_path);
        QVERIFY(run(*every_day, choices_at("44.9", "160", "fao56")));
        QChart* chart = every_day->chart()->chart_view()->chart();
        const int width = std::max(100, int(chart->plotArea().width()));
        int shown = 0;
        for (QAbstractSeries* s : chart->series())
            if (auto* scatter = qobject_cast<QScatterSeries*>(s))
                shown += int(scatter->count());
        QVERIFY2(shown > 0 && shown <= width + 1, qPrintable(QString::number(shown)));
    }

    // A long record is drawn with at most a minimum-maximum pair per pixel column.
    void a_long_record_is_thinned_to_the_chart_width()
    {
        const QString path = file(QStringLiteral("long.csv"));
        write_file(path, generated_days(1990, 3650));
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        const auto lines = lines_of(*w->chart(), QStringLiteral("penman-monteith"));
        QCOMPARE(lines.size(), 1);
        const int width = std::max(100, int(w->chart()->chart_view()->chart()->plotArea().width()));
        QVERIFY(lines.front()->count() <= 2 * width);
        QVERIFY(lines.front()->count() > 0);
    }

    // Rows newest first, and a day given twice: the line still runs forward in time and
    // is thinned, and the totals say why there are none instead of adding a day twice.
    void rows_out_of_order_or_repeated_are_charted_without_false_totals()
    {
        const QByteArray days = generated_days(1990, 3650);
        QList<QByteArray> rows = days.trimmed().split('\n');
        const QByteArray header = rows.takeFirst();
        std::reverse(rows.begin(), rows.end());
        const QString newest_first = file(QStringLiteral("newest_first.csv"));
        write_file(newest_first, header + '\n' + rows.join('\n') + '\n');
        auto w = window_for(newest_first);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        const auto lines = lines_of(*w->chart(), QStringLiteral("penman-monteith"));
        QCOMPARE(lines.size(), 1);
        const int width = std::max(100, int(w->chart()->chart_view()->chart()->plotArea().width()));
        QVERIFY(lines.front()->count() > 0 && lines.front()->count() <= 2 * width);
        QVERIFY(lines.front()->at(0).x() < lines.front()->at(lines.front()->count() - 1).x());
        QVERIFY(w->totals_table()->rowCount() > 1);

        const QString repeated = file(QStringLiteral("repeated.csv"));
        write_file(repeated, generated_days(2023, 10) + generated_days(2023, 3).mid(header.size() + 1));
        auto twice = window_for(repeated);
        QVERIFY(run(*twice, choices_at("44.9", "160")));
        const QTableWidget& totals = *twice->totals_table();
        QCOMPARE(totals.rowCount(), 1);
        QVERIFY2(totals.item(0, 0)->text().contains(QStringLiteral("2023-01-01 is given more than once")),
                 qPrintable(totals.item(0, 0)->text()));
        const auto* save = twice->findChild<QPushButton*>(QStringLiteral("save_totals_button"));
        QVERIFY(save && !save->isEnabled());
    }

    // Totals with refused days in them say how many are missing; the others are complete.
    void totals_mark_the_periods_with_missing_days()
    {
        const QString path = file(QStringLiteral("totals.csv"));
        write_file(path, generated_days(2023, 59, {33, 34, 35})); // 3 to 5 February
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        const QTableWidget& totals = *w->totals_table();
        QHash<QString, QString> completeness;
        const int last = totals.columnCount() - 1;
        for (int r = 0; r < totals.rowCount(); ++r)
            completeness[totals.item(r, 1)->text()] = totals.item(r, last)->text();
        QCOMPARE(completeness.value(QStringLiteral("2023-01")), QStringLiteral("complete"));
        QCOMPARE(completeness.value(QStringLiteral("2023-02")), QStringLiteral("incomplete: 3 days missing"));
        QCOMPARE(completeness.value(QStringLiteral("2023-02 1–10")), QStringLiteral("incomplete: 3 days missing"));
        QCOMPARE(completeness.value(QStringLiteral("2023-02 21–28")), QStringLiteral("complete"));
        // The year holds days the file does not reach: it is not complete either.
        QVERIFY(completeness.value(QStringLiteral("2023")).startsWith(QLatin1String("incomplete: ")));
        const QString saved = file(QStringLiteral("totals.out.csv"));
        QVERIFY(w->save_totals(saved));
        QVERIFY(read_all(saved).contains("penman-monteith,month,2023-02-01,2023-02-28,"));
        QVERIFY(read_all(saved).contains(",28,25,3,incomplete: 3 days missing\n"));
    }

    // Files that give nothing to chart say why in plain words, with the batch tool's
    // reason, and show no chart.
    void bad_files_explain_and_show_no_chart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        QByteArray binary(600, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 37 % 256);
        QTest::newRow("binary") << binary << QStringLiteral("binary");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("no header row");
        QTest::newRow("no date column") << QByteArray("tmax,tmin,rh,sunshine,wind\n30,20,50,10,200\n")
                                        << QStringLiteral("no day, month or date column");
        QTest::newRow("every row refused") << QByteArray("date,tmax,tmin,rh,sunshine,wind\n2023-07-01,30,20,50,10,\n"
                                                         "2023-07-02,31,20,50,10,\n")
                                           << QStringLiteral("2 refused (2 no value for wind)");
        QTest::newRow("header only") << QByteArray("date,tmax,tmin,rh,sunshine,wind\n")
                                     << QStringLiteral("no rows of data");
    }
    void bad_files_explain_and_show_no_chart()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        const QString path = file(QStringLiteral("bad.csv"));
        write_file(path, content);
        auto w = window_for(path);
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().contains(said), qPrintable(w->problem_text()));
        QCOMPARE(w->chart()->chart_view()->chart()->series().size(), 0);
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("record_tabs"));
        QVERIFY(!tabs->isTabEnabled(tabs->indexOf(w->chart())));
    }

    // A file written over while open is not read again until asked.
    void a_file_changed_on_disk_is_not_reread_silently()
    {
        const QString path = file(QStringLiteral("changing.csv"));
        write_file(path, generated_days(2023, 10));
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        const auto before = w->record();
        QSignalSpy changed(w.get(), &record_window::file_changed_on_disk);
        write_file(path, generated_days(2023, 20));
        QVERIFY(changed.wait(10000));
        QCOMPARE(w->record(), before);
        QCOMPARE(w->table()->model()->rowCount(), 10);
        auto* reload = w->findChild<QPushButton*>(QStringLiteral("record_reload_button"));
        QVERIFY(reload);
        QSignalSpy finished(w.get(), &record_window::run_finished);
        reload->click();
        QVERIFY(finished.wait(run_timeout_ms));
        QCOMPARE(w->table()->model()->rowCount(), 20);
    }

    // Opening a file keeps to its own settings group: the main window's station and
    // choices stay as they were.
    void opening_a_file_leaves_the_main_windows_settings_alone()
    {
        auto store = store_.open();
        store->setValue(QStringLiteral("station/latitude"), QStringLiteral("12.5"));
        store->sync();
        const QString path = file(QStringLiteral("settings.csv"));
        write_file(path, generated_days(2023, 5));
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        store = store_.open();
        for (const QString& key : store->allKeys())
            QVERIFY2(key.startsWith(QLatin1String("record_files/")) || key == QLatin1String("station/latitude"),
                     qPrintable(key));
        QCOMPARE(store->value(QStringLiteral("station/latitude")).toString(), QStringLiteral("12.5"));
    }

    // A file's remembered choices keep their keys and values: a group written with the
    // values typed as they always were loads into the same choices, and a run stores
    // its choices in that form again.
    void remembered_choices_keep_their_keys_and_values()
    {
        const QString path = file(QStringLiteral("remembered.csv"));
        write_file(path, generated_days(2023, 5));
        const QString group = QStringLiteral("record_files/") +
                              QString::fromLatin1(QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(),
                                                                           QCryptographicHash::Sha1)
                                                      .toHex());
        {
            auto store = store_.open();
            store->beginGroup(group);
            const std::pair<const char*, QVariant> stored[] = {
                {"latitude", QStringLiteral("47.46")}, {"altitude", QStringLiteral("422")},
                {"south", QStringLiteral("1")},        {"method", QStringLiteral("asce-short")},
                {"monthly", QStringLiteral("0")},      {"delimiter", QStringLiteral("tab")},
                {"missing", QStringLiteral("NA,NaN")}, {"wind_unit", QStringLiteral("m/s")},
                {"wind_height", 10.0},                 {"qc", QStringLiteral("0")},
                {"units", QStringLiteral("tmean=degF\nwind=mph")}, {"hourly", QStringLiteral("1")},
                {"longitude", QStringLiteral("8.55")}, {"utc_offset", 1.5},
                {"label_start", QStringLiteral("1")},  {"period_minutes", 30},
            };
            for (const auto& [key, value] : stored)
                store->setValue(QLatin1String(key), value);
        }
        auto w = window_for(path);
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        finished.wait(run_timeout_ms); // periods of a file of days: refused, the choices kept
        const files::record_choices& c = w->choices();
        QCOMPARE(c.latitude, std::string("47.46"));
        QVERIFY(c.hemisphere == "S");
        QCOMPARE(c.mode, std::string("daily"));
        QVERIFY(c.delimiter == "tab");
        QCOMPARE(c.missing, std::string("NA,NaN"));
        QCOMPARE(c.readings.wind_height, 10.0);
        QVERIFY(!c.qc);
        QCOMPARE(c.units, std::string("tmean=degF,wind=mph"));
        QVERIFY(c.hourly());
        QCOMPARE(c.longitude, std::string("8.55"));
        QCOMPARE(c.utc_offset, 1.5);
        QCOMPARE(c.hour_label, std::string("start"));
        QCOMPARE(c.period_minutes, 30);

        QVERIFY(run(*w, choices_at("44.9", "160")));
        auto store = store_.open();
        store->beginGroup(group);
        const std::pair<const char*, const char*> written[] = {
            {"south", "0"},  {"monthly", "0"},        {"hourly", "0"},      {"label_start", "0"},
            {"qc", "1"},     {"wind_height", "2"},    {"utc_offset", "0"},  {"period_minutes", "60"},
            {"latitude", "44.9"}, {"wind_unit", "km/d"}, {"delimiter", ""},  {"psychrometer", "0"},
        };
        for (const auto& [key, value] : written)
            QCOMPARE(store->value(QLatin1String(key)).toString(), QString::fromLatin1(value));
    }

    // Copy gives the selected cells tab-separated, a line end after each row, and
    // numbers sort as numbers.
    void copy_and_sort()
    {
        const QString path = file(QStringLiteral("copy.csv"));
        write_file(path, generated_days(2023, 12));
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        QTableView& table = *w->table();
        const auto& header = w->record()->table.header();
        const int day_no = int(std::find(header.begin(), header.end(), "day_no") - header.begin());
        table.sortByColumn(day_no, Qt::DescendingOrder);
        QCOMPARE(table.model()->index(0, day_no).data().toString(), QStringLiteral("12"));
        QCOMPARE(table.model()->index(2, day_no).data().toString(), QStringLiteral("10"));
        table.sortByColumn(-1, Qt::AscendingOrder);
        table.selectionModel()->select(QItemSelection(table.model()->index(0, 0), table.model()->index(1, 1)),
                                       QItemSelectionModel::Select);
        QCOMPARE(selection_as_text(table), QStringLiteral("2023-01-01\t8.0\n2023-01-02\t8.0\n"));
    }

    // The shipped hourly example opens with the import step, which finds its periods and
    // asks for the longitude the file lacks; the saved results are the tool's bytes and
    // the shipped output, the command shown holds the hourly options, the chart's unit is
    // per hour and the record's total is the tool's daily sums added up.
    void hourly_example_gives_the_tools_bytes_and_daily_sums()
    {
        const QString path = QStringLiteral(VAPOMIR_EXAMPLES_DIR "/station_hourly.csv");
        auto w = window_for(path);
        QString why;
        bool longitude_asked = false;
        int timestep = -1, period = 0;
        files::record_choices given;
        w->import_step = [&](record_import_dialog& dialog) {
            why = child<QLabel>(dialog, "import_problem_label")->text();
            timestep = child<QComboBox>(dialog, "import_timestep")->currentIndex();
            period = child<QComboBox>(dialog, "import_period_minutes")->currentData().toInt();
            auto* longitude = child<QLineEdit>(dialog, "import_longitude");
            longitude_asked = longitude->isEnabled() && longitude->text().isEmpty();
            longitude->setText(QStringLiteral("8.55"));
            child<QLineEdit>(dialog, "import_latitude")->setText(QStringLiteral("47.46"));
            child<QLineEdit>(dialog, "import_altitude")->setText(QStringLiteral("422"));
            child<QLineEdit>(dialog, "import_utc_offset")->setText(QStringLiteral("1"));
            child<QComboBox>(dialog, "import_wind_unit")->setCurrentText(QStringLiteral("m/s"));
            auto* method = child<QComboBox>(dialog, "import_method");
            method->setCurrentIndex(method->findData(QStringLiteral("asce-short")));
            child<QCheckBox>(dialog, "import_qc")->setChecked(false);
            given = dialog.choices();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        QVERIFY(why.contains(QLatin1String("times")));
        QCOMPARE(timestep, 1);
        QCOMPARE(period, 60);
        QVERIFY(longitude_asked);
        QVERIFY(given.hourly());
        const QString saved = file(QStringLiteral("hourly.out.csv"));
        QVERIFY(w->save_results(saved));
        QCOMPARE(read_all(saved), tool_output(given, path));
        QCOMPARE(read_all(saved), read_all(QStringLiteral(VAPOMIR_EXAMPLES_DIR "/station_hourly.out.csv")));
        QCOMPARE(w->table()->model()->rowCount(), 48);
        const QString command = w->findChild<QLabel*>(QStringLiteral("record_command_label"))->text();
        for (const char* option : {"--timestep hourly", "--longitude 8.55", "--utc-offset 1", "--hour-label end",
                                   "--period-minutes 60"})
            QVERIFY2(command.contains(QLatin1String(option)), qPrintable(command));

        QStringList titles;
        for (QAbstractAxis* axis : w->chart()->chart_view()->chart()->axes())
            titles << axis->titleText();
        QVERIFY2(titles.contains(QStringLiteral("ETo (mm/h)")), qPrintable(titles.join(QLatin1Char('|'))));
        QLineSeries* line = lines_of(*w->chart(), QStringLiteral("asce-short")).front();
        QCOMPARE(line->count(), 48);
        // The axis and the pointer's text give each period's stamp as the file wrote it.
        const QString first = w->chart()->point_text(line, line->at(0).x());
        QVERIFY2(first.startsWith(QLatin1String("2024-06-20 01:00")) && first.endsWith(QLatin1String(" mm/h")),
                 qPrintable(first));
        QVERIFY(w->chart()->point_text(line, line->at(47).x()).startsWith(QLatin1String("2024-06-22 00:00")));

        const auto sums = tool_daily_sums(given, path);
        QCOMPARE(sums.size(), 2);
        const QTableWidget& totals = *w->totals_table();
        QCOMPARE(totals.item(0, 1)->text(), QStringLiteral("2024-06-20 – 2024-06-21"));
        QCOMPARE(totals.item(0, totals.columnCount() - 1)->text(), QStringLiteral("complete"));
        const QString csv = w->totals_as_csv();
        const QString record_row = csv.section(QLatin1Char('\n'), 1, 1);
        QCOMPARE(record_row.section(QLatin1Char(','), 4, 4).toDouble(),
                 sums[QStringLiteral("2024-06-20")] + sums[QStringLiteral("2024-06-21")]);
    }

    // A day with a period left out or refused counts as a missing day, never as a short
    // sum; the days around it are the tool's daily sums. The chart's unit follows the
    // period, its line breaks at both gaps, and the longitude column is not asked for.
    void hourly_days_with_a_period_missing_are_missing_days_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("unit");
        QTest::newRow("60 minutes") << 60 << QStringLiteral("ETo (mm/h)");
        QTest::newRow("30 minutes") << 30 << QStringLiteral("ETo (mm per 30 min)");
    }
    void hourly_days_with_a_period_missing_are_missing_days()
    {
        QFETCH(int, minutes);
        QFETCH(QString, unit);
        const int per_day = 24 * 60 / minutes;
        const QString path = file(QStringLiteral("periods_%1.csv").arg(minutes));
        // Day 2 lacks its period ending 11:00 (or 10:30); day 3 has its noon refused.
        write_file(path, generated_periods(3, minutes, {per_day + 10}, {2 * per_day + per_day / 2}, "-117.2"));
        auto w = window_for(path);
        bool longitude_from_column = false;
        double offset = 0;
        files::record_choices given;
        w->import_step = [&](record_import_dialog& dialog) {
            const auto* longitude = child<QLineEdit>(dialog, "import_longitude");
            longitude_from_column = !longitude->isEnabled() && longitude->placeholderText().contains("column");
            offset = child<QLineEdit>(dialog, "import_utc_offset")->text().toDouble();
            given = dialog.choices();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        QVERIFY(longitude_from_column);
        QCOMPARE(offset, -8.0); // the longitude's time zone
        QCOMPARE(given.period_minutes, minutes);
        QVERIFY(given.longitude.empty());
        QCOMPARE(given.method, std::string("asce-short")); // the main window's method does not run hourly

        QHash<QString, QString> completeness;
        for (int r = 0; r < w->totals_table()->rowCount(); ++r)
            completeness[w->totals_table()->item(r, 1)->text()] =
                w->totals_table()->item(r, w->totals_table()->columnCount() - 1)->text();
        QCOMPARE(completeness.value(QStringLiteral("2024-06-01 – 2024-06-03")),
                 QStringLiteral("incomplete: 2 days missing"));
        const auto sums = tool_daily_sums(given, path);
        QCOMPARE(sums.keys(), QList<QString>{QStringLiteral("2024-06-01")});
        const QString record_row = w->totals_as_csv().section(QLatin1Char('\n'), 1, 1);
        QCOMPARE(record_row.section(QLatin1Char(','), 4, 4).toDouble(), sums.value(QStringLiteral("2024-06-01")));
        QVERIFY(record_row.endsWith(QLatin1String(",3,1,2,incomplete: 2 days missing")));

        QStringList titles;
        for (QAbstractAxis* axis : w->chart()->chart_view()->chart()->axes())
            titles << axis->titleText();
        QVERIFY2(titles.contains(unit), qPrintable(titles.join(QLatin1Char('|'))));
        QCOMPARE(lines_of(*w->chart(), QStringLiteral("asce-short")).size(), 3);

        auto again = window_for(path);
        again->import_step = [](record_import_dialog&) { return false; };
        QSignalSpy again_finished(again.get(), &record_window::run_finished);
        again->open_file();
        QVERIFY(again_finished.wait(run_timeout_ms));
        QVERIFY2(again->problem_text().isEmpty(), qPrintable(again->problem_text()));
        QVERIFY(again->choices().hourly());
    }

    // The stamps' clock keeps one UTC offset all year; the computer's may change on the day.
    // Each period keeps its place in order and its stamp as the file wrote it.
    void periods_across_a_change_of_the_local_clock_keep_their_stamps_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::newRow("clocks forward") << QDate(2024, 3, 30);
        QTest::newRow("clocks back") << QDate(2024, 10, 26);
    }
    void periods_across_a_change_of_the_local_clock_keep_their_stamps()
    {
        QFETCH(QDate, from);
        const QByteArray zone = qgetenv("TZ");
        const auto restore = qScopeGuard([&] {
            zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
            tzset();
        });
        qputenv("TZ", "Europe/Berlin");
        tzset();
        const QString path = file(QStringLiteral("clock_change.csv"));
        write_file(path, generated_periods(2, 30, {}, {}, "8.55", from));
        auto w = window_for(path);
        w->import_step = [](record_import_dialog&) { return true; };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        const auto lines = lines_of(*w->chart(), QStringLiteral("asce-short"));
        QCOMPARE(lines.size(), 1);
        const QList<QPointF> points = lines.front()->points();
        QCOMPARE(points.size(), 96);
        for (qsizetype i = 1; i < points.size(); ++i)
            QVERIFY2(points[i].x() > points[i - 1].x(), qPrintable(QString::number(i)));
        const QDate day = from.addDays(1);
        const QString date = day.toString(Qt::ISODate) + QLatin1Char(' ');
        // Periods ending 02:30 and 23:30 on the day the local clock changes, and midnight after it.
        QVERIFY(w->chart()->point_text(lines.front(), points[52].x()).startsWith(date + QLatin1String("02:30")));
        QVERIFY(w->chart()->point_text(lines.front(), points[94].x()).startsWith(date + QLatin1String("23:30")));
        QVERIFY(w->chart()->point_text(lines.front(), points[95].x())
                    .startsWith(day.addDays(1).toString(Qt::ISODate) + QLatin1String(" 00:00")));
    }

    // A file of periods without a longitude: the import step asks for it; left empty, the
    // window says what is missing instead of showing nothing.
    void hourly_file_without_a_longitude_asks_and_explains()
    {
        const QString path = file(QStringLiteral("no_longitude.csv"));
        write_file(path, generated_periods(1, 60));
        auto w = window_for(path);
        int asked = 0;
        QString note;
        w->import_step = [&](record_import_dialog& dialog) {
            ++asked;
            note = child<QLabel>(dialog, "import_method_note")->text();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QCOMPARE(asked, 1);
        QVERIFY2(note.contains(QLatin1String("standard methods only")), qPrintable(note));
        QVERIFY2(w->problem_text().contains(QLatin1String("no longitude")), qPrintable(w->problem_text()));
        QVERIFY(w->problem_text().contains(QLatin1String("Give the station's longitude")));
        QCOMPARE(w->chart()->chart_view()->chart()->series().size(), 0);

        // Cancelled, the step leaves a reason too.
        auto cancelled = window_for(path);
        cancelled->open_file();
        QVERIFY(cancelled->problem_text().contains(QLatin1String("longitude")));
    }

    // Cancel stops a run of periods too, and the window runs it again in full.
    void cancel_stops_a_run_of_periods()
    {
        const QString path = file(QStringLiteral("many_hours.csv"));
        write_file(path, generated_periods(2000, 60, {}, {}, "8.55"));
        auto w = window_for(path);
        auto choices = choices_at("47.46", "422", "asce-short");
        choices.timestep = "hourly";
        choices.utc_offset = 1;
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->start_run(choices);
        QVERIFY(w->running());
        w->cancel();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY(w->problem_text().contains(QLatin1String("cancelled")));
        QVERIFY(run(*w, w->choices()));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        QCOMPARE(w->table()->model()->rowCount(), 2000 * 24);
    }

    // Hourly options typed so that they cannot be read exactly are refused, the reason
    // naming the option, and nothing is charted.
    void hourly_options_that_cannot_be_read_are_refused_data()
    {
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("said");
        QTest::newRow("longitude in words") << "east" << "1" << "--longitude must be a number of degrees";
        QTest::newRow("longitude with a comma") << "8,55" << "1" << "--longitude must be a number of degrees";
        QTest::newRow("longitude out of range") << "190" << "1" << "--longitude";
        QTest::newRow("offset not a number") << "8.55" << "one" << "--utc-offset must be a number";
    }
    void hourly_options_that_cannot_be_read_are_refused()
    {
        QFETCH(QString, longitude);
        QFETCH(QString, offset);
        QFETCH(QString, said);
        const QString path = file(QStringLiteral("typed.csv"));
        write_file(path, generated_periods(1, 60));
        auto w = window_for(path);
        w->import_step = [&](record_import_dialog& dialog) {
            child<QLineEdit>(dialog, "import_longitude")->setText(longitude);
            child<QLineEdit>(dialog, "import_utc_offset")->setText(offset);
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        if (w->running())
            QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().contains(said), qPrintable(w->problem_text()));
        QCOMPARE(w->chart()->chart_view()->chart()->series().size(), 0);
    }

    // Every hint the import step writes in an empty field shows whole, whether the field
    // asks for a value or names the file's column it comes from.
    void import_step_hints_are_not_cut_off_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("days, nothing from columns") << QByteArray("date,tmax,tmin,rh,sunshine,wind\n2023-07-01,30,18,50,10,200\n");
        QTest::newRow("periods, the place from columns")
            << QByteArray("date,tmean,rh,radiation,wind,latitude,altitude,longitude\n"
                          "2024-06-20 01:00,12.5,83,0,1.2,47.46,422,8.55\n2024-06-20 02:00,12.1,84,0,1.1,47.46,422,8.55\n");
    }
    void import_step_hints_are_not_cut_off()
    {
        QFETCH(QByteArray, head);
        files::record_choices initial;
        initial.latitude.reset();
        initial.altitude.clear();
        initial.date_format.clear();
        initial.longitude.clear();
        record_import_dialog dialog(QStringLiteral("station.csv"), head.toStdString(), initial, QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        int hints = 0;
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
            if (e->placeholderText().isEmpty() || !e->text().isEmpty())
                continue;
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            opt.state |= QStyle::State_Sunken;
            const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
            const int horizontal_margin = 2; // QLineEdit's own, on either side
            QVERIFY2(QFontMetricsF(e->font()).horizontalAdvance(e->placeholderText()) <= r.width() - 2 * horizontal_margin,
                     qPrintable(e->objectName() + QStringLiteral(": ") + e->placeholderText()));
            ++hints;
        }
        QVERIFY(hints >= 4);
    }

    // Station values the file has columns for are taken from them: the import step says
    // so instead of asking, and the run reads them row by row as the tool does.
    void station_columns_are_not_asked_for()
    {
        const QString path = file(QStringLiteral("with_station.csv"));
        write_file(path, "date;latitude;altitude;tmax;tmin;rh;sunshine;wind\n"
                         "2023-07-01;-33,9;45;18,5;8,1;50;6,5;200\n2023-07-02;-33,9;45;19,0;7,8;48;6,0;180\n");
        auto w = window_for(path);
        QStringList marked;
        bool longitude_asked = true;
        files::record_choices given;
        w->import_step = [&](record_import_dialog& dialog) {
            for (const char* name : {"import_latitude", "import_altitude"})
                if (auto* field = child<QLineEdit>(dialog, name); !field->isEnabled() && field->text().isEmpty())
                    marked << field->placeholderText();
            longitude_asked = child<QLineEdit>(dialog, "import_longitude")->isEnabled(); // days need none
            given = dialog.choices();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        QCOMPARE(marked, (QStringList{"from the file's latitude column", "from the file's altitude column"}));
        QVERIFY(!longitude_asked);
        QVERIFY(!given.latitude); // not the main window's 44.9
        const QString saved = file(QStringLiteral("with_station.out.csv"));
        QVERIFY(w->save_results(saved));
        QCOMPARE(read_all(saved), tool_output(given, path));
    }

    // A column's unit chosen in the import step reads it as the tool's --units does, is
    // shown in the command, and is remembered with the station's name, which titles the
    // window and the chart.
    void units_and_station_name_of_the_import_step()
    {
        const QString path = file(QStringLiteral("fahrenheit.csv"));
        write_file(path, "date;tmax;tmin;rh;sunshine;wind\n2023-07-01;86,9;68,2;50;10,2;200\n"
                         "2023-07-02;87,8;67,6;48;11,0;180\n");
        auto w = std::make_unique<record_window>(
            path, record_station_defaults{QStringLiteral("44.9"), QStringLiteral("160"), false, QStringLiteral("Main")},
            store_.factory());
        QString prefilled, wind_default;
        QStringList temperature_units;
        bool rh_has_no_unit = false;
        files::record_choices given;
        w->import_step = [&](record_import_dialog& dialog) {
            auto* name = child<QLineEdit>(dialog, "import_station_name");
            prefilled = name->text();
            name->setText(QStringLiteral("Kimberly"));
            QComboBox* tmax = dialog.unit_choice(1);
            for (int i = 0; i < tmax->count(); ++i)
                temperature_units << tmax->itemText(i);
            tmax->setCurrentIndex(tmax->findData(QStringLiteral("degF")));
            dialog.unit_choice(2)->setCurrentIndex(dialog.unit_choice(2)->findData(QStringLiteral("degF")));
            rh_has_no_unit = !dialog.unit_choice(3)->isEnabled();
            wind_default = dialog.unit_choice(5)->currentText();
            given = dialog.choices();
            return true;
        };
        QSignalSpy finished(w.get(), &record_window::run_finished);
        w->open_file();
        QVERIFY(finished.wait(run_timeout_ms));
        QVERIFY2(w->problem_text().isEmpty(), qPrintable(w->problem_text()));
        QCOMPARE(prefilled, QStringLiteral("Main"));
        QCOMPARE(temperature_units, (QStringList{"as the tool assumes (degC)", "degC", "degF", "K"}));
        QVERIFY(rh_has_no_unit);
        QCOMPARE(wind_default, QStringLiteral("as the wind unit says"));
        QCOMPARE(given.units, std::string("tmax=degF,tmin=degF"));
        const QString saved = file(QStringLiteral("fahrenheit.out.csv"));
        QVERIFY(w->save_results(saved));
        QCOMPARE(read_all(saved), tool_output(given, path));
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("record_command_label"))->text().contains(
            QLatin1String("--units tmax=degF,tmin=degF")));
        QVERIFY(w->windowTitle().contains(QLatin1String("Kimberly")));
        QVERIFY(w->chart()->chart_view()->chart()->title().contains(QLatin1String("Kimberly")));
        // The same file in °C would give other numbers: the unit was taken.
        QVERIFY(w->record()->series.methods.front().eto.front() < 8);

        auto again = window_for(path);
        QSignalSpy again_finished(again.get(), &record_window::run_finished);
        again->open_file();
        QVERIFY(again_finished.wait(run_timeout_ms));
        QCOMPARE(again->choices().units, given.units);
        QCOMPARE(again->choices().station_name, std::string("Kimberly"));
        QVERIFY(again->windowTitle().contains(QLatin1String("Kimberly")));
    }

    // A record of days alternately calculated and refused: the line's pieces are bounded
    // by the chart's pixel columns, not the thousands of gaps, and zoomed in every gap is
    // there again with no point on a refused day.
    void many_gaps_stay_bounded_and_visible()
    {
        std::set<int> refused;
        for (int i = 1; i < 3650; i += 2)
            refused.insert(i);
        const QString path = file(QStringLiteral("alternate.csv"));
        write_file(path, generated_days(1990, 3650, refused));
        auto w = window_for(path);
        QVERIFY(run(*w, choices_at("44.9", "160")));
        QChart* chart = w->chart()->chart_view()->chart();
        const int width = std::max(100, int(chart->plotArea().width()));
        const auto lines = lines_of(*w->chart(), QStringLiteral("penman-monteith"));
        QVERIFY2(lines.size() <= width, qPrintable(QString::number(lines.size())));
        QVERIFY(lines.size() > 1); // the gaps still break the line
        int points = 0;
        for (QLineSeries* line : lines)
            points += int(line->count());
        QVERIFY(points <= 2 * width);

        auto* axis = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).front());
        axis->setRange(QDateTime(QDate(1990, 1, 1), QTime(0, 0)), QDateTime(QDate(1990, 1, 21), QTime(0, 0)));
        QCoreApplication::processEvents(); // the lines follow once the range has changed
        const auto zoomed = lines_of(*w->chart(), QStringLiteral("penman-monteith"));
        int shown = 0;
        for (QLineSeries* line : zoomed) {
            QVERIFY(line->count() <= 1);
            for (const QPointF& p : line->points()) {
                ++shown;
                QVERIFY(QDate(1990, 1, 1).daysTo(QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date()) % 2 == 0);
            }
        }
        QCOMPARE(shown, 10);
    }
};

QTEST_MAIN(test_record_window)
#include "test_record_window.moc"
