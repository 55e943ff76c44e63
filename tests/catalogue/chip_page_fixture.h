#pragma once

// The genre, tag and collection pages as a member meets them: the dashboard with its side menu
// on a navigator in a shown window, the fake API answering the category, tag and collection
// lists over HTTPS.

#include "browser_fixture.h"

#include "app/activation_keys.h"
#include "provider/app_provider.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/dashboard/side_menu.h"
#include "screens/gener/chip_page.h"
#include "screens/gener/chip_section.h"
#include "screens/gener/movies_by_collections.h"
#include "screens/gener/movies_by_tags.h"
#include "screens/gener/series_by_collections.h"
#include "screens/gener/series_by_tags.h"

#include <QPointer>
#include <QScrollArea>

namespace chiptest {

constexpr int kGenre = 10;
constexpr int kTags = 11;
constexpr int kCollections = 12;

inline const QString kMovieCategories = QStringLiteral("/api/movie-categories");
inline const QString kSeriesCategories = QStringLiteral("/api/tv-show-categories");
inline const QString kTagList = QStringLiteral("/api/tags/");
inline const QString kMovieCollections = QStringLiteral("/api/collections/movies");
inline const QString kSeriesCollections = QStringLiteral("/api/collections/tv-shows");

struct Entry
{
    QJsonValue id;   // undefined: absent
    QJsonValue name; // undefined: absent
};

using Entries = QList<Entry>;

inline QByteArray listBody(const Entries &entries)
{
    QJsonArray data;
    for (const Entry &e : entries) {
        QJsonObject o{{"tmdb_genre_id", 0}, {"created_at", "2024-02-01T10:00:00Z"},
                      {"updated_at", "2024-02-01T10:00:00Z"}};
        if (!e.id.isUndefined())
            o.insert("id", e.id);
        if (!e.name.isUndefined())
            o.insert("name", e.name);
        data.append(o);
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}, {"message", "ok"}})
        .toJson(QJsonDocument::Compact);
}

inline Entries named(qint64 firstId, const QStringList &names)
{
    Entries out;
    qint64 id = firstId;
    for (const QString &n : names)
        out.append({QJsonValue(id++), QJsonValue(n)});
    return out;
}

// The lists the service holds; every path answers from here, so a test changes them between
// loads. `status` other than 200 refuses; `delayMs` holds the answer back.
struct Service
{
    Entries movieCategories = named(12, {"Action", "Adventure", "Animation", "Comedy", "Crime",
                                         "Documentary", "Drama", "Family"});
    Entries seriesCategories = named(12, {"Sci-Fi & Fantasy", "Animation", "Comedy", "Crime",
                                          "Documentary", "Drama", "Kids"});
    Entries tags = named(12, {"Heist", "Cats / Dogs & Friends", "Time Travel", "Space",
                              "Road Trip", "Revenge", "Small Town", "Underdog"});
    Entries movieCollections = named(12, {"Rock & Roll / Blues", "Heist Nights", "Into the Stars",
                                          "Family Movie Night", "Midnight Frights"});
    Entries seriesCollections = named(40, {"Cozy Crimes", "Binge in a Weekend", "Epic Sagas",
                                           "Laugh Out Loud"});
    int status = 200;
    int delayMs = 0;
};

class ChipWindow
{
public:
    ChipWindow()
    {
        m_win.server().on("GET", QStringLiteral("/api/profile"), withheld());
        m_win.server().on("GET", QStringLiteral("/api/subscription/info"), withheld());
        serveList(kMovieCategories, &Service::movieCategories);
        serveList(kSeriesCategories, &Service::seriesCategories);
        serveList(kTagList, &Service::tags);
        serveList(kMovieCollections, &Service::movieCollections);
        serveList(kSeriesCollections, &Service::seriesCollections);
        qApp->installEventFilter(&m_activationKeys);
    }

    ~ChipWindow() { qApp->removeEventFilter(&m_activationKeys); }

    Service service;

    browsertest::Window &win() { return m_win; }
    storetest::Fixture &fx() { return m_win.fx(); }
    FakeApiServer &server() { return m_win.server(); }
    AppStores &stores() { return m_win.stores(); }
    AppProvider &provider() { return m_win.stores().get<AppProvider>(); }
    MovieProvider &movies() { return m_win.movies(); }
    Navigator *navigator() const { return m_win.navigator(); }
    QWidget *window() const { return m_win.window(); }
    Dashboard *dashboard() const { return m_dashboard; }
    QWidget *menu() const { return m_dashboard ? m_dashboard->menu() : nullptr; }
    QWidget *focus() const { return m_win.window() ? m_win.window()->focusWidget() : nullptr; }
    bool menuHasFocus() const { return focus() && focus() == menu(); }

    // The window at `size` with the dashboard above its base page; the side menu has the focus.
    void show(QSize size = QSize(900, 600))
    {
        m_win.show(size);
        m_dashboard = new Dashboard(m_win.stores());
        m_dashboard->setPremiumCheck([] { return true; });
        m_dashboard->setSubscriptionPopup([](QWidget *) {});
        // Only the chip pages are real here; the other entries' pages would talk to a server
        // this test does not script.
        m_dashboard->setPageBuilder([](AppStores &stores, int index) -> QWidget * {
            if (index >= kGenre && index <= kCollections)
                return DashboardEntries::buildPage(stores, index);
            auto *blank = new QWidget;
            blank->setObjectName(QStringLiteral("blankPage"));
            return blank;
        });
        m_win.navigator()->push(m_dashboard);
        QTRY_VERIFY(menuHasFocus());
    }

