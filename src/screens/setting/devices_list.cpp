/*
 * Shows the logged-in devices from the provider's profile as a scrolling column of cards under a
 * back control, a picture and a title. The constructor builds the page and connects the provider's
 * change signal to rebuild, which recreates every card and its focus box only when the listed
 * devices differ from the ones on screen, and keeps the focused row by position. Focus on a box, a
 * key on the back control or a rebuild all go through setSelectionKey, which highlights the back
 * control or makes one card glow. Activating a box or its logout button calls askLogout, which
 * confirms in a dialog before asking the provider to delete the device by id.
 */
#include "screens/setting/devices_list.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "utils/choice_dialog.h"
#include "utils/extension.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/rounded_picture.h"
#include "utils/widgets/wave_background.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Selection key of the back control; row keys are their indexes as text, so this cannot clash with
// a row.
const QString kBackKey = QStringLiteral("backbtn");
const QColor kLogoutRed = QColor(0xE5, 0x39, 0x35);
constexpr int kCardHeight = 150;

// Absent optional fields read as empty text, for display and for comparison alike.
QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// What tells two lists apart on screen.
QString signatureOf(const QList<DeviceLoginList> &devices)
{
    // Every shown field of every device goes in, in order, so any change to an id, kind,
    // identifier, name or last login makes the signature differ and rebuild runs again.
    QStringList parts;
    for (const DeviceLoginList &d : devices) {
        // A missing id is written as -1, so it compares equal to another missing id but not to any
        // real positive id.
        parts << QString::number(d.id.value_or(-1)) << orEmpty(d.deviceOs) << orEmpty(d.deviceId)
              << orEmpty(d.deviceName) << orEmpty(d.lastLogin);
    }
    // A separator between fields keeps neighbours from running together, so "ab" + "c" and "a" +
    // "bc" give different signatures.
    return parts.join(QChar(0x1F));
}

