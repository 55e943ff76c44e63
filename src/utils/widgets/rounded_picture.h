#pragma once

#include <QPixmap>
#include <QWidget>

// A bundled picture stretched to fill a fixed box with rounded corners. A missing file leaves
// a quiet placeholder of the same size, so the layout never jumps.
class RoundedPicture : public QWidget
{
    Q_OBJECT
public:
    RoundedPicture(const QString &assetPath, const QSize &size, qreal radius,
                   QWidget *parent = nullptr);

    bool hasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    qreal m_radius;
};
