// The X side of the key-to-frame measurement (see x_key_frames.h). Apart from the benchmarks'
// Qt sources: Xlib's macros (KeyPress, None, Bool...) would clash with Qt's names.
#include "x_key_frames.h"
#include "x_damage_wait.h"
#include "x_shm_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

namespace xkeyframes {

using xdamage::nowMs;

struct Driver::Impl
{
    ~Impl() { close(); }

    // Opens the display and follows `window`. False when an extension is missing.
    bool open(unsigned long window)
    {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy)
            return false;
        int error = 0, major = 0, minor = 0, xtestEvent = 0;
        if (!XTestQueryExtension(m_dpy, &xtestEvent, &error, &major, &minor)
            || !XDamageQueryExtension(m_dpy, &m_damageEvent, &error) || !XShmQueryExtension(m_dpy))
            return false;
        m_window = window;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_dpy, m_window, &attributes) || attributes.map_state != IsViewable)
            return false;
        m_size = {attributes.width, attributes.height};
        m_image = xshm::createImage(m_dpy, attributes.visual, attributes.depth, attributes.width, attributes.height,
                                    &m_shm);
        if (!m_image)
            return false;
        m_damage = XDamageCreate(m_dpy, m_window, XDamageReportNonEmpty);
        XSetInputFocus(m_dpy, m_window, RevertToParent, CurrentTime);
        XSync(m_dpy, False);
        return true;
    }

    void close()
    {
        if (!m_dpy)
            return;
        if (m_damage)
            XDamageDestroy(m_dpy, m_damage);
        if (m_image)
            xshm::destroyImage(m_dpy, m_image, &m_shm);
        XCloseDisplay(m_dpy);
        m_dpy = nullptr;
        m_image = nullptr;
        m_damage = 0;
    }

    // Waits until nothing was drawn for `quietMs` (at most `limitMs`), then keeps the window's
    // picture as the one the next key is compared with.
    void settle(double quietMs, double limitMs)
    {
        const double start = nowMs();
        double last = start;
        while (nowMs() - last < quietMs && nowMs() - start < limitMs) {
            if (waitDamage(quietMs - (nowMs() - last)))
                last = nowMs();
        }
        grab();
        m_before.assign(pixels(), pixels() + byteCount());
    }

    // Sends the key and waits for the first frame that differs from the still picture. Empty when
    // nothing changed within `limitMs`.
    std::optional<double> key(Arrow arrow, double limitMs)
    {
        const KeySym symbols[] = {XK_Right, XK_Down, XK_Left, XK_Up};
        const KeyCode code = XKeysymToKeycode(m_dpy, symbols[int(arrow)]);
        const double start = nowMs();
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        XFlush(m_dpy);
        while (nowMs() - start < limitMs) {
            if (!waitDamage(limitMs - (nowMs() - start)))
                continue;
            const double at = nowMs();
            grab();
            if (std::memcmp(pixels(), m_before.data(), m_before.size()) != 0)
                return at - start;
        }
        return std::nullopt;
    }

    const char *pixels() const { return m_image->data; }
    size_t byteCount() const { return size_t(m_image->bytes_per_line) * size_t(m_image->height); }

    void grab() { XShmGetImage(m_dpy, m_window, m_image, 0, 0, AllPlanes); }

    // True when damage was reported within `timeoutMs` (the damage is taken, so the next drawing
    // reports again).
    bool waitDamage(double timeoutMs) { return xdamage::waitDamage(m_dpy, m_damageEvent, m_damage, timeoutMs); }

    Display *m_dpy = nullptr;
    unsigned long m_window = 0;
    int m_damageEvent = 0;
    Damage m_damage = 0;
    XShmSegmentInfo m_shm{};
    XImage *m_image = nullptr;
    struct
    {
        int width = 0, height = 0;
    } m_size;
    std::vector<char> m_before;
};

Driver::Driver() : d(std::make_unique<Impl>()) {}
Driver::~Driver() = default;
bool Driver::open(unsigned long window) { return d->open(window); }
void Driver::settle(double quietMs, double limitMs) { d->settle(quietMs, limitMs); }
std::optional<double> Driver::key(Arrow arrow, double limitMs) { return d->key(arrow, limitMs); }

} // namespace xkeyframes
