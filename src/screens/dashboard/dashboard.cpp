#include "screens/dashboard/dashboard.h"

#include "player/mpv_library.h"
#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "screens/dashboard/back_twice_guard.h"
#include "screens/dashboard/dashboard_startup.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/dashboard/side_menu.h"
#include "screens/dashboard/sidebar_controller.h"
#include "screens/focus_handover.h"
#include "utils/app_colors.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kLeftGap = 8;
// Entries from here down scroll the menu to its bottom, entries up to here to its top.
constexpr int kScrollTurn = DashboardEntries::kRecent;
} // namespace

bool hasPremiumDays(const std::optional<ProfileData> &profile)
{
    return profile && profile->premiumLife && *profile->premiumLife != 0;
}

Dashboard::Dashboard(AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_provider(stores.get<AppProvider>())
    , m_selectedIndex(DashboardEntries::kHome)
{
    setObjectName(QStringLiteral("Dashboard"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    m_pageBuilder = [](AppStores &s, int index) { return DashboardEntries::buildPage(s, index); };
    m_premiumCheck = [this] { return hasPremiumDays(m_provider.profileData()); };
    m_subscriptionPopup = [this](QWidget *context) { m_provider.getSubscriptionPopup(context); };

    m_sidebarController = new SidebarController(m_selectedIndex, this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kLeftGap, 0, 0, 0);
    row->setSpacing(0);

    m_menu = new SideMenu(this);
    m_menu->setKeyHandler([this](QKeyEvent *event) { desktopDrawer(event); });
    for (int i = 0; i < DashboardEntries::kCount; ++i)
        connect(m_menu->entry(i), &SideMenuEntry::tapped, this, &Dashboard::tapEntry);
    row->addWidget(m_menu);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageLayout = new QVBoxLayout(m_pageArea);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    row->addWidget(m_pageArea, 1);

    // Arrow keys that a page's control leaves unhandled move the focus geometrically, which is
    // also how the focus gets back to the menu from a page that never hands it back itself.
    DirectionalFocus::install(this);

    m_provider.setScaffoldKey(this);
    connect(m_sidebarController, &SidebarController::changed, this,
            [this] { showPage(m_sidebarController->selectedIndex()); });
    connect(&m_provider, &Store::changed, this, &Dashboard::onProviderChanged);

    refreshMenu();
    showPage(m_sidebarController->selectedIndex());

    // The start-up work (profile, subscription, deep links) and the back-twice exit.
    DashboardStartUp::run(this, stores);
    // The menu keeps its focused look through the back-twice notice: it still holds the focus.
    auto *guard = new BackTwiceGuard(this);
    guard->setBeforeBack([this] { return backToMenu(); });
    // The menu shows its focused look exactly while it holds the focus, however it got it (an
    // arrow from the page, Escape, the page handing it back).
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now && now == m_menu)
            setMenuFocused(true);
        else if (old == m_menu && now && isAncestorOf(now))
            setMenuFocused(false);
    });
    // A back request that reaches the dashboard itself (a page's own back control) is the
    // same request as Escape on it.
    Navigator::setBackHook(this, [guard] {
        guard->requestBack();
        return true;
    });
    // With nothing else holding the focus, the side menu takes it.
    Navigator::setDefaultFocus(this, m_menu);
}

Dashboard::~Dashboard()
{
    // The children go after this body: the focus moving among them is no business of the menu.
    disconnect(m_focusWatch);
    if (m_provider.scaffoldKey() == this)
        m_provider.setScaffoldKey(nullptr);
}

void Dashboard::setPageBuilder(PageBuilder builder)
{
    m_pageBuilder = std::move(builder);
    m_pageIndex = -1;
    showPage(m_sidebarController->selectedIndex());
}

void Dashboard::setPremiumCheck(PremiumCheck check)
{
    m_premiumCheck = std::move(check);
}

void Dashboard::setSubscriptionPopup(SubscriptionPopup popup)
{
    m_subscriptionPopup = std::move(popup);
}

void Dashboard::onProviderChanged()
{
    if (m_provider.focusType() == FocusSelectType::SLIDER)
        requestMenuFocus();
}

bool Dashboard::isCovered() const
{
    const Navigator *navigator = Navigator::of(this);
    QWidget *entry = navigator ? navigator->entryOf(this) : nullptr;
    return entry && navigator->top() != entry;
}

void Dashboard::requestMenuFocus()
{
    // A dialog or page above the dashboard keeps the keyboard: the menu gets it back when the
    // navigator restores the focus on the dashboard.
    if (!isVisible() || isCovered())
        return;
    if (!m_menu->hasFocus())
        m_menu->setFocus(Qt::OtherFocusReason);
}

void Dashboard::showPage(int index)
{
    if (index == m_pageIndex && m_page)
        return;
    // The previous page goes now, not later: it must stop following AppProvider before the new
    // one starts, and nothing of its state may carry over.
    delete m_page.data();
    m_pageIndex = index;
    QWidget *page = m_pageBuilder ? m_pageBuilder(m_stores, index) : nullptr;
    m_page = page;
    if (page) {
        page->setParent(m_pageArea);
        m_pageLayout->addWidget(page);
        page->show();
    }
    if (isVisible())
        homeShown();
}

void Dashboard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    homeShown();
}

