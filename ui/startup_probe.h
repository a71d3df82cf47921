#pragma once
// For the start-up benchmark (VAPOMIR_BENCH_EXIT_ON_SHOWN=1): once a window's first
// expose has been painted, prints when that was and quits, saving nothing. The
// program and the bench's bare window share it, so both report alike. Header-only
// and Qt-only, so the bare window links nothing of ours.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vapomir::ui {

// Milliseconds since the kernel started this process (10 ms steps), or -1.
inline double ms_since_process_start()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    const auto after_name = line.rfind(')'); // the name may hold spaces
    if (after_name == std::string::npos) return -1;
    std::istringstream fields(line.substr(after_name + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {} // field 22: start time in ticks since boot
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double start_ms = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6 - start_ms;
}

class exit_on_shown : public QObject {
public:
    explicit exit_on_shown(QWidget& window) : window_(window) { window.windowHandle()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, &exit_on_shown::report); // after the expose is painted
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown %.0f ms after process start; monotonic_ns=%lld size=%dx%d\n", ms_since_process_start(),
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, window_.width(),
                    window_.height());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    QWidget& window_;
};

// The probe for a shown window when the environment asks for it, else nothing.
inline std::unique_ptr<exit_on_shown> startup_probe_if_asked(QWidget& shown_window)
{
    if (qEnvironmentVariable("VAPOMIR_BENCH_EXIT_ON_SHOWN") != QLatin1String("1")) return nullptr;
    return std::make_unique<exit_on_shown>(shown_window);
}

} // namespace vapomir::ui
