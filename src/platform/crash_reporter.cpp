#include "platform/crash_reporter.h"

namespace {
CrashReporter *g_reporter = nullptr;
}

CrashReporter *CrashReporter::instance()
{
    return g_reporter;
}

void CrashReporter::setInstance(CrashReporter *reporter)
{
    g_reporter = reporter;
}
