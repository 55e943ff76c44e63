/*
 * Draws an indeterminate spinner and builds the loading dialog that holds it. A 16 ms timer runs
 * only between showEvent and hideEvent and asks for a repaint on each tick. paintEvent derives the
 * arc's length and angle from a clock alone, so frames never depend on how many ticks arrived.
 * makeLoadingDialog puts the title, and a fixed box holding one accent spinner, into an AppDialog.
 */
#include "provider/loading_dialog.h"

#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/app_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// About 62 repaints a second (1000 / 16).
constexpr int kTickMs = 16;
constexpr qreal kStrokeWidth = 4.0;
// One full grow-and-shrink of the arc, and how fast the whole turns meanwhile.
constexpr qreal kCycleMs = 1333.0;
constexpr qreal kDegreesPerMs = 0.3;
} // namespace

CircularProgressIndicator::CircularProgressIndicator(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_ticker(new QTimer(this))
{
    setObjectName(QStringLiteral("progressIndicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_ticker->setInterval(kTickMs);
    // qOverload picks the argument-less update(), which schedules a repaint rather than painting
    // at once.
    connect(m_ticker, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

bool CircularProgressIndicator::isSpinning() const
{
    return m_ticker->isActive();
}

void CircularProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The clock starts on the first show only, so later shows resume from its running time instead
    // of from the first frame.
    if (!m_clock.isValid())
        m_clock.start();
    m_ticker->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker->stop();
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke's width is taken off so its round-capped edge stays inside the widget: a 40 by 40
    // widget gives side 36 in box (2, 2, 36, 36).
    const qreal side = qMin(width(), height()) - kStrokeWidth;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);

    // Started a third into the cycle, so even the first frame shows a full-bodied arc.
    const qreal t = (m_clock.isValid() ? qreal(m_clock.elapsed()) : 0.0) + kCycleMs / 3;
    // The arc's length eases between a short tail and most of the circle and back.
    const qreal phase = std::fmod(t, kCycleMs) / kCycleMs;
    // At the first frame t is 1333 / 3, so phase is 1/3, ease is 0.5 + 0.25 = 0.75 and span is 30
    // + 180 = 210 degrees.
    const qreal ease = 0.5 - 0.5 * std::cos(phase * 2 * M_PI);
    const qreal span = 30.0 + 240.0 * ease;
    const qreal start = -std::fmod(t * kDegreesPerMs, 360.0) - phase * 180.0;

    QPen pen(m_color, kStrokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // QPainter takes angles in sixteenths of a degree; the negative start and span turn and draw
    // the arc clockwise.
    p.drawArc(box, int(start * 16), int(-span * 16));
}

AppDialog *makeLoadingDialog(const QString &title)
{
    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("loadingDialog"));

    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    const TextStyle style = Themes::current().textTheme.titleSmall.copyWith(QColor(Qt::white));
    titleLabel->setFont(style.font);
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::WindowText, style.color);
    titleLabel->setPalette(pal);
    dialog->setTitleWidget(titleLabel);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("progressBox"));
    box->setFixedSize(100, 100);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(new CircularProgressIndicator(AppColors::accent), 0, Qt::AlignCenter);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    dialog->setContentWidget(content);
    // Keys stay in the dialog (it swallows them), so nothing beneath reacts while we wait.
    dialog->setFocusPolicy(Qt::StrongFocus);
    return dialog;
}
