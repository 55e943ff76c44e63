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

    // The two dashboard tabs and the usual pushed listing.
    static PosterRowBrowserOptions moviesTab();
    static PosterRowBrowserOptions seriesTab();
    static PosterRowBrowserOptions pushed(const QString &title, PosterCardKind kind, TitleOpener opener);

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
    // The watch history: Select, Enter and a click act on the card here instead of opening it.
    std::function<void(const MovieInfo &item)> activate;
};
