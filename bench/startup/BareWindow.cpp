// The yardstick of the start-up benchmark: a bare Qt window of a given size,
// started and painted once the way the program is, then closed. It reports
// "start-to-paint-ms N" from the launcher's time in BREVANTO_EXIT_AFTER_SHOW
// (steady-clock nanoseconds), as the program does.
//
// With --text the window also has a menu bar with one menu and a line of
// text: what any window that shows text pays at its start (the font
// configuration read, a font engine loaded, the menu bar's plugins), which
// the bare window does not.
//
// Usage: bench_barewindow WIDTH HEIGHT [--text]
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class TBareWindow : public QMainWindow {
protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMainWindow::event(event);
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            const char* value = std::getenv("BREVANTO_EXIT_AFTER_SHOW");
            const long long launched = value ? std::atoll(value) : 0;
            const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
            if (launched > 0)
                std::fprintf(stderr, "start-to-paint-ms %.1f\n", (now - launched) / 1e6);
            QTimer::singleShot(0, this, [this] { close(); });
        }
        return handled;
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBareWindow window;
    if (argc > 3 && std::strcmp(argv[3], "--text") == 0) {
        window.menuBar()->addMenu("&File");
        window.setCentralWidget(new QLabel("Markers"));
    }
    window.resize(argc > 2 ? std::atoi(argv[1]) : 640, argc > 2 ? std::atoi(argv[2]) : 480);
    window.show();
    return app.exec();
}
