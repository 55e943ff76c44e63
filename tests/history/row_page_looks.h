#pragma once

// The look the bookmark and watch-history pages share with the other poster-row pages, read from
// the rows and from the card painter's layout at the page's window width w: the current row
// w / 6 × 1.6 high and the others w / 6.9 × 1.7; cards of the page's own width cw, the highlighted
// one in the current row 14 wider with a poster w / 6.8 × 1.3 high and its year in the accent
// colour, the others with a poster w / 7 × 1.3 high; the page's background 0xFF262730.

#include "paint_record.h"

#include "screens/catalogue/poster_card.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/home/home_widgets.h"

#include <QStringList>
#include <QtTest>

namespace historytest {

// Waits for the rows to settle at their heights; the failures found, empty when none.
inline QStringList rowPageLookFaults(PosterRowBrowser *page, qreal cw)
{
    QStringList faults;
    const auto check = [&faults](bool ok, const QString &what) {
        if (!ok)
            faults << what;
    };
    const auto same = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
    const qreal w = page->windowWidth();
    check(same(w, page->window()->width()), QStringLiteral("w %1 is not the window's width").arg(w));
    const int current = qRound(w / 6 * 1.6);
    const int other = qRound(w / 6.9 * 1.7);
    const bool settled = QTest::qWaitFor([&] { return page->row(0)->height() == current && page->row(1)->height() == other; });
    check(settled, QStringLiteral("row heights %1 and %2, not %3 and %4")
                       .arg(page->row(0)->height()).arg(page->row(1)->height()).arg(current).arg(other));

    PosterStrip *strip = page->strip(0);
    check(same(strip->cardWidth(), cw), QStringLiteral("card width %1, not %2").arg(strip->cardWidth()).arg(cw));
    check(strip->selectedColumn() == 0 && strip->isWidened(), QStringLiteral("the first card is not highlighted"));
    const PosterCardGeometry selected = strip->geometry(0);
    const PosterCardGeometry rest = strip->geometry(1);
    const PosterCardGeometry otherRow = page->strip(1)->geometry(0);
    check(same(selected.poster.width(), cw + 14), QStringLiteral("highlighted poster %1 wide").arg(selected.poster.width()));
    check(same(selected.poster.height(), w / 6.8 * 1.3), QStringLiteral("highlighted poster %1 high").arg(selected.poster.height()));
    for (const PosterCardGeometry &g : {rest, otherRow}) {
        check(same(g.poster.width(), cw), QStringLiteral("poster %1 wide").arg(g.poster.width()));
        check(same(g.poster.height(), w / 7 * 1.3), QStringLiteral("poster %1 high").arg(g.poster.height()));
        check(g.yearColor.rgba() != QColor(0xFE, 0xF1, 0x02).rgba(), QStringLiteral("a plain card's year is yellow"));
    }
    check(selected.yearColor.rgba() == QColor(0xFE, 0xF1, 0x02).rgba(), QStringLiteral("the highlighted year is not yellow"));

    const PaintRecord painted = PaintRecord::of(page);
    const QRectF whole(QPointF(0, 0), QSizeF(page->size()));
    const bool background = painted.filledArea(QColor(0x26, 0x27, 0x30)).contains(whole.adjusted(1, 1, -1, -1));
    check(background, QStringLiteral("no 0xFF262730 background under the page"));
    return faults;
}

} // namespace historytest
