// The dashboard's search page as a person uses it: the real dashboard around it, the fake API
// answering the keyword search over HTTPS and logging every request, real key events typed into
// the query field and pressed on the result rows. What the page looks like is
// tst_window_search_looks.cpp.

#include "window_search_fixture.h"
#include "test_main.h"
#include "focus_probe.h"

#include "utils/app_colors.h"
#include "utils/widgets/focus_look.h"

using namespace searchtest;

class TestWindowSearch : public QObject, protected WindowSearchFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_f.reset(); }

    // Two letters typed and deleted: three searches, and the last answer's rows stay.
    void typingAndDeleting()
    {
        WindowSearch *page = open();
        QVERIFY(page);
        m_f->setPages(QStringLiteral("a"), {grid(1, 7, 100)});
        m_f->setPages(QStringLiteral("ab"), {grid(2, 7, 200)});
        type(page, QStringLiteral("ab"));
        QTRY_VERIFY(rowsShown(page, 2));
        QTest::keyClick(page->queryField(), Qt::Key_Backspace);
        QTest::keyClick(page->queryField(), Qt::Key_Backspace);
        QTRY_COMPARE(m_f->searches().size(), 3);
        QTRY_VERIFY(settled(page));
        QCOMPARE(sorted(m_f->keywords()), (QStringList{"a", "a", "ab"}));
        QCOMPARE(page->results()->list()->key(), QStringLiteral("a"));
        QCOMPARE(page->queryField()->text(), QString());
        QTRY_VERIFY(rowsShown(page, 1));
        QCOMPARE(shownIds(page->results()).first(), 100);
        QTest::qWait(100);
        QCOMPARE(m_f->searches().size(), 3);
        QVERIFY(rowsShown(page, 1));
    }

    // What each way of ending a query sends: every change as typed, Enter trimmed.
    void keywordsSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("searches");
        QTest::addColumn<QString>("lastKeyword");

        QTest::newRow("a lone blank searches for the blank") << " " << "" << 1 << " ";
        QTest::newRow("every letter searches, untrimmed") << " Ab" << "" << 3 << " ab";
        QTest::newRow("enter sends the word alone, lower-cased") << "  Word " << "Enter" << 8 << "word";
        QTest::newRow("select acts as enter") << "  Word " << "Select" << 8 << "word";
        QTest::newRow("the keypad's enter acts as enter") << "Word" << "KeypadEnter" << 5 << "word";
        QTest::newRow("enter on blanks sends the empty keyword") << "   " << "Enter" << 4 << "";
        QTest::newRow("enter on an empty field sends the empty keyword") << "" << "Enter" << 1 << "";
    }

    void keywordsSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(int, searches);
        QFETCH(QString, lastKeyword);

        WindowSearch *page = open();
        QVERIFY(page);
        type(page, typed);
        if (ending == QLatin1String("Enter"))
            QTest::keyClick(page->queryField(), Qt::Key_Return);
        else if (ending == QLatin1String("Select"))
            QTest::keyClick(page->queryField(), Qt::Key_Select);
        else if (ending == QLatin1String("KeypadEnter"))
            QTest::keyClick(page->queryField(), Qt::Key_Enter, Qt::KeypadModifier);
        // Each change as typed (lower-cased by the store), then Enter's trimmed text.
        QStringList expected;
        for (int i = 1; i <= typed.size(); ++i)
            expected << typed.left(i).toLower();
        if (!ending.isEmpty())
            expected << typed.trimmed().toLower();
        QCOMPARE(expected.size(), searches);
        QTRY_COMPARE(m_f->searches().size(), searches);
        QCOMPARE(sorted(m_f->keywords()), sorted(expected));
        QCOMPARE(page->results()->list()->key(), lastKeyword);
        QTRY_VERIFY(settled(page));
        QVERIFY(!m_f->offsets().contains(1));
        if (!ending.isEmpty()) {
            // The field gave up the keyboard; the answer's first row has taken it.
            QTRY_VERIFY(page->results()->row(0) && page->results()->row(0)->hasFocus());
            QCOMPARE(page->queryField()->text(), typed);
        } else {
            QCOMPARE(focusOf(m_f->window()), page->queryField());
        }
    }

    // Enter takes the keyboard out of the field (the page holds it while the answer is on its
    // way); the answer's first row then takes it with its first card highlighted, or, when
    // nothing is found, the field again. A member who went on meanwhile stays where they went.
    void enterHandsTheFocusToTheAnswer_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("upFirst"); // Up to the field before the answer comes
        QTest::newRow("rows found") << 2 << false;
        QTest::newRow("nothing found") << 0 << false;
        QTest::newRow("back in the field meanwhile") << 2 << true;
    }
    void enterHandsTheFocusToTheAnswer()
    {
        QFETCH(int, rows);
        QFETCH(bool, upFirst);
        WindowSearch *page = open();
        QVERIFY(page);
        m_f->setPages(QStringLiteral("z"), {rows > 0 ? grid(rows, 5, 300) : QList<QList<Title>>{}});
        m_f->hold(QStringLiteral("z"));
        type(page, QStringLiteral("z"));
        QTest::keyClick(page->queryField(), Qt::Key_Return);
        QTRY_COMPARE(m_f->server().heldCount(), 2);
        QCOMPARE(focusOf(m_f->window()), static_cast<QWidget *>(page));
        if (upFirst) {
            press(Qt::Key_Up);
            QCOMPARE(focusOf(m_f->window()), page->queryField());
        }
        QCOMPARE(m_f->release(QStringLiteral("z")), 2);
        QTRY_VERIFY(settled(page));
        QTRY_COMPARE(page->results()->rowCount(), rows);
        if (rows > 0 && !upFirst) {
            QTRY_VERIFY(page->results()->row(0)->hasFocus());
            QCOMPARE(page->results()->controller().selectionKey(), cardAt(page->results(), 0, 0));
            QCOMPARE(highlighted(page->results()), 1);
        } else {
            QTRY_COMPARE(focusOf(m_f->window()), page->queryField());
            QTest::qWait(100);
            QCOMPARE(focusOf(m_f->window()), page->queryField());
            QCOMPARE(highlighted(page->results()), 0);
        }
    }

    // The keyword reaches the server as one value, whatever it holds; the adult flag stays the
    // client's own.
    void keywordIsOneStrictValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("query syntax") << "c++ & is_adult=true";
        QTest::newRow("percent and hash") << "100% #1 ?x=y";
        QTest::newRow("non-latin letters") << QStringLiteral("ကြယ် star");
    }

    void keywordIsOneStrictValue()
    {
        QFETCH(QString, typed);
        WindowSearch *page = open();
        QVERIFY(page);
        page->queryField()->setText(typed);
        QTRY_COMPARE(m_f->searches().size(), 1);
        const RecordedRequest r = m_f->searches().constFirst();
        QStringList keys = r.queryKeys();
        QCOMPARE(keys.count(QStringLiteral("keyword")), 1);
        QCOMPARE(keys.count(QStringLiteral("is_adult")), 1);
        QCOMPARE(r.queryValue(QStringLiteral("keyword")), typed.toLower());
        QCOMPARE(r.queryValue(QStringLiteral("is_adult")), QStringLiteral("false"));
    }

    // An answer for "a" that comes after the answer for "ab" is not shown.
    void olderAnswerDropped()
    {
        WindowSearch *page = open();
        QVERIFY(page);
        m_f->setPages(QStringLiteral("a"), {grid(3, 7, 100)});
        m_f->setPages(QStringLiteral("ab"), {grid(1, 7, 200)});
        m_f->hold(QStringLiteral("a"));
        type(page, QStringLiteral("a"));
        QTRY_COMPARE(m_f->server().heldCount(), 1);
        type(page, QStringLiteral("b"));
        QTRY_VERIFY(rowsShown(page, 1));
        QCOMPARE(m_f->release(QStringLiteral("a")), 1);
        QTRY_COMPARE(m_f->server().heldCount(), 0);
        QTest::qWait(200);
        QVERIFY(rowsShown(page, 1));
        QCOMPARE(shownIds(page->results()).first(), 200);
        QCOMPARE(page->results()->list()->key(), QStringLiteral("ab"));
    }

    // Pages append, the last one (next false) included: three pages keep all their rows.
    void threePagesKeepAllRows()
    {
        WindowSearch *page = open();
        QVERIFY(page);
        m_f->setPages(QStringLiteral("x"), {grid(4, 7, 100), grid(4, 7, 200), grid(4, 7, 300)});
        type(page, QStringLiteral("x"));
        QTRY_VERIFY(rowsShown(page, 4));
        press(Qt::Key_Down); // from the field into row 0
        QTRY_VERIFY(page->results()->row(0)->hasFocus());
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down);
        QTRY_COMPARE(page->results()->rowCount(), 8);
        for (int i = 0; i < 2; ++i)
            press(Qt::Key_Down);
        QTRY_COMPARE(page->results()->rowCount(), 12);
        QTRY_VERIFY(settled(page));
        QCOMPARE(m_f->offsets(), (QList<int>{0, 1, 2}));
        QList<qint64> expected;
        for (qint64 first : {100, 200, 300}) {
            for (int i = 0; i < 28; ++i)
                expected << first + i;
        }
        QCOMPARE(shownIds(page->results()), expected);
        QVERIFY(!page->results()->list()->hasMore());
        // Past the last page nothing more is asked.
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_Down);
        QTest::qWait(100);
        QCOMPARE(m_f->offsets(), (QList<int>{0, 1, 2}));
    }

    // Which row, reached by Down from row 0, asks for the next page.
    void pagingByKeys_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("asks");

        QTest::newRow("4 rows: row 3 asks") << 4 << 3 << true;
        QTest::newRow("4 rows: row 2 does not (4 / 2 is not below 2)") << 4 << 2 << false;
        QTest::newRow("2 rows: row 1 does not") << 2 << 1 << false;
        QTest::newRow("2 rows: down on the last row does not") << 2 << 2 << false;
        QTest::newRow("1 row: down on it does not") << 1 << 1 << false;
    }

    void pagingByKeys()
    {
        QFETCH(int, rows);
        QFETCH(int, downs);
        QFETCH(bool, asks);

        WindowSearch *page = open();
        QVERIFY(page);
        m_f->setPages(QStringLiteral("k"), {grid(rows, 7, 100), grid(2, 7, 500)});
        type(page, QStringLiteral("k"));
        QTRY_VERIFY(rowsShown(page, rows));
        press(Qt::Key_Down);
        QTRY_VERIFY(page->results()->row(0)->hasFocus());
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        QTest::qWait(150);
        QTRY_VERIFY(settled(page));
        QTest::qWait(100);
        QCOMPARE(m_f->offsets().contains(1), asks);
        // Whatever happened, a row holds the keyboard.
        QVERIFY(page->results()->isAncestorOf(focusOf(m_f->window())));
    }

    // With one or two rows only the end listener asks: scrolled to the end of a short window.
    void endListenerPagesShortLists()
    {
        WindowSearch *page = open(QSize(900, 400));
        QVERIFY(page);
        m_f->setPages(QStringLiteral("k"), {grid(2, 7, 100), grid(2, 7, 500)});
        type(page, QStringLiteral("k"));
        QTRY_VERIFY(rowsShown(page, 2));
        QScrollBar *bar = page->results()->listArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(m_f->offsets(), QList<int>{0});
        bar->setValue(bar->maximum());
        QTRY_COMPARE(page->results()->rowCount(), 4);
        QCOMPARE(m_f->offsets(), (QList<int>{0, 1}));
    }

    // Results arrive without a highlight and without taking the focus; Down from the field
    // gives row 0 the focus and its first card the highlight.
    void noHighlightUntilARowHasTheFocus()
    {
        WindowSearch *page = open();
        QVERIFY(page);
        type(page, QStringLiteral("z"));
        QTRY_VERIFY(rowsShown(page, 2));
        QTest::qWait(100);
        QCOMPARE(highlighted(page->results()), 0);
        QCOMPARE(focusOf(m_f->window()), page->queryField());
        QCOMPARE(page->results()->controller().selectionKey(), QString());
        press(Qt::Key_Down);
        QTRY_VERIFY(page->results()->row(0)->hasFocus());
        QCOMPARE(page->results()->controller().selectionKey(), cardAt(page->results(), 0, 0));
        QCOMPARE(page->results()->strip(0)->selectedColumn(), 0);
        QCOMPARE(highlighted(page->results()), 1);
    }

    // The pointer highlights the card it enters without making its row the current one; the
    // next key goes on from the focused row.
    void hoverHighlights()
    {
        WindowSearch *page = open();
        QVERIFY(page);
        type(page, QStringLiteral("h"));
        QTRY_VERIFY(rowsShown(page, 2));
        PosterRowBrowser *rows = page->results();
        press(Qt::Key_Down);
        QTRY_VERIFY(rows->row(0)->hasFocus());
        press(Qt::Key_Right);
        QTRY_VERIFY(rows->strip(1) && rows->strip(1)->isVisible());
        QTest::mouseMove(rows->strip(1), rows->strip(1)->cardBox(3).center().toPoint());
        QTRY_COMPARE(rows->controller().selectionKey(), cardAt(rows, 1, 3));
        QCOMPARE(rows->controller().currentRow(), 0);
        QCOMPARE(rows->strip(1)->selectedColumn(), 3);
        QCOMPARE(highlighted(rows), 1);
        press(Qt::Key_Right);
        QCOMPARE(rows->controller().selectionKey(), cardAt(rows, 0, 2));
    }

    // Keys on the rows, from row 0's first card.
    void rowKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column"); // -1: nothing highlighted
        QTest::addColumn<QString>("focused");

        QTest::newRow("right moves along the row") << "Right Right" << 0 << 2 << "posterRow0";
        QTest::newRow("right on the last card wraps to the first")
            << "Right Right Right Right Right Right Right" << 0 << 0 << "posterRow0";
        QTest::newRow("up on row 0 stays and highlights the card at the column")
            << "Right Right Up" << 0 << 2 << "posterRow0";
        QTest::newRow("down then up comes back to the first card") << "Right Down Up" << 0 << 0 << "posterRow0";
        QTest::newRow("down moves to the next row's first card") << "Right Down" << 1 << 0 << "posterRow1";
        QTest::newRow("left at column 0 reaches the side menu") << "Left" << 0 << -1 << "sideMenu";
        QTest::newRow("left back to column 0 and once more reaches the side menu")
            << "Right Left Left" << 0 << -1 << "sideMenu";
        QTest::newRow("left on row 1 at column 0 reaches the side menu") << "Down Left" << 1 << -1 << "sideMenu";
    }

    void rowKeys()
    {
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, focused);

        WindowSearch *page = open();
        QVERIFY(page);
        type(page, QStringLiteral("r"));
        QTRY_VERIFY(rowsShown(page, 2));
        press(Qt::Key_Down);
        QTRY_VERIFY(page->results()->row(0)->hasFocus());
        const QHash<QString, int> names{{"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
                                        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
        for (const QString &name : keys.split(QLatin1Char(' ')))
            press(names.value(name));
        QTRY_COMPARE(focusName(m_f->window()), focused);
        PosterRowBrowser *rows = page->results();
        QCOMPARE(rows->controller().selectionKey(), cardAt(rows, row, column));
        QCOMPARE(rows->controller().currentRow(), row);
        if (column >= 0) {
            QCOMPARE(rows->strip(row)->selectedColumn(), column);
            QCOMPARE(highlighted(rows), 1);
        } else {
            QCOMPARE(highlighted(rows), 0);
        }
        // The page never takes part in the side menu's hand-over by itself.
        QVERIFY(m_f->app().focusType() != FocusSelectType::UI);
    }

    // The follow-scroll step of the result rows, as the rules ask the list to move.
    void followScroll_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("scrollTo"); // -1: the list does not move

        QTest::newRow("down from 0 into 1 does not scroll") << 0 << 1 << 0 << -1;
        QTest::newRow("down into 2 scrolls by 120") << 1 << 2 << 50 << 170;
        QTest::newRow("down into 2 stops at the end") << 1 << 2 << 950 << 1000;
        QTest::newRow("down into 4 scrolls by 120") << 3 << 4 << 300 << 420;
        QTest::newRow("up into 1 goes to the top") << 2 << 1 << 300 << 0;
        QTest::newRow("up into 0 goes back by 100") << 1 << 0 << 300 << 200;
        QTest::newRow("up into 0 stops at the top") << 1 << 0 << 60 << 0;
        QTest::newRow("up into 2 goes back by 100") << 3 << 2 << 500 << 400;
    }

    void followScroll()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, offset);
        QFETCH(int, scrollTo);

        storetest::Fixture fx;
        fx.reset();
        RecordingHost host;
        host.maximum = 1000;
        PosterRowController rules(fx.stores().get<AppProvider>(), host, PosterRowBrowserOptions::searchResults());
        rules.setRows(rowsOf(8, 7), false);
        rules.rowFocusChanged(from, true);
        host.scrolls.clear();
        host.offset = offset;
        rules.rowFocusChanged(from, false);
        rules.rowFocusChanged(to, true);
        QCOMPARE(rules.currentRow(), to);
        QCOMPARE(host.scrolls, scrollTo < 0 ? QList<int>{} : QList<int>{scrollTo});
        QCOMPARE(rules.previousRow(), to);
    }

    // The paging trigger of the rules: n rows, entering row r.
    void pagingTrigger_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("asks");

        QTest::newRow("4 rows, row 3") << 4 << 3 << 1;
        QTest::newRow("4 rows, row 2") << 4 << 2 << 0;
        QTest::newRow("10 rows, row 6") << 10 << 6 << 1;
        QTest::newRow("10 rows, row 5") << 10 << 5 << 0;
        QTest::newRow("2 rows, row 1") << 2 << 1 << 0;
        QTest::newRow("1 row, row 0") << 1 << 0 << 0;
    }

    void pagingTrigger()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(int, asks);

        storetest::Fixture fx;
        fx.reset();
        RecordingHost host;
        host.maximum = 1000;
        PosterRowController rules(fx.stores().get<AppProvider>(), host, PosterRowBrowserOptions::searchResults());
        rules.setRows(rowsOf(rows, 3), true);
        rules.rowFocusChanged(row, true);
        QCOMPARE(host.nextPages, asks);
        // Down on the last row waits for the row below and asks only through the trigger.
        host.nextPages = 0;
        host.focused.clear();
        QVERIFY(rules.keyPress(rows - 1, PosterRowController::Key::Down));
        QCOMPARE(host.focused, QList<int>{rows});
        QCOMPARE(host.nextPages, rows > 1 && qreal(rows) / (rows - 1) < 2 ? 1 : 0);
        QCOMPARE(rules.selectionKey(), rules.cardKey(rows - 1, 0));
    }

    // A "tv-show" opens the series page; anything else clears the movie detail and opens the
    // movie page.
    void openers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("cleared");

        QTest::newRow("tv-show opens the series page") << "tv-show" << "SerieSelection" << 0;
        QTest::newRow("movie opens the movie page") << "movie" << "MovieDetail" << 1;
        QTest::newRow("another type opens the movie page") << "episode" << "MovieDetail" << 1;
        QTest::newRow("no type opens the movie page") << "" << "MovieDetail" << 1;
    }

    void openers()
    {
        QFETCH(QString, type);
        QFETCH(QString, opened);
        QFETCH(int, cleared);

        WindowSearch *page = open();
        QVERIFY(page);
        QList<Title> row{{31, QStringLiteral("movie")}, {32, type}};
        m_f->setPages(QStringLiteral("t"), {{row}});
        this->type(page, QStringLiteral("t"));
        QTRY_VERIFY(rowsShown(page, 1));
        press(Qt::Key_Down);
        QTRY_VERIFY(page->results()->row(0)->hasFocus());
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        QTRY_COMPARE(m_f->navigator()->top()->objectName(), opened);
        QCOMPARE(m_f->clearedDetails, cleared);
        QCOMPARE(m_f->navigator()->top()->property("seriesId").toString(),
                 opened == QLatin1String("SerieSelection") ? QStringLiteral("32") : QString());
        QVERIFY(m_f->app().tapEnter());
        QTRY_VERIFY(m_f->navigator()->top()->isAncestorOf(focusOf(m_f->window()))
                    || focusOf(m_f->window()) == m_f->navigator()->top());
    }

    // The card opened with Enter, Select or a click is highlighted again when its page closes.
    void openedCardHighlightedOnReturn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter") << "Enter";
        QTest::newRow("select") << "Select";
        QTest::newRow("click") << "Click";
    }

    void openedCardHighlightedOnReturn()
    {
        QFETCH(QString, how);
        WindowSearch *page = open();
        QVERIFY(page);
        type(page, QStringLiteral("m"));
        QTRY_VERIFY(rowsShown(page, 2));
        PosterRowBrowser *rows = page->results();
        press(Qt::Key_Down);
        QTRY_VERIFY(rows->row(0)->hasFocus());
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        const QString opened = cardAt(rows, 0, 2);
        if (how == QLatin1String("Enter"))
            press(Qt::Key_Return);
        else if (how == QLatin1String("Select"))
            press(Qt::Key_Select);
        else
            QTest::mouseClick(rows->strip(0), Qt::LeftButton, {}, rows->strip(0)->cardBox(2).center().toPoint());
        QTRY_COMPARE(m_f->navigator()->top()->objectName(), QStringLiteral("MovieDetail"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_f->navigator()->top(), static_cast<QWidget *>(m_f->dashboard()));
        QTRY_VERIFY(rows->row(0)->hasFocus());
        QCOMPARE(rows->controller().selectionKey(), opened);
        QCOMPARE(rows->strip(0)->selectedColumn(), 2);
        QCOMPARE(highlighted(rows), 1);
        // The first key afterwards moves on from the opened card.
        press(Qt::Key_Left);
        QCOMPARE(rows->controller().selectionKey(), cardAt(rows, 0, 1));
    }

    // Right and Select (or Enter) on the side menu put the keyboard into the query field.
    void menuHandsTheFocusToTheField_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("right") << int(Qt::Key_Right);
        QTest::newRow("select") << int(Qt::Key_Select);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }

    void menuHandsTheFocusToTheField()
    {
        QFETCH(int, key);
        m_f = std::make_unique<Fixture>();
        m_f->showDashboard(QSize(900, 600));
        QTRY_COMPARE(focusOf(m_f->window()), static_cast<QWidget *>(m_f->dashboard()->menu()));
        press(Qt::Key_Up); // from Home up to Search
        auto *page = qobject_cast<WindowSearch *>(m_f->dashboard()->page());
        QVERIFY(page);
        QCOMPARE(focusOf(m_f->window()), static_cast<QWidget *>(m_f->dashboard()->menu()));
        press(key);
        QTRY_COMPARE(focusOf(m_f->window()), page->queryField());
        QTRY_COMPARE(int(m_f->app().focusType()), int(FocusSelectType::IDLE));
        // Typing goes straight into the field.
        QTest::keyClicks(focusOf(m_f->window()), QStringLiteral("q"));
        QTRY_COMPARE(m_f->keywords(), QStringList{"q"});
        // Left at the start of the text goes back to the menu.
        QTest::keyClick(page->queryField(), Qt::Key_Home);
        press(Qt::Key_Left);
        QTRY_COMPARE(focusOf(m_f->window()), static_cast<QWidget *>(m_f->dashboard()->menu()));
    }

    // The query field is drawn focused exactly while the keys go into it: its box is framed in
    // the accent then, and only then (read from the box's pixels).
    void fieldDrawnFocusedOnlyWithTheKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("framed");
        QTest::newRow("Right on the menu") << "Right" << "queryField" << true;
        QTest::newRow("Left back to the menu") << "Right Left" << "sideMenu" << false;
        QTest::newRow("Down to the rows") << "Right type Down" << "posterRow0" << false;
        QTest::newRow("Enter hands the keys to the answer") << "Right type Enter" << "posterRow0" << false;
    }
    void fieldDrawnFocusedOnlyWithTheKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        QFETCH(bool, framed);
        m_f = std::make_unique<Fixture>();
        m_f->showDashboard(QSize(900, 600));
        QTRY_COMPARE(focusOf(m_f->window()), static_cast<QWidget *>(m_f->dashboard()->menu()));
        press(Qt::Key_Up); // from Home up to Search
        auto *page = qobject_cast<WindowSearch *>(m_f->dashboard()->page());
        QVERIFY(page);
        auto *box = page->findChild<QWidget *>(QStringLiteral("queryBox"));
        QVERIFY(box);
        const auto accentPixels = [box] {
            const QImage image = box->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    n += QColor(image.pixel(x, y)) == AppColors::accent;
            }
            return n;
        };
        QCOMPARE(accentPixels(), 0);
        const QHash<QString, int> names{{"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
                                        {"Down", Qt::Key_Down}, {"Enter", Qt::Key_Return}};
        for (const QString &name : keys.split(QLatin1Char(' '))) {
            if (name == QLatin1String("type")) {
                QTest::keyClicks(page->queryField(), QStringLiteral("r"));
                QTRY_VERIFY(rowsShown(page, 2));
                QTest::keyClick(page->queryField(), Qt::Key_Home);
            } else {
                press(names.value(name));
            }
        }
        QTRY_COMPARE(focusName(m_f->window()), focused);
        // After Enter the row takes the keys at once and draws its card framed when the new
        // answer has laid it out.
        QString why;
        QTRY_VERIFY2(FocusProbe::exactlyOneInView(m_f->window(), &why), qPrintable(why));
        if (framed) {
            // The frame runs round the whole box: at least its top and bottom edges.
            QTRY_VERIFY2(accentPixels() >= 2 * box->width(), qPrintable(QString::number(accentPixels())));
            Screenshot::save(m_f->window(), QStringLiteral("window_search_field_focused"));
        } else {
            QTRY_COMPARE(accentPixels(), 0);
        }
    }

    // Between Enter and the answer the page itself holds the keys (Up to the field, Down to the
    // rows once they come): the query box stays drawn focused meanwhile, and the first row takes
    // the keys and the look when the answer comes.
    void boxDrawnFocusedWhileTheAnswerComes()
    {
        m_f = std::make_unique<Fixture>();
        m_f->hold(QStringLiteral("r"));
        m_f->showDashboard(QSize(900, 600));
        QTRY_COMPARE(focusOf(m_f->window()), static_cast<QWidget *>(m_f->dashboard()->menu()));
        press(Qt::Key_Up); // from Home up to Search
        auto *page = qobject_cast<WindowSearch *>(m_f->dashboard()->page());
        QVERIFY(page);
        press(Qt::Key_Right);
        QTRY_COMPARE(focusName(m_f->window()), QStringLiteral("queryField"));
        QTest::keyClicks(page->queryField(), QStringLiteral("r"));
        QTRY_VERIFY(m_f->keywords().contains(QStringLiteral("r"))); // asked, the answer held
        press(Qt::Key_Return);
        QTRY_COMPARE(focusName(m_f->window()), QStringLiteral("WindowSearch"));
        QString why;
        QVERIFY2(FocusProbe::exactlyOneInView(m_f->window(), &why), qPrintable(why));
        QVERIFY(FocusLook::isDrawnFocused(page->findChild<QWidget *>(QStringLiteral("queryBox"))));
        QVERIFY(m_f->release(QStringLiteral("r")) > 0);
        QTRY_COMPARE(focusName(m_f->window()), QStringLiteral("posterRow0"));
        QTRY_VERIFY2(FocusProbe::exactlyOneInView(m_f->window(), &why), qPrintable(why));
        QVERIFY(!FocusLook::isDrawnFocused(page->findChild<QWidget *>(QStringLiteral("queryBox"))));
    }

    // Leaving the page empties the store's keyword rows.
    void leavingClearsTheRows()
    {
        WindowSearch *page = open();
        QVERIFY(page);
        type(page, QStringLiteral("c"));
        QTRY_VERIFY(rowsShown(page, 2));
        MovieProvider &store = m_f->stores().get<MovieProvider>();
        QVERIFY(!store.keywordSearchRows()->isEmpty());
        m_f->dashboard()->tapEntry(2);
        QTRY_COMPARE(m_f->dashboard()->page()->objectName(), QStringLiteral("otherPage2"));
        QVERIFY(store.keywordSearchRows()->isEmpty());
    }
};

TAVLION_TEST_MAIN(TestWindowSearch)
#include "tst_window_search.moc"
