// The remote-control search page as a person uses it: pushed by its route, the query typed on
// the on-screen keyboard (keys clicked, or reached with the arrows and pressed with Select),
// the fake API answering the keyword search and logging every request.

#include "search_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/search/keyboard_toggle.h"
#include "screens/search/search.h"
#include "utils/widgets/virtual_keyboard_widget.h"

#include <QAbstractAnimation>
#include <QLineEdit>
#include <QVariantAnimation>

using namespace searchtest;

class TestRemoteSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> m_f;

    // The page pushed by its route above a plain page, as nothing in the application pushes it.
    Search *open(const QSize &size = QSize(900, 600), FocusSelectType focusType = FocusSelectType::SLIDER)
    {
        m_f = std::make_unique<Fixture>();
        m_f->show(size);
        auto *base = new QWidget;
        base->setObjectName(QStringLiteral("basePage"));
        base->setFocusPolicy(Qt::StrongFocus);
        m_f->navigator()->push(base);
        m_f->app().updateFocus(focusType);
        m_f->navigator()->push(m_f->navigator()->buildRoute(QStringLiteral("/search")));
        return qobject_cast<Search *>(m_f->navigator()->top());
    }

    // Clicks the on-screen keyboard's key named `name` ("a", "space", "shift", "return",
    // "backspace").
    static void tap(Search *page, const QString &name)
    {
        QWidget *key = page->keyboard()->findChild<QWidget *>(QStringLiteral("key_") + name);
        QVERIFY2(key, qPrintable(name));
        QTest::mouseClick(key, Qt::LeftButton);
    }

    // The search on screen has its answer.
    static bool settled(Search *page)
    {
        const auto &list = page->results()->list();
        return !list || !list->isLoading();
    }

    QWidget *focus() const { return focusOf(m_f->window()); }

