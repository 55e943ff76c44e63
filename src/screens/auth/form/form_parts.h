#pragma once

#include "screens/auth/form/form_controls.h"

#include <QColor>
#include <QString>

class FieldWrapper;
class QVBoxLayout;
class QWidget;
class RemoteFocusContainer;

// How the account forms (registration, password change) put their columns together.
namespace FormParts {

// White at `alpha`.
QColor white(qreal alpha);

// Lays `widget` out as a column without margins or spacing and names it `name`.
QVBoxLayout *column(QWidget *widget, const QString &name);

// The bar above a form: `back`, then the form's title.
QWidget *topBar(QWidget *back, const QString &title);

// A labelled field (see FieldWrapper::create) added to `column`, `spacing` pixels above what
// follows it.
FieldWrapper *addField(QVBoxLayout *column, const QString &label, char32_t icon, const QString &name,
                       bool obscured, int spacing);

// The Show Password row of a form; it acts on the release of Select or Enter.
ShowPasswordToggle *showPasswordRow(const ShowPasswordToggle::BoxLook &box);

// `button` held by a remote-control container named `name`: the container takes the focus and
// the keys, the button only the clicks.
RemoteFocusContainer *remoteButton(FormButton *button, const QString &name);

} // namespace FormParts
