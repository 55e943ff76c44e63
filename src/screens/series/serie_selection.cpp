/*
 * Builds a series' title page from the series detail store: a header with category chips, Reviews
 * and Bookmark buttons, a chip per season, casts and suggestions, or a waiting view while loading
 * or after a failure. The constructor empties the store and sends its requests on the next
 * event-loop turn; after that every store change runs `rebuild`, or marks the page dirty while it
 * is hidden. `rebuild` replaces the whole body. It carries the focused selection key and the
 * scroll offsets across, and stores them in `m_resumeKey` and `m_resumeScroll` while a reload
 * shows the waiting view. Seasons, categories and casts open pages above that reload the series
 * when they return, and a suggestion replaces `m_currentId`. `m_key` is the single highlighted
 * element, shared with the tag chips of the details dialog.
 */
#include "screens/series/serie_selection.h"
#include "screens/series/series_tag_chips.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/detail_replies.h"
#include "provider/series_detail_provider.h"
#include "routes/navigator.h"
#include "screens/gener/series_by_tags.h"
#include "screens/movie/movie_detail_parts.h"
#include "screens/series/serie_deatail.h"
#include "screens/series/serie_selection_parts.h"
#include "screens/series/series_by_casts.h"
#include "screens/series/series_tag_by_cate.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/details_panel.h"
#include "screens/title/flow_layout.h"
#include "screens/title/key_selection.h"
#include "screens/title/title_buttons.h"
#include "screens/title/title_header.h"
#include "screens/title/title_page.h"
#include "utils/app_colors.h"
#include "utils/extension.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/scroll_bar_animator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

const char *const kKeyProperty = KeySelection::kProperty;
using KeySelection::focusedKey;
using KeySelection::withKey;

constexpr char32_t kInfo = 0xF05A;
constexpr char32_t kBookmark = 0xF02E;

QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}


} // namespace

SerieSelection::SerieSelection(AppStores &stores, std::optional<QString> seriesId, QWidget *parent)
    : QWidget(parent), m_stores(stores), m_seriesId(std::move(seriesId))
{
    setObjectName(QStringLiteral("SerieSelection"));
    TitlePage::dressWithColumn(this, AppColors::background);

    // With no id, `m_currentId` is empty, which is not a whole number, so the page goes straight
    // to the failed view and sends nothing.
    m_currentId = m_seriesId.value_or(QString());
    // "title" is the starting key; `rebuild` never restores the focus to it.
    m_key = QStringLiteral("title");
    KeySelection::followFocus(this, [this](const QString &key) {
        m_key = key;
        applyHighlight();
    });
    SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    // Whatever series the store held is not this one: the spinner shows until it arrives. An
    // opener that emptied it already is not told twice.
    if (store.seriesDetail() || store.detailLoadFailed())
        store.updateSerieDetail(std::nullopt);
    // As on the season page, a hidden page defers its rebuild to `showEvent`.
    connect(&store, &Store::changed, this, [this] {
        if (isVisible())
            rebuild();
        else
            m_dirty = true;
    });
    rebuild();
    // The requests go out once the page is on the stack, so a failure shows on this page.
    const QPointer<SerieSelection> self(this);
    // The `QPointer` covers a page deleted before the timer fires, and an id that is not a whole
    // number sends no request.
    QTimer::singleShot(0, this, [self] {
        if (!self || !DetailReplies::isWholeNumber(self->m_currentId))
            return;
        SeriesDetailProvider &store = self->m_stores.get<SeriesDetailProvider>();
        store.getSeriesWithId(self->m_currentId);
        // The series and its suggestions are asked for separately; the suggestions appear only as
        // part of the content view.
        store.getSeriesYouMayLike(self->m_currentId);
    });
}

SerieSelection::~SerieSelection()
{
    // The details dialog is created without a parent and shown by the navigator, so it is removed
    // explicitly when the page goes.
    if (m_details) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->remove(m_details);
    }
}

bool SerieSelection::isLoading() const
{
    return m_view == View::Loading;
}

bool SerieSelection::showsError() const
{
    return m_view == View::Failed;
}

int SerieSelection::pageScrollOffset() const
{
    // The offset is 0 while the waiting view is shown, because there is no scroll area then.
    return m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
}

