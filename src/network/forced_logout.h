#pragma once

#include <functional>

// The "please sign in again" flow after the API rejects the token (401). The request layer
// triggers it; the application installs the presenter (the dialog). However many requests are
// rejected at once, at most one dialog is on screen: triggers while it shows are dropped.
namespace ForcedLogout {

// `closed` must be called once the dialog has gone, so a later 401 can show it again.
using Presenter = std::function<void(std::function<void()> closed)>;

void setPresenter(Presenter presenter);
void trigger();
bool isShowing();

} // namespace ForcedLogout
