#pragma once

#include <cstdio>
#include <cstdlib>

namespace xumexam::fuzz {

// A broken promise of the code under test, reported like a crash so libFuzzer keeps the input.
inline void require(bool holds, const char *promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

} // namespace xumexam::fuzz
