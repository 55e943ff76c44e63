#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "utils/widgets/picture_budget.h"

class ImageLoader;
class QPainter;

// A picture from the network through the ImageLoader. It shows its placeholder until the picture
// is ready, and keeps it for addresses that are not http or https or that fail to load. It asks
// for the picture at the size it is shown at, so scrolling lists never decode more than they show.
// The picture it shows is the loader's budget entry itself: when the budget lets it go, the view
// lets go too, and asks again the next time it is shown.
class ImageView : public QWidget, public PictureBudget::Holder
{
    Q_OBJECT
public:
    enum class Fit { Cover, Contain, Fill };
    enum class State { Empty, Loading, Ready, Failed };

    explicit ImageView(QWidget *parent = nullptr, ImageLoader *loader = nullptr);
    ~ImageView() override;

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    void setFit(Fit fit);
    // Corners: top left, top right, bottom right, bottom left.
    void setCornerRadii(qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft);
    void setRadius(qreal radius) { setCornerRadii(radius, radius, radius, radius); }
    void setPlaceholderColor(const QColor &color);
    // The faint picture sign in the middle of the placeholder.
    void setPlaceholderIconVisible(bool visible);

    // The size, in device pixels, to ask for instead of the view's own: a view whose size is
    // animated asks for the size it comes to rest at, and paints that copy scaled meanwhile.
    // An empty size follows the view's own size.
    void setPictureSize(const QSize &pixels);

    State state() const { return m_state; }
    QImage image() const { return m_image; }
    // The budget key of the picture shown, empty when none.
    QString pictureKey() const { return m_key; }
    ImageLoader *heldFrom() const;

    void pictureEvicted(const QString &key) override;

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
    void showPicture(const QSize &size);
    void letGo();

    QPointer<ImageLoader> m_loader;
    QString m_url;
    Fit m_fit = Fit::Cover;
    qreal m_radii[4] = {0, 0, 0, 0};
    QColor m_placeholder;
    bool m_placeholderIcon = true;
    State m_state = State::Empty;
    QImage m_image;    // shared with the budget's entry m_key, never a copy of its own
    QString m_key;
    QPointer<ImageLoader> m_holdingLoader;
    QSize m_requested; // the size of the image asked for (or shown)
    QSize m_pictureSize;
    // The rounded corners of the picture as last painted (a few pixels each).
    QImage m_corners[4];
    QString m_cornersKey;
    quint64 m_generation = 0;
};
