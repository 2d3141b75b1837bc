// The fuzz targets' assertion: stops the run, naming the invariant that failed.
#pragma once

#include <cstdio>
#include <cstdlib>

// Evaluates its condition once and, when it is false, prints the condition's source text and line
// to stderr before aborting. Unlike assert it ignores NDEBUG, and the do/while makes it a single
// statement.
#define Check(condition)                                                                 \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant failed, line %d: %s\n", __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)
