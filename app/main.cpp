// Vapomir: starts the main window.
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ui/about_dialog.h"
#include "ui/art.h"
#include "ui/aws_window.h"
#include "ui/calculate_command.h"
#include "ui/details_window.h"

namespace {

// Without any display Qt would abort with a long message; say it in one line.
bool display_missing()
{
#if defined(Q_OS_LINUX)
    const bool platform_chosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return !platform_chosen && !display;
#else
    return false;
#endif
}

// Milliseconds since the kernel started this process (10 ms steps), or -1.
double ms_since_process_start()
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

// For the start-up benchmark (VAPOMIR_BENCH_EXIT_ON_SHOWN=1): once the window's first
// expose has been painted, prints when that was and quits, saving nothing.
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

} // namespace

int main(int argc, char* argv[])
{
    if (display_missing()) {
        std::fputs("vapomir: no display available; run it under a virtual display with 'xvfb-run -a vapomir'.\n", stderr);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    // The settings are kept under the running program's base name.
    if (argc > 0) QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    QApplication::setWindowIcon(vapomir::ui::app_icon());
    // Ties the windows to the installed menu entry (and its icon) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quorvale.Vapomir"));

    vapomir::details_controller details; // outlives the main window
    vapomir::ui::aws_window window;
    window.set_calculate_action([&window, &details] { vapomir::ui::calculate_command(window, details); });
    window.set_details_action([&details] { details.show_window(); });
    window.set_about_action([] { vapomir::frmAbout::show_about(); });
    window.show();
    std::unique_ptr<exit_on_shown> bench_probe;
    if (qEnvironmentVariable("VAPOMIR_BENCH_EXIT_ON_SHOWN") == QLatin1String("1"))
        bench_probe = std::make_unique<exit_on_shown>(window);
    return app.exec();
}
