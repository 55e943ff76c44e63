/*
 * Builds the page for one season of a series: one `EpisodeRow` per episode, painted by the row
 * itself, beside a header taken from the series the detail store holds. `SerieDeatail` keeps no
 * copy of the series. Each store change, resize or show after a hidden change runs `rebuild`,
 * which throws the whole body away and builds the loading, failed or content view again from the
 * store. Across a rebuild the page carries the focused element by its "selectionKey" property and
 * keeps the episode list's scroll offset. `setKey` and `applyHighlight` share `m_key`, the single
 * highlighted element.
 */
#include "screens/series/serie_deatail.h"

#include "provider/app_stores.h"
#include "provider/series_detail_provider.h"
#include "routes/navigator.h"
#include "screens/movie/movie_detail_parts.h"
#include "screens/series/serie_selection_parts.h"
#include "screens/series/series_stream_link_select.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/chooser_panels.h"
#include "screens/title/flow_layout.h"
#include "screens/title/key_selection.h"
#include "screens/title/title_buttons.h"
#include "screens/title/title_header.h"
#include "screens/title/title_page.h"
#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char32_t kPlayCircle = 0xF144;

// An absent id gives an empty string, so a row without a number reads "Episode-" and a season
// without an id never matches a non-empty `m_seasonId`.
QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

} // namespace

EpisodeRow::EpisodeRow(int index, const Episodes &episode, QWidget *parent)
    : TitleControl(parent), m_index(index), m_episode(episode)
{
    setObjectName(QStringLiteral("episodeRow"));
    // Every row takes the same 83-pixel slot, so the list's height is 83 times the number of
    // episodes.
    setFixedHeight(kSlot);
    setFont(Themes::current().textTheme.bodyMedium.font);
    // The name is set once, because the row owns its own copy of the episode and that copy never
    // changes afterwards.
    setAccessibleName(text());
}

QString EpisodeRow::text() const
{
    return QStringLiteral("Episode-") + idText(m_episode.episodeNumber) + QStringLiteral("  ")
           + m_episode.name.value_or(QString());
}

void EpisodeRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isHighlighted();
    // The half-pixel insets put the 1-pixel border on pixel centres. In the 83-pixel slot the bar
    // is 72 pixels high, and on a 400-pixel-wide row it runs from x 16.5 to 383.5.
    const QRectF box = QRectF(rect()).adjusted(16.5, 5.5, -16.5, -5.5);
    // When not highlighted, the border is white at alpha qRound(255 * 0.7) = 179.
    QColor border = on ? AppColors::accent : QColor(255, 255, 255, qRound(255 * 0.7));
    QColor fill = AppColors::background;
    // Only the unhighlighted fill is the background at one-tenth opacity; a highlighted row is
    // filled with the full accent on the next lines.
    if (!on)
        fill.setAlphaF(0.1);
    p.setPen(QPen(border, 1));
    p.setBrush(on ? AppColors::accent : fill);
    p.drawRoundedRect(box, 3, 3);

    QRectF inner = box.adjusted(1, 1, -1, -1);
    // The red mark is 5 pixels wide and sits just inside the border.
    if (isLastPlayed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF9, 0x00, 0x00));
        p.drawRect(QRectF(inner.left(), inner.top(), 5, inner.height()));
    }
    // The text always starts 15 pixels in, with or without the mark, so the episode numbers line
    // up down the list.
    inner.setLeft(inner.left() + 5 + 10);
    const QColor ink = on ? QColor(Qt::black) : QColor(Qt::white);
    if (isLastPlayed()) {
        const QFont icons = WidgetFonts::icons(18);
        p.setFont(icons);
        p.setPen(ink);
        // The icon's 24-pixel box ends 6 pixels before the inner edge, and the name stops 8 pixels
        // before the icon.
        const QRectF iconBox(inner.right() - 30, inner.top(), 24, inner.height());
        p.drawText(iconBox, Qt::AlignCenter, WidgetFonts::glyph(kPlayCircle));
        inner.setRight(iconBox.left() - 8);
    } else {
        inner.setRight(inner.right() - 5);
    }
    p.setFont(font());
    p.setPen(ink);
    const QString number = QStringLiteral("Episode-") + idText(m_episode.episodeNumber);
    p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, number);
    // The name is placed after the measured width of the number plus 8 pixels. It does not use the
    // two spaces from `text()`.
    const qreal nameLeft = inner.left() + fontMetrics().horizontalAdvance(number) + 8;
    // When a long number leaves no room, `qMax` keeps the name box at zero width rather than a
    // negative one.
    const QRectF nameBox(nameLeft, inner.top(), qMax<qreal>(0, inner.right() - nameLeft), inner.height());
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(m_episode.name.value_or(QString()), Qt::ElideRight, int(nameBox.width())));
}