// The red, full-width button at the foot of each card; it takes the focus itself so it can be
// reached apart from the card.
class LogoutDeviceButton : public QAbstractButton
{
public:
    explicit LogoutDeviceButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Logout this device"));
        setObjectName(QStringLiteral("logoutDeviceButton"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(WidgetFonts::poppins(15, QFont::Medium));
    }
    QSize sizeHint() const override { return {200, 36}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pale red fill marks the focus, as the button has no other highlight.
        if (hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xEB, 0xEE));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
        p.setPen(kLogoutRed);
        p.setFont(WidgetFonts::icons(16));
        // The icon sits in a 24-pixel cell at x 8, and the text starts at x 40, leaving a gap
        // between them.
        p.drawText(QRect(8, 0, 24, height()), Qt::AlignCenter, WidgetFonts::glyph(0xF011));
        p.setFont(font());
        p.drawText(QRect(40, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// DevicesBackButton

DevicesBackButton::DevicesBackButton(QWidget *parent) : QAbstractButton(parent)
{
    // The object name lets the page and the stylesheet find this control.
    setObjectName(QStringLiteral("devicesBackButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Marks the button so that Select and Enter are not handled elsewhere; the page's event filter
    // turns them into going back.
    ActivationKeys::markHandled(this);
}

void DevicesBackButton::setHighlighted(bool highlighted)
{
    // Repaints only when the state actually changes.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void DevicesBackButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle grows from 36 pixels across (40 × 0.9) to 48 (40 × 1.2) when highlighted, both
    // inside the 56-pixel size hint, and the chevron scales with it.
    const qreal scale = m_highlighted ? 1.2 : 0.9;
    const qreal d = 40 * scale;
    const QRectF circle(width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(m_highlighted ? AppColors::accent : AppColors::background);
    p.drawEllipse(circle);
    p.setPen(m_highlighted ? AppColors::darkerGrey : QColor(Qt::white));
    p.setFont(WidgetFonts::icons(18 * scale));
    p.drawText(circle, Qt::AlignCenter, WidgetFonts::glyph(0xF053));
}

// ---------------------------------------------------------------------------------------------
// DeviceCard

DeviceCard::DeviceCard(int index, const DeviceLoginList &device, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_device(device)
    , m_loginDate(DevicesList::loginDateText(device.lastLogin))
{
    // The index is part of the name, so "deviceCard0", "deviceCard1" and so on can be told apart.
    setObjectName(QStringLiteral("deviceCard%1").arg(index));
    // All cards are the same height; paintEvent lays out its rows and the logout button within
    // this height.
    setFixedHeight(kCardHeight);
    // Created as a child, so it is positioned by paintEvent and removed along with the card.
    m_logout = new LogoutDeviceButton(this);
}

QString DeviceCard::kindTitle() const
{
    // For example a kind "android_tv" gives the title "Android tv".
    return DevicesList::formatText(orEmpty(m_device.deviceOs));
}

void DeviceCard::setGlowing(bool glowing)
{
    // Repaints only when the glow actually changes.
    if (glowing == m_glowing)
        return;
    m_glowing = glowing;
    update();
}

void DeviceCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 6-pixel inset leaves room around the card for the glow strokes.
    const QRectF card = QRectF(rect()).adjusted(6, 6, -6, -6);
    if (m_glowing) {
        // Five strokes from outside in: i = 5 draws a 5-pixel pen at alpha 40 and i = 1 a 1-pixel
        // pen at alpha 160, each grown by i/2 around the card, so the glow fades outward.
        for (int i = 5; i >= 1; --i) {
            QColor glow = AppColors::accent;
            glow.setAlpha(40 + 30 * (5 - i));
            p.setPen(QPen(glow, i));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(card.adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), 8, 8);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 8, 8);

    const QColor ink(0x1F, 0x20, 0x22);
    const DevicesList::DeviceIcon icon = DevicesList::getIcon(orEmpty(m_device.deviceOs));
    // Android and Apple icons live in the brands font, not the regular icon font.
    const bool brand = icon == DevicesList::DeviceIcon::AndroidPhone || icon == DevicesList::DeviceIcon::IPhone;
    QFont glyphFont = WidgetFonts::icons(34);
    if (brand) {
        glyphFont = QFont(QStringLiteral("Font Awesome 6 Brands"));
        glyphFont.setPixelSize(34);
        // Without font merging the painter does not substitute another font for these glyphs.
        glyphFont.setStyleStrategy(QFont::NoFontMerging);
    }
    p.setPen(ink);
    p.setFont(glyphFont);
    p.drawText(QRectF(card.left() + 12, card.top() + 10, 50, 80), Qt::AlignCenter,
               WidgetFonts::glyph(DevicesList::glyphOf(icon)));

    // Text starts 74 pixels in, to the right of the 50-pixel icon cell that starts at 12.
    const qreal x = card.left() + 74;
    const qreal w = card.right() - x - 12;
    QFont title = WidgetFonts::poppins(16, QFont::DemiBold);
    QFont body = WidgetFonts::poppins(13);
    p.setFont(title);
    p.drawText(QRectF(x, card.top() + 8, w, 22), Qt::AlignLeft | Qt::AlignVCenter, kindTitle());
    p.setFont(body);
    const QFontMetrics fm(body);
    // Name and identifier are cut with an ellipsis at the text column's width, so long values do
    // not run past the card.
    p.drawText(QRectF(x, card.top() + 30, w, 20), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(orEmpty(m_device.deviceName), Qt::ElideRight, int(w)));
    p.drawText(QRectF(x, card.top() + 50, w, 20), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(orEmpty(m_device.deviceId), Qt::ElideRight, int(w)));
    const QString last = QStringLiteral("Last login :");
    p.drawText(QRectF(x, card.top() + 70, w, 20), Qt::AlignLeft | Qt::AlignVCenter, last);
    // The calendar glyph goes 8 pixels after the measured "Last login :" label, and the date 22
    // pixels after that.
    const qreal afterLabel = x + fm.horizontalAdvance(last) + 8;
    p.setFont(WidgetFonts::icons(12, false));
    p.drawText(QRectF(afterLabel, card.top() + 70, 16, 20), Qt::AlignCenter, WidgetFonts::glyph(0xF133));
    p.setFont(body);
    p.drawText(QRectF(afterLabel + 22, card.top() + 70, w, 20), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(m_loginDate, Qt::ElideRight, int(card.right() - afterLabel - 34)));

    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    // The divider at 96 pixels separates the details from the logout button placed just below it.
    p.drawLine(QPointF(card.left() + 12, card.top() + 96), QPointF(card.right() - 12, card.top() + 96));
    // The button spans the card less 8 pixels on each side and is 36 pixels high, under the
    // divider.
    m_logout->setGeometry(int(card.left() + 8), int(card.top() + 100), int(card.width() - 16), 36);
}

// ---------------------------------------------------------------------------------------------
// DevicesList

DevicesList::DevicesList(AppStores &stores, QWidget *parent) : QWidget(parent), m_stores(stores)
{
    setObjectName(QStringLiteral("DevicesList"));
    // Arrow keys move the focus between the page's controls.
    DirectionalFocus::install(this);
    // Painted behind the rest; resizeEvent keeps it full size and at the bottom of the stacking
    // order.
    m_background = new WaveBackground(AppColors::darkGrey, 0.8, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 0);
    layout->setSpacing(8);
    m_back = new DevicesBackButton;
    // The page watches the back control's keys to move the highlight there and to go back on
    // activation.
    m_back->installEventFilter(this);
    // A click also goes back, through the same navigator as the key path.
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->back();
    });
    layout->addWidget(m_back, 0, Qt::AlignLeft);
    auto *picture = new RoundedPicture(QStringLiteral("icon/devices.png"), QSize(90, 90), 0);
    picture->setObjectName(QStringLiteral("devicesPicture"));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("Login Devices"));
    title->setObjectName(QStringLiteral("devicesTitle"));
    title->setFont(Themes::current().textTheme.titleMedium.font);
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(pal);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    // The list is the only part that scrolls; the back control, picture and title stay above it.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("devicesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The scroll area never takes the focus, so the arrows move between the cards' boxes instead.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Transparent scroll area and viewport let the wave background show through.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 4, 0, 12);
    m_listLayout->setSpacing(8);
    // New boxes are inserted before this stretch, so the cards stay packed at the top.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    // Stretch factor 1 gives the list all height the header rows leave; resizeEvent sets its
    // width.
    layout->addWidget(m_scroll, 1, Qt::AlignHCenter);

    // The back control takes the focus when the page opens.
    Navigator::setDefaultFocus(this, m_back);
    // Every provider change calls rebuild, which returns early when the devices on screen did not
    // change.
    connect(&app(), &Store::changed, this, &DevicesList::rebuild);
    // Fills the list from whatever profile the provider already holds.
    rebuild();
}

AppProvider &DevicesList::app() const
{
    // The provider comes from the shared stores on each call; the page keeps no pointer of its
    // own.
    return m_stores.get<AppProvider>();
}

QString DevicesList::formatText(const QString &deviceOs)
{
    // Splitting on commas first means each part gets its own capital, e.g. "android_tv,mac"
    // becomes "Android tv, Mac".
    QStringList parts = deviceOs.split(QLatin1Char(','));
    for (QString &part : parts) {
        part.replace(QLatin1Char('_'), QLatin1Char(' '));
        // Empty parts, as between two commas, are left as they are, so the empty text gives an
        // empty title.
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    }
    return parts.join(QStringLiteral(", "));
}

DevicesList::DeviceIcon DevicesList::getIcon(const QString &deviceOs)
{
    // Matches are exact and case-sensitive; any other kind, empty included, falls through to the
    // desktop icon.
    if (deviceOs == QLatin1String("android_tv"))
        return DeviceIcon::Television;
    if (deviceOs == QLatin1String("android"))
        return DeviceIcon::AndroidPhone;
    if (deviceOs == QLatin1String("ios"))
        return DeviceIcon::IPhone;
    if (deviceOs == QLatin1String("mac"))
        return DeviceIcon::MacLaptop;
    return DeviceIcon::WindowsDesktop;
}

char32_t DevicesList::glyphOf(DeviceIcon icon)
{
    switch (icon) {
    case DeviceIcon::Television: return 0xF26C;   // tv
    case DeviceIcon::AndroidPhone: return 0xF17B; // android (brands)
    case DeviceIcon::IPhone: return 0xF179;       // apple (brands)
    case DeviceIcon::MacLaptop: return 0xF109;    // laptop
    case DeviceIcon::WindowsDesktop: return 0xF390; // desktop
    }
    // Reached only for a value outside the enum, and gives the desktop glyph as the default does.
    return 0xF390;
}

QString DevicesList::loginDateText(const std::optional<QString> &lastLogin)
{
    // No date at all shows as an empty line on the card.
    if (!lastLogin)
        return {};
    try {
        return DatChangeString::getDDMMYY(*lastLogin);
    } catch (const std::exception &) {
        // A date the parser refuses is still worth showing; the list never fails for it.
        return *lastLogin;
    }
}

// Out-of-range indexes give null rather than asserting, so callers may ask for any row.
RemoteFocusContainer *DevicesList::rowBox(int index) const
{
    return index >= 0 && index < m_boxes.size() ? m_boxes.at(index) : nullptr;
}

void DevicesList::rebuild()
{
    // Without a profile yet the list is treated as empty.
    const std::optional<ProfileData> &profile = app().profileData();
    const QList<DeviceLoginList> devices = profile ? profile->devicesList : QList<DeviceLoginList>();
    // When nothing is shown and nothing is listed the comparison is skipped and the rebuild runs,
    // producing no rows.
    if (!m_cards.isEmpty() || !devices.isEmpty()) {
        // The count check is kept beside the signature, so a list on screen is only reused when
        // both match.
        if (signatureOf(devices) == signatureOf(m_shown) && m_cards.size() == devices.size())
            return;
    }
    // The row that held the focus keeps it by position.
    int focusedRow = -1;
    // The last box that holds the focus, or an ancestor of it such as its logout button, gives the
    // row to refocus.
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (focus && (focus == m_boxes.at(i) || m_boxes.at(i)->isAncestorOf(focus)))
            focusedRow = i;
    }
    // All old boxes go at once; the new ones are built from scratch, so no box outlives its
    // device.
    for (RemoteFocusContainer *box : std::as_const(m_boxes))
        delete box;
    m_boxes.clear();
    m_cards.clear();
    // Remembered so askLogout and the next signature check use exactly what is on screen.
    m_shown = devices;

    for (int i = 0; i < devices.size(); ++i) {
        auto *card = new DeviceCard(i, devices.at(i));
        auto *box = new RemoteFocusContainer(card);
        box->setObjectName(QStringLiteral("deviceBox%1").arg(i));
        // Focusing a box makes its card glow and records its index as the selection key.
        box->setOnFocus([this, i](bool) { setSelectionKey(QString::number(i)); });
        box->setOnActivate([this, i] { askLogout(i); });
        // The card's own logout button asks the same confirmation as activating the box.
        connect(card->logoutButton(), &QAbstractButton::clicked, this, [this, i] { askLogout(i); });
        m_listLayout->insertWidget(i, box);
        m_cards << card;
        m_boxes << box;
    }
    // Reapplies the old key to the new cards; if the row it named is gone, no card glows.
    setSelectionKey(m_selectionKey);
    // Called with null so only the sizing runs and the base handler is skipped.
    resizeEvent(nullptr);
    // A focused row beyond the new end moves to the last row, e.g. row 3 of a list now 2 long
    // refocuses row 1; an empty list leaves the focus alone.
    if (focusedRow >= 0 && !m_boxes.isEmpty())
        m_boxes.at(qMin(focusedRow, int(m_boxes.size()) - 1))->setFocus(Qt::OtherFocusReason);
}

void DevicesList::setSelectionKey(const QString &key)
{
    m_selectionKey = key;
    // The back control is highlighted only by its own key, and each card only by its index, so at
    // most one of them lights.
    m_back->setHighlighted(key == kBackKey);
    for (DeviceCard *card : std::as_const(m_cards))
        card->setGlowing(key == QString::number(card->index()));
}

void DevicesList::askLogout(int index)
{
    // Indexes come from the closures built in rebuild; one outside the shown list is ignored.
    if (index < 0 || index >= m_shown.size())
        return;
    // The id is read now, so the dialog acts on the device that was asked about even if the list
    // changes meanwhile.
    const std::optional<qint64> id = m_shown.at(index).id;
    // The dialog may answer after the page is gone; the guarded pointer turns that into a no-op.
    QPointer<DevicesList> self(this);
    showOptionalDialog(this, QStringLiteral("Logout device"),
                       QStringLiteral("Logout ပြုလုပ်ရန်သေချာပါသလား"),
                       [self, id](std::optional<QString> result) {
                           // Only the answer "ok" goes on; cancelling or closing the dialog does
                           // nothing.
                           if (!self || result != QStringLiteral("ok"))
                               return;
                           if (!id) {
                               qCWarning(lcTavlion) << "Not logging out a device without an id";
                               return;
                           }
                           // The id is sent as decimal text.
                           self->app().deleteDevice(self, QString::number(*id));
                       });
}

bool DevicesList::eventFilter(QObject *watched, QEvent *event)
{
    // Both press and release move the highlight, so arriving at the back control by key marks it
    // even before activation.
    if (watched == m_back && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        setSelectionKey(kBackKey);
        if (event->type() == QEvent::KeyPress && ActivationKeys::isActivation(key)) {
            // Holding the key down goes back only once; the repeated presses are still consumed.
            if (!key->isAutoRepeat()) {
                qCInfo(lcTavlion) << "dpadbb";
                if (Navigator *navigator = Navigator::of(this))
                    navigator->back();
            }
            // Consuming the activation press keeps it from also clicking the button, which would
            // go back a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DevicesList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The plain page colour is painted first; the wave background is a child drawn on top of it.
    p.fillRect(rect(), AppColors::background);
}

void DevicesList::resizeEvent(QResizeEvent *event)
{
    // Null comes from rebuild, which needs only the geometry below.
    if (event)
        QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
    // The list is 80% of the page wide, e.g. 800 pixels on a 1000-pixel page, centred by the
    // layout.
    const int listWidth = qRound(width() * 0.8);
    m_scroll->setFixedWidth(listWidth);
}
