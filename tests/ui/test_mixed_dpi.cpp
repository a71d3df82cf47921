// Two screens of different pixel density (an offscreen configuration, see CMakeLists.txt):
// the main window's logo is drawn again for the screen the window moves to.
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "aws_test_support.h"

using namespace vapomir::ui;
using namespace vapomir::ui::test;

class test_mixed_dpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolate_environment(); }

    void logo_follows_the_screen()
    {
        // The screens are told apart by ratio alone: 2.0 goes to dense and whatever is left to
        // standard, which must then prove to be exactly 1.0.
        QScreen* standard = nullptr;
        QScreen* dense = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            (s->devicePixelRatio() == 2.0 ? dense : standard) = s;
        QVERIFY(standard && dense && standard->devicePixelRatio() == 1.0);

        temp_store store;
        window_under_test w(store);
        // Placed here by hand, so the later move is a real change whichever screen the window
        // opened on.
        w->windowHandle()->setScreen(standard);
        auto* logo = w->findChild<QLabel*>(QStringLiteral("Image1"));
        QCOMPARE(w->devicePixelRatioF(), 1.0);
        QCOMPARE(logo->pixmap().devicePixelRatio(), 1.0);

        w->windowHandle()->setScreen(dense);
        // The new ratio may arrive with later events, so it is polled for.
        QTRY_COMPARE(w->devicePixelRatioF(), 2.0);
        QCOMPARE(logo->pixmap().devicePixelRatio(), 2.0);
        // A pixmap's size counts device pixels and a widget's logical ones, hence the factor of 2.
        QCOMPARE(logo->pixmap().size(), logo->size() * 2);

        w->windowHandle()->setScreen(standard);
        QTRY_COMPARE(w->devicePixelRatioF(), 1.0);
        QCOMPARE(logo->pixmap().devicePixelRatio(), 1.0);
    }
};

QTEST_MAIN(test_mixed_dpi)
#include "test_mixed_dpi.moc"
