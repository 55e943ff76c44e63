#include "screens/home/home_widgets.h"

#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/image_view.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

const QColor kAccent(0xFE, 0xF1, 0x02);
const QColor kBlueGrey(0x26, 0x32, 0x38);

QFont boldFont(const QFont &base, qreal pixelSize)
{
    QFont f = base;
    f.setPixelSize(qMax(8, qRound(pixelSize)));
    f.setBold(true);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// HomeSection

HomeSection::HomeSection(QWidget *parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
    ActivationKeys::markHandled(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_strip);
    m_layout->setContentsMargins(12, 4, 12, 4);
    m_layout->setSpacing(14);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_scroll->setWidget(m_strip);
    outer->addWidget(m_scroll);

    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_scroll->horizontalScrollBar()->setValue(v.toInt()); });
}

QScrollBar *HomeSection::scrollBar() const
{
    return m_scroll->horizontalScrollBar();
}

int HomeSection::maximumOffset() const
{
    return m_scroll->horizontalScrollBar()->maximum();
}

void HomeSection::animateTo(int offset, int durationMs, QEasingCurve::Type easing)
{
    m_target = offset;
    m_animation->stop();
    const int from = scrollBar()->value();
    if (from == offset || !isVisible()) {
        scrollBar()->setValue(offset);
        return;
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(offset);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easing);
    m_animation->start();
}

void HomeSection::jumpTo(int offset)
{
    m_animation->stop();
    m_target = offset;
    scrollBar()->setValue(offset);
}

void HomeSection::keyPressEvent(QKeyEvent *event)
{
    // Key-down only: a held key's repeats are not the page's.
    if (!event->isAutoRepeat() && onKey && onKey(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void HomeSection::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && onFocusChange)
        onFocusChange();
}

void HomeSection::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && onFocusChange)
        onFocusChange();
}

// ---------------------------------------------------------------------------------------------
// HomeTile

HomeTile::HomeTile(Kind kind, const QString &key, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_key(key)
{
    setAttribute(Qt::WA_Hover);
    if (kind != Kind::Placeholder) {
        setCursor(Qt::PointingHandCursor);
        m_picture = new ImageView(this);
        m_picture->setPlaceholderColor(kind == Kind::Banner ? QColor(0x1F, 0x20, 0x22) : kBlueGrey);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        const bool seeMore = kind == Kind::LiveSeeMore || kind == Kind::CardSeeMore;
        m_picture->setPlaceholderIconVisible(!seeMore);
        m_picture->setRadius(kind == Kind::Banner ? 10 : 8);
        if (kind == Kind::Live)
            m_picture->setFit(ImageView::Fit::Contain);
    }
}

void HomeTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    layoutFor(m_w);
    update();
}

void HomeTile::setPicture(const QString &url)
{
    if (!m_picture)
        return;
    m_picture->setUrl(url);
    // A See More tile without a picture shows its own gradient and label.
    if (m_kind == Kind::LiveSeeMore || m_kind == Kind::CardSeeMore)
        m_picture->setVisible(!url.isEmpty());
}

void HomeTile::setTexts(const QString &title, const QString &year, const QString &badge,
                        const QString &rating, bool adult)
{
    m_title = title;
    m_year = year;
    m_badge = badge;
    m_rating = rating;
    m_adult = adult;
    update();
}

QRect HomeTile::pictureRect() const
{
    const qreal w = m_w;
    switch (m_kind) {
    case Kind::Banner:
        return m_selected ? QRect(1, 0, qRound(0.45 * w) - 2, 150) : QRect(0, 0, qRound(0.3 * w), 100);
    case Kind::Live:
    case Kind::LiveSeeMore:
        return m_selected ? QRect(0, 0, qRound(w / 4.3), qRound(w / 7 * 0.9))
                          : QRect(0, 8, qRound(w / 5.7), qRound(w / 8 * 0.8));
    case Kind::Card:
        return m_selected ? QRect(0, 0, qRound(w / 5.7), qRound(w / 5.8 * 1.3))
                          : QRect(0, 0, qRound(w / 7.2), qRound(w / 7.2 * 1.3));
    case Kind::CardSeeMore:
        return m_selected ? QRect(0, 0, qRound(w / 5.9), qRound(w / 5.8 * 1.7))
                          : QRect(0, 0, qRound(w / 7.2), qRound(w / 7.2 * 1.7));
    case Kind::Placeholder:
        return rect();
    }
    return rect();
}

void HomeTile::layoutFor(int w)
{
    m_w = qMax(1, w);
    const qreal W = m_w;
    QSize size;
    switch (m_kind) {
    case Kind::Banner:
        size = m_selected ? QSize(qRound(0.45 * W), 150) : QSize(qRound(0.3 * W), 100);
        break;
    case Kind::Live:
    case Kind::LiveSeeMore: {
        const QRect p = pictureRect();
        size = QSize(p.width(), p.bottom() + 1 + 22);
        break;
    }
    case Kind::Card:
        size = m_selected ? QSize(qRound(W / 5.7), qRound(W / 5.8 * 1.7))
                          : QSize(qRound(W / 7.2), qRound(W / 7.2 * 1.7));
        break;
    case Kind::CardSeeMore:
        size = pictureRect().size();
        break;
    case Kind::Placeholder:
        return; // sized by the page
    }
    setFixedSize(size);
    if (m_picture) {
        QRect p = pictureRect();
        if (m_kind == Kind::Live || m_kind == Kind::LiveSeeMore || m_kind == Kind::CardSeeMore)
            p.adjust(2, 2, -2, -2);
        m_picture->setGeometry(p);
    }
}

void HomeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF pic = QRectF(pictureRect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (m_kind == Kind::Placeholder) {
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x1F, 0x20, 0x22));
        g.setColorAt(1, QColor(0x42, 0x42, 0x42));
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 153));
        const qreal d = qMin<qreal>(50, qMin(width(), height()) / 2.0);
        p.drawEllipse(QRectF(rect()).center(), d / 2, d / 2);
        return;
    }

    if (m_kind == Kind::Banner) {
        if (m_selected) {
            p.setPen(QPen(kAccent, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(pic.adjusted(-0.5, 0.5, 0.5, -0.5), 10, 10);
        }
        return;
    }

    if (m_kind == Kind::LiveSeeMore || m_kind == Kind::CardSeeMore) {
        QLinearGradient g(pic.topLeft(), pic.bottomRight());
        g.setColorAt(0, QColor(0x37, 0x47, 0x4F));
        g.setColorAt(1, QColor(0, 0, 0, 222));
        p.setPen(QPen(m_selected ? kAccent : QColor(255, 255, 255, 178), m_selected ? 2 : 1));
        p.setBrush(g);
        p.drawRoundedRect(pic, 8, 8);
        p.setPen(Qt::white);
        p.setFont(boldFont(font(), 16));
        p.drawText(pic, Qt::AlignCenter, QStringLiteral("See More"));
        return;
    }

    if (m_kind == Kind::Live) {
        p.setPen(QPen(m_selected ? kAccent : QColor(255, 255, 255, 178), m_selected ? 2 : 1));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(pic, 8, 8);
        if (!m_badge.isEmpty()) {
            QFont f = font();
            f.setPixelSize(10);
            p.setFont(f);
            const int tw = QFontMetrics(f).horizontalAdvance(m_badge) + 10;
            const QRectF b(pic.right() - tw - 4, pic.top() + 4, tw, 15);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF9, 0, 0));
            p.drawRoundedRect(b, 5, 5);
            p.setPen(Qt::white);
            p.drawText(b, Qt::AlignCenter, m_badge);
        }
        QFont f = font();
        f.setPixelSize(m_selected ? 16 : 14);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, m_selected ? 230 : 153));
        const QRect caption(0, int(pic.bottom()) + 2, width(), 20);
        p.drawText(caption, Qt::AlignCenter,
                   QFontMetrics(f).elidedText(m_title, Qt::ElideRight, width()));
        return;
    }

    // Title card: frame, poster badges, title and year.
    p.setPen(QPen(m_selected ? kAccent : QColor(0x37, 0x39, 0x3F), m_selected ? 2 : 1));
    p.setBrush(QColor(0, 0, 0, 26));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    QFont small = font();
    small.setPixelSize(10);
    if (!m_badge.isEmpty()) {
        p.setFont(small);
        const int tw = QFontMetrics(small).horizontalAdvance(m_badge) + 10;
        const QRectF b(pic.left() + 6, pic.top() + 6, tw, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF9, 0, 0));
        p.drawRoundedRect(b, 5, 5);
        p.setPen(Qt::white);
        p.drawText(b, Qt::AlignCenter, m_badge);
    }
    if (m_adult) {
        const QRectF a(pic.right() - 26, pic.top() + 6, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF9, 0, 0));
        p.drawEllipse(a);
        p.setPen(Qt::white);
        p.setFont(boldFont(font(), 8));
        p.drawText(a, Qt::AlignCenter, QStringLiteral("18+"));
    }
    if (!m_rating.isEmpty()) {
        const QRectF r(pic.right() - 46, pic.bottom() - 21, 40, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x26, 0x27, 0x30));
        p.drawRoundedRect(r, 5, 5);
        p.setFont(small);
        p.setPen(kAccent);
        p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString(QChar(0x2605)));
        p.setPen(Qt::white);
        p.drawText(r.adjusted(14, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(small).elidedText(m_rating, Qt::ElideRight, 24));
    }
    const qreal textSize = qMax<qreal>(11, 0.011 * m_w);
    QFont title = font();
    title.setPixelSize(qRound(textSize));
    p.setFont(title);
    p.setPen(QColor(255, 255, 255, 166));
    const int lineH = QFontMetrics(title).height();
    const QRect titleRect(8, int(pic.bottom()) + 6, width() - 16, lineH);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(title).elidedText(m_title, Qt::ElideRight, titleRect.width()));
    p.setPen(m_selected ? kAccent : QColor(0xD8, 0xD8, 0xD8, 204));
    p.drawText(titleRect.translated(0, lineH + 2), Qt::AlignLeft | Qt::AlignVCenter, m_year);
}

void HomeTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (onClick)
        onClick();
}

void HomeTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (onHover)
        onHover();
}
