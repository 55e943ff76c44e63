#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;
class FocusScaleEffect;

// A raised button that follows its own keyboard focus: focused it is drawn at full width and
// 0.94 of its height with a yellow focus fill, a yellow frame and a high elevation; otherwise at
// 0.93 by 0.89 with a dark frame. Changes animate over 200 ms. It counts as focused while it or a
// view inside it holds the focus, and reports every change through the focus callback.
// Click, Space, Select and Enter run the pressed callback once.
class FocusBaseWidget : public QAbstractButton
{
    Q_OBJECT
public:
    using PressedCallback = std::function<void()>;
    using FocusChangeCallback = std::function<void(bool)>;

    FocusBaseWidget(QWidget *child, PressedCallback onPressed, FocusChangeCallback onFocusChange,
                    QWidget *parent = nullptr);
    ~FocusBaseWidget() override;

    QWidget *child() const { return m_child; }
    bool isFocused() const { return m_focused; }

    // The current, possibly animating, look.
    qreal horizontalScale() const;
    qreal verticalScale() const;
    QColor frameColor() const;
    qreal elevation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void onApplicationFocusChanged();
    void setProgress(qreal progress);
    QRectF bodyRect() const;

    QWidget *m_child = nullptr;
    PressedCallback m_onPressed;
    FocusChangeCallback m_onFocusChange;
    bool m_focused = false;
    qreal m_progress = 0.0; // 0 = not focused, 1 = focused
    QVariantAnimation *m_animation = nullptr;
    FocusScaleEffect *m_effect = nullptr;
};
