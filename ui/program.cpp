#include "ui/program.h"

#include <QLineEdit>
#include <QMessageBox>

#include "ui/about_dialog.h"
#include "ui/aws_window.h"
#include "ui/calculate_command.h"
#include "ui/details_window.h"
#include "ui/record_window.h"

namespace vapomir::ui {

void connect_program(aws_window& window, details_controller& details, message_display messages)
{
    QObject::connect(&window, &aws_window::calculate_requested, &details,
                     [&window, &details] { calculate_command(window, details); });
    QObject::connect(&window, &aws_window::details_requested, &details, &details_controller::show_window);
    // The record window only copies the station as typed: opening a file changes nothing here.
    QObject::connect(&window, &aws_window::station_record_requested, &window, [&window](const QString& path) {
        open_station_record(&window, path,
                            {window.station_latitude_text(), window.station_altitude_text(), window.station_south(),
                             window.station_name()->text()});
        window.add_recent_file(path);
    });
    QObject::connect(&window, &aws_window::about_requested, &window, [] { about_dialog::show_about(); });
    if (messages == message_display::modal_box)
        QObject::connect(&window, &aws_window::message_requested, &window,
                         [&window](message_kind kind, const QString& title, const QString& text) {
                             show_message_box(&window, kind, title, text);
                         });
}

void show_message_box(QWidget* owner, message_kind kind, const QString& title, const QString& text)
{
    // The calculation's texts break a line with a line feed and a carriage return,
    // which a label would draw as two breaks: one line break is shown.
    QString shown = text;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    QMessageBox box(kind == message_kind::warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title, shown, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace vapomir::ui
