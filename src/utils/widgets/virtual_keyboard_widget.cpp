/*
 * Builds an on-screen keyboard from rows of key definitions and types into an attached QLineEdit
 * or QPlainTextEdit. rebuildKeys turns layoutOf's rows into VirtualKeyboardKey children whose
 * press and release callbacks reach onKeyDown and onKeyUp, and layoutKeys places those keys from
 * the board size. apply edits the field, toggles shift, reports the key through the key callback
 * and, for Return, asks to close. A Backspace held past kLongPressMs switches the hold timer into
 * a repeat mode that deletes one character every kRepeatMs. Callbacks may delete the panel, so
 * apply and each key copy what they need before calling out.
 */
#include "utils/widgets/virtual_keyboard_widget.h"

#include "utils/app_colors.h"
#include "utils/crash_guard.h"
#include "utils/log.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/widget_fonts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr qreal kPanelRadius = 16.0;
constexpr qreal kKeyRadius = 5.0;
constexpr int kRowsForKeyHeight = 5; // every key is a fifth of the keyboard's height
constexpr int kLabelSize = 14;
constexpr int kIconSize = 18;
// Length of the press splash, whose value grows from 0 to 1.
constexpr int kSplashMs = 250;

const QColor kKeyHighlight(0xF9, 0x00, 0x00);
const QColor kKeyCap(0xFF, 0xFF, 0xFF, 0x0C);

// Top corners rounded, bottom corners square.
QPainterPath panelPath(const QRectF &r)
{
    QPainterPath panel;
    panel.moveTo(r.left(), r.bottom());
    panel.lineTo(r.left(), r.top() + kPanelRadius);
    // Qt angles run counter-clockwise from three o'clock, so a start of 180 with a sweep of -90
    // turns from the left side up to the top edge of the top-left corner.
    panel.arcTo(QRectF(r.left(), r.top(), 2 * kPanelRadius, 2 * kPanelRadius), 180, -90);
    panel.lineTo(r.right() - kPanelRadius, r.top());
    // Starting at 90 and sweeping -90 runs from the top edge down to the right side of the
    // top-right corner.
    panel.arcTo(QRectF(r.right() - 2 * kPanelRadius, r.top(), 2 * kPanelRadius, 2 * kPanelRadius), 90, -90);
    panel.lineTo(r.right(), r.bottom());
    // Closing the path draws the bottom edge straight, which leaves both bottom corners square.
    panel.closeSubpath();
    return panel;
}

// These names feed the keys' object names, the labels in rows() and the log.
const char *actionName(VirtualKeyboardWidget::KeyAction action)
{
    switch (action) {
    case VirtualKeyboardWidget::KeyAction::Character: return "Character";
    case VirtualKeyboardWidget::KeyAction::Backspace: return "Backspace";
    case VirtualKeyboardWidget::KeyAction::Return: return "Return";
    case VirtualKeyboardWidget::KeyAction::Shift: return "Shift";
    case VirtualKeyboardWidget::KeyAction::Space: return "Space";
    case VirtualKeyboardWidget::KeyAction::Language: return "Language";
    }
    // Every enumerator returns above; an out-of-range value gets an empty name.
    return "";
}

} // namespace

// One key: a label or an icon; red while hovered, focused or held, with a splash when pressed.
class VirtualKeyboardKey : public QWidget
{
public:
    using Action = VirtualKeyboardWidget::KeyAction;

