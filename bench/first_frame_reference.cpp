// The floor for bench_first_frame: the smallest Qt Widgets program with a 900 x 600 window. It
// prints the steady-clock time of its first painted frame, as the client's first-frame probe
// does ("first-frame-monotonic-us <n>"), and leaves.
#include <QApplication>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0x26, 0x27, 0x30));
        if (m_seen)
            return;
        m_seen = true;
        // After the pass, as the client's probe reports it: the frame has been flushed.
        QTimer::singleShot(0, this, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            QTextStream(stdout) << "first-frame-monotonic-us "
                                << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << Qt::endl;
            QCoreApplication::quit();
        });
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.resize(900, 600);
    window.show();
    return app.exec();
}
