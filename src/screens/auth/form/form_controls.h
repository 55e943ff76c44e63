#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

class QKeyEvent;

// The clickable controls of the sign-in forms: buttons, links and the Show Password row. Each
// follows the forms' key rules itself instead of the application-wide activation binding, so a
// key never activates a control twice:
// - Select and Enter activate it on their press (or on their release, for the rows whose form
//   says so, and then only after a press on this very control, so a key pressed elsewhere and
//   released here does nothing). Held keys do not repeat.
// - Arrow keys are left to the screen's directional traversal, after the arrow callback (when one
//   is set) has had its say; a callback that moved the focus itself returns true.
// - Every key event that reaches the control (presses and releases) is reported first to the
//   key-event callback, so the form can follow what the member does.
class FormButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Trigger { Press, Release, None };
    using KeyEventHook = std::function<void(QKeyEvent *)>;
    using ArrowHandler = std::function<bool(Qt::Key)>;

    explicit FormButton(QWidget *parent = nullptr);

    // None leaves the keys to what holds the control (a remote-control focus container).
    void setTrigger(Trigger trigger) { m_trigger = trigger; }
    Trigger trigger() const { return m_trigger; }
    void setOnKeyEvent(KeyEventHook hook) { m_onKeyEvent = std::move(hook); }
    void setOnArrow(ArrowHandler handler);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    Trigger m_trigger = Trigger::Press;
    KeyEventHook m_onKeyEvent;
    ArrowHandler m_onArrow;
    bool m_highlighted = false;
    bool m_pressedHere = false;
};

// An outlined button (2-pixel border, corners of radius 5) drawn at a scale about its centre.
// The widget keeps room for the largest scale it is drawn at, so the layout never jumps.
class OutlinedFormButton : public FormButton
{
    Q_OBJECT
public:
    struct Look
    {
        QColor border;
        QColor text;
        qreal scale = 1.0;
    };
    // The accent border and a white label.
    static Look selected(qreal scale);
    // A border of white at 50 % and a label of white at 80 %.
    static Look plain(qreal scale);

    explicit OutlinedFormButton(const QString &text, qreal maxScale = 1.3,
                                QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // The outline as drawn now, in the widget's coordinates.
    QRectF bodyRect() const;
    // The unscaled size of the outline.
    QSize bodySize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    Look m_look;
    qreal m_maxScale;
};

// A text link, optionally with an icon glyph in front, in one colour while highlighted and
// another otherwise; it may also grow while highlighted.
class FormLink : public FormButton
{
    Q_OBJECT
public:
    explicit FormLink(const QString &text, QWidget *parent = nullptr);

    void setColors(const QColor &normal, const QColor &highlighted);
    void setGlyph(char32_t glyph, int size, const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    void setHighlightScale(qreal scale);

    QColor textColor() const;
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF contentRect() const;

    QColor m_normal = Qt::white;
    QColor m_highlightedColor;
    QString m_glyph;
    int m_glyphSize = 14;
    QColor m_glyphColor;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    qreal m_highlightScale = 1.0;
};

// The Show Password row: a check box (ticked while the passwords are shown) and its text.
class ShowPasswordToggle : public FormButton
{
    Q_OBJECT
public:
    struct BoxLook
    {
        QColor border; // the box's outline, ticked or not
        QColor checkedFill; // the box while ticked
        QColor tick;
    };
    // An empty white square, a yellow ticked box when shown.
    static BoxLook accentBox();
    // A white square, filled with `fill` and ticked in `tick` when shown.
    static BoxLook filledBox(const QColor &fill, const QColor &tick);

    explicit ShowPasswordToggle(const BoxLook &box, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    void setTextColors(const QColor &normal, const QColor &highlighted);
    QColor textColor() const;
    // The check box; a click there counts like a click on the row.
    QRect boxRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoxLook m_box;
    bool m_shown = false;
    QColor m_normal = Qt::white;
    QColor m_highlightedColor;
};

// A plain holder whose key callback sees the key presses that reach it: those of its focused
// descendants that they left unhandled.
class KeyListener : public QWidget
{
    Q_OBJECT
public:
    // Returns true when it handled the key.
    using Handler = std::function<bool(QKeyEvent *)>;

    KeyListener(QWidget *child, Handler handler, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Handler m_handler;
};
