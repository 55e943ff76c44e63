/*
 * Builds crash and error events as JSON, scrubs their texts and posts them to the store address
 * derived from the configured endpoint. captureMessage and captureException build an event through
 * makeEvent and hand it to post(). post() logs the event when no endpoint is usable; otherwise it
 * sends it and, on a retryable failure, keeps it as a file in the pending folder. writeFatalReport
 * and the signal report prepared in installFatalHandlers only write files. sendPending() reads
 * those files back, fills in a missing timestamp and posts them, and tracks their paths in
 * m_sending so that a file is not posted twice at once.
 */
#include "platform/crash_reporter_http.h"

#include "network/pinned_certificate.h"
#include "platform/crash_reporter_fatal.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

namespace {

const QString kRedacted = QStringLiteral("[redacted]");

QString newEventId()
{
    // Id128 gives 32 hex digits with no braces or dashes; the same id names the event's pending
    // file.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString isoTimestamp(const QDateTime &when)
{
    return when.toUTC().toString(Qt::ISODateWithMs);
}

// Keeps scheme, host and port of an address: enough to tell which service failed, never the
// path or query where stream addresses and request keys live, nor a user part.
QString scrubAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return kRedacted;
    QString kept = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1)
        kept += QLatin1Char(':') + QString::number(url.port());
    const QString rest = url.path() + url.query() + url.fragment();
    if (!rest.isEmpty() && rest != QLatin1String("/"))
        kept += QLatin1Char('/') + kRedacted;
    return kept;
}

} // namespace

std::optional<CrashEndpoint> CrashEndpoint::parse(const QString &endpoint)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty() || url.userName().isEmpty())
        return std::nullopt;
    QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return std::nullopt;
    CrashEndpoint parsed;
    parsed.projectId = segments.takeLast();
    bool numeric = false;
    // The project id must parse as an unsigned number; the parse only checks it, and the text
    // itself is what is kept.
    parsed.projectId.toULongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    parsed.publicKey = url.userName();
    QUrl store;
    store.setScheme(url.scheme());
    store.setHost(url.host());
    store.setPort(url.port());
    segments << QStringLiteral("api") << parsed.projectId << QStringLiteral("store");
    store.setPath(QLatin1Char('/') + segments.join(QLatin1Char('/')) + QLatin1Char('/'));
    parsed.storeUrl = store;
    return parsed;
}

// Without a given manager, one is made as a child of this object, so it is deleted along with it.
HttpCrashReporter::HttpCrashReporter(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this))
{
}

HttpCrashReporter::~HttpCrashReporter()
{
    // The fatal hooks point at this object, so they are removed before it goes away; the global
    // instance is cleared only when it is this object.
    if (m_fatalHandlersInstalled)
        FatalReports::uninstall(this);
    if (CrashReporter::instance() == this)
        CrashReporter::setInstance(nullptr);
}

bool HttpCrashReporter::initialize(const CrashReporterOptions &options)
{
    m_options = options;
    // The folder is settled even when the endpoint then proves unusable, so fatal reports can
    // still be written locally.
    if (m_options.pendingDir.isEmpty())
        m_options.pendingDir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                                   .filePath(QStringLiteral("crash-reports"));
    m_endpoint = CrashEndpoint::parse(options.endpoint);
    if (!m_endpoint) {
        qCWarning(lcTavlion) << "Crash reports stay local: the report endpoint is not usable";
        return false;
    }
    return true;
}

void HttpCrashReporter::setSecretsProvider(std::function<QStringList()> provider)
{
    m_secrets = std::move(provider);
}

