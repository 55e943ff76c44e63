#pragma once

#include <QString>

// libmpv is opened on first use instead of at process start: with its codec, GPU and audio
// dependencies it costs a few hundred milliseconds of dynamic linking that the first frame
// should not wait for. The mpv_* functions of <mpv/client.h>, <mpv/render.h> and
// <mpv/stream_cb.h> are defined by this layer and forward to the library, so player code calls
// the libmpv API exactly as documented.
namespace MpvLibrary {

// Opens libmpv once (any thread). False when it is missing; mpv_create() then returns null.
bool load();
// True once load() has opened the library; never opens it itself.
bool isLoaded();
QString errorString();

} // namespace MpvLibrary