SerieDeatail::SerieDeatail(AppStores &stores, QString seasonId, QString seasonName, QWidget *parent)
    : QWidget(parent), m_stores(stores), m_seasonId(std::move(seasonId)), m_seasonName(std::move(seasonName))
{
    setObjectName(QStringLiteral("SerieDeatail"));
    TitlePage::dressWithColumn(this, AppColors::background);
    // Each key reported by `followFocus` goes through `setKey`, so the highlight moves with the
    // keyboard focus.
    KeySelection::followFocus(this, [this](const QString &key) { setKey(key); });
    connect(&m_stores.get<SeriesDetailProvider>(), &Store::changed, this, [this] {
        // A hidden page only marks itself dirty, so pages under the stack do not rebuild on every
        // store change; `showEvent` catches up.
        if (isVisible())
            rebuild();
        else
            m_dirty = true;
    });
    // The first build shows whatever the store holds at construction.
    rebuild();
}

QList<EpisodeRow *> SerieDeatail::rows() const
{
    return m_body ? m_body->findChildren<EpisodeRow *>() : QList<EpisodeRow *>();
}

SerieDeatail::View SerieDeatail::viewFor() const
{
    const SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    const std::optional<SeriesModel> &detail = store.seriesDetail();
    // Any series with data counts as content; only the season match in `buildContent` ties the
    // page to `m_seasonId`.
    if (detail && detail->data)
        return View::Content;
    return store.detailLoadFailed() ? View::Failed : View::Loading;
}

void SerieDeatail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // `std::exchange` clears the flag and reports whether a change arrived while the page was
    // hidden.
    if (std::exchange(m_dirty, false))
        rebuild();
    KeySelection::focusAfterShow(this, m_pendingFocus);
}

void SerieDeatail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header is sized from `width()` when it is built, so each resize builds the body again.
    rebuild();
}

