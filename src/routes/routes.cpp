#include "routes/routes.h"

#include "screens/auth/change_password.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/register_screen.h"
#include "screens/contact/contact_us.h"
#include "screens/dashboard/dashboard.h"
#include "screens/home/home.h"
#include "screens/movie/movie_detail.h"
#include "screens/movie/movies.h"
#include "screens/profile/profile_screen.h"
#include "screens/search/search.h"
#include "screens/series/new_series.h"
#include "screens/setting/setting_widget.h"
#include "screens/version_check/version_check.h"

RouteTable mainRoutes()
{
    return {
        {QStringLiteral("/login"), [](AppStores &s) -> QWidget * { return new LoginScreen(s); }},
        {QStringLiteral("/home"), [](AppStores &s) -> QWidget * { return new Home(s); }},
        {QStringLiteral("/movies"), [](AppStores &s) -> QWidget * { return new Movies(s); }},
        {QStringLiteral("/series"), [](AppStores &s) -> QWidget * { return new NewSeries(s); }},
        // Opened by name, the movie page has no movie id.
        {QStringLiteral("/movieDetail"),
         [](AppStores &s) -> QWidget * { return new MovieDetail(s, std::nullopt); }},
        {QStringLiteral("/setting"),
         [](AppStores &s) -> QWidget * { return new SettingWidget(s, false); }},
        {QStringLiteral("/dashboard"), [](AppStores &s) -> QWidget * { return new Dashboard(s); }},
        {QStringLiteral("/profile"),
         [](AppStores &s) -> QWidget * { return new ProfileScreen(s); }},
        // Opened by name, the version page has no server message and shows an empty one.
        {QStringLiteral("/versionCheck"),
         [](AppStores &s) -> QWidget * { return new VersionCheck(s, std::nullopt); }},
        {QStringLiteral("/search"), [](AppStores &s) -> QWidget * { return new Search(s); }},
        {QStringLiteral("/contact"), [](AppStores &s) -> QWidget * { return new ContactUs(s); }},
        {QStringLiteral("/register"),
         [](AppStores &s) -> QWidget * { return new RegisterScreen(s); }},
        {QStringLiteral("/changePassword"),
         [](AppStores &s) -> QWidget * { return new ChangePassword(s); }},
    };
}

const RouteBuilder *findRoute(const RouteTable &table, const QString &name)
{
    for (const Route &route : table) {
        if (route.name == name)
            return &route.builder;
    }
    return nullptr;
}
