/*
 * Exercises the registration and change-password screens through their real widgets inside an
 * AuthFixture. Each test fills fields, presses keys or clicks buttons. It then reads back the
 * per-field error texts, the focus owner, the navigator's top screen and the requests the fake
 * server recorded. A fresh fixture is made in init and dropped in cleanup, so preferences and the
 * request log start empty for every data row. Each form is opened over a LoginScreen that first
 * replaces the whole stack, which is why leaving a form is expected to land on LoginScreen.
 */
#include "auth_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/auth/change_password.h"
#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/register_screen.h"
#include "utils/app_colors.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

// The registration and change-password forms: validators, what they hand to the account store,
// their keys and the Show Password rows.
class TestAccountForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<AuthFixture> m_fx;

    // Searches under topPage() rather than top(), and returns nullptr when there is no page or no
    // widget of type T with that name.
    template<typename T = QWidget> T *child(const QString &name) const
    {
        QWidget *top = m_fx->navigator->topPage();
        return top ? top->findChild<T *>(name) : nullptr;
    }
    // The screens name their widgets by field: the name plus Wrapper for the focusable frame, the
    // name plus Field for the QLineEdit inside it.
    FieldWrapper *wrapper(const QString &name) const
    {
        return child<FieldWrapper>(name + QStringLiteral("Wrapper"));
    }
    QLineEdit *field(const QString &name) const
    {
        return child<QLineEdit>(name + QStringLiteral("Field"));
    }
    // An empty errorText means the field's validator accepted its content.
    QString error(const QString &name) const { return wrapper(name)->field()->errorText(); }
    // QVERIFY2 fails with the missing name as its message; the wait then lasts until the
    // application reports the focus has really moved there.
    void focus(const QString &name)
    {
        QWidget *w = child(name);
        QVERIFY2(w, qPrintable(name));
        w->setFocus();
        QTRY_COMPARE(m_fx->focusName(), name);
    }
    // The form above the screen that opens it.
    template<typename Page> Page *open(Page *page)
    {
        // pushAndRemoveAll leaves LoginScreen as the only page, so the form pushed next sits
        // directly above it.
        m_fx->navigator->pushAndRemoveAll(new LoginScreen(*m_fx->stores));
        m_fx->show(page);
        // QTRY_COMPARE returns from the enclosing function on failure, so it runs inside a void
        // lambda; open itself returns a pointer.
        [&] { QTRY_COMPARE(m_fx->topName(), page->objectName()); }();
        return page;
    }
    // value(i) turns missing texts into empty strings, so texts may be shorter than names.
    void fill(const QStringList &names, const QStringList &texts)
    {
        for (int i = 0; i < names.size(); ++i)
            field(names[i])->setText(texts.value(i));
    }
    void submitRegister()
    {
        // The click goes to the centre of the button's bodyRect, not of the whole widget.
        QTest::mouseClick(child(QStringLiteral("registerButton")), Qt::LeftButton, {},
                          buttonCentre(QStringLiteral("registerButton")));
    }
    void submitChange()
    {
        QTest::mouseClick(child(QStringLiteral("submitButton")), Qt::LeftButton, {},
                          buttonCentre(QStringLiteral("submitButton")));
    }
    QPoint buttonCentre(const QString &name) const
    {
        return child<OutlinedFormButton>(name)->bodyRect().center().toPoint();
    }

