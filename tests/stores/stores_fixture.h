#pragma once

// What the store tests share: the fake API over TLS, preferences in a temporary file holding a
// server key (so request keys can be made), a fresh AppStores per test, and page answers.

#include "fake_api_server.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "network/api_service.h"
#include "platform/data_protection.h"
#include "utils/share_preference_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace storetest {

inline const QByteArray kServerKey = QByteArrayLiteral("stores-test-server-key");

// The item objects of a page, identified by number: page p holds two rows of two items,
// ids p*100 + row*10 + item.
inline QJsonArray pageRows(int page)
{
    QJsonArray rows;
    for (int r = 0; r < 2; ++r) {
        QJsonArray row;
        for (int i = 0; i < 2; ++i) {
            const int id = page * 100 + r * 10 + i;
            row.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("Title %1").arg(id)}});
        }
        rows.append(row);
    }
    return rows;
}

inline QByteArray pageBody(int page, bool next)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), pageRows(page)}, {QStringLiteral("next"), next}})
        .toJson(QJsonDocument::Compact);
}

// The item ids of rows, in order.
template <typename Rows>
QList<qint64> idsOf(const Rows &rows)
{
    QList<qint64> ids;
    for (const auto &row : rows) {
        for (const auto &item : row)
            ids << item.id.value_or(-1);
    }
    return ids;
}

// The ids the pages `pages` hold, in that order.
inline QList<qint64> idsOfPages(const QList<int> &pages)
{
    QList<qint64> ids;
    for (int p : pages) {
        for (int r = 0; r < 2; ++r) {
            for (int i = 0; i < 2; ++i)
                ids << p * 100 + r * 10 + i;
        }
    }
    return ids;
}

// "0,1,2" -> {0, 1, 2}; "" -> {}.
inline QList<int> intList(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << part.trimmed().toInt();
    return out;
}

class Fixture
{
public:
    Fixture()
    {
        QVERIFY(m_server.listen());
        resetPreferences();
    }

    FakeApiServer &server() { return m_server; }
    const FakeApiServer &server() const { return m_server; }
    AppStores &stores() { return *m_stores; }

    // Fresh preferences with a server key, fresh stores, an empty route table and log.
    void reset()
    {
        m_stores.reset();
        resetPreferences();
        m_server.clearRoutes();
        m_server.clearLog();
        m_stores = std::make_unique<AppStores>(TestKeys::configFor(m_server));
    }

    void resetPreferences()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.json")));
        SharedPreferencesUtil::instance().init(m_dir.filePath(QStringLiteral("prefs.json")),
                                               DataProtection::createDefault(m_dir.path()));
        SharedPreferencesUtil::instance().setValue(QStringLiteral("tlLoginCred"),
                                                   TestKeys::encryptedServerKey(kServerKey));
    }

    // True once every request of the stores has run its outcome (or been dropped).
    qsizetype requestsInFlight() { return m_stores->networkAccessManager().findChildren<ApiService *>().size(); }
    bool allRequestsDone() { return requestsInFlight() == 0; }

    // Requests seen below /api, in arrival order.
    QList<RecordedRequest> apiRequests() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : m_server.requests()) {
            if (r.path.startsWith(QLatin1String("/api/")))
                out << r;
        }
        return out;
    }

    // True when the request's "s_key" opens to the server key and the suffix.
    static bool validKey(const RecordedRequest &request)
    {
        const QByteArray cipher = QByteArray::fromBase64(request.queryValue(QStringLiteral("s_key")).toLatin1());
        return TestKeys::rsaDecrypt(TestKeys::keys().server.privatePem, cipher)
               == kServerKey + TestKeys::keys().suffix.toUtf8();
    }

private:
    QTemporaryDir m_dir;
    FakeApiServer m_server{true};
    std::unique_ptr<AppStores> m_stores;
};

} // namespace storetest
