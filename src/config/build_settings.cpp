/*
 * Keeps one process-wide BuildSettings, built from defaults() on first use; setCurrent()
 * overwrites it in place, so references already taken from current() see the new values.
 */
#include "config/build_settings.h"

namespace {

BuildSettings &stored()
{
    static BuildSettings settings = BuildSettings::defaults();
    return settings;
}

} // namespace

const BuildSettings &BuildSettings::current()
{
    return stored();
}

void BuildSettings::setCurrent(const BuildSettings &settings)
{
    stored() = settings;
}
