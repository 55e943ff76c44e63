#include "screens/live_tv/player_selection.h"

#include "provider/app_stores.h"
#include "platform/browser.h"
#include "player/player_screen.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/loading_dialog.h"
#include "routes/navigator.h"
#include "screens/live_tv/live_channel_views.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/chooser_panels.h"
#include "screens/title/key_selection.h"
#include "screens/title/stream_links.h"
#include "screens/title/title_buttons.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/scroll_behavior.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/entrance_animation.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDetailDelayMs = 1000;

// The left column's shade: nearly clear black at the top to black at the bottom.
class LiveShadedPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 20));
        shade.setColorAt(1, QColor(0, 0, 0, 255));
        p.fillRect(rect(), shade);
    }
};

class LiveDarkPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppColors::darkerGrey);
    }
};

QLabel *textLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

bool isInside(const QWidget *container, const QWidget *widget)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

PlayerSelection::PlayerSelection(AppStores &stores, LiveTvModel liveTvModel, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_liveTvModel(std::move(liveTvModel))
{
    setObjectName(QStringLiteral("PlayerSelection"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);
    DirectionalFocus::install(this);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    buildLoading();
    buildShown();
    Navigator::setDefaultFocus(this, m_loadingBack);
    connect(&m_stores.get<LiveTvProvider>(), &Store::changed, this, &PlayerSelection::rebuild);
    rebuild();
}

PlayerSelection::~PlayerSelection() = default;

LiveWebPlayerDialog *PlayerSelection::webPlayerDialog() const
{
    return qobject_cast<LiveWebPlayerDialog *>(m_webDialog.data());
}

void PlayerSelection::buildLoading()
{
    m_loadingView = new QWidget(this);
    m_loadingView->setObjectName(QStringLiteral("liveLoading"));
    auto *grid = new QGridLayout(m_loadingView);
    grid->setContentsMargins(10, 10, 10, 10);
    m_loadingBack = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, m_loadingView);
    m_loadingBack->setObjectName(QStringLiteral("loadingBack"));
    grid->addWidget(m_loadingBack, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_spinner = new CircularProgressIndicator(AppColors::accent, m_loadingView);
    m_spinner->setObjectName(QStringLiteral("liveSpinner"));
    grid->addWidget(m_spinner, 0, 0, 2, 2, Qt::AlignCenter);
    // Where the page says why it has nothing to show (a failed request, an empty answer).
    m_loadingLine = new QLabel(m_loadingView);
    m_loadingLine->setObjectName(QStringLiteral("liveLoadingLine"));
    m_loadingLine->setTextFormat(Qt::PlainText);
    m_loadingLine->setAlignment(Qt::AlignCenter);
    m_loadingLine->setWordWrap(true);
    m_loadingLine->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_loadingLine->setFont(WidgetFonts::poppins(16));
    m_loadingLine->hide();
    grid->addWidget(m_loadingLine, 0, 0, 2, 2, Qt::AlignCenter);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    m_stack->addWidget(m_loadingView);
}

void PlayerSelection::buildShown()
{
    m_shownView = new QWidget(this);
    m_shownView->setObjectName(QStringLiteral("liveShown"));
    const ChooserFrame frame = chooserFrame(m_shownView);
    m_backdrop = frame.backdrop;
    QWidget *panels = frame.panels;
    QHBoxLayout *row = frame.row;

    // Left: back button (and a match's title), the details, "Live On  :", the description.
    m_left = new LiveShadedPanel(panels);
    m_left->setObjectName(QStringLiteral("leftPanel"));
    auto *left = new QVBoxLayout(m_left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(10, 10, 16, 0);
    // Filled with the accent while it is the selection: its scale alone does not show the focus.
    m_back = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, m_left);
    m_back->setObjectName(QStringLiteral("backButton"));
    top->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_matchTitle = textLabel(QStringLiteral("matchTitle"), m_left);
    m_matchTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_matchTitle->setFont(WidgetFonts::poppins(18, QFont::DemiBold));
    top->addWidget(m_matchTitle, 1);
    // A channel has no title beside the button; the button still stays at the left.
    top->addStretch(0);
    left->addLayout(top);

    m_details = new QScrollArea(m_left);
    m_details->setObjectName(QStringLiteral("liveDetails"));
    m_details->setFrameShape(QFrame::NoFrame);
    m_details->setFocusPolicy(Qt::NoFocus);
    m_details->setWidgetResizable(true);
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_details->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_header = new LiveDetailHeader;
    m_details->setWidget(m_header);
    MyCustomScrollBehavior::apply(m_details);
    left->addWidget(m_details);

    m_liveOn = textLabel(QStringLiteral("liveOn"), m_left);
    m_liveOn->setAlignment(Qt::AlignCenter);
    m_liveOn->setStyleSheet(QStringLiteral("color: #FEF102; background: transparent;"));
    m_liveOn->setFont(WidgetFonts::poppins(16, QFont::DemiBold));
    left->addWidget(m_liveOn);

    m_description = new LiveDescription(m_left);
    left->addWidget(m_description, 1);
    row->addWidget(m_left, 3);

    // Right: "Premium Link", "Live Link (Update)" and the links, centred on a dark panel.
    m_right = new LiveDarkPanel(panels);
    m_right->setObjectName(QStringLiteral("rightPanel"));
    auto *right = new QVBoxLayout(m_right);
    right->setContentsMargins(16, 16, 16, 16);
    right->setSpacing(12);
    right->addStretch(1);
    m_premium = new LivePanelButton(LivePanelButton::Kind::Premium, m_right);
    right->addWidget(m_premium, 0, Qt::AlignHCenter);
    m_refresh = new LivePanelButton(LivePanelButton::Kind::Refresh, m_right);
    right->addWidget(m_refresh, 0, Qt::AlignHCenter);
    m_linkArea = new QScrollArea(m_right);
    m_linkArea->setObjectName(QStringLiteral("liveLinks"));
    m_linkArea->setFrameShape(QFrame::NoFrame);
    m_linkArea->setFocusPolicy(Qt::NoFocus);
    m_linkArea->setWidgetResizable(true);
    m_linkArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_linkArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *linkContent = new QWidget;
    m_linkColumn = new QVBoxLayout(linkContent);
    m_linkColumn->setContentsMargins(0, 4, 0, 4);
    m_linkColumn->setSpacing(10);
    m_linkArea->setWidget(linkContent);
    MyCustomScrollBehavior::apply(m_linkArea);
    right->addWidget(m_linkArea, 0, Qt::AlignHCenter);
    m_message = chooserNotice(QString(), m_right);
    m_message->setObjectName(QStringLiteral("linkMessage"));
    m_message->hide();
    right->addWidget(m_message);
    right->addStretch(1);
    row->addWidget(m_right, 2);

    // Every key event on an element makes it the selection (see the key table).
    const auto select = [this](const QString &key) { setKey(key); };
    KeySelection::follow(m_back, QStringLiteral("backbtn"), select);
    // Gaining the focus makes it the selection; losing it changes nothing (the element the focus
    // goes to says what is selected). Focus that Qt passes on while the views switch is no choice.
    connect(m_back, &TitleControl::focusChanged, this, [this](bool in) {
        if (in && !m_switching)
            setKey(QStringLiteral("backbtn"));
    });
    // The loading view's button is its only control: drawn as focused while it has the focus,
    // it leaves the page's selection alone (the first link is still to be selected).
    connect(m_loadingBack, &TitleControl::focusChanged, this, &PlayerSelection::applyKey);
    for (RoundBackButton *back : {m_back, m_loadingBack}) {
        connect(back, &TitleControl::activated, this, [this] {
            qCInfo(lcTavlion).noquote() << "dpadbb";
            closePage();
        });
        connect(back, &TitleControl::clicked, this, &PlayerSelection::closePage);
    }
    KeySelection::follow(m_description, QStringLiteral("review_live"), select);
    KeySelection::follow(m_premium, QStringLiteral("premiumLink"), select);
    connect(m_premium, &TitleControl::activated, this, &PlayerSelection::openLanding);
    connect(m_premium, &TitleControl::clicked, this, &PlayerSelection::openLanding);
    // "Live Link (Update)" has no selection key of its own; while it holds the focus no other
    // element may still show the highlight.
    connect(m_refresh, &TitleControl::focusChanged, this, [this](bool in) {
        if (in && !m_switching && keyedElementShown())
            setKey(QStringLiteral("liveLinkUpdate"));
        applyKey();
    });
    connect(m_refresh, &TitleControl::activated, this, &PlayerSelection::refreshLinks);
    connect(m_refresh, &TitleControl::clicked, this, &PlayerSelection::refreshLinks);
    m_stack->addWidget(m_shownView);
}

QString PlayerSelection::linkLabel(const LiveStreamingLinks &link)
{
    // Only what the link has: a link without a server name reads "720p", not ", 720p".
    QStringList parts;
    if (link.serverName && !link.serverName->isEmpty())
        parts << *link.serverName;
    if (link.resolution && !link.resolution->isEmpty())
        parts << *link.resolution;
    return parts.join(QStringLiteral(", "));
}

const LiveTvModel *PlayerSelection::detail() const
{
    const std::optional<LiveTvModel> &d = m_stores.get<LiveTvProvider>().liveTvDetail();
    // Only this page's channel: an answer for a channel opened earlier must not show here.
    if (!d || !m_liveTvModel.id || d->id != m_liveTvModel.id)
        return nullptr;
    return &*d;
}

bool PlayerSelection::isLoading() const
{
    return m_stack->currentWidget() == m_loadingView;
}

void PlayerSelection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Requests start once the page is up, so nothing they open lands beneath it.
    QTimer::singleShot(kDetailDelayMs, this, &PlayerSelection::checkSt);
    m_stores.get<LiveTvProvider>().getDevicesData();
    QTimer::singleShot(0, this, &PlayerSelection::showGoPremium);
    placeFocus();
}

void PlayerSelection::checkSt()
{
    // Only a whole-number id names a channel; without one the page stays on its loading view.
    if (!m_liveTvModel.id)
        return;
    m_detailAsked = true;
    m_stores.get<LiveTvProvider>().getLiveTvDetail(QString::number(*m_liveTvModel.id),
                                                   m_liveTvModel.type.value_or(QStringLiteral("null")));
}

void PlayerSelection::showGoPremium()
{
    AppProvider &app = m_stores.get<AppProvider>();
    const std::optional<ProfileData> &profile = app.profileData();
    const double premiumLife = profile ? profile->premiumLife.value_or(0) : 0;
    if (premiumLife == 0)
        app.getSubscriptionPopup(this);
}

void PlayerSelection::rebuild()
{
    const LiveTvModel *d = detail();
    const QList<LiveStreamingLinks> links = d ? d->streamingLinks.value_or(QList<LiveStreamingLinks>())
                                              : QList<LiveStreamingLinks>();
    if (d && !links.isEmpty() && !m_firstLinkSelected && m_key == QLatin1String("premiumLink")) {
        m_firstLinkSelected = true;
        m_key = QStringLiteral("0");
    }
    if (!d) {
        const bool hadFocus = isInside(m_shownView, window()->focusWidget());
        m_stack->setCurrentWidget(m_loadingView);
        Navigator::setDefaultFocus(this, m_loadingBack);
        if (hadFocus)
            m_loadingBack->setFocus(Qt::OtherFocusReason);
        updateLoadingLine();
        applyKey();
        return;
    }
    m_switching = true;
    m_stack->setCurrentWidget(m_shownView);
    m_switching = false;
    const QSize page = pageSize();
    const qreal w = page.width();
    const bool match = d->type.value_or(QString()) == QLatin1String("sport");
    m_backdrop->setUrl(d->logo.value_or(QString()));
    m_matchTitle->setVisible(match);
    m_matchTitle->setText(m_matchTitle->fontMetrics().elidedText(d->title.value_or(QString()), Qt::ElideRight,
                                                                 qMax(40, int(w * 3 / 5) - 100)));
    m_header->setDetail(*d, w);
    m_details->setFixedHeight(m_header->height());
    m_liveOn->setVisible(d->matchDate.has_value());
    m_liveOn->setText(QStringLiteral("Live On  :") + QStringLiteral("  ") + d->matchDate.value_or(QString()));
    m_description->setText(d->description.value_or(QString()));
    m_premium->setVisible(d->isShowPremiumBtn.value_or(0) == 1);
    rebuildLinks(*d);
    const bool hidden = !m_linksRevealed && d->isShowDefaultLink && *d->isShowDefaultLink == 0;
    m_linkArea->setVisible(!hidden);

    // The right column takes 2 of the 5 parts of the page; its controls are sized from that
    // share, not from the panel's width of the moment (which lags behind a first show or a resize).
    const int rightWidth = qRound(w * 2 / 5);
    const int buttonWidth = qMax(120, qMin(qRound(w * 0.7), rightWidth - 32));
    m_premium->setFixedWidth(buttonWidth);
    m_refresh->setFixedWidth(buttonWidth);
    m_linkArea->setFixedWidth(buttonWidth);
    m_message->setFixedWidth(buttonWidth);
    // The list is as high as its rows, read from the rows themselves: rows made in this pass
    // are not shown yet, and a layout leaves out what is not shown.
    int listHeight = 0;
    for (const LinkRow *row : std::as_const(m_links))
        listHeight += row->sizeHint().height();
    const QMargins margins = m_linkColumn->contentsMargins();
    listHeight += margins.top() + margins.bottom() + m_linkColumn->spacing() * qMax(0, int(m_links.size()) - 1);
    const int room = qMax(60, page.height() - 2 * 46 - 3 * 12 - 32 - 40);
    m_linkArea->setFixedHeight(qMin(listHeight, room));
    applyKey();
    placeFocus();
}

QSize PlayerSelection::pageSize() const
{
    // The page fills the window; before its first show its own size is not yet the window's.
    const QWidget *top = window();
    const QSize size = top && top != this ? top->size() : this->size();
    return {qMax(1, size.width()), qMax(1, size.height())};
}

void PlayerSelection::updateLoadingLine()
{
    // Only a failed request has something to say; otherwise the spinner turns.
    const bool failed = m_detailAsked && m_stores.get<LiveTvProvider>().liveTvDetailFailed(
        m_liveTvModel.id ? QString::number(*m_liveTvModel.id) : QString());
    m_loadingLine->setText(failed ? QStringLiteral("Could not load channels.") : QString());
    m_loadingLine->setVisible(failed);
    m_spinner->setVisible(!failed);
}

void PlayerSelection::rebuildLinks(const LiveTvModel &detail)
{
    QList<QString> labels;
    for (const LiveStreamingLinks &link : detail.streamingLinks.value_or(QList<LiveStreamingLinks>()))
        labels.append(linkLabel(link));
    if (labels == m_linkLabels)
        return;
    m_linkLabels = labels;
    const int focused = m_links.indexOf(qobject_cast<LinkRow *>(window()->focusWidget()));
    // One row per index, kept for the page's life; only their labels follow the detail.
    while (m_links.size() > labels.size())
        delete m_links.takeLast();
    for (int i = 0; i < labels.size(); ++i) {
        if (i < m_links.size() && m_links.at(i)->label() == labels.at(i))
            continue;
        auto *row = new LinkRow(i, labels.at(i));
        const QString key = QString::number(i);
        KeySelection::follow(row, key, [this](const QString &k) { setKey(k); });
        connect(row, &TitleControl::activated, this, &PlayerSelection::onTapChannel);
        connect(row, &TitleControl::clicked, this, [this, key] {
            setKey(key);
            onTapChannel();
        });
        if (i < m_links.size()) {
            m_linkColumn->replaceWidget(m_links.at(i), row);
            delete m_links.at(i);
            m_links[i] = row;
        } else {
            m_linkColumn->addWidget(row);
            m_links.append(row);
        }
        // A layout shows a widget added to a shown parent only later, from the event loop, and
        // focus given to a row not shown yet is only noted: the keyboard focus would stay where
        // it was (the back button, which a Return pressed meanwhile would act on). Shown now,
        // the row takes the focus given below and by placeFocus() at once.
        row->show();
    }
    if (focused >= 0 && focused < m_links.size())
        m_links.at(focused)->setFocus(Qt::OtherFocusReason);
}

void PlayerSelection::placeFocus()
{
    if (isLoading())
        return;
    // Link 0 when the links show; "Premium Link" when there is no link at all; otherwise "Live
    // Link (Update)", which reveals the hidden links (the first link stays the selection).
    QWidget *control = nullptr;
    if (m_linkArea->isVisible() && !m_links.isEmpty())
        control = m_links.first();
    else if (m_premium->isVisible() && m_links.isEmpty())
        control = m_premium;
    else
        control = m_refresh;
    // Named even while a dialog is above, so the focus comes back to it when the dialog goes.
    Navigator::setDefaultFocus(this, control);
    if (!isVisible())
        return;
    // Only while this page is on top: a dialog above keeps its focus.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->top() != this)
        return;
    QWidget *focus = window()->focusWidget();
    // The first time the detail shows, its first control takes the focus over whatever held it
    // on the loading view (the back button there, or whatever Qt passed it to when that hid).
    if (!m_firstFocusPlaced || !isInside(m_shownView, focus) || !focus->isVisible()) {
        m_firstFocusPlaced = true;
        control->setFocus(Qt::OtherFocusReason);
        if (control == m_premium)
            setKey(QStringLiteral("premiumLink"));
        else if (!m_links.isEmpty() && control == m_links.first())
            setKey(QStringLiteral("0"));
        applyKey();
    }
}

bool PlayerSelection::keyedElementShown() const
{
    if (m_key == QLatin1String("backbtn"))
        return true;
    if (m_key == QLatin1String("premiumLink"))
        return m_premium->isVisible();
    bool ok = false;
    const int index = m_key.toInt(&ok);
    return ok && index >= 0 && index < m_links.size() && m_linkArea->isVisible();
}

void PlayerSelection::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    applyKey();
}

