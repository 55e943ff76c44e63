#include "screens/contact/contact_addresses.h"

namespace ContactAddresses {

std::optional<QString> viberAddress(const QString &number)
{
    QString digits = number;
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    if (digits.size() < 6 || digits.size() > 15)
        return std::nullopt;
    for (const QChar c : std::as_const(digits)) {
        // ASCII digits only: other scripts' digits are no phone number to the messenger.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return QStringLiteral("viber://add?number=+") + digits;
}

} // namespace ContactAddresses
