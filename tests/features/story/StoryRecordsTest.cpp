// The story records: the compact text forms of a step's nested fields, the values derived from them and the
// trimming after loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "core/Platform.h"
#include "features/story/StoryInfo.h"
#include "net/messages/Records.h"

namespace {

using story::GetDatas;
using story::StoryInfo;
using Item = StoryInfo::StoryItem;

// Sends each logged line into `lines`, so a test can check the message of a loader that reports
// bad input and still goes on.
class StoryRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { lines.push_back(line); });
    }
    // The log sink holds this fixture's address. It must go before the fixture does, or a later
    // log line would be written into a destroyed vector.
    void TearDown() override { core::Platform::log.Reset(); }
    std::vector<std::string> lines;
};

TEST_F(StoryRecordsTest, TextsSplitIntoEntriesAndValuesSkippingEmptyOnes) {
    EXPECT_TRUE(GetDatas(std::nullopt).empty());
    EXPECT_TRUE(GetDatas(std::string()).empty());
    // The semicolons at both ends yield empty entries, which are dropped; in "a,,b" the empty
    // middle value is dropped too, leaving one entry of two values.
    EXPECT_EQ(GetDatas(std::string(";;a,,b;")), (std::vector<story::StoryValues>{{"a", "b"}}));
    // An entry of a lone comma is not empty text, so it stays as an entry without values, and "3"
    // keeps its third place.
    EXPECT_EQ(GetDatas(std::string("1,2;,;3")), (std::vector<story::StoryValues>{{"1", "2"}, {}, {"3"}}));
}

TEST_F(StoryRecordsTest, GrantedItemsAreItemsOrRunesByTheirValueCount) {
    Item item;
    // Two values are id and count, four are id, level, star and count. The three-value entry still
    // yields a record, so the list has the size of the text, but its fields stay 0.
    item.LoadGiveDatas(std::string("1001,5;2001,3,2,1;7,1,2"));
    ASSERT_TRUE(item.giveDatas);
    ASSERT_EQ(item.giveDatas->size(), 3u);
    const auto& a = *(*item.giveDatas)[0];
    const auto& b = *(*item.giveDatas)[1];
    const auto& c = *(*item.giveDatas)[2];
    EXPECT_EQ(std::tuple(a.itemTypeId, a.level, a.star, a.num), std::tuple(uint16_t{1001}, uint8_t{0}, uint8_t{0}, 5u));
    EXPECT_EQ(std::tuple(b.itemTypeId, b.level, b.star, b.num), std::tuple(uint16_t{2001}, uint8_t{3}, uint8_t{2}, 1u));
    EXPECT_EQ(std::tuple(c.itemTypeId, c.level, c.star, c.num), std::tuple(uint16_t{0}, uint8_t{0}, uint8_t{0}, 0u))
        << "three values are neither form";
    auto record = b.GetPItem2();
    EXPECT_EQ(record->itemTypeId, 2001);
    EXPECT_EQ(record->star, 2);
    EXPECT_EQ(record->source, 0);
}

TEST_F(StoryRecordsTest, SingleRecordLoadersTakeTheFirstEntryAndDefaults) {
    Item item;
    item.LoadMusicData(std::string("bgm_gate"));
    EXPECT_EQ(item.musicData->musicName, "bgm_gate");
    EXPECT_EQ(item.musicData->loop, 1) << "one value loops";
    // The second entry is ignored: the loop flag comes from "bgm_gate,0", not from "other,1".
    item.LoadMusicData(std::string("bgm_gate,0;other,1"));
    EXPECT_FALSE(item.musicData->loopMusic());
    // Empty text puts a default record in place of the earlier one. Its loop is 0, unlike the 1
    // that a name without a flag gets.
    item.LoadMusicData(std::string());
    EXPECT_FALSE(item.musicData->validMusic());
    EXPECT_EQ(item.musicData->loop, 0);

    item.LoadBlackData(std::string("-1,1"));
    EXPECT_TRUE(item.blackData->cancelBlack());
    EXPECT_TRUE(item.blackData->immediately());
    item.LoadCameraShake(std::string("250,3"));
    EXPECT_EQ(item.cameraShake->delayTime, 250);
    EXPECT_EQ(item.cameraShake->shakeId, 3);

    // Role places take only whole integers; a bad number is 0.
    item.LoadRoleData(std::string("7,2;8,x;9,-3"));
    ASSERT_EQ(item.talkingRoles->size(), 3u);
    EXPECT_EQ((*item.talkingRoles)[0]->rolePos, 2);
    EXPECT_EQ((*item.talkingRoles)[1]->rolePos, 0);
    EXPECT_EQ((*item.talkingRoles)[2]->rolePos, -3);

    item.LoadModelDatas(std::string("tree,2;,"));
    ASSERT_EQ(item.models->size(), 2u);
    EXPECT_EQ((*item.models)[0]->model, "tree");
    EXPECT_FALSE((*item.models)[1]->model) << "an empty entry has no model";

    item.LoadStorySounds(std::string("100,hit;200"));
    EXPECT_EQ((*item.soundEffect)[0]->soundName, "hit");
    EXPECT_FALSE((*item.soundEffect)[1]->soundName);
    // The message lists the values of the faulty entry, here the single 200 followed by a tab.
    EXPECT_TRUE(LoggedIn(lines, "load sound name error,,,sound data is 200\t"));
}

