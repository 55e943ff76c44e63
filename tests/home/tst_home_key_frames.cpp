#include "new_home_fixture.h"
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

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace newhometest;

// Keys pressed faster than the strips ease: every key's own frame shows its selection.
class TestHomeKeyFrames : public HomePageTest
{
    Q_OBJECT

public:
    TestHomeKeyFrames() { m_cardsPerRow = 20; }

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

private:
    // Into the first row, and still until every easing has ended.
    void toFirstRow()
    {
        takeFocus();
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::qWait(350);
        }
        QTRY_VERIFY(m_home->section(3)->hasFocus());
        QTRY_VERIFY(m_window->focusWidget() == m_home->section(3));
        settle();
    }

    void settle()
    {
        QTest::qWait(450);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(m_window.get(), QEvent::UpdateRequest);
    }

    QList<HomeTile *> cards(int row) const
    {
        QList<HomeTile *> tiles = m_home->section(row)->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly);
        std::sort(tiles.begin(), tiles.end(),
                  [](HomeTile *a, HomeTile *b) { return a->property("index").toInt() < b->property("index").toInt(); });
        return tiles;
    }

private Q_SLOTS:
    // While one card shrinks and the next grows, or one row shrinks and the next grows, nothing
    // else on the page moves: no card steps sideways by a pixel, no row below bobs.
    void onlyWhatChangesMoves_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::newRow("Right, 1280x720") << QSize(1280, 720) << int(Qt::Key_Right);
        QTest::newRow("Right, 1600x900") << QSize(1600, 900) << int(Qt::Key_Right);
        QTest::newRow("Down, 1280x720") << QSize(1280, 720) << int(Qt::Key_Down);
        QTest::newRow("Down, 1600x900") << QSize(1600, 900) << int(Qt::Key_Down);
    }

    void onlyWhatChangesMoves()
    {
        QFETCH(QSize, size);
        QFETCH(int, key);
        open(size, true, 3, 4);
        toFirstRow();
        // Two cards along, so that cards stand on both sides of the two that change.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            settle();
        }
        QCOMPARE(m_home->currentColumn(), 2);

        // What must stay put: the first row's cards that the key does not change or push (their
        // place in the strip), the tops of all its cards, and the row below the two rows that
        // trade heights (its place in the page).
        const QList<HomeTile *> row = cards(3);
        QWidget *content = m_home->findChild<QScrollArea *>("homeScroll")->widget();
        QWidget *below = m_home->section(5);
        QHash<HomeTile *, QPoint> places;
        for (HomeTile *t : row)
            places.insert(t, t->pos());
        const QPoint belowPlace = below->mapTo(content, QPoint(0, 0));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (key == Qt::Key_Down)
            QTRY_VERIFY(m_window->focusWidget() == m_home->section(4));
        else
            QCOMPARE(m_window->focusWidget(), m_home->section(3));
        int samples = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 400) {
            QTest::qWait(3);
            ++samples;
            for (int c = 0; c < row.size(); ++c) {
                HomeTile *t = row.at(c);
                // Right: cards 2 and 3 trade looks. Down: card 2 shrinks, and the cards after it
                // close up.
                const bool moving = key == Qt::Key_Right ? (c == 2 || c == 3) : c >= 2;
                const QPoint now = t->pos();
                const QPoint was = places.value(t);
                if (moving)
                    QVERIFY2(now.y() == was.y(), qPrintable(QStringLiteral("card %1 went from y %2 to %3")
                                                                .arg(c).arg(was.y()).arg(now.y())));
                else
                    QVERIFY2(now == was, qPrintable(QStringLiteral("card %1 went from (%2, %3) to (%4, %5)")
                                                        .arg(c).arg(was.x()).arg(was.y()).arg(now.x()).arg(now.y())));
            }
            QCOMPARE(below->mapTo(content, QPoint(0, 0)), belowPlace);
        }
        QVERIFY(samples > 5);
        QCOMPARE(m_home->currentRow(), key == Qt::Key_Down ? 4 : 3);
        Screenshot::save(m_window.get(), QStringLiteral("home_only_what_changes_moves_%1").arg(key == Qt::Key_Down ? "down" : "right"));
    }

    // A Right key's own frame paints the card it leaves and the card it selects, nothing else.
    void keysOwnFramePaintsOnlyItsTiles()
    {
        open(QSize(1280, 720), true, 3, 4);
        toFirstRow();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        settle();
        const QList<HomeTile *> row = cards(3);
        QVERIFY(row.size() > 4);

        TilePaintLog log(m_home);

        QWidget *focused = m_window->focusWidget();
        QCOMPARE(focused, m_home->section(3));
        QTest::keyPress(focused, Qt::Key_Right);
        QTest::keyRelease(focused, Qt::Key_Right);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(m_window.get(), QEvent::UpdateRequest);
        log.painted.sort();
        QStringList expected{row.at(1)->key(), row.at(2)->key()};
        expected.sort();
        QCOMPARE(log.painted, expected);
        QVERIFY(row.at(2)->isSelected());
        QCOMPARE(m_window->focusWidget(), m_home->section(3));
    }

    // A Down onto a row that starts below the fold: the key's own frame already shows the card
    // it selects, though the page's easing towards that row has only just begun.
    void downShowsItsCardInItsOwnFrame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    void downShowsItsCardInItsOwnFrame()
    {
        QFETCH(QSize, size);
        open(size, true, 5, 4);
        toFirstRow();
        for (int row = 4; row <= 7; ++row) {
            QWidget *focused = m_window->focusWidget();
            QCOMPARE(focused, m_home->section(row - 1));
            QTest::keyPress(focused, Qt::Key_Down);
            QTest::keyRelease(focused, Qt::Key_Down);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(m_window.get(), QEvent::UpdateRequest);
            QCOMPARE(m_window->focusWidget(), m_home->section(row));
            HomeTile *selected = selectedTile();
            QVERIFY(selected);
            QCOMPARE(selected, cards(row).at(0));
            QVERIFY2(!selected->visibleRegion().isEmpty(), qPrintable(QStringLiteral("row %1: %2 is out of sight").arg(row).arg(selected->key())));
            settle();
        }
        Screenshot::save(m_window.get(), QStringLiteral("home_down_in_sight_%1x%2").arg(size.width()).arg(size.height()));
    }

    // Down and Up between two rows in view: the key's own frame repaints the card it leaves and
    // the card it selects, no other tile (a section shows no focus of its own).
    void rowChangePaintsOnlyItsTwoCards_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Up") << int(Qt::Key_Up);
    }

    void rowChangePaintsOnlyItsTwoCards()
    {
        QFETCH(int, key);
        open(QSize(1280, 1400), true, 3, 4);
        toFirstRow();
        QTest::keyClick(m_window->focusWidget(), Qt::Key_Right);
        settle();
        if (key == Qt::Key_Up) {
            QTest::keyClick(m_window->focusWidget(), Qt::Key_Down);
            settle();
            QTest::keyClick(m_window->focusWidget(), Qt::Key_Right);
            settle();
        }
        const int from = key == Qt::Key_Down ? 3 : 4;
        const int to = key == Qt::Key_Down ? 4 : 3;
        QCOMPARE(m_window->focusWidget(), m_home->section(from));
        QCOMPARE(m_home->currentColumn(), 1);

        TilePaintLog log(m_home);

        QWidget *focused = m_window->focusWidget();
        QTest::keyPress(focused, Qt::Key(key));
        QTest::keyRelease(focused, Qt::Key(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(m_window.get(), QEvent::UpdateRequest);
        QCOMPARE(m_window->focusWidget(), m_home->section(to));
        log.painted.removeDuplicates();
        // The card left and the card selected; the row left also passes its selection through
        // its first card as the focus leaves it (selected and let go within the key). Nothing
        // else: not the other cards of either row.
        const QStringList allowed{cards(from).at(1)->key(), cards(to).at(0)->key(), cards(from).at(0)->key()};
        const QString painted = log.painted.join(QStringLiteral(", "));
        QVERIFY2(log.painted.contains(cards(from).at(1)->key()) && log.painted.contains(cards(to).at(0)->key()),
                 qPrintable(painted));
        for (const QString &key : std::as_const(log.painted))
            QVERIFY2(allowed.contains(key), qPrintable(painted));
        QVERIFY(cards(to).at(0)->isSelected());
    }
};

TAVLION_TEST_MAIN(TestHomeKeyFrames)
#include "tst_home_key_frames.moc"
