// The genre, tag and collection pages laid out: grids that follow the window, compact wraps,
// empty lists, scrolling to the focused chip, and a picture of each page for a reviewer.

#include "chip_page_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "utils/widgets/radial_gradient_new_container.h"

#include <QLabel>
#include <QScrollBar>

using namespace chiptest;

class TestChipPagesLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On a shown page: the grid follows the window, not the page area beside the menu; cells are
    // 75 high without spacing, a highlighted tile is its cell less 10 wide, and a chip's cell
    // does not change with its highlight.
    void gridFollowsTheWindow_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("columns");
        QTest::newRow("genre at 900") << kGenre << QSize(900, 600) << 6;
        QTest::newRow("genre at 1280") << kGenre << QSize(1280, 720) << 9;
        QTest::newRow("tags at 1280") << kTags << QSize(1280, 720) << 9;
    }

    void gridFollowsTheWindow()
    {
        QFETCH(int, entry);
        QFETCH(QSize, size);
        QFETCH(int, columns);
        ChipWindow w;
        ChipPage *page = w.open(entry, size);
        QVERIFY(page);
        QTRY_COMPARE(page->section(0)->columns(), columns);
        QCOMPARE(page->section(1)->columns(), columns);

        ChipSection *grid = page->section(0);
        const qreal cell = qreal(grid->width()) / columns;
        ChipWidget *first = chipAt(page, 0, 0);
        ChipWidget *second = chipAt(page, 0, 1);
        ChipWidget *belowFirst = chipAt(page, 0, columns);
        QVERIFY(first && second);
        QCOMPARE(first->height(), ChipSection::kCellHeight);
        QVERIFY(qAbs(first->width() - cell) <= 1.0);
        QCOMPARE(second->x(), first->x() + first->width());
        if (belowFirst)
            QCOMPARE(belowFirst->y(), ChipSection::kCellHeight);
        QCOMPARE(grid->height(), ChipSection::kCellHeight * int((grid->chips().size() + columns - 1) / columns));

        const QRect cellBefore = first->geometry();
        QTest::mouseMove(first);
        QTRY_VERIFY(first->isHighlighted());
        QCOMPARE(first->geometry(), cellBefore);
        // The tile fills the cell less 5 on each side; highlighted it is drawn at full width and
        // 0.98 of the height, the others smaller.
        QCOMPARE(first->tile()->tileRect().width(), first->width() - 10);
        QCOMPARE(first->tile()->height(), ChipSection::kCellHeight);
        QCOMPARE(first->drawnRect().width(), qreal(first->width()));
        QCOMPARE(first->drawnRect().height(), ChipSection::kCellHeight * 0.98);
        QVERIFY(second->drawnRect().width() < second->width());
        QVERIFY(second->drawnRect().height() < ChipSection::kCellHeight);
        QCOMPARE(second->drawnRect().center(), QRectF(second->rect()).center());
    }

    // The window's width changes the columns while the page is shown.
    void resizingTheWindowChangesTheColumns()
    {
        ChipWindow w;
        ChipPage *page = w.open(kGenre);
        QVERIFY(page);
        QTRY_COMPARE(page->columns(), 6);
        w.window()->resize(1280, 720);
        QTRY_COMPARE(page->section(0)->columns(), 9);
        QTRY_COMPARE(chipAt(page, 0, 1)->x(), chipAt(page, 0, 0)->width());
    }

    // The collection page's compact chips: as wide as their label plus 5 on each side, side by
    // side without space, lines 10 apart. The chips of both sections share one alignment: every
    // line starts at the left edge, under its heading.
    void wrapLayout_data()
    {
        QTest::addColumn<int>("section");
        QTest::newRow("movie collections") << 0;
        QTest::newRow("series collections") << 1;
    }

    void wrapLayout()
    {
        QFETCH(int, section);
        ChipWindow w;
        QStringList names;
        for (int i = 0; i < 14; ++i)
            names << QStringLiteral("Collection of the Week %1").arg(i + 1);
        w.service.movieCollections = named(12, names);
        w.service.seriesCollections = named(40, names);
        ChipPage *page = w.open(kCollections);
        QVERIFY(page);
        ChipSection *wrap = page->section(section);
        const QList<ChipWidget *> &chips = wrap->chips();
        QVERIFY(chips.size() == 14);

        QList<QList<ChipWidget *>> lines;
        for (ChipWidget *c : chips) {
            QCOMPARE(c->size(), c->tile()->sizeHint());
            QCOMPARE(c->tile()->tileRect().width(), c->width());
            if (lines.isEmpty() || lines.last().first()->y() != c->y())
                lines.append(QList<ChipWidget *>());
            lines.last().append(c);
        }
        QVERIFY2(lines.size() >= 2, "the names fill more than one line");
        for (int i = 0; i < lines.size(); ++i) {
            const QList<ChipWidget *> &line = lines.at(i);
            for (int j = 1; j < line.size(); ++j)
                QCOMPARE(line.at(j)->x(), line.at(j - 1)->geometry().right() + 1);
            if (i > 0)
                QCOMPARE(line.first()->y(), lines.at(i - 1).first()->geometry().bottom() + 1 + 10);
            QCOMPARE(line.first()->x(), 0);
            QCOMPARE(wrap->mapTo(page, QPoint(0, 0)).x(), page->heading(section)->mapTo(page, QPoint(0, 0)).x());
        }
    }

    // The tag page shows the whole tag list in both sections, in list order.
    void tagsShowEveryTagTwice()
    {
        ChipWindow w;
        ChipPage *page = w.open(kTags);
        QVERIFY(page);
        QStringList movieLabels, seriesLabels, wanted;
        for (ChipWidget *c : page->section(0)->chips())
            movieLabels << c->tile()->labelText();
        for (ChipWidget *c : page->section(1)->chips())
            seriesLabels << c->tile()->labelText();
        for (const Entry &e : std::as_const(w.service.tags))
            wanted << e.name.toString();
        QCOMPARE(movieLabels, wanted);
        QCOMPARE(seriesLabels, wanted);
    }

    // A focused chip below the fold is scrolled into view.
    void focusScrollsIntoView()
    {
        ChipWindow w;
        QStringList names;
        for (int i = 0; i < 40; ++i)
            names << QStringLiteral("Tag %1").arg(i + 1);
        w.service.tags = named(100, names);
        ChipPage *page = w.open(kTags);
        QVERIFY(page);
        QScrollArea *area = page->scrollArea();
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        ChipWidget *last = page->section(0)->chips().last();
        w.focusChip(page, last);
        w.hold(Qt::Key_Down);
        QWidget *now = w.focus();
        QVERIFY(now && page->section(1)->isAncestorOf(now));
        QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
        const QRect inViewport(now->mapTo(area->viewport(), QPoint(0, 0)), now->size());
        QVERIFY2(area->viewport()->rect().contains(inViewport),
                 qPrintable(QStringLiteral("chip at %1,%2").arg(inViewport.x()).arg(inViewport.y())));
    }

    // A genre list that is empty is left out under its heading; the other pages keep the empty
    // grid or wrap.
    void emptyLists_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("seriesShown");
        QTest::newRow("genre leaves the empty grid out") << kGenre << false;
        QTest::newRow("collections keep the empty wrap") << kCollections << true;
    }

    void emptyLists()
    {
        QFETCH(int, entry);
        QFETCH(bool, seriesShown);
        ChipWindow w;
        w.service.seriesCategories.clear();
        w.service.seriesCollections.clear();
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        QVERIFY(page->heading(1)->isVisible());
        QCOMPARE(page->section(1)->isVisible(), seriesShown);
        QCOMPARE(page->section(1)->height() > 0, false);
    }

    // The three pages for a reviewer, one chip highlighted.
    void screenshots_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<QString>("name");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::addRow("genre %s", qPrintable(suffix)) << kGenre << size << "14" << "chip_genre_" + suffix;
            QTest::addRow("tags %s", qPrintable(suffix)) << kTags << size << "13ser" << "chip_tags_" + suffix;
            QTest::addRow("collections %s", qPrintable(suffix))
                << kCollections << size << "12tag" << "chip_collections_" + suffix;
        }
    }

    void screenshots()
    {
        QFETCH(int, entry);
        QFETCH(QSize, size);
        QFETCH(QString, highlight);
        QFETCH(QString, name);
        ChipWindow w;
        ChipPage *page = w.open(entry, size);
        QVERIFY(page);
        ChipWidget *chip = page->chip(highlight);
        QVERIFY(chip);
        w.focusChip(page, chip);
        w.hold(Qt::Key_Shift);
        QTRY_COMPARE(highlighted(page), QStringList{highlight});
        QVERIFY(!Screenshot::save(w.window(), name).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestChipPagesLayout)
#include "tst_chip_pages_layout.moc"
