// The start-up benchmark's yardstick: a bare Qt main window with a menu bar, of the
// size given on the command line (the program's own window size), and nothing else.
// With VAPOMIR_BENCH_EXIT_ON_SHOWN=1 it reports its first painted expose exactly as
// the program does, then quits.
// Usage: bare_window [WIDTH HEIGHT]
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

class exit_on_shown : public QObject {
public:
    explicit exit_on_shown(QWidget& window) : window_(window) { window.windowHandle()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, &exit_on_shown::report); // after the expose is painted
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown; monotonic_ns=%lld size=%dx%d\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, window_.width(),
                    window_.height());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    QWidget& window_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 611;
    const int height = argc > 2 ? std::atoi(argv[2]) : 478;
    QMainWindow window;
    window.menuBar()->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QWidget);
    window.setFixedSize(width, height);
    window.show();
    std::unique_ptr<exit_on_shown> probe;
    if (qEnvironmentVariable("VAPOMIR_BENCH_EXIT_ON_SHOWN") == QLatin1String("1"))
        probe = std::make_unique<exit_on_shown>(window);
    return app.exec();
}
