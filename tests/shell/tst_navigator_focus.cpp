/*
 * Exercises the navigator's keyboard back handling and focus restoration, using small synthetic
 * pages pushed straight onto a ShellFixture's navigator. buttonPage and barePage build pages with
 * and without buttons, focusInside and focusName read where focus sits, and sendKey delivers a
 * press and release to the focused widget or the active window. Each data row names a setup or a
 * stack change; the case applies it, waits with QTRY_ for focus to settle, then checks the stack,
 * the recorded dialog or hook result and the focused object name. Several cases check again after
 * a pause so that a late focus change is caught.
 */
#include "test_main.h"

#include "shell_fixture.h"

#include "provider/loading_dialog.h"
#include "routes/app_router.h"
#include "utils/dialogs.h"
#include "utils/widgets/app_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A page of three buttons ("first", "second", "third"), optionally naming one as its default.
QWidget *buttonPage(const QString &name, const QString &defaultName = {})
{
    // Returned without a parent; the caller hands it to the navigator.
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    // Object names match the button text so cases can look the buttons up with findChild.
    for (const char *button : {"first", "second", "third"}) {
        auto *b = new QPushButton(QString::fromLatin1(button), page);
        b->setObjectName(QString::fromLatin1(button));
        layout->addWidget(b);
    }
    // With no defaultName nothing is registered, and the navigator falls back to the first
    // control, as the "push" row expects.
    if (!defaultName.isEmpty())
        Navigator::setDefaultFocus(page, page->findChild<QWidget *>(defaultName));
    return page;
}

// A page with nothing that takes the focus.
QWidget *barePage(const QString &name)
{
    // No children, so after a push the page itself is all that can hold focus, as the pushBare row
    // expects.
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

bool focusInside(const QWidget *entry)
{
    QWidget *focused = QApplication::focusWidget();
    // False when nothing has focus or the entry is null; otherwise true for the entry itself or
    // any descendant of it.
    return focused && entry && (focused == entry || entry->isAncestorOf(focused));
}

QString focusName()
{
    QWidget *focused = QApplication::focusWidget();
    // The placeholder keeps QTRY_COMPARE failures readable when nothing has focus.
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

// sendEvent delivers at once, so the stack can be checked right after the call; autoRepeat marks
// both events as repeats of a held key.
void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    // The target is taken once, before the press, so the release goes to the same widget even if
    // the press moves focus.
    QWidget *target = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target ? target : QApplication::activeWindow(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target ? target : QApplication::activeWindow(), &release);
}

} // namespace

