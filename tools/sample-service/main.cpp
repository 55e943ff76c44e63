// The local sample service: serves the API, the hosted configuration table and a crash-report
// sink over TLS with the development certificate, so the client runs end to end on this machine.
#include "fake_api_server.h"
#include "sample_routes.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QFile>
#include <QTextStream>

namespace {

QByteArray readFile(const QString &name)
{
    QFile f(QStringLiteral(TAVLION_DEVKEYS_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("Missing development key file %s", qPrintable(f.fileName()));
    return f.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    // A GUI application for fonts and painting (the generated images); it never opens a window,
    // so it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QString::number(TAVLION_SAMPLE_PORT));
    parser.addOption(portOption);
    QCommandLineOption extraMediaOption(QStringLiteral("extra-media"),
                                        QStringLiteral("Also serve this folder's <name>.mp4 files at /media/extra/."),
                                        QStringLiteral("dir"));
    parser.addOption(extraMediaOption);
    parser.process(app);

    FakeApiServer server(true);
    server.setCertificate(QSslCertificate(readFile(QStringLiteral("tls.crt")), QSsl::Pem),
                          QSslKey(readFile(QStringLiteral("tls.key")), QSsl::Rsa, QSsl::Pem));
    const quint16 port = quint16(parser.value(portOption).toUInt());
    if (!server.listen(port)) {
        QTextStream(stderr) << "sample service: cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }

    SampleContext ctx{server,
                      server.origin(),
                      readFile(QStringLiteral("app_public.pem")),
                      readFile(QStringLiteral("server_private.pem")),
                      QString::fromLatin1(readFile(QStringLiteral("aes.key")).trimmed()),
                      QString::fromLatin1(readFile(QStringLiteral("aes.iv")).trimmed()),
                      QString::fromLatin1(readFile(QStringLiteral("suffix")).trimmed()),
                      QByteArrayLiteral("tavlion-sample-server-key-2026")};
    ctx.extraMediaDir = parser.value(extraMediaOption);
    for (const auto &routes : SampleRoutes::all())
        routes.second(ctx);

    QObject::connect(&server, &FakeApiServer::requestReceived, [](const RecordedRequest &r) {
        QTextStream(stdout) << r.method << ' ' << r.path << Qt::endl;
    });
    QTextStream(stdout) << "sample service on " << server.origin() << Qt::endl;
    return app.exec();
}
