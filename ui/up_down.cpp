#include "ui/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/text/text_number.h"

namespace vapomir::ui {

int spinner_position(const QString& text, int minimum, int maximum)
{
    const double n = leading_number(text.toStdString());
    if (std::isnan(n)) return minimum;
    // Clamp before rounding so huge typed numbers cannot overflow the int.
    const double kept = std::clamp(n, double(minimum), double(maximum));
    return static_cast<int>(std::nearbyint(kept)); // default rounding: half to even
}

up_down::up_down(int minimum, int maximum, QLineEdit* buddy, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), buddy_(buddy),
      up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setObjectName("up");
    down_->setObjectName("down");
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus); // the text box keeps the focus, as with a buddy spinner
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void up_down::sync_from_text()
{
    value_ = spinner_position(buddy_->text(), minimum_, maximum_);
}

// Users expect an arrow to change the number they see: the step starts from the
// text box (the user may have typed since) and writes the new position back.
void up_down::step(int delta)
{
    sync_from_text();
    value_ = std::clamp(value_ + delta, minimum_, maximum_);
    buddy_->setText(QString::number(value_));
}

void up_down::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace vapomir::ui
