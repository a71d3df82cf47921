#include "ui/art.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Resources compiled into a static library must be registered by hand, or the
// linker drops them; this must run outside any namespace.
static void init_ui_resources() { Q_INIT_RESOURCE(vapomir_ui); }

namespace vapomir::ui {
namespace {

QPixmap render_svg(const QString& path, QSize size, qreal dpr)
{
    init_ui_resources();
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

} // namespace

// The SVG icon engine (shipped with Qt's SVG module, which the program needs
// anyway) draws each size only when the window system asks for it, so start-up
// pays for no size it never shows.
QIcon app_icon()
{
    init_ui_resources();
    return QIcon(QStringLiteral(":/vapomir/app_icon.svg"));
}

QString ready_logo_path(QSize size, qreal dpr)
{
    return QStringLiteral(":/vapomir/logo-%1x%2@%3x.png").arg(size.width()).arg(size.height()).arg(qRound(dpr));
}

QPixmap render_logo(QSize size, qreal dpr)
{
    return render_svg(QStringLiteral(":/vapomir/logo.svg"), size, dpr);
}

// Drawing the logo's lettering from SVG is a tenth of start-up, so the window's own
// size comes ready drawn (made from logo.svg by `vapomir-screenshots --logo`);
// any other size or ratio is drawn from the SVG.
QPixmap logo_pixmap(QSize size, qreal dpr)
{
    init_ui_resources();
    if (dpr == 1.0 || dpr == 2.0) {
        QPixmap ready(ready_logo_path(size, dpr));
        if (!ready.isNull()) {
            ready.setDevicePixelRatio(dpr);
            return ready;
        }
    }
    return render_logo(size, dpr);
}

} // namespace vapomir::ui
