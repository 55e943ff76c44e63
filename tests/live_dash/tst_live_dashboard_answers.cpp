// The live TV dashboard with the answers the API can give (groups without data or type, keys
// that must stay apart, a shorter reply) and what a member sees of it at two window sizes.

#include "live_dashboard_page_fixture.h"
#include "test_main.h"
#include "back_button_look.h"

using namespace livedash;

namespace {

QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

} // namespace

class TestLiveDashboardAnswers : public QObject, protected LiveDashboardFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { closeWindow(); }

    // A group without "data" is an empty group, one without "type" has the type "": its title
    // and pill show, keys on it select and open nothing, the pill opens it.
    void groupsWithoutDataOrType()
    {
        window();
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("Bare"), QJsonObject{}},
                                               {QStringLiteral("Untyped"), QJsonObject{{"data", channels(1, 2)}}},
                                               {QStringLiteral("Empty"), group("news", {})}});
        QVERIFY(page);
        QCOMPARE(page->strip(0)->count(), 0);
        QCOMPARE(page->strip(2)->count(), 0);
        // The empty first row takes the focus and has nothing to select.
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->selectionKey(), QString());
        for (int k : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Left})
            hold(k);
        QCOMPARE(topName(*m_win), QStringLiteral("NewLiveTvDashboard"));
        QVERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->strip(0)->selectedColumn(), -1);
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("Untyped:1"));
        focusRowByKeys(2);
        for (int k : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Down})
            hold(k);
        QCOMPARE(topName(*m_win), QStringLiteral("NewLiveTvDashboard"));
        QVERIFY(page->row(2)->hasFocus());

        QLabel *pill = page->pill(1);
        page->listArea()->ensureWidgetVisible(pill);
        QTest::mouseMove(pill, pill->rect().center());
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("Untypedss"));
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        QTRY_COMPARE(topName(*m_win), QStringLiteral("LiveTvByGroup"));
        QCOMPARE(m_win->navigator()->topPage()->property("groupType").toString(), QString());
    }

    // Tile keys separate the group title from the id: "A1" with 23 and "A" with 123 never
    // share a highlight.
    void keysKeepGroupsApart()
    {
        window();
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("A"), group("news", {channel(123)})},
                                               {QStringLiteral("A1"), group("news", {channel(23)})}});
        QVERIFY(page);
        QCOMPARE(page->strip(0)->keys(), QStringList{"A:123"});
        QCOMPARE(page->strip(1)->keys(), QStringList{"A1:23"});
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(highlighted(page), 1);
        hold(Qt::Key_Down);
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("A1:23"));
        QCOMPARE(highlighted(page), 1);
        QCOMPARE(page->strip(0)->selectedColumn(), -1);
    }

    // The focus-change console line names the first entry by its id alone: entries carry
    // encrypted addresses and clear keys.
    void consoleLineWritesOnlyTheId()
    {
        window();
        QJsonObject secret = channel(7);
        secret.insert("streaming_links", QJsonArray{QJsonObject{{"id", 1}, {"url", "ENCRYPTED-ADDRESS"},
                                                                {"drm_key", "CLEAR-KEY-SECRET"}, {"type", "drm"}}});
        captured.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tavlion.info=true"));
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        NewLiveTvDashboard *page = openPushed({{QStringLiteral("Secure"), group("news", {secret, channel(8)})},
                                               {QStringLiteral("Other"), group("news", {channel(9)})}});
        bool opened = page != nullptr;
        if (opened) {
            hold(Qt::Key_Down);
            hold(Qt::Key_Up);
            opened = QTest::qWaitFor([&] { return page->row(0)->hasFocus(); }, 5000);
        }
        qInstallMessageHandler(previous);
        QVERIFY(opened);
        QVERIFY(captured.contains(QStringLiteral("#oxoo 7")));
        for (const QString &line : std::as_const(captured)) {
            QVERIFY2(!line.contains("ENCRYPTED-ADDRESS") && !line.contains("CLEAR-KEY-SECRET"), qPrintable(line));
        }
    }

    // A refresh that shrinks the groups: the focus in a row that went moves to the last row left,
    // keys keep working, and nothing reads past the new groups.
    void shorterReply()
    {
        window();
        NewLiveTvDashboard *page = openTab(fiveGroups());
        QVERIFY(page);
        focusRowByKeys(4);
        hold(Qt::Key_Right);
        m_win->serveGroups({{QStringLiteral("News"), group("news", channels(70, 2))}});
        m_win->live().getLiveTvDashApi();
        QTRY_COMPARE(page->rowCount(), 1);
        QTRY_VERIFY(page->row(0)->hasFocus());
        for (int k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up})
            hold(k);
        QVERIFY(page->row(0)->hasFocus());
        // Up on the only row in the tab form goes nowhere and leaves no highlight.
        QCOMPARE(page->selectionKey(), QStringLiteral("News"));
        hold(Qt::Key_Return);
        QTRY_COMPARE(topName(*m_win), QStringLiteral("PlayerSelection"));
        hold(Qt::Key_Escape);
        QTRY_VERIFY(page->row(0)->hasFocus());

        m_win->serveGroups({});
        m_win->live().getLiveTvDashApi();
        QTRY_COMPARE(page->rowCount(), 0);
        QVERIFY(page->loadingLabel()->isVisible());
        QTRY_VERIFY(focusInside(m_dashboard));
    }

    void looks_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("tab %dx%d", size.width(), size.height()) << false << size;
            QTest::addRow("pushed %dx%d", size.width(), size.height()) << true << size;
        }
    }

    // What a member sees at two window widths w, read from what the page paints: the background
    // 0xFF262730; the current row's strip w / 6 high and the others w / 6.9 x 0.87; each row's
    // title at size 16 in white and its "See More >" pill at size 16, white on 0xFF262730, black
    // on the accent while the pointer selects it; the pushed form's header with "Live TV" centred
    // beside the back button, drawn in the accent with a grey chevron, 1.2 / 0.9 times as large
    // while it is selected; no header in the tab form.
    void looks()
    {
        QFETCH(bool, pushed);
        QFETCH(QSize, size);
        window(size);
        NewLiveTvDashboard *page = openForm(pushed, fiveGroups());
        QVERIFY(page);
        if (pushed)
            QTRY_VERIFY(page->row(0)->hasFocus());
        const qreal w = size.width();
        QCOMPARE(page->windowWidth(), w);
        const QColor accent(0xFE, 0xF1, 0x02);
        const QColor background(0x26, 0x27, 0x30);

        const PaintRecord painted = PaintRecord::of(page);
        const bool filled = painted.filledArea(background).contains(QRectF(1, 1, page->width() - 2, page->height() - 2));
        QVERIFY(filled);

        const int current = qRound(w / 6);
        const int other = qRound(w / 6.9 * 0.87);
        QTRY_COMPARE(page->row(0)->height(), current);
        QTRY_COMPARE(page->row(1)->height(), other);

        const QStringList titles{"Sports", "News", "Kids", "Music", "Docs"};
        for (int i = 0; i < 2; ++i) {
            auto *title = page->row(i)->parentWidget()->findChild<QLabel *>(QStringLiteral("rowTitle"));
            QVERIFY(title);
            const PaintedItem text = PaintRecord::of(title).text(titles.at(i));
            QVERIFY(!text.text.isEmpty());
            QCOMPARE(text.font.pixelSize(), 16);
            QCOMPARE(text.colour.rgba(), QColor(Qt::white).rgba());
            const PaintRecord pill = PaintRecord::of(page->pill(i));
            const PaintedItem label = pill.text(QStringLiteral("See More >"));
            QCOMPARE(label.font.pixelSize(), 16);
            QCOMPARE(label.colour.rgba(), QColor(Qt::white).rgba());
            QVERIFY(!pill.filled(background).isEmpty());
        }
        QTest::mouseMove(page->pill(0), page->pill(0)->rect().center());
        QTRY_COMPARE(page->selectionKey(), NewLiveTvDashboard::pillKey(QStringLiteral("Sports")));
        QTest::mouseMove(page->pill(1), page->pill(1)->rect().center());
        QTRY_COMPARE(page->selectionKey(), NewLiveTvDashboard::pillKey(QStringLiteral("News")));
        const PaintRecord lit = PaintRecord::of(page->pill(1));
        QCOMPARE(lit.text(QStringLiteral("See More >")).colour.rgba(), QColor(Qt::black).rgba());
        QVERIFY(!lit.filled(accent).isEmpty());

        QCOMPARE(page->header() != nullptr, pushed);
        if (!pushed)
            return;
        const auto [face, chevron] = backButtonLook(page->header());
        QCOMPARE(face.colour.rgba(), accent.rgba());
        const QColor grey = chevron.colour;
        QVERIFY2(qAbs(grey.red() - grey.blue()) < 16 && grey.red() > 64 && grey.red() < 192, qPrintable(grey.name()));
        const PaintRecord header = PaintRecord::of(page->header());
        const PaintedItem title = header.text(QStringLiteral("Live TV"));
        QVERIFY(!title.text.isEmpty());
        const int backRight = page->header()->backButton()->geometry().right();
        QVERIFY2(qAbs(title.rect.center().x() - (backRight + page->header()->width()) / 2.0) <= 3,
                 qPrintable(QString::number(title.rect.center().x())));
        page->header()->backButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(page->header()->backButton()->hasFocus());
        hold(Qt::Key_Shift); // a key released on the button selects it
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("backbtn"));
        const auto [litFace, litChevron] = backButtonLook(page->header());
        QCOMPARE(litFace.colour.rgba(), accent.rgba());
        QVERIFY2(qAbs(litFace.rect.width() / face.rect.width() - 1.2 / 0.9) < 0.01, qPrintable(QString::number(litFace.rect.width())));
        QCOMPARE(litFace.rect.center(), face.rect.center());
    }
};

TAVLION_TEST_MAIN(TestLiveDashboardAnswers)
#include "tst_live_dashboard_answers.moc"
