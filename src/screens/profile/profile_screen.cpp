/*
 * Builds the profile page: a scrolling column of a logo, a VIP badge, read-only profile rows, a
 * payment-history entry, a password button and an Adult row, over a wave background. rebuild
 * refills the rows from the AppProvider's profile data each time its store reports a change. A
 * selection key names the highlighted row, and showSelection draws it only while the focus is
 * inside the page. m_lugi mirrors the stored "lugi" preference. Turning it on goes through an age
 * question and then a PIN screen, while turning it off is immediate. An event filter on the
 * payment entry and the password button moves the focus and scrolls the column on arrow and
 * activation keys.
 */
#include "screens/profile/profile_screen.h"

#include "provider/app_stores.h"
#include "provider/adult_status.h"
#include "provider/app_provider.h"
#include "routes/app_router.h"
#include "routes/navigator.h"
#include "screens/focus_handover.h"
#include "screens/payment_form/payment_history.h"
#include "screens/setting/custom_switch.h"
#include "screens/setting/ping_code.h"
#include "screens/setting/tl_keyboard_pin.h"
#include "utils/app_colors.h"
#include "utils/choice_dialog.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/app_dialog.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/rounded_picture.h"
#include "utils/widgets/wave_background.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

namespace {

// The three selection keys, compared in showSelection. An empty key highlights nothing.
const QString kPaymentKey = QStringLiteral("payment");
const QString kPasswordKey = QStringLiteral("changePwd");
const QString kAdultKey = QStringLiteral("lugyi");
// The preference name under which m_lugi is saved and from which it is read at construction.
const QString kLugiPreference = QStringLiteral("lugi");
// The premium row's label colour: green while premium days remain, red otherwise.
const QColor kPremiumGreen = QColor(0x4C, 0xAF, 0x50);
const QColor kPremiumRed = QColor(0xF4, 0x43, 0x36);

// The password button: a bordered box with a lock and "Change Password", larger while selected.
class PasswordButton : public QAbstractButton
{
public:
    explicit PasswordButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("changePasswordButton"));
        setText(QStringLiteral("Change Password"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(WidgetFonts::poppins(16, QFont::Medium));
        ActivationKeys::markHandled(this);
        // The column scrolls rather than squeezing its rows.
        setFixedHeight(60);
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {260, 60}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Example: selected, the box is 210*1.2 = 252 by 40*1.2 = 48. Otherwise it is 189 by 36.
        // Both fit the fixed 60-pixel height.
        const qreal scale = m_selected ? 1.2 : 0.9;
        const qreal w = 210 * scale;
        const qreal h = 40 * scale;
        // The box is centred in the widget whatever the widget's width, so it grows and shrinks
        // about its centre.
        const QRectF box(width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h);
        const QColor faded(255, 255, 255, 150);
        p.setPen(QPen(m_selected ? AppColors::accent : faded, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 8, 8);
        const QColor ink = m_selected ? QColor(Qt::white) : faded;
        p.setPen(ink);
        p.setFont(WidgetFonts::icons(15 * scale));
        p.drawText(QRectF(box.left() + 10, box.top(), 26 * scale, box.height()), Qt::AlignCenter,
                   WidgetFonts::glyph(0xF023));
        QFont f = font();
        f.setPixelSize(qRound(15 * scale));
        p.setFont(f);
        p.drawText(box.adjusted(40 * scale, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool m_selected = false;
};

// The Adult row: "Adult", free space and the switch, framed while selected. It is drawn at its
// full size while selected and at 0.9 of it otherwise, about its centre: the frame, the label
// and the switch shrink together. The scale and the frame are readable as the properties
// "drawScale" and "frameRect".
class AdultRow : public QWidget
{
public:
    static constexpr qreal kSelectedScale = 1.0;
    static constexpr qreal kPlainScale = 0.9;

    explicit AdultRow(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("adultRow"));
        setCursor(Qt::PointingHandCursor);
        // The layout is owned by this widget and reached only through layout(). The label goes
        // first, then a stretch, then the switch from setSwitch, which therefore sits at the
        // right.
        new QHBoxLayout(this);
        m_label = new QLabel(QStringLiteral("Adult"));
        m_label->setObjectName(QStringLiteral("adultLabel"));
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        m_label->setPalette(pal);
        layout()->addWidget(m_label);
        static_cast<QHBoxLayout *>(layout())->addStretch(1);
        // Runs once before any switch exists, so applyScale checks m_switch for null.
        applyScale();
    }
    void setSwitch(CustomSwitch *control)
    {
        m_switch = control;
        layout()->addWidget(control);
        applyScale();
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        applyScale();
    }
    std::function<void()> onClick;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The frame, and with it the margins, depend on the widget's size, so they are laid out
        // again on every resize.
        applyScale();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_selected ? QPen(AppColors::accent, 2) : Qt::NoPen);
        p.setBrush(AppColors::background);
        p.drawRoundedRect(frameRect(), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A click counts only if the left button is released over the row, so dragging off the row
        // cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }

private:
    qreal drawScale() const { return m_selected ? kSelectedScale : kPlainScale; }
    QRectF frameRect() const
    {
        const qreal s = drawScale();
        // Example for a 300x50 row, not selected: full is 298x48 at (1,1), centre (150,25). The
        // box is 268.2x43.2, which puts its left edge at 15.9 and its top at 3.4.
        const QRectF full = QRectF(rect()).adjusted(1, 1, -1, -1);
        QRectF box(0, 0, full.width() * s, full.height() * s);
        box.moveCenter(full.center());
        return box;
    }
    // Lays the label and the switch out inside the scaled frame, at the frame's scale.
    void applyScale()
    {
        const qreal s = drawScale();
        const QRectF frame = frameRect();
        // Continuing the 300x50 example: left = round(15.9+15.3) = 31, top = round(3.4+4.5) = 8,
        // right = round(300-284.1+9.9) = 26, bottom = round(50-46.6+4.5) = 8. The contents
        // therefore stay inside the shrunken frame.
        const int left = qRound(frame.left() + 17 * s);
        const int top = qRound(frame.top() + 5 * s);
        const int right = qRound(width() - frame.right() + 11 * s);
        const int bottom = qRound(height() - frame.bottom() + 5 * s);
        layout()->setContentsMargins(left, top, right, bottom);
        m_label->setFont(WidgetFonts::poppins(17 * s, QFont::Medium));
        if (m_switch)
            m_switch->setScale(s);
        setProperty("drawScale", s);
        setProperty("frameRect", frame);
        update();
    }

    bool m_selected = false;
    QLabel *m_label = nullptr;
    CustomSwitch *m_switch = nullptr;
};

// The scroll area never takes the focus, so arrow keys stay with the rows. The stylesheet makes
// the viewport and the content widget inside it transparent, so the wave background shows through,
// and it reduces the vertical bar to a thin handle.
QScrollArea *transparentScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("profileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: #5A5C63; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    return scroll;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ProfileField

ProfileField::ProfileField(const QString &objectName, char32_t glyph, QWidget *parent)
    : QWidget(parent)
    , m_glyph(WidgetFonts::glyph(glyph))
{
    // The object name is what field() looks rows up by.
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setFont(WidgetFonts::poppins(15));
    setFixedHeight(58);
}

void ProfileField::setLabel(const QString &label, const QColor &color)
{
    // rebuild calls setLabel on every store change, so an unchanged label and colour skip the
    // repaint.
    if (label == m_label && color == m_color)
        return;
    m_label = label;
    m_color = color;
    update();
}

void ProfileField::setLink(bool link)
{
    m_link = link;
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ProfileField::setFramed(bool framed)
{
    if (framed == m_framed)
        return;
    m_framed = framed;
    update();
}

void ProfileField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the 2-pixel frame pen is not clipped at the widget's edge.
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_framed) {
        p.setPen(QPen(AppColors::accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outer, 8, 8);
    }
    // The outlined box sits 5 px inside the frame, so the frame can appear and disappear without
    // moving the contents.
    const QRectF box = outer.adjusted(5, 5, -5, -5);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 5, 5);
    p.setPen(m_link ? AppColors::accent : QColor(Qt::white));
    p.setFont(WidgetFonts::icons(16));
    p.drawText(QRectF(box.left() + 10, box.top(), 26, box.height()), Qt::AlignCenter, m_glyph);
    QFont f = font();
    f.setUnderline(m_link);
    p.setFont(f);
    p.setPen(m_color);
    const QRectF text = box.adjusted(46, 0, -10, 0);
    // The label is elided with "…" to the width left after the 46-pixel icon column and a 10-pixel
    // right margin.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(m_label, Qt::ElideRight, int(text.width())));
}

void ProfileField::mouseReleaseEvent(QMouseEvent *event)
{
    // Emits only if the release lands inside the row, as in AdultRow.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// ---------------------------------------------------------------------------------------------
// ProfileScreen

ProfileScreen::ProfileScreen(AppStores &stores, QWidget *parent) : QWidget(parent), m_stores(stores)
{
    setObjectName(QStringLiteral("ProfileScreen"));
    DirectionalFocus::install(this);
    // Any focus change in the application repaints the selection, because the highlight depends on
    // whether the focus is inside this page. It can fire before the rows exist, which
    // showSelection guards against.
    connect(qApp, &QApplication::focusChanged, this, [this] { showSelection(); });
    // Created before the scroll area and lowered again in resizeEvent, so it stays beneath the
    // column.
    m_background = new WaveBackground(AppColors::darkGrey, 0.9, this);
    m_scroll = transparentScroll(this);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 20, 0, 30);
    layout->setSpacing(10);
    auto *logo = new RoundedPicture(QStringLiteral("images/tl_logo.png"), QSize(70, 70), 5);
    logo->setObjectName(QStringLiteral("logo"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    m_vip = new QLabel(QStringLiteral("VIP"));
    m_vip->setObjectName(QStringLiteral("vipBadge"));
    m_vip->setAlignment(Qt::AlignCenter);
    m_vip->setFont(WidgetFonts::poppins(14, QFont::Bold));
    m_vip->setStyleSheet(QStringLiteral("QLabel { color: black; background: #FEF102; border-radius: 5px; padding: 2px 12px; }"));
    layout->addWidget(m_vip, 0, Qt::AlignHCenter);

    m_email = new ProfileField(QStringLiteral("emailField"), 0xF007);
    m_name = new ProfileField(QStringLiteral("nameField"), 0xF2BD);
    m_expiry = new ProfileField(QStringLiteral("expiryField"), 0xF133);
    m_premium = new ProfileField(QStringLiteral("premiumField"), 0xF2C2);
    m_payment = new ProfileField(QStringLiteral("paymentHistoryEntry"), 0xF362);
    m_payment->setLink(true);
    m_payment->setLabel(QStringLiteral("Payment history"), AppColors::accent);
    m_payment->setFocusPolicy(Qt::StrongFocus);
    m_payment->setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
    ActivationKeys::markHandled(m_payment);
    m_payment->installEventFilter(this);
    connect(m_payment, &ProfileField::clicked, this, &ProfileScreen::openPaymentHistory);
    // Inset by 0.2 of the width on each side (resizeEvent sets their width).
    for (ProfileField *row : {m_email, m_name, m_expiry, m_premium, m_payment})
        layout->addWidget(row, 0, Qt::AlignHCenter);

    auto *password = new PasswordButton;
    m_password = password;
    m_password->installEventFilter(this);
    // A mouse click selects the button before opening, so the highlight is on it when the focus
    // comes back.
    connect(m_password, &QAbstractButton::clicked, this, [this] {
        setSelectionKey(kPasswordKey);
        openChangePassword();
    });
    layout->addWidget(m_password, 0, Qt::AlignHCenter);

    auto *adultRow = new AdultRow;
    m_adultRow = adultRow;
    // Read before the switch is created so the switch starts in the stored state.
    m_lugi = app().prefs().getValue(kLugiPreference).toBool();
    // The switch's own value is ignored. Every flip goes through toggleAdult, so turning adult
    // content on still asks for the age and the PIN.
    m_adultSwitch = new CustomSwitch(QStringLiteral("On"), QStringLiteral("Off"), CustomSwitch::kGreen,
                                     CustomSwitch::kRed, [this](bool) { toggleAdult(); }, m_lugi);
    m_adultSwitch->setObjectName(QStringLiteral("adultSwitch"));
    adultRow->setSwitch(m_adultSwitch);
    adultRow->onClick = [this] {
        setSelectionKey(kAdultKey);
        toggleAdult();
    };
    m_adultBox = new RemoteFocusContainer(adultRow);
    m_adultBox->setObjectName(QStringLiteral("adultBox"));
    // Focusing the box selects the Adult row, and activating it runs the same toggle as a click.
    m_adultBox->setOnFocus([this](bool) { setSelectionKey(kAdultKey); });
    m_adultBox->setOnActivate([this] { toggleAdult(); });
    layout->addWidget(m_adultBox, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_scroll->setWidget(content);

    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(300);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scroll->verticalScrollBar()->setValue(value.toInt()); });

    AppProvider &provider = app();
    // rebuild runs on every change of the provider's store, including the profile and adult-status
    // answers requested below.
    connect(&provider, &Store::changed, this, &ProfileScreen::rebuild);
    new ControlPageFocus(this, provider, ControlPageFocus::Follows::FocusEnterAndFocus,
                         [this]() -> QWidget * { return m_payment; });
    Navigator::setDefaultFocus(this, m_payment);
    // Fills the rows with their fallback texts before any profile has arrived.
    rebuild();
    // The loads start once the page is on the navigator: an answer that fails at once then opens
    // its error dialog above this page, not beneath it.
    QTimer::singleShot(0, this, [this] {
        app().getProfile(this);
        app().getAdultStatus();
    });
}

AppProvider &ProfileScreen::app() const
{
    return m_stores.get<AppProvider>();
}

ProfileField *ProfileScreen::field(const QString &name) const
{
    return findChild<ProfileField *>(name);
}

void ProfileScreen::rebuild()
{
    const AppProvider &provider = app();
    const std::optional<ProfileData> &profile = provider.profileData();
    // Shown only when the profile has an isVip value and that value is not 0. A missing profile or
    // a missing value hides the badge.
    m_vip->setVisible(profile && profile->isVip && *profile->isVip != 0);
    const auto textOr = [](const std::optional<QString> &value, const QString &fallback) {
        return value ? *value : fallback;
    };
    // Each row shows its placeholder text both when there is no profile and when the profile lacks
    // that value.
    m_email->setLabel(profile ? textOr(profile->email, QStringLiteral("Email")) : QStringLiteral("Email"));
    m_name->setLabel(profile ? textOr(profile->name, QStringLiteral("Username")) : QStringLiteral("Username"));
    m_expiry->setLabel(profile ? textOr(profile->premiumExpiredAt, QStringLiteral("Not premium user yet!"))
                               : QStringLiteral("Not premium user yet!"));
    // Example: a premiumLife of 12 gives "Premium - 12 Days" in green. A missing, zero or negative
    // value gives "Premium - 0 Day" in red.
    const double days = profile ? profile->premiumLife.value_or(0) : 0;
    if (days > 0)
        m_premium->setLabel(QStringLiteral("Premium - %1 Days").arg(days), kPremiumGreen);
    else
        m_premium->setLabel(QStringLiteral("Premium - 0 Day"), kPremiumRed);

    // An answer that withholds adult content switches it off: the row is hidden then and the
    // member could not turn it off any more.
    if (m_lugi && !provider.isAdultMode() && AdultStatus::answers(provider) > 0)
        storeLugi(false);
    m_adultBox->setVisible(provider.isAdultMode());
    // Keeps the switch in line with m_lugi after any change above.
    m_adultSwitch->setValue(m_lugi);
}

void ProfileScreen::setSelectionKey(const QString &key)
{
    m_selectionKey = key;
    showSelection();
}

// The selected row is drawn selected only while the page holds the focus: once the focus went
// back to the side menu (or to a dialog above), the menu's entry is the one highlight. The key
// stays, so coming back shows the same row again.
void ProfileScreen::showSelection()
{
    if (!m_payment || !m_password || !m_adultRow)
        return; // still being built
    const QWidget *focus = window()->focusWidget();
    // The key is shown only while the focused widget is the page or inside it. Otherwise nothing
    // is drawn selected.
    const QString shown = focus && (focus == this || isAncestorOf(focus)) ? m_selectionKey : QString();
    m_payment->setFramed(shown == kPaymentKey);
    // m_password and m_adultRow hold the PasswordButton and AdultRow made in the constructor, so
    // these casts reach their setSelected.
    static_cast<PasswordButton *>(m_password)->setSelected(shown == kPasswordKey);
    static_cast<AdultRow *>(m_adultRow)->setSelected(shown == kAdultKey);
}

void ProfileScreen::storeLugi(bool value)
{
    m_lugi = value;
    m_adultSwitch->setValue(m_lugi);
    // The flag, the switch and the saved preference are changed together, so they never disagree.
    app().prefs().setValue(kLugiPreference, m_lugi);
}

void ProfileScreen::callLugi()
{
    storeLugi(!m_lugi);
}

void ProfileScreen::toggleAdult()
{
    // Turning adult content off needs no confirmation.
    if (m_lugi) {
        callLugi();
        return;
    }
    // m_warning is a QPointer that becomes null when the dialog goes away. While it is set, a
    // second toggle does not open a second dialog.
    if (m_warning)
        return;
    ChoiceDialog spec;
    spec.objectName = QStringLiteral("warningDialog");
    spec.title = QStringLiteral("Warning");
    spec.message = QStringLiteral("Are you over 18 years old?");
    spec.choices = {{QStringLiteral("Yes"), QStringLiteral("resume"), QStringLiteral("yesButton")},
                    {QStringLiteral("No"), QStringLiteral("startOver"), QStringLiteral("noButton")}};
    spec.dismissible = true;
    QPointer<ProfileScreen> self(this);
    // Only "resume" (Yes) moves on to the PIN. "No" or dismissing the dialog leaves m_lugi off.
    // The QPointer skips the step if the page is gone.
    m_warning = showChoiceDialog(this, spec, [self](std::optional<QString> answer) {
        if (self && answer == QStringLiteral("resume"))
            self->checkPingCode();
    });
}

void ProfileScreen::checkPingCode()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    PinScreen *screen = nullptr;
    // The app's keyboard setting chooses between the two PIN screens, which share the PinScreen
    // interface.
    if (app().getUsedSystemKeyboard())
        screen = new PingCode(m_stores);
    else
        screen = new TlKeyboardPin(m_stores);
    // Shared, so the flag outlives the PIN screen and can still be read by the callback passed to
    // push.
    auto matched = std::make_shared<bool>(false);
    screen->setOnMatched([matched] { *matched = true; });
    QPointer<ProfileScreen> self(this);
    navigator->push(screen, [self, matched] {
        // Turns adult content on only if the PIN matched and it is still off, so a wrong or
        // abandoned PIN changes nothing.
        if (self && *matched && !self->m_lugi)
            self->callLugi();
    });
}

void ProfileScreen::openPaymentHistory()
{
    setSelectionKey(kPaymentKey);
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new PaymentHistory(m_stores));
}

void ProfileScreen::openChangePassword()
{
    AppRouter::navigateTo(this, QStringLiteral("/changePassword"));
}

void ProfileScreen::scrollTo(bool end)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Stopping first and starting from the bar's current value lets a new direction take over
    // mid-animation without a jump.
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(end ? bar->maximum() : 0);
    m_scrollAnimation->start();
}

bool ProfileScreen::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if (watched == m_payment) {
        // Both focus in and focus out keep the key on the payment entry. showSelection then drops
        // the frame once the focus has left the page but keeps the key for when it returns.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            setSelectionKey(kPaymentKey);
        if (press || release) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (press && ActivationKeys::isActivation(key)) {
                // Auto-repeat is swallowed, so holding the key opens the payment history only
                // once.
                if (!key->isAutoRepeat())
                    openPaymentHistory();
                return true;
            }
            // Up is consumed on both press and release, and only scrolls to the top.
            if (key->key() == Qt::Key_Up) {
                scrollTo(false);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                // Only the press moves the focus to the password button and scrolls to the end.
                // The release is still consumed.
                if (press) {
                    m_password->setFocus(Qt::TabFocusReason);
                    scrollTo(true);
                }
                return true;
            }
        }
    } else if (watched == m_password && (press || release)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Any key on the password button selects it and scrolls to the end, the button being below
        // the entry.
        setSelectionKey(kPasswordKey);
        scrollTo(true);
        if (press && ActivationKeys::isActivation(key)) {
            if (!key->isAutoRepeat())
                openChangePassword();
            return true;
        }
        // Left clears the selection, but the event is not consumed and carries on to its normal
        // handling.
        if (press && key->key() == Qt::Key_Left)
            setSelectionKey(QString());
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::background);
}

void ProfileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
    m_scroll->setGeometry(rect());
    // The insets and the Adult row are parts of the window's width, also beside the side menu.
    const int screenWidth = window()->width();
    const int inset = qRound(screenWidth * 0.2);
    const int rowWidth = qMax(200, width() - 2 * inset);
    for (ProfileField *row : {m_email, m_name, m_expiry, m_premium, m_payment})
        row->setFixedWidth(rowWidth);
    m_adultBox->setFixedWidth(qMin(width(), qRound(screenWidth * 0.45)));
    m_adultRow->setFixedHeight(50);
}

void ProfileScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show asks for the focus. Later shows keep whatever focus the member has.
    if (m_focusTaken)
        return;
    m_focusTaken = true;
    // The payment-history entry asks for the focus when the page shows, unless the member is
    // busy elsewhere (walking the side menu).
    QTimer::singleShot(0, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        if (isVisible() && (!focus || focus == this || isAncestorOf(focus) || focus->isAncestorOf(this)))
            m_payment->setFocus(Qt::OtherFocusReason);
    });
}
