#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace FontConfiguration {

namespace {

// Joined at the latest when the process ends: a start that hands its link over and leaves never
// draws text, and must not leave while the thread still reads.
struct Reader
{
    std::thread thread;
    std::mutex mutex;
    ~Reader() { waitUntilRead(); }
};

Reader &reader()
{
    static Reader instance;
    return instance;
}

} // namespace

void startReading()
{
    Reader &r = reader();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.thread.joinable())
        // Qt's font database uses the configuration FcInit() makes current; fontconfig guards
        // its making, so an early use elsewhere only waits or reads it twice.
        r.thread = std::thread([] { FcInit(); });
}

void waitUntilRead()
{
    Reader &r = reader();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.thread.joinable())
        r.thread.join();
}

} // namespace FontConfiguration
