/*
 * Builds a frameless top-level window whose own title bar, caption buttons and four edge grips
 * stand in for the native frame, with one page below the bar. A window made from a picture paints
 * only that picture until buildChrome() creates the bar, the grips and a blank page. setContent()
 * calls buildChrome() first, so the first page handed in replaces the picture. placeGrips() and
 * showWindowState() keep the grips and the maximise glyph in step with resizes and state changes.
 * Until the first frame, an application-wide event filter treats any paint in this window as that
 * frame, and firstFramePainted is emitted one event-loop turn later.
 */
#include "app/main_window.h"

#include "platform/start_trace.h"
#include "utils/app_colors.h"
#include "utils/assets.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

constexpr int kTitleBarHeight = 32;
// Thickness in pixels of each edge grip strip, as placed by placeGrips().
constexpr int kResizeMargin = 5;
const QColor kCloseHover = QColor(0xE8, 0x11, 0x23);

} // namespace

// A caption button drawn with plain strokes, so it stays sharp at every scale and needs no font.
class TitleBarButton : public QAbstractButton
{
public:
    enum Kind { Minimize, Maximize, Restore, Close };

    TitleBarButton(Kind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind)
    {
        setFixedSize(46, kTitleBarHeight);
        // The keyboard and the remote belong to the pages; the caption is for the mouse.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

    void setKind(Kind kind)
    {
        m_kind = kind;
        update();
    }
    Kind kind() const { return m_kind; }

protected:
    // The hover fill and the pen colour read underMouse(), so entering and leaving must repaint.
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Pressed or hovered, the button fills red for close and dark grey otherwise; the pen
        // turns white only while the pointer is over the close button.
        if (underMouse() || isDown())
            p.fillRect(rect(), m_kind == Close ? kCloseHover : AppColors::darkGrey);
        // Axis-aligned strokes sit on half-pixel offsets so a 1-pixel pen covers whole pixels;
        // only the close cross, made of diagonals, is antialiased.
        p.setRenderHint(QPainter::Antialiasing, m_kind == Close);
        QPen pen(underMouse() && m_kind == Close ? Qt::white : AppColors::secondaryText);
        pen.setWidthF(1.0);
        p.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        // Half the glyph's side: each glyph spans about 10 pixels around the centre of the 46 by
        // 32 button.
        const qreal s = 5;
        switch (m_kind) {
        case Minimize:
            p.drawLine(QPointF(c.x() - s, c.y() + 0.5), QPointF(c.x() + s, c.y() + 0.5));
            break;
        case Maximize:
            p.drawRect(QRectF(c.x() - s + 0.5, c.y() - s + 0.5, 2 * s - 1, 2 * s - 1));
            break;
        case Restore:
            // Restore draws a front square 7 pixels wide, moved 2 pixels down; the polyline then
            // traces the top and right sides of a second square 2 pixels up and right, behind it.
            p.drawRect(QRectF(c.x() - s + 0.5, c.y() - s + 2.5, 2 * s - 3, 2 * s - 3));
            p.drawPolyline(QPolygonF{QPointF(c.x() - s + 2.5, c.y() - s + 2.5), QPointF(c.x() - s + 2.5, c.y() - s + 0.5),
                                     QPointF(c.x() + s - 0.5, c.y() - s + 0.5), QPointF(c.x() + s - 0.5, c.y() + s - 2.5),
                                     QPointF(c.x() + s - 2.5, c.y() + s - 2.5)});
            break;
        case Close:
            p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
            p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
            break;
        }
    }

private:
    Kind m_kind;
};

namespace {

// The caption: moves the window when dragged (by the window manager where it can, else by us).
class TitleBar : public QWidget
{
public:
    explicit TitleBar(MainWindow *window) : QWidget(window), m_window(window)
    {
        setObjectName(QStringLiteral("titleBar"));
        setFixedHeight(kTitleBarHeight);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, AppColors::darkerGrey);
        setPalette(pal);
    }

protected:
    // A left press first asks the platform to move the window; only with no native window, or when
    // startSystemMove() refuses, does the bar keep a grab offset and move the window itself.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_dragOffset.reset();
        QWindow *handle = m_window->windowHandle();
        if (!handle || !handle->startSystemMove())
            m_dragOffset = event->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Without an offset (the platform moved the window, or there was no press) nothing moves,
        // and a maximised window is never moved by hand.
        if (m_dragOffset && (event->buttons() & Qt::LeftButton) && !m_window->isMaximized())
            m_window->move(event->globalPosition().toPoint() - *m_dragOffset);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_dragOffset.reset();
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_window->toggleMaximized();
        event->accept();
    }

private:
    MainWindow *m_window;
    std::optional<QPoint> m_dragOffset;
};

