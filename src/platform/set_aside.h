#pragma once

// A file the program keeps for itself (a key, a picture) can find something else standing in
// its place: a folder, a link to nowhere, a pipe. Nothing could ever be written there, so the
// file would stay unusable at every start. Such a stand-in is moved out of the way under
// "<name>.damaged-<milliseconds>" (kept for inspection, never deleted) and a new file takes its
// place.

#include <QString>

namespace SetAside {

// Whether something stands at `path` that is not a file (a link to a file counts as the file).
// A link to nowhere is there too: it would keep a new file from being made in its place.
bool holdsStandIn(const QString &path);

struct Outcome
{
    bool moved = false;
    // The name it now has (on success), else why it could not be moved.
    QString asideName;
    QString error;
};

// Moves whatever is at `path` (a file, a folder, a link to nowhere) aside.
Outcome move(const QString &path);

} // namespace SetAside