QString HttpCrashReporter::scrub(const QString &text, const QStringList &secrets)
{
    QString out = text;
    // Known secrets first, longest first, so a secret that contains another goes whole.
    QStringList known;
    for (const QString &s : secrets) {
        // Shorter texts (a 4-digit PIN) would blank out ports and years all over the report.
        if (s.trimmed().size() >= 6)
            known << s.trimmed();
    }
    std::sort(known.begin(), known.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &s : known)
        out.replace(s, kRedacted);

    static const QRegularExpression address(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.-]*://[^\s"'<>]+)"));
    QString rebuilt;
    qsizetype last = 0;
    for (auto it = address.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rebuilt += out.mid(last, m.capturedStart() - last) + scrubAddress(m.captured());
        last = m.capturedEnd();
    }
    // Appends the text after the last match; with no matches, rebuilt is empty and out stays
    // whole.
    out = rebuilt + out.mid(last);

    static const QRegularExpression scheme(QStringLiteral(R"(\b(Bearer|Basic)\s+[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The \1 backreference keeps the scheme word, so "Bearer abc123" becomes "Bearer [redacted]".
    out.replace(scheme, QStringLiteral("\\1 ") + kRedacted);
    static const QRegularExpression webToken(
        QStringLiteral(R"(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)"));
    // Three dot-separated Base64url parts that start with eyJ; the third part may be empty.
    out.replace(webToken, kRedacted);
    // The value of a credential-like name; "Bearer <token>" was taken care of above.
    static const QRegularExpression pair(
        QStringLiteral(R"(\b(token|access_token|refresh_token|password|passwd|pwd|upwd|secret|apikey|)"
                       R"(api_key|key|s_key|authorization|tlLoginCred|otp|pin)\b(\s*["']?\s*[:=]\s*["']?))"
                       R"(((?!\[redacted\])(?!(?:Bearer|Basic)\s)[^\s"'&,;}]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Groups 1 and 2 keep the name and separator, so "pin: 123456" becomes "pin: [redacted]"; the
    // lookaheads skip values that are already redacted or that start with Bearer or Basic.
    out.replace(pair, QStringLiteral("\\1\\2") + kRedacted);
    // Keys, request keys and identifiers look like long runs of Base64 or hex with digits in them.
    static const QRegularExpression keyLike(QStringLiteral(R"([A-Za-z0-9+/_-]{32,}={0,2})"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    rebuilt.clear();
    last = 0;
    // A run of 32 or more such characters is redacted only when it holds a digit, so long
    // all-letter runs survive.
    for (auto it = keyLike.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rebuilt += out.mid(last, m.capturedStart() - last)
                   + (m.captured().contains(digit) ? kRedacted : m.captured());
        last = m.capturedEnd();
    }
    return rebuilt + out.mid(last);
}

QString HttpCrashReporter::scrubbed(const QString &text) const
{
    // The provider is asked on every call, so a token that changed in the meantime is still
    // caught.
    return scrub(text, m_secrets ? m_secrets() : QStringList());
}

QJsonObject HttpCrashReporter::makeEvent(const QString &level) const
{
    QJsonObject os{{QStringLiteral("name"), QSysInfo::prettyProductName()},
                   {QStringLiteral("kernel_version"), QSysInfo::kernelVersion()}};
    // Each call gets a fresh event id and the current UTC time; the release is added only when it
    // is set.
    QJsonObject event{{QStringLiteral("event_id"), newEventId()},
                      {QStringLiteral("timestamp"), isoTimestamp(QDateTime::currentDateTimeUtc())},
                      {QStringLiteral("platform"), QStringLiteral("native")},
                      {QStringLiteral("level"), level},
                      {QStringLiteral("logger"), QStringLiteral("tavlion")},
                      {QStringLiteral("contexts"), QJsonObject{{QStringLiteral("os"), os}}}};
    if (!m_options.release.isEmpty())
        event.insert(QStringLiteral("release"), m_options.release);
    return event;
}

void HttpCrashReporter::captureMessage(const QString &message)
{
    // Reports may come from worker threads; the network belongs to this object's thread.
    if (QThread::currentThread() != thread()) {
        // The message is copied into the lambda, and the call runs again on the owner thread,
        // where it takes the normal path.
        QMetaObject::invokeMethod(this, [this, message] { captureMessage(message); }, Qt::QueuedConnection);
        return;
    }
    QJsonObject event = makeEvent(QStringLiteral("info"));
    event.insert(QStringLiteral("message"), QJsonObject{{QStringLiteral("formatted"), scrubbed(message)}});
    // An empty pending-file argument tells post() that the event came from memory, not from the
    // folder.
    post(event, QString());
}

void HttpCrashReporter::captureException(const QString &where, const QString &what)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, where, what] { captureException(where, what); }, Qt::QueuedConnection);
        return;
    }
    QJsonObject event = makeEvent(QStringLiteral("error"));
    // The boundary name goes both into the mechanism's data and into a tag.
    const QJsonObject mechanism{{QStringLiteral("type"), QStringLiteral("guarded")},
                                {QStringLiteral("handled"), true},
                                {QStringLiteral("data"), QJsonObject{{QStringLiteral("where"), scrubbed(where)}}}};
    const QJsonObject value{{QStringLiteral("type"), QStringLiteral("exception")},
                            {QStringLiteral("value"), scrubbed(what)},
                            {QStringLiteral("mechanism"), mechanism}};
    event.insert(QStringLiteral("exception"),
                 QJsonObject{{QStringLiteral("values"), QJsonArray{value}}});
    event.insert(QStringLiteral("tags"), QJsonObject{{QStringLiteral("where"), scrubbed(where)}});
    post(event, QString());
}

