// Renders the windows after a few calculations into PNG files, for the README and
// for a look at the layout without a display: screenshots OUTPUT_DIR
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/about_dialog.h"
#include "ui/art.h"
#include "ui/aws_window.h"
#include "ui/details_window.h"
#include "ui/station_settings.h"
#include "ui/program.h"

namespace {

// Readings in tenths, straight into their scroll bars (an offscreen window gets no focus events).
void set_readings(vapomir::ui::aws_window& w, std::initializer_list<std::pair<int, int>> values)
{
    for (auto [i, tenths] : values)
        w.set_par_value(i, tenths);
}

bool save(QWidget* w, const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

// `--logo DIR`: draws the main window's logo from its SVG at ratios 1 and 2 into
// the PNG files the window loads ready drawn (ui/resources).
int write_ready_logos(const QDir& dir)
{
    const QSize size = vapomir::ui::logo_rect().size();
    for (qreal dpr : {1.0, 2.0}) {
        const QString name = QFileInfo(vapomir::ui::ready_logo_path(size, dpr)).fileName();
        if (!vapomir::ui::render_logo(size, dpr).save(dir.filePath(name)))
            return 1;
        std::printf("wrote %s\n", qPrintable(dir.filePath(name)));
    }
    return 0;
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--logo")
        return write_ready_logos(QDir(QString::fromLocal8Bit(argv[2])));
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QApplication::setWindowIcon(vapomir::ui::app_icon());
    QTemporaryDir settings_dir; // never the user's own station settings
    const QString ini = settings_dir.filePath(QStringLiteral("station.ini"));
    {
        vapomir::ui::station_settings station;
        station.station_name = QStringLiteral("Wageningen");
        station.latitude = QStringLiteral("51.97");
        station.altitude = QStringLiteral("7");
        QSettings s(ini, QSettings::IniFormat);
        vapomir::ui::write_station_settings(s, station);
    }
    vapomir::ui::details_controller details;
    vapomir::ui::aws_window window([] { return QDateTime(QDate(2026, 7, 6), QTime(14, 0)); },
                                   [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); });
    vapomir::ui::connect_program(window, details, vapomir::ui::message_display::caller);
    QObject::connect(&window, &vapomir::ui::aws_window::message_requested,
                     [](auto, const QString& title, const QString& text) {
                         std::printf("message %s: %s\n", qPrintable(title), qPrintable(text));
                     });
    window.show();
    QApplication::processEvents();
    bool ok = save(&window, out, "main-window.png");
    set_readings(window, {{0, 246}, {1, 132}, {4, 680}, {5, 91}, {7, 1800}});
    // One calculation per method, the FAO-56 Penman-Monteith last, so that the result shows it.
    for (int method : {1, 0, 2, 3, 4, 6, 7, 5}) {
        window.et_method()->setCurrentRow(method);
        emit window.calculate_requested();
    }
    ok = save(&window, out, "main-window-result.png") && ok;
    details.show_window();
    QApplication::processEvents();
    ok = save(details.window(), out, "details-window.png") && ok;
    vapomir::ui::about_dialog* about = vapomir::ui::about_dialog::show_about();
    about->findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
    QApplication::processEvents();
    ok = save(about, out, "about-dialog.png") && ok;
    return ok ? 0 : 1;
}
