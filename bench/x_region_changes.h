#pragma once

// Pictures that reach the screen, counted from outside the program that draws them: a small
// region of the X server's root window is read back (MIT-SHM) every few milliseconds on a thread
// of its own, and every read that differs from the one before is a new picture. The clip shows a
// different digit in the middle of each frame, so each of its frames changes the region once.
//
// Needs an X server (Xvfb). The drawing program's window must lie over the region, unobscured.

#include <memory>
#include <vector>

namespace xregion {

class ChangeCounter
{
public:
    ChangeCounter();
    ~ChangeCounter();
    ChangeCounter(const ChangeCounter &) = delete;
    ChangeCounter &operator=(const ChangeCounter &) = delete;

    // Starts watching the region (root window coordinates), read every `intervalMs`. False when
    // the display or MIT-SHM is missing.
    bool start(int x, int y, int width, int height, double intervalMs);
    void stop();
    // Steady-clock milliseconds, the clock the changes are stamped with.
    static double nowMs();
    // When each change was seen so far.
    std::vector<double> changes() const;
    // How many reads were taken so far (the reads' own pace, to check the interval was kept).
    long reads() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xregion
