// The genre, tag and collection pages: chips built from the service's lists, the keyboard, the
// pointer and the side menu reaching them, the listings they open, refresh and rebuilds.

#include "chip_page_fixture.h"
#include "test_main.h"

#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/radial_gradient_new_container.h"

#include <QLabel>

using namespace chiptest;

class TestChipPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One column per 130 pixels of the whole window, never fewer than 3.
    void columnRule_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columns");
        QTest::newRow("1280 wide") << 1280 << 9;
        QTest::newRow("900 wide") << 900 << 6;
        QTest::newRow("519 wide, on the rule alone: the window stops at 900") << 519 << 3;
        QTest::newRow("520 wide") << 520 << 4;
        QTest::newRow("389 wide") << 389 << 3;
    }

    void columnRule()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, columns);
        QCOMPARE(ChipPage::columnCount(windowWidth), columns);
    }

    // Each page's two sections under their chip keys; a movie tag highlighted leaves its series
    // twin plain, and a genre present in both lists is two different chips.
    void chipKeys_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("movieKey");
        QTest::addColumn<QString>("seriesKey");
        QTest::addColumn<QString>("movieLabel");
        QTest::addColumn<QString>("seriesLabel");
        QTest::newRow("genre") << kGenre << "12" << "12ser" << "Action" << "Sci-Fi & Fantasy";
        QTest::newRow("tags") << kTags << "12mov" << "12ser" << "Heist" << "Heist";
        QTest::newRow("collections") << kCollections << "12tag" << "40tagSer" << "Rock & Roll / Blues"
                                     << "Cozy Crimes";
    }

    void chipKeys()
    {
        QFETCH(int, entry);
        QFETCH(QString, movieKey);
        QFETCH(QString, seriesKey);
        QFETCH(QString, movieLabel);
        QFETCH(QString, seriesLabel);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        ChipWidget *movie = chipAt(page, 0, 0);
        ChipWidget *series = chipAt(page, 1, 0);
        QVERIFY(movie && series);
        QCOMPARE(movie->key(), movieKey);
        QCOMPARE(series->key(), seriesKey);
        QCOMPARE(movie->tile()->labelText(), movieLabel);
        QCOMPARE(series->tile()->labelText(), seriesLabel);
        QCOMPARE(page->heading(0)->text(), QStringLiteral("Movies"));
        QCOMPARE(page->heading(1)->text(), QStringLiteral("Series"));
        QCOMPARE(page->divider() != nullptr, entry != kGenre);

        QVERIFY(highlighted(page).isEmpty());
        QTest::mouseMove(movie);
        QTRY_COMPARE(highlighted(page), QStringList{movieKey});
        QVERIFY(!series->isHighlighted());
        QTest::mouseMove(series);
        QTRY_COMPARE(highlighted(page), QStringList{seriesKey});
        QVERIFY(!movie->isHighlighted());
    }

    // Select on the side menu before there is a movie chip: the page holds the keyboard, an arrow
    // reaches the chips there are, Left goes back to the menu.
    void pageHoldsTheKeyboardUntilChipsCome_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("down reaches the series chips") << "Down" << "12ser";
        QTest::newRow("right reaches the series chips") << "Right" << "12ser";
        QTest::newRow("left gives the menu") << "Left" << "sideMenu";
    }

    void pageHoldsTheKeyboardUntilChipsCome()
    {
        QFETCH(QString, key);
        QFETCH(QString, focused);
        ChipWindow w;
        w.service.movieCategories.clear();
        ChipPage *page = w.open(kGenre);
        QVERIFY(page);
        QVERIFY(!page->section(0)->isVisible());
        w.hold(Qt::Key_Select);
        QTRY_COMPARE(w.focus(), page);
        QCOMPARE(w.provider().focusEnterType(), FocusSelectType::IDLE);

        w.hold(key == QLatin1String("Down") ? Qt::Key_Down : key == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_Left);
        if (focused == QLatin1String("sideMenu"))
            QTRY_VERIFY(w.menuHasFocus());
        else
            QTRY_COMPARE(focusName(w.focus()), focused);
    }

    // Select (or Enter) on the side menu hands the focus to the first movie chip, which is
    // highlighted at once, also when its list arrives only later.
    void sideMenuHandsOver_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("firstKey");
        QTest::newRow("genre, select, lists drawn") << kGenre << 0 << int(Qt::Key_Select) << "12";
        QTest::newRow("genre, enter, lists drawn") << kGenre << 0 << int(Qt::Key_Return) << "12";
        QTest::newRow("genre, select, categories 300 ms later")
            << kGenre << 300 << int(Qt::Key_Select) << "12";
        QTest::newRow("tags, select, tags 300 ms later") << kTags << 300 << int(Qt::Key_Select) << "12mov";
        QTest::newRow("collections, enter, lists drawn")
            << kCollections << 0 << int(Qt::Key_Enter) << "12tag";
        QTest::newRow("collections, select, collections 300 ms later")
            << kCollections << 300 << int(Qt::Key_Select) << "12tag";
    }

    void sideMenuHandsOver()
    {
        QFETCH(int, entry);
        QFETCH(int, delayMs);
        QFETCH(int, key);
        QFETCH(QString, firstKey);
        ChipWindow w;
        w.service.delayMs = delayMs;
        w.show();
        ChipPage *page = w.moveTo(entry);
        QVERIFY(page);
        if (delayMs == 0)
            QTRY_VERIFY(w.allDrawn(page));
        // Moving through the menu shows the page without taking the focus from the menu.
        QVERIFY(w.menuHasFocus());
        QVERIFY(highlighted(page).isEmpty());

        w.hold(key);
        if (delayMs > 0) {
            // Nothing to focus yet: the page keeps the keyboard, the menu has handed over.
            QTRY_COMPARE(w.provider().focusEnterType(), FocusSelectType::IDLE);
            QVERIFY(page->section(0)->chips().isEmpty());
            QCOMPARE(w.focus(), page);
        }
        QTRY_COMPARE(focusName(w.focus()), firstKey);
        QCOMPARE(w.focus(), page->firstMovieChip());
        QCOMPARE(page->selectionKey(), firstKey);
        QCOMPARE(highlighted(page), QStringList{firstKey});
        QCOMPARE(w.provider().focusEnterType(), FocusSelectType::IDLE);
        QTest::qWait(50);
        QCOMPARE(focusName(w.focus()), firstKey);
    }

    // Every page and section with every way of opening a chip: the listing pushed, what it is
    // given, and whether the chip became the selected one before it opened. The pointer rests on
    // another chip meanwhile, so the highlight is elsewhere until the opening moves it.
    void openingAChip_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("selectsFirst");

        struct Row
        {
            const char *name;
            int entry;
            int section;
            int index;
            const char *listing;
            const char *arguments;
            bool selectsOnClick;
            bool selectsOnKey;
        };
        const Row rows[] = {
            {"genre movies", kGenre, 0, 1, "MoviesByTags", "category=13;title=Adventure", false, false},
            {"genre series", kGenre, 1, 0, "SeriesByTags", "category=12;tag=Sci-Fi & Fantasy", false, false},
            {"tag movies", kTags, 0, 1, "MoviesByTags", "tag=Cats / Dogs & Friends", true, true},
            {"tag series", kTags, 1, 1, "SeriesByTags", "tag=Cats / Dogs & Friends", false, true},
            {"collection movies", kCollections, 0, 0, "MoviesByCollections",
             "tag=Rock & Roll / Blues;title=Rock & Roll / Blues", true, true},
            {"collection series", kCollections, 1, 2, "SeriesByCollections",
             "tag=Epic Sagas;title=Epic Sagas", false, false},
        };
        for (const Row &r : rows) {
            QTest::addRow("%s: select", r.name) << r.entry << r.section << r.index << "Select"
                                                << r.listing << r.arguments << r.selectsOnKey;
            QTest::addRow("%s: enter", r.name) << r.entry << r.section << r.index << "Enter"
                                               << r.listing << r.arguments << r.selectsOnKey;
            QTest::addRow("%s: click", r.name) << r.entry << r.section << r.index << "click"
                                               << r.listing << r.arguments << r.selectsOnClick;
        }
        // The first movie chip is highlighted whenever its focus changes, leaving it included,
        // so it is the selected chip when its listing is up whatever the table says.
        QTest::newRow("first movie chip: enter") << kGenre << 0 << 0 << "Enter" << "MoviesByTags"
                                                 << "category=12;title=Action" << true;
    }

    void openingAChip()
    {
        QFETCH(int, entry);
        QFETCH(int, section);
        QFETCH(int, index);
        QFETCH(QString, how);
        QFETCH(QString, listing);
        QFETCH(QString, arguments);
        QFETCH(bool, selectsFirst);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        ChipWidget *target = chipAt(page, section, index);
        QVERIFY(target);
        // A chip of the other section under the pointer holds the highlight.
        ChipWidget *hovered = chipAt(page, 1 - section, 2);
        QVERIFY(hovered && hovered != target);

        QString selectionWhenPushed;
        QObject::connect(w.navigator(), &Navigator::pushed, page,
                         [&] { selectionWhenPushed = page->selectionKey(); });

        if (how == QLatin1String("click")) {
            QTest::mouseMove(hovered);
            QTRY_COMPARE(page->selectionKey(), hovered->key());
            ChipWindow::tap(target);
        } else {
            w.focusChip(page, target);
            QTest::mouseMove(hovered);
            QTRY_COMPARE(page->selectionKey(), hovered->key());
            w.hold(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
        }

        QTRY_COMPARE(w.navigator()->topPage()->objectName(), listing);
        QCOMPARE(describe(argumentsOf(w.navigator()->topPage())), arguments);
        QCOMPARE(selectionWhenPushed, selectsFirst ? target->key() : hovered->key());
        QCOMPARE(w.navigator()->depth(), 3);
    }

    // An entry without a name: an empty label, and a listing given a null name (a genre chip
    // still gives its category).
    void entryWithoutAName_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("genre movies") << kGenre << 0 << "category=12;title=~";
        QTest::newRow("genre series") << kGenre << 1 << "category=12;tag=~";
        QTest::newRow("tag series") << kTags << 1 << "tag=~";
        QTest::newRow("collection movies") << kCollections << 0 << "tag=~;title=~";
    }

    void entryWithoutAName()
    {
        QFETCH(int, entry);
        QFETCH(int, section);
        QFETCH(QString, arguments);
        ChipWindow w;
        const Entries nameless{{QJsonValue(12), QJsonValue()}, {QJsonValue(13), QJsonValue("Named")}};
        // An absent "name" and a null "name" read the same.
        Entries absent{{QJsonValue(12), QJsonValue(QJsonValue::Undefined)}, {QJsonValue(13), QJsonValue("Named")}};
        w.service.movieCategories = absent;
        w.service.seriesCategories = nameless;
        w.service.tags = absent;
        w.service.movieCollections = nameless;
        w.service.seriesCollections = absent;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        ChipWidget *chip = chipAt(page, section, 0);
        QVERIFY(chip);
        QCOMPARE(chip->tile()->labelText(), QString());
        w.focusChip(page, chip);
        w.hold(Qt::Key_Select);
        QTRY_COMPARE(w.navigator()->depth(), 3);
        QCOMPARE(describe(argumentsOf(w.navigator()->topPage())), arguments);
    }

    // The pointer entering a chip selects it; leaving it changes nothing; Select still opens
    // the chip that holds the focus.
    void hoverSelects()
    {
        ChipWindow w;
        ChipPage *page = w.open(kTags);
        QVERIFY(page);
        ChipWidget *focused = chipAt(page, 0, 3);
        ChipWidget *pointed = chipAt(page, 1, 5);
        w.focusChip(page, focused);
        QTest::mouseMove(pointed);
        QTRY_COMPARE(highlighted(page), QStringList{pointed->key()});
        // Off the chips, onto the heading: the highlight stays.
        QTest::mouseMove(page->heading(0));
        QTest::qWait(30);
        QCOMPARE(highlighted(page), QStringList{pointed->key()});
        QTest::mouseMove(pointed);

        w.hold(Qt::Key_Select);
        QTRY_COMPARE(w.navigator()->depth(), 3);
        QCOMPARE(w.navigator()->topPage()->objectName(), QStringLiteral("MoviesByTags"));
        QCOMPARE(describe(argumentsOf(w.navigator()->topPage())), QStringLiteral("tag=Space"));
    }

    // Arrow keys move the focus between chips, across the headings and out to the side menu; the
    // highlight follows on the key's release.
    void arrowKeys_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focused");

        // Genre at 900 wide: 6 columns; movies 12..19 (two lines), series 12ser..18ser.
        QTest::newRow("right along the line") << kGenre << "12" << "Right Right" << "14";
        QTest::newRow("down within the grid") << kGenre << "13" << "Down" << "19";
        QTest::newRow("down from the movies reaches the series") << kGenre << "19" << "Down" << "13ser";
        QTest::newRow("up from the series reaches the movies") << kGenre << "12ser" << "Up" << "18";
        QTest::newRow("up from the top line stays") << kGenre << "14" << "Up" << "14";
        QTest::newRow("left inside a line") << kGenre << "15" << "Left Left" << "13";
        QTest::newRow("left from the leftmost chip gives the menu") << kGenre << "18" << "Left" << "sideMenu";
        QTest::newRow("left from the leftmost series chip gives the menu")
            << kGenre << "12ser" << "Left" << "sideMenu";
        QTest::newRow("tags: down across the divider") << kTags << "18mov" << "Down" << "12ser";
        QTest::newRow("collections: down from the wrap reaches the series wrap")
            << kCollections << "15tag" << "Down Down" << "section 1";
    }

    void arrowKeys()
    {
        QFETCH(int, entry);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        ChipWidget *first = page->chip(start);
        QVERIFY(first);
        w.focusChip(page, first);

        for (const QString &key : keys.split(QLatin1Char(' ')))
            w.hold(key == QLatin1String("Left")    ? Qt::Key_Left
                   : key == QLatin1String("Right") ? Qt::Key_Right
                   : key == QLatin1String("Up")    ? Qt::Key_Up
                                                   : Qt::Key_Down);

        if (focused == QLatin1String("sideMenu")) {
            QTRY_VERIFY(w.menuHasFocus());
            // Nothing of the page stays highlighted while the menu has the keyboard.
            QCOMPARE(page->selectionKey(), QString());
            QCOMPARE(highlighted(page), QStringList());
            return;
        }
        if (focused == QLatin1String("section 1")) {
            QTRY_VERIFY(w.focus() && page->section(1)->isAncestorOf(w.focus()));
            focused = focusName(w.focus());
        }
        QTRY_COMPARE(focusName(w.focus()), focused);
        QCOMPARE(page->selectionKey(), focused);
        QCOMPARE(highlighted(page), QStringList{focused});
    }

    // Pulling the list down at its top makes the page's load calls again. Refused answers leave
    // every section as it was; answers with new lists rebuild the sections.
    void pullToRefresh_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("status");
        QTest::newRow("genre") << kGenre << 200;
        QTest::newRow("tags") << kTags << 200;
        QTest::newRow("collections") << kCollections << 200;
        QTest::newRow("genre, refused") << kGenre << 500;
        QTest::newRow("tags, refused") << kTags << 403;
        QTest::newRow("collections, refused") << kCollections << 500;
    }

    void pullToRefresh()
    {
        QFETCH(int, entry);
        QFETCH(int, status);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        const QStringList paths = ChipWindow::loadPaths(page);
        for (const QString &path : paths)
            QCOMPARE(w.server().count("GET", path), 1);
        const QList<ChipWidget *> moviesBefore = page->section(0)->chips();
        const QList<ChipWidget *> seriesBefore = page->section(1)->chips();

        w.service.status = status;
        w.service.movieCategories.append({QJsonValue(90), QJsonValue("Western")});
        w.service.seriesCategories.append({QJsonValue(91), QJsonValue("Reality")});
        w.service.tags.append({QJsonValue(92), QJsonValue("Feel Good")});
        w.service.movieCollections.append({QJsonValue(93), QJsonValue("Edge of Your Seat")});
        w.service.seriesCollections.append({QJsonValue(94), QJsonValue("Laugh Track")});
        ChipWindow::pull(page);

        for (const QString &path : paths)
            QTRY_COMPARE(w.server().count("GET", path), 2);
        // The indicator does not wait for the answers.
        QVERIFY(!page->pullToRefresh()->isRefreshing());
        if (status == 200) {
            QTRY_VERIFY(w.allDrawn(page));
            QCOMPARE(page->section(0)->chips().size(), moviesBefore.size() + 1);
        } else {
            // A refusal changes nothing, so there is nothing to wait for but time.
            QTest::qWait(300);
            QCOMPARE(page->section(0)->chips(), moviesBefore);
            QCOMPARE(page->section(1)->chips(), seriesBefore);
        }
    }

    // The load calls go out once the page is in place, each once and with a request
    // key. (Moving down the menu passes over the pages above, which load as well.)
    void loadsWhenShown_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("genre") << kGenre << QStringList{kMovieCategories, kSeriesCategories};
        QTest::newRow("tags") << kTags << QStringList{kTagList};
        QTest::newRow("collections") << kCollections << QStringList{kMovieCollections, kSeriesCollections};
    }

    void loadsWhenShown()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, paths);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        QStringList asked;
        for (const RecordedRequest &r : w.fx().apiRequests()) {
            if (paths.contains(r.path)) {
                asked << r.path;
                QVERIFY(storetest::Fixture::validKey(r));
            }
        }
        // The loads go out together; the service may see them in either order.
        asked.sort();
        paths.sort();
        QCOMPARE(asked, paths);
    }

    // After the listing closes, the chip that opened it has the focus and the highlight again.
    void backFromTheListing_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");
        QTest::newRow("genre movie chip by select") << kGenre << "14" << "Select";
        QTest::newRow("genre series chip by click, which does not select") << kGenre << "13ser" << "click";
        QTest::newRow("tag series chip by enter") << kTags << "15ser" << "Enter";
        QTest::newRow("first movie chip by enter") << kTags << "12mov" << "Enter";
        QTest::newRow("collection series chip by select, which does not select")
            << kCollections << "41tagSer" << "Select";
    }

    void backFromTheListing()
    {
        QFETCH(int, entry);
        QFETCH(QString, key);
        QFETCH(QString, how);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        ChipWidget *chip = page->chip(key);
        QVERIFY(chip);
        if (how == QLatin1String("click")) {
            ChipWindow::tap(chip);
        } else {
            w.focusChip(page, chip);
            w.hold(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
        }
        QTRY_COMPARE(w.navigator()->depth(), 3);
        QTRY_VERIFY(w.focus() && !page->isAncestorOf(w.focus()));

        w.hold(Qt::Key_Escape);
        QTRY_COMPARE(w.navigator()->depth(), 2);
        QTRY_COMPARE(focusName(w.focus()), key);
        QCOMPARE(page->selectionKey(), key);
        QCOMPARE(highlighted(page), QStringList{key});
        QTest::qWait(50);
        QCOMPARE(focusName(w.focus()), key);
    }

    // A store notification while a chip holds the focus: unchanged lists keep every chip, a
    // changed list is rebuilt with the focus and the selection on the same key.
    void notificationKeepsTheFocus_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("focusKey");
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing changed") << kGenre << "15" << "none";
        QTest::newRow("the focused chip's list changed") << kGenre << "15" << "movies";
        QTest::newRow("the other list changed") << kGenre << "14ser" << "movies";
        QTest::newRow("the focused first chip's list changed") << kTags << "12mov" << "tags";
        QTest::newRow("a collection list changed") << kCollections << "41tagSer" << "series collections";
    }

    void notificationKeepsTheFocus()
    {
        QFETCH(int, entry);
        QFETCH(QString, focusKey);
        QFETCH(QString, change);
        ChipWindow w;
        ChipPage *page = w.open(entry);
        QVERIFY(page);
        ChipWidget *chip = page->chip(focusKey);
        QVERIFY(chip);
        w.focusChip(page, chip);
        w.hold(Qt::Key_Shift);
        QTRY_COMPARE(page->selectionKey(), focusKey);
        const QList<ChipWidget *> moviesBefore = page->section(0)->chips();
        const QList<ChipWidget *> seriesBefore = page->section(1)->chips();

        MovieProvider &movies = w.movies();
        if (change == QLatin1String("none")) {
            movies.notifyListeners();
            w.provider().notifyListeners();
        } else {
            if (change == QLatin1String("movies")) {
                w.service.movieCategories.append({QJsonValue(90), QJsonValue("Western")});
                movies.getCategories();
            } else if (change == QLatin1String("tags")) {
                w.service.tags.prepend({QJsonValue(7), QJsonValue("Award Winner")});
                movies.getAllTags();
            } else {
                w.service.seriesCollections.prepend({QJsonValue(7), QJsonValue("Sitcom Classics")});
                movies.getSeriesCollections();
            }
            QTRY_VERIFY(page->section(0)->chips() != moviesBefore || page->section(1)->chips() != seriesBefore);
        }
        QTest::qWait(30);
        QCOMPARE(focusName(w.focus()), focusKey);
        QCOMPARE(page->selectionKey(), focusKey);
        QCOMPARE(highlighted(page), QStringList{focusKey});
        if (change == QLatin1String("none")) {
            QCOMPARE(page->section(0)->chips(), moviesBefore);
            QCOMPARE(page->section(1)->chips(), seriesBefore);
        } else if (change == QLatin1String("movies")) {
            QCOMPARE(page->section(1)->chips(), seriesBefore);
        }
    }

};

TAVLION_TEST_MAIN(TestChipPages)
#include "tst_chip_pages.moc"
