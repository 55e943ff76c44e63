#pragma once
// A child a benchmark measures from outside (its resident set, read from /proc/<pid>/status):
// it says when it has settled, then waits until the benchmark has read it and closes the child's
// standard input.
#include <cstdio>

namespace benchchild {

inline constexpr char kSettled[] = "settled";

inline void settledWaitForReading()
{
    std::printf("%s\n", kSettled);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
}

} // namespace benchchild
