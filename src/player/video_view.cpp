#include "player/video_view.h"

#include "platform/drawing_path.h"
#include "platform/shared_gl_context.h"
#include "player/mpv_player.h"
#include "utils/log.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

void *getProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

// mpv sizes subtitle text and margins against a screen 720 pixels high, and refuses values
// beyond its own limits (a view squeezed to a few pixels would ask for them).
QString scaled(qreal viewPixels, int viewHeight, int limit)
{
    return QString::number(std::clamp(qRound(viewPixels * 720.0 / std::max(1, viewHeight)), 0, limit));
}

} // namespace

// The GL surface of a VideoView: it only hands its GL moments to the view.
class VideoSurface : public QOpenGLWidget
{
public:
    explicit VideoSurface(VideoView *view) : QOpenGLWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("videoSurface"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void initializeGL() override { m_view->initializeSurface(); }
    void paintGL() override { m_view->paintSurface(); }

private:
    VideoView *m_view;
};

// The Software surface: paints the frame libmpv drew into the view's image, rendering it first
// when a new one is due or the size changed.
class SoftwareVideoSurface : public QWidget
{
public:
    explicit SoftwareVideoSurface(VideoView *view) : QWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("videoSurface"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    bool renderDue = true;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_view->m_render && (renderDue || m_view->m_frame.size() != pixelSize()))
            m_view->renderSoftwareFrame();
        renderDue = false;
        QPainter painter(this);
        if (!m_view->m_render || m_view->m_frame.isNull()) {
            painter.fillRect(event->rect(), m_view->m_fillColor);
            return;
        }
        // Only the part asked for: the bars over the picture repaint small areas of it.
        const QRect area = event->rect();
        const qreal dpr = m_view->m_frame.devicePixelRatio();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area, m_view->m_frame, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
        if (m_view->m_swapDue) {
            // Reported once the pass that painted it has been put on the screen.
            QMetaObject::invokeMethod(m_view, &VideoView::onSwapped, Qt::QueuedConnection);
        }
    }

public:
    QSize pixelSize() const
    {
        const qreal dpr = devicePixelRatioF();
        return QSize(qRound(width() * dpr), qRound(height() * dpr));
    }

private:
    VideoView *m_view;
};