void PlayerSelection::applyKey()
{
    m_back->setHighlighted(m_key == QLatin1String("backbtn"));
    m_loadingBack->setHighlighted(m_loadingBack->hasFocus());
    m_premium->setHighlighted(m_key == QLatin1String("premiumLink"));
    for (LinkRow *row : std::as_const(m_links))
        row->setHighlighted(QString::number(row->index()) == m_key);
    // What each control draws, for whoever asks which one looks focused.
    for (TitleControl *control : std::initializer_list<TitleControl *>{m_back, m_loadingBack, m_premium})
        LiveFocusLook::set(control, control->isHighlighted());
    for (LinkRow *row : std::as_const(m_links))
        LiveFocusLook::set(row, row->isHighlighted());
    LiveFocusLook::set(m_refresh, m_refresh->hasFocus());
}

void PlayerSelection::onTapChannel()
{
    bool ok = false;
    const int index = m_key.toInt(&ok);
    const LiveTvModel *d = detail();
    if (!ok || !d)
        return;
    // The link as the detail holds it now: a reload may have taken it away.
    const QList<LiveStreamingLinks> links = d->streamingLinks.value_or(QList<LiveStreamingLinks>());
    if (index < 0 || index >= links.size())
        return;
    const LiveStreamingLinks link = links.at(index);
    const bool showLogo = d->isShowPlayerLogo.value_or(0) == 1;
    const std::optional<QString> address = StreamLinks::playableAddress(m_stores.config(), link.url);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    if (!address) {
        showMessage(StreamLinks::cannotPlayText());
        return;
    }
    m_message->hide();
    m_linksRevealed = false;
    rebuild();
    if (link.type.value_or(QString()) == QLatin1String("drm")) {
        auto *dialog = new LiveWebPlayerDialog(*address, link.drmKeysList.value_or(JsonMap()),
                                               link.referer.value_or(QString()), link.userAgent.value_or(QString()),
                                               m_stores.config().pinnedCertificateFile());
        Navigator::setDefaultFocus(dialog, dialog->backButton());
        m_webDialog = dialog;
        navigator->showDialog(dialog);
        return;
    }
    auto *player = new PlayerScreen(m_stores, *address, QString(), true, link.referer, link.userAgent, showLogo,
                                    QStringLiteral("live"));
    navigator->push(player);
    slideInFromLeft(player, 800, 100);
}

