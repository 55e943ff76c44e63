#pragma once

#include <QString>

// The validators of the sign-in forms. Each returns its message, or an empty text when the
// value passes. Names and addresses are judged trimmed (blanks alone are no name); passwords
// exactly as typed, so a blank at either end is part of the password.
namespace FormValidation {

inline QString required(const QString &text, const QString &message, bool trimmed)
{
    const bool empty = trimmed ? text.trimmed().isEmpty() : text.isEmpty();
    return empty ? message : QString();
}

inline QString repeatedPassword(const QString &password, const QString &repeated)
{
    if (repeated.isEmpty())
        return QStringLiteral("Re-enter password");
    if (repeated != password)
        return QStringLiteral("Password did not match");
    return QString();
}

} // namespace FormValidation
