#include "ui/art.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariant>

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

// The application and the main window both ask for the icon, and drawing all its
// sizes is a noticeable part of start-up: it is drawn once and kept by the application.
QIcon app_icon()
{
    QCoreApplication* app = QCoreApplication::instance();
    constexpr const char* kept_as = "vapomir_app_icon";
    if (app && app->property(kept_as).isValid()) return app->property(kept_as).value<QIcon>();
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render_svg(QStringLiteral(":/vapomir/app_icon.svg"), {side, side}, 1.0));
    if (app) app->setProperty(kept_as, icon);
    return icon;
}

QPixmap logo_pixmap(QSize size, qreal dpr)
{
    return render_svg(QStringLiteral(":/vapomir/logo.svg"), size, dpr);
}

} // namespace vapomir::ui
