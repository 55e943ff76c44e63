/*
 * Builds the window's content: applies the theme to this widget and the application style,
 * publishes a Navigator holding the app routes as the global instance, installs the
 * application-wide activation-key filter and the forced sign-out presenter, then opens the splash
 * screen. The destructor removes these hooks, clearing the navigator instance only while it still
 * points here.
 */
#include "app/my_app.h"

#include "app/activation_keys.h"
#include "provider/app_stores.h"
#include "app/forced_logout_presenter.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "screens/splash_screen/splash_screen.h"
#include "utils/dialogs.h"
#include "utils/theme.h"

#include <QApplication>
#include <QVBoxLayout>

MyApp::MyApp(AppStores &stores, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(QStringLiteral("Tavlion"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    const Themes themes;
    const ThemeData &theme = themes.themeData;
    setPalette(theme.palette);
    setFont(theme.defaultFont());
    // The style is the application's (a style does not pass from a widget to its children).
    QApplication::setStyle(Themes::createStyle(theme));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(stores, this);
    m_navigator->setRoutes(appRoutes());
    layout->addWidget(m_navigator);
    Navigator::setInstance(m_navigator);

    m_activationKeys = new ActivationKeyFilter(this);
    qApp->installEventFilter(m_activationKeys);
    // The presenter captures `stores` by reference; it is removed again in the destructor.
    installForcedLogoutPresenter([&stores] { stores.resetMemberState(); });

    m_navigator->push(new SplashScreen(stores));
}

MyApp::~MyApp()
{
    removeForcedLogoutPresenter();
    qApp->removeEventFilter(m_activationKeys);
    if (Navigator::instance() == m_navigator)
        Navigator::setInstance(nullptr);
}
