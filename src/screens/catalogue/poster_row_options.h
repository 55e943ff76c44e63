#pragma once

#include "model/movie_info.h"
#include "provider/paged_row_list.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Store;

// What one catalogue listing chooses of the poster-row browser: the named options every listing
// states, and the binding to its rows. The tabs and the pushed listings differ only in these.

enum class PosterCardKind { Movie, Series };
// (w - 90) / 7.5 beside the side menu; w / 7.2 on pushed pages; w / 7.5 on the watch history.
enum class CardWidthRule { Tab, Pushed, Wide };
enum class TitleOpener { Movie, Series, ByType };
// What a click on a card does before it opens the title: full also remembers the card (so it is
// highlighted again when the opened page closes), key only highlights it, none neither.
enum class ClickSelection { Full, KeyOnly, None };
// When the follow-scroll asks for the next page: once the current row passes half the rows, or
// after every follow-scroll.
enum class PagingTrigger { PastHalf, EveryFollowScroll };

struct PosterRowBrowserOptions
{
    // Up on the first row refreshes; the page has a refresh indicator that can also be pulled.
    bool refreshOnUp = false;
    // The wait before a refresh reloads.
    int refreshDelayMs = 0;
    // Left in the first column hands the focus to the side menu; focusType UI takes it back.
    bool menuHandOver = false;
    // Down on the last row keeps the highlight and waits for the next page's first row.
    bool holdOnLastRow = false;
    // The first row's card at the current column is highlighted when nothing is selected yet.
    bool firstCardPreselect = false;
    // The first row takes the focus by itself when it is first shown and nothing else holds it.
    bool rowZeroAutofocus = false;
    // The header with the back button and the title; optionally an invisible focus stop above it.
    bool pushedHeader = false;
    bool topFocusStop = false;
    QString title;
    // A console line the back button writes before it closes the page on Select.
    QString backSelectLine;
    PosterCardKind cardKind = PosterCardKind::Movie;
    CardWidthRule cardWidth = CardWidthRule::Tab;
    TitleOpener titleOpener = TitleOpener::Movie;
    ClickSelection clickSelection = ClickSelection::Full;
    // Errors of the key handler are written to the console.
    bool keyErrorLog = false;
    PagingTrigger paging = PagingTrigger::PastHalf;
    // Gaps of 8 above the list on pages without the header.
    int gapsAboveList = 1;
    // The series tab's extra follow-scroll lines.
    bool followScrollLog = false;

    // Tag and category listings: the next page is asked as soon as page 0 has arrived (never
    // before it, so page 0 is always the first page shown).
    bool nextPageOnFirstArrival = false;

    // The two dashboard tabs and the usual pushed listing.
    static PosterRowBrowserOptions moviesTab();
    static PosterRowBrowserOptions seriesTab();
    static PosterRowBrowserOptions pushed(const QString &title, PosterCardKind kind, TitleOpener opener);

    // Live group page (live tiles in the rows; the items come from a BrowserItems binding).
    // Card keys are keyPrefix, ':' and the id, and a key press leaves keyPrefix alone.
    bool namedKeys = false;
    QString keyPrefix;
    // A row built while nothing is selected becomes current and selects and remembers its first card.
    bool rowPreselect = false;
    // Down on the last row selects and remembers the current card and keeps the focus there.
    bool lastRowKeepsFocus = false;
    // Row 0 scrolls the list to the top and stops there; down +120, up -140; the next page is
    // asked once rows / current row is at most 2.
    bool liveFollowScroll = false;
    // Rows w / 6 high when current, else w / 6.9 x 0.87.
    bool liveRowHeights = false;
    // Left and Right centre the strip on the card (nominal card width w / 5); a wrap to the
    // first card and a row change rewind the strip to its start.
    bool centreStrip = false;
    // Held-key repeats on a row are left to the default handling.
    bool ignoreKeyRepeats = false;
    // Shown centred while the list has no rows.
    QString emptyText;

    static PosterRowBrowserOptions liveGroup(const QString &groupTitle);

    // Live TV dashboard: each row is keyed by its own name (its group's title) instead of keyPrefix.
    std::function<QString(int row)> rowKeyPrefix;
    // The card at (row, column) is a See More entry: Right onto it as the last card, and Down on
    // it in the last row, give the row's See More key (its name and "_seemore").
    std::function<bool(int row, int column)> seeMoreAt;
    // Enter or Select on a row's last card opens the row's own page, whatever the card is.
    bool lastCardOpensRow = false;
    // Nothing is highlighted while the side menu holds the focus; the hand-back then goes by
    // the remembered key (none: the first row).
    bool clearOnSlider = false;

    static PosterRowBrowserOptions liveDashboard(bool isFromHome);
    // The search pages (desktop and remote-control search).
    // Up on the first row highlights the card at the current column and keeps the focus there.
    bool upOnFirstRowSelects = false;
    // Left in the first column drops the highlight and passes the key on, so the focus moves to
    // whatever lies to the left; the source's leftAtFirstColumn may take the key instead.
    bool leftPassesOn = false;
    // Down on the last row asks for a page only through the follow-scroll's paging trigger.
    bool holdPagesByTrigger = false;
    // A row that loses the focus in the first column, with a card remembered, shows no highlight.
    bool clearOnLeavingFirstColumn = false;
    // The pointer highlights a card without making its row the current one.
    bool hoverKeepsCurrentRow = false;
    // Row heights: w / currentRowDivisor x 1.6 for the current row, w / otherRowDivisor x 1.7
    // for the others.
    qreal currentRowDivisor = 6;
    qreal otherRowDivisor = 6.9;
    // When set, the card width for the window width w, in place of the card width rule.
    std::function<qreal(qreal w)> cardWidthOf;

    // The result rows of the search pages, card width (w - 90) / 7.5.
    static PosterRowBrowserOptions searchResults();

    // The bookmarks and watch-history pages.
    // A refresh asks page 1 as soon as page 0 is in; off, it asks page 0 alone.
    bool nextPageAfterRefresh = true;
    // The refresh indicator without Up on the first row (the page refreshes another way).
    bool refreshIndicator = false;
    // Down on the last row asks for the next page whatever the paging trigger says; off, only
    // the paging trigger asks.
    bool holdAsksNextPage = true;
    // A click clears the shown movie detail before the card is acted on, whatever it opens.
    bool clearDetailOnClick = false;
    static PosterRowBrowserOptions bookmarks();
    static PosterRowBrowserOptions recentHistory();
};

// The rows a browser page shows. The first-page call starts the page's own list; every later
// call is handed that list, so a listing pushed above with the same store never changes it.
struct PosterRowSource
{
    using RowList = PagedRowList<MovieInfo>;
    using RowListPtr = std::shared_ptr<RowList>;

    // Notifies when the list may have changed.
    Store *store = nullptr;
    std::function<RowListPtr()> firstPage;
    std::function<void(const RowListPtr &list)> nextPage;
    // Replaces the option's opener (a listing whose Part names its own); returns the page to push.
    std::function<QWidget *(const MovieInfo &item)> openTitle;
    // With leftPassesOn: the page's own answer to Left in the first column of `row`; true when
    // it took the key.
    std::function<bool(int row)> leftAtFirstColumn;
    // The watch history: Select, Enter and a click act on the card here instead of opening it.
    std::function<void(const MovieInfo &item)> activate;
};
