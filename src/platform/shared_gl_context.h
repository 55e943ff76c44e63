#pragma once

// The process-wide GL context that every other one shares with (the video view's, the window's
// compositor's, the web engine's). The web engine needs one to start, and drawing through GL
// to hand its pictures to the widgets. Qt makes it at start when asked
// (Qt::AA_ShareOpenGLContexts), which loads the GL driver before the first frame. The client makes it instead when the first GL widget is about to exist (a
// video view or a web player), before any window has a GL context of its own, so all of them
// still share. Where the platform has no GL, the context stays invalid and the web engine draws
// in software.
namespace SharedGlContext {
void ensure();
}