    VirtualKeyboardKey(Action action, QWidget *parent)
        : QWidget(parent)
        , m_action(action)
    {
        // Reachable with the arrow keys, but a click leaves the focus where it is.
        setFocusPolicy(Qt::TabFocus);
        ActivationKeys::markHandled(this);
        setAttribute(Qt::WA_Hover);
        // The animation is parented to the key, so it is deleted with the key. Each value change
        // repaints the key.
        m_splash = new QVariantAnimation(this);
        m_splash->setDuration(kSplashMs);
        m_splash->setStartValue(0.0);
        m_splash->setEndValue(1.0);
        connect(m_splash, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // Called on each press, whether by mouse or by an activation key.
    std::function<void()> onDown;
    // inside is whether a mouse release ended over the key. It is always true for a key release
    // and false when the focus leaves a key held by Select.
    std::function<void(bool inside)> onUp;

    void setLabel(const QString &label)
    {
        // refreshLabels sets every key's label, so an unchanged one skips the repaint.
        if (label == m_label)
            return;
        m_label = label;
        update();
    }
    QString label() const { return m_label; }
    bool isHeld() const { return m_held; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Keys in the panel's corners stay inside its rounding.
        if (parentWidget())
            p.setClipPath(panelPath(QRectF(parentWidget()->rect())).translated(-QPointF(pos())));
        // The 2.5 px inset on each side leaves a visible gap between caps even though the key
        // geometries touch.
        const QRectF area = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        QPainterPath shape;
        shape.addRoundedRect(area, kKeyRadius, kKeyRadius);
        // A faint cap, so the keys read as a grid on the panel.
        p.fillPath(shape, kKeyCap);
        if (m_hovered || hasFocus() || m_held) {
            QColor fill = kKeyHighlight;
            fill.setAlphaF(0.6f);
            p.fillPath(shape, fill);
        }
        const qreal splash = m_splash->currentValue().toReal();
        // The splash is drawn while it runs, and afterwards for as long as the key stays held, at
        // its end value, so a held key keeps the full splash.
        if (m_splash->state() == QAbstractAnimation::Running || (m_held && splash > 0)) {
            p.save();
            p.setClipPath(shape);
            QColor fill = kKeyHighlight;
            fill.setAlphaF(0.4f);
            // The diagonal is the farthest any point of the cap can be from the splash centre, so
            // a value of 1 always covers the whole cap. A 40x30 area reaches radius 50.
            const qreal radius = std::hypot(area.width(), area.height()) * splash;
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawEllipse(m_splashCentre, radius, radius);
            p.restore();
        }
        drawLabel(p, area);
    }

    void enterEvent(QEnterEvent *event) override
    {
        m_hovered = true;
        update();
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_hovered = false;
        update();
        QWidget::leaveEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        // A key that loses the focus while held by Select is released without acting.
        if (m_held && m_heldByKey)
            release(false);
        update();
        QWidget::focusOutEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A second press while already held, from another button or source, is ignored.
        if (event->button() != Qt::LeftButton || m_held)
            return QWidget::mousePressEvent(event);
        press(event->position(), false);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A hold started by an activation key can only be ended by that key's release or by losing
        // the focus.
        if (event->button() != Qt::LeftButton || !m_held || m_heldByKey)
            return QWidget::mouseReleaseEvent(event);
        release(rect().contains(event->position().toPoint()));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!ActivationKeys::isActivation(event))
            return QWidget::keyPressEvent(event);
        event->accept();
        // Auto-repeat presses are swallowed, so holding Select presses once. Repeated deletion
        // comes from the keyboard's hold timer instead.
        if (!event->isAutoRepeat() && !m_held)
            press(QRectF(rect()).center(), true);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        if (!ActivationKeys::isActivation(event))
            return QWidget::keyReleaseEvent(event);
        event->accept();
        // Only a hold started by a key is ended here, never one started by the mouse.
        if (!event->isAutoRepeat() && m_held && m_heldByKey)
            release(true);
    }

private:
    void press(const QPointF &at, bool byKey)
    {
        m_held = true;
        m_heldByKey = byKey;
        m_splashCentre = at;
        // Stopping first restarts the splash from 0 even when a previous one is still running.
        m_splash->stop();
        m_splash->start();
        update();
        if (onDown)
            onDown();
    }

    void release(bool inside)
    {
        m_held = false;
        m_heldByKey = false;
        update();
        // The keyboard may be closed (and this key deleted) by what the key does.
        const auto up = onUp;
        // Calling through the copy keeps the callable alive even if the key is destroyed while it
        // runs.
        if (up)
            up(inside);
    }

    void drawLabel(QPainter &p, const QRectF &area)
    {
        p.setPen(Qt::white);
        switch (m_action) {
        case Action::Character:
            p.setFont(WidgetFonts::poppins(kLabelSize));
            p.drawText(area, Qt::AlignCenter, m_label);
            return;
        case Action::Backspace:
            drawIcon(p, area, 0xF55A); // delete-left
            return;
        case Action::Shift:
            drawIcon(p, area, 0xF062); // arrow-up
            return;
        case Action::Language:
            drawIcon(p, area, 0xF0AC); // globe
            return;
        case Action::Return: {
            // arrow-turn-down turned a quarter clockwise: the return arrow.
            p.save();
            p.translate(area.center());
            p.rotate(90);
            // After the 90-degree turn, width and height swap, so the text box is the area's
            // transposed size centred on the new origin.
            drawIcon(p, QRectF(-area.height() / 2, -area.width() / 2, area.height(), area.width()), 0xF149);
            p.restore();
            return;
        }
        case Action::Space: {
            // The space bar sign: a flat bracket open at the top.
            const qreal w = qMin<qreal>(area.width() * 0.3, 40.0);
            const qreal h = qMin<qreal>(area.height() * 0.18, 8.0);
            // The shift by h / 2 centres the bracket vertically. For an 80x40 area, w = 24 and h =
            // 7.2.
            const QPointF c = area.center() + QPointF(0, h / 2);
            QPainterPath bar;
            bar.moveTo(c.x() - w / 2, c.y() - h);
            bar.lineTo(c.x() - w / 2, c.y());
            bar.lineTo(c.x() + w / 2, c.y());
            bar.lineTo(c.x() + w / 2, c.y() - h);
            p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(bar);
            return;
        }
        }
    }

    static void drawIcon(QPainter &p, const QRectF &area, char32_t codePoint)
    {
        p.setFont(WidgetFonts::icons(kIconSize));
        p.drawText(area, Qt::AlignCenter, WidgetFonts::glyph(codePoint));
    }

    Action m_action;
    QString m_label;
    bool m_hovered = false;
    bool m_held = false;
    bool m_heldByKey = false;
    QPointF m_splashCentre;
    QVariantAnimation *m_splash = nullptr;
};

// Every constructor ends up here. The delegating ones attach their text field only after
// rebuildKeys, which does not touch the field.
VirtualKeyboardWidget::VirtualKeyboardWidget(ReturnCallback onReturn, QWidget *parent)
    : QWidget(parent)
    , m_onReturn(std::move(onReturn))
{
    // Lets whatever lies behind the keyboard show outside the panel's rounded top corners.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The panel itself never holds the focus; rebuildKeys makes its first key the focus proxy.
    setFocusPolicy(Qt::NoFocus);
    DirectionalFocus::install(this);
    m_holdTimer = new QTimer(this);
    // A precise timer keeps the repeat interval of a held Backspace even.
    m_holdTimer->setTimerType(Qt::PreciseTimer);
    connect(m_holdTimer, &QTimer::timeout, this, &VirtualKeyboardWidget::onHoldTimer);
    rebuildKeys();
}

VirtualKeyboardWidget::VirtualKeyboardWidget(QLineEdit *textController, ReturnCallback onReturn, QWidget *parent)
    : VirtualKeyboardWidget(std::move(onReturn), parent)
{
    m_line = textController;
}

VirtualKeyboardWidget::VirtualKeyboardWidget(QPlainTextEdit *textController, ReturnCallback onReturn, QWidget *parent)
    : VirtualKeyboardWidget(std::move(onReturn), parent)
{
    m_plain = textController;
}

VirtualKeyboardWidget::~VirtualKeyboardWidget() = default;

// The numeric layout has four rows (123, 456, 789, then . 0 Backspace). The text layout has five,
// with a Shift key at each end of the fourth row.
QList<QList<VirtualKeyboardWidget::KeyDef>> VirtualKeyboardWidget::layoutOf(KeyboardType type)
{
    const auto chars = [](const QString &keys) {
        QList<KeyDef> row;
        for (const QChar c : keys)
            row.append({KeyAction::Character, QString(c)});
        return row;
    };
    if (type == KeyboardType::Numeric) {
        QList<KeyDef> last = chars(QStringLiteral(".0"));
        last.append({KeyAction::Backspace, {}});
        return {chars(QStringLiteral("123")), chars(QStringLiteral("456")), chars(QStringLiteral("789")), last};
    }
    QList<KeyDef> second = chars(QStringLiteral("qwertyuiop"));
    second.append({KeyAction::Backspace, {}});
    QList<KeyDef> third = chars(QStringLiteral("asdfghjkl;'"));
    third.append({KeyAction::Return, {}});
    QList<KeyDef> fourth{{KeyAction::Shift, {}}};
    fourth.append(chars(QStringLiteral("zxcvbnm,./")));
    fourth.append({KeyAction::Shift, {}});
    const QList<KeyDef> fifth{{KeyAction::Language, {}},
                               {KeyAction::Character, QStringLiteral("@")},
                               {KeyAction::Space, {}},
                               {KeyAction::Character, QStringLiteral("&")},
                               {KeyAction::Character, QStringLiteral("_")}};
    return {chars(QStringLiteral("1234567890")), second, third, fourth, fifth};
}

void VirtualKeyboardWidget::setKeyboardType(KeyboardType type)
{
    // An unchanged type keeps the existing keys, so a held key is not destroyed under the user.
    if (type == m_type)
        return;
    m_type = type;
    rebuildKeys();
}

void VirtualKeyboardWidget::setKeyboardSize(qreal height, qreal width)
{
    m_size = QSizeF(width, height);
    // The stored size also feeds sizeHint and keyboardRect, so the layout uses the requested size
    // rather than the current geometry.
    setFixedSize(QSizeF(width, height).toSize());
    updateGeometry();
    layoutKeys();
}

QSize VirtualKeyboardWidget::sizeHint() const
{
    if (m_size)
        return m_size->toSize();
    // Without a set size the width follows the parent, or the primary screen's available width
    // when the parent has none, and the height is kDefaultHeight.
    int width = parentWidget() ? parentWidget()->width() : 0;
    if (width <= 0 && QGuiApplication::primaryScreen())
        width = QGuiApplication::primaryScreen()->availableGeometry().width();
    return {width, kDefaultHeight};
}

QRectF VirtualKeyboardWidget::keyboardRect() const
{
    if (m_size)
        return QRectF(QPointF(0, 0), *m_size);
    return QRectF(rect());
}

void VirtualKeyboardWidget::rebuildKeys()
{
    // The held Backspace key is about to be deleted, so its hold and repeat state is cleared
    // first.
    m_holdTimer->stop();
    m_repeating = false;
    for (const auto &row : std::as_const(m_keys))
        qDeleteAll(row);
    m_keys.clear();
    m_layout = layoutOf(m_type);

    QHash<QString, int> seen;
    for (const QList<KeyDef> &row : std::as_const(m_layout)) {
        QList<VirtualKeyboardKey *> keys;
        for (const KeyDef &def : row) {
            auto *key = new VirtualKeyboardKey(def.action, this);
            QString name = def.action == KeyAction::Character ? QStringLiteral("key_") + def.text
                                                                : QStringLiteral("key_") + QString::fromLatin1(actionName(def.action)).toLower();
            // Repeated names get a count: the first Shift is key_shift and the second key_shift_2.
            const int n = seen.value(name);
            seen[name] = n + 1;
            if (n > 0)
                name += QStringLiteral("_%1").arg(n + 1);
            key->setObjectName(name);
            // def is captured by value, so the callbacks stay valid when m_layout is replaced by a
            // later rebuild.
            key->onDown = [this, def] { onKeyDown(def); };
            key->onUp = [this, def](bool inside) { onKeyUp(def, inside); };
            // Children created after their parent is visible are not shown automatically.
            key->show();
            keys.append(key);
        }
        m_keys.append(keys);
    }
    // Focusing the keyboard lands on the first key of the top row.
    if (!m_keys.isEmpty() && !m_keys.first().isEmpty())
        setFocusProxy(m_keys.first().first());
    refreshLabels();
    layoutKeys();
}

void VirtualKeyboardWidget::layoutKeys()
{
    const QRectF board = keyboardRect();
    if (board.isEmpty() || m_keys.isEmpty())
        return;
    // Keys are always a fifth of the height, whatever the row count. In a 250 px board the numeric
    // layout's 4 rows get keys of 50 and gaps of (250 - 200) / 5 = 10; the text layout's 5 rows
    // get no gap.
    const qreal keyHeight = board.height() / kRowsForKeyHeight;
    const int rowCount = int(m_keys.size());
    // Rows spread evenly over the height: equal space above, between and below.
    const qreal gap = qMax<qreal>(0.0, (board.height() - rowCount * keyHeight) / (rowCount + 1));
    for (int r = 0; r < rowCount; ++r) {
        const QList<KeyDef> &defs = m_layout[r];
        // The space bar takes half the board and the other keys share the rest. In an 800 px fifth
        // row, Space is 400 and the four others are 100 each.
        const qreal spaceWidth = board.width() / 2.0;
        int flexible = 0;
        bool hasSpace = false;
        for (const KeyDef &def : defs) {
            if (def.action == KeyAction::Space)
                hasSpace = true;
            else
                ++flexible;
        }
        const qreal rest = board.width() - (hasSpace ? spaceWidth : 0.0);
        const qreal keyWidth = flexible > 0 ? rest / flexible : 0.0;
        const qreal y = board.top() + gap * (r + 1) + keyHeight * r;
        qreal x = board.left();
        for (int k = 0; k < defs.size(); ++k) {
            const qreal w = defs[k].action == KeyAction::Space ? spaceWidth : keyWidth;
            // Rounded edges of neighbours meet, so the keys tile the row without gaps.
            m_keys[r][k]->setGeometry(QRect(qRound(x), qRound(y), qRound(x + w) - qRound(x), qRound(y + keyHeight) - qRound(y)));
            x += w;
        }
    }
}

void VirtualKeyboardWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutKeys();
}

void VirtualKeyboardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(panelPath(keyboardRect()), AppColors::darkGrey);
}

QString VirtualKeyboardWidget::labelOf(const KeyDef &def) const
{
    if (def.action == KeyAction::Character)
        return m_shift ? def.text.toUpper() : def.text;
    // Non-character keys get labels such as <Backspace>. rows() returns them, while the keys
    // themselves draw icons for these actions.
    return QStringLiteral("<%1>").arg(QString::fromLatin1(actionName(def.action)));
}

void VirtualKeyboardWidget::refreshLabels()
{
    for (int r = 0; r < m_keys.size(); ++r) {
        for (int k = 0; k < m_keys[r].size(); ++k)
            m_keys[r][k]->setLabel(labelOf(m_layout[r][k]));
    }
}

QList<QStringList> VirtualKeyboardWidget::rows() const
{
    QList<QStringList> out;
    for (const QList<KeyDef> &row : m_layout) {
        QStringList labels;
        for (const KeyDef &def : row)
            labels.append(labelOf(def));
        out.append(labels);
    }
    return out;
}

void VirtualKeyboardWidget::onKeyDown(const KeyDef &def)
{
    // Only Backspace arms the hold timer; every other key acts only on release.
    if (def.action != KeyAction::Backspace)
        return;
    m_repeating = false;
    m_holdTimer->start(kLongPressMs);
}

