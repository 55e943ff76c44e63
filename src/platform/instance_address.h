#pragma once

#include <QString>

#include <optional>

// Where the running client listens for later starts: one name per user and per configuration
// folder, so clients with separate configurations (the tests, a benchmark next to a running
// client) do not meet.
namespace InstanceAddress {

QString serverName();
// Held only while a start decides whether it is the first.
QString lockFile(const QString &serverName);
// The user part of the name.
QString userKey();

// Whether something listens at `serverName` right now: a connection is opened and closed,
// nothing is sent. A hint for the start only (whether to draw a window before the rest of the
// program is loaded); SingleInstance makes the decision. Empty where there is no cheap way to
// tell.
std::optional<bool> answers(const QString &serverName);

} // namespace InstanceAddress
