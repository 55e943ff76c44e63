/*
 * Opens libcrypto 3 on first use and resolves every listed function into one shared table, or
 * gives null when the library or any function is missing.
 */
#include "platform/lib_crypto.h"

#include "utils/log.h"

#include <QLibrary>

namespace LibCrypto {

namespace {

// Only OpenSSL 3's library: the headers the types come from are OpenSSL 3's.
bool open(QLibrary &library)
{
    // PreventUnloadHint keeps the library mapped even if unload() is called later, so the table's
    // addresses stay valid after this QLibrary object is gone.
    library.setLoadHints(QLibrary::PreventUnloadHint);
#ifdef Q_OS_WIN
    library.setFileName(QStringLiteral("libcrypto-3-x64"));
#else
    library.setFileNameAndVersion(QStringLiteral("crypto"), 3);
#endif
    return library.load();
}

const Functions *load()
{
    QLibrary library;
    if (!open(library)) {
        qCWarning(lcTavlion).noquote() << "libcrypto could not be loaded:" << library.errorString();
        return nullptr;
    }
    // Never freed: secrets may be wiped while static objects go away at exit.
    auto *loaded = new Functions;
    bool complete = true;
// Each name is resolved before giving up, so one start logs every missing function, not only the
// first.
#define TAVLION_LIBCRYPTO_RESOLVE(name)                                                                  \
    loaded->name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                          \
    if (!loaded->name) {                                                                                 \
        qCWarning(lcTavlion) << "libcrypto has no" << #name;                                             \
        complete = false;                                                                                \
    }
    TAVLION_LIBCRYPTO_FUNCTIONS(TAVLION_LIBCRYPTO_RESOLVE)
#undef TAVLION_LIBCRYPTO_RESOLVE
    if (!complete) {
        delete loaded;
        return nullptr;
    }
    return loaded;
}

} // namespace

const Functions *functions()
{
    // A function-local static is initialised once even with racing threads, and a null result is
    // kept too: a failed load is never retried.
    static const Functions *const loaded = load();
    return loaded;
}

} // namespace LibCrypto
