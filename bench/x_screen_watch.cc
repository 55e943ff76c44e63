// The X side of the key-to-video measurement (see x_screen_watch.h). Apart from the benchmarks'
// Qt sources: Xlib's macros (KeyPress, None, Bool...) would clash with Qt's names.
#include "x_screen_watch.h"
#include "x_damage_wait.h"
#include "x_shm_image.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace xscreen {

namespace {

using xdamage::nowMs;

} // namespace

// Holds the display connection, one DAMAGE handle on the root and a shared-memory image the size
// of the followed window. open() must succeed before the other members; read() needs the image
// that follow() makes, which is why vividShare() and keyToVideo() check it first.
struct Watch::Impl
{
    ~Impl()
    {
        // The image goes first: destroyImage() detaches the segment through the connection, so the
        // display must still be open.
        release();
        if (dpy)
            XCloseDisplay(dpy);
    }

    bool open()
    {
        dpy = XOpenDisplay(nullptr);
        if (!dpy)
            return false;
        int error = 0, major = 0, minor = 0, xtestEvent = 0;
        // XTEST sends the keys, DAMAGE tells when anything was drawn and MIT-SHM reads the screen
        // back; without any of them open() fails, and the destructor still closes the display.
        if (!XTestQueryExtension(dpy, &xtestEvent, &error, &major, &minor)
            || !XDamageQueryExtension(dpy, &damageEvent, &error) || !XShmQueryExtension(dpy))
            return false;
        root = DefaultRootWindow(dpy);
        // Damage on the root rather than on the window, so drawing is seen even after the program
        // replaces its native window.
        damage = XDamageCreate(dpy, root, XDamageReportNonEmpty);
        XSync(dpy, False);
        return true;
    }

    // Only direct children of the root are scanned, the top-level windows when no window manager
    // reparents them. Among the viewable ones whose _NET_WM_PID is `pid`, the largest wins: a
    // 1280x720 window (921600) beats a 300x200 popup (60000).
    unsigned long windowOf(long pid)
    {
        // True: the atom is not created; when no client ever set it, there is no window to find.
        const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", True);
        if (pidAtom == 0)
            return 0;
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, root, &rootReturn, &parent, &children, &count))
            return 0;
        Window best = 0;
        long bestArea = 0;
        for (unsigned int i = 0; i < count; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &data) != Success || !data) {
                continue;
            }
            const long owner = items ? long(*reinterpret_cast<unsigned long *>(data)) : -1;
            XFree(data);
            XWindowAttributes a;
            if (owner != pid || !XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
                continue;
            // Strictly larger, so a tie keeps the window found first.
            if (long(a.width) * a.height > bestArea) {
                bestArea = long(a.width) * a.height;
                best = children[i];
            }
        }
        if (children)
            XFree(children);
        return best;
    }

    // The position is read once: a window moved later is not followed. The image takes the root's
    // visual and depth because read() fetches from the root, not from the window.
    bool follow(unsigned long window)
    {
        release();
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, window, &a) || a.map_state != IsViewable)
            return false;
        Window child = 0;
        XTranslateCoordinates(dpy, window, root, 0, 0, &x, &y, &child);
        XWindowAttributes r;
        XGetWindowAttributes(dpy, root, &r);
        image = xshm::createImage(dpy, r.visual, r.depth, a.width, a.height, &shm);
        if (!image)
            return false;
        // Without a window manager nothing else gives the focus, and XTEST keys go to the focused
        // window.
        XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
        // Synced so the focus and the shared-memory attach are in place before the first key is
        // sent.
        XSync(dpy, False);
        return true;
    }

    void release()
    {
        if (!image)
            return;
        xshm::destroyImage(dpy, image, &shm);
        image = nullptr;
    }

    // Every damage restarts the quiet time; the limit counts from the start. With quietMs 200 and
    // limitMs 5000, drawing every 100 ms ends the wait after 5 s.
    void settle(double quietMs, double limitMs)
    {
        const double start = nowMs();
        double last = start;
        while (nowMs() - last < quietMs && nowMs() - start < limitMs) {
            // Waits only for what is left of the quiet time.
            if (waitDamage(quietMs - (nowMs() - last)))
                last = nowMs();
        }
    }

    void press(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(dpy, symbol);
        // Shift is held when the symbol sits on the key's second level only: XK_A shares its
        // keycode with XK_a, which is level 0, so 'A' goes out with Shift.
        const bool shifted = XkbKeycodeToKeysym(dpy, code, 0, 0) != symbol
                             && XkbKeycodeToKeysym(dpy, code, 0, 1) == symbol;
        const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
        if (shifted)
            XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
        XFlush(dpy);
    }

    struct Shares
    {
        double vivid = 0;
        double green = 0;
    };

    Shares read()
    {
        // One sample in 64 pixels. Vivid: brightest channel above 100 and at least 97 over the
        // dimmest. Green: G at least 16 over both B and R. B=20, G=200, R=30 counts for both
        // (200-20=180, 200-30=170).
        XShmGetImage(dpy, root, image, x, y, AllPlanes);
        // Every eighth pixel of every eighth line: a test pattern's bars are wide.
        long vivid = 0, green = 0, all = 0;
        for (int row = 0; row < image->height; row += 8) {
            const auto *line = reinterpret_cast<const unsigned char *>(image->data + long(row) * image->bytes_per_line);
            for (int column = 0; column < image->width; column += 8) {
                const unsigned char *p = line + column * 4; // 24-bit depth is 32 bits a pixel: B, G, R
                const int hi = std::max({p[0], p[1], p[2]});
                const int lo = std::min({p[0], p[1], p[2]});
                vivid += hi > 100 && hi - lo > 96;
                green += p[1] - std::max(p[0], p[2]) >= 16;
                ++all;
            }
        }
        // A zero-sized image gives zero shares instead of dividing by zero.
        if (!all)
            return {};
        return {double(vivid) / double(all), double(green) / double(all)};
    }

    bool waitDamage(double timeoutMs) { return xdamage::waitDamage(dpy, damageEvent, damage, timeoutMs); }

    Display *dpy = nullptr;
    Window root = 0;
    int damageEvent = 0;
    Damage damage = 0;
    XShmSegmentInfo shm{};
    XImage *image = nullptr;
    int x = 0, y = 0;
};

