#include "app/start_probe.h"

#include "app/main_window.h"
#include "platform/start_trace.h"
#include "routes/navigator.h"
#include "screens/splash_screen/splash_screen.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <chrono>

namespace {

qint64 steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Watches every paint of the window's widgets until both moments are reported, then goes.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(MainWindow *window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The focus may come to the page after its frame was painted: that frame is then the
        // first after which a key reaches it, and the moment is when the focus came.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Paint || type == QEvent::FocusIn) && !m_pending && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            noteChange(type == QEvent::Paint);
        return QObject::eventFilter(watched, event);
    }

private:
    // The page on top once the splash screen has gone and the window's focus is inside it; null
    // before.
    QWidget *pageTakingKeys() const
    {
        Navigator *navigator = Navigator::instance();
        QWidget *page = navigator ? navigator->topPage() : nullptr;
        QWidget *focus = m_window ? m_window->focusWidget() : nullptr;
        if (!page || qobject_cast<SplashScreen *>(page) || !focus || (focus != page && !page->isAncestorOf(focus)))
            return nullptr;
        return page;
    }

    void noteChange(bool painted)
    {
        if (!m_moduleFrameSeen) {
            if (!painted)
                return;
            m_moduleFrameSeen = true;
            report("module frame", "module-frame-monotonic-us", {});
            return;
        }
        if (QWidget *page = pageTakingKeys())
            report("page frame", "page-frame-monotonic-us", QString::fromLatin1(page->metaObject()->className()));
    }

    // The paint pass ends with the flush to the screen: the moment is taken once it has run.
    void report(const char *mark, const char *line, const QString &what)
    {
        m_pending = true;
        QTimer::singleShot(0, this, [this, mark, line, what] {
            m_pending = false;
            StartTrace::mark(mark);
            QTextStream out(stdout);
            out << line << ' ' << steadyMicroseconds();
            if (!what.isEmpty())
                out << ' ' << what;
            out << Qt::endl;
            if (!what.isEmpty()) {
                qApp->removeEventFilter(this);
                if (StartProbe::leavesAfterPage())
                    QCoreApplication::quit();
                deleteLater();
            }
        });
    }

    QPointer<MainWindow> m_window;
    bool m_moduleFrameSeen = false;
    bool m_pending = false;
};

} // namespace

namespace StartProbe {

bool leavesAfterPage()
{
    return qgetenv("TAVLION_FIRST_FRAME_PROBE") == "page";
}

void install(MainWindow *window)
{
    if (window && !qEnvironmentVariableIsEmpty("TAVLION_FIRST_FRAME_PROBE"))
        new PaintWatch(window);
}

} // namespace StartProbe
