// Moving between the sections of the home page and scrolling the page after the selection.
#include "screens/home/new_home.h"
#include "screens/home/new_home_parts.h"

#include "provider/app_stores.h"
#include "model/category_models.h"
#include "model/live_tv_model.h"
#include "model/movie_info.h"
#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/movie/movie_detail.h"
#include "utils/log.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/shimmer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

bool NewHome::moveVertically(int from, bool down)
{
    // The sections in reading order; the focus goes to the nearest one that exists.
    QList<HomeSection *> order{m_bannerSection};
    if (!m_live.homeLiveList().isEmpty())
        order << m_liveSection;
    order << m_rowSections;
    HomeSection *current = from == 1 ? m_bannerSection : from == 2 ? m_liveSection : section(from);
    const int at = int(order.indexOf(current));
    if (at < 0)
        return false;
    const int next = at + (down ? 1 : -1);
    if (next < 0 || next >= order.size())
        return false;
    focusSection(order.at(next));
    return true;
}

void NewHome::focusSection(HomeSection *target)
{
    if (target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

void NewHome::followScroll()
{
    QScrollBar *bar = pageScrollBar();
    const int p = bar->value();
    const int M = bar->maximum();
    std::optional<int> target;
    if (m_previousRow < m_currentRow && m_currentRow != 1)
        target = qMin(p + 120, M);
    else if (m_currentRow < m_previousRow)
        target = m_currentRow == 1 ? 0 : qMax(p - 100, 0);
    m_previousRow = m_currentRow;

    // The selected section is always brought fully into view.
    HomeSection *sec = section(m_currentRow);
    if (sec) {
        const int top = sec->mapTo(m_content, QPoint(0, 0)).y() - 40;
        const int bottom = top + 40 + sec->height() + 8;
        const int view = m_pageScroll->viewport()->height();
        int t = target.value_or(p);
        if (bottom > t + view)
            t = bottom - view;
        if (top < t)
            t = top;
        t = qBound(0, t, M);
        if (t != p)
            target = t;
    }
    if (target)
        animatePage(*target);
    keepSelectionInSight();
}

void NewHome::keepSelectionInSight()
{
    // As a strip does for its tiles: when the page lags behind the keys (its easing has barely
    // begun when a Down lands on a row below the fold), the selected tile is brought just into
    // sight at once, so the key's own frame shows it; the easing then goes on to where it was
    // heading.
    HomeSection *sec = section(m_currentRow);
    if (!sec || !isVisible())
        return;
    QWidget *shown = nullptr;
    for (HomeTile *t : sec->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
        if (t->isSelected())
            shown = t;
    }
    if (!shown)
        return;
    QScrollBar *bar = pageScrollBar();
    const int top = shown->mapTo(m_content, QPoint(0, 0)).y();
    const int view = m_pageScroll->viewport()->height();
    const int value = bar->value();
    const int lowest = qMax(0, top + shown->height() - view);
    const int highest = qMin(bar->maximum(), top);
    // A tile that cannot be shown whole (the page ends first, or the tile is taller than the
    // view) is shown from its top.
    const int inSight = lowest > highest ? highest : qBound(lowest, value, highest);
    if (inSight == value)
        return;
    const bool easing = m_pageAnimation && m_pageAnimation->state() == QAbstractAnimation::Running;
    const int target = easing ? m_pageAnimation->endValue().toInt() : inSight;
    const int remaining = easing ? m_pageAnimation->duration() - m_pageAnimation->currentTime() : 0;
    if (m_pageAnimation)
        m_pageAnimation->stop();
    // The move lands in the key's own frame. Qt copies none of the page's pixels for it, as the
    // key's changes to the rows are still to be painted, and paints the page once: a row that was
    // left goes back to its start and the row below comes into sight, so that frame paints about
    // the whole page anyway, and painting it in one pass is cheaper than painting the rows first.
    bar->setValue(inSight);
    if (!easing || target == inSight)
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(inSight);
    animation->setEndValue(target);
    animation->setDuration(qMax(1, remaining));
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    m_pageAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NewHome::animatePage(int target)
{
    QScrollBar *bar = pageScrollBar();
    if (m_pageAnimation)
        m_pageAnimation->stop();
    if (!isVisible() || bar->value() == target) {
        bar->setValue(target);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    m_pageAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NewHome::push(QWidget *page)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        delete page;
}
