#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A bundled picture stretched to fill a fixed box with rounded corners. A missing file leaves
// a quiet placeholder of the same size, so the layout never jumps.
// The rounded picture is made once per size and pixel ratio; a paint only copies it (the splash
// screen's logo is in the first frame, and its texts repaint around it while they fade).
class RoundedPicture : public QWidget
{
    Q_OBJECT
public:
    RoundedPicture(const QString &assetPath, const QSize &size, qreal radius,
                   QWidget *parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_assetPath;
    QImage m_picture;
    bool m_prefetched = false;
    QPixmap m_rounded;
    qreal m_radius;
};
