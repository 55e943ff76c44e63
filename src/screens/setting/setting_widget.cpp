/*
 * Builds the settings page: a Watch row with an on/off switch, optional Login Devices and Logout
 * rows, a divider and a footer with two focus stops. Rows are SettingRow widgets; the devices and
 * logout rows are wrapped in focus boxes by boxed, while the watch row and the footer take the
 * focus themselves and report through the event filter. Every way of choosing a row sets a
 * selection key, and showSelection draws that key only while the focus is inside the page,
 * listening to the application's focus changes. The provider's changes call rebuild, which shows
 * or hides the devices entry; the profile is requested once after construction.
 */
#include "screens/setting/setting_widget.h"

#include "provider/app_stores.h"
#include "config/build_settings.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "screens/focus_handover.h"
#include "screens/setting/custom_switch.h"
#include "screens/setting/devices_list.h"
#include "utils/app_colors.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/focus_look.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace {

const QString kWatchKey = QStringLiteral("kyiYan");
const QString kDevicesKey = QStringLiteral("devices");
const QString kLogoutKey = QStringLiteral("loggOut");
const QString kFooterKey = QStringLiteral("nnn");
const QString kWatchPreference = QStringLiteral("kyiMal");

// Each footer line is a centred white label with its own object name.
QLabel *footerLine(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(WidgetFonts::poppins(14));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SettingRow

SettingRow::SettingRow(const QString &objectName, char32_t glyph, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph ? WidgetFonts::glyph(glyph) : QString())
    , m_text(text)
{
    // The row itself never takes the focus; its box, or for the watch row a later setFocusPolicy,
    // decides that.
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(WidgetFonts::poppins(18, QFont::Medium));
}

void SettingRow::setSelected(bool selected)
{
    // Repaints and moves the trailing widget only on an actual change.
    if (selected == m_selected)
        return;
    m_selected = selected;
    placeTrailing();
    update();
}

void SettingRow::setBoxWidth(int width)
{
    // A new width changes the size hint, so the layout is told and the trailing widget moved.
    if (width == m_boxWidth)
        return;
    m_boxWidth = width;
    updateGeometry();
    placeTrailing();
    update();
}

void SettingRow::setTrailing(QWidget *widget)
{
    // Any earlier trailing widget is deleted; passing null removes it.
    delete m_trailing;
    m_trailing = widget;
    if (m_trailing) {
        m_trailing->setParent(this);
        m_trailing->show();
    }
    placeTrailing();
}

QSize SettingRow::sizeHint() const
{
    // Two extra pixels leave room for the 2-pixel selected border.
    return {m_boxWidth + 2, SettingWidget::kRowHeight + 2};
}

QRectF SettingRow::boxRect() const
{
    // The box shrinks or grows around the row's centre with the scale.
    const qreal w = m_boxWidth * scale();
    const qreal h = SettingWidget::kRowHeight * scale();
    return {(width() - w) / 2.0, (height() - h) / 2.0, w, h};
}

void SettingRow::placeTrailing()
{
    if (!m_trailing)
        return;
    const QRectF box = boxRect();
    const QSize hint = m_trailing->sizeHint();
    // The trailing widget keeps its own size hint, 16 pixels inside the box's right edge and
    // centred vertically.
    m_trailing->setGeometry(int(box.right() - 16 - hint.width()), int(box.center().y() - hint.height() / 2.0),
                            hint.width(), hint.height());
}

void SettingRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // A selected row gets an accent border; others draw no border.
    p.setPen(m_selected ? QPen(AppColors::accent, 2) : Qt::NoPen);
    p.setBrush(AppColors::background);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 10, 10);
    qreal x = box.left() + 20;
    p.setPen(Qt::white);
    if (!m_glyph.isEmpty()) {
        p.setFont(WidgetFonts::icons(20 * scale()));
        p.drawText(QRectF(x, box.top(), 28, box.height()), Qt::AlignCenter, m_glyph);
        // Text moves right 40 pixels only when a glyph is drawn, so rows without one start at the
        // glyph's place.
        x += 40;
    }
    QFont f = font();
    // The text scales with the box, kept at least one pixel so a tiny scale still gives a valid
    // font.
    f.setPixelSize(qMax(1, qRound(18 * scale())));
    p.setFont(f);
    p.drawText(QRectF(x, box.top(), box.right() - x - 16, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void SettingRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The trailing widget is placed from the box, which depends on the row's size.
    placeTrailing();
}

void SettingRow::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click; other buttons reset it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SettingRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs an armed press and a release inside the row; dragging out cancels it.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

// ---------------------------------------------------------------------------------------------
// SettingWidget

SettingWidget::SettingWidget(AppStores &stores, bool flag, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_flag(flag)
{
    setObjectName(QStringLiteral("SettingWidget"));
    setFocusPolicy(Qt::NoFocus);
    DirectionalFocus::install(this);
    // Any focus change anywhere redraws the selection, so leaving the page for the side menu
    // clears the highlight.
    connect(qApp, &QApplication::focusChanged, this, [this] { showSelection(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("settingScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 30, 20, 20);
    layout->setSpacing(12);

    // Watch: a focus frame of its own, Select and Enter flip it.
    const QVariant stored = m_stores.get<AppProvider>().prefs().getValue(kWatchPreference);
    // With nothing stored, Watch starts on.
    m_watchEnabled = stored.isValid() ? stored.toBool() : true;
    m_watchRow = new SettingRow(QStringLiteral("watchRow"), 0, QStringLiteral("Watch"));
    // Unlike the other rows, this row holds the focus itself; the event filter handles its keys
    // and focus.
    m_watchRow->setFocusPolicy(Qt::StrongFocus);
    ActivationKeys::markHandled(m_watchRow);
    m_watchRow->installEventFilter(this);
    m_watchSwitch = new CustomSwitch(QStringLiteral("On"), QStringLiteral("Off"), CustomSwitch::kGreen,
                                     CustomSwitch::kRed, [this](bool) { callKyiMal(); }, m_watchEnabled);
    m_watchSwitch->setObjectName(QStringLiteral("watchSwitch"));
    m_watchRow->setTrailing(m_watchSwitch);
    // A click on the row flips Watch too, after selecting it.
    connect(m_watchRow, &SettingRow::clicked, this, [this] {
        setSelectionKey(kWatchKey);
        callKyiMal();
    });
    layout->addWidget(m_watchRow, 0, Qt::AlignLeft);

    m_devicesRow = new SettingRow(QStringLiteral("devicesRow"), 0xF3FA, QStringLiteral("Login Devices"));
    // The row's activation and click both open the devices page; rebuild decides if the box is
    // visible.
    m_devicesBox = boxed(m_devicesRow, kDevicesKey, [this] { openDevices(); });
    layout->addWidget(m_devicesBox, 0, Qt::AlignLeft);

    m_logoutRow = new SettingRow(QStringLiteral("logoutRow"), 0xF2F5, QStringLiteral("Logout"));
    m_logoutBox = boxed(m_logoutRow, kLogoutKey, [this] { logout(); });
    layout->addWidget(m_logoutBox, 0, Qt::AlignLeft);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("settingDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 60);"));
    layout->addSpacing(8);
    layout->addWidget(divider);
    layout->addSpacing(8);

    // The footer is a stop of its own, and so is the empty stop after it; either takes the
    // highlight off the rows and frames the footer instead, so that what holds the focus is
    // always drawn.
    m_footer = new QFrame;
    m_footer->setObjectName(QStringLiteral("settingFooter"));
    m_footer->setFocusPolicy(Qt::StrongFocus);
    m_footer->installEventFilter(this);
    // The footer starts with a transparent border, so lighting it later does not shift the lines.
    litFooter(false);
    auto *footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setContentsMargins(0, 8, 0, 8);
    footerLayout->setSpacing(4);
    const BuildSettings &config = BuildSettings::current();
    footerLayout->addWidget(footerLine(QStringLiteral("TL App for Window"), QStringLiteral("footerName")));
    footerLayout->addWidget(footerLine(QStringLiteral("App version (%1)").arg(config.appVersion),
                                       QStringLiteral("footerVersion")));
    footerLayout->addWidget(footerLine(config.rightsLine, QStringLiteral("footerRights")));
    footerLayout->addWidget(footerLine(QStringLiteral("All right reserved"), QStringLiteral("footerReserved")));
    layout->addWidget(m_footer);
    m_endStop = new QWidget;
    m_endStop->setObjectName(QStringLiteral("settingEndStop"));
    m_endStop->setFocusPolicy(Qt::StrongFocus);
    // The end stop is a thin focusable strip past the footer.
    m_endStop->setFixedHeight(4);
    m_endStop->installEventFilter(this);
    layout->addWidget(m_endStop);
    layout->addStretch(1);
    m_scroll->setWidget(content);

    AppProvider &provider = app();
    connect(&provider, &Store::changed, this, &SettingWidget::rebuild);
    // Tells the shared focus handling that entering this page should land on the watch row.
    new ControlPageFocus(this, provider, ControlPageFocus::Follows::FocusEnter,
                         [this]() -> QWidget * { return m_watchRow; });
    // Also the control the navigator focuses by default for this page.
    Navigator::setDefaultFocus(this, m_watchRow);
    rebuild();
    // Loaded once the page is on the navigator, so a failure's dialog lands above it.
    QTimer::singleShot(0, this, [this] { app().getProfile(this); });
}

AppProvider &SettingWidget::app() const
{
    return m_stores.get<AppProvider>();
}

RemoteFocusContainer *SettingWidget::boxed(SettingRow *row, const QString &key, std::function<void()> activate)
{
    auto *box = new RemoteFocusContainer(row);
    // "devicesRow" becomes "devicesBox"; the replacement is made on a copy of the name, so the row
    // keeps its own.
    box->setObjectName(row->objectName().replace(QStringLiteral("Row"), QStringLiteral("Box")));
    // Focusing the box selects its key; the click path below selects it as well, then activates.
    box->setOnFocus([this, key](bool) { setSelectionKey(key); });
    box->setOnActivate(activate);
    connect(row, &SettingRow::clicked, this, [this, key, activate] {
        setSelectionKey(key);
        activate();
    });
    return box;
}

void SettingWidget::rebuild()
{
    const std::optional<ProfileData> &profile = app().profileData();
    // 1 and 1.0 alike; anything else, or no profile yet, hides the entry.
    const bool showDevices = profile && profile->isShowDevicesList && *profile->isShowDevicesList == 1.0;
    m_devicesBox->setVisible(showDevices);
    // Keeps the switch matching the page's own Watch state on every provider change.
    m_watchSwitch->setValue(m_watchEnabled);
}

void SettingWidget::setSelectionKey(const QString &key)
{
    m_selectionKey = key;
    showSelection();
}

// The selected row is drawn selected only while the page holds the focus: once the focus went
// back to the side menu (or to a dialog above), the menu's entry is the one highlight. The key
// stays, so coming back shows the same row again.
void SettingWidget::showSelection()
{
    // Called through focus changes while the constructor is still running, before these members
    // exist.
    if (!m_logoutBox || !m_footer)
        return; // still being built
    const QWidget *focus = window()->focusWidget();
    // Outside the page the shown key is empty, so every row and the footer draw unselected while
    // the key itself is kept.
    const QString shown = focus && isAncestorOf(focus) ? m_selectionKey : QString();
    m_watchRow->setSelected(shown == kWatchKey);
    m_devicesRow->setSelected(shown == kDevicesKey);
    m_logoutRow->setSelected(shown == kLogoutKey);
    // What holds the focus answers for the row it frames (the boxes hold it for theirs); the
    // footer holds the focus itself.
    FocusLook::set(m_watchRow, shown == kWatchKey);
    FocusLook::set(m_devicesBox, shown == kDevicesKey);
    FocusLook::set(m_logoutBox, shown == kLogoutKey);
    // The footer's stylesheet is rewritten only when its lit state changes.
    if (m_footerLit != (shown == kFooterKey))
        litFooter(shown == kFooterKey);
}

void SettingWidget::litFooter(bool lit)
{
    m_footerLit = lit;
    // The frame is as wide lit or not: the lines do not move.
    m_footer->setStyleSheet(QStringLiteral("QFrame#settingFooter { border: 2px solid %1; border-radius: 8px; }")
                                .arg(lit ? AppColors::accent.name() : QStringLiteral("transparent")));
}

void SettingWidget::callKyiMal()
{
    // The page's state is the one truth: the switch shows it and the preference stores it.
    m_watchEnabled = !m_watchEnabled;
    m_watchSwitch->setValue(m_watchEnabled);
    app().prefs().setValue(kWatchPreference, m_watchEnabled);
}

void SettingWidget::openDevices()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new DevicesList(m_stores));
}

void SettingWidget::logout()
{
    // Once set, every later call returns, so repeated presses start at most one logout.
    if (m_loggingOut)
        return;
    m_loggingOut = true;
    AppProvider &provider = app();
    // The focus is moved to the slider's first entry before the provider logs out.
    provider.updateFocus(FocusSelectType::SLIDER, 0);
    provider.updateFocusEnter(FocusSelectType::SLIDER, 0);
    provider.logout(this);
}

bool SettingWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchRow) {
        // Both gaining and losing the focus select Watch; showSelection then draws it only if the
        // focus is still in the page.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            setSelectionKey(kWatchKey);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (ActivationKeys::isActivation(key)) {
                // Holding Select or Enter flips Watch once, and the press is consumed either way.
                if (!key->isAutoRepeat())
                    callKyiMal();
                return true;
            }
        }
    } else if ((watched == m_endStop && event->type() == QEvent::KeyRelease)
               || (watched == m_footer && event->type() == QEvent::FocusIn)) {
        setSelectionKey(kFooterKey);
    }
    // Everything is passed on afterwards, so the watched widgets still get their events.
    return QWidget::eventFilter(watched, event);
}

void SettingWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::darkGrey);
}

void SettingWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    // A part of the window's width, also beside the side menu.
    const int boxWidth = qMin(width(), qRound(window()->width() * 0.8));
    for (SettingRow *row : {m_watchRow, m_devicesRow, m_logoutRow})
        row->setBoxWidth(boxWidth);
}

void SettingWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show asks for the focus; later shows leave it where it is.
    if (m_focusTaken)
        return;
    m_focusTaken = true;
    // The Watch row asks for the focus when the page shows, unless the member is busy elsewhere
    // (walking the side menu).
    QTimer::singleShot(0, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        // The focus is taken only if nothing has it, or the page, one of its children or one of
        // its ancestors has it; the side menu or another control keeps it.
        if (isVisible() && (!focus || focus == this || isAncestorOf(focus) || focus->isAncestorOf(this)))
            m_watchRow->setFocus(Qt::OtherFocusReason);
    });
}
