#pragma once

#include <functional>

// Lets the request layer show the forced sign-out dialog (showForceLogout) on the global
// navigator. Wired at the root: the request layer and the shared dialogs know nothing of each
// other.
void installForcedLogoutPresenter(std::function<void()> signedOut = {});
void removeForcedLogoutPresenter();
