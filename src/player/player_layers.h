#pragma once

#include <QAbstractButton>
#include <QWidget>

// The player screen's own back control: a translucent circle with a left chevron.
class PlayerBackButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlayerBackButton(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {50, 50}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The service's host name drawn over the picture: accent text with a black outline, sized to
// the window's width. Mouse events pass through to the picture and controls beneath.
class PlayerWatermark : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerWatermark(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // Takes its font size from the window's width and returns the size it needs.
    QSize fitTo(int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};
