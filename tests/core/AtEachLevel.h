// Tests of the core's paths at every processor level (text/CpuLevel.h): a test of a fixture
// below runs once per level, with that level forced for its whole run, and is skipped for a
// level that this machine lacks.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "CpuLevel.h"

namespace tes::test {

inline Level LevelOf(Level level) { return level; }
template <class T>
Level LevelOf(const std::tuple<T, Level>& param) {
    return std::get<1>(param);
}

// Param is the level itself, or a case and the level.
template <class Param>
class AtLevel : public testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const Level level = LevelOf(this->GetParam());
        if (level > BestLevel())
            GTEST_SKIP() << LevelName(level) << " is above this machine's best level, " << LevelName(BestLevel());
        guard_.emplace(level);
    }

private:
    std::optional<ForcedLevel> guard_;
};

using AtEachLevel = AtLevel<Level>;

// Test names: the level's, then the case's number.
inline std::string LevelTestName(const testing::TestParamInfo<Level>& info) { return LevelName(info.param); }
template <class T>
std::string CaseAtLevelName(const testing::TestParamInfo<std::tuple<T, Level>>& info) {
    return std::string(LevelName(std::get<1>(info.param))) + "_" + std::to_string(info.index);
}

}  // namespace tes::test
