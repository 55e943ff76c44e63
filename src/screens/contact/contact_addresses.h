#pragma once

#include <QString>

#include <optional>

// The addresses the contact rows open.
namespace ContactAddresses {

// The messenger's "add a contact" link for a number from the server: 6 to 15 digits, a leading
// "+" allowed (the link carries its own). Nothing for anything else: a number with letters,
// blanks or signs could make the link say something else.
std::optional<QString> viberAddress(const QString &number);

} // namespace ContactAddresses
