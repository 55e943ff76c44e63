#pragma once

class MainWindow;

// The first-frame benchmark starts the client with TAVLION_FIRST_FRAME_PROBE set: it prints the
// steady-clock time of the window's first painted frame ("first-frame-monotonic-us <n>") and,
// with "exit", leaves right after.
namespace FirstFrameProbe {

bool leavesAfterFrame();
void install(MainWindow *window);

} // namespace FirstFrameProbe
