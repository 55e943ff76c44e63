#pragma once

// A key -> picture measurement from outside the program that shows the window: keys go to the X
// server through XTEST, drawing anywhere on the screen is followed through the DAMAGE extension
// on the root window (the program may replace its native window while it runs, the screen stays),
// and after each damage the window's area of the screen is read back (MIT-SHM) and judged.
//
// Needs an X server (Xvfb) without a window manager: keys go to the window through the input
// focus, which this gives to the window it follows.

#include <memory>
#include <optional>

namespace xscreen {

class Watch
{
public:
    Watch();
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // Opens the display of DISPLAY. False when an extension is missing.
    bool open();
    // The largest mapped top-level window of process `pid`; 0 when it has none (yet).
    unsigned long windowOf(long pid);
    // Follows `window`'s area of the screen and gives it the input focus.
    bool follow(unsigned long window);
    // Waits until nothing was drawn for `quietMs` (at most `limitMs`).
    void settle(double quietMs, double limitMs);
    // Sends a key (an X keysym name: "Return", "Escape", "a", "Tab"...), press and release.
    void key(const char *name);
    // Types `text` (letters, digits, '@', '.').
    void type(const char *text);
    // Ms from a key to two pictures of the window's area: the first in which the video shows at
    // all, however faint a page's entrance still draws it (green, standing out over red and blue
    // as a test pattern's green bar does, covers at least `greenShare`; the client's pages before
    // the video have none), and the first in which it shows in full colour (vividShare() at least
    // `vividShare`).
    // Empty when the picture did not come within the limit; `shown` is also empty when the
    // picture before the key already had the green.
    struct VideoTimes
    {
        std::optional<double> shown;
        std::optional<double> fullColour;
    };
    VideoTimes keyToVideo(const char *name, double greenShare, double vividShare, double limitMs);
    // The share of the window's area, read now, taken by vivid colours (a test pattern's bars),
    // which neither the client's dark pages nor the player's black screen have.
    double vividShare();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xscreen
