#include "sample_routes.h"

#include "test_keys.h"

#include <QJsonObject>

SampleRoutes::SampleRoutes(const char *name, SampleRouteInstaller installer)
{
    all().append({name, installer});
}

QList<QPair<const char *, SampleRouteInstaller>> &SampleRoutes::all()
{
    static QList<QPair<const char *, SampleRouteInstaller>> list;
    return list;
}

ScriptedAnswer SampleContext::envelope(const QJsonValue &data, const QString &message, int status)
{
    QJsonObject o;
    o.insert(QStringLiteral("data"), data);
    if (!message.isNull())
        o.insert(QStringLiteral("message"), message);
    return ScriptedAnswer::json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

bool SampleContext::validRequestKey(const RecordedRequest &request) const
{
    const QByteArray cipher = QByteArray::fromBase64(request.queryValue(QStringLiteral("s_key")).toLatin1());
    if (cipher.isEmpty())
        return false;
    return TestKeys::rsaDecrypt(serverPrivatePem, cipher) == serverKey + keySuffix.toUtf8();
}