private Q_SLOTS:
    void init() { m_fx = std::make_unique<AuthFixture>(); }
    void cleanup() { m_fx.reset(); }

    // ---- registration ----

    void registerValidates_data()
    {
        QTest::addColumn<QStringList>("texts"); // name, e-mail, password, repeated
        QTest::addColumn<QStringList>("messages");
        // With an empty form every field reports its own message at once, not only the first
        // failing one.
        QTest::newRow("empty form")
            << QStringList{"", "", "", ""}
            << QStringList{"Enter username", "Enter email", "Enter password", "Re-enter password"};
        // Blanks alone count as empty for the name and the e-mail, while the passwords pass.
        QTest::newRow("blanks for name and address")
            << QStringList{"   ", "  ", "pw", "pw"}
            << QStringList{"Enter username", "Enter email", "", ""};
        QTest::newRow("repeat one character off")
            << QStringList{"Ann", "ann@x.example", "secret1", "secret2"}
            << QStringList{"", "", "", "Password did not match"};
        // Passwords are compared as typed, so a single trailing blank makes the repeat differ.
        QTest::newRow("repeat without the trailing blank")
            << QStringList{"Ann", "ann@x.example", "secret ", "secret"}
            << QStringList{"", "", "", "Password did not match"};
        // Three blanks are accepted as a password, leaving only the empty repeat flagged.
        QTest::newRow("password of blanks is a password")
            << QStringList{"Ann", "ann@x.example", "   ", ""}
            << QStringList{"", "", "", "Re-enter password"};
    }
    void registerValidates()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, messages);
        open(new RegisterScreen(*m_fx->stores));
        const QStringList names{"name", "email", "password", "rePassword"};
        fill(names, texts);
        submitRegister();
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(error(names[i]), messages[i]);
        // The short wait gives a wrongly sent request time to reach the server; an invalid form
        // may send none.
        QTest::qWait(50);
        QCOMPARE(m_fx->server.requests().size(), 0);
        // Only this row saves a screenshot of the window, showing the mismatch message.
        if (QTest::currentDataTag() == QLatin1String("repeat one character off"))
            QVERIFY(
                !Screenshot::save(m_fx->window.get(), QStringLiteral("auth_register")).isEmpty());
    }

    void registerSendsNameAndAddressTrimmedPasswordsAsTyped_data()
    {
        // 0 means a mouse click; the other rows move to the button's container by key and press
        // Select or Return there.
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void registerSendsNameAndAddressTrimmedPasswordsAsTyped()
    {
        QFETCH(int, key);
        m_fx->server.on(
            "POST", QStringLiteral("/api/register"),
            ScriptedAnswer::json(QByteArrayLiteral("{\"message\":\"Check your mail\"}")));
        auto *screen = open(new RegisterScreen(*m_fx->stores));
        fill({"name", "email", "password", "rePassword"},
             {"  Ann Lee ", " ann@x.example  ", " p w ", " p w "});
        if (key == 0) {
            submitRegister();
        } else {
            focus(QStringLiteral("rePasswordWrapper"));
            press(Qt::Key_Down); // the traversal reaches the button's container
            QTRY_COMPARE(m_fx->focusName(), QStringLiteral("registerContainer"));
            // selectionKey reg marks the register button as chosen, and the button then draws an
            // accent border at scale 1.2.
            QCOMPARE(screen->selectionKey(), QStringLiteral("reg"));
            auto *button = child<OutlinedFormButton>(QStringLiteral("registerButton"));
            QCOMPARE(button->look().border, AppColors::accent);
            QCOMPARE(button->look().scale, 1.2);
            press(Qt::Key(key));
        }
        QTRY_COMPARE(m_fx->server.count("POST", QStringLiteral("/api/register")), 1);
        const QJsonObject body = jsonBody(m_fx->server.requests().first());
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Ann Lee"));
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("ann@x.example"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral(" p w "));
        QCOMPARE(body.value(QStringLiteral("password_confirmation")).toString(),
                 QStringLiteral(" p w "));
        QTRY_COMPARE(m_fx->dialogMessage(), QStringLiteral("Check your mail"));
        // A further wait after the dialog shows that the form is submitted only once, whichever
        // way it was triggered.
        QTest::qWait(50);
        QCOMPARE(m_fx->server.count("POST", QStringLiteral("/api/register")), 1);
    }

    void registerKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("scroll"); // -1: not checked
        QTest::newRow("username down")
            << "nameWrapper" << int(Qt::Key_Down) << "emailWrapper" << -1;
        // Up on the first field keeps the focus there with the scroll offset at 0; Down from the
        // Back link wraps round to the username.
        QTest::newRow("username up stays")
            << "nameWrapper" << int(Qt::Key_Up) << "nameWrapper" << 0;
        QTest::newRow("typing a name, up stays")
            << "nameField" << int(Qt::Key_Up) << "nameField" << 0;
        QTest::newRow("email up") << "emailWrapper" << int(Qt::Key_Up) << "nameWrapper" << 0;
        QTest::newRow("password down")
            << "passwordWrapper" << int(Qt::Key_Down) << "rePasswordWrapper" << -1;
        QTest::newRow("re-enter up")
            << "rePasswordWrapper" << int(Qt::Key_Up) << "passwordWrapper" << -1;
        QTest::newRow("back wraps to the username")
            << "backLink" << int(Qt::Key_Down) << "nameWrapper" << -1;
        // Return inside a field being typed in does not move the focus.
        QTest::newRow("typing, Enter stays")
            << "emailField" << int(Qt::Key_Return) << "emailField" << -1;
    }
    void registerKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(int, scroll);
        auto *screen = open(new RegisterScreen(*m_fx->stores));
        focus(from);
        press(Qt::Key(key));
        QTRY_COMPARE(m_fx->focusName(), to);
        if (scroll >= 0)
            QTRY_COMPARE(screen->scrollOffset(), scroll);
        // A second look after 20 ms catches a focus that moves on again after first arriving, or a
        // key that left the screen.
        QTest::qWait(20);
        QCOMPARE(m_fx->focusName(), to);
        QCOMPARE(m_fx->topName(), QStringLiteral("RegisterScreen"));
    }

    void registerStartsOnTheUsername_data()
    {
        QTest::addColumn<bool>("systemKeyboard");
        QTest::newRow("system keyboard") << true;
        QTest::newRow("on-screen keyboard") << false;
    }
    void registerStartsOnTheUsername()
    {
        QFETCH(bool, systemKeyboard);
        // kboard true puts the focus into nameField itself, false leaves it on nameWrapper; the
        // name field is highlighted either way.
        AuthFixture::prefs().setValue(QStringLiteral("kboard"), systemKeyboard);
        open(new RegisterScreen(*m_fx->stores));
        QTRY_COMPARE(m_fx->focusName(),
                     systemKeyboard ? QStringLiteral("nameField") : QStringLiteral("nameWrapper"));
        QVERIFY(wrapper(QStringLiteral("name"))->field()->isHighlighted());
    }

    void registerSheetKeepsTheFocusOnTheWrapper()
    {
        AuthFixture::prefs().setValue(QStringLiteral("kboard"), false);
        // Captures every console line for the rest of the test so the log can be checked at the
        // end.
        ConsoleCapture console;
        auto *screen = open(new RegisterScreen(*m_fx->stores));
        focus(QStringLiteral("rePasswordWrapper"));
        // Select on a wrapper with kboard false opens the on-screen keyboard sheet above the form.
        press(Qt::Key_Select);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("keyboardSheet"));
        const int max = screen->scrollArea()->verticalScrollBar()->maximum();
        // The form scrolls to 220 or to the scroll bar's maximum if that is smaller, for example
        // 150 when the content can only scroll 150.
        QTRY_COMPARE(screen->scrollOffset(), qMin(220, max));
        auto *sheet = qobject_cast<KeyboardSheet *>(m_fx->top());
        // Typing x and then return on the sheet closes it, puts x into the re-entered password and
        // hands the focus back to the wrapper.
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("key_x")), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("key_return")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("RegisterScreen"));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("rePasswordWrapper"));
        QCOMPARE(field(QStringLiteral("rePassword"))->text(), QStringLiteral("x"));
        // A console line containing #h must have been logged during this flow.
        QVERIFY(console.contains(QStringLiteral("#h")));
    }

    void showPasswordFlipsOnRelease_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("registration") << "register";
        QTest::newRow("change password") << "change";
    }
    void showPasswordFlipsOnRelease()
    {
        QFETCH(QString, form);
        QStringList names;
        std::function<bool()> obscured;
        // The same toggle is tested on both forms; names lists each form's password fields.
        if (form == QLatin1String("register")) {
            auto *screen = open(new RegisterScreen(*m_fx->stores));
            names = {"password", "rePassword"};
            obscured = [screen] { return screen->obscurePassword(); };
        } else {
            auto *screen = open(new ChangePassword(*m_fx->stores));
            names = {"oldPassword", "password", "rePassword"};
            obscured = [screen] { return screen->obscurePassword(); };
        }
        for (const QString &name : names)
            field(name)->setText(QStringLiteral("pw"));
        auto *toggle = child<ShowPasswordToggle>(QStringLiteral("showPassword"));
        focus(QStringLiteral("showPassword"));
        // A focused toggle draws its text in the accent colour.
        QCOMPARE(toggle->textColor(), AppColors::accent);
        // Pressing alone changes nothing; the release flips the state, and every listed field
        // switches to Normal echo.
        QTest::keyPress(toggle, Qt::Key_Select);
        QVERIFY(obscured());
        QTest::keyRelease(toggle, Qt::Key_Select);
        QVERIFY(!obscured());
        for (const QString &name : names)
            QCOMPARE(field(name)->echoMode(), QLineEdit::Normal);
        // keyClick sends press plus release, so Return flips the fields back to obscured.
        QTest::keyClick(toggle, Qt::Key_Return);
        QVERIFY(obscured());
        // The keys stay with the row: nothing else reacts to them.
        QCOMPARE(m_fx->focusName(), QStringLiteral("showPassword"));
        QCOMPARE(m_fx->server.requests().size(), 0);
        // A mouse click on the box flips the state too, and the typed texts are kept throughout.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->boxRect().center());
        QVERIFY(!obscured());
        for (const QString &name : names)
            QCOMPARE(field(name)->text(), QStringLiteral("pw"));
    }

    void registerBackReturnsToTheLogin()
    {
        // The Back link with Return and the back button with Select both lead to LoginScreen; the
        // second open rebuilds the stack first.
        open(new RegisterScreen(*m_fx->stores));
        focus(QStringLiteral("backLink"));
        QCOMPARE(child<FormLink>(QStringLiteral("backLink"))->textColor(), AppColors::accent);
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
        open(new RegisterScreen(*m_fx->stores));
        focus(QStringLiteral("backButton"));
        press(Qt::Key_Select);
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
    }

    // ---- change password ----

    void changePasswordValidates_data()
    {
        QTest::addColumn<QStringList>("texts"); // old, new, repeated
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("empty form")
            << QStringList{"", "", ""}
            << QStringList{"Enter Old Password", "Enter password", "Re-enter password"};
        QTest::newRow("repeat differs")
            << QStringList{"old", "new1", "new2"} << QStringList{"", "", "Password did not match"};
        // Old equal to new passes validation; only the server's answer decides, here a scripted
        // 422.
        QTest::newRow("old equal to new is fine")
            << QStringList{"same", "same", "same"} << QStringList{"", "", ""};
    }
    void changePasswordValidates()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, messages);
        // The 422 answer is reached only by the valid row, and it shows the title Error register
        // even on this screen.
        m_fx->server.on("POST", QStringLiteral("/api/change-password"),
                        ScriptedAnswer::json(
                            QByteArrayLiteral("{\"message\":\"Old password is wrong\"}"), 422));
        open(new ChangePassword(*m_fx->stores));
        const QStringList names{"oldPassword", "password", "rePassword"};
        fill(names, texts);
        submitChange();
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(error(names[i]), messages[i]);
        // A row counts as valid when every expected message is empty, for example the same, same,
        // same row.
        const bool valid = messages.join(QString()).isEmpty();
        if (valid) {
            QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Error register"));
            QCOMPARE(m_fx->dialogMessage(), QStringLiteral("Old password is wrong"));
        } else {
            // An invalid form waits a little so a wrongly sent request would be counted below.
            QTest::qWait(50);
        }
        QCOMPARE(m_fx->server.requests().size(), valid ? 1 : 0);
        if (QTest::currentDataTag() == QLatin1String("empty form"))
            QVERIFY(!Screenshot::save(m_fx->window.get(), QStringLiteral("auth_change_password"))
                         .isEmpty());
    }

    void changePasswordSendsPasswordsAsTyped()
    {
        m_fx->server.on("POST", QStringLiteral("/api/change-password"),
                        ScriptedAnswer::json(QByteArrayLiteral("{\"message\":\"ok\"}")));
        auto *screen = open(new ChangePassword(*m_fx->stores));
        fill({"oldPassword", "password", "rePassword"}, {" old ", "new pw ", "new pw "});
        focus(QStringLiteral("showPassword"));
        press(Qt::Key_Down);
        // Down from the toggle reaches the submit container, selectionKey submitBtn, where Return
        // submits.
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("submitContainer"));
        QCOMPARE(screen->selectionKey(), QStringLiteral("submitBtn"));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Successful"));
        QCOMPARE(m_fx->server.count("POST", QStringLiteral("/api/change-password")), 1);
        const QJsonObject body = jsonBody(m_fx->server.requests().first());
        // All three passwords are sent as typed, blanks included.
        QCOMPARE(body.value(QStringLiteral("old_password")).toString(), QStringLiteral(" old "));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("new pw "));
        QCOMPARE(body.value(QStringLiteral("password_confirmation")).toString(),
                 QStringLiteral("new pw "));
        // Pressing OK on the success dialog leads to the Dashboard.
        m_fx->pressOk();
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("Dashboard"));
    }

    void changePasswordKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("selectionKey"); // "-": not checked
        QTest::newRow("old down") << "oldPasswordWrapper" << int(Qt::Key_Down) << "passwordWrapper"
                                  << "-";
        QTest::newRow("old up stays")
            << "oldPasswordWrapper" << int(Qt::Key_Up) << "oldPasswordWrapper"
            << "-";
        QTest::newRow("password up") << "passwordWrapper" << int(Qt::Key_Up) << "oldPasswordWrapper"
                                     << "-";
        // Down from the re-entered password reaches the toggle row, whose selectionKey is btnShow.
        QTest::newRow("re-enter down reaches the row")
            << "rePasswordWrapper" << int(Qt::Key_Down) << "showPassword"
            << "btnShow";
        QTest::newRow("re-enter up") << "rePasswordWrapper" << int(Qt::Key_Up) << "passwordWrapper"
                                     << "reenter";
        // Down from the Back container lands in oldPasswordField itself, not in its wrapper.
        QTest::newRow("back down types the old password")
            << "backContainer" << int(Qt::Key_Down) << "oldPasswordField"
            << "btn";
    }
    void changePasswordKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(QString, selectionKey);
        auto *screen = open(new ChangePassword(*m_fx->stores));
        focus(from);
        press(Qt::Key(key));
        QTRY_COMPARE(m_fx->focusName(), to);
        if (selectionKey != QLatin1String("-"))
            QCOMPARE(screen->selectionKey(), selectionKey);
        // A toggle reached by key is drawn in the accent colour.
        if (to == QLatin1String("showPassword"))
            QCOMPARE(child<ShowPasswordToggle>(to)->textColor(), AppColors::accent);
    }

    void changePasswordBackLeaves_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("Back, Select") << "backContainer" << int(Qt::Key_Select);
        QTest::newRow("Back, Enter") << "backContainer" << int(Qt::Key_Return);
        QTest::newRow("arrow, Select") << "backArrowContainer" << int(Qt::Key_Select);
    }
    void changePasswordBackLeaves()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        auto *screen = open(new ChangePassword(*m_fx->stores));
        focus(control);
        if (control == QLatin1String("backContainer")) {
            // Arriving by key (the key's release reaches the link) highlights it.
            QTest::keyRelease(child(control), Qt::Key_Down);
            // selectionKey btn and the Back link scaled to 1.2 confirm the highlight before the
            // key is pressed.
            QCOMPARE(screen->selectionKey(), QStringLiteral("btn"));
            QCOMPARE(child<FormLink>(QStringLiteral("backLink"))->scale(), 1.2);
        }
        // Select and Return both leave from the Back container, and Select leaves from the arrow.
        press(Qt::Key(key));
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
    }

    // A filled field is edited from its wrapper at once: BackSpace, Delete, select all and digits
    // move into the field and act there on their first press, as letters do.
    void editingKeysOnAFieldWrapper_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("keys"); // key | modifiers
        QTest::addColumn<QString>("text");
        // Each int packs modifiers OR key; QKeyCombination::fromCombined splits it again below.
        const int ctrlA = int(Qt::ControlModifier) | Qt::Key_A;
        // Each field is preset to Ann, so BackSpace gives An, 1 and 2 give Ann12, and select all
        // then 9 gives 9.
        QTest::newRow("register, BackSpace on the username")
            << "register" << "name" << QList<int>{Qt::Key_Backspace} << "An";
        QTest::newRow("register, select all and Delete on the e-mail")
            << "register" << "email" << QList<int>{ctrlA, Qt::Key_Delete} << "";
        QTest::newRow("register, digits on the password")
            << "register" << "password" << QList<int>{Qt::Key_1, Qt::Key_2} << "Ann12";
        QTest::newRow("register, select all and a digit on the re-entered password")
            << "register" << "rePassword" << QList<int>{ctrlA, Qt::Key_9} << "9";
        QTest::newRow("change password, BackSpace on the old password")
            << "change" << "oldPassword" << QList<int>{Qt::Key_Backspace, Qt::Key_Backspace} << "A";
        QTest::newRow("change password, select all and BackSpace")
            << "change" << "password" << QList<int>{ctrlA, Qt::Key_Backspace} << "";
        QTest::newRow("change password, keypad digit")
            << "change" << "rePassword" << QList<int>{int(Qt::KeypadModifier) | Qt::Key_3} << "Ann3";
    }
    void editingKeysOnAFieldWrapper()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        if (form == QLatin1String("register"))
            open(new RegisterScreen(*m_fx->stores));
        else
            open(new ChangePassword(*m_fx->stores));
        // Waits until some widget holds the focus, so the form has settled before its field is
        // filled.
        QTRY_VERIFY(QApplication::focusWidget());
        field(name)->setText(QStringLiteral("Ann"));
        focus(name + QStringLiteral("Wrapper"));
        // focusLook is true while the wrapper itself shows the focus.
        QVERIFY(wrapper(name)->property("focusLook").toBool());
        for (int k : keys) {
            const QKeyCombination combination = QKeyCombination::fromCombined(k);
            // Each key goes to whatever holds the focus; the focus must be in the field after the
            // first key and stay there for later ones.
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
            QCOMPARE(m_fx->focusName(), name + QStringLiteral("Field"));
        }
        QCOMPARE(field(name)->text(), text);
        // After editing, the field is highlighted and the wrapper has dropped its focus look.
        QVERIFY(wrapper(name)->field()->isHighlighted());
        QVERIFY(!wrapper(name)->property("focusLook").toBool());
    }

    void changePasswordStartsAsThePreferenceSays_data()
    {
        QTest::addColumn<bool>("systemKeyboard");
        QTest::newRow("system keyboard") << true;
        QTest::newRow("on-screen keyboard") << false;
    }
    void changePasswordStartsAsThePreferenceSays()
    {
        QFETCH(bool, systemKeyboard);
        AuthFixture::prefs().setValue(QStringLiteral("kboard"), systemKeyboard);
        open(new ChangePassword(*m_fx->stores));
        if (systemKeyboard) {
            // With the system keyboard the line edit is focused directly, and nothing else is
            // checked.
            QTRY_COMPARE(m_fx->focusName(), QStringLiteral("oldPasswordField"));
            return;
        }
        // The first field's wrapper holds the focus (never the bare screen): Return opens the
        // on-screen keyboard for it at once.
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("oldPasswordWrapper"));
        // Return on the wrapper opens the keyboard sheet for the first field at once.
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("keyboardSheet"));
    }
};

TAVLION_TEST_MAIN(TestAccountForms)
#include "tst_account_forms.moc"
