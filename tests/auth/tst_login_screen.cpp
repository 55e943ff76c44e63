/*
 * Qt Test suite that drives the login screen through an AuthFixture and checks focus, field
 * contents, keyboard mode, the on-screen keyboard sheet and the sign-in request. Each test slot
 * gets a fresh fixture. Remembered credentials and the keyboard preference are written before
 * openLogin, because the screen reads them when it opens. Widgets are found by object name on the
 * navigator's top page. A scripted server answers the login POST, and the recorded requests are
 * inspected afterwards. Timing checks are tied to LoginScreen::kDelayMs, and the tests wait
 * kDelayMs plus a margin so that delayed focus moves have landed before the next assertion.
 */
#include "auth_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_screen.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/login_screen.h"
#include "utils/app_colors.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QElapsedTimer>
#include <QLineEdit>

class TestLoginScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<AuthFixture> m_fx;

    LoginScreen *openLogin()
    {
        // show() returns the pointer it was given, so the screen is typed as LoginScreen without a
        // cast.
        auto *login = m_fx->show(new LoginScreen(*m_fx->stores));
        // QTRY_COMPARE expands to a bare return on failure, which cannot compile in a function
        // returning a pointer. The immediately invoked void lambda gives it somewhere to return
        // from. On failure the mismatch is still recorded and the test fails, but openLogin goes
        // on to return the screen.
        [&] { QTRY_COMPARE(m_fx->topName(), QStringLiteral("LoginScreen")); }();
        return login;
    }
    // Only the top page is searched, so widgets of a sheet or page pushed over the login are not
    // found here. The result is nullptr when there is no page or no child of type T with that
    // name.
    template<typename T = QWidget> T *child(const QString &name) const
    {
        QWidget *top = m_fx->navigator->topPage();
        return top ? top->findChild<T *>(name) : nullptr;
    }
    // findChild also filters by type, so a name that belongs to a non-QLineEdit widget yields
    // nullptr rather than a wrong cast.
    QLineEdit *field(const QString &name) const { return child<QLineEdit>(name); }
    FieldWrapper *wrapper(const QString &name) const { return child<FieldWrapper>(name); }

    // The screen prefills its fields from these stored values when it opens, so this must run
    // before openLogin to have any effect.
    void remember(const QString &user, const QString &password)
    {
        m_fx->app().setUserName(user);
        m_fx->app().setUserPwd(password);
    }
    // true selects the system keyboard and false the on-screen sheet, as the test rows name them.
    // Tests that never call this leave the preference unset, which the screen treats like the
    // system keyboard.
    void setKeyboard(bool systemKeyboard)
    {
        AuthFixture::prefs().setValue(QStringLiteral("kboard"), systemKeyboard);
    }
    // The answer carries the token that the dashboard test later expects the app to have stored.
    void serveLogin()
    {
        m_fx->server.on("POST", QStringLiteral("/api/login"),
                        ScriptedAnswer::json(
                            QByteArrayLiteral("{\"data\":{\"access_token\":\"tok-login-1\"}}")));
    }

