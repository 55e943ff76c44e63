#include "utils/widgets/toast.h"

#include "utils/app_colors.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<Toast> g_current;

// The step of the search for a free place, in pixels: fine enough for the gaps between rows of
// controls, coarse enough to stay cheap on a large window.
constexpr int kStep = 4;
constexpr int kEdge = 8;

bool isControl(const QWidget *w)
{
    // Disabled ones too: a field shown greyed still carries something to read.
    return w->isVisible() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy()
        && !w->property(DirectionalFocus::kPassesTabProperty).toBool();
}

// The part of every control that shows in `window`, in the window's coordinates. A widget that
// holds controls of its own (a page, a list) counts through them, so the space between them is
// free.
QList<QRect> shownControls(QWidget *window, const QWidget *except)
{
    QList<QRect> out;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w == except || except->isAncestorOf(w) || !isControl(w))
            continue;
        const QList<QWidget *> inner = w->findChildren<QWidget *>();
        if (std::any_of(inner.begin(), inner.end(), isControl))
            continue;
        QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        shown &= window->rect();
        if (!shown.isEmpty())
            out.append(shown);
    }
    return out;
}

} // namespace

Toast *Toast::show(QWidget *context, const QString &text)
{
    cancel();
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    auto *toast = new Toast(window, text);
    g_current = toast;
    toast->QLabel::show();
    toast->raise();
    return toast;
}

void Toast::cancel()
{
    if (g_current) {
        g_current->hide();
        g_current->deleteLater();
        g_current = nullptr;
    }
}

Toast *Toast::current()
{
    return g_current.data();
}

Toast::Toast(QWidget *window, const QString &text)
    : QLabel(window)
{
    setObjectName(QStringLiteral("toast"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The platform's own font, not the theme's.
    setFont(QApplication::font());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::accent);
    pal.setColor(QPalette::WindowText, AppColors::darkGrey);
    setPalette(pal);
    setContentsMargins(20, 10, 20, 10);
    window->installEventFilter(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (g_current == this)
            cancel();
        else
            deleteLater();
    });
    m_timer.start(kShortMs);
    place();
}

void Toast::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    adjustSize();
    const int width = qMin(sizeHint().width(), window->width() - 32);
    resize(width, sizeHint().height());
    // A notice never covers a control: from its usual place (centred above the bottom) it moves to
    // the nearest place where no control shows, and stays there when there is none.
    const QPoint usual((window->width() - width) / 2, window->height() - height() - kBottomMargin);
    const QList<QRect> controls = shownControls(window, this);
    const auto free = [&](const QPoint &at) {
        const QRect r(at, size());
        return std::none_of(controls.begin(), controls.end(), [&](const QRect &c) { return c.intersects(r); });
    };
    QPoint best = usual;
    if (!free(usual)) {
        int bestCost = -1;
        const int maxX = window->width() - width - kEdge;
        const int maxY = window->height() - height() - kEdge;
        for (int y = kEdge; y <= maxY; y += kStep) {
            for (int x = kEdge; x <= maxX; x += kStep) {
                const int cost = qAbs(x - usual.x()) + qAbs(y - usual.y());
                if ((bestCost < 0 || cost < bestCost) && free({x, y})) {
                    bestCost = cost;
                    best = {x, y};
                }
            }
        }
    }
    move(best);
}

void Toast::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        const qreal radius = qMin<qreal>(height() / 2.0, 18.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}
