#pragma once

// How the process's allocator treats the memory a desktop client churns through: picture buffers
// of a few hundred kilobytes each, made on worker threads and freed on the GUI thread, and large
// listings replaced page by page.
namespace MemoryTuning {

// Once, first thing in main(), before any thread starts.
void apply();

} // namespace MemoryTuning
