#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class TitleBarButton;

// The application's one window: frameless, with a title bar of our own (drag to move, double
// click or the middle button to maximise, minimise and close) above the page area, and edges
// that resize it.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;

    explicit MainWindow(QWidget *parent = nullptr);
    // A window that shows `firstFrame`, a picture of an earlier start's first frame, until
    // buildChrome(): it needs no font and no layout, so it can be on the screen before the rest
    // of the program is loaded.
    explicit MainWindow(const QImage &firstFrame, QWidget *parent = nullptr);

    // Makes the title bar, the edges and the page area; the picture goes. Done by the first
    // constructor and by setContent().
    void buildChrome();
    bool hasChrome() const { return m_layout != nullptr; }
    bool firstFrameSeen() const { return m_firstFrameSeen; }

    // Puts `content` into the page area; the window owns it and deletes the previous one.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // What the window does once the platform can show it: minimum size and size 900 by 600,
    // centred on its screen, titled "Tavlion", shown.
    void showCentred();
    void centreOnScreen();

    void toggleMaximized();

Q_SIGNALS:
    // After the window's first frame reached the screen.
    void firstFramePainted();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeGrips();
    void setUp();
    void showWindowState();

    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    TitleBarButton *m_maximizeButton = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QList<QWidget *> m_grips;
    QImage m_firstFrame;
    void noteFirstFrame();
    bool m_firstFrameSeen = false;
};
