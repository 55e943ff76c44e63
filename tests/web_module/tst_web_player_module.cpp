// The clear-key player as the client opens it: from its module, in a process that linked no web
// engine and made no shared GL context at start.
#include "clear_key_clip.h"
#include "fake_api_server.h"
#include "mapped_libraries.h"
#include "screenshot.h"

#include "app/activation_keys.h"
#include "provider/app_stores.h"
#include "routes/navigator.h"
#include "screens/live_tv/live_channel_views.h"
#include "screens/live_tv/web_player_module.h"
#include "screens/title/title_control.h"
#include "utils/assets.h"
#include "utils/theme.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QOpenGLContext>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <simdjson.h>

#include <memory>
#include <optional>
#include <unistd.h>

namespace {

bool engineMapped()
{
    return libraryMapped("libQt6WebEngineCore");
}

JsonMap keysOf(const QString &kidHex, const QString &keyHex)
{
    const std::string text = QStringLiteral("{\"%1\":\"%2\"}").arg(kidHex, keyHex).toStdString();
    static simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(text).get(object) != simdjson::SUCCESS)
        qFatal("bad keys");
    return JsonMap::fromJson(object);
}

QString labelsOf(QWidget *widget)
{
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'\n');
}

// A navigator in a shown, active window with a focusable page at the bottom.
struct Window
{
    AppStores stores{AppConfig{}};
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    ActivationKeyFilter activationKeys;
    QWidget *home = nullptr;

    Window()
    {
        const ThemeData &theme = Themes::current();
        window = std::make_unique<QWidget>();
        window->setPalette(theme.palette);
        window->setFont(theme.defaultFont());
        window->resize(960, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(stores, window.get());
        layout->addWidget(navigator);
        Navigator::setInstance(navigator);
        qApp->installEventFilter(&activationKeys);
        home = new QLabel(QStringLiteral("home"));
        home->setObjectName(QStringLiteral("home"));
        home->setFocusPolicy(Qt::StrongFocus);
        navigator->push(home);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }
    ~Window() { Navigator::setInstance(nullptr); }

    // As the live channel page opens it for a "drm" link.
    LiveWebPlayerDialog *open(const QString &streamUrl, const JsonMap &keys, const QString &pinned)
    {
        auto *dialog = new LiveWebPlayerDialog(streamUrl, keys, QString(), QString(), pinned);
        Navigator::setDefaultFocus(dialog, dialog->backButton());
        navigator->showDialog(dialog);
        return dialog;
    }

    // Without a window manager the engine's first view takes the X input focus from the window.
    bool isActive()
    {
        if (QApplication::activeWindow() == window.get())
            return true;
        window->activateWindow();
        return false;
    }

    QWidget *focus() const { return window->focusWidget(); }
};

} // namespace

class TestWebPlayerModule : public QObject
{
    Q_OBJECT

    std::optional<ClearKeyClip> m_clip;
    std::unique_ptr<FakeApiServer> m_host;
    QTemporaryDir m_dir;
    QString m_pinned;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        m_clip = ClearKeyClip::generate(10, &error);
        QVERIFY2(m_clip, qPrintable(error));
        m_host = std::make_unique<FakeApiServer>(true);
        QVERIFY(m_host->listen());
        installClearKeyClipRoutes(*m_host, QStringLiteral("/clear-key/module"), *m_clip);
        m_pinned = m_dir.filePath(QStringLiteral("pinned.pem"));
        QFile pinned(m_pinned);
        QVERIFY(pinned.open(QIODevice::WriteOnly));
        pinned.write(m_host->certificate().toPem());
        // The start made no shared context: the engine must do without one.
        QVERIFY(!QOpenGLContext::globalShareContext());
    }

    // Runs before any module is open: a failed opening is tried again at the next player.
    void unusableModule_data()
    {
        QTest::addColumn<QByteArray>("file"); // what lies where the module should be; empty: nothing
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("The web player is not installed");
        QTest::newRow("not a library") << QByteArray("not a shared object\n")
                                       << QStringLiteral("The web player could not be opened");
    }

    void unusableModule()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir folder;
        if (!file.isEmpty()) {
            QFile f(folder.filePath(QStringLiteral("lib%1.so").arg(QLatin1String(WebPlayerModule::kBaseName))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        WebPlayerModule::setSearchPaths({folder.path()});
        Window w;
        LiveWebPlayerDialog *dialog = w.open(m_host->origin() + QStringLiteral("/clear-key/module.mpd"),
                                             keysOf(m_clip->keyIdHex(), m_clip->keyHex()), m_pinned);
        QTRY_COMPARE(w.navigator->top()->objectName(), QStringLiteral("errorDialog"));
        QWidget *error = w.navigator->top();
        QVERIFY2(labelsOf(error).contains(message), qPrintable(labelsOf(error)));
        QTRY_VERIFY(w.focus() && error->isAncestorOf(w.focus()));
        QVERIFY(!WebPlayerModule::isOpen());
        QVERIFY(!engineMapped());

        // OK leaves the empty player page with its back control; Escape then leaves it too.
        QTest::keyClick(w.focus(), Qt::Key_Return);
        QTRY_COMPARE(w.navigator->top(), static_cast<QWidget *>(dialog));
        QTRY_COMPARE(w.focus(), static_cast<QWidget *>(dialog->backButton()));
        QTest::keyClick(w.focus(), Qt::Key_Escape);
        QTRY_COMPARE(w.navigator->top(), w.home);
        QTRY_COMPARE(w.focus(), w.home);
        WebPlayerModule::setSearchPaths({});
    }

    void opensAndPlaysThroughTheModule()
    {
        QVERIFY(!engineMapped());
        Window w;
        LiveWebPlayerDialog *dialog = w.open(m_host->origin() + QStringLiteral("/clear-key/module.mpd"),
                                             keysOf(m_clip->keyIdHex(), m_clip->keyHex()), m_pinned);
        QVERIFY(WebPlayerModule::isOpen());
        QVERIFY(engineMapped());
        QVERIFY(QOpenGLContext::globalShareContext());
        QPointer<QWidget> player = dialog->player();
        QCOMPARE(player->metaObject()->className(), "ClearKeyWebPlayer");
        QTRY_VERIFY_WITH_TIMEOUT(m_host->count("GET", QStringLiteral("/clear-key/module.mp4")) > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(colourfulShare(player->grab().toImage()) > 0.3, 120000);
        Screenshot::save(w.window.get(), QStringLiteral("web_player_module_playing"));
        QCOMPARE(w.navigator->top(), static_cast<QWidget *>(dialog));

        // Back closes the page and destroys the player; the focus returns to the page below.
        QTRY_VERIFY(w.isActive());
        QTRY_VERIFY(w.focus());
        QTest::keyClick(w.focus(), Qt::Key_Escape);
        QTRY_COMPARE(w.navigator->top(), w.home);
        QTRY_VERIFY(player.isNull());
        QTRY_COMPARE(w.focus(), w.home);
    }
};

int main(int argc, char **argv)
{
    // The engine's sandbox refuses to start as root, which is how containers run the tests.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavlion-tests"));
    Assets::loadFonts();
    TestWebPlayerModule tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_web_player_module.moc"
