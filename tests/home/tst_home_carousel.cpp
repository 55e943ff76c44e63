#include "home_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include <QSignalSpy>

using namespace hometest;

class TestHomeCarousel : public HomeTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // MovieProvider's banners are filled by nothing: the carousel has no page. AppProvider's
    // banners (loaded at start) are not this page's.
    void emptyCarousel()
    {
        open();
        QCOMPARE(app().banners().size(), 1);
        BannerCarousel *carousel = m_home->carousel();
        QCOMPARE(carousel->pageCount(), 0);
        QVERIFY(carousel->pageViews().isEmpty());
        QVERIFY(m_home->findChildren<BannerTile *>().isEmpty());
        QVERIFY(!carousel->isAutoPlayRunning());
        QCOMPARE(carousel->height(), qRound(900 / 3.6 * 0.47));
        QCOMPARE(m_home->bannerIndex(), 0);
    }

    // Banners handed to the store: an endless carousel of 16:9 pages a third of the width wide
    // that plays by itself, keeps bannerIndex, and holds still while a banner has the focus.
    void carousel()
    {
        open();
        BannerCarousel *carousel = m_home->carousel();
        QTRY_VERIFY(!carousel->graphicsEffect()); // the entrance is over
        // Quicker than the real 10 s, still longer than a slide.
        carousel->setAutoPlayInterval(1000);
        movies().setBanners(threeBanners());
        QCOMPARE(carousel->pageCount(), 3);
        QCOMPARE(m_home->bannerIndex(), 0);
        const QSize page = carousel->pageSize();
        QVERIFY(page.width() <= qRound(carousel->width() * BannerCarousel::kViewportFraction));
        QVERIFY(qAbs(page.width() * 9.0 / 16.0 - page.height()) <= 1.0);
        // Endless: the page before the first is the last one.
        QWidget *middle = nullptr;
        QWidget *left = nullptr;
        for (QWidget *view : carousel->pageViews()) {
            if (!view->isVisible())
                continue;
            const int centre = view->geometry().center().x();
            if (qAbs(centre - carousel->width() / 2) <= 2)
                middle = view;
            else if (centre < carousel->width() / 2 && (!left || centre > left->geometry().center().x()))
                left = view;
        }
        QVERIFY(middle && left);
        QCOMPARE(carousel->pageOf(middle), 0);
        QCOMPARE(carousel->pageOf(left), 2);

        // It plays: 0, 1, 2, then 0 again, one slide of 800 ms each.
        QSignalSpy changes(carousel, &BannerCarousel::pageChanged);
        QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 3, 20000);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        QCOMPARE(changes.at(1).at(0).toInt(), 2);
        QCOMPARE(changes.at(2).at(0).toInt(), 0);

        // The focus on a banner: it comes to the middle, is selected, and the carousel holds.
        carousel->setAutoPlayInterval(600000);
        carousel->animateToPage(0);
        QTRY_VERIFY(!carousel->isSliding());
        QCOMPARE(m_home->bannerIndex(), 0);
        int target = -1;
        for (QWidget *view : carousel->pageViews()) {
            if (view->isVisible() && carousel->pageOf(view) == 2 && view->geometry().center().x() < carousel->width() / 2)
                target = carousel->pageViews().indexOf(view);
        }
        QWidget *view = carousel->pageViews().value(target);
        QVERIFY(view);
        view->setFocus();
        QVERIFY(!carousel->isAutoPlayRunning());
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Left); // the release after a move
        QCOMPARE(m_home->selectedKey(), QStringLiteral("banners"));
        QTRY_COMPARE(m_home->bannerIndex(), 2);
        QTRY_VERIFY(!carousel->isSliding());
        QVERIFY(qAbs(view->geometry().center().x() - carousel->width() / 2) <= 2);
        QList<BannerTile *> selected;
        for (BannerTile *tile : m_home->findChildren<BannerTile *>()) {
            if (tile->isSelected())
                selected << tile;
        }
        QVERIFY(!selected.isEmpty());
        for (BannerTile *tile : selected)
            QCOMPARE(tile->property("bannerIndex").toInt(), 2);
        QTest::qWait(400);
        QCOMPARE(m_home->bannerIndex(), 2);

        // Select opens the link, but only a web address; the focus leaving lets it play again.
        press(Qt::Key_Select);
        QCOMPARE(m_opened, QStringList{"https://example.com/two"});
        carousel->animateToPage(1);
        QTRY_COMPARE(m_home->bannerIndex(), 1);
        QTRY_VERIFY(!carousel->isSliding());
        carousel->setAutoPlayInterval(1000);
        QWidget *one = nullptr;
        for (QWidget *v : carousel->pageViews()) {
            if (carousel->pageOf(v) == 1 && qAbs(v->geometry().center().x() - carousel->width() / 2) <= 2)
                one = v;
        }
        QVERIFY(one);
        one->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(m_opened, QStringList{"https://example.com/two"});
        boxOf(liveTiles().at(0))->setFocus();
        QVERIFY(carousel->isAutoPlayRunning());
        Screenshot::save(m_window.get(), "old_home_carousel_900x600");
    }
};

TAVLION_TEST_MAIN(TestHomeCarousel)
#include "tst_home_carousel.moc"
