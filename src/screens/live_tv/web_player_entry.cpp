// The web player module's two entry points (see web_player_module.h).
#include "screens/live_tv/clear_key_web_player.h"
#include "screens/live_tv/web_player_module.h"

#include "platform/shared_gl_context.h"

namespace {

// The client makes no shared GL context at start (it would load the GL driver before the first
// frame); the engine cannot start without one, so the first player makes it.
void prepareEngine()
{
    SharedGlContext::ensure();
}

} // namespace

extern "C" Q_DECL_EXPORT int tavlion_web_player_interface()
{
    return WebPlayerModule::kInterfaceVersion;
}

extern "C" Q_DECL_EXPORT QWidget *tavlion_web_player_create(const WebPlayerRequest &request, QWidget *parent)
{
    prepareEngine();
    return new ClearKeyWebPlayer(request.streamUrl, request.clearKeys, request.referer, request.userAgent,
                                 request.pinnedCertificateFile, parent);
}