private Q_SLOTS:
    void cleanup() { m_f.reset(); }

    // Keys of the on-screen keyboard: what the field shows, what the query holds and what
    // was searched.
    void keySequence_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("searched");

        QTest::newRow("space then a") << "space a" << "a" << " a" << QStringList{"", "a"};
        QTest::newRow("shift then a adds the capital") << "shift a" << "A" << "A" << QStringList{"", "a"};
        QTest::newRow("shift twice is back to small letters") << "shift shift a" << "a" << "a"
                                                               << QStringList{"", "", "a"};
        QTest::newRow("return searches the same again") << "a return" << "a" << "a" << QStringList{"a", "a"};
        QTest::newRow("digits are text keys") << "2 0" << "20" << "20" << QStringList{"2", "20"};
        QTest::newRow("backspace removes the last character") << "a b backspace" << "a" << "a"
                                                               << QStringList{"a", "ab", "a"};
        QTest::newRow("backspace on the empty query sends nothing") << "backspace" << "" << "" << QStringList{};
        QTest::newRow("backspace to empty searches the empty keyword, once more nothing")
            << "a backspace backspace" << "" << "" << QStringList{"a", ""};
        QTest::newRow("a trailing blank shows untrimmed, searches trimmed")
            << "a space" << "a " << "a " << QStringList{"a", "a"};
    }

    void keySequence()
    {
        QFETCH(QString, keys);
        QFETCH(QString, field);
        QFETCH(QString, query);
        QFETCH(QStringList, searched);

        Search *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->keyboard() && page->keyboard()->isVisible());
        for (const QString &key : keys.split(QLatin1Char(' ')))
            tap(page, key);
        QTRY_COMPARE(m_f->searches().size(), searched.size());
        QTRY_VERIFY(settled(page));
        QTest::qWait(50);
        QCOMPARE(m_f->searches().size(), searched.size());
        QCOMPARE(sorted(m_f->keywords()), sorted(searched));
        if (!searched.isEmpty())
            QCOMPARE(page->results()->list()->key(), searched.constLast());
        QCOMPARE(page->queryField()->text(), field);
        QCOMPARE(page->queryText(), query);
        for (int offset : m_f->offsets())
            QCOMPARE(offset, 0);
    }

    // Every searched key starts over; Backspace on the empty query changes nothing at all.
    void keyResetsTheSelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("resets");

        QTest::newRow("a letter") << "a" << true;
        QTest::newRow("space") << "space" << true;
        QTest::newRow("shift") << "shift" << true;
        QTest::newRow("return") << "return" << true;
        QTest::newRow("backspace on the empty query") << "backspace" << false;
    }

    void keyResetsTheSelection()
    {
        QFETCH(QString, key);
        QFETCH(bool, resets);

        Search *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->keyboard() && page->keyboard()->isVisible());
        // Results for the empty query, reached from the keyboard's last column with Right.
        tap(page, QStringLiteral("return"));
        QTRY_VERIFY(rowsShown(page, 2));
        PosterRowBrowser *rows = page->results();
        rows->row(1)->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        const QString selected = rows->controller().cardKey(1, 2);
        QCOMPARE(rows->controller().selectionKey(), selected);
        const int before = m_f->searches().size();

        tap(page, key);
        QTest::qWait(50);
        if (resets) {
            QTRY_COMPARE(m_f->searches().size(), before + 1);
            QCOMPARE(rows->controller().selectionKey(), QString());
            QCOMPARE(rows->controller().rememberedKey(), QString());
            QCOMPARE(rows->controller().currentRow(), 0);
            QCOMPARE(rows->controller().currentColumn(), 0);
            QTRY_VERIFY(rowsShown(page, 2));
            // The row that kept the focus shows its first card, the one the keys act on now.
            QVERIFY(rows->row(1)->hasFocus());
            QCOMPARE(highlighted(rows), 1);
            QCOMPARE(rows->strip(1)->selectedColumn(), 0);
        } else {
            QCOMPARE(m_f->searches().size(), before);
            QCOMPARE(rows->controller().selectionKey(), selected);
            QCOMPARE(rows->controller().currentRow(), 1);
            QCOMPARE(rows->strip(1)->selectedColumn(), 2);
        }
    }

    // Keys reach the keyboard with the arrows and Select or Enter press them.
    void keysPressedByRemote_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("select") << int(Qt::Key_Select);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }

    void keysPressedByRemote()
    {
        QFETCH(int, key);
        Search *page = open();
        QVERIFY(page);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(page->keyboardToggle()));
        press(Qt::Key_Down); // the toggle to the keyboard's top row
        QTRY_VERIFY(page->keyboard()->isAncestorOf(focus()));
        const QString name = focus()->objectName();
        QVERIFY(name.startsWith(QStringLiteral("key_")));
        press(key);
        QTRY_COMPARE(m_f->searches().size(), 1);
        QCOMPARE(page->queryField()->text(), name.mid(4));
    }

    // Select, Enter or a click on the toggle hides the keyboard (arrow up) and shows it again
    // (arrow down), rising into place.
    void toggle_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("select") << "Select";
        QTest::newRow("enter") << "Enter";
        QTest::newRow("click") << "Click";
    }

    void toggle()
    {
        QFETCH(QString, how);
        Search *page = open();
        QVERIFY(page);
        KeyboardToggle *toggle = page->keyboardToggle();
        QTRY_COMPARE(focus(), static_cast<QWidget *>(toggle));
        QCOMPARE(toggle->arrow(), QStringLiteral("down"));
        const auto act = [&] {
            if (how == QLatin1String("Select"))
                press(Qt::Key_Select);
            else if (how == QLatin1String("Enter"))
                press(Qt::Key_Return);
            else
                QTest::mouseClick(toggle, Qt::LeftButton);
        };
        act();
        QVERIFY(page->isKeyboardHidden());
        QVERIFY(!page->keyboard());
        QCOMPARE(toggle->arrow(), QStringLiteral("up"));
        QCOMPARE(focus(), static_cast<QWidget *>(toggle));
        act();
        QVERIFY(!page->isKeyboardHidden());
        QVERIFY(page->keyboard());
        QCOMPARE(toggle->arrow(), QStringLiteral("down"));
        auto *rise = page->findChild<QVariantAnimation *>(QStringLiteral("keyboardRise"));
        QVERIFY(rise);
        QCOMPARE(rise->state(), QAbstractAnimation::Running);
        QVERIFY(page->keyboard()->y() > 0);
        QTRY_COMPARE(page->keyboard()->y(), 0);
        QTRY_COMPARE(rise->state(), QAbstractAnimation::Stopped);
        QCOMPARE(m_f->searches().size(), 0); // the toggle searches nothing
    }

    // Left at column 0: into the keyboard while it is shown, to the toggle while it is hidden;
    // either way no card stays highlighted.
    void leftAtColumnZero_data()
    {
        QTest::addColumn<bool>("keyboardShown");
        QTest::addColumn<int>("row");
        QTest::newRow("keyboard shown, row 0") << true << 0;
        QTest::newRow("keyboard shown, row 1") << true << 1;
        QTest::newRow("keyboard hidden, row 0") << false << 0;
        QTest::newRow("keyboard hidden, row 1") << false << 1;
    }

    void leftAtColumnZero()
    {
        QFETCH(bool, keyboardShown);
        QFETCH(int, row);
        Search *page = open();
        QVERIFY(page);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(page->keyboardToggle()));
        tap(page, QStringLiteral("a"));
        QTRY_VERIFY(rowsShown(page, 2));
        if (!keyboardShown)
            press(Qt::Key_Select);
        QCOMPARE(page->isKeyboardHidden(), !keyboardShown);
        // Left goes to the nearest control on the left, so the keyboard must have finished its
        // rise (a slow machine may still be moving it).
        const auto settled = [page] {
            for (const QAbstractAnimation *a : page->findChildren<QAbstractAnimation *>()) {
                if (a->state() == QAbstractAnimation::Running)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        PosterRowBrowser *rows = page->results();
        rows->row(row)->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Right);
        press(Qt::Key_Left);
        QCOMPARE(rows->controller().selectionKey(), rows->controller().cardKey(row, 0));
        press(Qt::Key_Left);
        if (keyboardShown)
            QTRY_VERIFY(page->keyboard()->isAncestorOf(focus()));
        else
            QTRY_COMPARE(focus(), static_cast<QWidget *>(page->keyboardToggle()));
        QCOMPARE(rows->controller().selectionKey(), QString());
        QCOMPARE(highlighted(rows), 0);
        QCOMPARE(rows->controller().currentRow(), row);
        if (!keyboardShown)
            QCOMPARE(rows->controller().rememberedKey(), QString());
        // Right from the left pane comes back to the rows.
        for (int i = 0; i < 12 && !rows->isAncestorOf(focus()); ++i)
            press(Qt::Key_Right);
        QVERIFY(rows->isAncestorOf(focus()));
    }

    // Reached with focusType UI and nothing remembered, the toggle takes the focus after the
    // first frame and the focus type goes back to IDLE; otherwise the focus type stays.
    void handOver_data()
    {
        QTest::addColumn<int>("focusType");
        QTest::addColumn<int>("after");
        QTest::newRow("ui") << int(FocusSelectType::UI) << int(FocusSelectType::IDLE);
        QTest::newRow("slider") << int(FocusSelectType::SLIDER) << int(FocusSelectType::SLIDER);
        QTest::newRow("idle") << int(FocusSelectType::IDLE) << int(FocusSelectType::IDLE);
    }

    void handOver()
    {
        QFETCH(int, focusType);
        QFETCH(int, after);
        Search *page = open(QSize(900, 600), FocusSelectType(focusType));
        QVERIFY(page);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(page->keyboardToggle()));
        QTRY_COMPARE(int(m_f->app().focusType()), after);
        QCOMPARE(m_f->searches().size(), 0); // nothing is searched before a key
        QVERIFY(page->keyboard() && page->keyboard()->isVisible());
    }

    // focusType UI with a card remembered (one opened from here): the card is highlighted
    // again and row 0 takes the focus at once; IDLE after the frame.
    void handOverWithARememberedCard()
    {
        Search *page = open();
        QVERIFY(page);
        tap(page, QStringLiteral("a"));
        QTRY_VERIFY(rowsShown(page, 2));
        PosterRowBrowser *rows = page->results();
        rows->row(0)->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Right);
        press(Qt::Key_Select);
        QTRY_COMPARE(m_f->navigator()->top()->objectName(), QStringLiteral("MovieDetail"));
        const QString opened = rows->controller().cardKey(0, 1);
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_f->navigator()->top(), static_cast<QWidget *>(page));
        page->keyboardToggle()->setFocus(Qt::OtherFocusReason);
        QCOMPARE(rows->controller().rememberedKey(), opened);
        m_f->app().updateFocus(FocusSelectType::UI);
        QCOMPARE(focus(), static_cast<QWidget *>(rows->row(0)));
        QCOMPARE(rows->controller().selectionKey(), opened);
        QTRY_COMPARE(int(m_f->app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(rows->strip(0)->selectedColumn(), 1);
    }

    // Escape (and the remote's Back) close the page, which empties the keyword rows.
    void escapeCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("back") << int(Qt::Key_Back);
    }

    void escapeCloses()
    {
        QFETCH(int, key);
        Search *page = open();
        QVERIFY(page);
        tap(page, QStringLiteral("q"));
        QTRY_VERIFY(rowsShown(page, 2));
        QTRY_COMPARE(focus(), static_cast<QWidget *>(page->keyboardToggle()));
        press(key);
        QTRY_COMPARE(m_f->navigator()->top()->objectName(), QStringLiteral("basePage"));
        QTRY_COMPARE(focus()->objectName(), QStringLiteral("basePage"));
        QVERIFY(m_f->stores().get<MovieProvider>().keywordSearchRows()->isEmpty());
    }

    void pageSizes_data() { screenSizeRows(); }

    // The left pane 0.32 w wide and a gap of 0.01 w beside it; the keyboard panel as wide as
    // the pane lets it (asked for 0.4 w) and 0.4 h high; cards (w - 90) x 0.6 / 4 wide, the
    // result rows as high as on the desktop search page.
    void pageSizes()
    {
        QFETCH(QSize, size);
        Search *page = open(size);
        QVERIFY(page);
        const qreal ww = size.width();
        const qreal hh = size.height();
        const auto same = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
        auto *pane = page->findChild<QWidget *>(QStringLiteral("searchPane"));
        QVERIFY(pane);
        QTRY_COMPARE(pane->width(), qRound(0.32 * ww));
        QTRY_COMPARE(page->results()->x() - pane->geometry().right() - 1, qRound(0.01 * ww));
        auto *panel = page->findChild<QWidget *>(QStringLiteral("keyboardPanel"));
        QVERIFY(panel);
        QTRY_COMPARE(panel->size(), QSizeF(qMin(0.4 * ww, qreal(qRound(0.32 * ww))), 0.4 * hh).toSize());

        m_f->setPages(QStringLiteral("s"), {grid(3, 6, 400)});
        tap(page, QStringLiteral("s"));
        QTRY_VERIFY(rowsShown(page, 3));
        PosterRowBrowser *rows = page->results();
        rows->row(0)->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(rows->row(0)->hasFocus());
        press(Qt::Key_Right);
        const qreal cw = (ww - 90) * 0.6 / 4;
        QVERIFY2(same(rows->cardWidth(), cw), qPrintable(QString::number(rows->cardWidth())));
        PosterStrip *strip = rows->strip(0);
        QCOMPARE(strip->selectedColumn(), 1);
        QVERIFY(same(strip->cardBox(0).width(), cw));
        QVERIFY(same(strip->cardBox(1).width(), cw + 14));
        QVERIFY(same(strip->cardBox(2).left(), 2 * cw + 14));
        QCOMPARE(rows->rowTargetHeight(0), qRound(ww / 5.5 * 1.6));
        QCOMPARE(rows->rowTargetHeight(1), qRound(ww / 6.4 * 1.7));
    }

    void screenshots_data() { screenSizeRows(); }

    void screenshots()
    {
        QFETCH(QSize, size);
        Search *page = open(size);
        QVERIFY(page);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        m_f->setPages(QStringLiteral("st"), {grid(3, 6, 400)});
        tap(page, QStringLiteral("s"));
        tap(page, QStringLiteral("t"));
        QTRY_VERIFY(rowsShown(page, 3));
        auto *rise = page->findChild<QVariantAnimation *>(QStringLiteral("keyboardRise"));
        QTRY_COMPARE(rise->state(), QAbstractAnimation::Stopped);
        page->results()->row(0)->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Right);
        QTest::qWait(400);
        QVERIFY(!Screenshot::save(m_f->window(), QStringLiteral("remote_search_keyboard_") + tag).isEmpty());
        page->keyboardToggle()->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Select);
        QTest::qWait(400);
        QVERIFY(!Screenshot::save(m_f->window(), QStringLiteral("remote_search_no_keyboard_") + tag).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestRemoteSearch)
#include "tst_remote_search.moc"
