// The record window on a century of daily rows: the time from opening the file to the
// chart painted, and the memory then, against a bare window of the same size shown
// and painted. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise;
// run each mode in a process of its own so that one's memory does not hide the other's.
// hourly: ROWS periods of an hour (a longitude column, the import step taken as it
// comes) to the chart of ETo per period painted.
// Usage: record_bench ROWS bare|record|hourly
#include <QApplication>
#include <QEventLoop>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtMath>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/record_import.h"
#include "ui/record_window.h"

using namespace vapomir;
using namespace vapomir::ui;

namespace {

using bench_clock = std::chrono::steady_clock;

double ms_since(bench_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(bench_clock::now() - t).count();
}

// The most memory the process has held (VmHWM), MiB.
double peak_mib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void write_days(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("date,tmax,tmin,rh,sunshine,wind\n");
    const QDate first(1925, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const double season = std::sin((i % 365) / 365.0 * 2 * M_PI - M_PI / 2);
        file.write(QStringLiteral("%1,%2,%3,%4,6.5,%5\n")
                       .arg(first.addDays(i).toString(Qt::ISODate))
                       .arg(18 + 10 * season, 0, 'f', 1)
                       .arg(6 + 8 * season, 0, 'f', 1)
                       .arg(60 + i % 7)
                       .arg(140 + i % 40)
                       .toLatin1());
    }
}

void write_hours(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("date,tmean,rh,radiation,wind,longitude\n");
    const QDateTime first(QDate(1910, 1, 1), QTime(0, 0), Qt::UTC);
    QByteArray block;
    for (int i = 0; i < rows; ++i) {
        const double hour = i % 24 + 0.5;
        const double sun = std::max(0.0, std::sin((hour - 6) / 12 * M_PI));
        block += first.addSecs(qint64(i + 1) * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm")).toLatin1() + ',' +
                 QByteArray::number(12 + 8 * sun, 'f', 1) + ',' + QByteArray::number(60 + i % 30) + ',' +
                 QByteArray::number(3.0 * sun, 'f', 2) + ",170,-117.2\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 36525;
    const bool bare = argc > 2 && std::string(argv[2]) == "bare";
    const bool hourly = argc > 2 && std::string(argv[2]) == "hourly";
    QTemporaryDir dir;
    const QString path = dir.filePath(hourly ? QStringLiteral("hours.csv") : QStringLiteral("century.csv"));
    const QString ini = dir.filePath(QStringLiteral("record.ini"));
    if (hourly)
        write_hours(path, rows);
    else
        write_days(path, rows);

    const auto start = bench_clock::now();
    if (bare) {
        QWidget window;
        window.resize(1000, 680);
        window.show();
        window.repaint();
        QApplication::processEvents();
        std::printf("bare window: shown and painted %.1f ms, peak memory %.1f MiB\n", ms_since(start), peak_mib());
        return 0;
    }
    record_window window(path, {QStringLiteral("44.9"), QStringLiteral("160"), false, QString()},
                         [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); });
    window.import_step = [](record_import_dialog&) { return true; }; // the choices it proposes
    window.findChild<QTabWidget*>(QStringLiteral("record_tabs"))->setCurrentIndex(1); // the chart
    window.show();
    window.repaint();
    QApplication::processEvents();
    const double shown = ms_since(start);
    const auto open = bench_clock::now();
    QEventLoop loop;
    QObject::connect(&window, &record_window::run_finished, &loop, &QEventLoop::quit);
    window.open_file();
    loop.exec();
    window.repaint();
    QApplication::processEvents();
    std::printf("record window: shown %.1f ms; %d %s rows opened to chart painted %.1f ms, peak memory %.1f MiB\n",
                shown, rows, hourly ? "hourly" : "daily", ms_since(open), peak_mib());
    return window.problem_text().isEmpty() ? 0 : 1;
}
