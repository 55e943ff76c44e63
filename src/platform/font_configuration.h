#pragma once

// The system's font configuration (fontconfig's files and caches on Linux). The first text of
// the first frame needs it, and reading it is the longest single step before that text; nothing
// of it needs the display, so it can be read while the application object connects to one.
namespace FontConfiguration {

// Starts reading the configuration on a thread of its own. Call first thing in main().
void startReading();
// Waits until the configuration is read (at once when it was never started).
void waitUntilRead();

} // namespace FontConfiguration
