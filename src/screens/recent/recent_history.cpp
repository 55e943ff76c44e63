/*
 * Builds the watch-history page on PosterRowBrowser: the rows come from BookMarkProvider's recent
 * list, and activating a card opens a choice dialog instead of the title. A control block holding
 * the refresh strip and the Delete all button sits above the rows. The controller's selection key
 * decides whether the button is drawn selected. Changes of AppProvider or BookMarkProvider
 * schedule a check that gives the button the focus while the history is empty. Deletions go to
 * BookMarkProvider, and opening a title pushes a detail page onto the Navigator.
 */
#include "screens/recent/recent_history.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/bookmark_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/movie/movie_detail.h"
#include "screens/recent/choice_dialog.h"
#include "screens/recent/recent_controls.h"
#include "utils/dialogs.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The controller's selection key that marks the Delete all button as selected; under any other key
// the button is drawn plain.
const QString kClearKey = QStringLiteral("clearBtn");

// Ties the row source to the bookmark store: the first page reloads the store and returns its
// rows, later pages ask the store to load more, and activating a card calls back into the page.
PosterRowSource watchedTitles(AppStores &stores, RecentHistory *page)
{
    BookMarkProvider *store = &stores.get<BookMarkProvider>();
    PosterRowSource source;
    source.store = store;
    // The store keeps one history list for its whole life and empties it on every reload.
    source.firstPage = [store] {
        store->getRecentList();
        return store->recentRows();
    };
    // The current list is not passed on, because loadMoreRecent takes no argument.
    source.nextPage = [store](const PosterRowSource::RowListPtr &) { store->loadMoreRecent(); };
    // A card asks what to do rather than opening its title.
    source.activate = [page](const MovieInfo &item) { page->onClickDetails(item); };
    return source;
}

// Gives empty text when the id is absent; it is used both for history entry ids and for title ids.
QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

} // namespace

RecentHistory::RecentHistory(AppStores &stores, QWidget *parent)
    : PosterRowBrowser(stores, watchedTitles(stores, this), PosterRowBrowserOptions::recentHistory(), parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("RecentHistory"));
    buildControls();
    // Deferred to the next event-loop turn, so the check runs only after the current change
    // notification has finished being handled.
    const auto later = [this] { QTimer::singleShot(0, this, &RecentHistory::takeFocusWhileEmpty); };
    connect(&stores.get<AppProvider>(), &Store::changed, this, later);
    connect(&stores.get<BookMarkProvider>(), &Store::changed, this, later);
}

void RecentHistory::takeFocusWhileEmpty()
{
    AppProvider &app = m_stores.get<AppProvider>();
    // Acts only while the app expects UI focus, at least one page has loaded, no row exists and
    // the page is shown; without the page check, a list still loading its first page would take
    // the focus too early.
    if (app.focusType() != FocusSelectType::UI || rowCount() > 0 || !list() || list()->pagesLoaded() == 0
        || !isVisible())
        return;
    m_deleteAll->setFocus(Qt::OtherFocusReason);
    // Setting IDLE makes later runs of this check return early, since the check needs the UI focus
    // type.
    app.updateFocus(FocusSelectType::IDLE);
}

void RecentHistory::keyPressEvent(QKeyEvent *event)
{
    // Left on the controls above the rows goes back to the side menu, as Left on a first card.
    QWidget *focus = window() ? window()->focusWidget() : nullptr;
    // Only a plain Left counts (the keypad modifier is allowed), and only when the focused widget
    // lies inside the control block.
    if (event->key() == Qt::Key_Left && !(event->modifiers() & ~Qt::KeypadModifier) && focus
        && m_controls->isAncestorOf(focus)) {
        event->accept();
        m_stores.get<AppProvider>().updateFocus(FocusSelectType::SLIDER, controller().currentRow());
        return;
    }
    PosterRowBrowser::keyPressEvent(event);
}