Watch::Watch() : d(std::make_unique<Impl>()) {}
Watch::~Watch() = default;
bool Watch::open() { return d->open(); }
unsigned long Watch::windowOf(long pid) { return d->windowOf(pid); }
bool Watch::follow(unsigned long window) { return d->follow(window); }
void Watch::settle(double quietMs, double limitMs) { d->settle(quietMs, limitMs); }
double Watch::vividShare() { return d->image ? d->read().vivid : 0; }

void Watch::key(const char *name)
{
    if (const KeySym symbol = XStringToKeysym(name); symbol != NoSymbol)
        d->press(symbol);
}

void Watch::type(const char *text)
{
    // Letters and digits are their own keysym names; '@' and '.' are not, so they are set by hand.
    // A character with no keysym is skipped.
    for (const char *c = text; *c; ++c) {
        const std::string one(1, *c);
        KeySym symbol = XStringToKeysym(one.c_str());
        if (*c == '@')
            symbol = XK_at;
        else if (*c == '.')
            symbol = XK_period;
        if (symbol != NoSymbol)
            d->press(symbol);
    }
}

Watch::VideoTimes Watch::keyToVideo(const char *name, double greenShare, double vividShare, double limitMs)
{
    const KeySym symbol = XStringToKeysym(name);
    if (!d->image || symbol == NoSymbol)
        return {};
    // Zero timeout: drains what is already pending, so the first damage after the key is the
    // key's.
    while (d->waitDamage(0)) {
        // damage from before the key is not this key's
    }
    // Green already there would be found at once: no picture of the video can be told then.
    bool greenUsable = d->read().green < greenShare / 4;
    VideoTimes times;
    const double start = nowMs();
    d->press(symbol);
    // Ends at the limit or at full colour; one read may set both times.
    while (nowMs() - start < limitMs && !times.fullColour) {
        if (!d->waitDamage(limitMs - (nowMs() - start)))
            continue;
        // Stamped when the damage arrives, before the read-back, so the read's own cost is not
        // counted.
        const double at = nowMs();
        const Impl::Shares shares = d->read();
        if (greenUsable && !times.shown && shares.green >= greenShare)
            times.shown = at - start;
        if (shares.vivid >= vividShare)
            times.fullColour = at - start;
    }
    return times;
}

} // namespace xscreen
