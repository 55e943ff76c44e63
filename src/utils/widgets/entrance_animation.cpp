#include "utils/widgets/entrance_animation.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

namespace {

constexpr qreal kFadePart = 0.65;

// The fade is drawn as the opposite fade of what lay beneath the page, over the page: a picture
// of the pages below, taken as the page comes, laid over it with the opacity the page still
// lacks. The page itself paints as it always does. An opacity effect on the page would draw the
// whole page into a picture of its own on every step instead, and with a GL video surface read
// that surface back each time: the first pictures of a video came that much later.
class EntranceCover : public QWidget
{
public:
    EntranceCover(QWidget *page, QPixmap below) : QWidget(page), m_below(std::move(below))
    {
        setObjectName(QStringLiteral("entranceCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setOpacity(qreal opacity)
    {
        if (qFuzzyCompare(opacity, m_opacity))
            return;
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_opacity <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        if (m_below.isNull()) {
            painter.fillRect(event->rect(), palette().window());
            return;
        }
        const qreal dpr = m_below.devicePixelRatio();
        const QRect area = event->rect();
        painter.drawPixmap(area, m_below,
                           QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr).toAlignedRect());
    }

private:
    QPixmap m_below;
    qreal m_opacity = 1.0;
};

// What the member saw where the page comes: the parent's children under the page, down to the
// first that fills its own background (a page hides what lies beneath it), drawn as they were
// before the page covered them (they may be hidden already). Null when nothing lies beneath.
QPixmap pictureBelow(QWidget *page)
{
    QWidget *parent = page->parentWidget();
    if (!parent || page->isWindow())
        return {};
    std::vector<QWidget *> below;
    const QObjectList &children = parent->children();
    const qsizetype at = children.indexOf(page);
    for (qsizetype i = at - 1; i >= 0; --i) {
        auto *widget = qobject_cast<QWidget *>(children.at(i));
        if (!widget || widget->isWindow())
            continue;
        below.push_back(widget);
        if (widget->autoFillBackground() && widget->geometry().contains(parent->rect()))
            break;
    }
    if (below.empty())
        return {};
    const qreal dpr = parent->devicePixelRatioF();
    QPixmap picture(parent->size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(parent->palette().window().color());
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        QWidget *widget = *it;
        widget->render(&picture, widget->pos(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return picture;
}

} // namespace

void slideInFromLeft(QWidget *page, int durationMs, int offset)
{
    if (!page)
        return;
    auto *cover = new EntranceCover(page, pictureBelow(page));
    const auto placeCover = [page, cover] {
        // Still over the same place of the parent, wherever the page is on its way.
        const QSize area = page->parentWidget() && !page->isWindow() ? page->parentWidget()->size() : page->size();
        cover->setGeometry(QRect(-page->pos(), area));
    };

    // The navigator lays its pages out at the origin (and again after every push), so the slide
    // is an offset from there rather than a remembered position.
    auto *animation = new QVariantAnimation(page);
    animation->setObjectName(QStringLiteral("entranceAnimation"));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    const QEasingCurve slide(QEasingCurve::OutCubic);
    QPointer<EntranceCover> guard(cover);
    QObject::connect(animation, &QVariantAnimation::valueChanged, page,
                     [page, guard, slide, offset, placeCover](const QVariant &value) {
                         const qreal t = value.toReal();
                         page->move(-qRound(offset * (1.0 - slide.valueForProgress(t))), 0);
                         if (guard) {
                             placeCover();
                             guard->setOpacity(1.0 - qMin(1.0, t / kFadePart));
                             if (page->children().constLast() != guard.data())
                                 guard->raise(); // over what the page added since
                         }
                     });
    QObject::connect(animation, &QVariantAnimation::finished, page, [page, guard] {
        page->move(0, 0);
        delete guard.data();
    });
    page->move(-offset, 0);
    placeCover();
    cover->raise();
    cover->show();
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
