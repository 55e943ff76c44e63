/*
 * Tests keyboard activation and focus reporting of the remote-control widgets: FocusBaseWidget and
 * RemoteFocusContainer, next to a plain QPushButton. A Screen lays four controls out in a row with
 * directional focus installed. Its callbacks only count activations, clicks and focus reports, and
 * the tests then compare those counters. One ActivationBinding is created in initTestCase for the
 * whole run, and it must exist before any Screen receives keys. The last tests check the animated
 * scale and frame colour of FocusBaseWidget and save a screenshot of it.
 */
#include "test_main.h"

#include "activation_binding.h"
#include "screenshot.h"
#include "window_fixture.h"

#include "utils/app_colors.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/focus_base_widget.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Select and Enter activate focused controls exactly once, under the application's activation
// binding; other keys reach the remote-control focus container's focus callback.
class TestFocusActivation : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // The counters outlive the window: destroying it moves the focus, which reports.
        int backPressed = 0;
        // Each focus report is appended in order, so a test can check the whole sequence of true
        // and false values.
        QList<bool> backFocus;
        int buttonBoxActivated = 0;
        int innerClicked = 0;
        int labelBoxActivated = 0;
        QList<bool> labelBoxFocus;
        QList<bool> buttonBoxFocus;
        int plainClicked = 0;

        // The window is declared after the counters, so it is destroyed first and its focus
        // reports still have live counters to write to.
        QWidget window;
        FocusBaseWidget *back = nullptr;
        RemoteFocusContainer *buttonBox = nullptr; // a button inside a container
        QPushButton *innerButton = nullptr;
        RemoteFocusContainer *labelBox = nullptr; // a text inside a container
        QPushButton *plain = nullptr;

        Screen()
        {
            window.resize(700, 120);
            // The controls are created without a parent and are reparented to the window by this
            // layout, so the window owns and deletes them.
            auto *row = new QHBoxLayout(&window);
            auto *icon = new QLabel(QStringLiteral("<"));
            back = new FocusBaseWidget(icon, [this] { ++backPressed; }, [this](bool f) { backFocus.append(f); });
            back->setObjectName(QStringLiteral("back"));
            innerButton = new QPushButton(QStringLiteral("Download"));
            QObject::connect(innerButton, &QPushButton::clicked, [this] { ++innerClicked; });
            // The container wraps the button. The tests expect Select and Enter on either of them
            // to reach only the container's activate callback, never the button's click.
            buttonBox = new RemoteFocusContainer(innerButton);
            buttonBox->setOnActivate([this] { ++buttonBoxActivated; });
            buttonBox->setOnFocus([this](bool f) { buttonBoxFocus.append(f); });
            labelBox = new RemoteFocusContainer(new QLabel(QStringLiteral("OK")));
            labelBox->setOnActivate([this] { ++labelBoxActivated; });
            labelBox->setOnFocus([this](bool f) { labelBoxFocus.append(f); });
            plain = new QPushButton(QStringLiteral("Plain"));
            QObject::connect(plain, &QPushButton::clicked, [this] { ++plainClicked; });
            row->addWidget(back);
            row->addWidget(buttonBox);
            row->addWidget(labelBox);
            row->addWidget(plain);
            // With this installed, the Right arrow moves the focus from one control in the row to
            // the next, as otherKeysRunTheFocusCallback relies on.
            DirectionalFocus::install(&window);
        }
    };

    std::unique_ptr<ActivationBinding> m_binding;

