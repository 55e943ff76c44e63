// The account store against the sample service's own account routes: what a developer sees when
// running the client on this machine.
#include "test_main.h"

#include "account_fixture.h"

// The sample service's route group and its helpers, built into this test as they are into the
// service.
#include "../../tools/sample-service/sample_routes.cpp"
#include "../../tools/sample-service/routes_account.cpp"

#include "screens/reset_password/enter_otp.h"
#include "screens/reset_password/update_password.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Drives the store against the sample service's real account routes registered on the fake server,
// instead of scripted answers; each case gets reset preferences, a freshly registered set of
// sample members and a new fixture.
class TestSampleAccount : public QObject
{
    Q_OBJECT

    TempPreferences m_prefs;
    // Listens once for the whole program; its routes are cleared and registered again for every
    // case.
    FakeApiServer m_server;
    // Recreated in init and destroyed in cleanup only after the store has settled.
    std::unique_ptr<AccountFixture> f;

    void waitSettled() { QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000); }

    // Logging in replaces the caller, so the stack holds only the dashboard; the dashboard then
    // becomes the caller that later dialogs stack on.
    void signIn(const QString &email, const QString &password)
    {
        f->app().login(email, password, f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("Dashboard")}, 15000);
        f->caller = f->top();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init()
    {
        // Preferences are reset first so a token stored by the previous case cannot carry over.
        m_prefs.reset();
        m_server.clearRoutes();
        // Fresh members for every test.
        const TestKeys::KeySet &keys = TestKeys::keys();
        // The service side gets the same test key set that configFor hands the client below, so
        // both ends share the same key material.
        SampleContext ctx{m_server, m_server.origin(), keys.app.publicPem, keys.server.privatePem,
                          keys.aesKey, keys.aesIv, keys.suffix, kTestServerKey};
        accountRoutes(ctx);
        // The fixture is built only after the routes exist.
        f = std::make_unique<AccountFixture>(TestKeys::configFor(m_server));
    }
    void cleanup()
    {
        // Settling before the reset keeps a late reply from reaching a destroyed fixture.
        waitSettled();
        f.reset();
    }

    void sampleMemberSignsIn()
    {
        signIn(QStringLiteral("member@tavlion.example"), QStringLiteral("tavlion123"));
        // The sample service's token, stored in the preferences, starts with "tl_".
        QVERIFY(AccountFixture::prefs().getString(QStringLiteral("token")).startsWith(QStringLiteral("tl_")));

        f->app().getProfile(f->caller);
        QTRY_VERIFY_WITH_TIMEOUT(f->app().profileData().has_value(), 15000);
        const ProfileData profile = *f->app().profileData();
        QCOMPARE(profile.email, std::optional<QString>(QStringLiteral("member@tavlion.example")));
        QStringList devices;
        for (const DeviceLoginList &d : profile.devicesList)
            devices << d.deviceName.value_or(QString());
        // The devices come back in this order, with the television first.
        QCOMPARE(devices, (QStringList{"Living room TV", "Phone", "Study PC"}));

        // Signing the television out leaves the other two.
        f->app().deleteDevice(f->caller, QString::number(*profile.devicesList.first().id));
        QTRY_COMPARE_WITH_TIMEOUT(f->app().profileData()->devicesList.size(), 2, 15000);
    }

    void wrongPasswordIsRefused()
    {
        // The password is one character short of the sample member's.
        f->app().login(QStringLiteral("member@tavlion.example"), QStringLiteral("tavlion12"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Caller", "errorDialog"}), 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Error login"));
        QCOMPARE(f->topMessage(), QStringLiteral("These credentials do not match our records."));
        // A refused login shows only the error dialog and does not count as a forced logout.
        QCOMPARE(f->forcedLogout.shown, 0);
    }

    void newMemberRegistersAndIsAskedToGoPremium()
    {
        f->app().registerUser(QStringLiteral("Ann Lee"), QStringLiteral("ann@tavlion.example"),
                              QStringLiteral("secret1"), QStringLiteral("secret1"), f->caller);
        // The new dashboard asks for the profile itself, which shows the go-premium notice.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Dashboard", "toPaymentDialog"}), 15000);
        QVERIFY(f->topMessage().startsWith(QStringLiteral("Go premium")));
    }

    void forgottenPasswordIsReset()
    {
        // A known email replaces the caller with the code-entry screen.
        f->app().confirmEmail(QStringLiteral("member@tavlion.example"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("EnterOtp")}, 15000);
        // A wrong code first: the error dialog stacks on the code screen and OK pops it off.
        f->app().confirmOtp(QStringLiteral("member@tavlion.example"), QStringLiteral("654321"), f->top());
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"EnterOtp", "errorDialog"}), 15000);
        QCOMPARE(f->topMessage(), QStringLiteral("The code is invalid or has expired."));
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("EnterOtp")});

        f->app().confirmOtp(QStringLiteral("member@tavlion.example"), QStringLiteral("123456"), f->top());
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("UpdatePassword")}, 15000);
        // The cast yields null unless the top screen really is UpdatePassword, which the wait
        // above confirms.
        const QString token = qobject_cast<UpdatePassword *>(f->top())->verifyToken();
        f->app().resetPasswrod(token, QStringLiteral("fresh pw 1"), QStringLiteral("fresh pw 1"), f->top());
        // Success is also shown through the errorDialog screen; pressing OK leads to the login
        // screen.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"UpdatePassword", "errorDialog"}), 15000);
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("LoginScreen")});

        // The login screen becomes the caller, and signing in with the new password proves the
        // reset.
        f->caller = f->top();
        signIn(QStringLiteral("member@tavlion.example"), QStringLiteral("fresh pw 1"));
    }

    void passwordIsChanged()
    {
        signIn(QStringLiteral("member@tavlion.example"), QStringLiteral("tavlion123"));
        // A wrong old password is refused with the title "Error register".
        f->app().changePasswrod(QStringLiteral("wrong"), QStringLiteral("other pw"), QStringLiteral("other pw"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Dashboard", "errorDialog"}), 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Error register"));
        QCOMPARE(f->topMessage(), QStringLiteral("The old password is incorrect."));
        f->pressOk();

        // With the right old password a success dialog appears; OK returns to the bare dashboard.
        f->app().changePasswrod(QStringLiteral("tavlion123"), QStringLiteral("other pw"), QStringLiteral("other pw"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->topTitle(), QStringLiteral("Successful"), 15000);
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("Dashboard")});
    }

    void homeAndSubscriptionData()
    {
        signIn(QStringLiteral("member@tavlion.example"), QStringLiteral("tavlion123"));
        f->app().getBanner();
        f->app().getSubscriptionInfo();
        f->app().getAdultStatus();
        waitSettled();
        // The sample service serves five banners whose image addresses are built from the server's
        // own origin.
        QCOMPARE(f->app().banners().size(), 5);
        QCOMPARE(f->app().banners().first().banner, std::optional<QString>(m_server.origin() + QStringLiteral("/images/weekend-premieres.png?w=900&h=300")));
        QVERIFY(!f->app().subscriptionMessage().isEmpty());
        QCOMPARE(f->app().landingUrl(), m_server.origin() + QStringLiteral("/subscribe"));
        QVERIFY(f->app().isAdultMode());
    }

    void paymentIsSubmittedAndListed()
    {
        signIn(QStringLiteral("member@tavlion.example"), QStringLiteral("tavlion123"));
        AppProvider &app = f->app();
        app.getPaymentPackages();
        app.getPaymentInfo();
        app.getSubmitStatus();
        app.getPaymentHistories();
        waitSettled();
        // Counts the sample service returns for this member: four packages and three platforms.
        QCOMPARE(app.paymentPackages().size(), 4);
        QCOMPARE(app.paymentPlatforms().size(), 3);
        QVERIFY(app.paymentInfoText().startsWith(QStringLiteral("Account name: Tavlion Media, Wallet: ")));
        QVERIFY(!app.isSuspend());
        // An approved, a rejected and a pending report, the newest first.
        QStringList statuses;
        for (const PaymentInfoData &entry : app.paymentHistories())
            statuses << entry.status.value_or(QString());
        // The sample member starts with three reports, the newest first.
        QCOMPARE(statuses, (QStringList{"Pending", "Rejected", "Approved"}));

        // The temporary directory and the receipt saved in it are removed when the test returns.
        QTemporaryDir dir;
        QImage shot(40, 60, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("receipt.png"));
        QVERIFY(shot.save(path));
        app.submitPaymentForm(f->caller, path, QStringLiteral("2"), QStringLiteral("1000"),
                              QStringLiteral("TX-7731"), 2);
        QTRY_COMPARE_WITH_TIMEOUT(f->topTitle(), QStringLiteral("Successful"), 15000);
        QVERIFY(app.isPaymentSubmitted());

        app.getPaymentHistories();
        // The new report shows up as a fourth entry, first in the list, pending, with the
        // submitted transaction id.
        QTRY_COMPARE_WITH_TIMEOUT(app.paymentHistories().size(), 4, 15000);
        QCOMPARE(app.paymentHistories().first().status, std::optional<QString>(QStringLiteral("Pending")));
        QCOMPARE(app.paymentHistories().first().transactionId, std::optional<QString>(QStringLiteral("TX-7731")));
    }

    // The suspended sample member: the form learns it is suspended, and an upload is refused.
    void suspendedMemberCannotSubmit()
    {
        // The suspended sample member signs in normally; only the submit status marks it.
        signIn(QStringLiteral("suspended@tavlion.example"), QStringLiteral("tavlion123"));
        AppProvider &app = f->app();
        app.getSubmitStatus();
        waitSettled();
        // The suspension is learned from getSubmitStatus, along with a message to show.
        QVERIFY(app.isSuspend());
        QVERIFY(!app.suspendMessage().isEmpty());

        QTemporaryDir dir;
        QImage shot(40, 60, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("receipt.png"));
        QVERIFY(shot.save(path));
        app.submitPaymentForm(f->caller, path, QStringLiteral("2"), QStringLiteral("1001"),
                              QStringLiteral("TX-7731"), 2);
        // The upload is refused with a Failed dialog and the form is not marked submitted.
        QTRY_COMPARE_WITH_TIMEOUT(f->topTitle(), QStringLiteral("Failed"), 15000);
        QVERIFY(!app.isPaymentSubmitted());
    }
};

TAVLION_TEST_MAIN(TestSampleAccount)
#include "tst_sample_account.moc"
