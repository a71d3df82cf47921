// Vapomir: starts the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// What the command line asks for: a file to open, or an exit status once it has been
// answered (--help, --version, or a mistake).
struct command_line {
    QString file;
    std::optional<int> exit_status;
};

// Qt's own options (-platform offscreen, -style Fusion, ...) are left to QApplication.
QStringList without_qt_options(int argc, char* argv[])
{
    static const QStringList with_value{"platform", "platformpluginpath", "platformtheme", "plugin", "style",
                                        "stylesheet", "qwindowgeometry", "qwindowtitle", "qwindowicon",
                                        "display", "geometry", "title", "session"};
    static const QStringList alone{"reverse", "nograb", "dograb", "sync", "widgetcount"};
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        QString name = a;
        while (name.startsWith(u'-')) name.remove(0, 1);
        if (i > 0 && a.startsWith(u'-') && with_value.contains(name) && i + 1 < argc) ++i;
        else if (!(i > 0 && a.startsWith(u'-') && alone.contains(name))) args << a;
    }
    return args;
}

// Read before the display is looked for, so --help and --version need none.
command_line read_command_line(int argc, char* argv[])
{
    const QStringList args = without_qt_options(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reference evapotranspiration (ETo) of a weather station, in a desktop window.\n"
        "Given a station record (a CSV or text file), opens it in the record window."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A station record to open (optional)."),
                                 QStringLiteral("[file]"));
    command_line line;
    if (!parser.parse(args)) {
        QString error = parser.errorText(); // "Unknown option 'x'."
        if (error.endsWith(u'.')) error.chop(1);
        std::fprintf(stderr, "vapomir: %s; see 'vapomir --help'.\n", qPrintable(error));
        line.exit_status = 2;
    } else if (parser.isSet(help)) {
        // Without an application object the parser has no program name to give.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("vapomir"));
        std::fputs(qPrintable(text), stdout);
        line.exit_status = EXIT_SUCCESS;
    } else if (parser.isSet(version)) {
        std::printf("vapomir %s\n", vapomir::version_text().c_str());
        line.exit_status = EXIT_SUCCESS;
    } else if (parser.positionalArguments().size() > 1) {
        std::fputs("vapomir: give at most one file to open; see 'vapomir --help'.\n", stderr);
        line.exit_status = 2;
    } else {
        line.file = parser.positionalArguments().value(0);
    }
    return line;
}

} // namespace

int main(int argc, char* argv[])
{
    const command_line line = read_command_line(argc, argv);
    if (line.exit_status) return *line.exit_status;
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
    // A file named on the command line opens once the window is on screen.
    if (!line.file.isEmpty())
        QTimer::singleShot(0, &window, [&window, file = line.file] { window.open_station_record(file); });
    const auto bench_probe = vapomir::ui::startup_probe_if_asked(window);
    return app.exec();
}
