/*
 * Checks what the profile page draws and shows, using the shared ProfilePageFixture. Each case
 * first scripts the fake server's answers with f.server.on. It then opens the page, either alone
 * through openPage or beside a menu through besideMenu, and reads labels, widget properties or the
 * paint calls that PaintRecord records. The window is opened and closed around every case, while
 * activation is bound once before the first case and unbound after the last. Focus moves by
 * setFocus or by key presses through f.press, and later checks depend on those moves in order: for
 * example, the password button is selected before a Down reaches the Adult row.
 */
#include "profile_page_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include <QScrollArea>

using namespace proftest;

// What the profile page shows against the fake API: the rows and their fall-backs, the Adult row
// only with adult mode, the selected row drawn only while the page holds the focus, and the
// page's looks at two window sizes.
class TestProfilePageLooks : public QObject, protected ProfilePageFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { bindActivation(); }
    void cleanupTestCase() { unbindActivation(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // Each row gives the profile object the fake server returns and the expected email, name,
    // expiry and premium texts. It also says whether the premium text is green and whether the VIP
    // badge shows.
    void rowsAndFallbacks_data()
    {
        QTest::addColumn<QJsonValue>("profile"); // undefined: the request fails
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("premium");
        QTest::addColumn<bool>("green");
        QTest::addColumn<bool>("vip");

        // The premium text expected whenever premium_life is missing, zero or negative.
        const QString noPremium = QStringLiteral("Premium - 0 Day");
        QTest::newRow("no profile") << QJsonValue(QJsonValue::Undefined) << "Email" << "Username"
                                    << "Not premium user yet!" << noPremium << false << false;
        QTest::newRow("empty profile") << QJsonValue(QJsonObject()) << "Email" << "Username"
                                       << "Not premium user yet!" << noPremium << false << false;
        // Builds a full profile and lets the extra keys add to it or override it;
        // QJsonObject::insert replaces a key that is already there.
        const auto with = [](const QJsonObject &extra) {
            QJsonObject p{{"email", "a@b.example"}, {"name", "Aung"}, {"premium_expired_at", "2027-01-02 03:04:05"}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                p.insert(it.key(), it.value());
            return QJsonValue(p);
        };
        // The badge is expected for every nonzero is_vip tried, 0.5 included, and for neither 0
        // nor a missing key; is_vip never changes the premium text or its colour.
        QTest::newRow("is_vip 0") << with({{"is_vip", 0}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                  << noPremium << false << false;
        QTest::newRow("is_vip absent") << with({}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05" << noPremium
                                       << false << false;
        QTest::newRow("is_vip 1") << with({{"is_vip", 1}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                  << noPremium << false << true;
        QTest::newRow("is_vip 2") << with({{"is_vip", 2}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                  << noPremium << false << true;
        QTest::newRow("is_vip 0.5") << with({{"is_vip", 0.5}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                    << noPremium << false << true;
        // premium_life alone decides the premium text and its green: 1 and 45 give their day
        // counts in green, while 0 and -1 fall back to the zero-day text.
        QTest::newRow("premium_life 1") << with({{"premium_life", 1}}) << "a@b.example" << "Aung"
                                        << "2027-01-02 03:04:05" << "Premium - 1 Days" << true << false;
        QTest::newRow("premium_life 0") << with({{"premium_life", 0}}) << "a@b.example" << "Aung"
                                        << "2027-01-02 03:04:05" << noPremium << false << false;
        QTest::newRow("premium_life -1") << with({{"premium_life", -1}}) << "a@b.example" << "Aung"
                                         << "2027-01-02 03:04:05" << noPremium << false << false;
        QTest::newRow("premium_life 45") << with({{"premium_life", 45}}) << "a@b.example" << "Aung"
                                         << "2027-01-02 03:04:05" << "Premium - 45 Days" << true << false;
    }
    void rowsAndFallbacks()
    {
        QFETCH(QJsonValue, profile);
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, expiry);
        QFETCH(QString, premium);
        QFETCH(bool, green);
        QFETCH(bool, vip);
        // An undefined profile stands for a failed request: the server answers 500 and the page is
        // opened with openPage(false).
        const bool fails = profile.isUndefined();
        f.server.on("GET", kProfile, fails ? json({{"message", "down"}}, 500) : data(profile));
        openPage(!fails);
        if (fails) {
            // A failure raises an Error dialog with the profile message, and the rows beneath it
            // must still hold their fall-back texts.
            QTRY_COMPARE_WITH_TIMEOUT(f.dialogMessage(), QStringLiteral("Get profile error"), 15000);
            QCOMPARE(f.dialogTitle(), QStringLiteral("Error"));
        }
        QCOMPARE(m_page->field("emailField")->label(), email);
        QCOMPARE(m_page->field("nameField")->label(), name);
        QCOMPARE(m_page->field("expiryField")->label(), expiry);
        QCOMPARE(m_page->field("premiumField")->label(), premium);
        QCOMPARE(m_page->field("premiumField")->labelColor() == CustomSwitch::kGreen, green);
        QCOMPARE(m_page->vipBadge()->isVisible(), vip);
        // The focus is checked only when the profile loaded.
        if (!fails)
            QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        // The screenshot name comes from the data tag with spaces turned into underscores, e.g.
        // "is_vip 0.5" becomes profile_is_vip_0.5.
        Screenshot::save(f.window.get(), QStringLiteral("profile_%1").arg(QString::fromUtf8(QTest::currentDataTag())).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    void adultRowOnlyWithAdultMode_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<bool>("shown");
        // Among the values tried, only the JSON number 1 shows the row; 2, the text "1" and a
        // missing field all hide it.
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow("text 1") << QJsonValue("1") << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void adultRowOnlyWithAdultMode()
    {
        QFETCH(QJsonValue, status);
        QFETCH(bool, shown);
        f.server.on("GET", kAdult, adultStatus(status));
        openPage();
        QCOMPARE(m_page->adultBox()->isVisible(), shown);
        if (shown) {
            // A shown row starts with its switch reading Off in red.
            QCOMPARE(m_page->adultSwitch()->label(), QStringLiteral("Off"));
            QCOMPARE(m_page->adultSwitch()->labelColor(), CustomSwitch::kRed);
        }
    }

    // The selected row is drawn selected only while the page holds the focus: with the focus
    // back on the side menu the menu is the one highlight; coming back shows the same row.
    void selectedRowOnlyWhileThePageHasTheFocus()
    {
        // besideMenu pairs the page with a menu. updateFocusEnter with ONLYENTER, as Select on the
        // menu sends it, hands the focus to the payment-history entry.
        auto *page = new ProfileScreen(*f.stores);
        m_page = page;
        MenuAndPage pair = besideMenu(page);
        f.push(pair.entry);
        QTRY_VERIFY_WITH_TIMEOUT(f.settled() && f.app().profileData().has_value(), 15000);
        f.app().updateFocusEnter(FocusSelectType::ONLYENTER);
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        auto *payment = static_cast<ProfileField *>(m_page->paymentEntry());
        QTRY_VERIFY(payment->isFramed());
        // Moving the focus to the menu must drop the entry's frame while the selection key stays
        // on payment, so coming back frames the same row again.
        pair.menu->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(pair.menu->hasFocus());
        QTRY_VERIFY(!payment->isFramed());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("payment"));
        payment->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(payment->isFramed());
    }

    // The Adult row is drawn at its full size while selected and at 0.9 otherwise: its frame,
    // label and switch shrink together about the row's centre.
    void adultRowScale_data()
    {
        QTest::addColumn<QString>("from");  // where the focus comes from
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("focus"); // where it is afterwards
        // Down from the password button selects the row and draws it at 1.0; Up from the row
        // leaves it unselected at 0.9.
        QTest::newRow("Down from the password button") << "changePasswordButton" << int(Qt::Key_Down) << true << "adultBox";
        QTest::newRow("Up from the row") << "adultBox" << int(Qt::Key_Up) << false << "changePasswordButton";
    }
    void adultRowScale()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, selected);
        QFETCH(QString, focus);
        openPage();
        QWidget *row = m_page->findChild<QWidget *>(QStringLiteral("adultRow"));
        QVERIFY(row && row->isVisible());
        // The page opens with the row unselected.
        QCOMPARE(row->property("drawScale").toReal(), 0.9);
        // The switch width while unselected, at 0.9, which is later divided by 0.9 to get its
        // full-size width.
        const int plainSwitch = m_page->adultSwitch()->switchRect().width();
        QWidget *start = from == QLatin1String("adultBox") ? static_cast<QWidget *>(m_page->adultBox())
                                                           : m_page->passwordButton();
        // In the Up case the row is first reached by a real Down from the password button, before
        // the focus is set on it directly and Up is pressed.
        if (from == QLatin1String("adultBox")) {
            m_page->passwordButton()->setFocus(Qt::OtherFocusReason);
            f.press(Qt::Key_Down);
        }
        start->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(start->hasFocus());
        f.press(key);
        QTRY_COMPARE(focusName(), focus);
        QCOMPARE(m_page->selectionKey() == QLatin1String("lugyi"), selected);

        const qreal scale = selected ? 1.0 : 0.9;
        QCOMPARE(row->property("drawScale").toReal(), scale);
        const QRectF frame = row->property("frameRect").toRectF();
        // The full frame is the row's rect inset by one pixel on each side, and scaling keeps its
        // centre. For example, a 400 x 60 row gives a 398 x 58 frame, drawn 358.2 x 52.2 at 0.9,
        // which qRound makes 358 x 52.
        const QRectF full = QRectF(row->rect()).adjusted(1, 1, -1, -1);
        QCOMPARE(qRound(frame.width()), qRound(full.width() * scale));
        QCOMPARE(qRound(frame.height()), qRound(full.height() * scale));
        QCOMPARE(frame.center(), full.center());
        // The switch and the label are drawn inside the frame, at its scale.
        QCOMPARE(m_page->adultSwitch()->scale(), scale);
        // For example, a plain width of 45 gives 50 at full scale and 45 again at 0.9.
        QCOMPARE(m_page->adultSwitch()->switchRect().width(), qRound(plainSwitch / 0.9 * scale));
        const QRect switchBox(m_page->adultSwitch()->mapTo(row, QPoint(0, 0)), m_page->adultSwitch()->size());
        QVERIFY(frame.contains(QRectF(switchBox)));
        auto *label = row->findChild<QWidget *>(QStringLiteral("adultLabel"));
        // The label's pixel size scales from 17: it is 17 when selected and qRound(15.3) = 15
        // otherwise.
        QCOMPARE(label->font().pixelSize(), qRound(17 * scale));
        if (selected)
            Screenshot::save(f.window.get(), QStringLiteral("profile_adult_row_selected"));
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("besideMenu");
        // Four rows: each size alone and each beside the menu, tagged e.g. "900x600" and "beside
        // the side menu 900x600".
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("%dx%d", size.width(), size.height()) << size << false;
            QTest::addRow("beside the side menu %dx%d", size.width(), size.height()) << size << true;
        }
    }

    // What a member sees at two window sizes w x h, alone and beside the side menu, read from what
    // the page paints: the page 0xFF262730 under the 0xFF37393F wave that meets the sides at 0.9 h and reaches down to
    // 0.95 h in the middle; the read-only rows inset by 0.2 w on each side; "VIP" in black on the
    // accent; "Payment history" in the accent, underlined, framed in the accent while selected;
    // the password button framed in the accent with white text and 1.2 / 0.9 times as large
    // while selected, faded otherwise; the Adult row 0.45 w wide, framed in the accent while
    // selected, its switch reading "Off" in red.
    void looks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, besideMenu);
        f.window->resize(size);
        if (besideMenu) {
            // Beside the menu, the case waits for the profile and for exactly one adult-mode
            // request before Select on the menu gives the page the focus.
            m_page = new ProfileScreen(*f.stores);
            f.push(proftest::besideMenu(m_page).entry);
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(f.server.count("GET", kAdult) == 1 && f.settled(), 15000);
            f.app().updateFocusEnter(FocusSelectType::ONLYENTER); // Select on the side menu
        } else {
            openPage();
        }
        // The resize is confirmed before measuring. w is the window width, while pw and h are the
        // page's own size, and pw is narrower than w only beside the menu.
        QTRY_COMPARE(f.window->size(), size);
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        const qreal w = size.width();
        const qreal pw = m_page->width();
        const qreal h = m_page->height();
        QCOMPARE(pw < w, besideMenu);
        const QColor accent(0xFE, 0xF1, 0x02);

        PaintRecord page = PaintRecord::of(m_page);
        // The background fill must cover the whole page, one pixel in from each edge.
        const bool background = page.filledArea(QColor(0x26, 0x27, 0x30)).contains(QRectF(1, 1, pw - 2, h - 2));
        QVERIFY(background);
        const QList<PaintedItem> waves = page.filled(QColor(0x37, 0x39, 0x3F));
        QVERIFY(!waves.isEmpty());
        // The first wave fill spans the page's width and reaches 0.95 h, within one pixel; e.g.
        // alone at 1280x720 its bottom sits near 684.
        QVERIFY2(nearRect(waves.first().rect, QRectF(0, 0, pw, h * 0.95), 1),
                 qPrintable(QStringLiteral("%1 %2").arg(waves.first().rect.width()).arg(waves.first().rect.bottom())));

        // The insets are measured in window width w but taken from the page width pw. For example,
        // alone at 900 wide each row is 900 - 360 = 540 wide.
        for (const char *name : {"emailField", "nameField", "expiryField", "premiumField", "paymentHistoryEntry"}) {
            ProfileField *row = m_page->field(QString::fromLatin1(name));
            // 0.2 w in from each side of the page, in the middle of what the scroll view shows
            // (its thin bar aside).
            QVERIFY2(qAbs(row->width() - (pw - w * 0.4)) <= 1, qPrintable(QStringLiteral("%1 %2 wide").arg(QLatin1String(name)).arg(row->width())));
            const int shown = m_page->scrollArea()->viewport()->width();
            // The viewport may be up to 6 pixels narrower than the page, and each row must be
            // centred in it within a pixel.
            QVERIFY(shown >= pw - 6);
            const int left = row->mapTo(m_page->scrollArea()->viewport(), QPoint(0, 0)).x();
            QVERIFY2(qAbs(left - (shown - row->width()) / 2.0) <= 1, qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(left)));
        }

        const PaintRecord vip = PaintRecord::of(m_page->vipBadge());
        QCOMPARE(vip.text(QStringLiteral("VIP")).colour.rgba(), QColor(Qt::black).rgba());
        QVERIFY(!vip.filled(accent).isEmpty());

        const PaintRecord payment = PaintRecord::of(m_page->paymentEntry());
        const PaintedItem link = payment.text(QStringLiteral("Payment history"));
        QCOMPARE(link.colour.rgba(), accent.rgba());
        QVERIFY(link.font.underline());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("payment"));
        QVERIFY(!payment.outlined(accent).isEmpty());

        // Returns the password button's first frame outlined in the given colour, together with
        // its text colour; an empty rect means no such frame was painted, which the isValid checks
        // catch.
        const auto passwordBox = [this](const QColor &ink) {
            const PaintRecord painted = PaintRecord::of(m_page->passwordButton());
            const QList<PaintedItem> frames = painted.outlined(ink);
            const PaintedItem text = painted.text(QStringLiteral("Change Password"));
            return qMakePair(frames.isEmpty() ? QRectF() : frames.first().rect, text.colour);
        };
        // Unselected, the frame and the text are both white at alpha 150.
        const QColor faded(255, 255, 255, 150);
        const auto [plainBox, plainInk] = passwordBox(faded);
        QVERIFY(plainBox.isValid());
        QCOMPARE(plainInk.rgba(), faded.rgba());

        // Down moves the selection to the password button, and the payment entry must lose its
        // accent frame.
        f.press(Qt::Key_Down);
        QTRY_COMPARE(focusName(), QStringLiteral("changePasswordButton"));
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("changePwd"));
        QVERIFY(PaintRecord::of(m_page->paymentEntry()).outlined(accent).isEmpty());
        const auto [selectedBox, selectedInk] = passwordBox(accent);
        QVERIFY(selectedBox.isValid());
        QCOMPARE(selectedInk.rgba(), QColor(Qt::white).rgba());
        // Selected, the frame grows by 1.2 / 0.9, about 1.333, around the same centre; e.g. 90
        // wide becomes 120.
        QVERIFY(qAbs(selectedBox.width() / plainBox.width() - 1.2 / 0.9) < 0.01);
        QVERIFY(qAbs(selectedBox.height() / plainBox.height() - 1.2 / 0.9) < 0.01);
        QCOMPARE(selectedBox.center(), plainBox.center());

        QWidget *adult = m_page->adultBox();
        QTRY_VERIFY(adult->isVisible());
        // The Adult row's width comes from the window width, not the page's, even beside the menu:
        // e.g. 0.45 x 1280 = 576 at the larger size.
        QVERIFY(qAbs(adult->width() - w * 0.45) <= 1);
        // Unselected, the Adult row has no accent frame; the next Down selects it and the frame
        // must appear.
        QVERIFY(PaintRecord::of(adult).outlined(accent).isEmpty());
        const PaintRecord off = PaintRecord::of(m_page->adultSwitch());
        QCOMPARE(off.text(QStringLiteral("Off")).colour.rgba(), QColor(0xF4, 0x43, 0x36).rgba());
        QVERIFY(PaintRecord::of(m_page).hasText(QStringLiteral("Adult")));
        f.press(Qt::Key_Down);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("lugyi"));
        QVERIFY(!PaintRecord::of(adult).outlined(accent).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestProfilePageLooks)
#include "tst_profile_page_looks.moc"
