#pragma once

#include "model/account_models.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppProvider;
class AppStores;
class QKeyEvent;
class QVBoxLayout;
class SideMenu;
class SidebarController;

// The member has premium days unless there is no profile yet, or its "premium_life" is absent or
// zero.
bool hasPremiumDays(const std::optional<ProfileData> &profile);

// The main frame after sign-in: the side menu of fourteen entries on the left and exactly one
// page beside it, the page of the selected entry. Switching entries destroys the previous page,
// so a page shown again starts afresh. The menu and the page hand the keyboard focus over through
// AppProvider (see screens/focus_handover.h).
class Dashboard : public QWidget
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget *(AppStores &stores, int index)>;
    using PremiumCheck = std::function<bool()>;
    using SubscriptionPopup = std::function<void(QWidget *context)>;

    explicit Dashboard(AppStores &stores, QWidget *parent = nullptr);
    ~Dashboard() override;

    int selectedIndex() const { return m_selectedIndex; }
    bool menuFocused() const { return m_menuFocused; }
    SidebarController &sidebarController() const { return *m_sidebarController; }
    SideMenu *menu() const { return m_menu; }
    // The page shown, and the entry it belongs to.
    QWidget *page() const { return m_page; }
    int pageIndex() const { return m_pageIndex; }

    // The side menu's key handling: every key event that reaches the menu.
    void desktopDrawer(QKeyEvent *event);
    // A click on entry `index`.
    void tapEntry(int index);

    // Where the pages come from; the default builds the real ones. Replacing it rebuilds the page.
    void setPageBuilder(PageBuilder builder);
    // Whether the member has premium days; by default read from AppProvider's profile.
    void setPremiumCheck(PremiumCheck check);
    // Asks the server for the go-premium notice and shows it.
    void setSubscriptionPopup(SubscriptionPopup popup);

protected:
    // Tab and Shift+Tab: from the menu Tab enters the page as Right does (Shift+Tab stays); in
    // the page they go round the page's own controls. The menu takes the focus back with Left
    // or Escape, which hand it over.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;

private:
    // What a rebuild of the frame does when AppProvider notifies.
    void onProviderChanged();
    void showPage(int index);
    // The home shown (selected, or uncovered when the pages above it went): the member left
    // the title pages and choosers, so the video library need not wait for a play any longer.
    void homeShown();
    // selectedIndex and the controller always change together.
    void select(int index);
    void setMenuFocused(bool focused);
    void refreshMenu();
    void requestMenuFocus();
    bool isCovered() const;
    void offerPremium();
    // The member came into the page (Right, Select, Enter or a click): the page's own dialogs
    // may open now, and a page that took no focus of its own gets it on its first control.
    void enterPage(bool offerPremiumHere);
    void settleEntry();
    // Escape while the page holds the focus: the focus goes back to the menu.
    bool backToMenu();

    AppStores &m_stores;
    AppProvider &m_provider;
    bool m_menuFocused = false;
    int m_selectedIndex = 1;
    SidebarController *m_sidebarController = nullptr;
    SideMenu *m_menu = nullptr;
    QWidget *m_pageArea = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QPointer<QWidget> m_page;
    int m_pageIndex = -1;
    PageBuilder m_pageBuilder;
    PremiumCheck m_premiumCheck;
    SubscriptionPopup m_subscriptionPopup;
    QMetaObject::Connection m_focusWatch;
};
