// The home rows of poster cards: building them, their keys and what they open.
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

void NewHome::buildRows()
{
    const QList<HomeMovieDataResponse> &rows = m_movies.homeRows();
    m_builtRows = rows;
    m_rowsPlaceholders->setVisible(rows.isEmpty());

    // The focused row, to give the focus back to the same place after the rebuild.
    int focusedRow = -1;
    for (int i = 0; i < m_rowSections.size(); ++i) {
        if (m_rowSections.at(i)->hasFocus())
            focusedRow = i;
    }
    m_rebuilding = true;
    if (focusedRow >= 0)
        m_bannerSection->setFocus(Qt::OtherFocusReason);
    for (QWidget *block : std::as_const(m_rowBlocks)) {
        for (HomeTile *t : block->findChildren<HomeTile *>())
            m_tiles.removeAll(t);
        delete block;
    }
    m_rowBlocks.clear();
    m_rowSections.clear();
    m_rowSeeMore.clear();

    for (int r = 0; r < rows.size(); ++r) {
        const HomeMovieDataResponse &row = rows.at(r);
        const QString title = row.title.value_or(QStringLiteral("null"));
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("homeRowBlock"));
        // Opaque, and anchored at its top left: a row that moves up while it grows (the row above
        // it shrinking) moves what it has drawn instead of painting itself again.
        block->setAutoFillBackground(true);
        block->setAttribute(Qt::WA_StaticContents);
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(2);
        auto *header = new QWidget(block);
        auto *hl = new QHBoxLayout(header);
        hl->setContentsMargins(14, 6, 16, 0);
        auto *label = makeHeaderLabel(row.title.value_or(QString()), header);
        label->setObjectName(QStringLiteral("rowTitle"));
        hl->addWidget(label);
        hl->addStretch();
        QPushButton *pill = makePill(header);
        pill->setObjectName(QStringLiteral("rowSeeMore"));
        pill->setProperty("key", title + QStringLiteral("ss"));
        pill->installEventFilter(this);
        connect(pill, &QPushButton::clicked, this, [this, r] { openSeeMore(r); });
        hl->addWidget(pill);
        bl->addWidget(header);

        auto *sec = new HomeSection(block);
        sec->setObjectName(QStringLiteral("homeRow"));
        sec->setProperty("rowIndex", r);
        // The cards stand 2 pixels below the strip's margin in both of the row's heights: at the
        // top, with the same margin, a card easing its look moves no other card up or down.
        sec->setPlacesTiles(true);
        sec->stripLayout()->setContentsMargins(12, 6, 12, 2);
        sec->onKey = [this, r](QKeyEvent *e) { return rowKey(r, e); };
        sec->onFocusChange = [this, r] { rowFocus(r); };
        const QList<MovieInfo> items = row.data.value_or(QList<MovieInfo>());
        for (int c = 0; c < items.size(); ++c) {
            const MovieInfo &x = items.at(c);
            const bool more = isSeeMore(x);
            auto *tile = new HomeTile(more ? HomeTile::Kind::CardSeeMore : HomeTile::Kind::Card,
                                      title + idText(x.id), sec->strip());
            tile->setObjectName(more ? QStringLiteral("seeMoreTile") : QStringLiteral("titleCard"));
            tile->setProperty("index", c);
            tile->setPicture(x.poster.value_or(QString()));
            tile->setTexts(x.title.value_or(QString()), x.year.value_or(QString()),
                           x.resolution.value_or(QString()), x.rating.value_or(QString()),
                           x.isAdult.value_or(0) == 1);
            const QString key = tile->key();
            tile->onClick = [this, r, c, more] {
                if (more)
                    openSeeMore(r);
                else
                    openCard(r, c);
            };
            tile->onHover = [this, r, key] {
                m_currentRow = r + 3;
                setSelectedKey(key);
            };
            sec->stripLayout()->addWidget(tile);
            m_tiles << tile;
        }
        bl->addWidget(sec);
        m_rowsLayout->addWidget(block);
        m_rowBlocks << block;
        m_rowSections << sec;
        m_rowSeeMore << pill;
    }
    m_rebuilding = false;

    if (focusedRow >= 0) {
        // The same row when it is still there; otherwise the banners.
        if (focusedRow < m_rowSections.size()) {
            m_rebuilding = true;
            m_rowSections.at(focusedRow)->setFocus(Qt::OtherFocusReason);
            m_rebuilding = false;
            const int count = int(rows.at(focusedRow).data.value_or(QList<MovieInfo>()).size());
            if (m_currentColumn >= count)
                m_currentColumn = 0;
            // The new strip starts at its beginning: the selected card is brought into view
            // once the strip has its width.
            if (cardKey(focusedRow, m_currentColumn) == m_selectedKey)
                centreWhenLaidOut(focusedRow, m_currentColumn);
        } else {
            m_currentRow = 1;
            m_currentColumn = 0;
            m_selectedKey = QStringLiteral("banners");
            m_rememberedKey.clear();
        }
    } else if (m_currentRow >= 3 && m_currentRow - 3 >= m_rowSections.size()) {
        // The remembered row is gone: the page goes back to its banners.
        m_currentRow = 1;
        m_currentColumn = 0;
        m_rememberedKey.clear();
    }
    relayout();
}

