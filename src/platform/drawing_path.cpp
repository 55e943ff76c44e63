/*
 * Decides once per process whether pictures are drawn through OpenGL or in software, from the
 * platform, an environment override, a render node check and a trial GL context.
 */
#include "platform/drawing_path.h"

#include <QDir>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace DrawingPath {

namespace {

bool showsPictures()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

bool hasGraphicsDevice()
{
#ifdef Q_OS_LINUX
    // Render nodes are device files, which QDir lists only with the System filter.
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
#else
    return true;
#endif
}

bool openGlAvailable()
{
    static const bool available = [] {
        if (!showsPictures())
            return false;
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.create();
        return context.create() && context.makeCurrent(&surface);
    }();
    return available;
}

Path chosen()
{
    static const Path path = [] {
        if (!showsPictures())
            return Path::None;
        // Only "software" forces a path without checks; "opengl" skips the render node check but
        // still needs a working context, and any other value acts as unset.
        const QByteArray asked = qgetenv("TAVLION_VIDEO_RENDERER").toLower();
        if (asked == "software")
            return Path::Software;
        if (asked != "opengl" && !hasGraphicsDevice())
            return Path::Software;
        return openGlAvailable() ? Path::OpenGl : Path::Software;
    }();
    return path;
}

} // namespace DrawingPath