TEST_F(StoryRecordsTest, HighlightsKeepTheFirstFlagOfARoleAndNeedTheRoles) {
    Item item;
    // No roles are loaded yet, so there is nothing to mark and the text is just logged.
    // LoadRoleData has to run first.
    item.LoadRoleHighLight(std::string("7,1"));
    EXPECT_TRUE(LoggedIn(lines, "we dont have the avalid talkingRoles data,please check out"));
    item.LoadRoleData(std::string("7,0;8,1;9,2"));
    // For role 7 the first flag, 1, holds and the second entry is reported as a repeat.
    item.LoadRoleHighLight(std::string("7,1;7,0;8,0"));
    EXPECT_TRUE(LoggedIn(lines, "high light role id is repeat, role Id is 7"));
    EXPECT_EQ((*item.talkingRoles)[0]->highLight, 1);
    EXPECT_EQ((*item.talkingRoles)[1]->highLight, 0);
    EXPECT_EQ((*item.talkingRoles)[2]->highLight, 0) << "a role outside the text is not lit";
}

TEST_F(StoryRecordsTest, MaskColourOfTwoPartsIsLoggedAndStillRead) {
    Item item;
    // Parts are divided by 255: 255 gives 1.0 and 128 gives about 0.502. The missing blue becomes
    // 0, and alpha is 1.
    item.SetTheatryMaskColor(std::string("255,128"), 42);
    EXPECT_TRUE(LoggedIn(lines, "color config is wrong,config is 255,128 with story id 42"));
    EXPECT_FLOAT_EQ(item.maskColor.r, 1.0f);
    EXPECT_NEAR(item.maskColor.g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(item.maskColor.b, 0.0f);
    EXPECT_FLOAT_EQ(item.maskColor.a, 1.0f);
}

TEST_F(StoryRecordsTest, DerivedValuesAndTrimmedContent) {
    Item item;
    item.playerIcon = "ui_head_{0}";
    // The number is padded to two digits, so 3 becomes "03".
    EXPECT_EQ(item.playerIconDetail(3), "ui_head_03");
    item.playerIcon = "ui_head_{0";
    EXPECT_EQ(item.playerIconDetail(3), "ui_head_{0") << "a broken format stays as written";
    // Role 5's first entry names no state, and the later "5,run" is not consulted.
    item.LoadRoleState(std::string("5;5,run"));
    EXPECT_FALSE(item.IsNeedChangeState(5)) << "only the role's first entry counts";
    EXPECT_FALSE(item.IsNeedChangeState(6));
    EXPECT_TRUE(item.canChangeNextDialog());
    item.openWindow = "window_sex";
    EXPECT_FALSE(item.canChangeNextDialog());

    StoryInfo story;
    EXPECT_FALSE(story.NeedChangeBackground());
    // The list of steps is unset at this point, so Initialize must cope with its absence.
    story.Initialize();  // no steps: nothing to trim
    auto a = std::make_shared<Item>(), b = std::make_shared<Item>();
    a->content = "  Hello  ";
    b->content = " \t\u3000";
    b->showHead = 1;
    // Only b sets showHead, so one step is enough to make the whole story need the head.
    story.storyItems = std::vector{a, b};
    story.Initialize();
    EXPECT_EQ(a->content, "Hello");
    EXPECT_EQ(b->content, "") << "white space only, the ideographic space included";
    EXPECT_TRUE(story.NeedChangeHead());
    EXPECT_FALSE(story.NeedChangeBackground());
}

}  // namespace
