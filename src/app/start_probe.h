#pragma once

class MainWindow;

// With TAVLION_FIRST_FRAME_PROBE set, the client module reports two more moments of its start
// on stdout, as steady-clock microseconds: the first frame it painted into the window itself
// ("module-frame-monotonic-us <n>"; before it, the window may show the kept picture of an
// earlier start), and the first frame painted once a page past the splash screen (the login or
// the dashboard) holds the focus, so that a key reaches it ("page-frame-monotonic-us <n>
// <page>"). With "page" the client leaves right after that frame.
namespace StartProbe {

bool leavesAfterPage();
void install(MainWindow *window);

} // namespace StartProbe
