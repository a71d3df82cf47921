#pragma once
// The program's own pictures: the application icon and the logo, drawn as SVG.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "ui/twips.h"

namespace vapomir::ui {

QIcon app_icon();
// Where the logo stands in the main window; its size is the size the logo is drawn at.
inline QRect logo_rect() { return twips_rect(6720, 120, 2130, 870); }
// The logo at the given size in device-independent pixels, sharp at ratio dpr.
QPixmap logo_pixmap(QSize size, qreal dpr);
// The same drawn from the SVG, and where a ready-drawn copy of it is kept.
QPixmap render_logo(QSize size, qreal dpr);
QString ready_logo_path(QSize size, qreal dpr);

} // namespace vapomir::ui
