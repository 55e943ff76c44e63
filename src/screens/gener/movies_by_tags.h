#pragma once

// The listing lives with the other movie listings; the chip pages include it from here.
#include "screens/movie/movies_by_tags.h"
