#pragma once

// How the process's allocator treats the memory a desktop client churns through: picture buffers
// of a few hundred kilobytes each, made on worker threads and freed on the GUI thread, and large
// listings replaced page by page.
namespace MemoryTuning {

// Once, first thing in main(), before any thread starts.
void apply();

// Hands the free memory at the top of the allocator's heaps back to the system, after a large
// part of the program (a player with its decoders and buffers) has gone. Any thread.
void giveBack();

} // namespace MemoryTuning
