// Renders the windows after a few calculations into PNG files, for the user guide and
// for a look at the layout without a display: screenshots OUTPUT_DIR
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QtMath>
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
#include "ui/record_chart.h"
#include "ui/record_import.h"
#include "ui/record_window.h"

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

// A year of a station's days, a few of them without wind, for the record window.
QString write_station_year(const QDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("wageningen-2023.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    file.write("date,tmax,tmin,rh,sunshine,wind\n");
    const QDate first(2023, 1, 1);
    for (int i = 0; i < 365; ++i) {
        const double season = std::sin(i / 365.0 * 2 * M_PI - M_PI / 2);
        const bool anemometer_down = i >= 200 && i < 206;
        file.write(QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                       .arg(first.addDays(i).toString(Qt::ISODate))
                       .arg(14 + 9 * season + (i * 7 % 11) / 3.0, 0, 'f', 1)
                       .arg(5 + 7 * season + (i * 5 % 7) / 3.0, 0, 'f', 1)
                       .arg(70 - 10 * season + i % 9, 0, 'f', 0)
                       .arg(std::max(0.0, 4.5 + 3.5 * season + (i * 3 % 5) - 2.0), 0, 'f', 1)
                       .arg(anemometer_down ? QString() : QString::number(180 + i * 13 % 120))
                       .toLatin1());
    }
    return path;
}

// The record window over a year: its table, its chart and its totals. The file is opened
// by its name from its own folder, so that the window shows that name and no temporary path.
bool save_record_window(const QDir& out, const QString& ini, const QDir& data)
{
    QDir::setCurrent(data.path());
    const QString name = QFileInfo(write_station_year(data)).fileName();
    vapomir::ui::record_window window(name, {QStringLiteral("51.97"), QStringLiteral("7"), false,
                                             QStringLiteral("Wageningen")},
                                      [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); });
    window.show();
    QEventLoop loop;
    QObject::connect(&window, &vapomir::ui::record_window::run_finished, &loop, &QEventLoop::quit);
    vapomir::files::record_choices choices;
    choices.latitude = "51.97";
    choices.altitude = "7";
    choices.method = "fao56";
    choices.station_name = "Wageningen";
    window.start_run(choices);
    loop.exec();
    QApplication::processEvents();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("record_tabs"));
    bool ok = save(&window, out, "record-window-table.png");
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    ok = save(&window, out, "record-window-chart.png") && ok;
    window.chart()->show_view(vapomir::ui::record_chart::view::monthly_totals);
    QApplication::processEvents();
    ok = save(&window, out, "record-window-monthly.png") && ok;
    tabs->setCurrentIndex(2);
    QApplication::processEvents();
    return save(&window, out, "record-window-totals.png") && ok;
}

// The shipped hourly example through its import step (which is saved too), then its
// chart of ETo per hour.
bool save_hourly_record(const QDir& out, const QString& ini, const QDir& data)
{
    const QString name = QStringLiteral("station_hourly.csv");
    QFile::remove(data.filePath(name));
    if (!QFile::copy(QStringLiteral(VAPOMIR_EXAMPLES_DIR "/station_hourly.csv"), data.filePath(name)))
        return false;
    QDir::setCurrent(data.path());
    vapomir::ui::record_window window(name, {QStringLiteral("47.46"), QStringLiteral("422"), false, QString()},
                                      [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); });
    window.resize(1000, 680);
    window.show();
    bool ok = true;
    window.import_step = [&](vapomir::ui::record_import_dialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("import_station_name"))->setText(QStringLiteral("Hourly example"));
        dialog.findChild<QLineEdit*>(QStringLiteral("import_longitude"))->setText(QStringLiteral("8.55"));
        dialog.findChild<QLineEdit*>(QStringLiteral("import_utc_offset"))->setText(QStringLiteral("1"));
        dialog.findChild<QComboBox*>(QStringLiteral("import_wind_unit"))->setCurrentText(QStringLiteral("m/s"));
        dialog.show();
        QApplication::processEvents();
        ok = save(&dialog, out, "record-import-hourly.png");
        return true;
    };
    QEventLoop loop;
    QObject::connect(&window, &vapomir::ui::record_window::run_finished, &loop, &QEventLoop::quit);
    window.open_file();
    loop.exec();
    window.findChild<QTabWidget*>(QStringLiteral("record_tabs"))->setCurrentIndex(1);
    QApplication::processEvents();
    return save(&window, out, "record-window-hourly.png") && ok;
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
    // Absolute: the record windows open their files from the folder they are in.
    const QDir out(QFileInfo(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absoluteFilePath());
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
    ok = save_record_window(out, ini, QDir(settings_dir.path())) && ok;
    ok = save_hourly_record(out, ini, QDir(settings_dir.path())) && ok;
    return ok ? 0 : 1;
}
