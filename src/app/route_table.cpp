/*
 * Maps each route name to a function that builds its screen from the shared stores. mainRoutes()
 * holds builders that take only the stores, plus one argument-taking builder for the version page;
 * pageRoutes() wraps argument-taking builders so they also open by name; appRoutes() joins both
 * lists.
 */
#include "app/route_table.h"

#include "screens/app_maintainence/app_maintainence.h"
#include "screens/auth/change_password.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/register_screen.h"
#include "screens/contact/contact_us.h"
#include "screens/dashboard/dashboard.h"
#include "screens/home/home.h"
#include "screens/movie/movie_detail.h"
#include "screens/movie/movies.h"
#include "screens/payment_form/select_package.h"
#include "screens/profile/profile_screen.h"
#include "screens/reset_password/enter_otp.h"
#include "screens/reset_password/update_password.h"
#include "screens/search/search.h"
#include "screens/series/new_series.h"
#include "screens/setting/setting_widget.h"
#include "screens/version_check/version_check.h"

// Each builder returns a newly made screen on every call.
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
        // Opened by name, the version page has no server message and shows an empty one; the
        // start-up hands over the message of the version answer.
        {QStringLiteral("/versionCheck"),
         [](AppStores &s) -> QWidget * { return new VersionCheck(s, std::nullopt); },
         [](AppStores &s, const RouteArguments &a) -> QWidget * {
             // An absent "message" is an invalid QVariant and gives no message; a present one is
             // turned to text, so {"message": 3} gives "3".
             const QVariant message = a.value(QStringLiteral("message"));
             return new VersionCheck(s, message.isValid() ? std::optional<QString>(message.toString())
                                                          : std::nullopt);
         }},
        {QStringLiteral("/search"), [](AppStores &s) -> QWidget * { return new Search(s); }},
        {QStringLiteral("/contact"), [](AppStores &s) -> QWidget * { return new ContactUs(s); }},
        {QStringLiteral("/register"),
         [](AppStores &s) -> QWidget * { return new RegisterScreen(s); }},
        {QStringLiteral("/changePassword"),
         [](AppStores &s) -> QWidget * { return new ChangePassword(s); }},
    };
}

namespace {

// A page built from its arguments; opened without any, it gets empty ones.
Route pageRoute(const QString &name, RouteBuilderWithArguments build)
{
    // The plain builder calls `build` with an empty set, so every lookup falls back: text() yields
    // empty strings and showHeader becomes true.
    return {name, [build](AppStores &s) { return build(s, {}); }, build};
}

QString text(const RouteArguments &arguments, const char *key)
{
    // A missing key gives an invalid QVariant, whose text is an empty string.
    return arguments.value(QLatin1String(key)).toString();
}

} // namespace

RouteTable pageRoutes()
{
    return {
        pageRoute(QStringLiteral("/enterOtp"),
                  [](AppStores &s, const RouteArguments &a) -> QWidget * { return new EnterOtp(s, text(a, "email")); }),
        pageRoute(QStringLiteral("/updatePassword"),
                  [](AppStores &s, const RouteArguments &a) -> QWidget * {
                      return new UpdatePassword(s, text(a, "verifyToken"));
                  }),
        pageRoute(QStringLiteral("/appMaintainence"),
                  [](AppStores &s, const RouteArguments &) -> QWidget * { return new AppMaintainence(s); }),
        pageRoute(QStringLiteral("/selectPackage"),
                  [](AppStores &s, const RouteArguments &a) -> QWidget * {
                      // Only an explicit value changes the default: no "showHeader" passes true,
                      // {"showHeader": false} passes false.
                      return new SelectPackage(s, a.value(QStringLiteral("showHeader"), true).toBool());
                  }),
    };
}

RouteTable appRoutes()
{
    // The main routes keep their order and the page routes follow: thirteen, then four.
    RouteTable table = mainRoutes();
    // pageRoutes() returns a temporary that the range-for keeps alive, so its routes can be moved
    // out one by one.
    for (Route &route : pageRoutes())
        table.push_back(std::move(route));
    return table;
}
