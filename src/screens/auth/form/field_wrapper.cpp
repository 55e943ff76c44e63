#include "screens/auth/form/field_wrapper.h"

#include "screens/auth/form/form_text_field.h"
#include "utils/crash_guard.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/frame_typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

FieldWrapper::FieldWrapper(FormTextField *field, QWidget *parent) : QWidget(parent), m_field(field)
{
    setFocusPolicy(Qt::StrongFocus);
    // The wrapper reads Select and Enter itself; nothing else may turn them into a click.
    ActivationKeys::markHandled(this);
    setAccessibleName(field->label());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(field);
}

FieldWrapper *FieldWrapper::create(const QString &label, char32_t icon, const QString &name,
                                   bool obscured)
{
    auto *field = new FormTextField(label, icon);
    field->setObscured(obscured);
    field->lineEdit()->setObjectName(name + QStringLiteral("Field"));
    auto *wrapper = new FieldWrapper(field);
    wrapper->setObjectName(name + QStringLiteral("Wrapper"));
    return wrapper;
}

bool FieldWrapper::showErrors(const QList<QPair<FieldWrapper *, QString>> &checks)
{
    bool valid = true;
    for (const auto &[wrapper, message] : checks) {
        wrapper->field()->setErrorText(message);
        valid = valid && message.isEmpty();
    }
    return valid;
}

QLineEdit *FieldWrapper::lineEdit() const
{
    return m_field->lineEdit();
}

void FieldWrapper::setBoxMargin(int margin)
{
    layout()->setContentsMargins(margin, margin, margin, margin);
}

void FieldWrapper::setBoxBorder(std::optional<QColor> color)
{
    if (color == m_border)
        return;
    m_border = color;
    update();
}

bool FieldWrapper::containsFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

bool FieldWrapper::focusLook() const
{
    return hasFocus() && m_field->isHighlighted();
}

void FieldWrapper::keyPressEvent(QKeyEvent *event)
{
    // A character or an editing key (BackSpace, Delete, Ctrl+A...) pressed while the wrapper
    // itself holds the focus belongs in the field: the focus moves in and the key acts there
    // (held keys too), so nothing typed is lost. Only while the field takes typing
    // (system-keyboard mode).
    if (hasFocus() && FrameTyping::forward(event, lineEdit()))
        return;
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    // The callbacks may move the focus away, open a sheet above the screen or close it.
    QPointer<FieldWrapper> alive(this);
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        if (const Action activate = m_onActivate)
            guarded("field wrapper activation", activate);
        return;
    }
    ArrowHandler handler;
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier)
        handler = m_onDown;
    else if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier)
        handler = m_onUp;
    bool handled = false;
    if (handler)
        guarded("field wrapper arrow", [&] { handled = handler(); });
    if (handled) {
        event->accept();
        return;
    }
    if (alive)
        event->ignore();
}

void FieldWrapper::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void FieldWrapper::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && m_onClick)
        guarded("field wrapper click", m_onClick);
}

void FieldWrapper::paintEvent(QPaintEvent *)
{
    if (!m_border)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(*m_border, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
