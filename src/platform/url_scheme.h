#pragma once

#include <QString>

class Registry;

// Makes `tlapp:` links start this client. The registry entries are what Windows reads; on Linux
// a desktop entry in the user's applications folder plays their part, and is made the default
// handler of the scheme when the desktop tools are installed.
namespace UrlScheme {

inline constexpr const char *kScheme = "tlapp";
inline constexpr const char *kDesktopEntryName = "tavlion-tlapp-handler.desktop";

struct Options
{
    QString executablePath;     // the running program, as the OS reports it
    QString applicationsDir;    // Linux: the user's applications folder when empty
};

struct Result
{
    bool registryWritten = false;
    bool desktopEntryWritten = false; // false when it was already up to date, or on failure
    bool desktopEntryCurrent = false; // the entry on disk matches this executable
    // The entry is new or changed: the desktop should be told to use it (makeDefaultHandler).
    bool needsDefaultHandler = false;
};

// Writes the three URL-scheme values (creating the keys, replacing the values) and, on Linux,
// the desktop entry. Safe to run at every start: a moved executable registers its new path.
Result registerScheme(Registry &registry, const Options &options);

// Asks the desktop (xdg-mime, else gio) to open tlapp: links with our entry. Started detached and
// never waited for; does nothing where neither tool exists.
void makeDefaultHandler(const QString &applicationsDir);

// The command line the registry's "shell\open\command" holds: "<exe>" "%1".
QString registryCommand(const QString &executablePath);

// The desktop entry's Exec value: the executable as one quoted argument, then -- and the link.
QString desktopExecLine(const QString &executablePath);
QString desktopEntry(const QString &executablePath);
// `dir`, or the user's applications folder when empty.
QString applicationsDirOr(const QString &dir);

} // namespace UrlScheme
