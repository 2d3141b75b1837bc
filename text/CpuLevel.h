// The one place that chooses the text core's code paths: the processor level that the
// transformations may use, detected once, and lowered for a scope by tests and benchmarks.
//
// A level lets every path use its best variant at or below it. The SSE2 variants are compiled
// only where the compiler targets SSE2 (not in the 32-bit build, whose baseline lacks it); where
// they are missing, the SWAR variant (eight bytes in a 64-bit word) stands in at the SSE2 level
// too. The SSSE3 and AVX2 variants are compiled for their own targets in every x86 build and
// chosen at run time.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

namespace tes {

enum class Level : std::uint8_t {
    Plain,        // one unit at a time
    Swar,         // eight bytes at a time in a 64-bit word (little-endian only)
    Sse2,         // sixteen bytes at a time
    Ssse3Popcnt,  // sixteen bytes with byte shuffles and bit counts
    Avx2,         // thirty-two bytes with byte shuffles
};

inline constexpr Level kLevels[] = {Level::Plain, Level::Swar, Level::Sse2, Level::Ssse3Popcnt, Level::Avx2};

constexpr const char* LevelName(Level level) {
    switch (level) {
    case Level::Plain: return "Plain";
    case Level::Swar: return "Swar";
    case Level::Sse2: return "Sse2";
    case Level::Ssse3Popcnt: return "Ssse3Popcnt";
    case Level::Avx2: return "Avx2";
    }
    return "?";
}

namespace detail {

inline Level DetectLevel() {
    Level level = std::endian::native == std::endian::little ? Level::Swar : Level::Plain;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();  // also correct when first asked during static initialisation
    if (level == Level::Swar && __builtin_cpu_supports("sse2")) {
        level = Level::Sse2;
        if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt")) {
            level = Level::Ssse3Popcnt;
            if (__builtin_cpu_supports("avx2")) level = Level::Avx2;
        }
    }
#endif
    return level;
}

// The level that a ForcedLevel set, or -1 for none.
inline std::atomic<int> forcedLevel{-1};

}  // namespace detail

// The best level of this processor and build, detected on first use.
inline Level BestLevel() {
    static const Level best = detail::DetectLevel();
    return best;
}

// The level that the paths are chosen by: the best one unless a ForcedLevel lowered it. Read
// once per call of a transformation, never per unit.
inline Level ActiveLevel() {
    const int forced = detail::forcedLevel.load(std::memory_order_relaxed);
    return forced < 0 ? BestLevel() : static_cast<Level>(forced);
}

// For tests and benchmarks only: lowers the active level for the guard's lifetime, then puts
// back the one before. A level above the best one gives the best one: nothing runs
// instructions that the processor lacks.
class ForcedLevel {
public:
    explicit ForcedLevel(Level level) : previous_(detail::forcedLevel.load(std::memory_order_relaxed)) {
        detail::forcedLevel.store(static_cast<int>(std::min(level, BestLevel())), std::memory_order_relaxed);
    }
    ~ForcedLevel() { detail::forcedLevel.store(previous_, std::memory_order_relaxed); }
    ForcedLevel(const ForcedLevel&) = delete;
    ForcedLevel& operator=(const ForcedLevel&) = delete;

private:
    int previous_;
};

}  // namespace tes
