#include "utils/widgets/keyboard_sheet.h"

#include "routes/navigator.h"
#include "utils/log.h"
#include "utils/theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

KeyboardSheet::KeyboardSheet(QLineEdit *textController,
                             VirtualKeyboardWidget::ReturnCallback onReturn, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboardSheet"));
    // The sheet keeps the keyboard focus among its keys; the screen beneath gets none of it.
    setFocusPolicy(Qt::StrongFocus);
    m_keyboard = new VirtualKeyboardWidget(textController, std::move(onReturn), this);
    m_keyboard->setObjectName(QStringLiteral("virtualKeyboard"));
    connect(m_keyboard, &VirtualKeyboardWidget::closeRequested, this, &KeyboardSheet::closeSheet);
    setFocusProxy(m_keyboard);
    Navigator::setBackHook(this, [this] {
        closeSheet();
        return true;
    });
    relayout();
}

KeyboardSheet *KeyboardSheet::open(QWidget *context, QLineEdit *textController,
                                   VirtualKeyboardWidget::ReturnCallback onReturn)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        qCWarning(lcTavlion) << "No navigator to show the on-screen keyboard on";
        return nullptr;
    }
    auto *sheet = new KeyboardSheet(textController, std::move(onReturn));
    navigator->showDialog(sheet);
    return sheet;
}

void KeyboardSheet::closeSheet()
{
    if (m_closing)
        return;
    m_closing = true;
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->remove(this))
        return;
    hide();
    deleteLater();
}

void KeyboardSheet::relayout()
{
    const int h = qMin(m_keyboard->sizeHint().height(), height());
    m_keyboard->setGeometry(0, height() - h, width(), h);
}

void KeyboardSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void KeyboardSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Themes::current().barrierColor);
}

void KeyboardSheet::mousePressEvent(QMouseEvent *event)
{
    // Presses on the keyboard never get here: its keys take them.
    m_barrierPressed = true;
    event->accept();
}

void KeyboardSheet::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (std::exchange(m_barrierPressed, false))
        closeSheet();
}

void KeyboardSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        closeSheet();
        return;
    }
    // Nothing leaks to the screen beneath the sheet.
    event->accept();
}

bool KeyboardSheet::focusNextPrevChild(bool)
{
    // Tab would walk on into the dimmed screen beneath; the arrow keys move between the keys.
    return true;
}
