// The watch history page as a member meets it: the dashboard with its side menu on a navigator,
// the fake API answering the history pages and deletions over HTTPS, real key and pointer events.

#include "history_fixture.h"
#include "row_page_looks.h"
#include "screenshot.h"
#include "test_main.h"

#include "provider/mov_details_provider.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/home/home_widgets.h"
#include "screens/movie/movie_detail.h"
#include "screens/recent/recent_controls.h"
#include "screens/recent/recent_history.h"
#include "utils/widgets/app_dialog.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

using namespace historytest;
using browsertest::highlighted;
using browsertest::offsetsAsked;

namespace {

constexpr int kEntry = 6;
const QString kDeleteAll = QStringLiteral("/api/delete-all-recent-lists");
const QString kDeleteOne = QStringLiteral("/api/recent-lists/");

AppDialog *dialogNamed(QWidget *window, const QString &name)
{
    for (AppDialog *d : window->findChildren<AppDialog *>(name)) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

// Every DELETE the server got, by path.
QStringList deletions(const FakeApiServer &server)
{
    QStringList out;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == "DELETE")
            out << r.path;
    }
    return out;
}

void serveDeletions(Window &w)
{
    const QByteArray ok = QJsonDocument(QJsonObject{{"data", QJsonObject{}}, {"message", "ok"}}).toJson(QJsonDocument::Compact);
    w.server().onPrefix("DELETE", kDeleteOne, [ok](const RecordedRequest &) { return ScriptedAnswer::json(ok); });
    w.server().on("DELETE", kDeleteAll, [ok](const RecordedRequest &) { return ScriptedAnswer::json(ok); });
}

} // namespace

class TestHistoryPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardWindow> m_dw;

    DashboardWindow &window(const QSize &size = QSize(900, 600))
    {
        m_dw = std::make_unique<DashboardWindow>(size);
        serveDeletions(m_dw->w());
        return *m_dw;
    }

    RecentHistory *openFocused(DashboardWindow &dw, int rows) { return dw.openFocused<RecentHistory>(kEntry, rows); }

