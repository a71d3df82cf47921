#include "ui/calculate_command.h"

#include <QWidget>

#include "core/historical/presentation.h"
#include "core/record/record.h"
#include "core/version.h"
#include "ui/aws_window.h"
#include "ui/details_window.h"

namespace vapomir::ui {

namespace {

// The pointer is busy for the whole press and comes back on every path.
class busy_pointer {
public:
    explicit busy_pointer(QWidget& w) : w_(w) { w_.setCursor(Qt::WaitCursor); }
    ~busy_pointer() { w_.unsetCursor(); }
    busy_pointer(const busy_pointer&) = delete;
    busy_pointer& operator=(const busy_pointer&) = delete;

private:
    QWidget& w_;
};

void show_warning(aws_window& window, const calc_warning& w)
{
    if (w.kind == warning_kind::location)
        window.show_message(message_kind::warning, QStringLiteral("VAPOMIR"), QString::fromStdString(w.text));
    else
        window.show_message(message_kind::plain, QString::fromUtf8(app_title), QString::fromStdString(w.text));
    window.focus_control(w.at_fault);
}

void show_result(aws_window& window, details_controller& details, const calc_inputs& in,
                 const calc_result& r)
{
    window.show_result(QString::fromStdString(eto_caption(in, r)));
    details.write_column(details_cells(in, r));
}

// A standard method takes the window's readings as a record and its refusals as the
// batch tool gives them; the readings it derives are written back as the others' are.
void calculate_standard(aws_window& window, details_controller& details, const calc_inputs& in)
{
    const window_standard_result r = calc_window_standard(in);
    window.apply_standard_write_backs(r.day_no, r.rs_tenths);
    if (!r.completed) {
        window.show_message(message_kind::warning, QString::fromUtf8(app_title), QString::fromStdString(r.refusal));
        return;
    }
    window.show_result(QString::fromStdString(r.caption));
    details.write_column(r.details);
}

} // namespace

void calculate_command(aws_window& window, details_controller& details)
{
    busy_pointer busy(window);
    if (details.begin_press() == press_column::full_notify)
        window.show_message(message_kind::plain, QString::fromUtf8(app_title),
                            QString::fromStdString(details_full_message));
    const calc_inputs in = window.snapshot();
    if (is_standard_method(in.method))
        return calculate_standard(window, details, in);
    const calc_result r = calc_eto(in);
    window.apply_write_backs(r);
    switch (r.outcome) {
    case calc_outcome::warning:
        show_warning(window, r.warning);
        break;
    case calc_outcome::error:
        // The caption and the table keep what they had; the user fixes the readings.
        window.show_message(message_kind::warning, QString::fromUtf8(app_title),
                            QString::fromStdString(r.error_text));
        break;
    case calc_outcome::completed:
        show_result(window, details, in, r);
        break;
    }
}

} // namespace vapomir::ui
