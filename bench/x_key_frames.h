#pragma once

// Arrow key -> first changed frame, measured from outside the program that shows the window: the
// key goes to the X server through XTEST, the window's damage is followed through the DAMAGE
// extension, and each damaged frame is read back (MIT-SHM) and compared with the picture the
// window showed before the key. The time runs from the moment the key is handed to the server to
// the arrival of the first damage after which the window's pixels differ. Each key starts from a
// still window: the next one waits until nothing has been drawn for a while, so a frame of an
// earlier key's animation is never taken for this key's.
//
// Needs an X server (Xvfb) and a window that is mapped; keys go to it through the input focus
// (there is no window manager to give it).

#include <memory>
#include <optional>

namespace xkeyframes {

enum class Arrow { Right, Down, Left, Up };

class Driver
{
public:
    Driver();
    ~Driver();
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    // Opens the display and follows `window` (mapped). False when an extension is missing.
    bool open(unsigned long window);
    // Waits until nothing was drawn for `quietMs` (at most `limitMs`), then keeps the window's
    // picture as the one the next key is compared with.
    void settle(double quietMs, double limitMs);
    // Sends the key and waits for the first frame that differs from the still picture, in ms.
    // Empty when nothing changed within `limitMs`.
    std::optional<double> key(Arrow arrow, double limitMs);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xkeyframes
