// The program's pictures: the ready-drawn logo must stay what its SVG draws.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "ui/art.h"

using namespace vapomir::ui;

class test_art : public QObject {
    Q_OBJECT

private slots:
    void ready_logo_matches_its_svg_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("ratio 1") << qreal(1.0);
        QTest::newRow("ratio 2") << qreal(2.0);
    }

    // Regenerate with `build/tools/vapomir-screenshots --logo ui/resources` after
    // changing logo.svg; this fails until then.
    void ready_logo_matches_its_svg()
    {
        QFETCH(qreal, dpr);
        const QSize size = logo_rect().size();
        const QImage ready = logo_pixmap(size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = render_logo(size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(ready.size(), drawn.size());
        QVERIFY(!QPixmap(ready_logo_path(size, dpr)).isNull());
        qsizetype differing = 0;
        for (int y = 0; y < ready.height(); ++y)
            for (int x = 0; x < ready.width(); ++x)
                differing += ready.pixel(x, y) != drawn.pixel(x, y);
        // Font hinting may move a few edge pixels of the lettering, nothing more.
        QVERIFY2(differing * 50 < ready.width() * ready.height(), qPrintable(QString::number(differing)));
    }

    void icon_is_drawn_at_any_size()
    {
        const QIcon icon = app_icon();
        for (int side : {16, 32, 256})
            QCOMPARE(icon.pixmap(side).size(), QSize(side, side));
    }
};

QTEST_MAIN(test_art)
#include "test_art.moc"
