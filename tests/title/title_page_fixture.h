#pragma once

// A title page, a movie's or a series', in the test window: its elements found by their
// selection keys and reached as the remote or the mouse reach them, and the cases every title
// page answers alike (a refused load, the spinner left, one bookmark change for two presses).

#include "title_fixture.h"

#include "screens/argument_map.h"
#include "screens/title/suggestion_card.h"
#include "screens/title/title_buttons.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace titletest {

template <typename Page>
class TitlePageTest : public QObject
{
protected:
    // `detailPath` and `id`: the route of the page's title is detailPath + id; `markingKey`: the
    // key whose release marks the element given the focus; `shotPrefix`: of the screenshots.
    TitlePageTest(const QString &detailPath, const QString &id, Qt::Key markingKey, const QString &shotPrefix)
        : m_detailPath(detailPath), m_id(id), m_markingKey(markingKey), m_shotPrefix(shotPrefix)
    {
    }

    // Fresh stores and the routes of the titles the tests show.
    virtual void serveTitles() = 0;
    // The page of the title, made once the window stands.
    virtual Page *makePage() = 0;

    void open(const QSize &size = QSize(900, 600), bool waitForContent = true)
    {
        m_window = std::make_unique<Window>(m_fx.stores(), size);
        m_page = makePage();
        m_window->navigator().push(m_page);
        if (waitForContent) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading() && !m_page->showsError(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_page->template findChildren<SuggestionCard *>().isEmpty(), 15000);
        }
    }

    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        return m_page ? m_page->template findChild<T *>(name) : nullptr;
    }

    QWidget *withKey(const QString &key, QWidget *root = nullptr) const
    {
        for (QWidget *w : (root ? root : m_page.data())->template findChildren<QWidget *>()) {
            if (w->property("selectionKey").toString() == key && w->focusPolicy() != Qt::NoFocus)
                return w;
        }
        return nullptr;
    }

    QString titleText() const
    {
        auto *title = child<QLabel>("titleText");
        return title ? title->text() : QString();
    }

    // Focus on the element as the arrows would leave it, with the release that marks it.
    void focusOn(const QString &key)
    {
        QWidget *w = withKey(key);
        QVERIFY2(w, qPrintable(key));
        if (auto *area = child<QScrollArea>(QStringLiteral("pageScroll")))
            area->ensureWidgetVisible(w);
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->hasFocus());
        QTest::keyRelease(w, m_markingKey);
        QCOMPARE(m_page->selectionKey(), key);
    }

    // Activates the element with Select, Enter or a click.
    void activate(const QString &key, const QString &how)
    {
        if (how == QLatin1String("click")) {
            QWidget *w = withKey(key);
            QVERIFY2(w, qPrintable(key));
            if (auto *area = child<QScrollArea>(QStringLiteral("pageScroll")))
                area->ensureWidgetVisible(w);
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
            return;
        }
        focusOn(key);
        press(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
    }

    // The page `how` on the element opens, once it is on top: a page of type Opened, whose
    // object name is its class name. Null when it never comes.
    template <typename Opened>
    Opened *openWith(const QString &key, const QString &how)
    {
        activate(key, how);
        const QString name = QString::fromLatin1(Opened::staticMetaObject.className());
        if (!QTest::qWaitFor([&] { return m_window->topName() == name; }, 5000))
            return nullptr;
        return qobject_cast<Opened *>(m_window->navigator().topPage());
    }

    // With the titles served and the page open: the arguments of the listing of type Listing
    // that `how` on the element opens (none when no such listing came).
    template <typename Listing>
    ArgumentMap openedListingArguments(const QString &key, const QString &how)
    {
        serveTitles();
        open();
        auto *listing = openWith<Listing>(key, how);
        return listing ? listing->argumentMap() : ArgumentMap{};
    }

    // Closing the page above empties this one, which loads its title again; `answer` comes
    // after `delayMs`, so the spinner shows meanwhile.
    void expectClearedAndReloadedAfterClosing(const QByteArray &answer, int delayMs)
    {
        ScriptedAnswer slow = ScriptedAnswer::json(answer);
        slow.delayMs = delayMs;
        m_fx.server().on("GET", m_detailPath + m_id, slow);
        QVERIFY(m_window->navigator().maybePop());
        QTRY_VERIFY(m_page->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls(m_id), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading(), 15000);
    }

    int detailCalls(const QString &id) const { return calls(m_fx, "GET", m_detailPath + id).size(); }

    // The member's profile loaded, as after signing in.
    void signIn()
    {
        m_fx.stores().template get<AppProvider>().getProfileFromDashboard(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.stores().template get<AppProvider>().profileData().has_value(), 15000);
    }

    static ScriptedAnswer withheld()
    {
        ScriptedAnswer never;
        never.withhold = true;
        return never;
    }

    // The ways an element is activated, as the rows of a case.
    static void howRows()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Select") << "Select";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("click") << "click";
    }

    // Cast tile i (of the three cast members), activated the i-th of the `ways`.
    static void castRows(const QStringList &ways)
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        const QStringList names{"Ana Lind", "Bo Sten", "Cyd Ross"};
        for (int i = 0; i < ways.size(); ++i)
            QTest::newRow(qPrintable(ways.at(i))) << ways.at(i) << i << names.at(i);
    }

    // After two presses on Bookmark: the title reloaded once, one change was sent for the
    // member, and the content stayed while the title reloaded.
    void expectOneBookmarkChange(const QByteArray &method, const QString &path, const QString &postType)
    {
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls(m_id), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        const QList<RecordedRequest> changes = calls(m_fx, method, path);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(changes.first().body).object(),
                 (QJsonObject{{"member_id", "1000"}, {"post_id", m_id}, {"post_type", postType}}));
        QVERIFY(!m_page->isLoading());
    }

    // A refused load (columns status, body, text) shows the text and offers only the way back.
    void expectFailedLoad()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        serveTitles();
        m_fx.server().on("GET", m_detailPath + m_id, ScriptedAnswer::json(body, status));
        open(QSize(900, 600), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->showsError(), 15000);
        QCOMPARE(child<QLabel>("errorText")->text(), text);
        QTRY_VERIFY(child<TitleControl>("backButton")->hasFocus());
        if (status == 404)
            Screenshot::save(m_window->window(), m_shotPrefix + QStringLiteral("_failed"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }

    static void leavingKeyRows()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Back") << int(Qt::Key_Back);
        QTest::newRow("Select on the back button") << int(Qt::Key_Select);
        QTest::newRow("Enter on the back button") << int(Qt::Key_Enter);
    }

    // The spinner, with the answer never coming, is left with the key of the row.
    void expectLoadingViewLeft()
    {
        QFETCH(int, key);
        serveTitles();
        m_fx.server().on("GET", m_detailPath + m_id, withheld());
        open(QSize(900, 600), false);
        QVERIFY(m_page->isLoading());
        QTRY_VERIFY(child<TitleControl>("backButton")->hasFocus());
        press(key);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }

    Fixture m_fx;
    std::unique_ptr<Window> m_window;
    QPointer<Page> m_page;

private:
    const QString m_detailPath;
    const QString m_id;
    const Qt::Key m_markingKey;
    const QString m_shotPrefix;
};

} // namespace titletest
