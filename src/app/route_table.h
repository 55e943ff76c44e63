#pragma once

#include "routes/routes.h"

// Which screen each route name builds. The table lives with the composition root: the layers
// below open pages by name and never include a screen.

// The thirteen named screens of the application.
RouteTable mainRoutes();

// The pages that stores and shared dialogs open with arguments: the recovery steps, the
// maintenance page and the payment form. Stores open them by name, so the store layer never
// includes a screen.
RouteTable pageRoutes();

// Both tables, as the application's navigator holds them.
RouteTable appRoutes();
