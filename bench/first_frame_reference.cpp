// The floor for bench_first_frame: the smallest Qt Widgets program with a 900 x 600 window. It
// prints the steady-clock time of its first painted frame, as the client's first-frame probe
// does ("first-frame-monotonic-us <n>"), and leaves. With TAVLION_START_TRACE set it prints the
// client's start marks that apply to it, so `bench_first_frame --trace` sets both side by side.
#include <QApplication>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void mark(const char *name)
{
    static const bool enabled = std::getenv("TAVLION_START_TRACE") != nullptr;
    if (enabled)
        std::fprintf(stderr, "start-mark %lld %s\n", static_cast<long long>(nowUs()), name);
}

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0x26, 0x27, 0x30));
        if (m_seen)
            return;
        m_seen = true;
        mark("first paint");
        // After the pass, as the client's probe reports it: the frame has been flushed.
        QTimer::singleShot(0, this, [] {
            mark("first frame");
            QTextStream(stdout) << "first-frame-monotonic-us " << nowUs() << Qt::endl;
            QCoreApplication::quit();
        });
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    Window window;
    window.resize(900, 600);
    window.show();
    mark("window shown");
    return app.exec();
}
