// The banner strip of the home page: building it, its keys and what it opens.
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

// Rebuilds the banner strip from the app store's banner list. Old tiles are deleted and also
// removed from m_tiles, so that list holds no pointers to deleted tiles. Each new tile stores its
// position in the "index" property, which bannerKey uses to find the selected tile. The strip then
// jumps to the offset kept by the home scroll controller before the page is laid out again.
void NewHome::buildBanners()
{
    for (HomeTile *t : m_bannerSection->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
        m_tiles.removeAll(t);
        delete t;
    }
    m_bannerUrls.clear();
    const QList<BannerPict> &banners = m_app.banners();
    for (int i = 0; i < banners.size(); ++i) {
        const BannerPict &b = banners.at(i);
        // Each entry joins the picture and the link with a newline; a missing value becomes an
        // empty string on its side of the newline.
        m_bannerUrls << b.banner.value_or(QString()) + QLatin1Char('\n') + b.url.value_or(QString());
        auto *tile = new HomeTile(HomeTile::Kind::Banner, QStringLiteral("banners"),
                                  m_bannerSection->strip());
        tile->setObjectName(QStringLiteral("bannerTile"));
        tile->setProperty("index", i);
        tile->setPicture(b.banner.value_or(QString()));
        // A click selects the banner first and then opens it, so the selection already shows the
        // banner being opened.
        tile->onClick = [this, i] {
            m_currentRow = 1;
            m_currentColumn = i;
            applySelection();
            openBanner(i);
        };
        // The selected key is only rewritten when the hover comes from another section; a hover
        // inside the banners just moves the column.
        tile->onHover = [this, i] {
            m_currentColumn = i;
            if (m_currentRow != 1) {
                m_currentRow = 1;
                m_selectedKey = QStringLiteral("banners");
            }
            applySelection();
        };
        m_bannerSection->stripLayout()->addWidget(tile);
        m_tiles << tile;
    }
    // If the list shrank under the selection, the column goes back to the first banner: for
    // example, column 4 with only 3 banners left becomes column 0.
    if (m_currentColumn >= banners.size() && m_currentRow == 1)
        m_currentColumn = 0;
    m_bannerSection->jumpTo(m_app.homeScrollController().offset());
    relayout();
}

// Handles a key while the banner strip has the focus and returns true when the key is used. Left
// on the first banner hands the focus to the side menu as slider section 1; Right on the last
// banner wraps to the first.
bool NewHome::bannerKey(QKeyEvent *event)
{
    m_selectedKey = QStringLiteral("banners");
    m_currentRow = 1;
    const int n = int(m_app.banners().size());
    const qreal W = screenWidth();
    if (isKey(event, Qt::Key_Left)) {
        if (m_currentColumn > 0) {
            const int previous = m_currentColumn--;
            // Going back to column 0 scrolls the strip to its start; any other Left puts it at
            // 0.45 W, for example 864 when W is 1920.
            m_bannerSection->animateTo(previous == 1 ? 0 : qRound(0.45 * W), 300, QEasingCurve::OutCubic);
        } else {
            m_currentColumn = 0;
            applySelection();
            m_app.updateFocus(FocusSelectType::SLIDER, 1);
        }
        applySelection();
        return true;
    }
    if (isKey(event, Qt::Key_Right)) {
        if (m_currentColumn < n - 1) {
            ++m_currentColumn;
        } else {
            m_currentColumn = 0;
        }
        applySelection();
        // The selected banner stays in view: its left edge at most 0.45 W into the strip.
        int target = 0;
        if (m_currentColumn > 0) {
            const HomeTile *tile = nullptr;
            for (HomeTile *t : m_bannerSection->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
                if (t->property("index").toInt() == m_currentColumn)
                    tile = t;
            }
            // The left edge is a 12 margin plus column × (tile 0.3 W + 14 gap). For W 1920 and
            // column 2 that is 12 + 2 × 590 = 1192, so the target is 1192 − 96 = 1096. If no tile
            // has that index, the target is 0.
            const int left = tile ? 12 + m_currentColumn * (qRound(0.3 * W) + 14) : 0;
            target = qMax(0, left - qRound(0.05 * W));
            m_bannerSection->strip()->adjustSize();
        }
        m_bannerSection->animateTo(target, 300, QEasingCurve::InCubic);
        return true;
    }
    if (ActivationKeys::isActivation(event)) {
        openBanner(m_currentColumn);
        return true;
    }
    // Down goes to the next section that exists: the live strip, or the first row when the live
    // list is empty.
    if (isKey(event, Qt::Key_Down))
        return moveVertically(1, true);
    return false;
}

// Runs when the banner section gains the focus. It is skipped during a rebuild, so re-creating the
// tiles does not reset the selection; otherwise the first banner is selected and the strip goes
// back to its start.
void NewHome::bannerFocus()
{
    if (m_rebuilding)
        return;
    m_currentRow = 1;
    m_currentColumn = 0;
    m_selectedKey = QStringLiteral("banners");
    m_bannerSection->animateTo(0, 300, QEasingCurve::InCubic);
    applySelection();
    // Like every other section: coming up from the live strip must not leave it out of view.
    if (m_bannerSection->hasFocus())
        followScroll();
}

void NewHome::openBanner(int index)
{
    const QList<BannerPict> &banners = m_app.banners();
    // An index outside the list, which includes any index when the list is empty, opens nothing.
    if (index < 0 || index >= banners.size())
        return;
    const QString url = banners.at(index).url.value_or(QString());
    // Only web addresses go to the browser; anything else is ignored.
    if (Browser::isOpenable(url))
        Browser::open(url);
    else
        qCDebug(lcTavlion) << "Banner link ignored: not a web address";
}
