/*
 * Shows one movie's detail page and keeps it in step with the movie store: every store change and
 * every resize discards the body and builds it again from what the store holds. viewFor picks a
 * loading view, an error view or the content by comparing the store's record with the id the page
 * asks for (m_currentId) and the id it shows (m_shownId), so a suggestion can load in place while
 * the old movie stays on screen. Around each rebuild the page carries over the focused element by
 * its selection key, the scroll positions and the highlight. When the page is not visible, the
 * focus waits in m_pendingFocus until showEvent. Buttons, chips, cast tiles and suggestions open
 * further pages through the Navigator, and the category and cast listings are handed a reload
 * callback.
 */
#include "screens/movie/movie_detail.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/detail_replies.h"
#include "provider/mov_details_provider.h"
#include "routes/navigator.h"
#include "screens/movie/movie_detail_parts.h"
#include "screens/movie/movies_by_cast_ui.h"
#include "screens/movie/movies_tags_by_detail_cate.h"
#include "screens/movie/video_stream_link_select.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/key_selection.h"
#include "screens/title/details_panel.h"
#include "screens/title/flow_layout.h"
#include "screens/title/title_header.h"
#include "screens/title/title_page.h"
#include "screens/title/title_buttons.h"
#include "utils/app_colors.h"
#include "utils/extension.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "utils/widgets/toast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const kKeyProperty = KeySelection::kProperty;
using KeySelection::focusedKey;
using KeySelection::withKey;

// Decimal text of an id, or empty text when the record has none; viewFor never counts an empty id
// as a match.
QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

// The first element whose key has the same kind as `key` ("...sug", "...cat", "cast:...").
QWidget *firstWithSuffix(QWidget *root, const QString &key)
{
    // kindOf: "cast:3" gives "cast:", "57sug" gives "sug", "12cat" gives "cat"; "watch", "backbtn"
    // and "review_detail" give empty text, so a lost button key finds no substitute here.
    const auto kindOf = [](const QString &k) {
        if (k.startsWith(QLatin1String("cast:")))
            return QStringLiteral("cast:");
        if (k.endsWith(QLatin1String("sug")) || k.endsWith(QLatin1String("cat")))
            return k.right(3);
        return QString();
    };
    const QString kind = kindOf(key);
    if (kind.isEmpty())
        return nullptr;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QString own = w->property(kKeyProperty).toString();
        // Only elements that can take the focus count, so a keyed widget with NoFocus is passed
        // over.
        if (!own.isEmpty() && kindOf(own) == kind && w->focusPolicy() != Qt::NoFocus)
            return w;
    }
    return nullptr;
}

} // namespace

MovieDetail::MovieDetail(AppStores &stores, std::optional<QString> movieId, QWidget *parent)
    : QWidget(parent), m_stores(stores), m_movieId(std::move(movieId))
{
    setObjectName(QStringLiteral("MovieDetail"));
    TitlePage::dressWithColumn(this, AppColors::darkGrey);

    // Opened without a movie id, the page asks the store for "0".
    m_currentId = m_movieId.value_or(QStringLiteral("0"));
    MovDetailsProvider &store = m_stores.get<MovDetailsProvider>();
    // Connected before the requests below, so a change the store reports at once still rebuilds
    // the page.
    connect(&store, &Store::changed, this, &MovieDetail::storeChanged);
    store.getDevicesData();
    store.getMovieDetail(m_currentId);
    // Until any focus arrives, the highlight rests on Watch.
    m_key = QStringLiteral("watch");
    store.getMoviesYouMayLike(m_currentId);
    // Each focus move inside the page makes the focused element's key the selection and repaints
    // the highlight.
    KeySelection::followFocus(this, [this](const QString &key) {
        m_key = key;
        applyHighlight();
    });
    // The first build shows the loading view unless the store already holds this id.
    rebuild();
}

MovieDetail::~MovieDetail()
{
    // m_details is a QPointer, so it is non-null only while the Reviews panel still exists; it is
    // taken off the navigator so it does not outlive the page there.
    if (m_details) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->remove(m_details);
    }
}

