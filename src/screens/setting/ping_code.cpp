#include "screens/setting/ping_code.h"

#include "routes/navigator.h"
#include "utils/adult_pin.h"
#include "utils/widgets/pin_code_field.h"

#include <QTimer>

PingCode::PingCode(AppStores &stores, QWidget *parent)
    : PinScreen(stores, QStringLiteral("PingCode"), parent)
{
    createField(new QLineEdit);
    m_field->setDigitsOnly(false);
    m_field->setOnChanged([this](const QString &text) {
        if (text.size() == AdultPin::kLength)
            checkEntry(text, [this] { setWrongPrompt(); });
    });
    placeField(m_field);
    // When the field lets go of the focus after a wrong entry the header holds it, so the window
    // never ends up without a focused control.
    Navigator::setDefaultFocus(this, header());
}

void PingCode::showEvent(QShowEvent *event)
{
    PinScreen::showEvent(event);
    if (m_focused)
        return;
    m_focused = true;
    m_field->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, m_field, [this] {
        if (m_field->isVisible() && m_field->text().size() < AdultPin::kLength)
            m_field->setFocus(Qt::OtherFocusReason);
    });
}