private Q_SLOTS:
    // Qt Test calls init before every test function and before every data row, so no screen,
    // preference or server script leaks from one row into the next.
    void init() { m_fx = std::make_unique<AuthFixture>(); }
    // Resetting destroys the fixture, and with it the window, the navigator and the scripted
    // server, after each row.
    void cleanup() { m_fx.reset(); }

    void noRememberedMemberFocusesTheEmailField_data()
    {
        QTest::addColumn<QVariant>("kboard");
        // An invalid QVariant stands for a preference that was never written, as opposed to an
        // explicit true or false.
        QTest::newRow("no keyboard preference") << QVariant();
        QTest::newRow("system keyboard") << QVariant(true);
        QTest::newRow("on-screen keyboard") << QVariant(false);
    }
    void noRememberedMemberFocusesTheEmailField()
    {
        QFETCH(QVariant, kboard);
        // Only valid rows write the preference, so the first row runs with it absent.
        if (kboard.isValid())
            setKeyboard(kboard.toBool());
        auto *login = openLogin();
        // QTRY_COMPARE polls, because the initial focus is set through the event loop rather than
        // synchronously in the constructor.
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        QVERIFY(field(QStringLiteral("emailField"))->text().isEmpty());
        QVERIFY(field(QStringLiteral("passwordField"))->text().isEmpty());
        // Without a prefill the fields stay typeable whatever the preference says.
        QTest::qWait(LoginScreen::kDelayMs + 100);
        // This holds even in the on-screen row: with nothing prefilled, the mode stays on the
        // system keyboard after the delay.
        QVERIFY(login->usedSystemKeyboard());
        QVERIFY(field(QStringLiteral("emailField"))->isEnabled());
        QVERIFY(field(QStringLiteral("passwordField"))->isEnabled());
        // A box border is drawn only in on-screen mode, so its absence agrees with
        // usedSystemKeyboard above.
        QVERIFY(!wrapper(QStringLiteral("emailWrapper"))->boxBorder().has_value());
        QVERIFY(wrapper(QStringLiteral("emailWrapper"))->field()->isHighlighted());

        // Activating the wrapper asks the preference again: the sheet only without the system
        // keyboard.
        wrapper(QStringLiteral("emailWrapper"))->setFocus();
        press(Qt::Key_Return);
        // Only an explicit false brings the sheet. For example, the on-screen row gives valid and
        // not false, so keyboardSheet is expected, while the unset row gives false and the login
        // stays on top.
        const bool sheet = kboard.isValid() && !kboard.toBool();
        QTRY_COMPARE(m_fx->topName(),
                     sheet ? QStringLiteral("keyboardSheet") : QStringLiteral("LoginScreen"));
        // Focus is checked only when no sheet covers the screen. With the sheet up, the focused
        // widget belongs to the sheet.
        if (!sheet)
            QCOMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        // isNull is true only for the default-constructed QVariant, so the screenshot is taken
        // once, in the row with no preference. The test requires save to return a non-empty
        // result.
        if (kboard.isNull())
            QVERIFY(!Screenshot::save(m_fx->window.get(), QStringLiteral("auth_login_empty"))
                         .isEmpty());
    }

    void rememberedMemberIsPrefilledWithLoginFocused_data()
    {
        QTest::addColumn<bool>("systemKeyboard");
        QTest::newRow("on-screen keyboard") << false;
        QTest::newRow("system keyboard") << true;
    }
    void rememberedMemberIsPrefilledWithLoginFocused()
    {
        QFETCH(bool, systemKeyboard);
        // The password's leading and trailing spaces must survive the prefill unchanged, which the
        // comparison below checks.
        remember(QStringLiteral("ann@tavlion.example"), QStringLiteral(" s3cret pw "));
        setKeyboard(systemKeyboard);
        auto *login = openLogin();
        QCOMPARE(field(QStringLiteral("emailField"))->text(),
                 QStringLiteral("ann@tavlion.example"));
        QCOMPARE(field(QStringLiteral("passwordField"))->text(), QStringLiteral(" s3cret pw "));
        QCOMPARE(field(QStringLiteral("passwordField"))->echoMode(), QLineEdit::Password);
        // With both fields prefilled, the initial focus goes to Login rather than the e-mail
        // field.
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        auto *button = child<OutlinedFormButton>(QStringLiteral("loginButton"));
        // The accent border and the 1.3 scale form the focused look of the Login button.
        QCOMPARE(button->look().border, AppColors::accent);
        QCOMPARE(button->look().scale, 1.3);

        // The preference is read only after the wait.
        QVERIFY(login->usedSystemKeyboard());
        // Right after opening, the mode reads as system keyboard. In the on-screen row it turns
        // false only once the delayed read runs, so this has to poll.
        QTRY_COMPARE(login->usedSystemKeyboard(), systemKeyboard);
        // In on-screen mode the fields are disabled, so keys cannot type into them and the sheet
        // has to be used instead.
        QCOMPARE(field(QStringLiteral("emailField"))->isEnabled(), systemKeyboard);
        QCOMPARE(field(QStringLiteral("passwordField"))->isEnabled(), systemKeyboard);
        const auto border = wrapper(QStringLiteral("emailWrapper"))->boxBorder();
        QCOMPARE(border.has_value(), !systemKeyboard);
        if (!systemKeyboard) {
            // White is the border of a wrapper that is not focused, in contrast with the accent
            // one below.
            QCOMPARE(*border, QColor(Qt::white));
            // The box border follows the wrapper's focus.
            press(Qt::Key_Up);
            QTRY_COMPARE(m_fx->focusName(), QStringLiteral("passwordWrapper"));
            QCOMPARE(*wrapper(QStringLiteral("passwordWrapper"))->boxBorder(), AppColors::accent);
            press(Qt::Key_Down);
            QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
            QVERIFY(!Screenshot::save(m_fx->window.get(), QStringLiteral("auth_login_prefilled"))
                         .isEmpty());
            // A click on a field that cannot be typed into opens the sheet for it.
            QTest::mouseClick(field(QStringLiteral("passwordField")), Qt::LeftButton);
            QTRY_COMPARE(m_fx->topName(), QStringLiteral("keyboardSheet"));
        }
    }

    // Each row gives a starting widget, an arrow key and where focus must land. Up on the e-mail
    // stays put. Down from either field jumps to the next wrapper, not the next field. Below Login
    // the order runs showPassword, forgotPassword, registerLink.
    void arrowKeysFollowTheKeyTable_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("e-mail wrapper down")
            << "emailWrapper" << int(Qt::Key_Down) << "passwordWrapper";
        QTest::newRow("e-mail field down")
            << "emailField" << int(Qt::Key_Down) << "passwordWrapper";
        QTest::newRow("e-mail wrapper up stays")
            << "emailWrapper" << int(Qt::Key_Up) << "emailWrapper";
        QTest::newRow("e-mail field up stays") << "emailField" << int(Qt::Key_Up) << "emailField";
        QTest::newRow("password wrapper up")
            << "passwordWrapper" << int(Qt::Key_Up) << "emailWrapper";
        QTest::newRow("password field up") << "passwordField" << int(Qt::Key_Up) << "emailWrapper";
        QTest::newRow("password wrapper down")
            << "passwordWrapper" << int(Qt::Key_Down) << "loginButton";
        QTest::newRow("password field down")
            << "passwordField" << int(Qt::Key_Down) << "loginButton";
        QTest::newRow("login up") << "loginButton" << int(Qt::Key_Up) << "passwordWrapper";
        QTest::newRow("login down") << "loginButton" << int(Qt::Key_Down) << "showPassword";
        QTest::newRow("show password down")
            << "showPassword" << int(Qt::Key_Down) << "forgotPassword";
        QTest::newRow("forgotten password down")
            << "forgotPassword" << int(Qt::Key_Down) << "registerLink";
        QTest::newRow("register up") << "registerLink" << int(Qt::Key_Up) << "forgotPassword";
    }
    void arrowKeysFollowTheKeyTable()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        openLogin();
        // child defaults to QWidget, so any named control can be the start.
        QWidget *start = child(from);
        QVERIFY(start);
        start->setFocus();
        // The key is sent only after focus has settled on the start, otherwise it would act on
        // whatever held focus before.
        QTRY_COMPARE(m_fx->focusName(), from);
        press(Qt::Key(key));
        QTRY_COMPARE(m_fx->focusName(), to);
        // Nothing moves on by itself afterwards (the delayed move lands where the key went).
        QTest::qWait(LoginScreen::kDelayMs + 100);
        // A plain QCOMPARE, not a polling one: after the wait the focus must already be on the
        // target and still there.
        QCOMPARE(m_fx->focusName(), to);
    }

    // Tab and Shift+Tab go round the controls, each stop drawn focused: never onto the screen
    // itself, which holds the focus only until a key moves it and draws none.
    void tabGoesRoundTheControls()
    {
        // A remembered member makes Login the first focus, so the tab cycle starts from a known
        // stop.
        remember(QStringLiteral("ann@tavlion.example"), QStringLiteral("pw"));
        openLogin();
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        // The wait lets the delayed mode read finish, so it cannot move focus during the Tab
        // presses.
        QTest::qWait(LoginScreen::kDelayMs + 100);
        // Starting on Login, eight Tabs visit these stops in order and end back on Login, which
        // closes the cycle.
        const QStringList forward{QStringLiteral("showPassword"),    QStringLiteral("forgotPassword"),
                                  QStringLiteral("registerLink"),    QStringLiteral("emailWrapper"),
                                  QStringLiteral("emailField"),      QStringLiteral("passwordWrapper"),
                                  QStringLiteral("passwordField"),   QStringLiteral("loginButton")};
        for (const QString &stop : forward) {
            press(Qt::Key_Tab);
            QTRY_COMPARE(m_fx->focusName(), stop);
        }
        // Focus is on the last entry, Login. Backtab therefore first reaches index size minus 2,
        // which is 6, the password field, and the loop walks down to index 0, showPassword.
        for (qsizetype i = forward.size() - 2; i >= 0; --i) {
            press(Qt::Key_Backtab);
            QTRY_COMPARE(m_fx->focusName(), forward.at(i));
        }
    }

    void upFromPasswordScrollsBackToTheTop()
    {
        auto *login = openLogin();
        wrapper(QStringLiteral("passwordWrapper"))->setFocus();
        // With no preference set, Return on the wrapper enters the field itself instead of opening
        // a sheet.
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("passwordField"));
        // Entering the password field scrolls the screen to offset 100. Going back up to the
        // e-mail returns it to 0.
        QTRY_COMPARE(login->scrollOffset(), 100);
        press(Qt::Key_Up);
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailWrapper"));
        QTRY_COMPARE(login->scrollOffset(), 0);
    }

    void delayedFocusMoveIsDroppedWhenTheScreenIsGone()
    {
        auto *login = openLogin();
        child(QStringLiteral("forgotPassword"))->setFocus();
        // Down from forgotPassword moves focus through the delayed step that the wait below
        // covers.
        press(Qt::Key_Down);
        // The QPointer turns null once the screen is deleted, which is how the test knows the
        // screen is gone.
        QPointer<QWidget> gone(login);
        // A plain page replaces the whole stack, which removes and deletes the login right after
        // the key press.
        m_fx->navigator->pushAndRemoveAll(new QWidget);
        QTRY_VERIFY(!gone);
        QTest::qWait(LoginScreen::kDelayMs + 100); // a step left behind would crash here
    }

    // Enter (either key) or Select while typing completes the field: the focus stays in it at
    // first (the key adds nothing to the text) and 300 ms later moves on, the e-mail to the
    // password field, the password to Login, which the next press signs in with.
    void completingAFieldMovesOnAfterTheDelay_data()
    {
        // Three keys times two prefill states give six rows.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("prefilled");
        for (bool prefilled : {false, true}) {
            // The suffix is appended to each row name, so a row reads, for example, "Return
            // prefilled".
            const QByteArray p = prefilled ? " prefilled" : " empty";
            QTest::newRow("Return" + p) << int(Qt::Key_Return) << prefilled;
            QTest::newRow("keypad Enter" + p) << int(Qt::Key_Enter) << prefilled;
            QTest::newRow("Select" + p) << int(Qt::Key_Select) << prefilled;
        }
    }
    void completingAFieldMovesOnAfterTheDelay()
    {
        QFETCH(int, key);
        QFETCH(bool, prefilled);
        serveLogin();
        if (prefilled)
            remember(QStringLiteral("ann@tavlion.example"), QStringLiteral("pw1"));
        openLogin();
        QLineEdit *email = field(QStringLiteral("emailField"));
        QLineEdit *password = field(QStringLiteral("passwordField"));
        email->setFocus();
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        // In the prefilled case the fields already hold the address and pw1, so nothing is typed.
        if (!prefilled) {
            typeText(QStringLiteral("ann@tavlion.example"));
        }

        // The clock starts just before the press, so the elapsed time covers exactly the delay
        // until focus moves.
        QElapsedTimer clock;
        clock.start();
        press(Qt::Key(key));
        // Checked at once, without polling: the move must not happen synchronously with the key.
        QCOMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("passwordField"));
        // The 20 ms allowance covers timer imprecision, so a move that comes slightly early still
        // passes but an immediate one does not.
        QVERIFY(clock.elapsed() >= LoginScreen::kDelayMs - 20);
        // The next characters go to the password, not onto the e-mail.
        if (!prefilled)
            typeText(QStringLiteral("pw1"));
        QCOMPARE(email->text(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(password->text(), QStringLiteral("pw1"));

        clock.restart();
        press(Qt::Key(key));
        QCOMPARE(m_fx->focusName(), QStringLiteral("passwordField"));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        QVERIFY(clock.elapsed() >= LoginScreen::kDelayMs - 20);
        // Completing the password only moves focus to Login. No request may have been sent yet.
        QCOMPARE(m_fx->server.requests().size(), 0);

        // The third press lands on Login and signs in.
        press(Qt::Key(key));
        QTRY_COMPARE(m_fx->server.count("POST", QStringLiteral("/api/login")), 1);
        // Every recorded login request must carry the address exactly as typed or remembered.
        for (const RecordedRequest &r : m_fx->server.requests()) {
            if (r.path == QLatin1String("/api/login"))
                QCOMPARE(jsonBody(r).value("email").toString(),
                         QStringLiteral("ann@tavlion.example"));
        }
    }

    // A printable key reaching a field's wrapper is typed into the field, which takes the focus;
    // keys that type nothing, and every key while the on-screen keyboard types, stay with the
    // wrapper.
    void typingOnAWrapperGoesIntoItsField_data()
    {
        QTest::addColumn<QString>("wrapperName");
        QTest::addColumn<bool>("systemKeyboard");
        // Letters other than these two markers are sent as typed text. The two markers stand for
        // key combinations that type no character.
        QTest::addColumn<QString>("keys"); // 'C' = Ctrl+A, 'S' = Shift+b, others as typed
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("letters into the e-mail")
            << "emailWrapper" << true << "ann" << "ann" << "emailField";
        QTest::newRow("digits and signs into the password")
            << "passwordWrapper" << true << "4@ 2" << "4@ 2" << "passwordField";
        QTest::newRow("shifted letter keeps its case")
            << "emailWrapper" << true << "S" << "B" << "emailField";
        QTest::newRow("select all moves into the field")
            << "emailWrapper" << true << "C" << "" << "emailField";
        // In on-screen mode the key is swallowed: the text stays as before and focus stays on the
        // wrapper.
        QTest::newRow("on-screen keyboard mode leaves the wrapper")
            << "emailWrapper" << false << "a" << "" << "emailWrapper";
    }
    void typingOnAWrapperGoesIntoItsField()
    {
        QFETCH(QString, wrapperName);
        QFETCH(bool, systemKeyboard);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        if (!systemKeyboard) {
            // The mode is read after a prefill: without one the fields always type.
            remember(QStringLiteral("ann@tavlion.example"), QString());
            setKeyboard(false);
        }
        auto *login = openLogin();
        // The mode settles only after the delayed read, so the keys are sent once it matches the
        // row.
        QTRY_COMPARE(login->usedSystemKeyboard(), systemKeyboard);
        FieldWrapper *w = wrapper(wrapperName);
        QLineEdit *edit = w->lineEdit();
        // In the on-screen row the e-mail already holds the remembered address, so the expected
        // text is this value plus the row's text.
        const QString before = edit->text();
        w->setFocus();
        QTRY_COMPARE(m_fx->focusName(), wrapperName);
        // Each key goes to whichever widget has focus at that moment. After the first key moves
        // focus into the field, the rest are typed there directly.
        for (QChar c : keys) {
            if (c == 'C')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            else if (c == 'S')
                QTest::keyClick(QApplication::focusWidget(), 'B', Qt::ShiftModifier);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QCOMPARE(edit->text(), before + text);
        QCOMPARE(m_fx->focusName(), focus);
    }

    // A remembered member's fields are edited from their wrappers as a keyboard user expects:
    // the wrapper is reached with Up from the focused Login, and BackSpace, Delete, select all
    // and digits act on the first press, as letters do. Nothing typed is lost on the way in.
    void editingKeysOnAPrefilledField_data()
    {
        // One Up from Login reaches the password wrapper and two reach the e-mail wrapper, as in
        // the key table.
        QTest::addColumn<int>("ups"); // Up presses from Login to the wrapper
        // Each entry packs the key and its modifiers into one int, which is split again with
        // QKeyCombination::fromCombined before pressing.
        QTest::addColumn<QList<int>>("keys"); // key | modifiers, each pressed and released
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("focus");
        const QString mail = QStringLiteral("ann@tavlion.example");
        const QString pw = QStringLiteral("s3cret");
        const int ctrlA = int(Qt::ControlModifier) | Qt::Key_A;
        QTest::newRow("BackSpace on the password")
            << 1 << QList<int>{Qt::Key_Backspace} << mail << "s3cre" << "passwordField";
        QTest::newRow("three BackSpaces on the password")
            << 1 << QList<int>{Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace} << mail << "s3c"
            << "passwordField";
        QTest::newRow("BackSpace on the e-mail")
            << 2 << QList<int>{Qt::Key_Backspace} << "ann@tavlion.exampl" << pw << "emailField";
        QTest::newRow("select all and Delete empties the e-mail")
            << 2 << QList<int>{ctrlA, Qt::Key_Delete} << "" << pw << "emailField";
        QTest::newRow("select all and BackSpace empties the password")
            << 1 << QList<int>{ctrlA, Qt::Key_Backspace} << mail << "" << "passwordField";
        QTest::newRow("select all and a digit replaces the password")
            << 1 << QList<int>{ctrlA, Qt::Key_7} << mail << "7" << "passwordField";
        QTest::newRow("digits go at the end")
            << 1 << QList<int>{Qt::Key_4, Qt::Key_2} << mail << "s3cret42" << "passwordField";
        QTest::newRow("keypad digit")
            << 1 << QList<int>{int(Qt::KeypadModifier) | Qt::Key_5} << mail << "s3cret5" << "passwordField";
        // The cursor sits at the end of the text, so Delete removes nothing, yet the press still
        // moves focus into the field.
        QTest::newRow("Delete at the end moves in, text kept")
            << 2 << QList<int>{Qt::Key_Delete} << mail << pw << "emailField";
        // Undo must restore the character removed by the BackSpace that carried the focus into the
        // field, so that keystroke counts as an edit in the field.
        QTest::newRow("undo after BackSpace on the e-mail")
            << 2 << QList<int>{Qt::Key_Backspace, int(Qt::ControlModifier) | Qt::Key_Z} << mail << pw
            << "emailField";
    }
    void editingKeysOnAPrefilledField()
    {
        QFETCH(int, ups);
        QFETCH(QList<int>, keys);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, focus);
        remember(QStringLiteral("ann@tavlion.example"), QStringLiteral("s3cret"));
        setKeyboard(true);
        auto *login = openLogin();
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        // The mode is read after the prefill's pause; the keys come after it.
        QTRY_VERIFY(field(QStringLiteral("emailField"))->isEnabled());
        QTest::qWait(LoginScreen::kDelayMs + 50);
        QVERIFY(login->usedSystemKeyboard());
        for (int i = 0; i < ups; ++i)
            press(Qt::Key_Up);
        const QString wrapperName = ups == 1 ? QStringLiteral("passwordWrapper") : QStringLiteral("emailWrapper");
        QTRY_COMPARE(m_fx->focusName(), wrapperName);
        // The wrapper shows its focus look while it holds focus. After a key carries focus into
        // the field, that look is gone and the field's outline is lit instead.
        QVERIFY(wrapper(wrapperName)->property("focusLook").toBool());
        for (int k : keys) {
            const QKeyCombination combination = QKeyCombination::fromCombined(k);
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
            // Each key acts at once, not on a later Return.
            QCOMPARE(m_fx->focusName(), focus);
        }
        QCOMPARE(field(QStringLiteral("emailField"))->text(), email);
        QCOMPARE(field(QStringLiteral("passwordField"))->text(), password);
        QCOMPARE(m_fx->focusName(), focus);
        // The outline stays lit on the field being typed in, and on nothing else.
        QVERIFY(wrapper(wrapperName)->field()->isHighlighted());
        QVERIFY(!wrapper(wrapperName)->property("focusLook").toBool());
        // None of these keys may open the sheet in system keyboard mode.
        QCOMPARE(m_fx->topName(), QStringLiteral("LoginScreen"));
    }

    void sheetReturnFocusesLogin_data()
    {
        QTest::addColumn<QString>("wrapperName");
        QTest::addColumn<QString>("fieldName");
        // Scroll offset expected while the sheet is open: 0 for the e-mail, 100 for the password.
        QTest::addColumn<int>("scroll");
        QTest::newRow("e-mail") << "emailWrapper"
                                << "emailField" << 0;
        QTest::newRow("password") << "passwordWrapper"
                                  << "passwordField" << 100;
    }
    void sheetReturnFocusesLogin()
    {
        QFETCH(QString, wrapperName);
        QFETCH(QString, fieldName);
        QFETCH(int, scroll);
        // Even without a prefill, activating a wrapper reads the preference, so false brings up
        // the sheet.
        setKeyboard(false);
        auto *login = openLogin();
        wrapper(wrapperName)->setFocus();
        press(Qt::Key_Select);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("keyboardSheet"));
        QTRY_COMPARE(login->scrollOffset(), scroll);
        auto *sheet = qobject_cast<KeyboardSheet *>(m_fx->top());
        QVERIFY(sheet);
        // The sheet takes the focus, so keys and clicks act on the sheet rather than on the login.
        QTRY_VERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        if (fieldName == QLatin1String("emailField"))
            QVERIFY(
                !Screenshot::save(m_fx->window.get(), QStringLiteral("auth_login_keyboard_sheet"))
                     .isEmpty());
        // Clicking the a and 1 keys appends "a1" to the empty field.
        for (const QString &name : {QStringLiteral("key_a"), QStringLiteral("key_1")})
            QTest::mouseClick(sheet->findChild<QWidget *>(name), Qt::LeftButton);
        // Return on the sheet closes it and sends focus to Login, for the e-mail as well as the
        // password.
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("key_return")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("LoginScreen"));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        QCOMPARE(field(fieldName)->text(), QStringLiteral("a1"));
    }

    void sheetClosedWithoutReturnLeavesTheFocusOnTheWrapper()
    {
        setKeyboard(false);
        openLogin();
        wrapper(QStringLiteral("emailWrapper"))->setFocus();
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("keyboardSheet"));
        // Closing with Escape does not count as completing the field, so focus returns to the
        // wrapper that opened the sheet, not to Login.
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("LoginScreen"));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailWrapper"));
    }

    void showPasswordFlipsOncePerPress()
    {
        remember(QStringLiteral("ann@tavlion.example"), QStringLiteral("pw"));
        auto *login = openLogin();
        auto *toggle = child<ShowPasswordToggle>(QStringLiteral("showPassword"));
        auto *password = field(QStringLiteral("passwordField"));
        toggle->setFocus();
        QTRY_VERIFY(toggle->isHighlighted());
        QCOMPARE(toggle->textColor(), AppColors::accent);
        const QList<Qt::Key> keys{Qt::Key_Return, Qt::Key_Select, Qt::Key_Enter};
        // The password starts obscured, and each of the three keys must flip it exactly once.
        bool obscured = true;
        for (Qt::Key key : keys) {
            press(key);
            obscured = !obscured;
            QCOMPARE(login->obscurePassword(), obscured);
            QCOMPARE(password->echoMode(), obscured ? QLineEdit::Password : QLineEdit::Normal);
            // The toggle shows its shown state only while the password is readable.
            QCOMPARE(toggle->isShown(), !obscured);
        }
        // A held key repeats nothing.
        QTest::keyPress(toggle, Qt::Key_Return);
        // The fifth argument marks the event as auto-repeat, as sent while a key is held. Together
        // with the press and release it must flip the password only once.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(toggle, &repeat);
        QTest::keyRelease(toggle, Qt::Key_Return);
        obscured = !obscured;
        QCOMPARE(login->obscurePassword(), obscured);
        QTest::mouseClick(toggle, Qt::LeftButton);
        // A mouse click flips it too, and the text is unaffected by any of the flips.
        QCOMPARE(login->obscurePassword(), !obscured);
        QCOMPARE(password->text(), QStringLiteral("pw"));
    }

    void loginSendsTheTrimmedAddressAndReachesTheDashboard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Select") << "select";
        QTest::newRow("click") << "click";
    }
    void loginSendsTheTrimmedAddressAndReachesTheDashboard()
    {
        QFETCH(QString, how);
        serveLogin();
        openLogin();
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        // The typed address has surrounding spaces, and the request below must carry it trimmed,
        // while the password keeps its spaces.
        typeText(QStringLiteral("  ann@tavlion.example "));
        field(QStringLiteral("passwordField"))->setFocus();
        typeText(QStringLiteral(" pass word "));
        auto *button = child<OutlinedFormButton>(QStringLiteral("loginButton"));
        button->setFocus();
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        if (how == QLatin1String("enter"))
            press(Qt::Key_Return);
        else if (how == QLatin1String("select"))
            press(Qt::Key_Select);
        else
            QTest::mouseClick(button, Qt::LeftButton, {}, button->bodyRect().center().toPoint());

        // Depth 1 shows that the dashboard replaced the whole stack, login included.
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("Dashboard"));
        QCOMPARE(m_fx->navigator->depth(), 1);
        QCOMPARE(m_fx->server.count("POST", QStringLiteral("/api/login")), 1);
        const QJsonObject body
            = jsonBody(m_fx->server.requests("POST", QStringLiteral("/api/login")).first());
        QCOMPARE(body.value(QStringLiteral("email")).toString(),
                 QStringLiteral("ann@tavlion.example"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral(" pass word "));
        // The token is the one scripted in serveLogin, and the stored user name is the trimmed
        // address.
        QCOMPARE(m_fx->app().getToken(), QStringLiteral("tok-login-1"));
        QCOMPARE(m_fx->app().getUserName(), QStringLiteral("ann@tavlion.example"));
    }

    void emptyFieldsAreLeftToTheSignIn()
    {
        openLogin();
        child(QStringLiteral("loginButton"))->setFocus();
        // Return on Login with both fields empty is handled by the sign-in itself: it shows a
        // dialog and sends no request.
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Please enter both fields"));
        QCOMPARE(m_fx->server.requests().size(), 0);
    }

    void linksOpenRecoveryAndRegistration_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("page");
        QTest::newRow("forgotten, Enter") << "forgotPassword" << true << "ConfirmEmail";
        QTest::newRow("forgotten, click") << "forgotPassword" << false << "ConfirmEmail";
        QTest::newRow("register, Select") << "registerLink" << true << "RegisterScreen";
        QTest::newRow("register, click") << "registerLink" << false << "RegisterScreen";
    }
    void linksOpenRecoveryAndRegistration()
    {
        QFETCH(QString, link);
        QFETCH(bool, byKey);
        QFETCH(QString, page);
        openLogin();
        QWidget *control = child(link);
        if (byKey) {
            control->setFocus();
            // Forgotten password is activated with Return and registration with Select, so both
            // keys are covered across the rows.
            press(link == QLatin1String("registerLink") ? Qt::Key_Select : Qt::Key_Return);
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
        }
        // The new page is pushed on top. The entry at depth minus 2 is the one beneath it, which
        // must still be the login.
        QTRY_COMPARE(m_fx->topPageName(), page);
        // The login stays beneath, to come back to.
        QCOMPARE(m_fx->navigator->entries().at(m_fx->navigator->depth() - 2)->objectName(),
                 QStringLiteral("LoginScreen"));
    }
};

TAVLION_TEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
