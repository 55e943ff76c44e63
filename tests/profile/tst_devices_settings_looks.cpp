#include "devices_settings_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include "utils/app_colors.h"

#include <QLabel>
#include <QScrollArea>
#include <QRegularExpression>

using namespace proftest;

// What the settings page and the logged-in devices page show against the fake API: a device's
// kind, icon and login date, the settings page's footer, and both pages' looks at two window
// sizes.
class TestDevicesSettingsLooks : public QObject, protected DevicesSettingsFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void kindTitleAndIcon_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        using I = DevicesList::DeviceIcon;
        QTest::newRow("android_tv") << "android_tv" << "Android tv" << int(I::Television);
        QTest::newRow("android") << "android" << "Android" << int(I::AndroidPhone);
        QTest::newRow("ios") << "ios" << "Ios" << int(I::IPhone);
        QTest::newRow("mac") << "mac" << "Mac" << int(I::MacLaptop);
        QTest::newRow("window") << "window" << "Window" << int(I::WindowsDesktop);
        QTest::newRow("empty") << "" << "" << int(I::WindowsDesktop);
        QTest::newRow("two kinds") << "android,ios" << "Android, Ios" << int(I::WindowsDesktop);
        QTest::newRow("two kinds with a blank") << "android, ios" << "Android,  ios" << int(I::WindowsDesktop);
        QTest::newRow("upper case kept") << "ANDROID_TV" << "ANDROID TV" << int(I::WindowsDesktop);
        QTest::newRow("empty parts") << ",mac," << ", Mac, " << int(I::WindowsDesktop);
    }
    void kindTitleAndIcon()
    {
        QFETCH(QString, os);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QCOMPARE(DevicesList::formatText(os), title);
        QCOMPARE(int(DevicesList::getIcon(os)), icon);
    }

    void loginDates_data()
    {
        QTest::addColumn<QVariant>("lastLogin"); // invalid: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time") << QVariant("2025-03-05 10:20:30") << "05-Mar-2025";
        QTest::newRow("ISO with zone") << QVariant("2024-11-05T08:00:00Z") << "05-Nov-2024";
        QTest::newRow("date only") << QVariant("2026-01-31") << "31-Jan-2026";
        QTest::newRow("absent") << QVariant() << "";
        QTest::newRow("not a date") << QVariant("last tuesday") << "last tuesday";
        QTest::newRow("impossible date") << QVariant("2025-02-30 10:00:00") << "2025-02-30 10:00:00";
        QTest::newRow("empty") << QVariant("") << "";
    }
    void loginDates()
    {
        QFETCH(QVariant, lastLogin);
        QFETCH(QString, shown);
        const std::optional<QString> value = lastLogin.isValid() ? std::optional<QString>(lastLogin.toString())
                                                                  : std::nullopt;
        QCOMPARE(DevicesList::loginDateText(value), shown);
    }

    void footer()
    {
        SettingWidget *page = openSettings();
        const auto text = [page](const char *name) { return page->findChild<QLabel *>(name)->text(); };
        QCOMPARE(text("footerName"), QStringLiteral("TL App for Window"));
        QCOMPARE(text("footerVersion"), QStringLiteral("App version (%1)").arg(BuildSettings::defaults().appVersion));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(BuildSettings::defaults().appVersion).hasMatch());
        QCOMPARE(text("footerRights"), BuildSettings::current().rightsLine);
        QVERIFY(!BuildSettings::current().rightsLine.isEmpty());
        QCOMPARE(text("footerReserved"), QStringLiteral("All right reserved"));
        // The footer and the empty stop after it take the highlight off the rows; the footer is
        // framed in the accent colour instead, so the focus is always drawn.
        auto *footer = page->findChild<QWidget *>("settingFooter");
        const auto framed = [footer] {
            const QImage image = footer->grab().toImage();
            int accent = 0;
            for (int x = 0; x < image.width(); ++x)
                accent += QColor(image.pixel(x, image.height() / 2)) == AppColors::accent;
            return accent > 0;
        };
        QVERIFY(!framed());
        const QSize size = footer->size();
        page->findChild<QWidget *>("logoutRow")->parentWidget()->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Down);
        QTRY_VERIFY(footer->hasFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("nnn"));
        QVERIFY(!page->findChild<SettingRow *>("logoutRow")->isSelected());
        QVERIFY(framed());
        QCOMPARE(footer->size(), size);
        page->findChild<QWidget *>("settingEndStop")->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Down);
        QCOMPARE(page->selectionKey(), QStringLiteral("nnn"));
        QVERIFY(!page->watchRow()->isSelected());
        QVERIFY(framed());
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Up);
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("loggOut"));
        QVERIFY(!framed());
    }

    void settingsLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("besideMenu");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("%dx%d", size.width(), size.height()) << size << false;
            QTest::addRow("beside the side menu %dx%d", size.width(), size.height()) << size << true;
        }
    }

    // What a member sees on the settings page at two window widths w, alone and beside the side
    // menu, read from what it paints:
    // the page 0xFF37393F; the rows "Watch", "Login Devices" and "Logout" in boxes 0.8 w wide,
    // the highlighted one at full size and framed in the accent, the others at 0.9; the Watch
    // switch reading "On" in green while nothing is stored; the footer lines centred; no back
    // control.
    void settingsLooks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, besideMenu);
        f.window->resize(size);
        SettingWidget *page = nullptr;
        if (besideMenu) {
            page = new SettingWidget(*f.stores, false);
            f.push(proftest::besideMenu(page).entry);
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value() && f.settled(), 15000);
            f.app().updateFocusEnter(FocusSelectType::ONLYENTER); // Select on the side menu
        } else {
            page = openSettings();
        }
        QTRY_COMPARE(f.window->size(), size);
        QTRY_COMPARE(focusName(), QStringLiteral("watchRow"));
        QTRY_VERIFY(page->devicesRow()->isVisible());
        const qreal w = size.width();
        const qreal pw = page->width();
        QCOMPARE(pw < w, besideMenu);
        const QColor accent(0xFE, 0xF1, 0x02);

        const PaintRecord painted = PaintRecord::of(page);
        const bool background = painted.filledArea(QColor(0x37, 0x39, 0x3F)).contains(QRectF(1, 1, pw - 2, page->height() - 2));
        QVERIFY(background);
        QVERIFY(!page->findChild<QAbstractButton *>(QStringLiteral("backButton")));

        const struct { SettingRow *row; QString text; bool selected; } rows[] = {
            {page->watchRow(), QStringLiteral("Watch"), true},
            {page->devicesRow(), QStringLiteral("Login Devices"), false},
            {page->logoutRow(), QStringLiteral("Logout"), false},
        };
        for (const auto &[row, text, selected] : rows) {
            const PaintRecord r = PaintRecord::of(row);
            QVERIFY2(r.hasText(text), qPrintable(r.allTexts().join(QLatin1Char(','))));
            const QList<PaintedItem> boxes = r.filled(QColor(0x26, 0x27, 0x30));
            QVERIFY(!boxes.isEmpty());
            const qreal scale = selected ? 1.0 : 0.9;
            QVERIFY2(qAbs(boxes.first().rect.width() - w * 0.8 * scale) <= 2.5,
                     qPrintable(QStringLiteral("%1: %2").arg(text).arg(boxes.first().rect.width())));
            QCOMPARE(!r.outlined(accent).isEmpty(), selected);
        }
        const PaintRecord watchSwitch = PaintRecord::of(page->watchSwitch());
        QCOMPARE(watchSwitch.text(QStringLiteral("On")).colour.rgba(), QColor(0x4C, 0xAF, 0x50).rgba());

        for (const char *line : {"footerName", "footerVersion", "footerRights", "footerReserved"}) {
            auto *label = page->findChild<QLabel *>(QString::fromLatin1(line));
            QVERIFY2(label && label->isVisible(), line);
            const PaintedItem text = PaintRecord::of(label).text(label->text());
            QVERIFY2(!text.text.isEmpty(), line);
            const qreal centre = label->mapTo(page, text.rect.center().toPoint()).x();
            QVERIFY2(qAbs(centre - pw / 2) <= 3, qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(line)).arg(centre)));
        }
    }

    void devicesLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // What a member sees on the devices page at two window sizes w x h: the 0xFF37393F wave
    // meeting the sides at 0.8 h and reaching 0.9 h in the middle; the back button a circle of
    // the accent with a 0xFF1F2022 chevron at 1.2 while highlighted, of 0xFF262730 with a white
    // one at 0.9 otherwise; the devices picture and "Login Devices"; the list 0.8 w wide of white
    // cards, the highlighted one glowing in the accent, each with "Last login :" and a red
    // "Logout this device".
    void devicesLooks()
    {
        QFETCH(QSize, size);
        f.window->resize(size);
        DevicesList *page = openDevices();
        QTRY_COMPARE(page->size(), size);
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
        const qreal w = size.width();
        const qreal h = size.height();
        const QColor accent(0xFE, 0xF1, 0x02);

        const PaintRecord painted = PaintRecord::of(page);
        const QList<PaintedItem> waves = painted.filled(QColor(0x37, 0x39, 0x3F));
        QVERIFY(!waves.isEmpty());
        QVERIFY2(nearRect(waves.first().rect, QRectF(0, 0, w, h * 0.9), 1), qPrintable(QString::number(waves.first().rect.bottom())));
        QVERIFY(painted.hasText(QStringLiteral("Login Devices")));
        QVERIFY(!painted.where([](const PaintedItem &i) { return i.kind == PaintedItem::Picture; }).isEmpty());

        const auto backLook = [page]() {
            const PaintRecord r = PaintRecord::of(page->backButton());
            const QList<PaintedItem> shapes = r.ofKind(PaintedItem::Shape);
            const QList<PaintedItem> texts = r.ofKind(PaintedItem::Text);
            return qMakePair(shapes.value(0), texts.value(0));
        };
        f.press(Qt::Key_Shift); // a key released on the button highlights it
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("backbtn"));
        const auto [lit, litIcon] = backLook();
        QCOMPARE(lit.colour.rgba(), accent.rgba());
        QCOMPARE(litIcon.colour.rgba(), QColor(0x1F, 0x20, 0x22).rgba());
        f.press(Qt::Key_Down);
        QTRY_VERIFY(page->rowBox(0)->containsFocus());
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("0"));
        const auto [plain, plainIcon] = backLook();
        QCOMPARE(plain.colour.rgba(), QColor(0x26, 0x27, 0x30).rgba());
        QCOMPARE(plainIcon.colour.rgba(), QColor(Qt::white).rgba());
        QVERIFY2(qAbs(lit.rect.width() / plain.rect.width() - 1.2 / 0.9) < 0.01, qPrintable(QString::number(lit.rect.width())));

        QCOMPARE(page->cards().size(), 3);
        auto *list = page->findChild<QScrollArea *>();
        QVERIFY(list);
        QCOMPARE(list->width(), qRound(w * 0.8));
        for (DeviceCard *card : page->cards()) {
            QVERIFY(list->isAncestorOf(card));
            const PaintRecord r = PaintRecord::of(card);
            QVERIFY(!r.filled(QColor(Qt::white)).isEmpty());
            QCOMPARE(card->isGlowing(), card->index() == 0);
            const bool glow = !r.where([&accent](const PaintedItem &i) {
                                    return i.outline.isValid() && i.outline.rgb() == accent.rgb();
                                }).isEmpty();
            QCOMPARE(glow, card->index() == 0);
            QVERIFY(r.hasText(QStringLiteral("Last login :")));
            const PaintedItem logout = r.text(QStringLiteral("Logout this device"));
            QVERIFY(!logout.text.isEmpty());
            QVERIFY2(logout.colour.red() > 180 && logout.colour.green() < 90 && logout.colour.blue() < 90,
                     qPrintable(logout.colour.name()));
        }
    }
};

TAVLION_TEST_MAIN(TestDevicesSettingsLooks)
#include "tst_devices_settings_looks.moc"
