#include "player/mpv_global.h"

#include "player/mpv_library.h"
#include "utils/log.h"

#include <mpv/client.h>

#include <atomic>
#include <clocale>

namespace MpvGlobal {

namespace {
std::atomic<bool> g_initialized{false};
}

void initialize()
{
    // The application object sets the user's locale; libmpv refuses to create a player unless
    // numbers are formatted the C way ("1.5", not "1,5").
    std::setlocale(LC_NUMERIC, "C");
    g_initialized = true;
}

bool isInitialized()
{
    return g_initialized;
}

bool checkLibrary()
{
    if (!MpvLibrary::load())
        return false;
    const unsigned long version = mpv_client_api_version();
    // Same major version, at least the minor one the headers describe.
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16) || version < MPV_CLIENT_API_VERSION) {
        qCWarning(lcTavlion) << "libmpv client API" << (version >> 16) << "." << (version & 0xffff)
                             << "does not match this build's" << (MPV_CLIENT_API_VERSION >> 16) << "."
                             << (MPV_CLIENT_API_VERSION & 0xffff);
        return false;
    }
    return true;
}

} // namespace MpvGlobal
