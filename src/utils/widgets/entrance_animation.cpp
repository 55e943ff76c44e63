#include "utils/widgets/entrance_animation.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace {
constexpr qreal kFadePart = 0.65;
}

void slideInFromLeft(QWidget *page, int durationMs, int offset)
{
    if (!page)
        return;
    auto *fade = new QGraphicsOpacityEffect(page);
    fade->setOpacity(0.0);
    page->setGraphicsEffect(fade);

    // The navigator lays its pages out at the origin (and again after every push), so the slide
    // is an offset from there rather than a remembered position.
    auto *animation = new QVariantAnimation(page);
    animation->setObjectName(QStringLiteral("entranceAnimation"));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    const QEasingCurve slide(QEasingCurve::OutCubic);
    QPointer<QGraphicsOpacityEffect> effect(fade);
    QObject::connect(animation, &QVariantAnimation::valueChanged, page,
                     [page, effect, slide, offset](const QVariant &value) {
                         const qreal t = value.toReal();
                         page->move(-qRound(offset * (1.0 - slide.valueForProgress(t))), 0);
                         if (effect)
                             effect->setOpacity(qMin(1.0, t / kFadePart));
                     });
    QObject::connect(animation, &QVariantAnimation::finished, page, [page] {
        page->move(0, 0);
        page->setGraphicsEffect(nullptr); // deletes the effect
    });
    page->move(-offset, 0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
