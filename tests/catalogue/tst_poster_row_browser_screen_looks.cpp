// What the poster-row browser's cards look like to a person: their sizes at each window width,
// their badges, the poster addresses they ask for, the selected and resting looks, and
// screenshots of the listing.

#include "browser_screen_fixture.h"
#include "test_main.h"

using namespace browserscreen;

class TestPosterRowBrowserScreenLooks : public QObject, protected BrowserScreenFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Drops the fixture's window after every data row, so no window or served data carries over
    // into the next row.
    void cleanup() { m_win.reset(); }

    void sizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<double>("cardWidth");

        // The tab rows at 1000 and 1280 give 121.33 and 158.67, the same figures the card-look
        // test gets from its (ww − 90) / 7.5 rule.
        QTest::newRow("tab at 1000") << 1000 << false << 121.33;
        QTest::newRow("tab at 1280") << 1280 << false << 158.67;
        QTest::newRow("pushed at 1000") << 1000 << true << 138.89;
        QTest::newRow("pushed at 1280") << 1280 << true << 177.78;
    }

    // Card widths by the page's rule, the selected card 14 wider, the current row taller.
    void sizes()
    {
        QFETCH(int, width);
        QFETCH(bool, pushed);
        QFETCH(double, cardWidth);
        // The height stays at 720 for every row, so only the width changes the sizes checked
        // below.
        Window &w = window(QSize(width, 720));
        w.serve(kMovies, {grid(3, 8)});
        PosterRowBrowserOptions o = PosterRowBrowserOptions::moviesTab();
        if (pushed) {
            o = pushedOptions(QStringLiteral("Movies"));
            o.holdOnLastRow = false;
        }
        PosterRowBrowser *page = w.openTab(o);
        // All three served rows must be laid out before focus and sizes mean anything.
        QTRY_VERIFY(rowsShown(page, 3));
        // The Right key is only meaningful once row 0 holds the focus; pressed earlier it would
        // land elsewhere and column 1 would never be selected.
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Right);
        // Rounds to two decimals to match the table, e.g. 121.3333 → 12133 → 121.33.
        QCOMPARE(qRound(page->cardWidth() * 100) / 100.0, cardWidth);
        PosterStrip *strip = page->strip(0);
        QCOMPARE(strip->selectedColumn(), 1);
        // Only the selected card grows; its box is 14 wider than the resting card beside it.
        QVERIFY(qAbs(strip->cardBox(1).width() - strip->cardBox(0).width() - 14) < 0.01);
        // Card 2 starts exactly where card 1 ends, so the widening pushes the following cards
        // along rather than overlapping them.
        QVERIFY(qAbs(strip->cardBox(2).left() - strip->cardBox(1).right()) < 0.01);
        // Row heights follow the window width: at 1000 the current row is 1000 / 6 × 1.6 ≈ 266.67
        // (267 after rounding) and the others 1000 / 6.9 × 1.7 ≈ 246.38 (246).
        const double current = width / 6.0 * 1.6;
        const double other = width / 6.9 * 1.7;
        // QTRY_COMPARE waits, because the row heights can still be easing when the size is first
        // read.
        QTRY_COMPARE(page->row(0)->height(), qRound(current));
        QTRY_COMPARE(page->row(1)->height(), qRound(other));
        if (width == 1000) {
            QCOMPARE(qRound(current * 10) / 10.0, 266.7);
            QCOMPARE(qRound(other * 10) / 10.0, 246.4);
            // Title and year at 11 px.
            QFont eleven = Themes::current().textTheme.displaySmall.font;
            eleven.setPixelSize(11);
            // At 1000 the card-look rule qRound(1000 × 0.011) gives 11 px, so the title's height
            // is the 11-px font's line height.
            QCOMPARE(strip->geometry(1).title.height(), QFontMetricsF(eleven).height());
        }
        // One screenshot per data row, named by mode and width, e.g. browser_pushed_1000.
        Screenshot::save(w.window(), QStringLiteral("browser_%1_%2").arg(pushed ? "pushed" : "tab").arg(width));
    }

    void badges_data()
    {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QJsonValue>("adult");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<bool>("resolutionBadge");
        QTest::addColumn<bool>("adultBadge");

        // Only an adult value of 1 earns the adult badge; 0, an absent field and 2 do not. Any
        // non-empty resolution earns the resolution badge.
        QTest::newRow("HD, adult 1, rated") << "HD" << QJsonValue(1) << "8.1" << true << true;
        QTest::newRow("no resolution, adult 0") << "" << QJsonValue(0) << "6.0" << false << false;
        QTest::newRow("4K, adult absent, no rating") << "4K" << QJsonValue(QJsonValue::Undefined) << "" << true << false;
        QTest::newRow("adult 2 is no adult badge") << "HD" << QJsonValue(2) << "5.5" << true << false;
    }

    // The badges follow the title's fields; without a rating the chip shows the star alone.
    void badges()
    {
        QFETCH(QString, resolution);
        QFETCH(QJsonValue, adult);
        QFETCH(QString, rating);
        QFETCH(bool, resolutionBadge);
        QFETCH(bool, adultBadge);

        Window &w = window();
        QList<QList<Title>> rows = grid(1, 3);
        Title &t = rows[0][0];
        t.resolution = resolution;
        t.adult = adult;
        t.rating = rating;
        t.poster = QString();
        // A single row of three titles is served under the drama tag path and opened as a pushed
        // page.
        w.serve(tagPath("drama"), {rows});
        PosterRowBrowser *page = w.openTag(QStringLiteral("drama"), pushedOptions());
        QTRY_VERIFY(rowsShown(page, 1));
        QTRY_VERIFY(page->row(0)->hasFocus());
        PosterStrip *strip = page->strip(0);
        // The strip's first item must exist before its geometry and rating are read.
        QTRY_VERIFY(strip->item(0));
        const PosterCardGeometry g = strip->geometry(0);
        // A badge counts as shown when its rectangle in the painter's geometry is non-empty.
        QCOMPARE(!g.resolutionBadge.isEmpty(), resolutionBadge);
        QCOMPARE(!g.adultBadge.isEmpty(), adultBadge);
        // The rating text is passed through unchanged, including the empty one.
        QCOMPARE(strip->item(0)->rating, rating);

        // The selected card is drawn at 1.01: the chip shows the star in the accent colour.
        QCOMPARE(strip->selectedColumn(), 0);
        // Reading pixels before the 300 ms easing ends would catch the card partway through its
        // scale.
        QTest::qWait(300); // the card's easing
        const QImage shot = strip->grab().toImage();
        // The chip's rectangle is widened by 2 px on every side, so the rounding of a fractional
        // rectangle to pixels cannot push the star out of the scanned area.
        const QRect chip = g.ratingChip.toAlignedRect().adjusted(-2, -2, 2, 2);
        bool star = false;
        for (int y = chip.top(); y <= chip.bottom() && !star; ++y) {
            // Only the chip's leftmost 15 columns (left to left + 14) are scanned, where the star
            // sits. Both loops stop at the first pixel near the accent colour.
            for (int x = chip.left(); x <= chip.left() + 14 && !star; ++x)
                star = near(shot.pixelColor(x, y), QColor(0xFE, 0xF1, 0x02), 60);
        }
        QVERIFY(star);
        // Spaces in the data tag become underscores in the screenshot's name.
        Screenshot::save(page, QStringLiteral("browser_badges_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    void posterAddresses_data()
    {
        QTest::addColumn<QString>("poster");
        QTest::addColumn<bool>("picture");
        // Only the web picture gets drawn; a file: address and an empty poster both leave the
        // card's plain fill.
        QTest::newRow("a file address leaves the fill") << "file:///etc/hostname" << false;
        QTest::newRow("no poster leaves the fill") << "" << false;
        QTest::newRow("a web picture is drawn") << "img" << true;
    }

    void posterAddresses()
    {
        QFETCH(QString, poster);
        QFETCH(bool, picture);
        Window &w = window();
        QList<QList<Title>> rows = grid(1, 3);
        rows[0][1].poster = poster;
        w.serve(tagPath("drama"), {rows});
        PosterRowBrowser *page = w.openTag(QStringLiteral("drama"), pushedOptions());
        QTRY_VERIFY(rowsShown(page, 1));
        PosterStrip *strip = page->strip(0);
        // Waiting for card 0's picture first matters for the two negative rows: a QTRY_COMPARE
        // against false would pass at once, before any load could have finished.
        QTRY_VERIFY(strip->hasPicture(0)); // a neighbour's picture has come, so this one had time
        QTRY_COMPARE(strip->hasPicture(1), picture);
        const PosterCardGeometry g = strip->geometry(1);
        // The rest look scales the card about its box's centre.
        const QPointF c = strip->cardBox(1).center();
        const QPointF p = g.poster.center();
        // The sample point is mapped through the resting scale, 0.96 across and 0.84 down. A
        // poster centre 20 px right of and 10 px below the box centre is sampled 19.2 px right and
        // 8.4 px down.
        const QPoint at(qRound(c.x() + (p.x() - c.x()) * 0.96), qRound(c.y() + (p.y() - c.y()) * 0.84));
        const QColor shown = strip->grab().toImage().pixelColor(at);
        // The fill colour shows at the poster's centre exactly when no picture was drawn.
        QCOMPARE(near(shown, QColor(0x26, 0x27, 0x30)), !picture);
    }

    void cardLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("titleBelowPoster"); // the gap plus the title's own top inset
        // Two window sizes times two card kinds give four rows.
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("movie card %dx%d", size.width(), size.height()) << size << int(PosterCardKind::Movie) << 8.0;
            QTest::addRow("series card %dx%d", size.width(), size.height()) << size << int(PosterCardKind::Series) << 5.0;
        }
    }

    // What a card shows, as its painter lays it out: the selected card's year in the accent
    // colour and the others' in the soft grey, the poster area's sizes, the title's place under
    // the poster (a gap of 8 on the movie card, none and a top inset of 5 on the series card)
    // and its insets of 5, the badges' sizes.
    void cardLooks()
    {
        QFETCH(QSize, size);
        QFETCH(int, kind);
        QFETCH(double, titleBelowPoster);
        Window &w = window(size);
        w.serve(kMovies, {grid(3, 8)});
        PosterRowBrowserOptions o = PosterRowBrowserOptions::moviesTab();
        o.cardKind = PosterCardKind(kind);
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Right);
        PosterStrip *strip = page->strip(0);
        QCOMPARE(strip->selectedColumn(), 1);
        // Moving to column 1 must have widened that card before the selected and resting
        // geometries are compared.
        QVERIFY(strip->isWidened());

        const qreal ww = size.width();
        // The resting card width, e.g. (1280 − 90) / 7.5 = 158.67 and (900 − 90) / 7.5 = 108.
        const qreal cw = (ww - 90) / 7.5;
        QCOMPARE(page->windowWidth(), ww);
        // A tolerance of 0.01 absorbs floating-point rounding in the painter's fractional
        // geometry.
        const auto same = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
        const PosterCardGeometry selected = strip->geometry(1);
        const PosterCardGeometry rest = strip->geometry(0);
        const PosterCardGeometry otherRow = page->strip(1)->geometry(1);

        const QColor accent(0xFE, 0xF1, 0x02);
        QColor grey(0xD8, 0xD8, 0xD8);
        // The grey carries 80 % alpha, and rgba() compares alpha too, so an opaque grey would
        // fail.
        grey.setAlphaF(0.8f);
        QCOMPARE(selected.yearColor.rgba(), accent.rgba());
        QCOMPARE(rest.yearColor.rgba(), grey.rgba());
        QCOMPARE(otherRow.yearColor.rgba(), grey.rgba());

        QVERIFY2(same(selected.poster.width(), cw + 14), qPrintable(QString::number(selected.poster.width())));
        // The selected poster is also taller: at 1280 it is 1280 / 6.8 × 1.3 ≈ 244.71 against the
        // resting 1280 / 7 × 1.3 ≈ 237.71.
        QVERIFY(same(selected.poster.height(), ww / 6.8 * 1.3));
        QVERIFY(same(rest.poster.width(), cw));
        QVERIFY(same(rest.poster.height(), ww / 7 * 1.3));
        // The surface stays cw wide on both cards, so the extra 14 lives in the poster alone.
        QVERIFY(same(selected.surface.width(), cw));
        QVERIFY(same(rest.surface.width(), cw));

        QFont titleFont = Themes::current().textTheme.displaySmall.font;
        // The title's pixel size scales with the window: qRound(1280 × 0.011) = 14 and qRound(900
        // × 0.011) = 10.
        titleFont.setPixelSize(qRound(ww * 0.011));
        for (const PosterCardGeometry &g : {selected, rest, otherRow}) {
            QVERIFY2(same(g.title.top() - g.poster.bottom(), titleBelowPoster),
                     qPrintable(QString::number(g.title.top() - g.poster.bottom())));
            QVERIFY(same(g.title.left() - g.box.left(), 5));
            // The right inset is measured from the surface, not the box, because the surface is
            // what keeps the resting width.
            QVERIFY(same(g.surface.right() - g.title.right(), 5));
            QVERIFY(same(g.year.left() - g.box.left(), 5));
            // The year sits directly under the title, with no gap.
            QVERIFY(same(g.year.top(), g.title.bottom()));
            QCOMPARE(g.title.height(), QFontMetricsF(titleFont).height());
            // The resolution badge 15 high, 5 from the poster's left and 2 from its top; the
            // rating chip 40 x 15 at the bottom right, 2 from the right.
            QVERIFY(same(g.resolutionBadge.height(), 15));
            QVERIFY(same(g.resolutionBadge.left() - g.poster.left(), 5));
            QVERIFY(same(g.resolutionBadge.top() - g.poster.top(), 2));
            QVERIFY(same(g.ratingChip.width(), 40));
            QVERIFY(same(g.ratingChip.height(), 15));
            QVERIFY(same(g.poster.right() - g.ratingChip.right(), 2));
            QVERIFY(same(g.ratingChip.bottom(), g.poster.bottom()));
        }
        Screenshot::save(w.window(), QStringLiteral("browser_card_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }

    // Widths where the screenshots are looked at.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("tab 900x600") << QSize(900, 600) << false;
        QTest::newRow("tab 1280x720") << QSize(1280, 720) << false;
        QTest::newRow("pushed 900x600") << QSize(900, 600) << true;
        QTest::newRow("pushed 1280x720") << QSize(1280, 720) << true;
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, pushed);
        Window &w = window(size);
        // Six rows of twelve, with single titles changed to show the edge cases: no resolution or
        // rating, an adult title, an overlong title, and a card without a poster in the second
        // row.
        QList<QList<Title>> rows = grid(6, 12);
        rows[0][1].resolution = QString();
        rows[0][1].rating = QString();
        rows[0][2].adult = 1;
        rows[0][3].title = QStringLiteral("A Very Long Title That Goes On Well Past The Edge Of Its Card");
        rows[1][0].poster = QString();
        w.serve(kMovies, {rows});
        PosterRowBrowserOptions o = pushed ? pushedOptions(QStringLiteral("Movies")) : PosterRowBrowserOptions::moviesTab();
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 6));
        QTRY_VERIFY(page->row(0)->hasFocus());
        // Waits for the pictures of cards 0 and 4, so the screenshot shows loaded posters rather
        // than fills.
        QTRY_VERIFY(page->strip(0)->hasPicture(0) && page->strip(0)->hasPicture(4));
        press(Qt::Key_Right);
        // The 350 ms lets the selection's easing finish before the shot is taken.
        QTest::qWait(350);
        Screenshot::save(w.window(), QStringLiteral("browser_%1_%2x%3")
                                         .arg(pushed ? "pushed" : "tab")
                                         .arg(size.width())
                                         .arg(size.height()));
        // After the Right key and the wait, the focus must still be on the first row.
        QVERIFY(page->row(0)->hasFocus());
    }
};

TAVLION_TEST_MAIN(TestPosterRowBrowserScreenLooks)
#include "tst_poster_row_browser_screen_looks.moc"
