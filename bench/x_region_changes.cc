// The X side of counting pictures on the screen (see x_region_changes.h). Apart from the
// benchmarks' Qt sources: Xlib's macros (None, Bool...) would clash with Qt's names.
#include "x_region_changes.h"
#include "x_shm_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace xregion {

struct ChangeCounter::Impl
{
    ~Impl() { stop(); }

    bool start(int x, int y, int width, int height, double intervalMs)
    {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy || !XShmQueryExtension(m_dpy))
            return false;
        const int screen = DefaultScreen(m_dpy);
        m_image = xshm::createImage(m_dpy, DefaultVisual(m_dpy, screen), DefaultDepth(m_dpy, screen), width, height,
                                    &m_shm);
        if (!m_image)
            return false;
        const size_t bytes = size_t(m_image->bytes_per_line) * size_t(m_image->height);
        m_running = true;
        m_thread = std::thread([this, x, y, bytes, intervalMs] {
            std::vector<char> before(bytes);
            XShmGetImage(m_dpy, DefaultRootWindow(m_dpy), m_image, x, y, AllPlanes);
            std::memcpy(before.data(), m_image->data, bytes);
            const auto step = std::chrono::duration<double, std::milli>(intervalMs);
            auto next = std::chrono::steady_clock::now();
            while (m_running) {
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
                std::this_thread::sleep_until(next);
                XShmGetImage(m_dpy, DefaultRootWindow(m_dpy), m_image, x, y, AllPlanes);
                ++m_reads;
                if (std::memcmp(before.data(), m_image->data, bytes) != 0) {
                    const double at = nowMs();
                    std::memcpy(before.data(), m_image->data, bytes);
                    std::lock_guard lock(m_mutex);
                    m_changes.push_back(at);
                }
                // A late read is not made up for with a burst of reads.
                next = std::max(next, std::chrono::steady_clock::now());
            }
        });
        return true;
    }

    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        if (!m_dpy)
            return;
        if (m_image)
            xshm::destroyImage(m_dpy, m_image, &m_shm);
        XCloseDisplay(m_dpy);
        m_dpy = nullptr;
        m_image = nullptr;
    }

    Display *m_dpy = nullptr;
    XImage *m_image = nullptr;
    XShmSegmentInfo m_shm{};
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<long> m_reads{0};
    mutable std::mutex m_mutex;
    std::vector<double> m_changes;
};

ChangeCounter::ChangeCounter() : d(std::make_unique<Impl>()) {}
ChangeCounter::~ChangeCounter() = default;

bool ChangeCounter::start(int x, int y, int width, int height, double intervalMs)
{
    return d->start(x, y, width, height, intervalMs);
}

void ChangeCounter::stop()
{
    d->stop();
}

double ChangeCounter::nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<double> ChangeCounter::changes() const
{
    std::lock_guard lock(d->m_mutex);
    return d->m_changes;
}

long ChangeCounter::reads() const
{
    return d->m_reads;
}

} // namespace xregion
