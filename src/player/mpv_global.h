#pragma once

// The one-time, process-wide preparation of libmpv. initialize() runs once, right after the
// application object exists; it is cheap and opens nothing, so the first frame does not wait
// for it. preloadInBackground() opens the library on a worker thread once the window is up, so
// the first player starts without the wait either.
namespace MpvGlobal {

void initialize();
bool isInitialized();

void preloadInBackground();
// True once libmpv is open and speaks the client API this build was made for (opens it if needed).
bool checkLibrary();

} // namespace MpvGlobal
