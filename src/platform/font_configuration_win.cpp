#include "platform/font_configuration.h"

namespace FontConfiguration {

// Windows fonts need no configuration read at start.
void startReading() {}
void waitUntilRead() {}

} // namespace FontConfiguration