class TestNavigatorFocus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Escape and Back close the top entry the way the rules say, whatever holds the focus.
    void backKeys_data()
    {
        // setup picks what sits on pageA; key, modifiers and autoRepeat form the event; stackAfter
        // is the expected stack; result is what a dialog or hook callback records, empty when none
        // runs.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QStringList>("stackAfter");
        QTest::addColumn<QString>("result");

        // base is the stack when the key is refused: pageA still over the splash.
        const QStringList base{"SplashScreen", "pageA"};
        QTest::newRow("escape pops the top page")
            << "page" << int(Qt::Key_Escape) << 0 << false << QStringList{"SplashScreen"}
            << "";
        QTest::newRow("remote back pops the top page")
            << "page" << int(Qt::Key_Back) << 0 << false << QStringList{"SplashScreen"} << "";
        QTest::newRow("keypad escape is escape")
            << "page" << int(Qt::Key_Escape) << int(Qt::KeypadModifier) << false
            << QStringList{"SplashScreen"} << "";
        QTest::newRow("shift escape is no back request")
            << "page" << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false << base << "";
        // Only a repeated event is sent, and the stack stays, so an auto-repeat alone never counts
        // as a back request.
        QTest::newRow("a held key is one request, not a second")
            << "page" << int(Qt::Key_Escape) << 0 << true << base << "";
        QTest::newRow("escape in a text field leaves the page")
            << "field" << int(Qt::Key_Escape) << 0 << false << QStringList{"SplashScreen"}
            << "";
        // Escape runs the error dialog's close callback but leaves pageA, so the key is spent on
        // the dialog alone.
        QTest::newRow("error dialog closes as its OK would")
            << "error" << int(Qt::Key_Escape) << 0 << false << base << "closed";
        QTest::newRow("delete dialog backs out with cancel")
            << "optional" << int(Qt::Key_Escape) << 0 << false << base << "cancel";
        // A dismissed dialog reports an empty optional, which value_or records as "none".
        QTest::newRow("dismissible dialog closes without a result")
            << "dismissible" << int(Qt::Key_Back) << 0 << false << base << "none";
        QTest::newRow("waiting dialog stays")
            << "loading" << int(Qt::Key_Escape) << 0 << false
            << QStringList{"SplashScreen", "pageA", "loadingDialog"} << "";
        QTest::newRow("hook that handles keeps the page")
            << "hookTrue" << int(Qt::Key_Escape) << 0 << false << base << "hook";
        QTest::newRow("hook that declines lets the page go")
            << "hookFalse" << int(Qt::Key_Escape) << 0 << false << QStringList{"SplashScreen"}
            << "hook";
        // pushAndRemoveAll leaves pageA alone, so Escape has nothing to pop.
        QTest::newRow("the only screen stays")
            << "root" << int(Qt::Key_Escape) << 0 << false << QStringList{"pageA"} << "";
    }

    void backKeys()
    {
        QFETCH(QString, setup);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QStringList, stackAfter);
        QFETCH(QString, result);

        ShellFixture f;
        QString seen;
        QWidget *page = buttonPage("pageA");
        if (setup == "root") {
            f.navigator->pushAndRemoveAll(page);
        } else {
            f.navigator->push(page);
        }
        if (setup == "field") {
            auto *field = new QLineEdit(page);
            field->setObjectName("field");
            page->layout()->addWidget(field);
            field->show();
            field->setFocus();
        } else if (setup == "error") {
            // seen becomes "closed" only when the dialog's close callback fires.
            showErrorDialog(page, "Title", "Message", {}, [&] { seen = "closed"; });
        } else if (setup == "optional" || setup == "dismissible") {
            AppDialog *dialog = showOptionalDialog(page, [&](std::optional<QString> value) {
                seen = value.value_or("none");
            });
            // The optional and dismissible rows share this dialog and differ only in this flag.
            dialog->setDismissible(setup == "dismissible");
        } else if (setup == "loading") {
            // The loading dialog goes onto the navigator directly rather than being parented to
            // the page.
            f.navigator->showDialog(makeLoadingDialog("Loading"));
        } else if (setup.startsWith("hook")) {
            const bool handles = setup == "hookTrue";
            // Returning true means the hook took the request and the page stays; false lets the
            // navigator pop it, as the two hook rows show.
            Navigator::setBackHook(page, [&seen, handles] {
                seen = "hook";
                return handles;
            });
        }
        // Waits until the top entry holds focus so the key reaches the intended widget rather than
        // the active window.
        QTRY_VERIFY(focusInside(f.navigator->top()));

        sendKey(key, Qt::KeyboardModifiers(modifiers), autoRepeat);
        // Checked at once since delivery is synchronous; the callback result is polled because it
        // may arrive later.
        QCOMPARE(f.stack(), stackAfter);
        QTRY_COMPARE(seen, result);
        // Whatever is left on top holds the focus once the loop is idle.
        QTRY_VERIFY(focusInside(f.navigator->top()));
    }

    // After each change of the stack the top entry ends up holding the focus: the control it
    // names, its first control, or where the focus was before it was covered.
    void focusAfterStackChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("focused");

        QTest::newRow("push: the named control") << "pushNamed" << "third";
        QTest::newRow("push: the first control when none is named") << "push" << "first";
        QTest::newRow("push of a bare page: the page itself") << "pushBare" << "bare";
        QTest::newRow("replacement") << "replace" << "second";
        QTest::newRow("remove all") << "removeAll" << "second";
        // pushAbove is used twice on the same anchor, and only the focus after the second call is
        // checked.
        QTest::newRow("push above an anchor, twice") << "pushAbove" << "third";
        QTest::newRow("pop: where the focus was") << "pop" << "third";
        // The saved control is deleted while covered, so the page's named default takes over.
        QTest::newRow("pop after the saved control went: the default") << "popGone" << "second";
        QTest::newRow("dialog closed: back where it was") << "dialog" << "third";
        QTest::newRow("focused control deleted: the default") << "deleteFocused" << "second";
        QTest::newRow("focused control hidden: the default") << "hideFocused" << "second";
        QTest::newRow("focus cleared: the default") << "clear" << "second";
        QTest::newRow("the page's own later choice wins") << "pageChoice" << "third";
    }

    void focusAfterStackChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, focused);

        ShellFixture f;
        if (change == "pushNamed") {
            f.navigator->push(buttonPage("p", "third"));
        } else if (change == "push") {
            f.navigator->push(buttonPage("p"));
        } else if (change == "pushBare") {
            f.navigator->push(barePage("bare"));
        } else if (change == "replace") {
            f.navigator->push(buttonPage("old"));
            // pushReplacement swaps old for p, and focus goes to p's named default.
            f.navigator->pushReplacement(buttonPage("p", "second"));
        } else if (change == "removeAll") {
            f.navigator->push(buttonPage("old"));
            // An error dialog over old gives pushAndRemoveAll a dialog to clear as well before
            // focusing p.
            showErrorDialog(f.navigator, "T", "M");
            f.navigator->pushAndRemoveAll(buttonPage("p", "second"));
        } else if (change == "pushAbove") {
            QWidget *anchor = buttonPage("anchor");
            f.navigator->push(anchor);
            f.navigator->push(buttonPage("linked1"));
            // Each wait lets the previous push settle its focus before the next stack change.
            QTRY_VERIFY(focusInside(f.navigator->top()));
            f.navigator->pushAbove(anchor, buttonPage("p", "third"));
            QTRY_VERIFY(focusInside(f.navigator->top()));
            f.navigator->pushAbove(anchor, buttonPage("p", "third"));
        } else if (change == "pop" || change == "popGone" || change == "dialog") {
            QWidget *page = buttonPage("p", "second");
            f.navigator->push(page);
            QTRY_VERIFY(focusInside(page));
            // Moving focus off the default means a return to "third" proves the saved focus was
            // restored, not the default.
            page->findChild<QWidget *>("third")->setFocus();
            if (change == "dialog") {
                showErrorDialog(page, "T", "M");
                // Return must reach the OK button, so the case waits for focus to get there first.
                QTRY_COMPARE(focusName(), QString("okButton"));
                sendKey(Qt::Key_Return);
            } else {
                f.navigator->push(buttonPage("above"));
                QTRY_VERIFY(focusInside(f.navigator->top()));
                if (change == "popGone")
                    delete page->findChild<QWidget *>("third");
                f.navigator->maybePop();
            }
        } else if (change == "deleteFocused" || change == "hideFocused" || change == "clear") {
            QWidget *page = buttonPage("p", "second");
            f.navigator->push(page);
            // Only one control besides the default: losing it leaves no neighbour to take over.
            delete page->findChild<QWidget *>("first");
            QWidget *third = page->findChild<QWidget *>("third");
            QTRY_VERIFY(focusInside(page));
            third->setFocus();
            QCOMPARE(focusName(), QString("third"));
            if (change == "deleteFocused")
                delete third;
            else if (change == "hideFocused")
                third->hide();
            else
                third->clearFocus();
        } else if (change == "pageChoice") {
            QWidget *page = buttonPage("p", "second");
            QPointer<QWidget> third = page->findChild<QWidget *>("third");
            // A page that chooses its control after the frame, as row pages do.
            QTimer::singleShot(0, page, [third] {
                // The QPointer guard covers third being deleted before the zero-delay timer fires.
                if (third)
                    third->setFocus();
            });
            // Pushed after the timer is scheduled, so the page's own choice of third lands after
            // the navigator's choice of second and must win.
            f.navigator->push(page);
        }
        QTRY_COMPARE(focusName(), focused);
        QVERIFY(focusInside(f.navigator->top()));
        // And it stays: a later check does not undo it.
        QTest::qWait(30);
        QCOMPARE(focusName(), focused);
    }

    // A back control calling back() acts like Escape; on a root page with a hook the hook runs.
    void backControlDoesWhatEscapeDoes()
    {
        ShellFixture f;
        QWidget *root = buttonPage("root");
        int hookRuns = 0;
        Navigator::setBackHook(root, [&] {
            ++hookRuns;
            return true;
        });
        f.navigator->pushAndRemoveAll(root);
        QTRY_VERIFY(focusInside(root));
        // On a root page whose hook takes the request, back() still returns true and the stack
        // keeps root.
        QVERIFY(f.navigator->back());
        QCOMPARE(hookRuns, 1);
        // Escape runs the same hook a second time rather than popping.
        sendKey(Qt::Key_Escape);
        QCOMPARE(hookRuns, 2);
        QCOMPARE(f.stack(), QStringList{"root"});
    }

    // Clicks outside the card on a dismissible dialog, on the card, and outside on a
    // non-dismissible one; only the first closes.
    void dismissibleDialogClosesOnAClickOutsideOnly_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("closes");
        QTest::newRow("dismissible, outside") << true << false << true;
        QTest::newRow("dismissible, on the card") << true << true << false;
        QTest::newRow("not dismissible, outside") << false << false << false;
    }

    void dismissibleDialogClosesOnAClickOutsideOnly()
    {
        QFETCH(bool, dismissible);
        QFETCH(bool, inside);
        QFETCH(bool, closes);
        ShellFixture f;
        // The outer optional records whether the callback ran; the inner holds what it received,
        // so an empty answer differs from no call at all.
        std::optional<std::optional<QString>> result;
        QPointer<AppDialog> dialog =
            showOptionalDialog(f.navigator, [&](std::optional<QString> v) { result = v; });
        dialog->setDismissible(dismissible);
        QTRY_VERIFY(dialog->isVisible());
        // Inside is 4 px into the card from its top-left; outside is (3,3) in the dialog's own
        // coordinates, which the rows expect to lie off the card.
        const QPoint where = inside ? dialog->card()->geometry().topLeft() + QPoint(4, 4)
                                    : QPoint(3, 3);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, where);
        if (closes) {
            QTRY_VERIFY(result.has_value());
            // Dismissal answers with an empty optional and removes the dialog from the stack.
            QCOMPARE(*result, std::optional<QString>());
            QCOMPARE(f.stack(), QStringList{"SplashScreen"});
        } else {
            // A short wait gives a wrongful close time to happen before asserting it did not.
            QTest::qWait(20);
            QVERIFY(!result.has_value());
            QCOMPARE(f.stack(), (QStringList{"SplashScreen", "optionalDialog"}));
        }
    }
};

TAVLION_TEST_MAIN(TestNavigatorFocus)
#include "tst_navigator_focus.moc"
