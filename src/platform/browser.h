#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The default web browser. Only http and https addresses are handed over: an address from a
// setting or the server must never start another program through a scheme handler.
namespace Browser {

using Opener = std::function<bool(const QUrl &)>;
// Told later, on the GUI thread, when the system took an address but its handler then failed
// (on Linux xdg-open finds no browser, or the browser refuses): open() had already said true.
using Failed = std::function<void()>;

// True when `address` is an absolute http or https address with a host.
bool isOpenable(const QString &address);

// Opens `address` in the default browser; false (and a log line) when it is not openable or
// the platform refused, and `failed` later when the system's handler could not open it.
bool open(const QString &address, Failed failed = {});

// Hands a link that the client built itself from checked parts (the messenger's "viber:" link)
// to the system's handler for its scheme. Only the schemes of other programs listed in
// browser.cpp pass; false (and a log line) for anything else or when the platform refused.
bool openAppLink(const QString &address, Failed failed = {});

// Replaces the platform's opener (tests); an empty one restores it.
void setOpener(Opener opener);

} // namespace Browser
