/*
 * Shows one episode's stream links and keeps them in step with SeriesDetailProvider. The
 * constructor places a backdrop in grid cell 0,0, subscribes to the store's changed signal and
 * defers the first device and detail requests to the event loop. storeChanged compares each answer
 * with m_askedId and either takes it as m_shown or records a failure. It then rebuilds at once, or
 * only marks m_dirty while the page is hidden. rebuild discards the body and builds the content or
 * the waiting page into the same cell, carrying over the focused element's selection key and any
 * visible note. m_key is the one selection shared by every control; setKey and applyHighlight push
 * it to them.
 */
#include "screens/series/series_stream_link_select.h"

#include "provider/app_stores.h"
#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/loading_dialog.h"
#include "provider/series_detail_provider.h"
#include "routes/navigator.h"
#include "screens/payment_form/select_package.h"
#include "screens/series/serie_selection_parts.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/chooser_panels.h"
#include "screens/title/key_selection.h"
#include "screens/title/link_row_list.h"
#include "screens/title/stream_links.h"
#include "screens/title/title_buttons.h"
#include "screens/title/title_header.h"
#include "screens/title/title_page.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// An absent id gives an empty string, so comparisons with m_askedId treat it as empty.
QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

// The server writes episode ids as integers or reals; only whole ones name an episode.
std::optional<qint64> wholeId(const std::optional<double> &id)
{
    // Rejects NaN, infinities, negatives, fractions and values above 9e15, which keeps every
    // accepted value an exact integer in a double and in qint64. For example, 42.0 gives 42, while
    // 42.5 and -1 give nothing.
    if (!id || !std::isfinite(*id) || *id < 0 || *id > 9e15 || std::floor(*id) != *id)
        return std::nullopt;
    return qint64(*id);
}

} // namespace

SeriesStreamLinkSelect::SeriesStreamLinkSelect(AppStores &stores, Episodes episode, QString seasonNumber,
                                               QWidget *parent)
    : QWidget(parent), m_stores(stores), m_episode(std::move(episode)), m_seasonNumber(std::move(seasonNumber))
{
    setObjectName(QStringLiteral("SeriesStreamLinkSelect"));
    TitlePage::dress(this, AppColors::background);

    // The backdrop and each body share cell 0,0, so the body lies over the backdrop.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_backdrop = new BlurredBackdrop(this);
    m_backdrop->setObjectName(QStringLiteral("backdrop"));
    m_backdrop->setFill(AppColors::background);
    grid->addWidget(m_backdrop, 0, 0);

    // The first request is for the given episode; storeChanged accepts only answers carrying this
    // id.
    m_askedId = idText(m_episode.id);
    SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    connect(&store, &Store::changed, this, &SeriesStreamLinkSelect::storeChanged);
    // A back request of the window: the season page below is to show what the server now says
    // was played last. The back button closes without it.
    const QPointer<SeriesStreamLinkSelect> guard(this);
    Navigator::setBackHook(this, [guard] {
        // The guard skips the reload if the page is already destroyed when the hook runs.
        if (guard)
            guard->reloadSeries();
        return false;
    });
    // m_shown is still empty here, so this first build is the waiting page.
    rebuild();
    const QPointer<SeriesStreamLinkSelect> self(this);
    // The requests run after construction has finished and after the changed connection exists, so
    // their answers are caught. self skips them if the page was deleted first.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        SeriesDetailProvider &store = self->m_stores.get<SeriesDetailProvider>();
        store.getDevicesData();
        store.getSeriesDetail(self->m_askedId);
    });
}

QString SeriesStreamLinkSelect::episodeFailedText()
{
    return QStringLiteral("This episode could not be loaded.");
}

QString SeriesStreamLinkSelect::cannotOpenLandingText()
{
    return QStringLiteral("The subscription page cannot be opened.");
}

