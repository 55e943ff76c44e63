#pragma once

#include <functional>

// The permission to read and write the user's shared storage. Desktop systems give a program
// the rights of the user who runs it, so there is nothing to ask for: the query reports granted
// and a request is answered at once.
namespace StoragePermission {

enum class Status { Granted, Denied };

Status status();
// `done` runs after the current event.
void request(std::function<void(Status)> done);

} // namespace StoragePermission