bool MovieDetail::isLoading() const
{
    return m_view == View::Loading;
}

bool MovieDetail::showsError() const
{
    return m_view == View::Failed;
}

MovieDetail::View MovieDetail::viewFor() const
{
    const MovDetailsProvider &store = m_stores.get<MovDetailsProvider>();
    const std::optional<MovieDetailModel> &detail = store.movieDetail();
    // holds(id) is true only when the store's record carries exactly this id, so a cleared
    // m_shownId never keeps content on screen.
    const auto holds = [&](const QString &id) {
        return !id.isEmpty() && detail && detail->data && idText(detail->data->id) == id;
    };
    if (holds(m_currentId))
        return View::Content;
    // An id that is no whole number is never asked for: nothing will come.
    if (!DetailReplies::isWholeNumber(m_currentId))
        return View::Failed;
    // While a suggestion loads in place, or when its load failed, the movie shown stays.
    if (holds(m_shownId))
        return View::Content;
    // Only a failed load of the current id shows the error; a failure recorded for another id
    // keeps the page loading.
    if (store.detailLoadFailed() && store.detailAskedId() == m_currentId)
        return View::Failed;
    return View::Loading;
}

const MovieInfo *MovieDetail::shownRecord() const
{
    // The pointer goes into the store's record and lasts only until the store changes; during a
    // suggestion load it is the previous movie, not m_currentId.
    if (m_view != View::Content)
        return nullptr;
    const std::optional<MovieDetailModel> &detail = m_stores.get<MovDetailsProvider>().movieDetail();
    return detail && detail->data ? &*detail->data : nullptr;
}

void MovieDetail::storeChanged()
{
    rebuild();
}

void MovieDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The element that asked for the focus while the page was not shown yet takes it now,
    // unless something of the page holds it already.
    const QPointer<MovieDetail> self(this);
    // Deferred one turn of the event loop so that anything that sets the focus while the page is
    // shown runs first; the check then sees where the focus landed, and the QPointer drops the
    // call if the page is gone.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_pendingFocus || !self->isVisible())
            return;
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !self->isAncestorOf(focus))
            self->m_pendingFocus->setFocus(Qt::OtherFocusReason);
    });
}

void MovieDetail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes come from the width (the action row is half of it, the suggestion row's height a
    // fraction of it), so a resize rebuilds everything.
    rebuild();
}

