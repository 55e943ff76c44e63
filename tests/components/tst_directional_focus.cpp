/*
 * Covers arrow-key focus movement inside widgets passed to DirectionalFocus::install, each of
 * which acts as a scope of its own. Most tests build a window of named buttons, set the starting
 * focus by hand, and send a real key press through the window's handle. They then read the focused
 * widget's object name. pickInDirection_data instead feeds bare rectangles to
 * DirectionalFocus::pickInDirection, after directionOf has turned the key event into a Direction,
 * and expects an index into the candidates or −1. Other tests check the edges: staying in scope,
 * passing the key on at an edge, scrolling into view, text fields, widgets that claim the arrows,
 * and skipping hidden or disabled widgets.
 */
#include "test_main.h"

#include "window_fixture.h"

#include "utils/widgets/directional_focus.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using DirectionalFocus::Direction;

// Arrow keys move the focus by geometry within a scope, sent as real key events to the window.
class TestDirectionalFocus : public QObject
{
    Q_OBJECT

    static void press(QWidget *window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

    // Returns an empty name when nothing has focus, so the comparison fails instead of
    // dereferencing null.
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // The object name is set to the button's text, so findChild and focusName can both reach it. A
    // width of 0 leaves the width to the layout.
    static QPushButton *button(const QString &name, int width = 0)
    {
        auto *b = new QPushButton(name);
        b->setObjectName(name);
        if (width > 0)
            b->setFixedWidth(width);
        return b;
    }

private Q_SLOTS:
    void grid_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // The buttons are named b<row><column> on a 3 × 3 grid, so b11 is the centre.
        QTest::newRow("right") << "b11" << int(Qt::Key_Right) << "b12";
        QTest::newRow("left") << "b11" << int(Qt::Key_Left) << "b10";
        QTest::newRow("down") << "b11" << int(Qt::Key_Down) << "b21";
        QTest::newRow("up") << "b11" << int(Qt::Key_Up) << "b01";
        QTest::newRow("down from the corner") << "b00" << int(Qt::Key_Down) << "b10";
        // At an edge nothing lies in that direction: the focus stays, it does not wrap to the next
        // button in tab order.
        QTest::newRow("right edge stays") << "b12" << int(Qt::Key_Right) << "b12";
        QTest::newRow("top edge stays") << "b01" << int(Qt::Key_Up) << "b01";
        QTest::newRow("left edge stays") << "b20" << int(Qt::Key_Left) << "b20";
    }
    void grid()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QWidget window;
        auto *grid = new QGridLayout(&window);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                grid->addWidget(button(QStringLiteral("b%1%2").arg(r).arg(c)), r, c);
        }
        // Installed on the window itself, the whole grid is one scope.
        DirectionalFocus::install(&window);
        QVERIFY(showActive(&window));
        window.findChild<QWidget *>(start)->setFocus();
        press(&window, Qt::Key(key));
        QCOMPARE(focusName(), expected);
    }

    void rowsOfUnequalWidths_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // a: 0-300, b: 300-600 / c: 0-200, d: 200-400, e: 400-600 / f: 0-600 / g: 450-600
        QTest::newRow("down from the left half") << "a" << int(Qt::Key_Down) << "c";
        QTest::newRow("down from the right half") << "b" << int(Qt::Key_Down) << "e";
        // d spans 200–400 and overlaps a (0–300) and b (300–600) by 100 each; the tie goes to the
        // leftmost, a.
        QTest::newRow("up from the middle: equal overlap, left first") << "d" << int(Qt::Key_Up) << "a";
        QTest::newRow("up from the right") << "e" << int(Qt::Key_Up) << "b";
        QTest::newRow("down into the wide one") << "d" << int(Qt::Key_Down) << "f";
        // f spans 0–450: it overlaps c and d by 200 each and e by 50. d's centre at 300 is 75 from
        // f's 225, against 125 for c's centre at 100, so d wins.
        QTest::newRow("up from the wide one: best centred") << "f" << int(Qt::Key_Up) << "d";
        QTest::newRow("right along the row") << "c" << int(Qt::Key_Right) << "d";
        // g (470–600) lies 20 px right of f's edge with no overlap, yet it is still the only thing
        // below.
        QTest::newRow("down to the short row") << "f" << int(Qt::Key_Down) << "g";
        // Nothing overlaps below c: the nearest widget in that direction is taken.
        QTest::newRow("no overlap: nearest") << "g" << int(Qt::Key_Left) << "f";
    }
    void rowsOfUnequalWidths()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QWidget window;
        // 600 × 160 fits the four bands of 40 px, and the fixed size keeps the hand-set geometries
        // from being moved.
        window.setFixedSize(600, 4 * 40);
        const QList<std::tuple<const char *, QRect>> layout{
            {"a", QRect(0, 0, 300, 40)},   {"b", QRect(300, 0, 300, 40)},  {"c", QRect(0, 40, 200, 40)},
            {"d", QRect(200, 40, 200, 40)}, {"e", QRect(400, 40, 200, 40)}, {"f", QRect(0, 80, 450, 40)},
            {"g", QRect(470, 120, 130, 40)}};
        for (const auto &[name, geometry] : layout) {
            QPushButton *b = button(QString::fromLatin1(name));
            // The buttons are parented directly, with no layout, so setGeometry places them
            // exactly.
            b->setParent(&window);
            b->setGeometry(geometry);
        }
        DirectionalFocus::install(&window);
        QVERIFY(showActive(&window));
        window.findChild<QWidget *>(start)->setFocus();
        press(&window, Qt::Key(key));
        QCOMPARE(focusName(), expected);
    }

    void pickInDirection_data()
    {
        QTest::addColumn<QRect>("from");
        QTest::addColumn<QList<QRect>>("candidates");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The start box spans x 100–200 and y 100–140.
        const QRect from(100, 100, 100, 40);
        // Candidate 1 starts 10 px below the start box though shifted 50 to the side; candidate 0
        // is aligned but 160 px below.
        QTest::newRow("nearest row wins over a better aligned farther one")
            << from << QList<QRect>{QRect(100, 300, 100, 40), QRect(150, 150, 100, 40)} << int(Qt::Key_Down) << 1;
        // Candidate 0 (x 300–400) has no horizontal overlap with 100–200; candidate 1 overlaps by
        // 20 (180–200) and wins despite being farther.
        QTest::newRow("overlapping wins over closer but off to the side")
            << from << QList<QRect>{QRect(300, 145, 100, 40), QRect(180, 400, 100, 40)} << int(Qt::Key_Down) << 1;
        // A box above the start is behind it for Down, so the result is −1.
        QTest::newRow("behind is never picked")
            << from << QList<QRect>{QRect(100, 20, 100, 40)} << int(Qt::Key_Down) << -1;
        // Tops of 152 and 150 are treated as one row. Overlap then decides: 20 px for candidate 0
        // (100–120) against 40 px for candidate 1 (160–200).
        QTest::newRow("rows of slightly different heights count as one")
            << from << QList<QRect>{QRect(0, 152, 120, 40), QRect(160, 150, 100, 40)} << int(Qt::Key_Down) << 1;
    }
    void pickInDirection()
    {
        QFETCH(QRect, from);
        QFETCH(QList<QRect>, candidates);
        QFETCH(int, key);
        QFETCH(int, expected);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        Direction direction;
        // directionOf must recognise the arrow key and fill in the direction, or the pick below
        // would use an uninitialised value.
        QVERIFY(DirectionalFocus::directionOf(&event, &direction));
        QCOMPARE(DirectionalFocus::pickInDirection(from, candidates, direction), expected);
    }

    void staysInsideItsScope()
    {
        // The side menu and the page are scopes of their own.
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *menu = new QWidget;
        auto *menuColumn = new QVBoxLayout(menu);
        menuColumn->addWidget(button(QStringLiteral("home")));
        menuColumn->addWidget(button(QStringLiteral("movies")));
        auto *page = new QWidget;
        auto *pageColumn = new QVBoxLayout(page);
        pageColumn->addWidget(button(QStringLiteral("first")));
        pageColumn->addWidget(button(QStringLiteral("second")));
        row->addWidget(menu);
        row->addWidget(page);
        // Only menu and page get scopes; the window itself has none, so no key crosses between
        // them.
        DirectionalFocus::install(menu);
        DirectionalFocus::install(page);
        QVERIFY(showActive(&window));

        window.findChild<QWidget *>(QStringLiteral("first"))->setFocus();
        press(&window, Qt::Key_Left);
        // The menu lies to the left but outside the page's scope, so the focus stays.
        QCOMPARE(focusName(), QStringLiteral("first"));
        press(&window, Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("second"));

        window.findChild<QWidget *>(QStringLiteral("home"))->setFocus();
        press(&window, Qt::Key_Right);
        QCOMPARE(focusName(), QStringLiteral("home"));
    }

    void keyLeftAtTheEdgeReachesThePage()
    {
        // With nothing in that direction the key goes on to the scope's owner (the dashboard
        // hands the focus to its side menu this way).
        class Page : public QWidget
        {
        public:
            // Counts the Left presses that reach the page's own key handler.
            int lefts = 0;

        protected:
            void keyPressEvent(QKeyEvent *event) override
            {
                if (event->key() == Qt::Key_Left)
                    ++lefts;
                QWidget::keyPressEvent(event);
            }
        };
        Page page;
        auto *row = new QHBoxLayout(&page);
        row->addWidget(button(QStringLiteral("a")));
        row->addWidget(button(QStringLiteral("b")));
        DirectionalFocus::install(&page);
        QVERIFY(showActive(&page));
        page.findChild<QWidget *>(QStringLiteral("b"))->setFocus();
        press(&page, Qt::Key_Left);
        QCOMPARE(focusName(), QStringLiteral("a"));
        // The first Left is consumed by the move to a, so the page sees nothing.
        QCOMPARE(page.lefts, 0);
        press(&page, Qt::Key_Left);
        QCOMPARE(focusName(), QStringLiteral("a"));
        // At the left edge nothing is found, so the key is passed on to the page and the focus
        // stays on a.
        QCOMPARE(page.lefts, 1);
    }

    void scrollsTheFocusIntoView()
    {
        QWidget window;
        // At 300 × 200 the twenty buttons overflow, so the scroll area must scroll.
        window.resize(300, 200);
        auto *column = new QVBoxLayout(&window);
        auto *area = new QScrollArea;
        auto *content = new QWidget;
        auto *list = new QVBoxLayout(content);
        for (int i = 0; i < 20; ++i)
            list->addWidget(button(QStringLiteral("item%1").arg(i)));
        area->setWidget(content);
        area->setWidgetResizable(true);
        column->addWidget(area);
        DirectionalFocus::install(&window);
        QVERIFY(showActive(&window));
        window.findChild<QWidget *>(QStringLiteral("item0"))->setFocus();
        // The scroll area does not take the keys for scrolling; the focus moves and is brought
        // into view.
        for (int i = 0; i < 12; ++i)
            press(&window, Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("item12"));
        // Twelve Down presses from item0 reach item12, which lies below the first view, so the bar
        // must have moved.
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QWidget *focus = QApplication::focusWidget();
        const QRect shown(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
        // The focused button's whole rectangle, mapped into the viewport, must be visible, not
        // just its top.
        QVERIFY(area->viewport()->rect().contains(shown));
    }

    void textFieldsKeepTheirKeys()
    {
        QWidget window;
        auto *grid = new QGridLayout(&window);
        auto *name = new QLineEdit(QStringLiteral("Ada"));
        name->setObjectName(QStringLiteral("name"));
        grid->addWidget(name, 0, 0);
        grid->addWidget(button(QStringLiteral("right")), 0, 1);
        grid->addWidget(button(QStringLiteral("below")), 1, 0);
        DirectionalFocus::install(&window);
        QVERIFY(showActive(&window));
        name->setFocus();
        // With the cursor after the third letter, Left must move the cursor to 2 and leave the
        // focus in the field.
        name->setCursorPosition(3);
        press(&window, Qt::Key_Left);
        QCOMPARE(focusName(), QStringLiteral("name"));
        QCOMPARE(name->cursorPosition(), 2);
        // Down has no use in a single-line field, so it still moves the focus to the button below.
        press(&window, Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("below"));
    }

    void widgetsThatHandleArrowsThemselves()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        QPushButton *own = button(QStringLiteral("own"));
        // The property marks the button as handling arrows itself; the listener eats Right presses
        // and counts them.
        own->setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
        int rights = 0;
        class Listener : public QObject
        {
        public:
            int *count;
            explicit Listener(int *c) : count(c) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Right) {
                    ++*count;
                    return true;
                }
                return false;
            }
        } listener(&rights);
        own->installEventFilter(&listener);
        row->addWidget(own);
        row->addWidget(button(QStringLiteral("next")));
        DirectionalFocus::install(&window);
        QVERIFY(showActive(&window));
        own->setFocus();
        press(&window, Qt::Key_Right);
        // A count of 1 shows the key reached the button once, and the focus did not jump to next.
        QCOMPARE(rights, 1);
        QCOMPARE(focusName(), QStringLiteral("own"));
    }

    void skipsHiddenAndDisabled()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->addWidget(button(QStringLiteral("a")));
        QPushButton *hidden = button(QStringLiteral("hidden"));
        QPushButton *disabled = button(QStringLiteral("disabled"));
        row->addWidget(hidden);
        row->addWidget(disabled);
        row->addWidget(button(QStringLiteral("d")));
        DirectionalFocus::install(&window);
        QVERIFY(showActive(&window));
        // Hidden and disabled only after showActive, so both were laid out in the row before
        // dropping out of the search.
        hidden->hide();
        disabled->setEnabled(false);
        window.findChild<QWidget *>(QStringLiteral("a"))->setFocus();
        press(&window, Qt::Key_Right);
        // Right from a skips both the hidden and the disabled button and lands on d.
        QCOMPARE(focusName(), QStringLiteral("d"));
    }
};

TAVLION_TEST_MAIN(TestDirectionalFocus)
#include "tst_directional_focus.moc"
