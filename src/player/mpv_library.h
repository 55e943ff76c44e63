#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>

// libmpv is opened on first use instead of at process start: with its codec, GPU and audio
// dependencies it costs a few hundred milliseconds of dynamic linking that the first frame
// should not wait for. The mpv_* functions of <mpv/client.h>, <mpv/render.h> and
// <mpv/stream_cb.h> are defined by this layer and forward to the library, so player code calls
// the libmpv API exactly as documented.
//
// The library and the hundred-odd libraries it brings take about 50 MB of the process, and
// opening them again costs a later play its start. So they stay while the member is where a
// play may follow (title pages, link choosers): once the last player made by mpv_create() is
// destroyed and none follows within closeDelay() (a minute), the library is closed on the
// application's thread. Pages that leave that part of the client (the dashboard's home) call
// closeWhenUnused() to let it go at once. The next mpv call opens it again.
namespace MpvLibrary {

// Opens libmpv (any thread), again after it was closed. False when it is missing; mpv_create()
// then returns null.
bool load();
// True while the library is open; never opens it itself.
bool isLoaded();
// How many times the library was opened in this process (0: never). What a player learned about
// the machine (no sound device) holds while this stays the same.
quint64 openings();
QString errorString();

// Players made by mpv_create() and not yet destroyed.
int livePlayers();
// How long the library stays open after the last player went.
std::chrono::milliseconds closeDelay();
void setCloseDelay(std::chrono::milliseconds delay);
// Closes the library now when no player lives and no thread it started runs any more; true
// when it is closed afterwards. While such threads run it stays, and the close is tried again
// shortly on the application's thread (unless a player comes meanwhile).
bool closeIfUnused();
// Threads that libmpv started and that still run (named "mpv/..." by libmpv).
int threadsLeft();
// The member left the places a play starts from: the library closes on the application's thread
// as soon as no player lives (at once when none does), unless a new player is made first.
void closeWhenUnused();

} // namespace MpvLibrary
