// The choice of the core's code paths: the best level of this machine and build, and a forced
// level that holds for its guard's scope only.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

#include "CpuLevel.h"

namespace tes::test {
namespace {

TEST(CpuLevel, BestLevelHoldsWhatThisBuildCompiles) {
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_GE(BestLevel(), Level::Swar);
    }
#if defined(__SSE2__)
    EXPECT_GE(BestLevel(), Level::Sse2);
#endif
    EXPECT_EQ(ActiveLevel(), BestLevel());
    std::printf("best level here: %s\n", LevelName(BestLevel()));
}

TEST(CpuLevel, ForcedLevelHoldsForItsScopeAndNests) {
    {
        const ForcedLevel plain(Level::Plain);
        EXPECT_EQ(ActiveLevel(), Level::Plain);
        {
            const ForcedLevel swar(Level::Swar);
            EXPECT_EQ(ActiveLevel(), Level::Swar);
        }
        EXPECT_EQ(ActiveLevel(), Level::Plain);
    }
    EXPECT_EQ(ActiveLevel(), BestLevel());
}

TEST(CpuLevel, ForcedLevelNeverRisesAboveTheBest) {
    const ForcedLevel highest(Level::Avx2);
    EXPECT_EQ(ActiveLevel(), BestLevel());
}

TEST(CpuLevel, LevelsAreInOrderWithTheirNames) {
    for (std::size_t k = 1; k < std::size(kLevels); ++k) EXPECT_LT(kLevels[k - 1], kLevels[k]);
    EXPECT_STREQ(LevelName(Level::Plain), "Plain");
    EXPECT_STREQ(LevelName(Level::Avx2), "Avx2");
}

}  // namespace
}  // namespace tes::test
