#pragma once

#include <QByteArray>

class HttpCrashReporter;

// The process-wide last words: each hook writes one report into the pending folder before the
// process ends. Only the first fatal report of a process is written, so the abort() that
// follows a qFatal does not leave a second one.
namespace FatalReports {

void install(HttpCrashReporter *reporter);
void uninstall(HttpCrashReporter *reporter);

// Platform part: fatal signals. `filePath` is where the report goes; `head` + signal name +
// `middle` + description + `tail` is the report's text. Everything is prepared here so the
// handler only calls open/write/close.
void installSignalHandlers(const QByteArray &filePath, const QByteArray &head,
                           const QByteArray &middle, const QByteArray &tail);
void uninstallSignalHandlers();

// True once a fatal report was written (or is being written) by this process.
bool claimReport();

} // namespace FatalReports
