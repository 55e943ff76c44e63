/*
 * Assembles recurring pieces of the account forms from field wrappers, labels, form controls and
 * remote-focus containers. Each function creates new widgets and returns them, or the layout it
 * built, for the caller to place and own.
 */
#include "screens/auth/form/form_parts.h"

#include "screens/auth/form/field_wrapper.h"
#include "screens/auth/form/form_labels.h"
#include "utils/widgets/remote_focus_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FormParts {

QColor white(qreal alpha)
{
    // Builds the colour from opaque white, so only the alpha changes.
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

QVBoxLayout *column(QWidget *widget, const QString &name)
{
    widget->setObjectName(name);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget *topBar(QWidget *back, const QString &title)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("topBar"));
    // A fixed 50-px height keeps the bar from growing with the column.
    bar->setFixedHeight(50);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(back);
    // 16 px between the back control and the title; the final stretch keeps both at the left.
    row->addSpacing(16);
    row->addWidget(FormLabels::text(title, FormLabels::titleStyle(), QStringLiteral("title")));
    row->addStretch(1);
    return bar;
}

FieldWrapper *addField(QVBoxLayout *column, const QString &label, char32_t icon, const QString &name,
                       bool obscured, int spacing)
{
    FieldWrapper *wrapper = FieldWrapper::create(label, icon, name, obscured);
    column->addWidget(wrapper);
    column->addSpacing(spacing);
    return wrapper;
}

ShowPasswordToggle *showPasswordRow(const ShowPasswordToggle::BoxLook &box)
{
    auto *row = new ShowPasswordToggle(box);
    row->setObjectName(QStringLiteral("showPassword"));
    // The row acts on release, so it toggles only after a press and release both on it.
    row->setTrigger(FormButton::Trigger::Release);
    return row;
}

RemoteFocusContainer *remoteButton(FormButton *button, const QString &name)
{
    // Without focus and with Trigger::None the button neither takes traversal stops nor acts on
    // keys, so only the container reacts to Select and Enter and a key never activates twice.
    button->setFocusPolicy(Qt::NoFocus);
    button->setTrigger(FormButton::Trigger::None);
    auto *container = new RemoteFocusContainer(button);
    container->setObjectName(name);
    return container;
}

} // namespace FormParts
