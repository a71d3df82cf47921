// The start-up benchmark's yardstick: a bare Qt main window with a menu bar, of the
// size given on the command line (the program's own window size), and nothing else.
// With VAPOMIR_BENCH_EXIT_ON_SHOWN=1 it reports its first painted expose exactly as
// the program does, then quits.
// Usage: bare_window [WIDTH HEIGHT]
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdlib>

#include "ui/startup_probe.h"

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
    const auto probe = vapomir::ui::startup_probe_if_asked(window);
    return app.exec();
}
