/*
 * Keeps one installed presenter and a flag that is set while its dialog shows, so trigger opens
 * the dialog at most once until the presenter reports it closed.
 */
#include "network/forced_logout.h"

#include "utils/log.h"

namespace ForcedLogout {
namespace {
Presenter g_presenter;
bool g_showing = false;
} // namespace

void setPresenter(Presenter presenter)
{
    g_presenter = std::move(presenter);
    // Clears the flag so that a newly installed presenter is not blocked by an earlier dialog.
    g_showing = false;
}

void trigger()
{
    if (g_showing)
        return;
    if (!g_presenter) {
        qCWarning(lcTavlion) << "Session rejected by the server, and no dialog to tell the user";
        return;
    }
    g_showing = true;
    g_presenter([] { g_showing = false; });
}

bool isShowing()
{
    return g_showing;
}

} // namespace ForcedLogout
