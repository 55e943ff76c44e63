#include "platform/termination_signals.h"

namespace TerminationSignals {

// Windows ends a windowed program by closing its windows (WM_CLOSE, WM_ENDSESSION), which Qt
// delivers as close events already; there is no pipe-driven route to add.
bool route(QObject *, std::function<void(int)>)
{
    return false;
}

} // namespace TerminationSignals
