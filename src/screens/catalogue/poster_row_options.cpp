// The option presets of the pages built on the poster-row browser.
#include "screens/catalogue/poster_row_options.h"

PosterRowBrowserOptions PosterRowBrowserOptions::moviesTab()
{
    PosterRowBrowserOptions o;
    o.refreshOnUp = true;
    o.refreshDelayMs = 2000;
    o.menuHandOver = true;
    o.rowZeroAutofocus = true;
    o.cardKind = PosterCardKind::Movie;
    o.cardWidth = CardWidthRule::Tab;
    o.titleOpener = TitleOpener::Movie;
    o.clickSelection = ClickSelection::Full;
    o.keyErrorLog = true;
    o.gapsAboveList = 1;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::seriesTab()
{
    PosterRowBrowserOptions o;
    o.refreshOnUp = true;
    o.refreshDelayMs = 1000;
    o.menuHandOver = true;
    o.cardKind = PosterCardKind::Series;
    o.cardWidth = CardWidthRule::Tab;
    o.titleOpener = TitleOpener::Series;
    o.clickSelection = ClickSelection::KeyOnly;
    o.gapsAboveList = 2;
    o.followScrollLog = true;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::pushed(const QString &title, PosterCardKind kind,
                                                        TitleOpener opener)
{
    PosterRowBrowserOptions o;
    o.holdOnLastRow = true;
    o.firstCardPreselect = true;
    o.rowZeroAutofocus = true;
    o.pushedHeader = true;
    o.title = title;
    o.cardKind = kind;
    o.cardWidth = CardWidthRule::Pushed;
    o.titleOpener = opener;
    o.clickSelection = ClickSelection::None;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::liveGroup(const QString &groupTitle)
{
    PosterRowBrowserOptions o;
    o.rowZeroAutofocus = true;
    o.pushedHeader = true;
    o.topFocusStop = true;
    o.title = groupTitle;
    o.cardWidth = CardWidthRule::Pushed;
    o.clickSelection = ClickSelection::None;
    o.namedKeys = true;
    o.keyPrefix = groupTitle;
    o.rowPreselect = true;
    o.lastRowKeepsFocus = true;
    o.liveFollowScroll = true;
    o.liveRowHeights = true;
    o.centreStrip = true;
    o.ignoreKeyRepeats = true;
    o.emptyText = QStringLiteral("Loading...");
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::liveDashboard(bool isFromHome)
{
    // The group page's rules, with the dashboard's own: rows named by their groups, See More
    // entries, the last card opening the group; the side menu in the tab form, the first card
    // preselected and the header in the pushed one.
    PosterRowBrowserOptions o = liveGroup(QStringLiteral("Live TV"));
    o.topFocusStop = false;
    o.pushedHeader = isFromHome;
    o.rowPreselect = isFromHome;
    o.menuHandOver = !isFromHome;
    o.rowZeroAutofocus = true;
    o.keyErrorLog = true;
    o.keyPrefix.clear();
    o.lastCardOpensRow = true;
    // Pushed above the dashboard the page has nothing to do with the side menu.
    o.clearOnSlider = !isFromHome;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::searchResults()
{
    PosterRowBrowserOptions o;
    o.holdOnLastRow = true;
    o.holdPagesByTrigger = true;
    o.cardKind = PosterCardKind::Movie;
    o.cardWidth = CardWidthRule::Tab;
    o.titleOpener = TitleOpener::ByType;
    o.clickSelection = ClickSelection::Full;
    o.gapsAboveList = 1;
    o.upOnFirstRowSelects = true;
    o.leftPassesOn = true;
    o.clearOnLeavingFirstColumn = true;
    o.hoverKeepsCurrentRow = true;
    o.currentRowDivisor = 5.5;
    o.otherRowDivisor = 6.4;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::bookmarks()
{
    PosterRowBrowserOptions o = moviesTab();
    o.refreshDelayMs = 0;
    o.holdOnLastRow = true;
    o.firstCardPreselect = true;
    o.titleOpener = TitleOpener::ByType;
    o.clickSelection = ClickSelection::None;
    o.gapsAboveList = 0;
    o.nextPageAfterRefresh = false;
    o.holdAsksNextPage = false;
    o.clearDetailOnClick = true;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::recentHistory()
{
    PosterRowBrowserOptions o = bookmarks();
    // Up on the first row goes to the controls above the rows; the strip there refreshes.
    o.refreshOnUp = false;
    o.refreshIndicator = true;
    o.refreshDelayMs = 2000;
    o.firstCardPreselect = false;
    o.cardWidth = CardWidthRule::Wide;
    o.clickSelection = ClickSelection::Full;
    return o;
}
