#pragma once

// The one-time, process-wide preparation of libmpv. initialize() runs once, right after the
// application object exists; it only sets what the player needs of the process (the numeric
// locale) and opens nothing. The library itself is opened by checkLibrary(), which the first
// player calls when it opens: opening it earlier maps close to two hundred shared objects and
// tens of megabytes that a member who never plays anything would carry for nothing, and a
// background opener would also hold up the process at exit.
namespace MpvGlobal {

void initialize();
bool isInitialized();

// True once libmpv is open and speaks the client API this build was made for (opens it if needed).
bool checkLibrary();

} // namespace MpvGlobal
