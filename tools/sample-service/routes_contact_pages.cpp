// The pages the contact rows and the payment details open in the browser: the service's web site,
// its messaging channel, its social pages and the subscription page.
#include "sample_routes.h"

namespace {

ScriptedAnswer page(const QString &title, const QString &text)
{
    ScriptedAnswer a;
    // Set explicitly because these answers are HTML pages, not the JSON the API routes send.
    a.contentType = "text/html; charset=utf-8";
    // Title and text are HTML-escaped before insertion, so a "<" or "&" in them shows as written;
    // the title fills both the tab title and the heading.
    a.body = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                            "<body style=\"background:#262730;color:#fff;font-family:sans-serif\">"
                            "<h1 style=\"color:#FEF102\">%1</h1><p>%2</p></body></html>")
                 .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
                 .toUtf8();
    return a;
}

} // namespace

TAVLION_SAMPLE_ROUTES(contactPageRoutes)
{
    FakeApiServer &server = ctx.server;
    server.on("GET", QStringLiteral("/site"), [](const RecordedRequest &) {
        return page(QStringLiteral("Tavlion"), QStringLiteral("Movies, series and live TV in one place."));
    });
    server.on("GET", QStringLiteral("/channel"), [](const RecordedRequest &) {
        return page(QStringLiteral("Tavlion channel"), QStringLiteral("News of the service, every day."));
    });
    server.on("GET", QStringLiteral("/subscribe"), [](const RecordedRequest &) {
        return page(QStringLiteral("Tavlion Premium"),
                    QStringLiteral("Every package, how to pay and how long a check takes."));
    });
    // The page title is built from whatever follows "/social/": "/social/video" gives "Tavlion on
    // video".
    server.onPrefix("GET", QStringLiteral("/social/"), [](const RecordedRequest &r) {
        const QString name = r.path.mid(QStringLiteral("/social/").size());
        return page(QStringLiteral("Tavlion on ") + name, QStringLiteral("A sample social page."));
    });
}
