#include "utils/widgets/toast.h"

#include "utils/app_colors.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {
QPointer<Toast> g_current;
}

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
    move((window->width() - width) / 2, window->height() - height() - kBottomMargin);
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
