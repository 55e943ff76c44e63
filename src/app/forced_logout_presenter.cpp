/*
 * Registers a ForcedLogout presenter that shows the sign-out dialog, calling `closed` itself when
 * showForceLogout() returns false; removal sets an empty presenter.
 */
#include "app/forced_logout_presenter.h"

#include "network/forced_logout.h"
#include "utils/dialogs.h"

void installForcedLogoutPresenter(std::function<void()> signedOut)
{
    ForcedLogout::setPresenter([signedOut](std::function<void()> closed) {
        if (!showForceLogout(nullptr, closed, signedOut))
            closed();
    });
}

void removeForcedLogoutPresenter()
{
    ForcedLogout::setPresenter({});
}
