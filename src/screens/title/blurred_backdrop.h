#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QWidget>

// A title's poster blurred behind its page: scaled to cover the widget, blurred with a Gaussian
// of sigma 6 in both directions. The picture comes through the ImageLoader; the blur runs on a
// worker thread (it is the costliest step of opening a title) and the result is cached by
// address and size, so going back to a page, or opening its link chooser, blurs nothing again.
// Until the blurred picture is ready, and when there is none, the fill colour shows.
class BlurredBackdrop : public QWidget
{
    Q_OBJECT
public:
    explicit BlurredBackdrop(QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    void setFill(const QColor &fill);
    // The title page's shade over the picture: black from 9 % at the top through 90 % to opaque.
    void setShade(bool shade);

    // The blurred picture as it will be drawn (null until ready).
    QImage blurred() const { return m_blurred; }

    // A Gaussian blur of `image` with `sigma` in both directions; edges repeat the border pixels.
    static QImage gaussianBlur(const QImage &image, qreal sigma);

Q_SIGNALS:
    void ready();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void request();

    QString m_url;
    QColor m_fill;
    bool m_shade = false;
    QImage m_blurred;
    QSize m_requested;
    quint64 m_generation = 0;
};
