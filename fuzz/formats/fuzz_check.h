#pragma once

#include <cstdlib>

// A broken invariant on an input the decoder accepted: stop so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) std::abort();                                                                                \
    } while (false)
