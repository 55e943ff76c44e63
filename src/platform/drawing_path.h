#pragma once

// How the client draws moving pictures, the video view's and the web player's alike: through
// OpenGL where the machine has a graphics device, in software where it has none. Without a
// device OpenGL is Mesa's software rasteriser, and a GL widget makes the whole window compose
// through it on the application's thread for every new picture: that thread then has little
// time left for keys, the player's events and the web engine, whose browser side runs on it
// (its request hooks, certificate decisions and media-key set-up wait there). Decided once per
// process, here, for every kind of view.
namespace DrawingPath {

enum class Path {
    None,     // the platform shows no pictures (offscreen, minimal)
    OpenGl,   // GL widgets; the web engine composes on the graphics device
    Software, // pictures are drawn into images; the web engine composes on the processor
};

// Software unless the machine has a graphics device (a DRM render node) and OpenGL works; None
// on platforms that show no pictures. TAVLION_VIDEO_RENDERER ("opengl" or "software") chooses
// one where the platform can show pictures.
Path chosen();
// True where the machine has a graphics device (a DRM render node).
bool hasGraphicsDevice();
// True where a GL context can be made current (never on the offscreen platform).
bool openGlAvailable();

} // namespace DrawingPath