void RecentHistory::buildControls()
{
    auto *block = new QWidget(this);
    m_controls = block;
    block->setObjectName(QStringLiteral("historyControls"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_strip = new RefreshStrip(block);
    // Refreshing shows the base page's pull-to-refresh widget when there is one; otherwise the key
    // has no visible effect.
    m_strip->onRefresh = [this] {
        if (PullToRefresh *pull = pullToRefresh())
            pull->show();
    };
    // Entering or leaving the strip clears the selection key, so the button is drawn plain while
    // the strip has the focus.
    m_strip->onFocusChange = [this] { controller().selectControl(QString()); };
    column->addWidget(m_strip, 0, Qt::AlignHCenter);

    m_button = new DeleteAllButton;
    m_deleteAll = new RemoteFocusContainer(m_button, block);
    m_deleteAll->setObjectName(QStringLiteral("deleteAllContainer"));
    // Activation and a click both go to deleteAll, which first asks for confirmation.
    m_deleteAll->setOnActivate([this] { deleteAll(); });
    // Every key release while it holds the focus reports it, as the pointer entering does;
    // the pointer leaving changes nothing.
    m_deleteAll->setOnFocus([this](bool) { controller().selectControl(kClearKey); });
    m_button->onHover = [this] { controller().selectControl(kClearKey); };
    m_button->onClick = [this] { deleteAll(); };
    auto *right = new QHBoxLayout;
    right->setContentsMargins(0, 0, 8, 0);
    right->addStretch(1);
    right->addWidget(m_deleteAll);
    column->addLayout(right);

    // The strip and the container are listed as the block's focus stops, the strip first.
    insertAboveList(block, {m_strip, m_deleteAll});
    // Every selection change recomputes the button's look from the key, so the highlight always
    // follows the controller.
    connect(&controller(), &PosterRowController::selectionChanged, this,
            [this] { m_button->setSelected(controller().selectionKey() == kClearKey); });
}

void RecentHistory::deleteAll()
{
    // The QPointer drops the answer if the page is deleted while the dialog is open.
    QPointer<RecentHistory> self(this);
    showOptionalDialog(this, [self](const std::optional<QString> &answer) {
        // Only the answer "ok" deletes; no answer, or any other answer, leaves the history as it
        // is.
        if (self && answer == QLatin1String("ok"))
            self->m_stores.get<BookMarkProvider>().deleteAllRecent();
    });
}

void RecentHistory::onClickDetails(const MovieInfo &item)
{
    QPointer<RecentHistory> self(this);
    // The item is copied into the callback, so the choice acts on the card as it was when it was
    // activated.
    showChoiceDialog(this, [self, item](const std::optional<QString> &choice) {
        if (!self || !choice)
            return;
        if (*choice == QLatin1String("detail")) {
            self->openDetail(item);
        } else if (*choice == QLatin1String("delete")) {
            // An entry the server sent without its id cannot be named: the store sends nothing.
            self->m_stores.get<BookMarkProvider>().deleteWithId(idText(item.recentId));
            self->controller().selectControl(QString());
        }
    });
}

void RecentHistory::openDetail(const MovieInfo &item)
{
    QWidget *page = nullptr;
    // A missing type counts as not a movie, so the title takes the series path.
    if (item.type.value_or(QString()) == QLatin1String("movie")) {
        HomeCommon::clearMovieDetail(m_stores);
        // A title without an id opens MovieDetail with nullopt rather than with empty text.
        page = new MovieDetail(m_stores, item.id ? std::optional<QString>(QString::number(*item.id)) : std::nullopt);
    } else {
        m_stores.get<MovieProvider>().updateSerieDetail();
        // Series titles open HomeOpeners' series selection; a missing id gives it empty text.
        page = HomeOpeners::serieSelection(m_stores, idText(item.id));
    }
    // Without a Navigator above this page, the new page is deleted rather than left without an
    // owner.
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        delete page;
}