void SerieDeatail::rebuild()
{
    // The episode list keeps its place and the focused row its focus across a reload.
    const QWidget *focused = QApplication::focusWidget();
    QString keepFocus;
    // The focus is kept in three ways, in order: a focused element inside the body, then a focus
    // asked for before the page was shown if the view has not changed, then the selected key while
    // content is shown. For example, with row "3" focused, a store change gives the new row "3"
    // the focus.
    if (m_body && focused && m_body->isAncestorOf(focused))
        keepFocus = focused->property("selectionKey").toString();
    else if (m_pendingFocus && viewFor() == m_view)
        keepFocus = m_pendingFocus->property("selectionKey").toString(); // asked for before it was shown
    else if (m_view == View::Content)
        keepFocus = m_key;
    // The offset is read before the old body, and the list inside it, go away.
    const int listScroll = m_list ? m_list->verticalScrollBar()->value() : 0;
    TitlePage::discardBody(m_body);
    m_list = nullptr;

    // The view is chosen only after the old body is gone, so `m_view` describes the body being
    // built.
    m_view = viewFor();
    RoundBackButton *back = nullptr;
    if (m_view == View::Content) {
        buildContent(*m_stores.get<SeriesDetailProvider>().seriesDetail()->data);
        // The content's back button is found by type, for the focus fallbacks below.
        back = m_body->findChild<RoundBackButton *>();
    } else {
        const SeriesParts::Waiting waiting = SeriesParts::waitingPage(
            this, m_view == View::Failed, m_stores.get<SeriesDetailProvider>().detailFailureMessage(),
            QStringLiteral("This series could not be loaded."), [this](const QString &key) { setKey(key); },
            [this] { closePage(); });
        m_body = waiting.view;
        back = waiting.back;
    }
    // The body goes into the column that `dressWithColumn` set up in the constructor.
    layout()->addWidget(m_body);
    m_body->show();
    applyHighlight();

    const QList<EpisodeRow *> rows = this->rows();
    QWidget *focus = nullptr;
    // The last focusable widget whose key matches wins. Widgets with `NoFocus` are skipped even if
    // their key matches.
    for (QWidget *w : m_body->findChildren<QWidget *>()) {
        if (!keepFocus.isEmpty() && w->property("selectionKey").toString() == keepFocus && w->focusPolicy() != Qt::NoFocus)
            focus = w;
    }
    // This happens only on the first content build; afterwards the flag stays set, so later
    // rebuilds that have nothing to keep do not pull the focus back to row 0.
    if (!focus && m_view == View::Content && !m_firstRowFocused) {
        // Row 0 asks for the focus when it is first built.
        m_firstRowFocused = true;
        focus = rows.isEmpty() ? static_cast<QWidget *>(back) : rows.first();
    }
    // The loading and failed views always focus their back button.
    if (!focus && m_view != View::Content)
        focus = back;
    // Asked for while the page is not shown: taken when it is.
    m_pendingFocus = focus && !isVisible() ? focus : nullptr;
    // Coming back to the page (from the episode's link chooser) the focus goes to the row that
    // had it, which this rebuild may have replaced.
    Navigator::setDefaultFocus(this, focus ? focus : rows.isEmpty() ? static_cast<QWidget *>(back) : rows.first());
    if (focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    if (m_list) {
        QPointer<QScrollArea> list = m_list;
        // The old offset is restored on the next turn of the event loop. The `QPointer` drops that
        // step if another rebuild has deleted this list by then.
        QTimer::singleShot(0, this, [list, listScroll] {
            if (list)
                list->verticalScrollBar()->setValue(listScroll);
        });
    }
}

void SerieDeatail::buildContent(const Data &series)
{
    // The width is read once and passed to the header.
    const int w = width();
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("content"));
    // The chooser frame supplies the backdrop, the panel container and the row that splits the two
    // panels.
    const ChooserFrame frame = chooserFrame(m_body);
    frame.backdrop->setUrl(series.poster.value_or(QString()));
    QWidget *panels = frame.panels;
    QHBoxLayout *row = frame.row;

    auto *left = new ShadedPanel(panels);
    left->setObjectName(QStringLiteral("leftPanel"));
    left->setShadeTop(80);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    auto *back = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, left);
    back->setProperty("selectionKey", QStringLiteral("backbtn"));
    MovieDetailParts::wireBack(back, this, [this](const QString &key) { setKey(key); }, [this] { closePage(); });
    auto *backRow = new QHBoxLayout;
    backRow->setContentsMargins(10, 10, 10, 0);
    backRow->addWidget(back);
    backRow->addStretch(1);
    leftColumn->addLayout(backRow);
    leftColumn->addSpacing(20);
    // The season's name takes the title slot of the series header.
    TitleHeader::Facts facts{series.poster, m_seasonName, std::nullopt, std::nullopt, series.year, series.rating};
    facts.showRuntime = false;
    auto *header = new TitleHeader(facts, left);
    header->setWindowWidth(w);
    for (const Categories &category : series.categories.value_or(RecordList<Categories>()))
        header->chips()->addWidget(TitleHeader::plainChip(category.name.value_or(QString()), header));
    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(16, 0, 16, 16);
    headerBox->addWidget(header);
    leftColumn->addLayout(headerBox);
    leftColumn->addStretch(1);
    // The left and right panels share the row 3 to 2, with the right panel added further down.
    row->addWidget(left, 3);

    auto *right = new DarkPanel(panels);
    right->setObjectName(QStringLiteral("rightPanel"));
    auto *rightColumn = new QVBoxLayout(right);
    // The list starts below the back button, so Up from the first row reaches it.
    rightColumn->setContentsMargins(0, 80, 0, 0);
    // The first season whose id matches; a reload that lost it leaves the panel empty.
    for (const Seasons &season : series.seasons.value_or(QList<Seasons>())) {
        if (idText(season.id) != m_seasonId)
            continue;
        // A matched season without episodes leaves the right panel empty, with no list.
        if (season.episodes)
            rightColumn->addWidget(buildEpisodes(*season.episodes, right));
        break;
    }
    row->addWidget(right, 2);
}

