/*
 * Keeps the list that each TAVLION_SAMPLE_ROUTES group joins through a static registration object,
 * plus the answer helpers the route files share: the API envelope, the request-key check and the
 * success, failure, id and offset forms. Registration runs during static initialisation, before
 * main() reads SampleRoutes::all() to install the groups.
 */
#include "sample_routes.h"

#include "test_keys.h"

#include <QJsonObject>

SampleRoutes::SampleRoutes(const char *name, SampleRouteInstaller installer)
{
    all().append({name, installer});
}

QList<QPair<const char *, SampleRouteInstaller>> &SampleRoutes::all()
{
    // A function-local static is built on first use, so registration objects in any file can
    // append to it whatever order static initialisation takes.
    static QList<QPair<const char *, SampleRouteInstaller>> list;
    return list;
}

ScriptedAnswer SampleContext::envelope(const QJsonValue &data, const QString &message, int status)
{
    QJsonObject o;
    o.insert(QStringLiteral("data"), data);
    // Only a null message leaves out "message"; an empty but non-null string still writes
    // "message": "".
    if (!message.isNull())
        o.insert(QStringLiteral("message"), message);
    return ScriptedAnswer::json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

bool SampleContext::validRequestKey(const RecordedRequest &request) const
{
    // A missing or undecodable "s_key" comes out empty and fails here without any decryption being
    // tried.
    const QByteArray cipher = QByteArray::fromBase64(request.queryValue(QStringLiteral("s_key")).toLatin1());
    if (cipher.isEmpty())
        return false;
    // The decrypted bytes must equal the server key followed by the UTF-8 suffix exactly, with no
    // trimming.
    return TestKeys::rsaDecrypt(serverPrivatePem, cipher) == serverKey + keySuffix.toUtf8();
}

namespace SampleAnswers {

ScriptedAnswer json(const QJsonObject &o, int status)
{
    return ScriptedAnswer::json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

ScriptedAnswer failure(const QString &message, int status)
{
    return json({{QStringLiteral("success"), false}, {QStringLiteral("message"), message}}, status);
}

ScriptedAnswer success(const QJsonValue &data, const QString &message)
{
    return json({{QStringLiteral("success"), true}, {QStringLiteral("data"), data}, {QStringLiteral("message"), message}});
}

std::optional<qint64> idAfter(const RecordedRequest &r, const QString &prefix)
{
    bool ok = false;
    const qint64 id = r.path.mid(prefix.size()).toLongLong(&ok);
    // With prefix "/x/", the path "/x/12" gives 12, while "/x/12/y", "/x/0" or "/x/-3" give
    // nullopt, because parsing fails or the number is not positive.
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

int offsetOf(const RecordedRequest &r)
{
    bool ok = false;
    const int offset = r.queryValue(QStringLiteral("offset")).toInt(&ok);
    // Negative offsets fall back to page 0, the same as text that is not a number.
    return ok && offset > 0 ? offset : 0;
}

} // namespace SampleAnswers