SerieSelection::View SerieSelection::viewFor() const
{
    // An id that is no whole number is never asked for: nothing will come.
    if (!DetailReplies::isWholeNumber(m_currentId))
        return View::Failed;
    const SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    const std::optional<SeriesModel> &detail = store.seriesDetail();
    // The held series counts only if its id matches, so a series loaded by another page on top
    // does not show here. For example, with `m_currentId` "42" and id 7 held, the view is Loading
    // or Failed.
    if (detail && detail->data && idText(detail->data->id) == m_currentId)
        return View::Content;
    // A failure counts only if it was for this page's id.
    if (store.detailLoadFailed() && store.detailAskedId() == m_currentId)
        return View::Failed;
    return View::Loading;
}

const Data *SerieSelection::shownSeries() const
{
    // Callers rely on the null result outside the content view and return early.
    if (m_view != View::Content)
        return nullptr;
    const std::optional<SeriesModel> &detail = m_stores.get<SeriesDetailProvider>().seriesDetail();
    return detail && detail->data ? &*detail->data : nullptr;
}

void SerieSelection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_dirty, false))
        rebuild();
    // Another series page above this one may have asked for its own series meanwhile.
    SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    // If this page waits for "42" while a page above last asked for "9", it asks for "42" again.
    // An empty asked id means nothing has been asked yet, and the constructor's timer will ask.
    if (m_view == View::Loading && store.detailAskedId() != m_currentId && !store.detailAskedId().isEmpty())
        reload();
    KeySelection::focusAfterShow(this, m_pendingFocus);
}

void SerieSelection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void SerieSelection::rebuild()
{
    // The element that held the focus keeps it across a rebuild, and across a reload too: the
    // season chip that opened a season has it again once the series is back.
    QString keepFocus = m_view == View::Content ? focusedKey(this) : m_resumeKey;
    // Before it is shown, the element that asked for the focus; covered by a page it opened,
    // the page holds no focus and its selection names the element.
    if (keepFocus.isEmpty() && m_pendingFocus && !isAncestorOf(QApplication::focusWidget()) && viewFor() == m_view)
        keepFocus = m_pendingFocus->property(kKeyProperty).toString();
    // The selected key is the last fallback, for example while a page above holds the focus.
    if (keepFocus.isEmpty() && m_view == View::Content && m_key != QLatin1String("title"))
        keepFocus = m_key;
    // Coming from the waiting view, there is no scroll area, so the offset saved before the reload
    // is used.
    int pageScroll = m_scroll ? m_scroll->verticalScrollBar()->value() : m_resumeScroll;
    // The old body's row offsets are returned by `discardBody` and handed to `restoreScrolls`
    // below.
    const QHash<QString, int> rowScrolls = TitlePage::discardBody(m_body);
    m_scroll = nullptr;
    m_scroller = nullptr;

    const View previous = m_view;
    m_view = viewFor();
    if (m_view == View::Content) {
        m_resumeKey.clear();
        m_resumeScroll = 0;
        buildContent(*shownSeries());
    } else {
        // Only the step from content to waiting saves the key and offset; waiting to waiting keeps
        // the saved values. For example, chip "s12" focused at offset 340 gives `m_resumeKey`
        // "s12" and `m_resumeScroll` 340, both restored when the content returns.
        if (previous == View::Content) {
            m_resumeKey = keepFocus;
            m_resumeScroll = pageScroll;
        }
        // The waiting view has none of the content's keys, so its focus falls to the back button
        // below.
        keepFocus.clear();
        buildWaiting(m_view == View::Failed);
    }
    layout()->addWidget(m_body);
    m_body->show();
    applyHighlight();

    QWidget *back = withKey(m_body, QStringLiteral("backbtn"));
    QWidget *firstSeason = m_body->findChild<SeasonChip *>();
    QWidget *focus = withKey(m_body, keepFocus);
    if (!focus && m_view == View::Content && !m_firstSeasonFocused) {
        // The first season asks for the focus when the content is first shown. Without seasons
        // nothing is highlighted until the user moves, but the keys need a control to land on.
        m_firstSeasonFocused = true;
        focus = firstSeason ? firstSeason : back;
    }
    // This fallback covers a kept key whose element is gone, and the waiting view. The waiting
    // view has no season chips, so it focuses its back button.
    if (!focus && (!keepFocus.isEmpty() || m_view != View::Content))
        focus = firstSeason ? firstSeason : back;
    // Asked for while the page is not shown: taken when it is.
    m_pendingFocus = focus && !isVisible() ? focus : nullptr;
    // Back on top after a page above closed, the element that had the focus gets it again.
    Navigator::setDefaultFocus(this, focus ? focus : firstSeason ? firstSeason : back);
    if (focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    if (m_view == View::Content) {
        m_scrollTarget = pageScroll;
        TitlePage::restoreScrolls(this, m_scroll, pageScroll, rowScrolls);
    }
}

void SerieSelection::buildWaiting(bool failed)
{
    const QString message = m_stores.get<SeriesDetailProvider>().detailFailureMessage();
    const SeriesParts::Waiting waiting = SeriesParts::waitingView(
        this, failed, message.isEmpty() ? QStringLiteral("This series could not be loaded.") : message);
    m_body = waiting.view;
    MovieDetailParts::wireBack(waiting.back, this, [this](const QString &key) { setKey(key); }, [this] { closePage(); });
}

void SerieSelection::buildContent(const Data &series)
{
    const int w = width();
    // Inside this lambda, `this->setKey` is needed because the local variable `setKey` hides the
    // member.
    const MovieDetailParts::SetKey setKey = [this](const QString &key) { this->setKey(key); };
    const TitlePage::Frame frame = TitlePage::frame(this, AppColors::background, series.poster.value_or(QString()),
                                                    setKey, [this] { closePage(); });
    m_body = frame.body;
    m_scroll = frame.scroll;
    // The animator moves the vertical bar toward a target value; `scrollPageBy` is what drives it.
    m_scroller = new ScrollBarAnimator(m_scroll->verticalScrollBar(), 300, m_scroll);
    QWidget *content = frame.content;
    QVBoxLayout *column = frame.column;
    SeriesParts::onKeys(frame.back, [this](QKeyEvent *event) {
        // Down on the back button scrolls the page; returning false leaves the key to its usual
        // handling as well.
        if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Down)
            scrollPageBy(100);
        return false;
    });

    TitleHeader::Facts facts{series.poster, series.title, std::nullopt, std::nullopt, series.year, series.rating};
    facts.showRuntime = false;
    auto *header = new TitleHeader(facts, content);
    header->setWindowWidth(w);
    for (const Categories &category : series.categories.value_or(RecordList<Categories>())) {
        // A category chip's key is its id followed by "cat", so id 5 gives "5cat".
        header->chips()->addWidget(MovieDetailParts::chip(category.name.value_or(QString()),
                                                          idText(category.id) + QStringLiteral("cat"), header,
                                                          {.setKey = setKey,
                                                           .activate = [this, id = category.id,
                                                                        name = category.name.value_or(QString())] {
                                                               openCategory(id, name);
                                                           }}));
    }
    column->addWidget(header);
    column->addSpacing(16);
    column->addWidget(buildActions(series, content), 0, Qt::AlignLeft);
    column->addSpacing(16);
    column->addWidget(buildSeasons(series, content));
    column->addSpacing(16);
    column->addWidget(MovieDetailParts::casts(series.casts.value_or(RecordList<Casts>()), content, setKey,
                                              [this](const QString &name) { openCast(name); }));
    TitlePage::finish(frame, MovieDetailParts::suggestions(m_stores.get<SeriesDetailProvider>().suggestedSeries(), w,
                                                           content, setKey, [this](qint64 id) { loadSuggestion(id); }));
}

