// Vapomir: starts the main window.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "core/version.h"
#include "ui/art.h"
#include "ui/aws_window.h"
#include "ui/details_window.h"
#include "ui/program.h"
#include "ui/startup_probe.h"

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
    QGuiApplication::setDesktopFileName(QString::fromUtf8(vapomir::app_id));

    vapomir::ui::details_controller details; // outlives the main window
    vapomir::ui::aws_window window;
    vapomir::ui::connect_program(window, details);
    window.show();
    const auto bench_probe = vapomir::ui::startup_probe_if_asked(window);
    return app.exec();
}
