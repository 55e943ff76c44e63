/*
 * Resolves a route name against the navigator that holds the calling widget, then places the built
 * page on that navigator's stack in one of three ways. A route with an argument builder receives
 * the arguments; otherwise the navigator's plain route table builds the page. Each function
 * returns the page, or null when there is no navigator or no page.
 */
#include "routes/app_router.h"

#include "routes/navigator.h"
#include "utils/log.h"

namespace {
Navigator *navigatorFor(QWidget *context, const QString &routeName)
{
    Navigator *navigator = Navigator::of(context);
    // Null only when no ancestor is a navigator and no global one is set; the caller then builds
    // nothing.
    if (!navigator)
        qCWarning(lcTavlion).noquote() << "No navigator to open" << routeName;
    return navigator;
}
} // namespace

namespace {
QWidget *build(Navigator *navigator, const QString &routeName, const RouteArguments &arguments)
{
    // The first entry with the name and an argument builder wins; otherwise buildRoute builds it,
    // ignoring the arguments.
    for (const Route &route : navigator->routes()) {
        if (route.name == routeName && route.withArguments)
            return route.withArguments(navigator->stores(), arguments);
    }
    return navigator->buildRoute(routeName);
}
} // namespace

QWidget *AppRouter::navigateTo(QWidget *context, const QString &routeName, std::function<void()> onClosed)
{
    // Empty arguments: a route with an argument builder still takes that path, with nothing in it.
    return navigateToWith(context, routeName, {}, std::move(onClosed));
}

QWidget *AppRouter::navigateToWith(QWidget *context, const QString &routeName, const RouteArguments &arguments,
                                   std::function<void()> onClosed)
{
    Navigator *navigator = navigatorFor(context, routeName);
    QWidget *page = navigator ? build(navigator, routeName, arguments) : nullptr;
    // With a null page nothing is pushed, and onClosed is dropped without ever running.
    if (page)
        navigator->push(page, std::move(onClosed));
    return page;
}

QWidget *AppRouter::navigateToReplacement(QWidget *context, const QString &routeName, const RouteArguments &arguments)
{
    Navigator *navigator = navigatorFor(context, routeName);
    QWidget *page = navigator ? build(navigator, routeName, arguments) : nullptr;
    if (page)
        navigator->pushReplacement(page);
    return page;
}

QWidget *AppRouter::navigateToAndRemoveUntil(QWidget *context, const QString &routeName,
                                             const RouteArguments &arguments)
{
    Navigator *navigator = navigatorFor(context, routeName);
    QWidget *page = navigator ? build(navigator, routeName, arguments) : nullptr;
    if (page)
        navigator->pushAndRemoveAll(page);
    return page;
}
