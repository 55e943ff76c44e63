#pragma once
// What the player benchmarks share: the minimal libmpv program they measure the client against,
// the client's own start-up as its main does it, the sample service and the clips they play.
#include "config/app_config.h"
#include "player/mpv_player.h"
#include "provider/app_stores.h"
#include "utils/share_preference_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>

namespace benchmpv {

// Runs the event loop until `done` or the time-out. Outside an event loop deleteLater() waits
// for this too: a closed page goes as it does in the client.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

inline void runFor(int ms)
{
    waitFor([] { return false; }, ms);
}

// The reference: the least a Qt program needs to show a libmpv stream, and to end it. `painted`
// turns true (and `onFirstFrame` runs once) when the first video frame has been swapped to the
// window.
struct MinimalMpvOptions
{
    bool keepOpen = false; // stay on the last frame at the end, as the client's player does
};

class MinimalMpvView : public QOpenGLWidget
{
public:
    MinimalMpvView(const QByteArray &url, const QByteArray &caFile, QWidget *parent = nullptr,
                   MinimalMpvOptions options = {})
        : QOpenGLWidget(parent), m_url(url)
    {
        m_mpv = mpv_create();
        mpv_set_option_string(m_mpv, "vo", "libmpv");
        mpv_set_option_string(m_mpv, "ao", "null");
        mpv_set_option_string(m_mpv, "config", "no");
        mpv_set_option_string(m_mpv, "tls-verify", "yes");
        mpv_set_option_string(m_mpv, "tls-ca-file", caFile.constData());
        if (options.keepOpen)
            mpv_set_option_string(m_mpv, "keep-open", "yes");
        mpv_initialize(m_mpv);
        connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
            if (m_render)
                mpv_render_context_report_swap(m_render);
            if (!m_present || painted)
                return;
            painted = true;
            if (onFirstFrame)
                std::exchange(onFirstFrame, nullptr)();
        });
    }
    ~MinimalMpvView() override
    {
        makeCurrent();
        if (m_render)
            mpv_render_context_free(m_render);
        doneCurrent();
        mpv_terminate_destroy(m_mpv);
    }

    bool painted = false;
    std::function<void()> onFirstFrame;

