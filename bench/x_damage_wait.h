#pragma once
// Waiting for the X server's DAMAGE reports of a drawable, shared by the benchmarks that watch
// the screen from outside the programs they measure.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <chrono>

namespace xdamage {

inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// True when damage was reported within `timeoutMs`. Everything pending is one report, and it is
// taken, so the next drawing reports again.
inline bool waitDamage(Display *dpy, int damageEvent, Damage damage, double timeoutMs)
{
    for (;;) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type == damageEvent + XDamageNotify) {
                while (XCheckTypedEvent(dpy, damageEvent + XDamageNotify, &event)) {
                }
                XDamageSubtract(dpy, damage, None, None);
                XFlush(dpy);
                return true;
            }
        }
        if (timeoutMs <= 0)
            return false;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        const double before = nowMs();
        if (poll(&fd, 1, int(timeoutMs + 0.999)) <= 0)
            return false;
        timeoutMs -= nowMs() - before;
    }
}

} // namespace xdamage
