#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLinearGradient;

// The clock that drives every skeleton placeholder of the application: one timer, running only
// while a placeholder is shown, and one phase that all placeholders paint from, so every
// placeholder on screen sweeps in step.
class ShimmerClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = 40;

    // One sweep takes this long (the theme's skeleton settings).
    static int periodMs();

    static ShimmerClock *instance();

    // Position of the sweep, 0 to 1 over each period.
    qreal phase() const;
    bool isRunning() const { return m_timer.isActive(); }
    int subscriberCount() const { return int(m_subscribers.size()); }

    void subscribe(QWidget *widget);
    void unsubscribe(QWidget *widget);

    // Holds the sweep at one position (screenshots, tests); nullopt lets it run again.
    void freezeAt(std::optional<qreal> phase);

private:
    explicit ShimmerClock(QObject *parent);
    void tick();

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QList<QPointer<QWidget>> m_subscribers;
    std::optional<qreal> m_frozen;
};

// The area of a skeleton: the placeholders inside it share one sweep that crosses the whole area
// as one loading surface, in the colours, slant and stops of the theme's skeleton settings.
// It paints nothing itself.
class Shimmer : public QWidget
{
    Q_OBJECT
public:
    explicit Shimmer(QWidget *parent = nullptr);

    // The sweep's gradient for the given phase, in the coordinates of an area of `size`.
    static QLinearGradient gradient(const QSizeF &size, qreal phase);
    // The sweep at the clock's phase for `widget`, in its own coordinates: the sweep of the
    // Shimmer area it stands in, or its own outside one.
    static QLinearGradient sweepFor(const QWidget *widget);
    static QColor baseColor();
    static QColor highlightColor();
};

// One placeholder shape: a rectangle with rounded corners, a text line (rounded as the theme says,
// by half its height) or a circle, filled with the sweep of its Shimmer area (or its own, outside one).
class ShimmerBox : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { Rectangle, TextLine, Circle };

    explicit ShimmerBox(Shape shape = Shape::Rectangle, qreal radius = 8.0, QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    void setRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Shape m_shape;
    qreal m_radius;
};
