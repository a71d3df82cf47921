// Calculate presses with the details table growing to 30,000 columns: the time of one
// press near 10, 1,000 and 30,000 columns (it should stay flat) and the memory each
// column adds, with the details window hidden and then shown. Each press runs the
// program's own Calculate command on a shown main window, then lets the event loop
// lay out and paint what changed, as it would between two clicks.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Run each mode
// in a process of its own: memory freed by one run stays resident and hides the next's.
// Usage: press_bench COLUMNS hidden|shown
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "ui/aws_window.h"
#include "ui/details_window.h"
#include "ui/station_settings.h"
#include "ui/program.h"

using namespace vapomir;
using namespace vapomir::ui;

namespace {

double resident_mib()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A station of its own (settings in a temporary file), with readings that complete.
struct station {
    QTemporaryDir dir;
    std::unique_ptr<aws_window> window;
    details_controller details;
    int messages = 0;

    station()
    {
        const QString path = dir.filePath(QStringLiteral("station.ini"));
        {
            station_settings settings;
            settings.latitude = QStringLiteral("51.5");
            settings.altitude = QStringLiteral("100");
            settings.method = m_penman_monteith;
            QSettings s(path, QSettings::IniFormat);
            write_station_settings(s, settings);
        }
        window = std::make_unique<aws_window>(
            [] { return QDateTime(QDate(2023, 6, 15), QTime(10, 0)); },
            [path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); });
        connect_program(*window, details, message_display::caller);
        QObject::connect(window.get(), &aws_window::message_requested, [this] { ++messages; });
        for (auto [i, tenths] : {std::pair{p_tmax, 253}, {p_tmin, 121}, {p_rh, 650}, {p_sunshine, 84}, {p_wind, 1850}})
            window->set_par_value(i, tenths);
        window->show();
        QCoreApplication::processEvents();
    }
    int columns() const { return details.window() ? details.window()->table().column_count() : 0; }
};

double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct window_figures {
    int around = 0;
    std::vector<double> press_ms, cpu_ms;
};

// Presses until the table has `last` columns; times the presses whose table ends
// within 10 columns either side of each mark.
void run(bool shown, int last)
{
    station s;
    if (shown) s.details.show_window();
    std::vector<window_figures> marks{{10, {}, {}}, {1000, {}, {}}, {last, {}, {}}};
    double rss_at_1000 = 0;
    const auto started = std::chrono::steady_clock::now();
    while (s.columns() < last + 10) {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = thread_cpu_ms();
        emit s.window->calculate_requested(); // the press as the program wires it, without moving the focus
        QCoreApplication::processEvents(); // layout and paint, as between two clicks
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = thread_cpu_ms() - cpu0;
        const int cols = s.columns();
        for (auto& m : marks)
            if (std::abs(cols - m.around) <= 10) {
                m.press_ms.push_back(ms);
                m.cpu_ms.push_back(cpu);
            }
        if (cols == 1000) rss_at_1000 = resident_mib();
    }
    const double total_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double rss_end = resident_mib();
    const int cols = s.columns();
    std::printf("details window %s: %d presses in %.1f s, %d messages\n", shown ? "shown" : "hidden",
                s.details.details_col() - 1, total_s, s.messages);
    for (const auto& m : marks)
        std::printf("  near %6d columns: %7.3f ms per press, %7.3f ms CPU (medians of %zu; fastest %.3f ms)\n",
                    m.around, median(m.press_ms), median(m.cpu_ms), m.press_ms.size(),
                    *std::min_element(m.press_ms.begin(), m.press_ms.end()));
    std::printf("  resident memory %.1f MiB at 1,000 columns, %.1f MiB at %d: %.2f KiB per column\n", rss_at_1000,
                rss_end, cols, (rss_end - rss_at_1000) * 1024.0 / double(cols - 1000));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // nothing reaches the user's own settings
    QCoreApplication::setApplicationName(QStringLiteral("vapomir-press-bench"));
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode != QLatin1String("hidden") && mode != QLatin1String("shown")) {
        std::fprintf(stderr, "usage: %s COLUMNS hidden|shown\n", argv[0]);
        return 2;
    }
    run(mode == QLatin1String("shown"), std::max(2000, std::atoi(argv[1])));
    return 0;
}