QWidget *SerieSelection::buildActions(const Data &series, QWidget *parent)
{
    const int w = width();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("actions"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    const auto setKey = [this](const QString &key) { this->setKey(key); };

    auto *reviews = new ActionButton({kInfo, 14, 20, QStringLiteral("Reviews")}, box);
    reviews->setObjectName(QStringLiteral("reviewsButton"));
    reviews->setProperty(kKeyProperty, QStringLiteral("review_detail"));
    // Both buttons are 16 percent of the page width and 66 pixels high: a 1920-pixel page gives
    // 307 pixels.
    reviews->setFixedSize(qRound(w * 0.16), 66);
    auto *bookmark = new ActionButton({kBookmark, 20, 16, QStringLiteral("Bookmark"), 2, 8}, box);
    bookmark->setObjectName(QStringLiteral("bookmarkButton"));
    bookmark->setProperty(kKeyProperty, QStringLiteral("bookmark"));
    bookmark->setFixedSize(qRound(w * 0.16), 66);
    // The icon is red only when `isBookmark` is exactly 1.
    bookmark->setIconColor(series.isBookmark.value_or(0) == 1 ? QColor(0xF9, 0x00, 0x00) : QColor(Qt::white));

    KeySelection::follow(reviews, QStringLiteral("review_detail"), setKey);
    connect(reviews, &TitleControl::activated, this, &SerieSelection::openDetails);
    connect(reviews, &TitleControl::clicked, this, [this] {
        this->setKey(QStringLiteral("review_detail"));
        openDetails();
    });
    // Up and Down scroll the page as they are pressed; Left goes over to Bookmark, the button
    // on its right, as the remote's users have long been used to.
    SeriesParts::onKeys(reviews, [this, bookmark](QKeyEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Reviews reacts on key press, while Bookmark and the season chips scroll on key release.
        // Up moves 70 pixels and Down 100.
        if (event->key() == Qt::Key_Up)
            scrollPageBy(-70);
        else if (event->key() == Qt::Key_Down)
            scrollPageBy(100);
        else if (event->key() == Qt::Key_Left) {
            bookmark->setFocus(Qt::OtherFocusReason);
            // Returning true stops Left here, so it goes nowhere else.
            return true;
        }
        return false;
    });

    KeySelection::follow(bookmark, QStringLiteral("bookmark"), setKey);
    connect(bookmark, &TitleControl::activated, this, &SerieSelection::toggleBookmark);
    connect(bookmark, &TitleControl::clicked, this, [this] {
        this->setKey(QStringLiteral("bookmark"));
        qCInfo(lcTavlion).noquote() << "#callApi";
        toggleBookmark();
    });
    SeriesParts::onKeys(bookmark, [this](QKeyEvent *event) {
        if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_Up)
            scrollPageBy(-70);
        else if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_Down)
            scrollPageBy(100);
        return false;
    });
    row->addWidget(reviews);
    row->addWidget(bookmark);
    return box;
}

