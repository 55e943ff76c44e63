#include "routes/app_router.h"

#include "routes/navigator.h"
#include "utils/log.h"

namespace {
Navigator *navigatorFor(QWidget *context, const QString &routeName)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        qCWarning(lcTavlion).noquote() << "No navigator to open" << routeName;
    return navigator;
}
} // namespace

void AppRouter::navigateTo(QWidget *context, const QString &routeName,
                           std::function<void()> onClosed)
{
    if (Navigator *navigator = navigatorFor(context, routeName)) {
        if (QWidget *page = navigator->buildRoute(routeName))
            navigator->push(page, std::move(onClosed));
    }
}

void AppRouter::navigateToReplacement(QWidget *context, const QString &routeName)
{
    if (Navigator *navigator = navigatorFor(context, routeName)) {
        if (QWidget *page = navigator->buildRoute(routeName))
            navigator->pushReplacement(page);
    }
}

void AppRouter::navigateToAndRemoveUntil(QWidget *context, const QString &routeName)
{
    if (Navigator *navigator = navigatorFor(context, routeName)) {
        if (QWidget *page = navigator->buildRoute(routeName))
            navigator->pushAndRemoveAll(page);
    }
}