void SeriesStreamLinkSelect::storeChanged()
{
    const SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    const std::optional<Episodes> &detail = store.episodeDetail();
    // Only the episode asked for last is shown; until it comes the page keeps what it has.
    if (detail && (!detail->id || idText(detail->id) == m_askedId)) {
        // A note about the episode before (it could not be played, its neighbour could not be
        // loaded) goes with it.
        if (m_message && (!m_shown || m_shown->id != detail->id))
            m_message->hide();
        // Accepting an episode clears both failure and switching, so the spinner goes and Previous
        // and Next are rebuilt for the new episode.
        m_shown = detail;
        m_failed = false;
        m_switching = false;
    } else if (store.episodeLoadFailed() && (m_switching || !m_shown)) {
        // Previous or Next failed: the episode shown stays, with a word about the one that did
        // not come; the focus stays on the button that asked.
        if (m_switching && m_shown)
            m_pendingMessage = episodeFailedText();
        // With no episode shown, this turns the waiting page into its error form on the next
        // build.
        m_failed = true;
        m_switching = false;
    }
    // A hidden page only marks itself dirty, and showEvent rebuilds it once on appearing. Store
    // changes therefore do not rebuild pages that sit under others.
    if (isVisible())
        rebuild();
    else
        m_dirty = true;
}

void SeriesStreamLinkSelect::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // exchange clears the flag while testing it, so a single show rebuilds at most once.
    if (std::exchange(m_dirty, false))
        rebuild();
    // Focus that a hidden build asked for through m_pendingFocus is given now.
    KeySelection::focusAfterShow(this, m_pendingFocus);
}

void SeriesStreamLinkSelect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header width, the notice font and the link list height all come from the widget's size,
    // so every resize rebuilds the whole body.
    rebuild();
}

