#include "platform/memory_tuning.h"

#include <malloc.h>

namespace MemoryTuning {

void apply()
{
    // glibc raises its mmap threshold each time a mapped block is freed, up to 32 MB; after the
    // first poster goes, every later one lands in a heap arena instead, and a freed arena of a
    // worker thread is hardly ever given back. A fixed threshold keeps picture buffers mapped:
    // freeing one returns it to the system at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Decoding and network threads would each get an arena of their own (eight per core);
    // two are plenty for the little they allocate besides pixels.
    mallopt(M_ARENA_MAX, 2);
}

void giveBack()
{
    // Freed blocks inside an arena stay with the process until something asks for them back.
    malloc_trim(0);
}

} // namespace MemoryTuning
