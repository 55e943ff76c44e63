// Opens the clear-key web player on the sample service's protected channel: it reads the plain
// link the service's media host describes, then shows a full-window page with a back control
// and the player, as the live channel page will.
#include "app/activation_keys.h"
#include "provider/app_stores.h"
#include "app/tavlion_application.h"
#include "model/json_map.h"
#include "network/pinned_certificate.h"
#include "routes/navigator.h"
#include "screens/live_tv/clear_key_web_player.h"
#include "utils/assets.h"
#include "utils/dialogs.h"
#include "utils/theme.h"

#include <QCommandLineParser>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <simdjson.h>

namespace {

// What the link description holds: the stream address, its clear keys and the referer and user
// agent to send.
struct PlainLink
{
    QString url;
    JsonMap keys;
    QString referer;
    QString userAgent;
};

// Only a body that is not a JSON object gives nullopt; missing fields come back empty, so a link
// with an empty url is still returned.
std::optional<PlainLink> linkFrom(const QByteArray &body)
{
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    const std::string text = body.toStdString();
    if (parser.parse(text).get(object) != simdjson::SUCCESS)
        return std::nullopt;
    PlainLink link;
    // A missing key or a value that is not a string gives an empty QString.
    auto textOf = [&](const char *key) {
        std::string_view v;
        return object[key].get(v) == simdjson::SUCCESS ? QString::fromUtf8(v.data(), qsizetype(v.size())) : QString();
    };
    link.url = textOf("url");
    link.referer = textOf("referer");
    link.userAgent = textOf("user-agent");
    simdjson::dom::object keys;
    // Keys are read only when "drm_keys_list" is a JSON object; anything else leaves them empty.
    if (object["drm_keys_list"].get(keys) == simdjson::SUCCESS)
        link.keys = JsonMap::fromJson(keys);
    return link;
}

QWidget *playerPage(const PlainLink &link, const QString &pinnedCertificate)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("webPlayerPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *back = new QPushButton(QStringLiteral("‹ Back"));
    back->setObjectName(QStringLiteral("backbtn"));
    // Back quits the application, because the player page is the only page this program shows.
    QObject::connect(back, &QPushButton::clicked, qApp, &QCoreApplication::quit);
    layout->addWidget(back, 0, Qt::AlignLeft);
    // Stretch 1 lets the player take all the height below the back control.
    layout->addWidget(new ClearKeyWebPlayer(link.url, link.keys, link.referer, link.userAgent, pinnedCertificate, page), 1);
    return page;
}

} // namespace

int main(int argc, char *argv[])
{
    // This attribute has to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TavlionApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption linkOption(QStringLiteral("link"), QStringLiteral("Address of the plain link description."),
                                  QStringLiteral("url"), QStringLiteral("https://127.0.0.1:8443/clear-key/premiere.json"));
    parser.addOption(linkOption);
    parser.process(app);
    Assets::loadFonts();

    AppStores stores(AppConfig::defaults());
    // The same pinned certificate file guards both the link request and the player.
    const QString pinnedCertificate = stores.config().pinnedCertificateFile();
    const ThemeData &theme = Themes::current();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavlion"));
    window.setPalette(theme.palette);
    window.setFont(theme.defaultFont());
    window.resize(1280, 760);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(stores, &window);
    // The global instance is cleared before main returns, while the window that owns the navigator
    // still exists.
    Navigator::setInstance(navigator);
    layout->addWidget(navigator);
    ActivationKeyFilter activationKeys;
    // The key filter is installed on the whole application, so it sees key events for every
    // widget.
    app.installEventFilter(&activationKeys);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // Escape quits from anywhere in the window, as the back control does.
    QObject::connect(escape, &QShortcut::activated, &app, &QCoreApplication::quit);
    window.show();

    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(parser.value(linkOption))));
    // The pin is applied right after the request starts, before any reply data arrives.
    PinnedCertificate::apply(reply, pinnedCertificate);
    // Using the navigator as context drops the callback if the navigator is destroyed first.
    QObject::connect(reply, &QNetworkReply::finished, navigator, [reply, navigator, pinnedCertificate] {
        // deleteLater is used because the reply is still emitting finished.
        reply->deleteLater();
        const std::optional<PlainLink> link =
            reply->error() == QNetworkReply::NoError ? linkFrom(reply->readAll()) : std::nullopt;
        if (!link) {
            // An empty page is pushed first so the error dialog has a shown parent inside the
            // window.
            auto *empty = new QWidget;
            navigator->push(empty);
            showErrorDialog(empty, QStringLiteral("Error"),
                            QStringLiteral("The sample service's clear-key channel is not available."));
            return;
        }
        navigator->push(playerPage(*link, pinnedCertificate));
    });
    const int code = app.exec();
    Navigator::setInstance(nullptr);
    return code;
}