void SeriesStreamLinkSelect::rebuild()
{
    const QWidget *focused = QApplication::focusWidget();
    // The element that has the focus, or that asked for it before the page was shown. From the
    // loading view to the first episode the focus starts afresh.
    const bool wasContent = m_body && m_body->objectName() == QLatin1String("content");
    QString keepFocus = m_body && focused && m_body->isAncestorOf(focused)
                            ? focused->property("selectionKey").toString()
                        : m_pendingFocus ? m_pendingFocus->property("selectionKey").toString()
                                         : QString();
    // For example, the loading view's back button held focus with key "backbtn". Once the first
    // episode arrives that key is dropped, and the first-focus branch below picks the first link
    // row instead.
    if (!wasContent && m_shown)
        keepFocus.clear();
    // A note queued by storeChanged wins over the one already visible. exchange empties the queue,
    // so that note shows only once.
    const QString message = !m_pendingMessage.isEmpty() ? std::exchange(m_pendingMessage, QString())
                            : m_message && m_message->isVisible() ? m_message->text()
                                                                  : QString();
    // m_rows and m_message pointed into the old body, so they are cleared before either page is
    // built.
    TitlePage::discardBody(m_body);
    m_rows = nullptr;
    m_message = nullptr;
    const std::optional<SeriesModel> &series = m_stores.get<SeriesDetailProvider>().seriesDetail();
    // With no series poster, the backdrop shows only its fill.
    m_backdrop->setUrl(series && series->data ? series->data->poster.value_or(QString()) : QString());

    RoundBackButton *back = nullptr;
    if (m_shown) {
        buildContent(*m_shown);
        back = m_body->findChild<RoundBackButton *>();
        if (!message.isEmpty())
            showMessage(message);
    } else {
        // The waiting page gets m_failed, the store's failure message and episodeFailedText. Its
        // back button closes the page without the series reload.
        const SeriesParts::Waiting waiting = SeriesParts::waitingPage(
            this, m_failed, m_stores.get<SeriesDetailProvider>().episodeFailureMessage(),
            episodeFailedText(), [this](const QString &key) { setKey(key); },
            [this] { closeWithoutReload(); });
        m_body = waiting.view;
        back = waiting.back;
    }
    static_cast<QGridLayout *>(layout())->addWidget(m_body, 0, 0);
    m_body->show();
    // Reapplied so the freshly built controls reflect the current m_key.
    applyHighlight();

    QWidget *premium = m_body->findChild<QWidget *>(QStringLiteral("premiumButton"));
    QWidget *firstRow = m_rows && !m_rows->rows().isEmpty() ? static_cast<QWidget *>(m_rows->rows().first()) : nullptr;
    // Fallback order: the first link row, then the premium button, then the back button.
    QWidget *fallback = firstRow ? firstRow : premium ? premium : static_cast<QWidget *>(back);
    QWidget *focus = nullptr;
    if (!keepFocus.isEmpty()) {
        // Only a focusable widget with the same key is taken; if several match, the last one found
        // wins.
        for (QWidget *w : m_body->findChildren<QWidget *>()) {
            if (w->property("selectionKey").toString() == keepFocus && w->focusPolicy() != Qt::NoFocus)
                focus = w;
        }
        if (!focus)
            focus = fallback; // the button went with the episode (Next on the last one)
    }
    if (!focus && m_shown && !m_firstFocus) {
        // The first link row asks for the focus when it is first built; without links the
        // premium button does.
        m_firstFocus = true;
        focus = fallback;
        // A key released on the loading view's back button (the one that opened the page)
        // selected it: the content starts selected as if it had been there at once (the first
        // row highlighted; a premium button only from its first key on).
        setKey(firstRow ? firstRow->property("selectionKey").toString() : QString());
    }
    // While waiting, focus goes to the waiting page's back button.
    if (!focus && !m_shown)
        focus = static_cast<QWidget *>(back);
    // Asked for while the page is not shown: taken when it is.
    m_pendingFocus = focus && !isVisible() ? focus : nullptr;
    // The navigator's default focus for the page is renewed on every rebuild.
    Navigator::setDefaultFocus(this, fallback);
    if (focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void SeriesStreamLinkSelect::buildContent(const Episodes &episode)
{
    const int w = width();
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("content"));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Every control's KeySelection::follow shares this callback, so all of them write the page's
    // single m_key.
    const auto setKey = [this](const QString &key) { this->setKey(key); };

    auto *left = new ShadedPanel(m_body);
    left->setObjectName(QStringLiteral("leftPanel"));
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    auto *back = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, left);
    back->setProperty("selectionKey", QStringLiteral("backbtn"));
    KeySelection::follow(back, QStringLiteral("backbtn"), setKey);
    // Focus only moves the selection; activated and clicked both close the page without reloading
    // the series.
    connect(back, &TitleControl::focusChanged, this, [this] { this->setKey(QStringLiteral("backbtn")); });
    connect(back, &TitleControl::activated, this, [this] {
        qCInfo(lcTavlion).noquote() << "dpadbb";
        closeWithoutReload();
    });
    connect(back, &TitleControl::clicked, this, &SeriesStreamLinkSelect::closeWithoutReload);
    auto *backRow = new QHBoxLayout;
    backRow->setContentsMargins(10, 10, 10, 10);
    backRow->addWidget(back);
    backRow->addStretch(1);
    leftColumn->addLayout(backRow);

    // The season of the episode shown, which Previous and Next may have taken across seasons.
    const QString season = episode.seasonNumber ? QString::number(*episode.seasonNumber) : m_seasonNumber;
    const std::optional<SeriesModel> &series = m_stores.get<SeriesDetailProvider>().seriesDetail();
    // The second header line reads, for example, "S2/Episode - 5" for season 2, episode 5. A
    // missing episode number leaves it ending in "- ".
    TitleHeader::Facts facts{series && series->data ? series->data->poster : std::nullopt,
                             QStringLiteral("S") + season + QStringLiteral("/Episode - ")
                                 + idText(episode.episodeNumber),
                             std::nullopt,
                             episode.runtime,
                             episode.airDate.value_or(QString()),
                             episode.rating};
    // The info line and the rating show only when the episode carries a runtime and a rating.
    facts.showInfoLine = episode.runtime.has_value();
    facts.runtimeSuffix = QString();
    facts.showRating = episode.rating.has_value();
    auto *header = new TitleHeader(facts, left);
    header->setWindowWidth(w);
    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(16, 16, 16, 16);
    headerBox->addWidget(header);
    leftColumn->addLayout(headerBox);
    leftColumn->addStretch(1);

    auto *steps = new QHBoxLayout;
    steps->setContentsMargins(16, 0, 16, 16);
    // target is captured by value. A button is made only when that neighbour id exists, so *target
    // is always set when it is read.
    const auto stepButton = [&](const QString &text, const QString &key, std::optional<double> target) {
        auto *button = new TextControl(TextControl::Look::Step, text, left);
        button->setObjectName(key == QLatin1String("prev") ? QStringLiteral("previousButton")
                                                            : QStringLiteral("nextButton"));
        button->setProperty("selectionKey", key);
        KeySelection::follow(button, key, setKey);
        connect(button, &TitleControl::focusChanged, this, [this, key] { this->setKey(key); });
        // Select and a click both call goTo, which ignores ids that are not whole numbers.
        connect(button, &TitleControl::activated, this, [this, target] { goTo(*target); });
        connect(button, &TitleControl::clicked, this, [this, target] { goTo(*target); });
        return button;
    };
    if (episode.previousEpisodeId)
        steps->addWidget(stepButton(QStringLiteral("Previous"), QStringLiteral("prev"), episode.previousEpisodeId));
    steps->addStretch(1);
    // While a neighbour loads, a spinner sits between Previous and Next, with stretch on both
    // sides of it.
    if (m_switching) {
        auto *spinner = new CircularProgressIndicator(AppColors::accent, left);
        spinner->setObjectName(QStringLiteral("switchSpinner"));
        steps->addWidget(spinner);
        steps->addStretch(1);
    }
    if (episode.nextEpisodeId)
        steps->addWidget(stepButton(QStringLiteral("Next"), QStringLiteral("next"), episode.nextEpisodeId));
    leftColumn->addLayout(steps);
    row->addWidget(left, 3);

    auto *right = new DarkPanel(m_body);
    right->setObjectName(QStringLiteral("rightPanel"));
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(8);
    rightColumn->addStretch(1);
    const std::optional<bool> expired = m_stores.get<SeriesDetailProvider>().premiumExpired();
    int noticeHeight = 0;
    if (expired.value_or(true)) {
        QLabel *notice = chooserNotice(m_stores.get<AppProvider>().subscriptionMessage(), right);
        notice->setObjectName(QStringLiteral("premiumNotice"));
        notice->setContentsMargins(16, 16, 16, 16);
        QFont font = Themes::current().textTheme.displaySmall.font;
        // The notice font follows the window width at 1.1%: a 1920 px page gives 21 px, and the
        // size never drops below 1.
        font.setPixelSize(qMax(1, qRound(w * 0.011)));
        notice->setFont(font);
        rightColumn->addWidget(notice);
        auto *premium = new TextControl(TextControl::Look::Premium, QString::fromUtf8("Premium ဝယ်ယူရန်နှိပ်ပါ။"), right);
        premium->setObjectName(QStringLiteral("premiumButton"));
        premium->setProperty("selectionKey", QStringLiteral("premiumLink"));
        KeySelection::follow(premium, QStringLiteral("premiumLink"), setKey);
        connect(premium, &TitleControl::activated, this, &SeriesStreamLinkSelect::openLanding);
        connect(premium, &TitleControl::clicked, this, &SeriesStreamLinkSelect::openPayment);
        auto *premiumBox = new QHBoxLayout;
        premiumBox->setContentsMargins(16, 0, 16, 8);
        premiumBox->addWidget(premium);
        rightColumn->addLayout(premiumBox);
        // Height taken by the notice and the button plus 16 between them, used below to cap the
        // link list.
        noticeHeight = notice->sizeHint().height() + premium->sizeHint().height() + 16;
    }
    // An episode without links gets an empty list, so firstRow is null and focus falls to the
    // premium or back button.
    m_rows = new LinkRowList(episode.tvshowStreamingLinks.value_or(RecordList<MovieStreamingLinks>()), right);
    connect(m_rows, &LinkRowList::rowKeyed, this, [this](int i) { this->setKey(QString::number(i)); });
    connect(m_rows, &LinkRowList::rowChosen, this, &SeriesStreamLinkSelect::choose);
    for (LinkRow *linkRow : m_rows->rows())
        linkRow->setProperty("selectionKey", QString::number(linkRow->index()));
    // For example, a 720 px page with a 100 px notice block caps the list at 720 - 100 - 80 = 540
    // px. The cap never goes below 60.
    m_rows->setMaximumHeight(qMax(60, height() - noticeHeight - 80));
    rightColumn->addWidget(m_rows);
    // Built empty and hidden. showMessage fills it, and storeChanged or a successful play hides it
    // again.
    m_message = chooserNotice(QString(), right);
    m_message->setObjectName(QStringLiteral("linkMessage"));
    m_message->setContentsMargins(16, 0, 16, 0);
    m_message->setFont(Themes::current().textTheme.bodyMedium.font);
    m_message->hide();
    rightColumn->addWidget(m_message);
    rightColumn->addStretch(1);
    row->addWidget(right, 2);
}

