#include "ui/calculate_command.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/presentation.h"
#include "core/readings.h"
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

// The radiation bar stops at 30.0 MJ/m2/d, yet a derived value can lie above it at
// high latitudes: the bar goes to its maximum and the box shows what was used.
void write_back_radiation(aws_window& window, std::int16_t rs_tenths)
{
    window.set_par_value(p_radiation, rs_tenths);
    if (window.par_value(p_radiation) != rs_tenths)
        window.param_text(p_radiation)->setText(QString::fromStdString(reading_text(rs_tenths)));
}

void apply_write_backs(aws_window& window, const calc_result& r)
{
    if (r.day_no)
        window.set_day_no(*r.day_no);
    if (r.rh_tenths)
        window.set_par_value(p_rh, *r.rh_tenths);
    if (r.rs_tenths)
        write_back_radiation(window, *r.rs_tenths);
}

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
    window.set_result_caption(QString::fromStdString(eto_caption(in, r)));
    details.write_column(details_cells(in, r));
    window.details_button()->setVisible(true);
}

} // namespace

void calculate_command(aws_window& window, details_controller& details)
{
    busy_pointer busy(window);
    if (details.begin_press() == press_column::full_notify)
        window.show_message(message_kind::plain, QString::fromUtf8(app_title),
                            QString::fromStdString(details_full_message));
    const calc_inputs in = window.snapshot();
    const calc_result r = calc_eto(in);
    apply_write_backs(window, r);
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
