// The poster-row browser's selection and keys: which card is drawn highlighted and how the rows
// ease to it, the arrow keys the list passes up, and what Select and Back open or close.

#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_row_browser_p.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/catalogue/row_strip.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/home/home_widgets.h"
#include "screens/movie/movie_detail.h"
#include "utils/log.h"
#include "utils/widgets/remote_focus_container.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

using posterrows::isArrow;
using posterrows::kRowMs;

void PosterRowBrowser::applySelection()
{
    const QString &key = m_controller->selectionKey();
    const int current = m_controller->currentRow();
    // The card key starts with its row, so only that row is looked at; the first card of the
    // row with that key is the one highlighted.
    int row = -1;
    int column = -1;
    if (!m_controller->locate(key, &row, &column)) {
        row = -1;
        column = -1;
    }
    // Exactly one thing is drawn focused, and it is where the focus is. A row holding the focus
    // shows the card the keys act on even where the key names none of its cards (a row just
    // reached from the back button, a refresh or deletion that replaced the cards); nothing
    // else of the page is highlighted then. While the side menu or another control beside the
    // page holds the focus, the page shows no highlight; a page covered by another keeps its
    // key's look for when it is back.
    bool backShown = key == QLatin1String("backbtn");
    QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) {
        const int focusedRow = rowIndexOf(focus);
        RemoteFocusContainer *back = m_header ? m_header->backButton() : nullptr;
        backShown = back && (focus == back || back->isAncestorOf(focus));
        // The pointer resting on a control beside the rows (the delete-all button) holds the
        // highlight there until the next key: that selection is the pointer's, not the focus's.
        // So does the pointer on a card of another row.
        const bool pointerElsewhere = (row < 0 && !key.isEmpty() && !key.contains(QLatin1Char(':'))
                                       && key != QLatin1String("backbtn") && key != m_controller->bareKey(focusedRow))
            || (m_controller->selectionByPointer() && row >= 0 && column >= 0);
        if (pointerElsewhere) {
            // The key's own look stands.
        } else if (focusedRow < 0) {
            row = -1;
            column = -1;
        } else if (row != focusedRow || column < 0) {
            RowStrip *s = rowStrip(focusedRow);
            const int count = s ? s->count() : 0;
            row = count > 0 ? focusedRow : -1;
            column = count > 0 ? qBound(0, m_controller->currentColumn(), count - 1) : -1;
        }
    } else if (focus && isVisible()) {
        const Navigator *navigator = Navigator::of(this);
        if (navigator && navigator->entryOf(focus) == navigator->entryOf(this)) {
            row = -1;
            column = -1;
            backShown = false;
        }
    }
    // Any other strip drawing a card selected lets go of it (a row built with the key's card
    // selected, before the focus was placed, included).
    for (int i = 0; i < m_rows.size(); ++i) {
        RowStrip *s = i == row ? nullptr : rowStrip(i);
        if (s && (s->selectedColumn() >= 0 || i == m_highlightRow)) {
            s->setSelection(-1, false);
            s->markSelection(-1);
        }
    }
    m_highlightRow = row;
    if (RowStrip *s = rowStrip(row)) {
        s->setSelection(column, row == current);
        s->markSelection(s->selectedColumn());
        if (!m_controller->options().centreStrip)
            keepCardInView(row, column);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (HomeSection *r = m_rows.at(i)) {
            // The strip fills its row: it lays its cards out for the row's end height.
            if (RowStrip *s = rowStrip(i))
                s->setEndHeight(rowTargetHeight(i) - (r->height() - s->height()));
            r->setHeight(rowTargetHeight(i), kRowMs);
        }
    }
    prepareNeighbourRows(row >= 0 ? row : current);
    if (m_header)
        m_header->setBackSelected(backShown);
}

void PosterRowBrowser::prepareNeighbourRows(int rowIndex)
{
    // Down and Up make the row below or above the current one, with its first card selected and
    // widened: its look is made ahead, once the frame in the making is out.
    for (int i : {rowIndex + 1, rowIndex - 1}) {
        RowStrip *s = rowStrip(i);
        HomeSection *r = row(i);
        if (s && r && r->isVisible() && s->count() > 0)
            s->prepareSelection(0, true, rowHeight(true) - (r->height() - s->height()));
    }
}

void PosterRowBrowser::openTitle(int rowIndex, int column)
{
    QWidget *page = m_items->open(rowIndex, column);
    if (!page)
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        delete page;
}

bool PosterRowBrowser::leftAtFirstColumn(int row)
{
    return m_leftAtFirstColumn && m_leftAtFirstColumn(row);
}

QWidget *PosterRowBrowser::titlePage(const MovieInfo &item)
{
    TitleOpener opener = m_controller->options().titleOpener;
    if (opener == TitleOpener::ByType)
        opener = item.type.value_or(QString()) == QLatin1String("tv-show") ? TitleOpener::Series : TitleOpener::Movie;
    if (opener == TitleOpener::Series) {
        m_stores.get<MovieProvider>().updateSerieDetail();
        return HomeOpeners::serieSelection(m_stores, item.id ? QString::number(*item.id) : QString());
    }
    HomeCommon::clearMovieDetail(m_stores);
    return new MovieDetail(m_stores, item.id ? std::optional<QString>(QString::number(*item.id)) : std::nullopt);
}

void PosterRowBrowser::closePage(bool byKey)
{
    if (byKey && !m_controller->options().backSelectLine.isEmpty())
        qCInfo(lcTavlion).noquote() << m_controller->options().backSelectLine;
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}

bool PosterRowBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (m_going)
        return false;
    if (event->type() == QEvent::Resize && rowIndexOf(watched) >= 0) {
        layoutRows();
        const int at = rowIndexOf(watched);
        if (at == m_highlightRow && !m_controller->options().centreStrip && rowStrip(at))
            keepCardInView(at, rowStrip(at)->selectedColumn());
        return false;
    }
    if ((watched == m_scroll || watched == m_scroll->viewport()) && event->type() == QEvent::Resize) {
        if (m_emptyLabel)
            m_emptyLabel->setGeometry(m_scroll->viewport()->rect());
        layoutRows();
        return false;
    }
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isArrow(key)) {
            if (!moveFocus(key) && m_controller->options().leftPassesOn
                && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
                // A row passed the key on for the page around the list to move the focus.
                key->ignore();
                return true;
            }
            return true; // the list never scrolls by arrow keys; the rows and follow-scroll do
        }
    }
    return QWidget::eventFilter(watched, event);
}