bool HttpCrashReporter::writeFatalReport(const QString &type, const QString &value, const QString &mechanism)
{
    // Runs from the qFatal or terminate hook, so it writes to disk instead of posting; the file
    // goes out with the next sendPending().
    QJsonObject event = makeEvent(QStringLiteral("fatal"));
    const QJsonObject entry{{QStringLiteral("type"), type},
                            {QStringLiteral("value"), scrubbed(value)},
                            {QStringLiteral("mechanism"),
                             QJsonObject{{QStringLiteral("type"), mechanism}, {QStringLiteral("handled"), false}}}};
    event.insert(QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), QJsonArray{entry}}});
    return writePending(event);
}

void HttpCrashReporter::installFatalHandlers()
{
    // Needs the pending folder that initialize() settles.
    if (m_fatalHandlersInstalled || m_options.pendingDir.isEmpty() || !QDir().mkpath(m_options.pendingDir))
        return;
    // The hooks go in before the signal report is prepared, so qFatal and terminate are covered
    // even if the split below fails.
    FatalReports::install(this);

    // The signal handler may not build anything: prepare its report around two placeholders now.
    // The time is left out; the file's own time stands in for it when the report is sent.
    QJsonObject event = makeEvent(QStringLiteral("fatal"));
    event.remove(QStringLiteral("timestamp"));
    const QJsonObject entry{{QStringLiteral("type"), QStringLiteral("@SIGNAL@")},
                            {QStringLiteral("value"), QStringLiteral("@DESCRIPTION@")},
                            {QStringLiteral("mechanism"),
                             QJsonObject{{QStringLiteral("type"), QStringLiteral("signalhandler")},
                                         {QStringLiteral("handled"), false}}}};
    event.insert(QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), QJsonArray{entry}}});
    // The compact JSON is cut at the two markers into head, middle and tail, which the signal
    // handler writes around the signal's name and description.
    const QByteArray text = QJsonDocument(event).toJson(QJsonDocument::Compact);
    const QByteArray signalMark("@SIGNAL@");
    const QByteArray descriptionMark("@DESCRIPTION@");
    const qsizetype signalAt = text.indexOf(signalMark);
    const qsizetype descriptionAt = text.indexOf(descriptionMark);
    // The file name uses this prepared event's id, so every signal report of this run goes to the
    // same path.
    const QString file = QDir(m_options.pendingDir)
                             .filePath(event.value(QStringLiteral("event_id")).toString() + QStringLiteral(".json"));
    // QJsonObject keeps its keys sorted, so "type" comes before "value" and the signal marker
    // precedes the description marker; JSON starts with a brace, so signalAt > 0 means the marker
    // was found.
    if (signalAt > 0 && descriptionAt > signalAt) {
        const qsizetype middleAt = signalAt + signalMark.size();
        FatalReports::installSignalHandlers(QFile::encodeName(file), text.left(signalAt),
                                            text.mid(middleAt, descriptionAt - middleAt),
                                            text.mid(descriptionAt + descriptionMark.size()));
    }
    // Set even when the signal part was skipped, so the destructor still removes the qFatal and
    // terminate hooks.
    m_fatalHandlersInstalled = true;
}

