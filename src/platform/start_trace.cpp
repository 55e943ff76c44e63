#include "platform/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace StartTrace {

void mark(const char *name)
{
    // Read once, before the application object exists: the first mark comes before it.
    static const bool enabled = std::getenv("TAVLION_START_TRACE") != nullptr;
    if (!enabled)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "start-mark %lld %s\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()), name);
}

} // namespace StartTrace