void MovieDetail::rebuild()
{
    // The element that held the focus keeps it across a rebuild of the content; coming from the
    // loading view, the content starts afresh (the Watch button takes the focus).
    // Rebuilt while a page above covers it, the element that had the focus last (its key) is
    // the one that gets it back.
    const QString focusedNow = focusedKey(this);
    // Example: the member is on "57sug" when the store changes, so focusedNow is "57sug" and that
    // element is looked for again below; coming from the loading or error view, keepFocus is
    // empty.
    const QString keepFocus = m_view == View::Content ? (focusedNow.isEmpty() ? m_key : focusedNow) : QString();
    const int pageScroll = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    // The old body goes away before the new one is built; its page scroll and the horizontal rows'
    // scrolls are kept and put back at the end. m_scroll and m_backdrop pointed into it, so they
    // are reset.
    const QHash<QString, int> rowScrolls = TitlePage::discardBody(m_body);
    m_scroll = nullptr;
    m_backdrop = nullptr;

    m_view = viewFor();
    if (m_view == View::Content) {
        const MovieInfo *movie = shownRecord();
        // Recording the shown id is what lets viewFor keep this movie on screen while a suggestion
        // loads.
        m_shownId = idText(movie->id);
        buildContent(*movie);
    } else {
        buildLoading(m_view == View::Failed);
    }
    layout()->addWidget(m_body);
    m_body->show();
    applyHighlight();

    QWidget *focus = withKey(m_body, keepFocus);
    if (!focus && !keepFocus.isEmpty()) {
        // Its element is gone (a suggestion row of another movie): the focus stays in its band.
        focus = firstWithSuffix(m_body, keepFocus);
        if (!focus)
            focus = withKey(m_body, QStringLiteral("backbtn"));
    }
    // m_watchFocused makes this happen once per page: after a reload through the loading view,
    // Watch does not take the focus again, and the navigator's default focus covers that case.
    if (!focus && m_view == View::Content && !m_watchFocused) {
        // The Watch button asks for the focus when it is first shown. Without it nothing is
        // highlighted until the user moves, but the keys still need a control to land on.
        m_watchFocused = true;
        focus = withKey(m_body, QStringLiteral("watch"));
        if (!focus)
            focus = withKey(m_body, QStringLiteral("backbtn"));
    }
    if (!focus && m_view != View::Content)
        focus = withKey(m_body, QStringLiteral("backbtn"));
    // Kept for showEvent, which hands over the focus once the page is visible.
    m_pendingFocus = focus;
    // Where the focus goes when the page is on top again and nothing of it holds the focus.
    QWidget *fallback = withKey(m_body, m_view == View::Content && withKey(m_body, QStringLiteral("watch"))
                                            ? QStringLiteral("watch")
                                            : QStringLiteral("backbtn"));
    Navigator::setDefaultFocus(this, focus ? focus : fallback);
    // An invisible page must not take the focus now; showEvent does it later.
    if (focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    // Scrolls are put back only for content; the loading view has no scroll area, and m_scroll
    // stays null there.
    if (m_view == View::Content)
        TitlePage::restoreScrolls(this, m_scroll, pageScroll, rowScrolls);
}

void MovieDetail::buildLoading(bool failed)
{
    m_body = new QWidget(this);
    m_body->setObjectName(failed ? QStringLiteral("loadFailed") : QStringLiteral("loadingView"));
    auto *column = new QVBoxLayout(m_body);
    // The top margin is 3% of the page height: 720 px gives qRound(21.6) = 22.
    column->setContentsMargins(16, qRound(height() * 0.03), 16, 16);
    auto *back = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, m_body);
    back->setProperty(kKeyProperty, QStringLiteral("backbtn"));
    MovieDetailParts::wireBack(back, this, [this](const QString &key) { setKey(key); }, [this] { closePage(); });
    column->addWidget(back, 0, Qt::AlignLeft);
    if (failed) {
        const QString message = m_stores.get<MovDetailsProvider>().detailFailureMessage();
        auto *error = new QLabel(message.isEmpty() ? QStringLiteral("This movie could not be loaded.") : message, m_body);
        error->setObjectName(QStringLiteral("errorText"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        error->setFont(Themes::current().textTheme.titleMedium.font);
        QPalette pal = error->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        error->setPalette(pal);
        // A stretch of 1 above the message and 2 below places it a third of the way down the free
        // space; without an error, the stretch alone pushes the back button to the top.
        column->addStretch(1);
        column->addWidget(error);
    }
    column->addStretch(2);
}

void MovieDetail::buildContent(const MovieInfo &movie)
{
    const int w = width();
    // TitlePage::frame builds the shared skeleton (backdrop from the poster, scroll area, column)
    // with the back button wired to setKey and closePage; the members are pointed into it.
    const TitlePage::Frame frame =
        TitlePage::frame(this, AppColors::darkGrey, movie.poster.value_or(QString()),
                         [this](const QString &key) { setKey(key); }, [this] { closePage(); });
    m_body = frame.body;
    m_backdrop = frame.backdrop;
    m_scroll = frame.scroll;
    QWidget *content = frame.content;
    QVBoxLayout *column = frame.column;

    TitleHeader *header = MovieDetailParts::header(movie, w, content);
    for (const Categories &category : movie.categories.value_or(RecordList<Categories>()))
        header->chips()->addWidget(buildChip(category, header));
    column->addWidget(header);
    column->addSpacing(16);
    column->addWidget(buildActions(movie, content), 0, Qt::AlignLeft);
    column->addSpacing(20);
    // A movie whose cast list is absent or empty gets no cast section at all.
    if (movie.casts && !movie.casts->isEmpty())
        column->addWidget(buildCasts(*movie.casts, content));
    TitlePage::finish(frame, buildSuggestions(content));
}

QWidget *MovieDetail::buildChip(const Categories &category, QWidget *parent)
{
    // The key is "<id>cat", for example "12cat"; a category without an id gets just "cat". The
    // name stays optional so openCategory can tell a missing name from an empty one.
    const QString key = idText(category.id) + QStringLiteral("cat");
    return MovieDetailParts::chip(category.name.value_or(QString()), key, parent, {
        .setKey = [this](const QString &k) { setKey(k); },
        .activate = [this, id = category.id, name = std::optional<QString>(category.name)] { openCategory(id, name); },
    });
}

QWidget *MovieDetail::buildActions(const MovieInfo &movie, QWidget *parent)
{
    MovieDetailParts::Actions actions;
    // Watch is offered only when watchAllowed says so; the bookmark counts as set only when
    // isBookmark is exactly 1.
    actions.watch = watchAllowed();
    actions.bookmarked = movie.isBookmark == 1;
    actions.setKey = [this](const QString &key) { setKey(key); };
    actions.onWatch = [this] { openLinks(); };
    actions.onReviews = [this] { openDetails(); };
    actions.onBookmark = [this] { toggleBookmark(); };
    return MovieDetailParts::actions(actions, width(), parent);
}

QWidget *MovieDetail::buildCasts(const RecordList<Casts> &casts, QWidget *parent)
{
    return MovieDetailParts::casts(casts, parent, [this](const QString &k) { setKey(k); },
                                   [this](const QString &name) { openCast(name); });
}

QWidget *MovieDetail::buildSuggestions(QWidget *parent)
{
    return MovieDetailParts::suggestions(m_stores.get<MovDetailsProvider>().suggestedMovies(), width(), parent,
                                         [this](const QString &k) { setKey(k); },
                                         [this](qint64 id) { loadSuggestion(id); });
}

void MovieDetail::setKey(const QString &key)
{
    // A key that is already the selection skips the walk over every widget of the body.
    if (m_key == key)
        return;
    m_key = key;
    applyHighlight();
}

void MovieDetail::applyHighlight()
{
    // m_body is null until the first rebuild.
    if (m_body)
        MovieDetailParts::highlight(m_body, m_key);
}

bool MovieDetail::watchAllowed() const
{
    const SharedPreferencesUtil &prefs = SharedPreferencesUtil::instance();
    const QVariant kyiMal = prefs.getValue(QStringLiteral("kyiMal"));
    // An unset preference counts as on; Watch also needs a non-empty token, and without it the
    // action row leaves a gap where Watch would be.
    const bool watchOn = !kyiMal.isValid() || kyiMal.toBool();
    return watchOn && !prefs.getValue(QStringLiteral("token")).toString().isEmpty();
}

void MovieDetail::keyPressEvent(QKeyEvent *event)
{
    // Escape and the remote's Back key both close the page; the event is accepted so it goes no
    // further.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        closePage();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MovieDetail::closePage()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}

void MovieDetail::openLinks()
{
    // Only the links of the movie this page asked for, never of another one left in the store.
    const MovieInfo *movie = shownRecord();
    Navigator *navigator = Navigator::of(this);
    // While a suggestion loads, the shown record is still the old movie and its id differs from
    // m_currentId, so Watch does nothing until the new detail arrives.
    if (!movie || idText(movie->id) != m_currentId || !navigator)
        return;
    navigator->push(new VideoStreamLinkSelect(m_stores, *movie));
}

void MovieDetail::openDetails()
{
    const MovieInfo *movie = shownRecord();
    Navigator *navigator = Navigator::of(this);
    // m_details is set while a panel is open, so a second press does not stack another one.
    if (!movie || !navigator || m_details)
        return;
    QStringList tags;
    for (const Tags &tag : movie->tags.value_or(RecordList<Tags>()))
        tags << tag.name.value_or(QString());
    // A movie with no tag list passes none, which differs from a movie with an empty list;
    // formatWithComma receives either case as it is.
    const std::optional<QStringList> tagNames = movie->tags ? std::optional<QStringList>(tags) : std::nullopt;
    auto *panel = new DetailsPanel(movie->overview.value_or(QString()),
                                   m_stores.get<MovDetailsProvider>().getDirectorList().value_or(QString()),
                                   StringList::formatWithComma(tagNames).value_or(QString()));
    m_details = panel;
    panel->setOnClose([this, navigator, panel](DetailsPanel::ClosedBy by) {
        navigator->remove(panel);
        QString next;
        // Leaving the panel with Left lands on Watch and with Right on Bookmark; any other way of
        // closing leaves the focus to the navigator.
        if (by == DetailsPanel::ClosedBy::Left)
            next = QStringLiteral("watch");
        else if (by == DetailsPanel::ClosedBy::Right)
            next = QStringLiteral("bookmark");
        if (next.isEmpty())
            return;
        const QPointer<MovieDetail> self(this);
        // After the navigator has handed the focus back to the page.
        QTimer::singleShot(0, this, [self, next] {
            if (!self)
                return;
            // If Watch is not shown, nothing takes the focus here.
            if (QWidget *target = withKey(self->m_body, next)) {
                target->setFocus(Qt::OtherFocusReason);
                self->setKey(next);
            }
        });
    });
    navigator->showDialog(panel);
    panel->setFocus(Qt::OtherFocusReason);
}

QString MovieDetail::cannotBookmarkText()
{
    return QStringLiteral("This title cannot be bookmarked.");
}

void MovieDetail::toggleBookmark()
{
    const MovieInfo *movie = shownRecord();
    if (!movie)
        return;
    const std::optional<ProfileData> &profile = m_stores.get<AppProvider>().profileData();
    // Without a profile id, the member id is empty text.
    const QString memberId = profile && profile->id ? QString::number(*profile->id) : QString();
    const QString type = movie->type.value_or(QString());
    // A type the store does not know is refused with a toast, and no request is made.
    if (!MovDetailsProvider::isKnownPostType(type)) {
        Toast::show(this, cannotBookmarkText());
        return;
    }
    // The current state goes along as an int, with the bookmark id, which is 0 when the record has
    // none.
    m_stores.get<MovDetailsProvider>().bookMark(memberId, idText(movie->id), type,
                                                int(movie->isBookmark.value_or(0)), movie->bookmarkId.value_or(0));
}

void MovieDetail::openCategory(std::optional<qint64> id, const std::optional<QString> &name)
{
    // A category without a name passes none: the listing then names itself by the id.
    const ArgumentMap arguments{{QStringLiteral("title"), name}, {QStringLiteral("category"), idText(id)}};
    // The listing is given reload(true): the shown id and the store's record are cleared first, so
    // the loading view appears until the detail is fetched again.
    TitlePage::pushAbove(
        this, [&] { return new MoviesTagsByDetailCate(m_stores, arguments); }, [this] { reload(true); });
}

void MovieDetail::openCast(const QString &name)
{
    // The cast listing is given reload(false): the content stays up while the detail is fetched
    // again.
    TitlePage::pushAbove(
        this, [&] { return new MoviesByCastUI(m_stores, ArgumentMap{{QStringLiteral("castName"), name}}); },
        [this] { reload(false); });
}

void MovieDetail::loadSuggestion(qint64 id)
{
    // The suggestion becomes this page's movie: its own suggestions follow, and every later
    // reload brings it back, not the movie the page was opened with.
    m_currentId = QString::number(id);
    MovDetailsProvider &store = m_stores.get<MovDetailsProvider>();
    store.getMovieDetail(m_currentId);
    store.getMoviesYouMayLike(m_currentId);
}

void MovieDetail::reload(bool clearFirst)
{
    MovDetailsProvider &store = m_stores.get<MovDetailsProvider>();
    if (clearFirst) {
        // Clearing both the shown id and the store's record takes viewFor past both content cases,
        // so the page shows loading, or the error, until the reply.
        m_shownId.clear();
        store.updateMovieDetail(std::nullopt);
    }
    store.getMovieDetail(m_currentId);
}
