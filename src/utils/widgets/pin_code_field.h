#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QVariantAnimation;

// The PIN and one-time-code field: a fixed number of cells, one character each, shown as typed.
// The text lives in a text controller (a QLineEdit that is never shown), which the screen may
// supply, so that the on-screen keyboard can edit it too. Typing is numeric unless the screen
// lets any character in.
//
// Cell looks: plain (rounded 19, white border, or yellow while the field holds the focus); the cell
// that takes the next character while the field is enabled and focused (rounded 8, yellow border,
// a cursor line while empty); filled cells before it while the field is enabled (rounded 19,
// yellow border); every cell red in the error look. A disabled field shows its text with plain
// cells and takes no typing.
//
// Every change of the text runs the change callback; a change that leaves every cell filled then
// drops the field's focus and runs the completion callback.
class PinCodeField : public QWidget
{
    Q_OBJECT
public:
    enum class CellLook { Plain, Focused, Next, Filled, Error };
    using ChangeCallback = std::function<void(const QString &)>;
    using CompletionCallback = std::function<void(const QString &)>;

    struct Style
    {
        QSize cellSize{50, 50};
        int spacing = 8;
        int textSize = 22;
        qreal radius = 19;
        qreal nextRadius = 8;
        int cursorWidth = 22;
        int cursorHeight = 1;
        int cursorBottom = 9; // distance of the cursor line above the cell's bottom
        int animationMs = 180;
    };

    // Without a controller the field makes its own. A supplied controller is limited to
    // `cellCount` characters (and to digits while digitsOnly holds).
    explicit PinCodeField(int cellCount, QLineEdit *controller = nullptr, QWidget *parent = nullptr);

    int cellCount() const { return m_cellCount; }
    QLineEdit *controller() const { return m_controller; }
    QString text() const;
    void setText(const QString &text);
    void clear();

    void setOnChanged(ChangeCallback callback) { m_onChanged = std::move(callback); }
    void setOnCompleted(CompletionCallback callback) { m_onCompleted = std::move(callback); }

    void setError(bool error);
    bool hasError() const { return m_error; }
    // Digits only by default; a PIN typed on the computer's keyboard may take any character.
    void setDigitsOnly(bool digitsOnly);
    bool digitsOnly() const { return m_digitsOnly; }
    // A masked field draws a dot for each character instead of the character: a PIN on a
    // television screen is read by everyone in the room.
    void setMasked(bool masked);
    bool isMasked() const { return m_masked; }

    void setStyle(const Style &style);
    const Style &cellStyle() const { return m_style; }
    CellLook lookOf(int cell) const;
    QRect cellRect(int cell) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLimits();
    void onTextChanged(const QString &text);
    QString accepted(const QString &typed) const;
    QRect cellsArea() const;

    int m_cellCount;
    QPointer<QLineEdit> m_controller;
    Style m_style;
    ChangeCallback m_onChanged;
    CompletionCallback m_onCompleted;
    bool m_error = false;
    bool m_digitsOnly = true;
    bool m_masked = false;
    QString m_lastText;
    int m_animatedCell = -1;
    QVariantAnimation *m_scale = nullptr;
};