QWidget *SerieSelection::buildSeasons(const Data &series, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("seasons"));
    auto *flow = new FlowLayout(box, 10);
    for (const Seasons &season : series.seasons.value_or(QList<Seasons>())) {
        // A season's key is "s" followed by its id, for example "s12"; a season without an id
        // gives just "s".
        const QString key = QStringLiteral("s") + idText(season.id);
        auto *chip = new SeasonChip(QStringLiteral(" ") + season.name.value_or(QString()), box);
        chip->setProperty(kKeyProperty, key);
        KeySelection::follow(chip, key, [this](const QString &k) { setKey(k); });
        SeriesParts::onKeys(chip, [this](QKeyEvent *event) {
            if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_Up)
                scrollPageBy(-70);
            else if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_Down)
                scrollPageBy(100);
            return false;
        });
        // The season is captured by value, so opening it does not depend on the store's list
        // staying alive.
        connect(chip, &TitleControl::activated, this, [this, season] { openSeason(season); });
        connect(chip, &TitleControl::clicked, this, [this, key, season] {
            setKey(key);
            openSeason(season);
        });
        flow->addWidget(chip);
    }
    return box;
}

void SerieSelection::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    applyHighlight();
}

void SerieSelection::applyHighlight()
{
    if (m_body)
        MovieDetailParts::highlight(m_body, m_key);
    if (m_details) {
        // The tag chips live in the dialog, outside `m_body`, so they are found by object name and
        // highlighted separately.
        for (QWidget *w : m_details->findChildren<QWidget *>(QStringLiteral("tagChip")))
            static_cast<TagChip *>(w)->setHighlighted(w->property(kKeyProperty).toString() == m_key);
    }
}

void SerieSelection::scrollPageBy(int delta)
{
    if (!m_scroll || !m_scroller)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The target is clamped to the bar's range. At 950 of 1000, Down reaches 1000; at 30, Up
    // reaches 0.
    m_scrollTarget = qBound(0, bar->value() + delta, bar->maximum());
    m_scroller->scrollTo(m_scrollTarget);
}

