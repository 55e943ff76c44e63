// The player screen as a member uses it: real clips over local HTTPS, the watch reports at the
// fake API, the resume prompt driven with keys and clicks, positions in a real preference file.
// Resuming where a member left a title is tst_player_screen_resume.cpp.
#include "test_main.h"

#include "player_screen_helpers.h"

using namespace playerscreen;

class TestPlayerScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensPlayingWithTheFocusInside()
    {
        PlayerAppFixture f;
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QCOMPARE(o.screen->objectName(), QStringLiteral("PlayerScreen"));
        QTRY_VERIFY(focusInside(o.screen));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->playing(), kPlayerWait);
        QVERIFY(o.screen->findChild<VideoView *>(QStringLiteral("VideoView")));
        QVERIFY(o.screen->isContain());
        // The fit button of either control set toggles between the two.
        o.screen->changeBoxFit(o.screen->isContain());
        QVERIFY(!o.screen->isContain());
        QCOMPARE(o.screen->videoView()->fit(), VideoView::Fit::Fill);
        o.screen->changeBoxFit(o.screen->isContain());
        QVERIFY(o.screen->isContain());
    }

    void reportsOnceByKind_data()
    {
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path"); // empty: no report at all

        QTest::newRow("movie") << false << QStringLiteral("movies") << QStringLiteral("/api/watch/movies");
        QTest::newRow("episode") << false << QStringLiteral("series") << QStringLiteral("/api/watch/tv-shows");
        QTest::newRow("live") << true << QStringLiteral("live") << QString();
        QTest::newRow("live whatever the kind") << true << QStringLiteral("movies") << QString();
    }

    void reportsOnceByKind()
    {
        QFETCH(bool, isLive);
        QFETCH(QString, kind);
        QFETCH(QString, path);

        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        Opened o = openPlayer(f, url, isLive, kind);
        MpvPlayer *player = o.screen->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);

        if (path.isEmpty()) {
            QTest::qWait(1000);
            QCOMPARE(reports(f), 0);
            QCOMPARE(o.checked->count(), 0); // no resume check either
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.media.server.count("POST", path), 1, kPlayerWait);
            const QJsonObject body = QJsonDocument::fromJson(f.media.server.requests("POST", path).first().body).object();
            QCOMPARE(body.value(QStringLiteral("stream_id")).toString(), QStringLiteral("71"));
        }

        // Pausing, playing again and seeking never repeat it.
        player->pause();
        QTRY_VERIFY_WITH_TIMEOUT(!player->playing(), kPlayerWait);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);
        bool sought = false;
        player->seek(20000, [&](bool) { sought = true; });
        QTRY_VERIFY_WITH_TIMEOUT(sought, kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), kPlayerWait);
        QTest::qWait(500);
        QCOMPARE(reports(f), path.isEmpty() ? 0 : 1);
        QVERIFY(!o.screen->resumePrompt());

        // A live stream stores nothing, whatever happens to the window.
        f.window->resize(1000, 650);
        closeScreen(f, o.screen);
        QCOMPARE(storedPosition(f, url) >= 0, !isLive);
    }

    void watermarkOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("showLogo");
        QTest::newRow("shown") << true;
        QTest::newRow("not shown") << false;
    }

    void watermarkOnlyWhenAsked()
    {
        QFETCH(bool, showLogo);
        PlayerAppFixture f;
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")), true, QStringLiteral("live"), showLogo);
        auto *watermark = o.screen->findChild<PlayerWatermark *>(QStringLiteral("watermark"));
        QCOMPARE(watermark != nullptr, showLogo);
        if (!showLogo)
            return;
        QCOMPARE(watermark->text(), QStringLiteral("tavlion.example"));
        QTRY_VERIFY(watermark->isVisible());
        const QRect r = watermark->geometry();
        QCOMPARE(r.top(), int(o.screen->height() * 0.03));
        QCOMPARE(o.screen->width() - r.right() - 1, 20);
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QTest::qWait(300);
        Screenshot::save(f.window.get(), QStringLiteral("player_playing_with_watermark"));
    }

    // Players opened one after the other while a control of the page below holds the focus (a
    // link chooser's row): covering that page hands the focus along the chain, and it must land
    // on the controls, not on the back button beneath the picture. Space then pauses.
    void openedFromAFocusedControlTakesTheKeys()
    {
        PlayerAppFixture f;
        QWidget *below = f.navigator->top();
        auto *row = new QPushButton(QStringLiteral("Server 1"), below);
        row->setObjectName(QStringLiteral("chooserRow"));
        row->show();
        row->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(row->hasFocus());
        // The second player is the one that met it: the first leaves the chain reordered.
        Opened first = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QTRY_VERIFY_WITH_TIMEOUT(first.screen->player()->playing(), kPlayerWait);
        QTest::keyClick(first.screen->window()->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(first.screen.isNull());
        QTRY_VERIFY(row->hasFocus());
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->player()->playing(), kPlayerWait);
        QWidget *focus = o.screen->window()->focusWidget();
        QVERIFY(focus);
        QVERIFY2(o.screen->videoView()->isAncestorOf(focus) || focus == o.screen->videoView(),
                 qPrintable(focus->objectName()));
        QTest::keyClick(focus, Qt::Key_Space);
        QTRY_VERIFY(!o.screen->player()->playing());
        QCOMPARE(f.navigator->top(), static_cast<QWidget *>(o.screen.data()));
    }

    // Leaving the player ends libmpv with it, not later with the page below: its threads and its
    // picture's resources go as the screen does.
    void leavingEndsThePlayerAndItsThreads_data()
    {
        QTest::addColumn<bool>("byEscape"); // else the screen's own back button
        QTest::newRow("Escape") << true;
        QTest::newRow("back button") << false;
    }

    void leavingEndsThePlayerAndItsThreads()
    {
        QFETCH(bool, byEscape);
        PlayerAppFixture f;
        QWidget *below = f.navigator->top();
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")));
        QTRY_VERIFY(focusInside(o.screen));
        QTRY_VERIFY_WITH_TIMEOUT(o.screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QPointer<MpvPlayer> player = o.screen->player();
        QPointer<VideoView> view = o.screen->videoView();
        QVERIFY(!mpvThreads().isEmpty());

        if (byEscape) {
            QTest::keyClick(o.screen->window()->focusWidget(), Qt::Key_Escape);
        } else {
            auto *back = o.screen->findChild<QAbstractButton *>(QStringLiteral("playerBackButton"));
            QVERIFY(back);
            QTest::mouseClick(back, Qt::LeftButton);
        }
        QTRY_VERIFY(o.screen.isNull());
        QVERIFY(player.isNull());
        QVERIFY(view.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(mpvThreads(), QStringList(), kPlayerWait);
        // libmpv stays for a later play from the page below; once the member goes home, it and
        // its libraries leave the process. A picture drawn in software never brought in a GL
        // driver.
        // The count drops once mpv_terminate_destroy() has returned on the thread that ran it,
        // a moment after libmpv's own threads ended.
        QTRY_COMPARE_WITH_TIMEOUT(MpvLibrary::livePlayers(), 0, kPlayerWait);
        QVERIFY(libraryMapped("/libmpv.so"));
        MpvLibrary::closeWhenUnused();
        QTRY_VERIFY_WITH_TIMEOUT(!libraryMapped("/libmpv.so"), kPlayerWait);
        QVERIFY(!libraryMapped("/libavcodec.so"));
        if (VideoView::defaultRenderer() == VideoView::Renderer::Software)
            QVERIFY(!libraryMapped("_dri.so") && !libraryMapped("/libLLVM"));
        // The page below is the top again and holds the focus.
        QCOMPARE(f.navigator->top(), below);
        QTRY_VERIFY(focusInside(below));
    }

    void unplayableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("byEscape"); // else the screen's own back button
        QTest::newRow("a file, left by Escape") << QStringLiteral("file:///etc/hostname") << true;
        QTest::newRow("a file, left by the back button") << QStringLiteral("file:///etc/hostname") << false;
        QTest::newRow("missing on the server, left by Escape") << QStringLiteral("%1/media/absent.mp4") << true;
        QTest::newRow("missing on the server, left by the back button") << QStringLiteral("%1/media/absent.mp4")
                                                                         << false;
    }

    // Nothing plays: no report, no endless spinner, and the screen can still be left.
    void unplayableAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, byEscape);
        PlayerAppFixture f;
        if (address.contains(QLatin1String("%1")))
            address = address.arg(f.media.server.origin());
        // A window taller than wide leaves the screen's own back button uncovered.
        f.window->resize(600, 900);
        Opened o = openPlayer(f, address);
        QTRY_VERIFY(focusInside(o.screen));
        QTRY_VERIFY_WITH_TIMEOUT(!o.screen->player()->buffering(), kPlayerWait);
        QTest::qWait(800);
        QVERIFY(!o.screen->player()->buffering());
        QCOMPARE(reports(f), 0);
        QCOMPARE(o.checked->count(), 0);

        auto *back = o.screen->findChild<QAbstractButton *>(QStringLiteral("playerBackButton"));
        QVERIFY(back);
        QTRY_VERIFY(back->isVisible());
        QVERIFY(!o.screen->videoView()->geometry().intersects(back->geometry()));
        if (byEscape)
            QTest::keyClick(o.screen->window()->focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(o.screen.isNull());
    }

    void layers_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("600x900, taller than wide") << QSize(600, 900);
    }

    // The layers of the screen: the round back button 50 x 50 at the top right, 16 from the
    // edges; the picture as wide as the window and as high as it is wide, bounded by the
    // window and centred; the watermark 3 % of the height from the top and 20 from the right;
    // subtitles white at 32 on 0xAA000000 with 16 on either side.
    void layers()
    {
        QFETCH(QSize, size);
        PlayerAppFixture f;
        f.window->resize(size);
        QTRY_COMPARE(f.window->size(), size);
        Opened o = openPlayer(f, f.media.url(QStringLiteral("feature")), true, QStringLiteral("live"), true);
        QTRY_COMPARE(o.screen->size(), size);
        const int w = size.width();
        const int h = size.height();
        auto *back = o.screen->findChild<QAbstractButton *>(QStringLiteral("playerBackButton"));
        QVERIFY(back);
        QTRY_COMPARE(back->geometry(), QRect(w - 16 - 50, 16, 50, 50));
        const int side = qMin(w, h);
        QTRY_COMPARE(o.screen->videoView()->geometry(), QRect(0, (h - side) / 2, w, side));
        auto *watermark = o.screen->findChild<PlayerWatermark *>(QStringLiteral("watermark"));
        QVERIFY(watermark);
        QTRY_COMPARE(watermark->geometry().top(), int(h * 0.03));
        QCOMPARE(w - watermark->geometry().right() - 1, 20);
        const VideoView::SubtitleStyle style = o.screen->videoView()->subtitleStyle();
        QCOMPARE(style.color, QColor(Qt::white));
        QCOMPARE(style.fontSize, 32.0);
        QVERIFY(!style.bold);
        QCOMPARE(style.background.rgba(), 0xAA000000u);
        QCOMPARE(style.padding.left(), 16);
        QCOMPARE(style.padding.top(), 0);
        QCOMPARE(style.padding.right(), 16);
        closeScreen(f, o.screen);
    }

    void sendsTheLinksHeaders_data()
    {
        QTest::addColumn<QVariant>("referer");   // invalid: none given
        QTest::addColumn<QVariant>("userAgent"); // invalid: none given
        QTest::newRow("referer and user agent")
            << QVariant(QStringLiteral("https://watch.tavlion.example/live/7"))
            << QVariant(QStringLiteral("TavlionBox/2.1 (Linux; desk)"));
        QTest::newRow("user agent alone") << QVariant() << QVariant(QStringLiteral("StreamDesk/5"));
        QTest::newRow("referer alone") << QVariant(QStringLiteral("https://ref.tavlion.example/")) << QVariant();
        QTest::newRow("an empty referer is still sent") << QVariant(QString()) << QVariant();
        QTest::newRow("neither") << QVariant() << QVariant();
    }

    // The live channel page hands the link's referer and user agent on; every request for the
    // media carries them as its "Referer" and "User-Agent" headers.
    void sendsTheLinksHeaders()
    {
        QFETCH(QVariant, referer);
        QFETCH(QVariant, userAgent);
        const std::optional<QString> ref = referer.isValid() ? std::optional<QString>(referer.toString()) : std::nullopt;
        const std::optional<QString> agent = userAgent.isValid() ? std::optional<QString>(userAgent.toString()) : std::nullopt;

        PlayerAppFixture f;
        const QString url = f.media.url(QStringLiteral("feature"));
        QPointer<PlayerScreen> screen = new PlayerScreen(*f.stores, url, QString(), true, ref, agent, false,
                                                         QStringLiteral("live"));
        f.navigator->push(screen);
        QCoreApplication::processEvents();
        f.window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->playing(), kPlayerWait);

        const QList<RecordedRequest> media = f.media.server.requests("GET", QStringLiteral("/media/feature.mp4"));
        QVERIFY(!media.isEmpty());
        for (const RecordedRequest &r : media) {
            QCOMPARE(r.hasHeader("Referer"), ref.has_value());
            if (ref)
                QCOMPARE(QString::fromUtf8(r.header("Referer")), *ref);
            if (agent)
                QCOMPARE(QString::fromUtf8(r.header("User-Agent")), *agent);
            else
                QVERIFY2(!r.header("User-Agent").startsWith("TavlionBox") && !r.header("User-Agent").startsWith("StreamDesk"),
                         r.header("User-Agent").constData());
        }
        closeScreen(f, screen);
    }
};

TAVLION_TEST_MAIN(TestPlayerScreen)
#include "tst_player_screen.moc"