    // Moves the side menu to `entry` with the arrow keys, as a member does, and returns its page.
    ChipPage *moveTo(int entry)
    {
        while (m_dashboard->selectedIndex() < entry)
            hold(Qt::Key_Down);
        while (m_dashboard->selectedIndex() > entry)
            hold(Qt::Key_Up);
        return qobject_cast<ChipPage *>(m_dashboard->page());
    }

    // The page of `entry` with every list it loads drawn.
    ChipPage *open(int entry, QSize size = QSize(900, 600))
    {
        show(size);
        ChipPage *page = moveTo(entry);
        if (!page)
            return nullptr;
        if (!QTest::qWaitFor([&] { return allDrawn(page); }, 10000))
            qWarning("chip lists did not arrive");
        return page;
    }

    // The paths a page loads from.
    static QStringList loadPaths(ChipPage *page)
    {
        const QString name = page->objectName();
        if (name == QLatin1String("NewGenerList"))
            return {kMovieCategories, kSeriesCategories};
        if (name == QLatin1String("NewTagsList"))
            return {kTagList};
        return {kMovieCollections, kSeriesCollections};
    }

    bool allDrawn(ChipPage *page)
    {
        for (const QString &path : loadPaths(page)) {
            if (m_win.server().count("GET", path) == 0)
                return false;
        }
        return page->section(0)->chips().size() == expected(page, 0)
               && page->section(1)->chips().size() == expected(page, 1);
    }

    qsizetype expected(ChipPage *page, int section) const
    {
        const QString name = page->objectName();
        if (name == QLatin1String("NewGenerList"))
            return section == 0 ? service.movieCategories.size() : service.seriesCategories.size();
        if (name == QLatin1String("NewTagsList"))
            return service.tags.size();
        return section == 0 ? service.movieCollections.size() : service.seriesCollections.size();
    }

    // Gives `chip` the keyboard as a member gets there: Select on the side menu hands the page
    // the focus (the first movie chip takes it), then the focus moves on to `chip`.
    void focusChip(ChipPage *page, QWidget *chip)
    {
        if (menuHasFocus()) {
            hold(Qt::Key_Select);
            QTRY_VERIFY(focus() && page->isAncestorOf(focus()));
        }
        chip->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(focus(), chip);
    }

    // A key held a little, as a keyboard sends it: the press to the focused control, the release
    // to whatever holds the focus by then.
    void hold(int key) const
    {
        QWidget *target = focus();
        if (!target)
            target = m_win.window();
        QTest::keyPress(target, Qt::Key(key));
        QTest::qWait(5);
        QWidget *after = focus();
        QTest::keyRelease(after ? after : m_win.window(), Qt::Key(key));
    }

    // A tap as a finger makes it: press and release on the chip with no pointer moving over it
    // first, so no hover comes before the click.
    static void tap(QWidget *chip)
    {
        const QPointF local = QRectF(chip->rect()).center();
        const QPointF global = chip->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(chip, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(chip, &release);
    }

    // Turns the wheel up over the list until a pull completes.
    static void pull(ChipPage *page)
    {
        QWidget *viewport = page->scrollArea()->viewport();
        const QPointF local = QRectF(viewport->rect()).center();
        for (int i = 0; i < 4; ++i) {
            QWheelEvent wheel(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
    }

private:
    static ScriptedAnswer withheld()
    {
        ScriptedAnswer a;
        a.withhold = true;
        return a;
    }

    void serveList(const QString &path, Entries Service::*list)
    {
        m_win.server().on("GET", path, [this, list](const RecordedRequest &) {
            ScriptedAnswer a = ScriptedAnswer::json(listBody(service.*list), service.status);
            if (service.status != 200)
                a.body = QByteArrayLiteral("{\"message\":\"refused\"}");
            a.delayMs = service.delayMs;
            return a;
        });
    }

    browsertest::Window m_win;
    ActivationKeyFilter m_activationKeys;
    QPointer<Dashboard> m_dashboard;
};

// "title=Action;category=12" in key order; a null value is written "~".
inline QString describe(const ArgumentMap &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + (it.value() ? *it.value() : QStringLiteral("~"));
    return parts.join(QLatin1Char(';'));
}

inline ArgumentMap argumentsOf(QWidget *listing)
{
    if (auto *p = qobject_cast<MoviesByTags *>(listing))
        return p->argumentMap();
    if (auto *p = qobject_cast<SeriesByTags *>(listing))
        return p->argumentMap();
    if (auto *p = qobject_cast<MoviesByCollections *>(listing))
        return p->argumentMap();
    if (auto *p = qobject_cast<SeriesByCollections *>(listing))
        return p->argumentMap();
    return {};
}

inline QString focusName(QWidget *focus)
{
    if (!focus)
        return QStringLiteral("<none>");
    if (auto *chip = qobject_cast<ChipWidget *>(focus))
        return chip->key();
    return focus->objectName();
}

// Chips drawn highlighted on the page.
inline QStringList highlighted(ChipPage *page)
{
    QStringList keys;
    for (int s = 0; s < 2; ++s) {
        for (ChipWidget *c : page->section(s)->chips()) {
            if (c->isHighlighted())
                keys << c->key();
        }
    }
    return keys;
}

inline ChipWidget *chipAt(ChipPage *page, int section, int index)
{
    const QList<ChipWidget *> &chips = page->section(section)->chips();
    return index >= 0 && index < chips.size() ? chips.at(index) : nullptr;
}

} // namespace chiptest