private Q_SLOTS:
    void cleanup() { m_dw.reset(); }

    void firstFocus_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1600x900") << QSize(1600, 900);
    }

    // Nothing is highlighted while the rows are there but no row has the focus; once row 0
    // takes it, its first card is.
    void firstFocus()
    {
        QFETCH(QSize, size);
        DashboardWindow &dw = window(size);
        serve(dw.w(), kRecent, pagesOf(1, 3, 9));
        auto *page = dw.openEntry<RecentHistory>(kEntry);
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("RecentHistory"));
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 10000);
        QTest::qWait(100);
        QCOMPARE(page->controller().selectionKey(), QString());
        QCOMPARE(highlighted(page), 0);
        QVERIFY(dw.dashboard()->menu()->hasFocus());
        QVERIFY(page->refreshStrip()->isVisible());
        QVERIFY(page->deleteAllContainer()->isVisible());
        QCOMPARE(page->cardWidth(), page->windowWidth() / 7.5);

        hold(Qt::Key_Select);
        QTRY_VERIFY(page->row(0)->hasFocus());
        QTRY_COMPARE(int(dw.app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(page->controller().selectionKey(), key(0, 1));
        QCOMPARE(highlighted(page), 1);
        QTRY_VERIFY(page->strip(0)->item(0));
        QTest::qWait(300); // posters
        Screenshot::save(dw.w().window(), QStringLiteral("history_%1x%2").arg(size.width()).arg(size.height()));

        // Left at column 0 hands over to the menu, Right brings the focus back.
        hold(Qt::Key_Left);
        QTRY_VERIFY(dw.dashboard()->menu()->hasFocus());
        QCOMPARE(dw.app().leftIndex(), 0);
        hold(Qt::Key_Right);
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), key(0, 1));

        // The choice dialog, for the screenshot.
        hold(Qt::Key_Select);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(dw.w().window(), QStringLiteral("choiceDialog"))));
        QTRY_COMPARE(focused(dialog), dialog->findChild<QWidget *>(QStringLiteral("detailTile")));
        QCOMPARE(dialog->selectionKey(), QStringLiteral("detail"));
        Screenshot::save(dw.w().window(), QStringLiteral("history_choice_%1x%2").arg(size.width()).arg(size.height()));
        hold(Qt::Key_Right);
        QTRY_COMPARE(focused(dialog), dialog->findChild<QWidget *>(QStringLiteral("deleteTile")));
        QCOMPARE(dialog->selectionKey(), QStringLiteral("delete"));
        hold(Qt::Key_Escape);
        QTRY_VERIFY(!dialogNamed(dw.w().window(), QStringLiteral("choiceDialog")));
        QTRY_VERIFY(page->row(0)->hasFocus());
    }

    void choice_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hasRecentId");
        QTest::addColumn<QList<int>>("keys"); // in the dialog
        QTest::addColumn<QString>("expected"); // the page opened, "delete", "nothing"
        const QList<int> detail{Qt::Key_Return};
        const QList<int> remove{Qt::Key_Right, Qt::Key_Return};
        QTest::newRow("detail of a movie") << 1 << "movie" << true << detail << "MovieDetail";
        QTest::newRow("detail of a series") << 1 << "tv-show" << true << detail << "SerieSelection";
        QTest::newRow("detail without a type") << 1 << "" << true << detail << "SerieSelection";
        QTest::newRow("detail by Select") << 1 << "movie" << true << QList<int>{Qt::Key_Select} << "MovieDetail";
        QTest::newRow("delete by Enter") << 1 << "movie" << true << remove << "delete";
        QTest::newRow("delete by Select") << 2 << "tv-show" << true << QList<int>{Qt::Key_Right, Qt::Key_Select} << "delete";
        QTest::newRow("delete without an id") << 1 << "movie" << false << remove << "nothing";
        QTest::newRow("dismissed") << 1 << "movie" << true << QList<int>{Qt::Key_Right, Qt::Key_Escape} << "nothing";
    }

    // Select on a card asks; Detail opens the title by its type, Delete removes the entry by its
    // "recent_id" at once and reloads page 0, a dismissal or an entry without an id does nothing.
    void choice()
    {
        QFETCH(int, column);
        QFETCH(QString, type);
        QFETCH(bool, hasRecentId);
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        DashboardWindow &dw = window();
        QList<Page> pages = pagesOf(1, 2, 4);
        Entry &target = pages[0][1][column]; // id 5 + column
        target.type = type;
        target.noRecentId = !hasRecentId;
        serve(dw.w(), kRecent, pages);
        RecentHistory *page = openFocused(dw, 2);
        QVERIFY(page);
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        for (int c = 0; c < column; ++c)
            hold(Qt::Key_Right);
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        dw.w().server().clearLog();

        hold(Qt::Key_Return);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(dw.w().window(), QStringLiteral("choiceDialog"))));
        // It opens on Detail: the Enter that asked, pressed again, never deletes.
        QTRY_COMPARE(focused(dialog), dialog->findChild<QWidget *>(QStringLiteral("detailTile")));
        QVERIFY(dw.app().tapEnter());
        for (int k : keys)
            hold(k);
        QTRY_VERIFY(!dialogNamed(dw.w().window(), QStringLiteral("choiceDialog")));
        const qint64 id = 5 + column;

        if (expected == QLatin1String("delete")) {
            QTRY_COMPARE(deletions(dw.w().server()), QStringList{kDeleteOne + QString::number(id + 5000)});
            QTRY_COMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{0});
            QCOMPARE(page->controller().selectionKey(), QString());
            QVERIFY(dw.navigator()->topPage() == dw.dashboard());
            QTRY_VERIFY(rowsShown(page, 2));
            QTRY_VERIFY(focusInside(page));
        } else if (expected == QLatin1String("nothing")) {
            QTest::qWait(300);
            QCOMPARE(deletions(dw.w().server()), QStringList{});
            QCOMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{});
            QVERIFY(dw.navigator()->topPage() == dw.dashboard());
            QCOMPARE(page->rowCount(), 2);
            QTRY_VERIFY(page->row(1)->hasFocus());
            // Delete clears the highlight even when it can send nothing.
            const bool dismissed = keys.constLast() == Qt::Key_Escape;
            QCOMPARE(page->controller().selectionKey(), dismissed ? key(1, id) : QString());
        } else {
            QTRY_VERIFY(dw.navigator()->topPage() != dw.dashboard());
            QCOMPARE(opened(dw.navigator()), qMakePair(expected, QString::number(id)));
            QTRY_VERIFY(focusInside(dw.navigator()->topPage()));
            QCOMPARE(deletions(dw.w().server()), QStringList{});
            dw.backToDashboard();
            QTRY_VERIFY(page->row(1)->hasFocus());
            QCOMPARE(page->controller().selectionKey(), key(1, id));
        }
    }

    // A tap asks too, after clearing the movie detail; a click on the Delete tile deletes.
    void tapThenDeleteTile()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kRecent, pagesOf(1, 2, 4));
        RecentHistory *page = openFocused(dw, 2);
        QVERIFY(page);
        MovDetailsProvider &details = dw.w().stores().get<MovDetailsProvider>();
        MovieDetailModel shown;
        shown.data = MovieInfo{.id = 77};
        details.updateMovieDetail(shown);
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        dw.w().server().clearLog();

        PosterStrip *strip = page->strip(1);
        const QPoint at = strip->cardBox(3).center().toPoint();
        QTest::mouseMove(strip, at);
        QTest::mouseClick(strip, Qt::LeftButton, {}, at);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(dw.w().window(), QStringLiteral("choiceDialog"))));
        QVERIFY(!details.movieDetail());
        QVERIFY(dw.app().tapEnter());
        QCOMPARE(page->controller().rememberedKey(), key(1, 8));
        auto *tile = dialog->findChild<QWidget *>(QStringLiteral("deleteTile"));
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_COMPARE(deletions(dw.w().server()), QStringList{kDeleteOne + QStringLiteral("5008")});
        QTRY_COMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{0});
        QTRY_VERIFY(focusInside(page));
    }

    void deleteAll_data()
    {
        QTest::addColumn<QList<int>>("keys"); // in the confirmation
        QTest::addColumn<int>("activation"); // on the button
        QTest::addColumn<bool>("sent");
        QTest::newRow("OK by Enter") << QList<int>{Qt::Key_Left, Qt::Key_Return} << int(Qt::Key_Return) << true;
        QTest::newRow("OK by Select") << QList<int>{Qt::Key_Left, Qt::Key_Select} << int(Qt::Key_Select) << true;
        // The key that asked, pressed once more, answers the Cancel the question opens on.
        QTest::newRow("Enter twice") << QList<int>{Qt::Key_Return} << int(Qt::Key_Return) << false;
        QTest::newRow("Select twice") << QList<int>{Qt::Key_Select} << int(Qt::Key_Select) << false;
        QTest::newRow("OK, then back to Cancel") << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Return}
                                                 << int(Qt::Key_Return) << false;
        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape} << int(Qt::Key_Select) << false;
        QTest::newRow("Escape after Enter") << QList<int>{Qt::Key_Escape} << int(Qt::Key_Return) << false;
    }

    // Up from row 0 reaches "Delete all"; it asks with the confirmation, which opens on Cancel,
    // and only OK sends the deletion (which reloads page 0).
    void deleteAll()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, activation);
        QFETCH(bool, sent);
        DashboardWindow &dw = window();
        serve(dw.w(), kRecent, pagesOf(1, 2, 4));
        RecentHistory *page = openFocused(dw, 2);
        QVERIFY(page);
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        dw.w().server().clearLog();
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->deleteAllContainer()->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("clearBtn"));
        QVERIFY(page->deleteAllButton()->isSelected());
        hold(activation);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(dw.w().window(), QStringLiteral("optionalDialog"))));
        QTRY_COMPARE(focused(dialog), dialog->findChild<QWidget *>(QStringLiteral("cancelButton")));
        QCOMPARE(dialog->selectionKey(), QStringLiteral("cancel"));
        if (QTest::currentDataTag() == QLatin1String("OK by Enter")) {
            Screenshot::save(dw.w().window(), QStringLiteral("history_delete_all_900x600"));
        }
        for (int k : keys)
            hold(k);
        QTRY_VERIFY(!dialogNamed(dw.w().window(), QStringLiteral("optionalDialog")));
        if (sent) {
            QTRY_COMPARE(deletions(dw.w().server()), QStringList{kDeleteAll});
            QTRY_COMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{0});
        } else {
            QTest::qWait(300);
            QCOMPARE(deletions(dw.w().server()), QStringList{});
            QCOMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{});
        }
        QTRY_VERIFY(page->deleteAllContainer()->hasFocus());
    }

    // The confirmation at the larger size, for the screenshot, reached by a click.
    void deleteAllByClick()
    {
        DashboardWindow &dw = window(QSize(1600, 900));
        serve(dw.w(), kRecent, pagesOf(1, 2, 4));
        RecentHistory *page = openFocused(dw, 2);
        QVERIFY(page);
        QTest::mouseClick(page->deleteAllButton(), Qt::LeftButton);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(dw.w().window(), QStringLiteral("optionalDialog"))));
        QTRY_COMPARE(focused(dialog), dialog->findChild<QWidget *>(QStringLiteral("cancelButton")));
        Screenshot::save(dw.w().window(), QStringLiteral("history_delete_all_1600x900"));
        hold(Qt::Key_Left);
        QTRY_COMPARE(focused(dialog), dialog->findChild<QWidget *>(QStringLiteral("okButton")));
        hold(Qt::Key_Return);
        QTRY_COMPARE(deletions(dw.w().server()), QStringList{kDeleteAll});
    }

    // Up from row 0 reaches the button, then the strip; Up on the strip shows the indicator and
    // reloads page 0 once its 2 seconds are over. Down goes back the same way.
    void upToTheStrip()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kRecent, pagesOf(1, 2, 4));
        RecentHistory *page = openFocused(dw, 2);
        QVERIFY(page);
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        dw.w().server().clearLog();
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->deleteAllContainer()->hasFocus());
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->refreshStrip()->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QString());
        QVERIFY(!page->deleteAllButton()->isSelected());
        QCOMPARE(page->pullToRefresh()->refreshDelay(), 2000);

        QElapsedTimer clock;
        clock.start();
        hold(Qt::Key_Up);
        QVERIFY(page->pullToRefresh()->isRefreshing());
        QTest::qWait(700);
        QCOMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{});
        QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(dw.w().server(), kRecent), QList<int>{0}, 10000);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= 1800, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(page->refreshStrip()->hasFocus());
        QTRY_VERIFY(rowsShown(page, 2));
        QTest::qWait(200);
        QCOMPARE(offsetsAsked(dw.w().server(), kRecent), QList<int>{0}); // page 0 alone

        hold(Qt::Key_Down);
        QTRY_VERIFY(page->deleteAllContainer()->hasFocus());
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), key(0, 1));
    }

    // Select and Enter on the strip refresh as Up does.
    void stripActivation_data()
    {
        QTest::addColumn<int>("activation");
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void stripActivation()
    {
        QFETCH(int, activation);
        DashboardWindow &dw = window();
        serve(dw.w(), kRecent, {});
        auto *page = dw.openEntry<RecentHistory>(kEntry);
        QVERIFY(page);
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        // Empty history: Select on the menu gives the button the focus, Up the strip.
        hold(Qt::Key_Select);
        QTRY_VERIFY(page->deleteAllContainer()->hasFocus());
        QTRY_COMPARE(int(dw.app().focusType()), int(FocusSelectType::IDLE));
        hold(Qt::Key_Up);
        QTRY_VERIFY(page->refreshStrip()->hasFocus());
        dw.w().server().clearLog();
        hold(activation);
        QVERIFY(page->pullToRefresh()->isRefreshing());
        QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(dw.w().server(), kRecent), QList<int>{0}, 10000);
        QVERIFY(page->refreshStrip()->hasFocus());
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->deleteAllContainer()->hasFocus());
        // Left goes back to the side menu.
        hold(Qt::Key_Left);
        QTRY_VERIFY(dw.dashboard()->menu()->hasFocus());
    }

    // A page asked before a deletion lands nowhere, even when it arrives before the deletion's
    // answer: the list keeps its rows until the reload's page 0 replaces them.
    void pageBeforeDeletionDropped()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kRecent, pagesOf(2, 4, 4), {.held = {1}});
        const QByteArray ok = QJsonDocument(QJsonObject{{"data", QJsonObject{}}}).toJson(QJsonDocument::Compact);
        dw.w().server().on("DELETE", kDeleteOne + QStringLiteral("5001"), [ok](const RecordedRequest &) {
            ScriptedAnswer a = ScriptedAnswer::json(ok);
            a.hold = true;
            return a;
        });
        RecentHistory *page = openFocused(dw, 4);
        QVERIFY(page);
        QScrollBar *bar = page->listArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(dw.w().server().heldCount(), 1);

        hold(Qt::Key_Return);
        QTRY_VERIFY(dialogNamed(dw.w().window(), QStringLiteral("choiceDialog")));
        hold(Qt::Key_Right);
        hold(Qt::Key_Return);
        QTRY_COMPARE(dw.w().server().heldCount(), 2);
        QCOMPARE(deletions(dw.w().server()), QStringList{kDeleteOne + QStringLiteral("5001")});

        QCOMPARE(dw.w().server().releaseHeld([](const RecordedRequest &r) { return r.method == "GET"; }), 1);
        QTest::qWait(500);
        QCOMPARE(page->rowCount(), 4);
        QCOMPARE(offsetsAsked(dw.w().server(), kRecent), (QList<int>{0, 1}));

        QCOMPARE(dw.w().server().releaseHeld(), 1);
        QTRY_COMPARE(offsetsAsked(dw.w().server(), kRecent), (QList<int>{0, 1, 0}));
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        QTest::qWait(200);
        QCOMPARE(page->rowCount(), 4);
        QCOMPARE(page->strip(0)->keys().first(), key(0, 1));
        QTRY_VERIFY(focusInside(page));
    }

    // The pointer on the button highlights it; leaving it changes nothing.
    void buttonStaysHighlighted()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kRecent, pagesOf(1, 2, 4));
        RecentHistory *page = openFocused(dw, 2);
        QVERIFY(page);
        DeleteAllButton *button = page->deleteAllButton();
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->isSelected());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("clearBtn"));
        QCOMPARE(highlighted(page), 0);
        QTest::mouseMove(dw.w().window(), QPoint(2, dw.w().window()->height() - 2));
        QTest::qWait(100);
        QVERIFY(button->isSelected());
        QVERIFY(page->row(0)->hasFocus());
        // A key on a row takes the highlight back to the cards.
        hold(Qt::Key_Right);
        QVERIFY(!button->isSelected());
        QCOMPARE(page->controller().selectionKey(), key(0, 2));
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // What a member sees at two window widths w: rows and cards as every poster-row page draws
    // them at this page's card width w / 7.5; above them the refresh strip, 10 high and of no
    // width in the middle, and the "Delete all" box at the right: 150 by 40, white at 0.9 with
    // its icon and text in 0xFF1F2022, the accent at 1.1 while it is highlighted.
    void looks()
    {
        QFETCH(QSize, size);
        DashboardWindow &dw = window(size);
        serve(dw.w(), kRecent, pagesOf(1, 3, 9));
        RecentHistory *page = openFocused(dw, 3);
        QVERIFY(page);
        const qreal w = size.width();
        const QStringList faults = rowPageLookFaults(page, w / 7.5);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        RefreshStrip *strip = page->refreshStrip();
        QCOMPARE(strip->size(), QSize(0, 10));
        QVERIFY(qAbs(strip->mapTo(page, QPoint(0, 0)).x() - page->width() / 2) <= 1);

        DeleteAllButton *button = page->deleteAllButton();
        const QRect buttonInPage(button->mapTo(page, QPoint(0, 0)), button->size());
        QVERIFY2(buttonInPage.left() > page->width() / 2, qPrintable(QString::number(buttonInPage.left())));
        QVERIFY(buttonInPage.bottom() < page->row(0)->mapTo(page, QPoint(0, 0)).y());
        const QColor dark(0x1F, 0x20, 0x22);
        for (const bool selected : {false, true}) {
            if (selected) {
                hold(Qt::Key_Up); // from row 0 onto the button
                QTRY_VERIFY(button->isSelected());
            }
            QCOMPARE(button->isSelected(), selected);
            const PaintRecord painted = PaintRecord::of(button);
            const qreal scale = selected ? 1.1 : 0.9;
            const QList<PaintedItem> boxes = painted.filled(selected ? QColor(0xFE, 0xF1, 0x02) : QColor(Qt::white));
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(nearRect(boxes.first().rect, QRectF(QPointF(0, 0), QSizeF(150 * scale, 40 * scale))
                                                       .translated(QRectF(button->rect()).center() - QPointF(75 * scale, 20 * scale))),
                     qPrintable(QStringLiteral("%1 %2").arg(boxes.first().rect.width()).arg(boxes.first().rect.height())));
            const PaintedItem text = painted.text(QStringLiteral("Delete all"));
            QCOMPARE(text.colour.rgba(), dark.rgba());
            QVERIFY(boxes.first().rect.contains(text.rect));
            const QList<PaintedItem> inks = painted.ofKind(PaintedItem::Text);
            QCOMPARE(inks.size(), 2); // the icon and the text
            for (const PaintedItem &ink : inks)
                QCOMPARE(ink.colour.rgba(), dark.rgba());
        }
    }
};

TAVLION_TEST_MAIN(TestHistoryPage)
#include "tst_history_page.moc"