QWidget *SerieDeatail::buildEpisodes(const QList<Episodes> &episodes, QWidget *parent)
{
    // `m_list` is set only here, so it stays null unless a matching season has episodes.
    m_list = new QScrollArea(parent);
    m_list->setObjectName(QStringLiteral("episodeList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    // The scroll area never takes the focus itself, so the arrow keys move between rows, not into
    // the area.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < episodes.size(); ++i) {
        auto *row = new EpisodeRow(i, episodes.at(i), content);
        // A row's key is its index as text, "0", "1" and so on, which is the same form `setKey`
        // and the focus restore compare.
        const QString key = QString::number(i);
        row->setProperty("selectionKey", key);
        KeySelection::follow(row, key, [this](const QString &k) { setKey(k); });
        // The lambdas capture a copy of the episode, so they do not depend on the list they were
        // built from.
        const Episodes episode = episodes.at(i);
        connect(row, &TitleControl::activated, this, [this, episode] { onTapWatch(episode); });
        connect(row, &TitleControl::clicked, this, [this, key, episode] {
            // A click sets the key first, so the clicked row is highlighted before the chooser
            // opens.
            setKey(key);
            onTapWatch(episode);
        });
        // The page filters each row's events to scroll the focused row into view.
        row->installEventFilter(this);
        column->addWidget(row);
    }
    column->addStretch(1);
    m_list->setWidget(content);
    MyCustomScrollBehavior::apply(m_list);
    return m_list;
}

bool SerieDeatail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_list) {
        // With zero margins, the list scrolls only as far as needed to show the whole row.
        if (auto *row = qobject_cast<EpisodeRow *>(watched))
            m_list->ensureWidgetVisible(row, 0, 0);
    }
    return QWidget::eventFilter(watched, event);
}

void SerieDeatail::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    applyHighlight();
}

void SerieDeatail::applyHighlight()
{
    if (!m_body)
        return;
    // Each control is highlighted exactly when its key equals `m_key`; every other control is
    // turned off.
    for (TitleControl *control : m_body->findChildren<TitleControl *>())
        control->setHighlighted(control->property("selectionKey").toString() == m_key);
}

void SerieDeatail::onTapWatch(const Episodes &episode)
{
    Navigator *navigator = Navigator::of(this);
    // Outside a navigator, choosing an episode does nothing.
    if (!navigator)
        return;
    SeriesDetailProvider &store = m_stores.get<SeriesDetailProvider>();
    // The chooser starts empty, not with the episode it showed last time.
    store.updateEpisodeData(std::nullopt);
    const QString seasonNumber = idText(episode.seasonNumber);
    const QPointer<SerieDeatail> self(this);
    // The completion callback may run after this page is gone, so it goes through a `QPointer`.
    navigator->push(new SeriesStreamLinkSelect(m_stores, episode, seasonNumber), [self] {
        if (!self)
            return;
        SeriesDetailProvider &store = self->m_stores.get<SeriesDetailProvider>();
        const std::optional<SeriesModel> &detail = store.seriesDetail();
        // The series is asked for again by the held series' own id. Nothing is asked for if the
        // store no longer holds a series with an id.
        if (detail && detail->data && detail->data->id)
            store.getSeriesWithId(QString::number(*detail->data->id));
    });
}

void SerieDeatail::closePage()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}
