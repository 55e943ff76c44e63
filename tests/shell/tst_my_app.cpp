/*
 * Checks application-wide behaviour of the root widget: the first screen and the navigator
 * singleton's lifetime, the text theme's roles, how Select, Return and Enter activate a focused
 * button, and mouse dragging of lists. Each test builds its own ShellFixture, adds plain widgets
 * onto the top screen where needed, and sends keys through the focus as a keyboard would.
 */
#include "test_main.h"

#include "shell_fixture.h"

#include "app/activation_keys.h"
#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QtTest>

namespace {
// A button that reads the activation keys itself, as the focus widgets do.
class OwnKeysButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // How many activation keys this button handled itself; the test compares it with the expected
    // count.
    int ownPresses = 0;

protected:
    // Handles the activation keys itself and never passes them to QPushButton, so any click
    // counted beyond its own would come from outside.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (ActivationKeyFilter::isActivationKey(event->key())) {
            ++ownPresses;
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};
} // namespace

class TestMyApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstScreenIsTheSplashScreen()
    {
        QPointer<Navigator> navigator;
        {
            ShellFixture f;
            // Kept in a guarded pointer so the check after the block sees whether the navigator
            // died with the fixture.
            navigator = f.navigator;
            QCOMPARE(f.stack(), QStringList{"SplashScreen"});
            QCOMPARE(Navigator::instance(), f.navigator);
            QCOMPARE(f.app->windowTitle(), QString("Tavlion"));
            QCOMPARE(f.app->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
            QCOMPARE(f.navigator->top()->palette().color(QPalette::Window), AppColors::background);
        }
        // The navigator is destroyed along with the fixture's window.
        QVERIFY(navigator.isNull());
        // The singleton is cleared when its navigator goes, not left dangling.
        QCOMPARE(Navigator::instance(), nullptr);
    }

    void textRoles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("color");
        const QColor white = Qt::white;
        QTest::newRow("displaySmall") << "displaySmall" << 400 << 12 << white;
        QTest::newRow("headlineLarge") << "headlineLarge" << 700 << 40 << AppColors::darkGrey;
        QTest::newRow("headlineSmall") << "headlineSmall" << 700 << 14 << AppColors::accent;
        QTest::newRow("titleLarge") << "titleLarge" << 700 << 40 << AppColors::background;
        QTest::newRow("titleMedium") << "titleMedium" << 700 << 20 << AppColors::accent;
        QTest::newRow("titleSmall") << "titleSmall" << 700 << 15 << white;
        QTest::newRow("bodyLarge") << "bodyLarge" << 400 << 12 << AppColors::darkGrey;
        QTest::newRow("bodyMedium") << "bodyMedium" << 400 << 15 << white;
        QTest::newRow("bodySmall") << "bodySmall" << 400 << 10 << white;
        QTest::newRow("labelLarge") << "labelLarge" << 700 << 30 << AppColors::background;
        QTest::newRow("labelMedium") << "labelMedium" << 700 << 15 << AppColors::background;
        QTest::newRow("labelSmall") << "labelSmall" << 400 << 14 << white;
    }

    void textRoles()
    {
        QFETCH(QString, role);
        QFETCH(int, weight);
        QFETCH(int, size);
        QFETCH(QColor, color);
        const TextTheme &t = Themes::current().textTheme;
        // Maps each role name in the data table to its style; at() below throws std::out_of_range
        // for a name that is not listed here.
        const std::map<QString, const TextStyle *> roles{
            {"displaySmall", &t.displaySmall}, {"headlineLarge", &t.headlineLarge},
            {"headlineSmall", &t.headlineSmall}, {"titleLarge", &t.titleLarge},
            {"titleMedium", &t.titleMedium},   {"titleSmall", &t.titleSmall},
            {"bodyLarge", &t.bodyLarge},       {"bodyMedium", &t.bodyMedium},
            {"bodySmall", &t.bodySmall},       {"labelLarge", &t.labelLarge},
            {"labelMedium", &t.labelMedium},   {"labelSmall", &t.labelSmall}};
        const TextStyle &style = *roles.at(role);
        // The bundled font is really the one drawn.
        QCOMPARE(QFontInfo(style.font).family(), QString("Poppins"));
        QCOMPARE(int(style.font.weight()), weight);
        QCOMPARE(style.font.pixelSize(), size);
        QCOMPARE(style.color, color);
    }

    void rolesTheThemeLeavesAloneAreNotPoppins()
    {
        const TextTheme &t = Themes::current().textTheme;
        // Compares the requested family, so these roles fall back to a font other than the bundled
        // one.
        for (const TextStyle *style : {&t.displayLarge, &t.displayMedium, &t.headlineMedium})
            QVERIFY(style->font.family() != QLatin1String("Poppins"));
    }

    void activationKeys_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("ownPresses");
        const int none = Qt::NoModifier;
        // Select, Return and Enter give 4, 5 and 5 rows, plus the two below: 16 rows in all.
        for (int key : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            // The row name carries the key in hex, e.g. "1000004" for Return.
            const QByteArray k = QByteArray::number(key, 16);
            QTest::newRow("button " + k) << "button" << key << none << false << 1 << 0;
            QTest::newRow("check box " + k) << "checkbox" << key << none << false << 1 << 0;
            // A widget that reads the keys itself is left alone: still exactly one activation.
            QTest::newRow("own keys " + k) << "own" << key << none << false << 1 << 1;
            QTest::newRow("held " + k) << "button" << key << none << true << 0 << 0;
            if (key != Qt::Key_Select) // a button takes Select itself whatever the modifiers
                QTest::newRow("with Ctrl " + k) << "button" << key << int(Qt::ControlModifier)
                                                << false << 0 << 0;
        }
        // Enter from the keypad carries KeypadModifier and must still activate, unlike Ctrl.
        QTest::newRow("keypad enter") << "button" << int(Qt::Key_Enter)
                                      << int(Qt::KeypadModifier) << false << 1 << 0;
        QTest::newRow("other key") << "button" << int(Qt::Key_A) << none << false << 0 << 0;
    }

    void activationKeys()
    {
        QFETCH(QString, widget);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(int, clicks);
        QFETCH(int, ownPresses);
        ShellFixture f;
        QWidget *page = f.navigator->top();
        QAbstractButton *button = nullptr;
        OwnKeysButton *own = nullptr;
        if (widget == "own") {
            own = new OwnKeysButton("Own", page);
            // The property tells the application's key handling to leave this widget's activation
            // keys to it.
            own->setProperty("handlesActivationKeys", true);
            button = own;
        } else if (widget == "checkbox") {
            button = new QCheckBox("Check", page);
        } else {
            button = new QPushButton("Button", page);
        }
        button->show();
        button->setFocus();
        QVERIFY(button->hasFocus());
        int clicked = 0;
        connect(button, &QAbstractButton::clicked, this, [&] { ++clicked; });

        // Press and release are sent apart, to whatever holds the focus, so a repeat can be placed
        // between them.
        QTest::sendKeyEvent(QTest::Press, static_cast<QWidget *>(nullptr), Qt::Key(key), QString(),
                            Qt::KeyboardModifiers(modifiers), -1);
        if (autoRepeat) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                             true);
            // The repeat goes straight to the button with its auto-repeat flag set.
            QApplication::sendEvent(button, &repeat);
        }
        QTest::sendKeyEvent(QTest::Release, static_cast<QWidget *>(nullptr), Qt::Key(key),
                            QString(), Qt::KeyboardModifiers(modifiers), -1);
        if (autoRepeat) {
            // Only the repeat was sent as a press above besides the first: the first counts.
            QCOMPARE(clicked, 1);
            return;
        }
        QCOMPARE(clicked, clicks);
        if (own)
            QCOMPARE(own->ownPresses, ownPresses);
    }

    void anUnfocusedButtonIsNotActivated()
    {
        ShellFixture f;
        auto *a = new QPushButton("A", f.navigator->top());
        auto *b = new QPushButton("B", f.navigator->top());
        a->show();
        b->show();
        a->setFocus();
        int bClicks = 0;
        connect(b, &QAbstractButton::clicked, this, [&] { ++bClicks; });
        // Activation depends on the focus, not on which widget the event is addressed to.
        QTest::keyClick(b, Qt::Key_Return); // delivered to B, but B does not hold the focus
        QCOMPARE(bClicks, 0);
    }

    void listsAreDraggedWithTheMouse()
    {
        ShellFixture f;
        auto *list = new QListWidget(f.navigator->top());
        // 200 rows in a 300-pixel list leave plenty to scroll.
        for (int i = 0; i < 200; ++i)
            list->addItem(QStringLiteral("Row %1").arg(i));
        list->setGeometry(100, 100, 300, 300);
        list->show();
        // Without this the list would not follow a plain mouse drag.
        MyCustomScrollBehavior::apply(list);
        QVERIFY(MyCustomScrollBehavior::isApplied(list));
        QWidget *viewport = list->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(150, 250));
        // 21 moves of 10 pixels, from 240 up to 40, each followed by a short wait so the drag is
        // seen as motion over time.
        for (int y = 240; y >= 40; y -= 10) {
            QTest::mouseMove(viewport, QPoint(150, y), 10);
            QTest::qWait(20);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(150, 40), 10);
        // Dragging upward scrolls the content down; QTRY allows for the scroll to settle after
        // release.
        QTRY_VERIFY(list->verticalScrollBar()->value() > 0);
    }
};

TAVLION_TEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