namespace {

// libmpv's scalers work fastest on rows that start on 64-byte boundaries.
QImage alignedFrame(QSize size, qreal dpr)
{
    const qsizetype stride = (qsizetype(size.width()) * 4 + 63) / 64 * 64;
    void *data = std::aligned_alloc(64, size_t(stride * size.height()));
    if (!data)
        return {};
    QImage image(static_cast<uchar *>(data), size.width(), size.height(), stride, QImage::Format_RGB32,
                 [](void *bits) { std::free(bits); }, data);
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace

VideoView::Renderer VideoView::defaultRenderer()
{
    switch (DrawingPath::chosen()) {
    case DrawingPath::Path::None:
        return Renderer::None;
    case DrawingPath::Path::OpenGl:
        return Renderer::OpenGl;
    case DrawingPath::Path::Software:
        break;
    }
    return Renderer::Software;
}

VideoView::VideoView(MpvPlayer *player, QWidget *parent, Renderer renderer)
    : QWidget(parent), m_player(player), m_renderer(renderer)
{
    setObjectName(QStringLiteral("VideoView"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_fillColor);
    setPalette(pal);
    if (m_renderer == Renderer::OpenGl && !openGlAvailable())
        m_renderer = Renderer::None;
    const bool pictures = player && player->isValid() && player->configuration().videoOutput;
    if (m_renderer == Renderer::OpenGl) {
        SharedGlContext::ensure();
        m_surface = new VideoSurface(this);
        connect(m_surface, &QOpenGLWidget::frameSwapped, this, &VideoView::onSwapped);
        // Only a player that draws pictures waits for the render context.
        m_ready = !pictures;
    } else {
        if (m_renderer == Renderer::Software) {
            m_imageSurface = new SoftwareVideoSurface(this);
            if (pictures) {
                mpv_render_param params[]{
                    {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
                    {MPV_RENDER_PARAM_INVALID, nullptr},
                };
                createRenderContext(params);
            }
        }
        m_ready = true;
    }
    if (player) {
        // Direct: the render context must be gone before libmpv is.
        connect(player, &MpvPlayer::aboutToDispose, this, &VideoView::releaseRenderContext, Qt::DirectConnection);
        player->setDisplayOption("keepaspect", QStringLiteral("yes"));
        player->setDisplayOption("background", m_fillColor.name(QColor::HexArgb));
    }
    applySubtitleStyle();
}

void VideoView::onSwapped()
{
    // Once it has been told of one swap, libmpv waits for one after every new frame it hands
    // over (up to 0.2 s, then it goes on and drops what fell behind): each new frame is reported
    // exactly once, and only after it reached the screen. Passes that only drew the same frame
    // again (the controls over it, a grab, a resize) report nothing.
    if (!std::exchange(m_swapDue, false))
        return;
    ++m_framesPainted;
    if (m_render)
        mpv_render_context_report_swap(m_render);
    if (m_paintedVideo && !m_firstFrameReported) {
        m_firstFrameReported = true;
        Q_EMIT firstFramePainted();
    }
}

VideoView::~VideoView()
{
    if (m_fullScreen && window() != this)
        window()->setWindowState(m_windowStateBeforeFullScreen & ~Qt::WindowFullScreen);
    releaseRenderContext();
}

bool VideoView::openGlAvailable()
{
    return DrawingPath::openGlAvailable();
}

void VideoView::whenReady(std::function<void()> action)
{
    if (m_ready) {
        action();
        return;
    }
    m_whenReady.push_back(std::move(action));
}

void VideoView::markReady()
{
    if (m_ready)
        return;
    m_ready = true;
    auto actions = std::move(m_whenReady);
    m_whenReady.clear();
    for (auto &action : actions)
        action();
    Q_EMIT ready();
}

void VideoView::initializeSurface()
{
    if (!m_player || !m_player->isValid() || m_render) {
        markReady();
        return;
    }
    mpv_opengl_init_params gl{&getProcAddress, nullptr};
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    createRenderContext(params);
    markReady();
}

void VideoView::createRenderContext(mpv_render_param *params)
{
    if (const int rc = mpv_render_context_create(&m_render, m_player->handle(), params); rc < 0) {
        qCWarning(lcTavlion) << "No picture: the video render context failed:" << mpv_error_string(rc);
        m_render = nullptr;
    } else {
        mpv_render_context_set_update_callback(m_render, &VideoView::onRenderUpdateRequested, this);
    }
}

void VideoView::onRenderUpdateRequested(void *self)
{
    // mpv's render thread: only ask the GUI thread to look.
    auto *view = static_cast<VideoView *>(self);
    if (!view->m_updateQueued.exchange(true))
        QMetaObject::invokeMethod(view, "onRenderUpdate", Qt::QueuedConnection);
}

void VideoView::onRenderUpdate()
{
    m_updateQueued = false;
    if (!m_render)
        return;
    if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
        mpv_render_frame_info info{};
        mpv_render_param param{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info};
        if (mpv_render_context_get_info(m_render, param) >= 0)
            m_nextFrameIsVideo = m_nextFrameIsVideo || (info.flags & MPV_RENDER_FRAME_INFO_PRESENT);
        m_frameDue = true;
        if (m_imageSurface)
            redraw();
        else
            drawFrameAlone();
    }
}

void VideoView::drawFrameAlone()
{
    // Qt draws the window's widgets again over the whole GL surface whenever the surface and
    // any other widget wait to be drawn in the same pass; on its own, the surface's new frame
    // is only composed under them. So whatever changed in the controls is drawn first, in a
    // pass of its own (just the areas that changed), and the frame right after it, alone.
    QWidget *top = window();
    QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    m_surface->update();
    QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
}

void VideoView::paintSurface()
{
    if (!m_render) {
        QOpenGLFunctions *f = m_surface->context()->functions();
        f->glClearColor(m_fillColor.redF(), m_fillColor.greenF(), m_fillColor.blueF(), 1.0f);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(m_surface->defaultFramebufferObject()), int(m_surface->width() * dpr),
                       int(m_surface->height() * dpr), 0};
    // Qt's framebuffer has its origin at the top; without the flip the picture is upside down.
    int flip = 1;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    if (m_nextFrameIsVideo)
        m_paintedVideo = true;
    if (std::exchange(m_frameDue, false))
        m_swapDue = true; // frameSwapped follows once Qt has composed it into the window
}

void VideoView::renderSoftwareFrame()
{
    const QSize size = m_imageSurface->pixelSize();
    if (size.isEmpty())
        return;
    if (m_frame.size() != size)
        m_frame = alignedFrame(size, m_imageSurface->devicePixelRatioF());
    if (m_frame.isNull())
        return;
    int pixels[2]{size.width(), size.height()};
    size_t stride = size_t(m_frame.bytesPerLine());
    // Format_RGB32's bytes, opaque: "bgr0" would leave its fourth byte undefined.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    static char format[] = "bgra";
#else
    static char format[] = "argb";
#endif
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_SW_SIZE, pixels},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int rc = mpv_render_context_render(m_render, params); rc < 0) {
        qCWarning(lcTavlion) << "A video frame could not be drawn:" << mpv_error_string(rc);
        m_frame.fill(m_fillColor);
        return;
    }
    if (m_nextFrameIsVideo)
        m_paintedVideo = true;
    if (std::exchange(m_frameDue, false))
        m_swapDue = true;
}

void VideoView::redraw()
{
    if (m_surface)
        m_surface->update();
    if (m_imageSurface) {
        m_imageSurface->renderDue = true;
        m_imageSurface->update();
    }
}

void VideoView::releaseRenderContext()
{
    if (!m_render)
        return;
    m_frameDue = m_swapDue = false;
    if (m_imageSurface) {
        mpv_render_context_free(m_render);
        m_render = nullptr;
        m_frame = QImage();
        m_imageSurface->update();
        return;
    }
    // Freeing deletes GL objects: it needs the surface's GL context current.
    m_surface->makeCurrent();
    mpv_render_context_free(m_render);
    m_render = nullptr;
    m_surface->doneCurrent();
}

QImage VideoView::grabFrame()
{
    if (m_imageSurface) {
        if (m_frame.isNull()) {
            QImage filled(m_imageSurface->pixelSize(), QImage::Format_RGB32);
            filled.fill(m_fillColor);
            return filled;
        }
        QImage frame = m_frame.copy();
        frame.setDevicePixelRatio(1);
        return frame;
    }
    return m_surface ? m_surface->grabFramebuffer() : QImage();
}

void VideoView::setFit(Fit fit)
{
    m_fit = fit;
    if (m_player)
        m_player->setDisplayOption("keepaspect", fit == Fit::Contain ? QStringLiteral("yes") : QStringLiteral("no"));
    redraw();
}

void VideoView::setFillColor(const QColor &color)
{
    m_fillColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    if (m_player)
        m_player->setDisplayOption("background", color.name(QColor::HexArgb));
    redraw();
}

void VideoView::setSubtitleStyle(const SubtitleStyle &style)
{
    m_subtitleStyle = style;
    applySubtitleStyle();
}

void VideoView::setSubtitlePadding(const QMargins &padding)
{
    m_subtitleStyle.padding = padding;
    applySubtitleStyle();
}

void VideoView::applySubtitleStyle()
{
    if (!m_player)
        return;
    const SubtitleStyle &s = m_subtitleStyle;
    const int h = height() > 0 ? height() : 720;
    m_player->setDisplayOption("sub-color", s.color.name(QColor::HexArgb));
    m_player->setDisplayOption("sub-back-color", s.background.name(QColor::HexArgb));
    m_player->setDisplayOption("sub-border-size", QStringLiteral("0"));
    m_player->setDisplayOption("sub-shadow-offset", QStringLiteral("0"));
    m_player->setDisplayOption("sub-bold", s.bold ? QStringLiteral("yes") : QStringLiteral("no"));
    m_player->setDisplayOption("sub-spacing", QStringLiteral("0"));
    m_player->setDisplayOption("sub-font-size", scaled(s.fontSize, h, 9000));
    m_player->setDisplayOption("sub-align-x", QStringLiteral("center"));
    m_player->setDisplayOption("sub-align-y", QStringLiteral("bottom"));
    m_player->setDisplayOption("sub-margin-x", scaled(std::max(s.padding.left(), s.padding.right()), h, 300));
    // libmpv draws a line already on the screen again with the margin it was laid out with, so a
    // paused picture would keep it under the bars that just appeared. What the padding adds to
    // the default one lifts the lines by position instead (a share of the height), taken at once.
    const int margin = std::min(s.padding.bottom(), SubtitleStyle().padding.bottom());
    const int lift = s.padding.bottom() - margin;
    m_player->setDisplayOption("sub-margin-y", scaled(margin, h, 600));
    m_player->setDisplayOption("sub-pos", QString::number(std::clamp(100 - qRound(lift * 100.0 / h), 0, 100)));
}

void VideoView::setControlsBuilder(ControlsBuilder builder)
{
    m_controlsBuilder = std::move(builder);
    buildControls();
}

void VideoView::buildControls()
{
    // The keys stay with the controls across a rebuild (full screen in or out).
    const QWidget *focused = window()->focusWidget();
    const bool hadFocus = focused && (focused == this || isAncestorOf(focused));
    setFocusProxy(nullptr);
    if (m_controls) {
        m_controls->hide();
        m_controls->deleteLater();
    }
    m_controls = m_controlsBuilder ? m_controlsBuilder(*this) : nullptr;
    if (!m_controls)
        return;
    m_controls->setParent(this);
    m_controls->setGeometry(rect());
    m_controls->show();
    m_controls->raise();
    if (m_controls->focusPolicy() != Qt::NoFocus) {
        setFocusProxy(m_controls);
        if (hadFocus)
            m_controls->setFocus(Qt::OtherFocusReason);
    }
}

void VideoView::enterFullScreen()
{
    if (m_fullScreen)
        return;
    QWidget *w = window();
    m_windowStateBeforeFullScreen = w->windowState();
    // The window's own title bar hides itself in full screen.
    w->setWindowState(m_windowStateBeforeFullScreen | Qt::WindowFullScreen);
    m_fullScreen = true;
    buildControls();
    Q_EMIT fullScreenChanged(true);
}

void VideoView::exitFullScreen()
{
    if (!m_fullScreen)
        return;
    window()->setWindowState(m_windowStateBeforeFullScreen & ~Qt::WindowFullScreen);
    m_fullScreen = false;
    buildControls();
    Q_EMIT fullScreenChanged(false);
}

void VideoView::toggleFullScreen()
{
    if (m_fullScreen)
        exitFullScreen();
    else
        enterFullScreen();
}

void VideoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_surface)
        m_surface->setGeometry(rect());
    if (m_imageSurface)
        m_imageSurface->setGeometry(rect());
    if (m_controls)
        m_controls->setGeometry(rect());
    if (event->oldSize().height() != event->size().height())
        applySubtitleStyle();
}
