#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "features/login/SensitiveKeywordInfo.h"
#include "util/TextChecks.h"

namespace {

using util::TextCheckFunctions;

TEST(SensitiveKeywordInfo, TheRecordInForceFeedsTheTextChecks) {
    game::RegisterAll();
    auto& record = login::SensitiveKeywordInfo::defaultConfig();
    const auto builtIn = record;
    EXPECT_FALSE(TextCheckFunctions::ContainsSensitiveWord("bad"));  // the built-in record has no words
    // The table loads after the first check: its record takes over.
    auto loaded = std::make_shared<login::SensitiveKeywordInfo>();
    loaded->keywords = std::vector<std::string>{"bad"};
    loaded->Initialize();
    EXPECT_TRUE(TextCheckFunctions::ContainsSensitiveWord("so bad"));
    // A record without a word array reads as an empty list.
    auto bare = std::make_shared<login::SensitiveKeywordInfo>();
    bare->Initialize();
    EXPECT_FALSE(TextCheckFunctions::ContainsSensitiveWord("so bad"));
    EXPECT_NE(record, builtIn);
}

}  // namespace