void VirtualKeyboardWidget::onKeyUp(const KeyDef &def, bool inside)
{
    if (def.action == KeyAction::Backspace) {
        const bool wasRepeating = m_repeating;
        m_holdTimer->stop();
        m_repeating = false;
        // A long press has done its work while held; a short one removes one character.
        if (wasRepeating || !inside)
            return;
    } else if (!inside) {
        return;
    }
    guarded("VirtualKeyboardWidget key", [&] { apply(def); });
}

void VirtualKeyboardWidget::onHoldTimer()
{
    // The first firing recognises the long press; from then on each firing removes a character.
    if (!m_repeating) {
        m_repeating = true;
        m_holdTimer->start(kRepeatMs);
        return;
    }
    // Repeats go through apply, so each deleted character is logged and reported like a tap.
    guarded("VirtualKeyboardWidget repeat", [&] { apply({KeyAction::Backspace, {}}); });
}

void VirtualKeyboardWidget::reportKey(const KeyDef &def)
{
    if (!m_onKey)
        return;
    KeyPress key;
    key.action = def.action;
    // capitalText is upper case whatever the shift state. Space reports a single space, and other
    // actions report empty text.
    if (def.action == KeyAction::Character) {
        key.text = def.text;
        key.capitalText = def.text.toUpper();
    } else if (def.action == KeyAction::Space) {
        key.text = key.capitalText = QStringLiteral(" ");
    }
    // The callback may hide (and delete) this panel.
    const KeyCallback onKey = m_onKey;
    onKey(key);
}

