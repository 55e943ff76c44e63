#pragma once

// What the live TV dashboard tests share: the browser tests' window (fake API over HTTPS,
// generated pictures, a navigator with a base page), live groups written in the order given,
// and the dashboards' waits run by hand.

#include "../catalogue/browser_fixture.h"
#include "../dashboard/dashboard_fixture.h"

#include "provider/live_tv_provider.h"
#include "screens/live_tv/live_dash_refresh.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/new_live_tv_dashboard.h"

#include <QJsonArray>
#include <QJsonObject>

namespace livedash {

inline const QString kGroupsPath = QStringLiteral("/api/v2/live/group");

inline QJsonObject channel(qint64 id, const QString &title = QString(), const QString &logo = QStringLiteral("img"))
{
    QJsonObject o{{"id", id}, {"title", title.isNull() ? QStringLiteral("Channel %1").arg(id) : title}, {"type", "news"}};
    if (!logo.isEmpty())
        o.insert("logo", logo);
    return o;
}

inline QJsonObject match(qint64 id, const QString &home = QStringLiteral("Reds"), const QString &away = QStringLiteral("Blues"))
{
    QJsonObject o{{"id", id},
                  {"title", QStringLiteral("Match %1").arg(id)},
                  {"type", "sport"},
                  {"league_title", "Premier"},
                  {"match_date", "2026-12-15 20:00"},
                  {"home_logo", "img"},
                  {"away_logo", "img"},
                  {"banner_text", "LIVE"}};
    if (!home.isNull())
        o.insert("home_title", home);
    if (!away.isNull())
        o.insert("away_title", away);
    return o;
}

// The service's See More marker: neither id nor title.
inline QJsonObject marker()
{
    return QJsonObject{{"type", "news"}};
}

inline QJsonObject group(const QString &type, const QJsonArray &data)
{
    return QJsonObject{{"type", type}, {"data", data}};
}

inline QJsonArray channels(qint64 firstId, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(channel(firstId + i));
    return out;
}

using Groups = QList<QPair<QString, QJsonObject>>;

// {"data": {title: group, ...}} in the order given; "img" logos become generated pictures.
inline QByteArray groupsBody(const Groups &groups, const QString &origin)
{
    QByteArray body = R"({"success":true,"data":{)";
    for (int i = 0; i < groups.size(); ++i) {
        if (i > 0)
            body += ',';
        body += QJsonDocument(QJsonArray{groups.at(i).first}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        body += ':';
        QByteArray g = QJsonDocument(groups.at(i).second).toJson(QJsonDocument::Compact);
        g.replace("\"img\"", ("\"" + origin + "/img/" + QString::number(i * 100 + 1) + ".png\"").toUtf8());
        body += g;
    }
    return body + "}}";
}

// Every wait of the dashboards (the start request's second, the refresh's two), held until a
// test runs it.
class Waits
{
public:
    Waits()
    {
        LiveDashRefresh::setWait([this](QObject *, int ms, std::function<void()> done) {
            m_pending.append({ms, std::move(done)});
        });
    }
    ~Waits() { LiveDashRefresh::setWait({}); }

    QList<int> pending() const
    {
        QList<int> out;
        for (const auto &p : m_pending)
            out << p.first;
        return out;
    }
    // Runs the waits pending now, oldest first; returns their lengths.
    QList<int> runAll()
    {
        const auto now = std::exchange(m_pending, {});
        QList<int> ran;
        for (const auto &p : now) {
            ran << p.first;
            p.second();
        }
        return ran;
    }
    void clear() { m_pending.clear(); }

private:
    QList<QPair<int, std::function<void()>>> m_pending;
};

class LiveWindow : public browsertest::Window
{
public:
    LiveTvProvider &live() { return stores().get<LiveTvProvider>(); }

    // Answers the group request with `groups` from now on.
    void serveGroups(const Groups &groups)
    {
        auto body = std::make_shared<QByteArray>(groupsBody(groups, server().origin()));
        server().on("GET", kGroupsPath, [body](const RecordedRequest &) { return ScriptedAnswer::json(*body); });
        server().onPrefix("GET", QStringLiteral("/img/"), [](const RecordedRequest &r) {
            const int id = r.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            ScriptedAnswer a;
            a.body = testpictures::encoded(256, 160, QColor::fromHsv((id * 37) % 360, 160, 200));
            a.contentType = "image/png";
            return a;
        });
    }
    int groupRequests() const { return const_cast<LiveWindow *>(this)->server().count("GET", kGroupsPath); }
    // Runs the start wait and waits for the groups to arrive.
    bool loadGroups(Waits &waits)
    {
        const int before = groupRequests();
        waits.runAll();
        return QTest::qWaitFor([&] { return groupRequests() > before && fx().allRequestsDone(); }, 15000);
    }
};

inline bool focusInside(const QWidget *w)
{
    QWidget *f = w ? w->window()->focusWidget() : nullptr;
    return f && (f == w || w->isAncestorOf(f));
}

// A key held a little, as a keyboard sends it: what happens "after the frame" happens before
// the release, which goes to whatever holds the focus by then.
inline void hold(int key)
{
    QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
    QTest::qWait(5);
    QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
}


// Five groups: matches, channels ending with the See More marker, channels ending with a channel,
// an empty group and a long row.
inline Groups fiveGroups()
{
    QJsonArray news = channels(10, 4);
    news.append(marker());
    return {{QStringLiteral("Sports"), group("sport", {match(501), match(502), match(503)})},
            {QStringLiteral("News"), group("news", news)},
            {QStringLiteral("Kids"), group("kids", channels(20, 3))},
            {QStringLiteral("Music"), group("music", channels(30, 4))},
            {QStringLiteral("Docs"), group("docs", channels(40, 12))}};
}

inline Groups manyGroups(int count)
{
    Groups out;
    for (int i = 0; i < count; ++i)
        out.append({QStringLiteral("Group %1").arg(i), group("news", channels(100 * (i + 1), 6))});
    return out;
}

inline QString topName(const LiveWindow &w)
{
    return w.navigator()->topPage() ? w.navigator()->topPage()->objectName() : QString();
}

// Rows with a highlighted tile.
inline int highlighted(NewLiveTvDashboard *page)
{
    int n = 0;
    for (int i = 0; i < page->rowCount(); ++i) {
        if (page->strip(i)->selectedColumn() >= 0)
            ++n;
    }
    return n;
}

} // namespace livedash
