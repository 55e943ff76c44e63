// The live strip of the home page: building it, its keys, its scrolling and what it opens.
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
#include "screens/live_tv/player_selection.h"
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

// Rebuilds the live strip from the live store's home list. When the list is empty, the
// placeholders are shown and the section is hidden, and a focus that was on it goes to the
// banners. Each tile's key is "liveTv" plus the entry's id, and an entry that isSeeMore accepts
// becomes a See More tile.
void NewHome::buildLive()
{
    for (HomeTile *t : m_liveSection->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
        m_tiles.removeAll(t);
        delete t;
    }
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    const bool empty = list.isEmpty();
    const bool hadFocus = m_liveSection->hasFocus();
    m_livePlaceholders->setVisible(empty);
    m_liveSection->setVisible(!empty);
    if (empty && hadFocus)
        m_bannerSection->setFocus(Qt::OtherFocusReason);
    // If the list shrank below the remembered column, the selection goes back to the first tile.
    if (m_liveColumn >= list.size())
        m_liveColumn = 0;
    for (int i = 0; i < list.size(); ++i) {
        const LiveTvModel &e = list.at(i);
        const bool more = isSeeMore(e);
        auto *tile = new HomeTile(more ? HomeTile::Kind::LiveSeeMore : HomeTile::Kind::Live,
                                  QStringLiteral("liveTv") + idText(e.id), m_liveSection->strip());
        tile->setObjectName(more ? QStringLiteral("liveSeeMoreTile") : QStringLiteral("liveTile"));
        tile->setProperty("index", i);
        tile->setPicture(e.logo.value_or(QString()));
        tile->setTexts(e.title.value_or(QString()), QString(), e.bannerText.value_or(QString()),
                       QString(), false);
        const QString key = tile->key();
        // The key is selected before anything opens. A See More tile opens the live dashboard, and
        // any other tile opens its own entry by index.
        tile->onClick = [this, i, more, key] {
            setSelectedKey(key);
            if (more) {
                qCDebug(lcTavlion).noquote() << "#onFocusIndex" + key;
                openLiveDashboard();
            } else {
                openLiveTile(i);
            }
        };
        // A hover marks the live strip as the current section but leaves m_liveColumn alone, so
        // the keys carry on from the column they last reached.
        tile->onHover = [this, key] {
            m_currentRow = 2;
            setSelectedKey(key);
        };
        m_liveSection->stripLayout()->addWidget(tile);
        m_tiles << tile;
    }
    relayout();
}

// An index outside the list, including any index when the list is empty, gives the bare "liveTv"
// key.
QString NewHome::liveKeyAt(int index) const
{
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    if (index < 0 || index >= list.size())
        return QStringLiteral("liveTv");
    return QStringLiteral("liveTv") + idText(list.at(index).id);
}

// Each key first selects the first tile and clears the tap-enter flag. With no entries the key is
// not used and it returns false. The column is clamped in case the list shrank since the last key.
bool NewHome::liveKey(QKeyEvent *event)
{
    const int n = int(m_live.homeLiveList().size());
    m_currentRow = 2;
    m_selectedKey = liveKeyAt(0);
    if (m_app.tapEnter())
        m_app.updateTapEnter(false);
    if (n == 0)
        return false;
    m_liveColumn = qBound(0, m_liveColumn, n - 1);
    if (isKey(event, Qt::Key_Left)) {
        if (m_liveColumn > 0) {
            --m_liveColumn;
            m_selectedKey = liveKeyAt(m_liveColumn);
            liveScrollTo(m_liveColumn);
            m_rememberedKey = m_selectedKey;
            applySelection();
        } else {
            // Left on the first tile remembers the selection and hands the focus to the side menu
            // as slider section 2.
            m_rememberedKey = m_selectedKey;
            applySelection();
            m_app.updateFocus(FocusSelectType::SLIDER, 2);
        }
        return true;
    }
    if (isKey(event, Qt::Key_Right)) {
        if (m_liveColumn < n - 1) {
            ++m_liveColumn;
            m_selectedKey = liveKeyAt(m_liveColumn);
            liveScrollTo(m_liveColumn);
        } else {
            // Right on the last tile wraps to the first and scrolls the strip back to its start.
            m_liveColumn = 0;
            m_selectedKey = liveKeyAt(0);
            m_liveSection->animateTo(0, 300, QEasingCurve::InOutCubic);
        }
        applySelection();
        return true;
    }
    if (ActivationKeys::isActivation(event)) {
        // Setting tap-enter makes liveFocus restore the remembered key, instead of resetting to
        // the first tile, when the focus comes back.
        m_app.updateTapEnter(true);
        m_selectedKey = liveKeyAt(m_liveColumn);
        m_rememberedKey = m_selectedKey;
        applySelection();
        // The last tile opens what it is: a group, or the live dashboard for See More.
        if (isSeeMore(m_live.homeLiveList().at(m_liveColumn)))
            openLiveDashboard();
        else
            openLiveTile(m_liveColumn);
        return true;
    }
    if (isKey(event, Qt::Key_Down))
        return moveVertically(2, true);
    if (isKey(event, Qt::Key_Up))
        return moveVertically(2, false);
    return false;
}

// If tap-enter is set, only the remembered key is restored. Otherwise the first tile is selected,
// the strip scrolls to its start, and the page scrolls to show the strip when it has the focus.
void NewHome::liveFocus()
{
    if (m_rebuilding)
        return;
    if (m_app.tapEnter()) {
        setSelectedKey(m_rememberedKey);
        return;
    }
    m_currentRow = 2;
    m_liveColumn = 0;
    m_selectedKey = liveKeyAt(0);
    m_liveSection->animateTo(0, 300, QEasingCurve::InCubic);
    applySelection();
    if (m_liveSection->hasFocus())
        followScroll();
}

void NewHome::liveScrollTo(int column)
{
    const int n = int(m_live.homeLiveList().size());
    const int max = m_liveSection->maximumOffset();
    const qreal W = screenWidth();
    // The last column, and any column past it, scrolls the strip to its maximum offset.
    if (column >= n - 1) {
        m_liveSection->animateTo(max, 300, QEasingCurve::InOutCubic);
        return;
    }
    // Keep the selected tile in view: its left edge a little in from the strip's left.
    const qreal tileW = W / 5.7 + 14;
    // The tile pitch is W/5.7 + 14. For W 1920 that is about 350.8, so column 3 gives 12 + 1052.6
    // − 96, rounded to 969, and the result is bounded by the strip's maximum offset.
    const int target = qBound(0, qRound(12 + column * tileW - W * 0.05), max);
    m_liveSection->animateTo(target, 300, QEasingCurve::InOutCubic);
}

void NewHome::openLiveTile(int index)
{
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    if (index < 0 || index >= list.size())
        return;
    const LiveTvModel e = list.at(index);
    m_live.clearLiveTvDetail();
    // A match in the strip (an entry with its teams or league) is one programme, not a group:
    // it opens its own page, as on the older home page; a group named after it would be empty.
    const bool match = e.homeTitle || e.awayTitle || e.leagueTitle;
    // An entry opens as a match only when it has an id as well as a team or league title;
    // otherwise its group is opened by title and type.
    if (e.id && match) {
        push(new PlayerSelection(m_stores, e));
        return;
    }
    push(HomeOpeners::liveTvByGroup(m_stores, e.title.value_or(QString()), e.type.value_or(QString())));
}

void NewHome::openLiveDashboard()
{
    push(new NewLiveTvDashboard(m_stores, true));
}