private Q_SLOTS:
    // The binding lives for the whole test case and is released only after the last test.
    void initTestCase() { m_binding = std::make_unique<ActivationBinding>(); }
    void cleanupTestCase() { m_binding.reset(); }

    void activatesOnce_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        // The three activation keys are crossed with the five targets, giving 15 rows with names
        // such as "buttonBox/Return".
        const QList<QPair<const char *, int>> keys{{"Select", Qt::Key_Select}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}};
        for (const char *target : {"back", "buttonBox", "innerButton", "labelBox", "plain"}) {
            for (const auto &key : keys)
                QTest::addRow("%s/%s", target, key.first) << QString::fromLatin1(target) << key.second;
        }
    }
    void activatesOnce()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        Screen s;
        QVERIFY(showActive(&s.window));
        // Maps the row's name to the widget that receives the focus. Any name not listed falls
        // through to the plain button.
        QWidget *focus = target == QLatin1String("back")          ? static_cast<QWidget *>(s.back)
                         : target == QLatin1String("buttonBox")   ? static_cast<QWidget *>(s.buttonBox)
                         : target == QLatin1String("innerButton") ? static_cast<QWidget *>(s.innerButton)
                         : target == QLatin1String("labelBox")    ? static_cast<QWidget *>(s.labelBox)
                                                                  : static_cast<QWidget *>(s.plain);
        focus->setFocus();
        QVERIFY(focus->hasFocus());
        // The click goes to the window handle, so the key travels the normal route to the focused
        // widget.
        QTest::keyClick(s.window.windowHandle(), Qt::Key(key));
        // A held key repeats: it activates nothing more.
        sendAutoRepeat(focus, Qt::Key(key));

        const int expectedBack = target == QLatin1String("back") ? 1 : 0;
        // Focusing the inner button counts as focusing its container, so both rows expect the
        // container to be activated once.
        const int expectedButtonBox = target == QLatin1String("buttonBox") || target == QLatin1String("innerButton") ? 1 : 0;
        const int expectedLabelBox = target == QLatin1String("labelBox") ? 1 : 0;
        const int expectedPlain = target == QLatin1String("plain") ? 1 : 0;
        QCOMPARE(s.backPressed, expectedBack);
        QCOMPARE(s.buttonBoxActivated, expectedButtonBox);
        QCOMPARE(s.labelBoxActivated, expectedLabelBox);
        QCOMPARE(s.plainClicked, expectedPlain);
        // The button inside a container reacts to the keys through the container only.
        QCOMPARE(s.innerClicked, 0);
    }

    // Mouse clicks bypass the activation binding. The inner button's own click fires, and its
    // container stays unactivated.
    void clicksStillWork()
    {
        Screen s;
        QVERIFY(showActive(&s.window));
        QTest::mouseClick(s.back, Qt::LeftButton);
        QTest::mouseClick(s.innerButton, Qt::LeftButton);
        QCOMPARE(s.backPressed, 1);
        QCOMPARE(s.innerClicked, 1);
        QCOMPARE(s.buttonBoxActivated, 0);
    }

    void otherKeysRunTheFocusCallback()
    {
        Screen s;
        QVERIFY(showActive(&s.window));
        s.buttonBox->setFocus();
        // The Right press reaches the focused container, then moves the focus; the release
        // reaches the container that has just received it.
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.labelBox));
        QCOMPARE(s.buttonBoxFocus, QList<bool>{true});
        QCOMPARE(s.labelBoxFocus, QList<bool>{true});
        QCOMPARE(s.labelBox->flag(), true);
        QCOMPARE(s.labelBoxActivated, 0);

        // Every further key event flips the flag again.
        QTest::keyPress(s.window.windowHandle(), Qt::Key_A);
        QTest::keyRelease(s.window.windowHandle(), Qt::Key_A);
        QCOMPARE(s.labelBoxFocus, (QList<bool>{true, false, true}));
        // The release of Select counts as another key event; its press activates.
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Select);
        // The Select press activates the container, and its release appends one more report,
        // false.
        QCOMPARE(s.labelBoxActivated, 1);
        QCOMPARE(s.labelBoxFocus, (QList<bool>{true, false, true, false}));
    }

    void containerDoesNotTakeTheFocusByItself()
    {
        Screen s;
        // With the window unable to take the focus, showing it must not hand the focus to a
        // container. The container still accepts Tab focus when it is asked.
        s.window.setFocusPolicy(Qt::NoFocus);
        QVERIFY(showActive(&s.window));
        QVERIFY(!s.buttonBox->hasFocus());
        QVERIFY(!s.labelBox->hasFocus());
        QVERIFY(s.labelBox->focusPolicy() & Qt::TabFocus);
    }

    void activationMayCloseTheContainer()
    {
        Screen s;
        QVERIFY(showActive(&s.window));
        QPointer<RemoteFocusContainer> box = s.labelBox;
        // The callback deletes its own container in the middle of handling the key. The test
        // passes if nothing crashes and the QPointer has turned null.
        s.labelBox->setOnActivate([&box] { delete box.data(); });
        s.labelBox->setFocus();
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Select);
        QVERIFY(box.isNull());
    }

    void focusBaseWidgetFollowsItsFocus()
    {
        Screen s;
        QVERIFY(showActive(&s.window));
        s.plain->setFocus();
        s.backFocus.clear(); // showing the window focused its first control
        QVERIFY(!s.back->isFocused());
        // The unfocused look is 0.93 by 0.89 with a dark grey frame. The horizontal scale is
        // polled until the animation finishes, and then the other values are read directly.
        QTRY_COMPARE(s.back->horizontalScale(), 0.93); // after the 200 ms animation
        QCOMPARE(s.back->verticalScale(), 0.89);
        QCOMPARE(s.back->frameColor(), AppColors::darkGrey);

        // Once focused, the widget reports true a single time and grows to 1.0 by 0.94, with the
        // accent frame and an elevation of 20.
        s.back->setFocus();
        QCOMPARE(s.backFocus, QList<bool>{true});
        QTRY_COMPARE(s.back->horizontalScale(), 1.0);
        QCOMPARE(s.back->verticalScale(), 0.94);
        QCOMPARE(s.back->frameColor(), AppColors::accent);
        QCOMPARE(s.back->elevation(), 20.0);

        // Losing the focus reports false and returns the widget to the unfocused values.
        s.plain->setFocus();
        QCOMPARE(s.backFocus, (QList<bool>{true, false}));
        QTRY_COMPARE(s.back->horizontalScale(), 0.93);
        QCOMPARE(s.back->verticalScale(), 0.89);
        QCOMPARE(s.back->frameColor(), AppColors::darkGrey);
    }

    void screenshot()
    {
        // The registration form's back button: a white left arrow, focused and not.
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, AppColors::background);
        window.setPalette(pal);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(24);
        // Each call builds a new icon label, because one widget cannot be placed inside two
        // buttons.
        const auto arrow = [] {
            auto *icon = new QLabel(WidgetFonts::glyph(0xF060));
            icon->setFont(WidgetFonts::icons(30));
            QPalette p = icon->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            icon->setPalette(p);
            return icon;
        };
        auto *focused = new FocusBaseWidget(arrow(), [] {}, [](bool) {});
        auto *plain = new FocusBaseWidget(arrow(), [] {}, [](bool) {});
        row->addWidget(focused);
        row->addWidget(plain);
        QVERIFY(showActive(&window));
        focused->setFocus();
        // Both scale animations are waited for, so the saved screenshot shows the final focused
        // and unfocused looks.
        QTRY_COMPARE(focused->horizontalScale(), 1.0);
        QTRY_COMPARE(plain->horizontalScale(), 0.93);
        // The check only requires Screenshot::save to return a non-empty string.
        QVERIFY(!Screenshot::save(&window, QStringLiteral("components_focus_base_widget")).isEmpty());
    }

    void focusInsideCountsAsFocused()
    {
        // The back button of the registration form holds a focus container: focus on the
        // container inside counts as the button's own.
        QWidget window;
        auto *inner = new RemoteFocusContainer(new QLabel(QStringLiteral("<")));
        QList<bool> reports;
        // The button takes the focus container as its content and is parented to the window, so
        // both of them are deleted along with the window.
        auto *button = new FocusBaseWidget(inner, [] {}, [&reports](bool f) { reports.append(f); }, &window);
        auto *other = new QPushButton(QStringLiteral("x"), &window);
        // The other button is moved below the first, so the two widgets do not overlap.
        other->move(0, 80);
        QVERIFY(showActive(&window));
        other->setFocus();
        reports.clear(); // showing the window focused its first control
        inner->setFocus();
        // Focus on the inner container makes isFocused true, and its later loss is reported as
        // false, giving exactly {true, false}.
        QVERIFY(button->isFocused());
        other->setFocus();
        QCOMPARE(reports, (QList<bool>{true, false}));
    }
};

TAVLION_TEST_MAIN(TestFocusActivation)
#include "tst_focus_activation.moc"
