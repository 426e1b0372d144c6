#pragma once
// Every test starts and ends in the state of a freshly started process: a test listener runs game::ResetAll()
// before each test (before its fixture is made) and after it (once its fixture is gone), so no test sees what an
// earlier one left behind, in any order and on any repetition. Each test program includes this header (through
// its fixture header or one of its files); fixtures that need the composed client call game::RegisterAll().
#include <gtest/gtest.h>

#include "game/Composition.h"

namespace testsupport {

class FreshProcess : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { game::ResetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { game::ResetAll(); }
};

inline const bool kFreshProcessInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
    return true;
}();

}  // namespace testsupport