void PlayerSelection::openLanding()
{
    const QString landing = m_stores.get<AppProvider>().landingUrl();
    if (Browser::open(landing)) {
        m_message->hide();
        return;
    }
    showMessage(StreamLinks::cannotPlayText());
    // The page stays as it is; the address is logged without its query.
    const QUrl url(landing);
    qCWarning(lcTavlion).noquote()
        << QStringLiteral("Could not launch ")
               + url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toDisplayString();
}

void PlayerSelection::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->show();
}

void PlayerSelection::refreshLinks()
{
    if (m_liveTvModel.id) {
        m_detailAsked = true;
        m_stores.get<LiveTvProvider>().getLiveTvDetail(QString::number(*m_liveTvModel.id),
                                                       m_liveTvModel.type.value_or(QString()));
    }
    const bool wasHidden = m_linkArea->isHidden();
    m_linksRevealed = true;
    rebuild();
    // The member asked for the links: the first one takes the focus and the selection.
    if (wasHidden && m_linkArea->isVisible() && !m_links.isEmpty()) {
        setKey(QStringLiteral("0"));
        m_links.first()->setFocus(Qt::OtherFocusReason);
    }
}

void PlayerSelection::closePage()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}

void PlayerSelection::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        closePage();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayerSelection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isLoading())
        rebuild();
}
