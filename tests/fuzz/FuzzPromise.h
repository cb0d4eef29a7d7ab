#pragma once

#include <cstdio>
#include <cstdlib>

// What a fuzz target checks beyond crashes and sanitizer findings: a promise of the code under
// test that does not hold ends the run, so that the fuzzer keeps the input that broke it.
namespace fuzz {

inline void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

} // namespace fuzz