void VirtualKeyboardWidget::apply(const KeyDef &def)
{
    // Detects whether reportKey's callback has deleted the panel before members are touched again.
    const QPointer<VirtualKeyboardWidget> self(this);
    switch (def.action) {
    case KeyAction::Character:
        appendText(m_shift ? def.text.toUpper() : def.text);
        reportKey(def);
        // Characters return before the log line, so only the other actions are logged here.
        return;
    case KeyAction::Backspace:
        removeLast();
        break;
    case KeyAction::Space:
        appendText(QStringLiteral(" "));
        break;
    case KeyAction::Shift:
        // Shift toggles and stays on until pressed again, rather than dropping after one
        // character.
        m_shift = !m_shift;
        refreshLabels();
        break;
    case KeyAction::Language:
        // The layout list holds English only, so moving to the next layout changes nothing.
        break;
    case KeyAction::Return:
        // A newline is inserted only where isSingleLine is false; a single-line field only closes.
        if (!isSingleLine())
            appendText(QStringLiteral("\n"));
        break;
    }
    qCInfo(lcTavlion).noquote() << "#keyaction" << actionName(def.action);
    reportKey(def);
    // Only Return goes on to close, and only while the panel still exists after the report.
    if (def.action != KeyAction::Return || !self)
        return;
    // Closing the sheet may delete this panel: keep what is needed afterwards.
    const ReturnCallback onReturn = m_onReturn;
    Q_EMIT closeRequested();
    // Called from the local copy, so this works even when closeRequested has deleted the panel.
    if (onReturn)
        onReturn(true);
}

void VirtualKeyboardWidget::appendText(const QString &text)
{
    if (m_line) {
        // Through the field's own editing, so its length limit and validator hold and it reports
        // the edit as typed.
        m_line->deselect();
        // Moving to the end without selecting makes every key append, wherever the user left the
        // caret.
        m_line->end(false);
        m_line->insert(text);
    } else if (m_plain) {
        m_plain->moveCursor(QTextCursor::End);
        m_plain->insertPlainText(text);
    }
}

bool VirtualKeyboardWidget::removeLast()
{
    if (m_line) {
        // Returns whether a character was removed; an empty field is left untouched.
        if (m_line->text().isEmpty())
            return false;
        m_line->deselect();
        m_line->end(false);
        m_line->backspace();
        return true;
    }
    if (m_plain) {
        if (m_plain->document()->isEmpty())
            return false;
        m_plain->moveCursor(QTextCursor::End);
        // textCursor() yields a cursor on the same document at the end just moved to, so the
        // character before the end is deleted.
        m_plain->textCursor().deletePreviousChar();
        return true;
    }
    // With no attached field, Backspace does nothing.
    return false;
}