bool HttpCrashReporter::writePending(const QJsonObject &event) const
{
    if (m_options.pendingDir.isEmpty() || !QDir().mkpath(m_options.pendingDir))
        return false;
    // Trimming first leaves at most kMaxPending files once this one is added.
    trimPending();
    QSaveFile file(QDir(m_options.pendingDir)
                       .filePath(event.value(QStringLiteral("event_id")).toString() + QStringLiteral(".json")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(event).toJson(QJsonDocument::Compact));
    // QSaveFile writes to a temporary file and commit() renames it into place, so the folder never
    // holds half of this report.
    return file.commit();
}

// A machine that is offline for weeks keeps only the newest reports.
void HttpCrashReporter::trimPending() const
{
    const QFileInfoList files = QDir(m_options.pendingDir)
                                    .entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    // QDir::Time lists the newest first; with 40 files, indexes 31 to 39 (the nine oldest) are
    // removed and 31 remain before the new file.
    for (qsizetype i = kMaxPending - 1; i < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());
}

int HttpCrashReporter::sendPending()
{
    // Without an endpoint nothing is posted and the files stay for a later run.
    if (!m_endpoint)
        return 0;
    int started = 0;
    const QFileInfoList files = QDir(m_options.pendingDir)
                                    .entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        if (m_sending.contains(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        file.close();
        QJsonObject event = doc.object();
        // doc.object() of a non-object is empty, so both checks are needed; a missing id would
        // leave no name for the event.
        if (!doc.isObject() || !event.value(QStringLiteral("event_id")).isString()) {
            // Cut short by the crash it reports: nothing to send.
            qCWarning(lcTavlion) << "Dropping an unreadable crash report" << info.fileName();
            QFile::remove(path);
            continue;
        }
        // Signal reports carry no timestamp, so the file's modification time stands in for it.
        if (!event.contains(QStringLiteral("timestamp")))
            event.insert(QStringLiteral("timestamp"), isoTimestamp(info.lastModified()));
        // Marked as in flight here; the reply handler clears the mark.
        m_sending.insert(path);
        post(event, path);
        ++started;
    }
    return started;
}

void HttpCrashReporter::post(const QJsonObject &event, const QString &pendingFile)
{
    const QString eventId = event.value(QStringLiteral("event_id")).toString();
    // With no endpoint the event is only logged and reported as not delivered; a pending file it
    // came from is left alone.
    if (!m_endpoint) {
        qCInfo(lcTavlion).noquote() << "Crash report (not sent):"
                                    << QJsonDocument(event).toJson(QJsonDocument::Compact);
        Q_EMIT delivered(eventId, false);
        return;
    }
    QNetworkRequest request(m_endpoint->storeUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QString client = QStringLiteral("tavlion/") + QCoreApplication::applicationVersion();
    request.setRawHeader("X-Crash-Auth",
                         QStringLiteral("key=%1, client=%2").arg(m_endpoint->publicKey, client).toUtf8());
    // A 30-second transfer timeout ends with no HTTP status, which the handler treats as
    // retryable.
    request.setTransferTimeout(30000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(event).toJson(QJsonDocument::Compact));
    PinnedCertificate::apply(reply, m_options.pinnedCertificateFile);
    connect(reply, &QNetworkReply::finished, this, [this, reply, event, eventId, pendingFile] {
        // The reply is deleted later because this runs inside its own signal.
        reply->deleteLater();
        // The status is 0 when no HTTP response arrived at all.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool sent = status >= 200 && status < 300;
        // Offline, timed out or the service is struggling: try again at the next start.
        const bool retry = status == 0 || status == 429 || status >= 500;
        // A file from the folder is removed on success or on a final failure such as 400, and kept
        // after 0, 429 or 5xx. An event from memory is written to the folder only when a retry is
        // worthwhile.
        if (!pendingFile.isEmpty()) {
            m_sending.remove(pendingFile);
            if (!retry)
                QFile::remove(pendingFile);
        } else if (!sent && retry) {
            writePending(event);
        }
        if (!sent)
            qCWarning(lcTavlion) << "Crash report not delivered:" << status << reply->errorString();
        Q_EMIT delivered(eventId, sent);
    });
}