void Dashboard::homeShown()
{
    if (m_pageIndex == DashboardEntries::kHome && m_page)
        MpvLibrary::closeWhenUnused();
}

void Dashboard::select(int index)
{
    m_selectedIndex = index;
    refreshMenu();
    m_sidebarController->selectIndex(index);
}

void Dashboard::setMenuFocused(bool focused)
{
    if (m_menuFocused == focused)
        return;
    m_menuFocused = focused;
    refreshMenu();
}

void Dashboard::refreshMenu()
{
    m_menu->setLook(m_selectedIndex, m_menuFocused);
}

void Dashboard::offerPremium()
{
    if (m_premiumCheck && m_premiumCheck())
        return;
    if (m_subscriptionPopup)
        m_subscriptionPopup(this);
}

void Dashboard::tapEntry(int index)
{
    if (index < 0 || index >= DashboardEntries::kCount)
        return;
    m_selectedIndex = index;
    m_menuFocused = false;
    refreshMenu();
    m_provider.updateFocus(FocusSelectType::UI);
    m_provider.updateFocusEnter(FocusSelectType::UI);
    m_sidebarController->selectIndex(index);
    PageEntry::entered(m_page);
    if (index >= DashboardEntries::kHome && index <= DashboardEntries::kLiveTv)
        offerPremium();
}

void Dashboard::enterPage(bool offerPremiumHere)
{
    PageEntry::entered(m_page);
    if (offerPremiumHere)
        offerPremium();
    // The page's own hand-over runs after the frame; this runs after it.
    QPointer<Dashboard> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->settleEntry();
    });
}

void Dashboard::settleEntry()
{
    if (!isVisible() || isCovered())
        return;
    QWidget *focus = QApplication::focusWidget();
    if (m_page && focus && m_page->isAncestorOf(focus))
        return;
    // A page that does not take the focus itself on this key (a form, a page of controls on
    // Right) gets it on its first control; a page with nothing to focus yet (rows still
    // loading) leaves it with the menu, which then shows that it holds it. A scroll area would
    // take the focus for its scrolling only: the first control inside.
    if (QWidget *first = m_page ? DirectionalFocus::nextTabStop(m_page, true, m_page) : nullptr) {
        first->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        first->setFocus(Qt::OtherFocusReason);
        setMenuFocused(false);
        return;
    }
    requestMenuFocus();
    setMenuFocused(m_menu->hasFocus());
}

bool Dashboard::focusNextPrevChild(bool next)
{
    // Qt also calls this when the widget holding the focus is hidden: that move stays Qt's.
    if (!DirectionalFocus::tabKeyMovesFocus())
        return QWidget::focusNextPrevChild(next);
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == m_menu || m_menu->isAncestorOf(focus))) {
        if (next) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            desktopDrawer(&right);
        }
        return true;
    }
    if (!m_page || !focus || !m_page->isAncestorOf(focus))
        return QWidget::focusNextPrevChild(next);
    // As Qt's own traversal, but round the page alone.
    if (QWidget *stop = DirectionalFocus::nextTabStop(focus, next, m_page))
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Dashboard::backToMenu()
{
    QWidget *focus = QApplication::focusWidget();
    if (!m_page || !focus || !m_page->isAncestorOf(focus))
        return false;
    m_provider.updateFocus(FocusSelectType::SLIDER);
    requestMenuFocus();
    setMenuFocused(m_menu->hasFocus());
    return true;
}

void Dashboard::desktopDrawer(QKeyEvent *event)
{
    // Releases too: the release of the key that handed the focus back to the menu (Left on a
    // page) is the first event the menu sees, and it shows the menu's focused look.
    setMenuFocused(true);
    if (event->type() != QEvent::KeyPress) {
        event->accept();
        return;
    }

    m_provider.updateFocus(FocusSelectType::SLIDER);
    m_provider.updateFocusEnter(FocusSelectType::SLIDER);
    requestMenuFocus();

    switch (event->key()) {
    case Qt::Key_Up:
        if (m_selectedIndex > 0) {
            select(m_selectedIndex - 1);
            if (m_selectedIndex <= kScrollTurn)
                m_menu->scrollToTop();
        }
        setMenuFocused(true);
        break;
    case Qt::Key_Down:
        if (m_selectedIndex < DashboardEntries::kCount - 1) {
            select(m_selectedIndex + 1);
            if (m_selectedIndex >= kScrollTurn)
                m_menu->scrollToBottom();
        }
        setMenuFocused(true);
        m_provider.resetLeftIndexOnly();
        break;
    case Qt::Key_Right:
        setMenuFocused(false);
        m_provider.updateFocus(FocusSelectType::UI);
        enterPage(m_selectedIndex == DashboardEntries::kLiveTv);
        break;
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter is Select here as everywhere (a computer keyboard has no Select key).
        m_menu->clearFocus();
        setMenuFocused(false);
        m_provider.updateFocus(FocusSelectType::UI);
        m_provider.updateFocusEnter(FocusSelectType::ONLYENTER);
        enterPage(m_selectedIndex == DashboardEntries::kLiveTv);
        break;
    }
    case Qt::Key_Left:
        setMenuFocused(true);
        break;
    default:
        // Anything else travels on (the back key, for one).
        event->ignore();
        return;
    }
    event->accept();
}