void SeriesStreamLinkSelect::setKey(const QString &key)
{
    // An unchanged key returns early, so no control is touched.
    if (m_key == key)
        return;
    m_key = key;
    applyHighlight();
}

void SeriesStreamLinkSelect::applyHighlight()
{
    if (!m_body)
        return;
    // Controls without a selectionKey property are left as they are.
    for (TitleControl *control : m_body->findChildren<TitleControl *>()) {
        const QVariant own = control->property("selectionKey");
        if (own.isValid())
            control->setHighlighted(own.toString() == m_key);
    }
    if (m_rows)
        m_rows->setSelectionKey(m_key);
}

void SeriesStreamLinkSelect::goTo(double episodeId)
{
    const std::optional<qint64> id = wholeId(episodeId);
    if (!id)
        return;
    // The new id becomes the only one storeChanged accepts, so a late answer to an earlier request
    // is never shown.
    m_askedId = QString::number(*id);
    // Switching keeps the current episode on screen, with a spinner, until the answer comes or
    // fails.
    m_switching = true;
    m_failed = false;
    m_stores.get<SeriesDetailProvider>().getSeriesDetail(m_askedId);
    rebuild();
}

void SeriesStreamLinkSelect::choose(int index)
{
    if (!m_shown)
        return;
    // The list comes from the shown episode, the same list the rows were built from, so the index
    // is checked against it.
    const RecordList<MovieStreamingLinks> links = m_shown->tvshowStreamingLinks.value_or(RecordList<MovieStreamingLinks>());
    if (index < 0 || index >= links.size())
        return;
    // Choosing a row also makes it the selection.
    setKey(QString::number(index));
    // A successful play hides any earlier note; a failed one shows the cannot-play text under the
    // links.
    if (StreamLinks::play(m_stores, this, links.at(index), QStringLiteral("series"))) {
        if (m_message)
            m_message->hide();
        return;
    }
    showMessage(StreamLinks::cannotPlayText());
}

void SeriesStreamLinkSelect::openLanding()
{
    const QString address = m_stores.get<AppProvider>().landingUrl();
    // Only a web address goes to the browser; the address itself stays out of every log line.
    if (!Browser::isOpenable(address)) {
        qCInfo(lcTavlion) << "The subscription landing address is not a web address";
        showMessage(cannotOpenLandingText());
        return;
    }
    // An address that passes the check but that the browser will not open gets the same message.
    if (!Browser::open(address))
        showMessage(cannotOpenLandingText());
}

void SeriesStreamLinkSelect::openPayment()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new SelectPackage(m_stores, true));
}

void SeriesStreamLinkSelect::showMessage(const QString &text)
{
    // On the waiting page there is no message label, so the note is dropped.
    if (!m_message)
        return;
    m_message->setText(text);
    m_message->show();
}

void SeriesStreamLinkSelect::closeWithoutReload()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
}

void SeriesStreamLinkSelect::reloadSeries()
{
    SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    const std::optional<SeriesModel> &detail = store.seriesDetail();
    // Nothing is requested unless a series detail with an id is loaded; the series is then asked
    // for again by that id.
    if (detail && detail->data && detail->data->id)
        store.getSeriesWithId(QString::number(*detail->data->id));
}
