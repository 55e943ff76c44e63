/*
 * Checks a PIN entry by hashing it with PBKDF2-HMAC-SHA256, through the functions LibCrypto
 * provides when it provides any, and comparing the result with the configured hash. check()
 * answers an incomplete entry at once. For a complete entry it runs matches() on a worker thread.
 * matches() calls derive() and compares the two hex strings in constant time.
 */
#include "utils/adult_pin.h"

#include "config/build_settings.h"
#include "platform/lib_crypto.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>


namespace AdultPin {

namespace {

// Every caller has checked LibCrypto::functions() first.
const LibCrypto::Functions &crypto()
{
    return *LibCrypto::functions();
}

} // namespace

QByteArray derive(const QString &entry, const QByteArray &hexSalt, int iterations)
{
    // An empty or non-hex salt, a non-positive iteration count or a missing crypto library each
    // give an empty result, which matches() treats as no match.
    const QByteArray salt = QByteArray::fromHex(hexSalt);
    if (salt.isEmpty() || iterations <= 0 || !LibCrypto::functions())
        return {};
    QByteArray pass = entry.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    const int ok = crypto().PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()),
                                              reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                              iterations, crypto().EVP_sha256(), int(out.size()),
                                              reinterpret_cast<unsigned char *>(out.data()));
    // The UTF-8 copy of the entry is wiped before the result is checked, so it is wiped whether or
    // not the derivation succeeded.
    crypto().OPENSSL_cleanse(pass.data(), size_t(pass.size()));
    if (ok != 1)
        return {};
    // The 32 raw bytes become 64 lower-case hex characters, the same form as the lowered
    // configured hash.
    return out.toHex();
}

bool matches(const QString &entry, const BuildSettings &config)
{
    if (entry.size() != kLength || config.adultPinHash.isEmpty())
        return false;
    const QByteArray derived = derive(entry, config.adultPinSalt, config.adultPinIterations);
    // Lowering the configured hash lets upper-case hex compare equal. A length mismatch returns
    // false before any byte is compared.
    const QByteArray expected = config.adultPinHash.toLower();
    if (derived.isEmpty() || derived.size() != expected.size())
        return false;
    // derive() returns data only when LibCrypto::functions() was set, so crypto() has a table to
    // dereference here.
    return crypto().CRYPTO_memcmp(derived.constData(), expected.constData(), size_t(derived.size())) == 0;
}

void check(const QString &entry, const BuildSettings &config, QObject *receiver, std::function<void(bool)> done)
{
    QPointer<QObject> guard(receiver);
    if (entry.size() != kLength) {
        // Even the quick false arrives through the event loop, never inside this call, and only
        // while the receiver still exists.
        QTimer::singleShot(0, receiver, [guard, done] {
            if (guard)
                done(false);
        });
        return;
    }
    // The watcher is a child of receiver, so it goes with the receiver; otherwise it schedules its
    // own deletion after reporting.
    auto *watcher = new QFutureWatcher<bool>(receiver);
    QObject::connect(watcher, &QFutureWatcher<bool>::finished, receiver, [watcher, guard, done] {
        const bool matched = watcher->result();
        watcher->deleteLater();
        if (guard)
            done(matched);
    });
    // The lambda captures entry and config by value, so the worker works on its own copies after
    // check() returns.
    watcher->setFuture(QtConcurrent::run([entry, config] { return matches(entry, config); }));
}

} // namespace AdultPin
