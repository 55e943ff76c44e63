/*
 * Contact page: a scrolling, centred column of drawn bars, each with an icon and a text, that open
 * the service's addresses in a browser or another program. ContactRow paints one bar at a scale
 * about its own centre and reports Select keys; ContactUs builds every row once, fills the texts
 * from the contact store on each store change, and shows a spinner until that store holds data. A
 * selection key names the bar drawn selected, and it is shown only while the focus is inside the
 * page. Any open that fails, at once or later, ends in a toast.
 */
#include "screens/contact/contact_us.h"

#include "provider/app_stores.h"
#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/contact_us_provider.h"
#include "provider/loading_dialog.h"
#include "screens/contact/contact_addresses.h"
#include "screens/focus_handover.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/rounded_picture.h"
#include "utils/widgets/toast.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QJsonValue>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const kBrandFamily = "Font Awesome 6 Brands";

// Brand glyphs come from their own family with font merging off, so a glyph that family lacks is
// not drawn from another font; the rest use the shared icon font.
QFont glyphFont(bool brand, int pixelSize)
{
    if (!brand)
        return WidgetFonts::icons(pixelSize);
    QFont font{QString::fromLatin1(kBrandFamily)};
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ContactRow

ContactRow::ContactRow(const QString &key, char32_t glyph, bool brandGlyph, bool underlined, QWidget *parent)
    : QAbstractButton(parent)
    , m_key(key)
    , m_glyph(WidgetFonts::glyph(glyph))
    , m_brand(brandGlyph)
    , m_underlined(underlined)
{
    setObjectName(key + QStringLiteral("Row"));
    // Rows stay out of the focus chain by default: addRow gives the web-site row a strong focus
    // policy and wraps every other row in a focus box.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont font = Themes::current().textTheme.titleSmall.font;
    font.setUnderline(underlined);
    setFont(font);
}

void ContactRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void ContactRow::setBarWidth(int width)
{
    if (width == m_barWidth)
        return;
    m_barWidth = width;
    // sizeHint depends on the bar width, so the layout has to be told.
    updateGeometry();
    update();
}

void ContactRow::setOnSelectKey(std::function<void()> action)
{
    m_onSelectKey = std::move(action);
    ActivationKeys::markHandled(this);
}

QSize ContactRow::sizeHint() const
{
    // Room for the larger look, so the column never moves when the selection does.
    return {qCeil(m_barWidth * 1.1) + 2, rowHeight()};
}

int ContactRow::rowHeight()
{
    // Static, so buildColumn can size the gaps between rows from it.
    return qCeil(kBarHeight * 1.1) + 2;
}

void ContactRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing about the centre lets scale() grow or shrink the bar in place, inside the room
    // sizeHint leaves.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale(), scale());
    const QRectF bar(-m_barWidth / 2.0, -kBarHeight / 2.0, m_barWidth, kBarHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::background);
    p.drawRoundedRect(bar, 5, 5);

    const QRectF icon(bar.left() + 12, bar.top(), 28, bar.height());
    p.setPen(Themes::current().textTheme.titleSmall.color);
    p.setFont(glyphFont(m_brand, 18));
    p.drawText(icon, Qt::AlignCenter, m_glyph);
    p.setFont(font());
    // The text starts 12 past the icon and ends 12 short of the bar's right end, elided when
    // longer.
    const QRectF textRect(icon.right() + 12, bar.top(), bar.right() - icon.right() - 24, bar.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

void ContactRow::keyPressEvent(QKeyEvent *event)
{
    // Activation keys stop here only once an action is set; an auto-repeat is accepted but runs
    // nothing, so holding the key opens a link once.
    if (m_onSelectKey && ActivationKeys::isActivation(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            m_onSelectKey();
        return;
    }
    // Everything else, the arrow keys above all, goes on to the page.
    event->ignore();
}

// ---------------------------------------------------------------------------------------------
// ContactUs

ContactUs::ContactUs(AppStores &stores, QWidget *parent) : QWidget(parent), m_stores(stores)
{
    setObjectName(QStringLiteral("ContactUs"));
    // The focus moving anywhere in the application can change whether the page holds it, and
    // showSelection depends on that.
    connect(qApp, &QApplication::focusChanged, this, [this] { showSelection(); });
    // The page holds the focus itself while its rows are still loading.
    setFocusPolicy(Qt::StrongFocus);
    DirectionalFocus::install(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("contactScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: #5A5C63; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // The spinner and the column sit between two equal stretches, so either is vertically centred
    // while shorter than the view.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_spinner = new CircularProgressIndicator(AppColors::accent);
    m_spinner->setObjectName(QStringLiteral("contactSpinner"));
    contentLayout->addStretch(1);
    contentLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    contentLayout->addWidget(buildColumn(), 0, Qt::AlignHCenter);
    contentLayout->addStretch(1);
    m_scroll->setWidget(content);

    AppProvider &provider = app();
    // Contact data drives the row texts and the provider's token drives the gap below the logo, so
    // a change in either rebuilds.
    connect(&contacts(), &Store::changed, this, &ContactUs::rebuild);
    connect(&provider, &Store::changed, this, &ContactUs::rebuild);
    // Focus handed to the page goes to the web-site row once the rows show, and to the page itself
    // while the spinner does.
    new ControlPageFocus(this, provider, ControlPageFocus::Follows::FocusEnter, [this]() -> QWidget * {
        return m_webRow->isVisible() ? static_cast<QWidget *>(m_webRow) : this;
    });
    // The first rebuild shows whatever the store already holds (the spinner when it is empty); the
    // request then fills it through changed.
    rebuild();
    contacts().getContactInfo();
}

AppProvider &ContactUs::app() const
{
    return m_stores.get<AppProvider>();
}

ContactUsProvider &ContactUs::contacts() const
{
    return m_stores.get<ContactUsProvider>();
}

// A member that is missing or not a string reads as empty text.
QString ContactUs::member(const char *name) const
{
    const QJsonValue value = contacts().contactInfo().value(QLatin1String(name));
    return value.isString() ? value.toString() : QString();
}

ContactRow *ContactUs::addRow(const QString &key, char32_t glyph, bool brand, std::function<void()> onTap,
                              std::function<void()> onSelect)
{
    const bool web = key == QLatin1String("web");
    auto *row = new ContactRow(key, glyph, brand, web);
    // A click selects the row before running its action; for rows without an action it only
    // selects.
    connect(row, &QAbstractButton::clicked, this, [this, key, onTap] {
        setSelectionKey(key);
        if (onTap)
            onTap();
    });
    // rebuild and resizeEvent reach the rows through this map by these keys.
    m_rows.insert(key, row);
    QWidget *placed = row;
    if (web) {
        row->setFocusPolicy(Qt::StrongFocus);
        row->setOnSelectKey(std::move(onSelect));
    } else {
        // The box selects the row as it gains the focus and runs onSelect when activated.
        auto *box = new RemoteFocusContainer(row);
        box->setObjectName(key + QStringLiteral("Box"));
        box->setOnFocus([this, key](bool) { setSelectionKey(key); });
        box->setOnActivate(std::move(onSelect));
        placed = box;
    }
    // Rows go below whatever was added last, so the order of the calls in buildColumn is the order
    // on screen.
    m_column->layout()->addWidget(placed);
    static_cast<QVBoxLayout *>(m_column->layout())->setAlignment(placed, Qt::AlignHCenter);
    return row;
}

QWidget *ContactUs::buildColumn()
{
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("contactColumn"));
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    auto *logo = new RoundedPicture(QStringLiteral("images/tl_logo.png"), QSize(70, 70), 5);
    logo->setObjectName(QStringLiteral("logo"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    // The 20-pixel gap is shown only while the provider holds a non-empty token (see rebuild).
    m_tokenGap = new QWidget;
    m_tokenGap->setObjectName(QStringLiteral("tokenGap"));
    m_tokenGap->setFixedHeight(20);
    layout->addWidget(m_tokenGap);

    // The member is read when the row is used, not when it is built, so the latest store value is
    // opened.
    const auto open = [this](const char *name) {
        return [this, name] { sayIfUnopened(Browser::open(member(name), sayUnopened())); };
    };
    const auto openConfigured = [this](const QString &address) {
        return [this, address] { sayIfUnopened(Browser::open(address, sayUnopened())); };
    };
    // The configured addresses are copied into the actions here, at build time.
    const AppConfig &config = m_stores.config();
    const auto viber = [this] { openViber(); };
    const auto nothing = std::function<void()>();

    // Each row keeps room above and below its bar for the larger look; the bars themselves stand
    // kRowGap apart.
    const int rowGap = kRowGap - (ContactRow::rowHeight() - ContactRow::kBarHeight);
    // A click opens the store's web-site member, while the Select key opens the configured
    // web-site address.
    m_webRow = addRow(QStringLiteral("web"), 0xF0AC, false, open("website"), openConfigured(config.webSiteUrl));
    m_webRow->installEventFilter(this);
    layout->addSpacing(rowGap);
    addRow(QStringLiteral("viber"), 0xF409, true, viber, viber);
    layout->addSpacing(rowGap);
    addRow(QStringLiteral("telegram"), 0xF2C6, true, openConfigured(config.telegramChannelUrl),
           openConfigured(config.telegramChannelUrl));
    layout->addSpacing(rowGap);
    addRow(QStringLiteral("facebookPage"), 0xF082, true, open("facebook_page"), open("facebook_page"));
    layout->addSpacing(rowGap);
    addRow(QStringLiteral("fbgroup"), 0xF09A, true, open("facebook_group"), open("facebook_group"));
    layout->addSpacing(rowGap);
    // The e-mail row only takes the highlight: there is no mail program to hand the address to.
    addRow(QStringLiteral("email"), 0xF0E0, false, nothing, nothing);
    layout->addSpacing(rowGap);
    addRow(QStringLiteral("ticktok"), 0xE07B, true, open("tiktok"), open("tiktok"));
    // Room below the last row; the spinner alone stays centred.
    layout->addSpacing(20);
    return m_column;
}

void ContactUs::openViber()
{
    // A number that fails the check is never opened: it is logged and the toast shows at once.
    const std::optional<QString> address = ContactAddresses::viberAddress(member("viber"));
    if (!address) {
        qCWarning(lcTavlion) << "Not opening the messenger: the service's number is not 6 to 15 digits";
        sayIfUnopened(false);
        return;
    }
    sayIfUnopened(Browser::openAppLink(*address, sayUnopened()));
}

void ContactUs::sayIfUnopened(bool opened)
{
    // Without a browser or a program for the link nothing else would happen on screen.
    if (!opened)
        Toast::show(this, QStringLiteral("This link could not be opened."));
}

// Handed to Browser for an answer that can arrive after the page is gone; the guarded pointer
// makes that a no-op.
std::function<void()> ContactUs::sayUnopened()
{
    // The system's answer comes later: the page may be gone by then.
    return [page = QPointer<ContactUs>(this)] {
        if (page)
            page->sayIfUnopened(false);
    };
}

void ContactUs::rebuild()
{
    // Loaded means the contact object has at least one member; until then only the spinner shows.
    const bool loaded = !contacts().contactInfo().isEmpty();
    m_spinner->setVisible(!loaded);
    m_column->setVisible(loaded);
    m_tokenGap->setVisible(!app().getToken().isEmpty());
    m_rows.value(QStringLiteral("web"))->setText(member("website"));
    m_rows.value(QStringLiteral("viber"))->setText(member("viber"));
    m_rows.value(QStringLiteral("telegram"))->setText(member("telegram"));
    m_rows.value(QStringLiteral("facebookPage"))->setText(QStringLiteral("TL App Page"));
    m_rows.value(QStringLiteral("fbgroup"))->setText(QStringLiteral("TL App User Group"));
    m_rows.value(QStringLiteral("email"))->setText(member("email"));
    m_rows.value(QStringLiteral("ticktok"))->setText(member("tiktok"));
    for (ContactRow *row : std::as_const(m_rows))
        row->update();

    // Runs once: m_focusTaken keeps later store changes from pulling the focus back.
    if (loaded && !m_focusTaken) {
        // The web-site row asks for the focus when it first shows, unless the member is busy
        // elsewhere (walking the side menu).
        m_focusTaken = true;
        // Deferred to the event loop so the newly shown column is in place first; the focus check
        // runs then, not now.
        QTimer::singleShot(0, this, [this] {
            QWidget *focus = QApplication::focusWidget();
            // The row takes the focus only when no widget holds it, the page or one of its
            // children does, or the focus is on a widget that contains the page.
            if (isVisible() && (!focus || focus == this || isAncestorOf(focus) || focus->isAncestorOf(this)))
                m_webRow->setFocus(Qt::OtherFocusReason);
        });
    }
}

void ContactUs::setSelectionKey(const QString &key)
{
    m_selectionKey = key;
    showSelection();
}

// The selected bar is drawn selected only while the page holds the focus: once the focus went
// back to the side menu, the menu's entry is the one highlight. The key stays for the return.
void ContactUs::showSelection()
{
    const QWidget *focus = window()->focusWidget();
    // With the focus on the web-site row, the stored key is shown; with it on a widget outside the
    // page, shown is empty, no row key matches and every bar is drawn plain.
    const QString shown = focus && (focus == this || isAncestorOf(focus)) ? m_selectionKey : QString();
    for (ContactRow *row : std::as_const(m_rows))
        row->setSelected(row->key() == shown);
}

bool ContactUs::eventFilter(QObject *watched, QEvent *event)
{
    // The web-site row takes the selection as it gains the focus; the others on a key.
    if (watched == m_webRow && event->type() == QEvent::FocusIn)
        setSelectionKey(QStringLiteral("web"));
    return QWidget::eventFilter(watched, event);
}

void ContactUs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::darkGrey);
}

void ContactUs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    // Bars are 80% of the page width: a page 1000 wide gives bars 800 wide, and each row widens
    // its size hint to match.
    const int barWidth = qRound(width() * 0.8);
    for (ContactRow *row : std::as_const(m_rows))
        row->setBarWidth(barWidth);
}
