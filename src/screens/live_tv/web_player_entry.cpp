// The web player module's two entry points (see web_player_module.h).
#include "screens/live_tv/clear_key_web_player.h"
#include "screens/live_tv/web_player_module.h"


// The loader compares this number with its own interface version before it ever calls the factory.
extern "C" Q_DECL_EXPORT int tavlion_web_player_interface()
{
    return WebPlayerModule::kInterfaceVersion;
}

// Builds a ClearKeyWebPlayer from the request's fields, under the given parent.
extern "C" Q_DECL_EXPORT QWidget *tavlion_web_player_create(const WebPlayerRequest &request, QWidget *parent)
{
    return new ClearKeyWebPlayer(request.streamUrl, request.clearKeys, request.referer, request.userAgent,
                                 request.pinnedCertificateFile, parent);
}