protected:
    void initializeGL() override
    {
        mpv_opengl_init_params gl{[](void *, const char *name) -> void * {
                                      return reinterpret_cast<void *>(
                                          QOpenGLContext::currentContext()->getProcAddress(name));
                                  },
                                  nullptr};
        mpv_render_param params[]{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                  {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                  {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_create(&m_render, m_mpv, params);
        mpv_render_context_set_update_callback(
            m_render, [](void *self) { QMetaObject::invokeMethod(static_cast<QOpenGLWidget *>(self), "update"); }, this);
        const char *cmd[]{"loadfile", m_url.constData(), nullptr};
        mpv_command_async(m_mpv, 0, cmd);
    }
    void paintGL() override
    {
        if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
            mpv_render_frame_info info{};
            mpv_render_param p{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info};
            if (mpv_render_context_get_info(m_render, p) >= 0 && (info.flags & MPV_RENDER_FRAME_INFO_PRESENT))
                m_present = true;
        }
        const qreal dpr = devicePixelRatioF();
        mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * dpr), int(height() * dpr), 0};
        int flip = 1;
        mpv_render_param params[]{{MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                  {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_render, params);
    }

private:
    QByteArray m_url;
    mpv_handle *m_mpv = nullptr;
    mpv_render_context *m_render = nullptr;
    bool m_present = false;
};

// The reference on a machine without a graphics device: libmpv draws each frame with its own
// scaler into an image that a plain widget paints. It never reports swaps (the API lets a program
// leave them out), so libmpv does not wait for the screen.
class MinimalSoftwareMpvView : public QWidget
{
public:
    MinimalSoftwareMpvView(const QByteArray &url, const QByteArray &caFile, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_mpv = mpv_create();
        mpv_set_option_string(m_mpv, "vo", "libmpv");
        mpv_set_option_string(m_mpv, "ao", "null");
        mpv_set_option_string(m_mpv, "config", "no");
        mpv_set_option_string(m_mpv, "keep-open", "yes");
        mpv_set_option_string(m_mpv, "tls-verify", "yes");
        mpv_set_option_string(m_mpv, "tls-ca-file", caFile.constData());
        mpv_initialize(m_mpv);
        mpv_render_param params[]{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
                                  {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_create(&m_render, m_mpv, params);
        mpv_render_context_set_update_callback(
            m_render,
            [](void *self) {
                auto *view = static_cast<MinimalSoftwareMpvView *>(self);
                QMetaObject::invokeMethod(view, [view] {
                    if (mpv_render_context_update(view->m_render) & MPV_RENDER_UPDATE_FRAME)
                        view->update();
                }, Qt::QueuedConnection);
            },
            this);
        const char *cmd[]{"loadfile", url.constData(), nullptr};
        mpv_command_async(m_mpv, 0, cmd);
    }
    ~MinimalSoftwareMpvView() override
    {
        mpv_render_context_free(m_render);
        mpv_terminate_destroy(m_mpv);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QSize pixels = size() * devicePixelRatioF();
        if (m_image.size() != pixels)
            m_image = QImage(pixels, QImage::Format_RGB32);
        int sizeParam[2]{pixels.width(), pixels.height()};
        size_t stride = size_t(m_image.bytesPerLine());
        char format[] = "bgr0";
        mpv_render_param params[]{{MPV_RENDER_PARAM_SW_SIZE, sizeParam},
                                  {MPV_RENDER_PARAM_SW_FORMAT, format},
                                  {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                  {MPV_RENDER_PARAM_SW_POINTER, m_image.bits()},
                                  {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_render, params);
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    mpv_handle *m_mpv = nullptr;
    mpv_render_context *m_render = nullptr;
    QImage m_image;
};

// The client's stores and player settings against the service at `origin`, as its start-up
// makes them; the player plays without a sound device, as the reference does.
struct ClientSetup
{
    ClientSetup(const QString &origin, const QString &caFile)
    {
        const QUrl address(origin);
        AppConfig config = AppConfig::defaults();
        config.apiHost = address.host() + QStringLiteral(":") + QString::number(address.port());
        config.apiBaseUrl = origin + QStringLiteral("/api");
        config.pinnedCertificatePath = caFile;
        stores = std::make_unique<AppStores>(config);
        SharedPreferencesUtil::instance().init(prefs.filePath(QStringLiteral("prefs.json")));
        MpvPlayer::defaultConfiguration().audioOutput = false;
        MpvPlayer::defaultConfiguration().caFile = caFile;
    }

    QTemporaryDir prefs;
    std::unique_ptr<AppStores> stores;
};

// User and system time of a process, all its threads, in seconds.
inline double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

inline qint64 xServerPid()
{
    // The Xvfb (or Xorg) that serves DISPLAY: its command line names the display.
    const QByteArray display = qgetenv("DISPLAY");
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.size() > 1 && (args[0].endsWith("Xvfb") || args[0].endsWith("Xorg")) && args[1] == display)
            return pid;
    }
    return -1;
}

// Starts the build's sample service on `port` and waits until it takes connections.
inline bool startSampleService(QProcess &service, const QString &port, const QStringList &moreArguments = {})
{
    service.setProgram(QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("../tools/sample-service/tavlion-sample-service")));
    service.setArguments(QStringList{QStringLiteral("--port"), port} + moreArguments);
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start();
    return waitFor([&] {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(port.toUInt()));
        return probe.waitForConnected(100);
    }, 15000);
}

// A clip made once with ffmpeg into the build's bench-media folder from a lavfi `source`, encoded
// with `encoding` (H.264 arguments); its path, or empty when ffmpeg failed.
inline QString makeClip(const QString &fileName, const QString &source, const QStringList &encoding)
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-media"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(fileName);
    if (QFile::exists(file))
        return file;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             source, QStringLiteral("-c:v"), QStringLiteral("libx264")}
                     + encoding
                     + QStringList{QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"),
                                   QStringLiteral("48"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                                   file + QStringLiteral(".part.mp4")});
    if (!ffmpeg.waitForFinished(900000) || ffmpeg.exitCode() != 0)
        return {};
    QFile::rename(file + QStringLiteral(".part.mp4"), file);
    return file;
}

} // namespace benchmpv
