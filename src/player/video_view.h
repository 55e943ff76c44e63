#pragma once

// The picture of one MpvPlayer in a widget, with a slot for the controls drawn over it.
//
// The picture is rendered by libmpv's render API in one of two ways (renderer()):
// - OpenGl, where the machine has a graphics device: into the framebuffer of a QOpenGLWidget
//   inside this view. The render context exists only between initializeGL and the player's
//   disposal (or the view's end), and is always freed with the widget's GL context current.
// - Software, where it has none: GL would be Mesa's software rasteriser, doing the same work on
//   the CPU as libmpv's own scaler and keeping about 65 MB of driver in the process for good
//   once a context exists. libmpv draws each frame into an image that the view paints; no GL
//   is touched.
// A player made with video output must not open its media before the render context exists:
// whenReady() says when. Where the platform cannot show widgets (offscreen), the view stays a
// plain black widget (a GL widget in such a window makes Qt's own flush crash), reports ready
// at once and renders nothing.
//
// Fit, fill colour and subtitle look are the player's display options; the view sets them on
// its player whenever they change and when its size changes (mpv sizes subtitles against a
// 720-pixel-high screen, the view wants them in its own pixels).

#include <QColor>
#include <QMargins>
#include <QImage>
#include <QWidget>
#include <QPointer>

#include <atomic>
#include <functional>

class MpvPlayer;
struct mpv_render_context;
struct mpv_render_param;
class VideoSurface;
class SoftwareVideoSurface;

class VideoView : public QWidget
{
    Q_OBJECT
public:
    enum class Fit {
        Contain, // the whole picture, bars where the shapes differ
        Fill,    // stretched to the view
    };

    struct SubtitleStyle
    {
        QColor color = Qt::white;
        qreal fontSize = 32; // view pixels
        bool bold = false;
        QColor background = QColor::fromRgba(0xAA000000);
        QMargins padding{16, 0, 16, 24}; // the bottom one lifts the lines above the controls
    };

    using ControlsBuilder = std::function<QWidget *(VideoView &view)>;

    enum class Renderer {
        None,     // no picture (the offscreen platform)
        OpenGl,   // libmpv draws with GL into a GL widget
        Software, // libmpv draws into an image
    };
    Q_ENUM(Renderer)

    explicit VideoView(MpvPlayer *player, QWidget *parent = nullptr, Renderer renderer = defaultRenderer());
    ~VideoView() override;

    // False on platforms where OpenGL widgets cannot draw (offscreen).
    static bool openGlAvailable();
    // The process's drawing path (DrawingPath::chosen(), which the web player follows too).
    static Renderer defaultRenderer();
    Renderer renderer() const { return m_renderer; }

    MpvPlayer *player() const { return m_player; }
    // Runs `action` once the player may open media (at once when it already may).
    void whenReady(std::function<void()> action);
    bool isReady() const { return m_ready; }
    bool hasRenderContext() const { return m_render != nullptr; }
    // What the picture shows now (a null image without OpenGL).
    QImage grabFrame();
    // True once a picture of the media (not only the fill colour) has been drawn.
    bool hasPaintedVideo() const { return m_paintedVideo; }
    // How many new frames libmpv handed over have been drawn and put on the screen.
    qint64 framesPainted() const { return m_framesPainted; }

    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);

    SubtitleStyle subtitleStyle() const { return m_subtitleStyle; }
    void setSubtitleStyle(const SubtitleStyle &style);
    void setSubtitlePadding(const QMargins &padding);

    // The controls are built by `builder` now, and again (fresh) on every full-screen change.
    void setControlsBuilder(ControlsBuilder builder);
    QWidget *controls() const { return m_controls; }

    bool isFullScreen() const { return m_fullScreen; }
    void enterFullScreen();
    void exitFullScreen();
    void toggleFullScreen();

Q_SIGNALS:
    void ready();
    // After the first picture of the media reached the screen.
    void firstFramePainted();
    void fullScreenChanged(bool fullScreen);

protected:
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void onRenderUpdate();

private:
    friend class VideoSurface;
    friend class SoftwareVideoSurface;
    void initializeSurface();
    // Makes m_render for m_player with `params` (the API type and its own settings) and follows it.
    void createRenderContext(mpv_render_param *params);
    void paintSurface();
    void renderSoftwareFrame();
    // Draws the frame again, rendering it anew (after a change of the display options).
    void redraw();
    void onSwapped();
    void drawFrameAlone();
    static void onRenderUpdateRequested(void *self);
    void markReady();
    void releaseRenderContext();
    void buildControls();
    void applySubtitleStyle();

    QPointer<MpvPlayer> m_player;
    Renderer m_renderer;
    VideoSurface *m_surface = nullptr;             // OpenGl
    SoftwareVideoSurface *m_imageSurface = nullptr; // Software
    QImage m_frame;                                 // Software: the last frame libmpv drew
    mpv_render_context *m_render = nullptr;
    std::atomic<bool> m_updateQueued{false};
    bool m_ready = false;
    std::vector<std::function<void()>> m_whenReady;

    Fit m_fit = Fit::Contain;
    QColor m_fillColor = Qt::black;
    SubtitleStyle m_subtitleStyle;
    ControlsBuilder m_controlsBuilder;
    QPointer<QWidget> m_controls;

    bool m_nextFrameIsVideo = false;
    bool m_paintedVideo = false;
    bool m_firstFrameReported = false;
    bool m_frameDue = false;  // libmpv has a new frame the view has not rendered yet
    bool m_swapDue = false;   // a new frame was rendered and is not reported as shown yet
    qint64 m_framesPainted = 0;

    bool m_fullScreen = false;
    Qt::WindowStates m_windowStateBeforeFullScreen;
};
