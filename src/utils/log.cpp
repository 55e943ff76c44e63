/*
 * Defines the client's logging category, named "tavlion".
 */
#include "utils/log.h"

Q_LOGGING_CATEGORY(lcTavlion, "tavlion")