// A thin invisible strip along one side of the window that resizes it, as a native frame
// would; near its ends it resizes the corner.
class EdgeGrip : public QWidget
{
public:
    EdgeGrip(Qt::Edge side, MainWindow *window) : QWidget(window), m_side(side), m_window(window)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    Qt::Edge side() const { return m_side; }

protected:
    // The cursor uses the same edgesAt() as a press here: a corner gives a diagonal arrow, a lone
    // left or right edge the horizontal one, top or bottom the vertical one.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const Qt::Edges e = edgesAt(event->position().toPoint());
        if (e == (Qt::LeftEdge | Qt::TopEdge) || e == (Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (e == (Qt::RightEdge | Qt::TopEdge) || e == (Qt::LeftEdge | Qt::BottomEdge))
            setCursor(Qt::SizeBDiagCursor);
        else
            setCursor(e & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Resizing is left wholly to the platform; without a native window the press does nothing
        // but is still accepted.
        if (event->button() == Qt::LeftButton && m_window->windowHandle())
            m_window->windowHandle()->startSystemResize(edgesAt(event->position().toPoint()));
        event->accept();
    }

private:
    // Adds the neighbouring edge within 12 pixels of either end: for the top grip of a
    // 900-pixel-wide window, x = 5 gives top and left, x = 890 (at least 888) top and right, x =
    // 400 top alone.
    Qt::Edges edgesAt(const QPoint &pos) const
    {
        constexpr int corner = 12;
        Qt::Edges edges(m_side);
        const bool horizontal = m_side == Qt::TopEdge || m_side == Qt::BottomEdge;
        const int along = horizontal ? pos.x() : pos.y();
        const int length = horizontal ? width() : height();
        if (along < corner)
            edges |= horizontal ? Qt::LeftEdge : Qt::TopEdge;
        else if (along >= length - corner)
            edges |= horizontal ? Qt::RightEdge : Qt::BottomEdge;
        return edges;
    }

    Qt::Edge m_side;
    MainWindow *m_window;
};

} // namespace

// Builds the chrome at once, so this window never shows a picture.
MainWindow::MainWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setUp();
    buildChrome();
}

// Leaves the chrome unbuilt: paintEvent draws only `firstFrame` until buildChrome() or
// setContent() runs.
MainWindow::MainWindow(const QImage &firstFrame, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_firstFrame(firstFrame)
{
    setUp();
}

// Shared by both constructors; the application-wide filter lets eventFilter notice a first paint
// from any child, and noteFirstFrame() removes it.
void MainWindow::setUp()
{
    setObjectName(QStringLiteral("mainWindow"));
    qApp->installEventFilter(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);
}

void MainWindow::buildChrome()
{
    // m_layout is set only by this method, so a second call returns at once; hasChrome() reads the
    // same pointer.
    if (m_layout)
        return;
    // Dropping the picture switches paintEvent to drawing the border.
    m_firstFrame = QImage();
    auto *bar = new TitleBar(this);
    m_titleBar = bar;
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 0, 0);
    barLayout->setSpacing(0);
    m_titleLabel = new QLabel(bar);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont(QString::fromLatin1(Assets::kAppFontFamily));
    titleFont.setPixelSize(12);
    m_titleLabel->setFont(titleFont);
    QPalette labelPal = m_titleLabel->palette();
    labelPal.setColor(QPalette::WindowText, AppColors::secondaryText);
    m_titleLabel->setPalette(labelPal);
    // Clicks on the title drag the window like the rest of the bar.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    barLayout->addWidget(m_titleLabel);
    barLayout->addStretch(1);

    auto *minimize = new TitleBarButton(TitleBarButton::Minimize, bar);
    minimize->setObjectName(QStringLiteral("minimizeButton"));
    minimize->setToolTip(tr("Minimise"));
    m_maximizeButton = new TitleBarButton(TitleBarButton::Maximize, bar);
    m_maximizeButton->setObjectName(QStringLiteral("maximizeButton"));
    m_maximizeButton->setToolTip(tr("Maximise"));
    auto *close = new TitleBarButton(TitleBarButton::Close, bar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(tr("Close"));
    barLayout->addWidget(minimize);
    barLayout->addWidget(m_maximizeButton);
    barLayout->addWidget(close);
    connect(minimize, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_maximizeButton, &QAbstractButton::clicked, this, &MainWindow::toggleMaximized);
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    // The label copies the current title, then follows windowTitleChanged, so a title set before
    // or after this call shows either way.
    m_titleLabel->setText(windowTitle());
    connect(this, &QWidget::windowTitleChanged, m_titleLabel, &QLabel::setText);

    // m_layout must be set before setContent() below: that call re-enters buildChrome(), which
    // then returns early instead of recursing.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_titleBar);
    // The grips are children of the window but not in the layout; placeGrips() positions them by
    // hand.
    for (Qt::Edge side : {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge})
        m_grips.append(new EdgeGrip(side, this));
    // Shown at once when the window is already on the screen.
    m_titleBar->setVisible(true);
    setContent(new QWidget);
    // The window may already be maximised, so the glyph and the grips are brought in line now.
    showWindowState();
    update();
}

// From a picture window, buildChrome() installs a blank page through a nested setContent(), then
// this call removes that page and adds `content`. Passing the current page, or null while none is
// set, changes nothing and builds no chrome.
void MainWindow::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    buildChrome();
    if (m_content) {
        m_layout->removeWidget(m_content);
        // deleteLater() keeps the old page alive until control returns to the event loop; hiding
        // it stops it drawing meanwhile.
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = content;
    if (content) {
        content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("content") : content->objectName());
        m_layout->addWidget(content, 1);
        content->show();
    }
    // Raises the grips again so the newly added page does not cover them.
    placeGrips();
}

