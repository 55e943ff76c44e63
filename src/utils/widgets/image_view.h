#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class ImageLoader;
class QPainter;

// A picture from the network through the ImageLoader. It shows its placeholder until the picture
// is ready, and keeps it for addresses that are not http or https or that fail to load. It asks
// for the picture at the size it is shown at, so scrolling lists never decode more than they show.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class Fit { Cover, Contain, Fill };
    enum class State { Empty, Loading, Ready, Failed };

    explicit ImageView(QWidget *parent = nullptr, ImageLoader *loader = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    void setFit(Fit fit);
    // Corners: top left, top right, bottom right, bottom left.
    void setCornerRadii(qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft);
    void setRadius(qreal radius) { setCornerRadii(radius, radius, radius, radius); }
    void setPlaceholderColor(const QColor &color);
    // The faint picture sign in the middle of the placeholder.
    void setPlaceholderIconVisible(bool visible);

    State state() const { return m_state; }
    QImage image() const { return m_image; }

Q_SIGNALS:
    void loaded();
    void failed(const QString &error);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ImageLoader *loader() const;
    QSize wantedSize() const;
    void paintPicture(QPainter &p, const QRectF &area);
    void request();

    QPointer<ImageLoader> m_loader;
    QString m_url;
    Fit m_fit = Fit::Cover;
    qreal m_radii[4] = {0, 0, 0, 0};
    QColor m_placeholder;
    bool m_placeholderIcon = true;
    State m_state = State::Empty;
    QImage m_image;
    QSize m_requested; // the size of the image asked for (or shown)
    quint64 m_generation = 0;
    // The picture as last painted (cropped, scaled and rounded), reused while nothing changed.
    QPixmap m_rendered;
    qint64 m_renderedFrom = 0;
};
