#pragma once

// The listing lives with the other series listings; the chip pages include it from here.
#include "screens/series/series_by_collections.h"
