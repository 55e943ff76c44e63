#include "../stores/stores_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "utils/theme.h"
#include "utils/widgets/shimmer.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Rows of `count` movie cards each, ids row*100 + item, the last item a See More tile.
QByteArray homeBody(int rows, int count)
{
    QJsonArray data;
    for (int r = 0; r < rows; ++r) {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(QJsonObject{{"id", r * 100 + i}, {"title", QString("Title %1").arg(r * 100 + i)},
                                     {"year", "2021"}, {"rating", "7.5"}, {"resolution", "HD"},
                                     {"type", i % 2 ? "tv-show" : "movie"}});
        items.append(QJsonObject{});
        data.append(QJsonObject{{"title", QString("Row %1").arg(r)}, {"type", "movie-tag"},
                                {"keyword", QString("tag%1").arg(r)}, {"data", items}});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray liveBody(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(QJsonObject{{"id", i + 1}, {"title", QString("Group %1").arg(i + 1)}, {"type", "sport"}});
    data.append(QJsonObject{});
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray bannersBody()
{
    QJsonArray data;
    for (const char *url : {"https://example.com/a", "javascript:alert(1)", ""})
        data.append(QJsonObject{{"banner", ""}, {"url", QString(url)}});
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

} // namespace

// Keys pressed faster than the strips ease: every key's own frame shows its selection.
class TestHomeKeyFrames : public QObject
{
    Q_OBJECT

    storetest::Fixture m_fx;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    NewHome *m_home = nullptr;

    void open(QSize size, bool answer = true, int rows = 3, int live = 4)
    {
        m_fx.reset();
        m_fx.server().on("GET", "/api/banner-2", [](const RecordedRequest &) { return ScriptedAnswer::json(bannersBody()); });
        ScriptedAnswer home = ScriptedAnswer::json(homeBody(rows, 20));
        ScriptedAnswer liveAnswer = ScriptedAnswer::json(liveBody(live));
        home.withhold = liveAnswer.withhold = !answer;
        m_fx.server().on("GET", "/api/home-3", home);
        m_fx.server().on("GET", "/api/live/group/list-two", liveAnswer);
        m_window = std::make_unique<QWidget>();
        m_window->setPalette(Themes::current().palette);
        m_window->setFont(Themes::current().defaultFont());
        m_window->resize(size);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new Navigator(m_fx.stores(), m_window.get());
        layout->addWidget(m_navigator);
        Navigator::setInstance(m_navigator);
        m_home = new NewHome(m_fx.stores());
        m_navigator->push(m_home);
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        if (answer) {
            QTRY_VERIFY_WITH_TIMEOUT(m_home->rowSectionCount() == rows, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(app().banners().size() == 3, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.stores().get<LiveTvProvider>().homeLiveList().size() == live + 1, 15000);
        }
    }

    AppProvider &app() { return m_fx.stores().get<AppProvider>(); }

    void takeFocus()
    {
        app().updateFocus(FocusSelectType::UI);
        QTRY_VERIFY(m_home->section(1)->hasFocus());
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
    }

    static void press(int key)
    {
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
        QTest::qWait(1);
    }

    HomeTile *selectedTile() const
    {
        for (HomeTile *t : m_home->findChildren<HomeTile *>())
            if (t->isSelected() && t->kind() != HomeTile::Kind::Banner)
                return t;
        return nullptr;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_window.reset();
        Navigator::setInstance(nullptr);
    }

    // Each row: window size and how many Right keys go down back to back along the first row.
    void selectionIsInSightInTheKeysOwnFrame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rights");
        QTest::newRow("900x600, along the row") << QSize(900, 600) << 14;
        QTest::newRow("1600x900, along the row") << QSize(1600, 900) << 14;
        QTest::newRow("900x600, to the See More tile") << QSize(900, 600) << 20;
    }

    void selectionIsInSightInTheKeysOwnFrame()
    {
        QFETCH(QSize, size);
        QFETCH(int, rights);
        open(size, true, 2, 4);
        takeFocus();
        // Down to the live strip, Down to the first row.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::qWait(350);
        }
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        for (int i = 0; i < rights; ++i) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            // The key and nothing else: no time for the strip's easing to catch up.
            QTest::keyPress(focused, Qt::Key_Right);
            QTest::keyRelease(focused, Qt::Key_Right);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            HomeTile *selected = selectedTile();
            QVERIFY2(selected, qPrintable(QStringLiteral("key %1").arg(i + 1)));
            QVERIFY2(!selected->visibleRegion().isEmpty(),
                     qPrintable(QStringLiteral("key %1: %2 is out of sight").arg(i + 1).arg(selected->key())));
            QVERIFY(m_home->section(3)->hasFocus());
        }
        // Once the strip settles, the selection is where the keys took it.
        QTRY_VERIFY(!selectedTile()->visibleRegion().isEmpty());
        QCOMPARE(m_home->currentColumn(), rights);
        Screenshot::save(m_window.get(), QStringLiteral("home_key_frames_%1x%2").arg(size.width()).arg(size.height()));
    }
};

TAVLION_TEST_MAIN(TestHomeKeyFrames)
#include "tst_home_key_frames.moc"
