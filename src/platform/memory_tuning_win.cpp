#include "platform/memory_tuning.h"

namespace MemoryTuning {

// The Windows heap returns large blocks to the system by itself.
void apply() {}

void giveBack() {}

} // namespace MemoryTuning