void MainWindow::showCentred()
{
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    centreOnScreen();
    setWindowTitle(QStringLiteral("Tavlion"));
    show();
    // A window manager hands a new window the keyboard; without one (a bare X server) nothing
    // would, and the window would stay inactive: no control drawn focused, keys lost.
    activateWindow();
}

void MainWindow::centreOnScreen()
{
    // Uses the window's own screen, else the primary one; with no screen at all the position is
    // left unchanged.
    QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    // availableGeometry() leaves out areas such as task bars, so the window centres in the usable
    // space.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), target->availableGeometry()).topLeft());
}

void MainWindow::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        showWindowState();
    QWidget::changeEvent(event);
}

void MainWindow::showWindowState()
{
    // Before buildChrome() there is no button and no grip to update.
    if (!m_maximizeButton)
        return;
    m_maximizeButton->setKind(isMaximized() ? TitleBarButton::Restore : TitleBarButton::Maximize);
    m_maximizeButton->setToolTip(isMaximized() ? tr("Restore") : tr("Maximise"));
    placeGrips();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGrips();
}

// For a 900 by 600 window the strips are top (0, 0, 900, 5), bottom (0, 595, 900, 5), left (0, 0,
// 5, 600) and right (895, 0, 5, 600); where two overlap, edgesAt() gives either grip the corner.
// Before buildChrome() m_grips is empty and nothing happens.
void MainWindow::placeGrips()
{
    // A maximised window has no edges to grab.
    const bool visible = !isMaximized() && !isFullScreen();
    const int m = kResizeMargin;
    for (QWidget *grip : std::as_const(m_grips)) {
        // The cast holds because buildChrome() is the only place that fills m_grips, with EdgeGrip
        // objects.
        switch (static_cast<EdgeGrip *>(grip)->side()) {
        case Qt::TopEdge: grip->setGeometry(0, 0, width(), m); break;
        case Qt::BottomEdge: grip->setGeometry(0, height() - m, width(), m); break;
        case Qt::LeftEdge: grip->setGeometry(0, 0, m, height()); break;
        case Qt::RightEdge: grip->setGeometry(width() - m, 0, m, height()); break;
        }
        grip->setVisible(visible);
        // Raising keeps each grip above the title bar and the page, which would otherwise take its
        // mouse events.
        grip->raise();
    }
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_firstFrame.isNull()) {
        // The picture has the title bar and the border in it.
        QPainter(this).drawImage(QPoint(0, 0), m_firstFrame);
        // The early return keeps the outline off the picture, which still counts as the first
        // frame.
        noteFirstFrame();
        return;
    }
    // The one-pixel outline is drawn only while the window has edges; shrinking the rectangle by
    // one keeps its right and bottom lines inside, (0, 0) to (899, 599) for 900 by 600.
    if (!isMaximized() && !isFullScreen()) {
        QPainter p(this);
        p.setPen(AppColors::darkGrey);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    noteFirstFrame();
}

// Runs from paintEvent or eventFilter, whichever sees a paint first; the flag stops every later
// paint from emitting again.
void MainWindow::noteFirstFrame()
{
    if (m_firstFrameSeen)
        return;
    m_firstFrameSeen = true;
    StartTrace::mark("first paint");
    qApp->removeEventFilter(this);
    // The rest of the window paints in the same pass, which ends with the flush to the screen.
    QTimer::singleShot(0, this, &MainWindow::firstFramePainted);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // An opaque page covering the whole window means the window itself may never paint:
    // any widget of this window painting counts as the first frame.
    if (event->type() == QEvent::Paint && !m_firstFrameSeen && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this)
        noteFirstFrame();
    return QWidget::eventFilter(watched, event);
}