void SerieSelection::keyPressEvent(QKeyEvent *event)
{
    // The back key closes the page and is consumed here.
    if (Navigator::isBackKey(event)) {
        event->accept();
        closePage();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SerieSelection::closePage()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}

void SerieSelection::openDetails()
{
    const Data *series = shownSeries();
    Navigator *navigator = Navigator::of(this);
    // At most one details dialog is open at a time, and only over content.
    if (!series || !navigator || m_details)
        return;
    auto *panel = new DetailsPanel(series->overview.value_or(QString()),
                                   StringList::formatWithComma(series->directors).value_or(QString()), QString());
    panel->setDownStep(90);
    if (!series->directors) {
        if (QWidget *directors = panel->findChild<QWidget *>(QStringLiteral("directorText")))
            directors->hide();
    }
    auto *tagLine = new QWidget;
    tagLine->setObjectName(QStringLiteral("tagLine"));
    auto *line = new QHBoxLayout(tagLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto *label = new QLabel(QStringLiteral("Tags :"), tagLine);
    label->setObjectName(QStringLiteral("tagsText"));
    label->setFont(Themes::current().textTheme.bodyMedium.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Themes::current().textTheme.bodyMedium.color);
    label->setPalette(pal);
    line->addWidget(label, 0, Qt::AlignTop);
    auto *chipsBox = new QWidget(tagLine);
    auto *flow = new FlowLayout(chipsBox, 6);
    QList<TagChip *> chips;
    for (const Tags &tag : series->tags.value_or(RecordList<Tags>())) {
        auto *chip = new TagChip(tag.name.value_or(QString()), chipsBox);
        // A tag chip's key is "tag:" followed by the tag's id, which `applyHighlight` compares
        // with `m_key`.
        const QString key = QStringLiteral("tag:") + idText(tag.id);
        chip->setProperty(kKeyProperty, key);
        chip->setOnFocus([this, key](bool) { setKey(key); });
        const QString name = tag.name.value_or(QString());
        chip->setOnActivate([this, name] { openTag(name); });
        // Activating or clicking a tag opens the same list of series for that tag.
        chip->clicked = [this, name] { openTag(name); };
        flow->addWidget(chip);
        chips << chip;
    }
    line->addWidget(chipsBox, 1);
    panel->setTagsWidget(tagLine);
    // One `TagKeys` filter watches both the panel and every chip.
    auto *tagKeys = new TagKeys(panel, chips);
    panel->installEventFilter(tagKeys);
    for (TagChip *chip : chips)
        chip->installEventFilter(tagKeys);

    m_details = panel;
    panel->setOnClose([this, navigator, panel](DetailsPanel::ClosedBy by) {
        navigator->remove(panel);
        // Only a close by Right moves the focus on to Bookmark; other closes leave it where the
        // navigator puts it.
        if (by != DetailsPanel::ClosedBy::Right)
            return;
        const QPointer<SerieSelection> self(this);
        // After the navigator has handed the focus back to the page.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            if (QWidget *target = withKey(self->m_body, QStringLiteral("bookmark"))) {
                target->setFocus(Qt::OtherFocusReason);
                self->setKey(QStringLiteral("bookmark"));
            }
        });
    });
    navigator->showDialog(panel);
    panel->setFocus(Qt::OtherFocusReason);
    // Once the dialog exists, the highlight runs again so its tag chips match `m_key`.
    applyHighlight();
}

void SerieSelection::toggleBookmark()
{
    const Data *series = shownSeries();
    if (!series)
        return;
    const std::optional<ProfileData> &profile = m_stores.get<AppProvider>().profileData();
    // Without a profile id, the member id is empty.
    const QString memberId = profile && profile->id ? QString::number(*profile->id) : QString();
    // The request carries the current bookmark flag and the bookmark id, with 0 for each when
    // absent.
    m_stores.get<SeriesDetailProvider>().bookMark(memberId, idText(series->id), int(series->isBookmark.value_or(0)),
                                                  series->bookmarkId.value_or(0));
}

void SerieSelection::openSeason(const Seasons &season)
{
    // A season without episodes opens nothing.
    if (!season.episodes)
        return;
    TitlePage::pushAbove(
        this, [&] { return new SerieDeatail(m_stores, idText(season.id), season.name.value_or(QString())); },
        [this] { reload(); });
}

void SerieSelection::openCategory(std::optional<qint64> id, const QString &name)
{
    // The list page receives the category's name as "title" and its id as text under "category".
    const ArgumentMap arguments{{QStringLiteral("title"), name}, {QStringLiteral("category"), idText(id)}};
    TitlePage::pushAbove(this, [&] { return new SeriesTagByCate(m_stores, arguments); }, [this] { reload(); });
}

void SerieSelection::openCast(const QString &name)
{
    TitlePage::pushAbove(
        this, [&] { return new SeriesByCasts(m_stores, ArgumentMap{{QStringLiteral("castName"), name}}); },
        [this] { reload(); });
}

void SerieSelection::openTag(const QString &name)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new SeriesByTags(m_stores, ArgumentMap{{QStringLiteral("tag"), name}}));
}

void SerieSelection::loadSuggestion(qint64 id)
{
    // The suggestion becomes this page's series: its own suggestions follow, and every later
    // reload brings it back, not the series the page was opened with.
    m_currentId = QString::number(id);
    reload();
    // `reload` asks only for the series, so the new id's suggestions are requested here.
    m_stores.get<SeriesDetailProvider>().getSeriesYouMayLike(m_currentId);
}

void SerieSelection::reload()
{
    SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    // Emptying the store first makes `viewFor` report Loading until the new answer arrives.
    store.updateSerieDetail(std::nullopt);
    if (DetailReplies::isWholeNumber(m_currentId))
        store.getSeriesWithId(m_currentId);
}