QString NewHome::rowTitle(int row) const
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size())
        return QStringLiteral("null");
    return rows.at(row).title.value_or(QStringLiteral("null"));
}

QString NewHome::cardKey(int row, int column) const
{
    const auto &rows = m_movies.homeRows();
    const QString title = rowTitle(row);
    if (row < 0 || row >= rows.size())
        return title;
    const QList<MovieInfo> items = rows.at(row).data.value_or(QList<MovieInfo>());
    if (column < 0 || column >= items.size())
        return title;
    return title + idText(items.at(column).id);
}

bool NewHome::rowKey(int row, QKeyEvent *event)
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size())
        return false;
    const int m = int(rows.at(row).data ? rows.at(row).data->size() : 0);
    // The keys act on the card drawn highlighted, whatever rebuilt or refocused the row since
    // it was chosen (a page opened from it and closed again, a refresh of the rows).
    const QString shown = m_selectedKey.isEmpty() ? m_rememberedKey : m_selectedKey;
    for (int c = 0; c < m; ++c) {
        if (cardKey(row, c) == shown) {
            m_currentColumn = c;
            break;
        }
    }
    m_selectedKey = rowTitle(row);
    m_currentRow = row + 3;
    m_openedKey.clear();
    if (m_app.tapEnter())
        m_app.updateTapEnter(false);
    m_currentColumn = m > 0 ? qBound(0, m_currentColumn, m - 1) : 0;
    const bool lastRow = row == rows.size() - 1;

    if (isKey(event, Qt::Key_Left)) {
        if (m_currentColumn > 0) {
            --m_currentColumn;
            m_selectedKey = cardKey(row, m_currentColumn);
            centreCard(row, m_currentColumn);
            applySelection();
        } else {
            m_rememberedKey = cardKey(row, 0);
            m_selectedKey.clear();
            applySelection();
            m_app.updateFocus(FocusSelectType::SLIDER, row + 3);
        }
        return true;
    }
    if (isKey(event, Qt::Key_Right)) {
        if (m_currentColumn < m - 1) {
            ++m_currentColumn;
            m_selectedKey = cardKey(row, m_currentColumn);
            centreCard(row, m_currentColumn);
        } else {
            m_currentColumn = 0;
            m_selectedKey = cardKey(row, 0);
            m_rememberedKey = m_selectedKey;
            m_rowSections.at(row)->animateTo(0, 300, QEasingCurve::InCubic);
        }
        applySelection();
        return true;
    }
    if (ActivationKeys::isActivation(event)) {
        if (m == 0) {
            applySelection();
            return true;
        }
        m_app.updateTapEnter(true);
        m_selectedKey = cardKey(row, m_currentColumn);
        m_rememberedKey = m_selectedKey;
        m_openedKey = m_selectedKey;
        applySelection();
        const MovieInfo &x = rows.at(row).data->at(m_currentColumn);
        if (isSeeMore(x))
            openSeeMore(row);
        else
            openCard(row, m_currentColumn);
        return true;
    }
    if (isKey(event, Qt::Key_Down)) {
        if (lastRow) {
            m_selectedKey = cardKey(row, m_currentColumn);
            centreCard(row, m_currentColumn);
            m_rememberedKey = m_selectedKey;
            applySelection();
            return true;
        }
        applySelection();
        return moveVertically(row + 3, true);
    }
    if (isKey(event, Qt::Key_Up)) {
        applySelection();
        return moveVertically(row + 3, false);
    }
    // Any other key: nothing stays highlighted until the next handled key or focus change.
    applySelection();
    return false;
}

