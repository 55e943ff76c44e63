#pragma once

// Wall-clock marks of the way to the first frame, for finding where a start spends its time.
// With TAVLION_START_TRACE set, each mark prints "start-mark <steady-clock µs> <name>" to stderr
// (the first-frame benchmark reads them with --trace); without it a mark costs one branch.
namespace StartTrace {

void mark(const char *name);

} // namespace StartTrace
