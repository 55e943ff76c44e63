#pragma once

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;
class VirtualKeyboardKey;

// The on-screen keyboard panel that forms open in a bottom sheet for people without a physical
// keyboard. Its keys edit the bound field's text directly, always at the end of the text.
//
// Return closes the sheet (closeRequested, which the sheet that shows the panel answers) and then
// runs the return callback with true. On a single-line field it adds no line break, which would
// otherwise end up in e-mail addresses and passwords; a multi-line field gets one.
// Backspace held down (a long press, 500 ms) removes one more character every 250 ms until it is
// released. Keys react to the mouse and, when focused, to Select and Enter; arrow keys move
// between them.
class VirtualKeyboardWidget : public QWidget
{
    Q_OBJECT
public:
    enum class KeyboardType { Alphanumeric, Numeric };
    enum class KeyAction { Character, Backspace, Return, Shift, Space, Language };
    using ReturnCallback = std::function<void(bool)>;
    // One key as pressed: an action key carries its action (Space also its text, one blank); a
    // character key its text and its capital text.
    struct KeyPress
    {
        KeyAction action = KeyAction::Character;
        QString text;
        QString capitalText;
        bool isText() const { return action == KeyAction::Character; }
    };
    using KeyCallback = std::function<void(const KeyPress &)>;

    static constexpr int kDefaultHeight = 300;
    static constexpr int kLongPressMs = 500;
    static constexpr int kRepeatMs = 250;

    VirtualKeyboardWidget(QLineEdit *textController, ReturnCallback onReturn, QWidget *parent = nullptr);
    VirtualKeyboardWidget(QPlainTextEdit *textController, ReturnCallback onReturn, QWidget *parent = nullptr);
    ~VirtualKeyboardWidget() override;

    // Absent means alphanumeric.
    void setKeyboardType(KeyboardType type);
    KeyboardType keyboardType() const { return m_type; }
    // keyboardHeight and keyboardWidth come together; without them the keyboard is 300 high and as
    // wide as the sheet.
    void setKeyboardSize(qreal height, qreal width);

    // Called once for every key pressed (each repetition of a held Backspace too), after the
    // key has edited the bound field.
    void setKeyCallback(KeyCallback callback) { m_onKey = std::move(callback); }

    bool isShiftEnabled() const { return m_shift; }
    // The key labels of every row, as shown (Shift changes the letters' case); action keys appear
    // by name in angle brackets, e.g. "<Backspace>".
    QList<QStringList> rows() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct KeyDef
    {
        KeyAction action;
        QString text; // the character of a character key
    };

    VirtualKeyboardWidget(ReturnCallback onReturn, QWidget *parent);
    static QList<QList<KeyDef>> layoutOf(KeyboardType type);
    void rebuildKeys();
    void layoutKeys();
    QRectF keyboardRect() const;
    void refreshLabels();
    QString labelOf(const KeyDef &def) const;

    void onKeyDown(const KeyDef &def);
    void onKeyUp(const KeyDef &def, bool inside);
    void apply(const KeyDef &def);
    void reportKey(const KeyDef &def);
    void onHoldTimer();

    void appendText(const QString &text);
    bool removeLast();
    bool isSingleLine() const { return !m_plain; }

    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    ReturnCallback m_onReturn;
    KeyCallback m_onKey;
    KeyboardType m_type = KeyboardType::Alphanumeric;
    std::optional<QSizeF> m_size;
    bool m_shift = false;
    QList<QList<KeyDef>> m_layout;
    QList<QList<VirtualKeyboardKey *>> m_keys;
    QTimer *m_holdTimer = nullptr;
    bool m_repeating = false;
};