void NewHome::rowFocus(int row)
{
    if (m_rebuilding || row < 0 || row >= m_rowSections.size())
        return;
    // Back from the page a key opened: the page above may have ended tapEnter with keys of its
    // own, but the card that was opened is still the one to show and act on.
    const bool back = !m_openedKey.isEmpty() && m_rowSections.at(row)->hasFocus();
    if (back)
        m_rememberedKey = std::exchange(m_openedKey, QString());
    if (m_app.tapEnter() || back) {
        setSelectedKey(m_rememberedKey);
        // Back from the page it opened, the highlighted card is brought into view again.
        const auto &rows = m_movies.homeRows();
        const int m = row < rows.size() && rows.at(row).data ? int(rows.at(row).data->size()) : 0;
        for (int c = 0; c < m; ++c) {
            if (cardKey(row, c) == m_rememberedKey) {
                m_currentColumn = c;
                centreCard(row, c);
                break;
            }
        }
        return;
    }
    m_currentRow = row + 3;
    m_currentColumn = 0;
    m_selectedKey = cardKey(row, 0);
    m_rememberedKey = m_selectedKey;
    m_rowSections.at(row)->animateTo(0, 300, QEasingCurve::InCubic);
    applySelection();
    if (m_rowSections.at(row)->hasFocus())
        followScroll();
}

namespace {

// Runs its work once, at the first resize of the widget it watches, and goes.
class AtFirstResize : public QObject
{
public:
    AtFirstResize(QWidget *watched, std::function<void()> work) : QObject(watched), m_work(std::move(work))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_work) {
            // After the layout pass that resized it, when the scroll range is known.
            QTimer::singleShot(0, parent(), std::exchange(m_work, nullptr));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void NewHome::centreWhenLaidOut(int row, int column)
{
    HomeSection *sec = m_rowSections.at(row);
    const QString key = cardKey(row, column);
    new AtFirstResize(sec->strip(), [this, row, column, key] {
        if (row < m_rowSections.size() && m_selectedKey == key)
            centreCard(row, column);
    });
}

void NewHome::centreCard(int row, int column)
{
    if (row < 0 || row >= m_rowSections.size())
        return;
    HomeSection *sec = m_rowSections.at(row);
    const qreal W = screenWidth();
    const qreal c = W / 7.2 + 14; // a card and the gap after it
    const int target = qBound(0, qRound(12 + column * c - W / 2 + c / 2), sec->maximumOffset());
    sec->animateTo(target, 300, QEasingCurve::InOutCubic);
}

void NewHome::openCard(int row, int column)
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size() || !rows.at(row).data || column < 0
        || column >= rows.at(row).data->size())
        return;
    const MovieInfo &x = rows.at(row).data->at(column);
    m_currentRow = row + 3;
    m_currentColumn = column;
    push(HomeCommon::titlePage(m_stores, x));
}

void NewHome::openSeeMore(int row)
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size())
        return;
    const HomeMovieDataResponse &r = rows.at(row);
    if (QWidget *page = HomeOpeners::seeMore(m_stores, r.type.value_or(QString()),
                                             r.keyword.value_or(QString()), rowTitle(row)))
        push(page);
}
