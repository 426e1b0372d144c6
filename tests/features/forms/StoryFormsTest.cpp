/*
 * Checks the story, general-constant, NPC and answer records against their config XML in both
 * directions. Three sets of forms are installed together because the records under test come from
 * several features. Exact strings pin the spacing, the line ends and the attribute order, and the
 * short hand-written tags show what a reader fills in for attributes that are absent.
 */
#include <gtest/gtest.h>

#include "boot/GeneralConfigInfo.h"
#include "boot/forms/BootForms.h"
#include "config_xml/RoundTrip.h"
#include "features/forms/FeatureForms.h"
#include "features/story/StoryInfo.h"
#include "features/npc/NpcActionInfo.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/forms/UIForms.h"

using CEM = configxml::ConfigExtendedMethods;
using story::StoryInfo;

using ConfigXmlStory = roundtrip::WithForms<&configxml::forms::RegisterGeneralConfigForms,
                                            &configxml::forms::RegisterUIForms, &configxml::forms::RegisterStoryForms>;

TEST_F(ConfigXmlStory, StoryItemsRoundTrip) {
    auto item = std::make_shared<StoryInfo::StoryItem>();
    item->content = "Hello & welcome";
    item->blackData = std::make_shared<StoryInfo::BlackScreenData>();
    // The field imme is written under the attribute name immediately, and the reader maps it back.
    item->blackData->imme = 1;
    item->musicData = std::make_shared<StoryInfo::MusicData>();
    item->musicData->musicName = "bgm_town";
    // A default sound effect still produces its own line inside the soundEffects block, with a
    // delay of 0 and an empty name.
    item->soundEffect = std::vector{std::make_shared<StoryInfo::StorySoundEffect>()};
    item->talkingRoles = std::vector{std::make_shared<StoryInfo::TalkingRoleData>(StoryInfo::TalkingRoleData{1, 2, 0})};
    item->giveDatas = std::vector{std::make_shared<StoryInfo::GivePropData>()};
    item->maskColor = {0, 0, 0, 1};
    std::string xml = roundtrip::Check(item, "storyItem", 1);
    EXPECT_NE(xml.find("    <blackData isBlackScreen=\"0\" immediately=\"1\"/>\r\n"), std::string::npos);
    EXPECT_NE(xml.find("    <soundEffects>\r\n      <soundEffect delayTime=\"0\" soundName=\"\"/>\r\n"),
              std::string::npos);
    EXPECT_NE(xml.find(" cameraShake=\"\""), std::string::npos);  // absent record: empty attribute
    auto back = roundtrip::Read<std::shared_ptr<StoryInfo::StoryItem>>(xml, "storyItem");
    EXPECT_EQ(back->content, item->content);
    EXPECT_EQ(back->blackData->imme, 1);
    EXPECT_EQ(back->soundEffect->size(), 1u);
    // The empty cameraShake attribute reads back as a null record, not as a default one.
    EXPECT_FALSE(back->cameraShake);
    EXPECT_EQ(back->musicData->musicName, "bgm_town");
    // A content holding "<" is a raw child line and reads back empty.
    item->content = "Hello & <b>welcome</b>";
    xml = CEM::ToXml(item, "storyItem", 1, false);
    EXPECT_NE(xml.find("\r\nHello & <b>welcome</b>\r\n"), std::string::npos);
    EXPECT_EQ(roundtrip::Read<std::shared_ptr<StoryInfo::StoryItem>>(xml, "storyItem")->content, "");
    // The plain content is put back because the story below goes through Check, which a content
    // that reads back empty would not pass.
    item->content = "Hello & welcome";

    auto story = std::make_shared<StoryInfo>();
    story->ID = 12;
    story->storyItems = std::vector{item};
    xml = roundtrip::Check(story, "story", 1);
    // Searching with rfind from position 0 only matches at the start, so this is a test that the
    // text begins with the tag.
    EXPECT_EQ(xml.rfind("  <story  ___source=\"-1\" ID=\"12\">", 0), 0u);
    // The source number 5 passed in is not used here.
    auto read = CEM::FromXml<std::shared_ptr<StoryInfo>>(5, "<item ID=\"3\" />");
    EXPECT_EQ(read->___source, 0);  // the story branch reads its source from the text
    EXPECT_EQ(read->ID, 3);

    class StoryInfos : public boot::ConfigOf<StoryInfo> {};
    StoryInfos table;
    table.name = "config_storyinfos";
    table.items = {story};
    roundtrip::CheckTable(table);
}

TEST_F(ConfigXmlStory, ConstantsNpcTouchesAndDisplay) {
    auto data = CEM::FromXml<std::shared_ptr<boot::GeneralConfigInfo::StoryData>>(0, "<storyData />");
    // Attributes missing from the tag take the record's own defaults, such as a speed of 1 and an
    // interval of 0.08, rather than zero.
    EXPECT_EQ(data->storySpeed, 1);
    EXPECT_EQ(data->contextInterval, 0.08f);
    EXPECT_EQ(roundtrip::Check(data, "storyData", 1),
              "  <storyData contextInterval=\"0.08\" npcLeaveTime=\"0.5\" genderTextId=\"0\" storySpeed=\"1\"/>");
    auto interlude = CEM::FromXml<std::shared_ptr<boot::GeneralConfigInfo::InterludeTime>>(0, "<t />");
    EXPECT_EQ(interlude->fadeOutTime, 1);
    roundtrip::Check(interlude, "interlude", 1);

    npc::NpcActionInfo::NpcPosition pos;
    pos.posType = npc::NpcPosType::Head;
    // A list that is present but empty writes no child block, so the tag closes itself. With one
    // touch added below, the block and its closing tag appear.
    pos.normalTouch = std::vector<npc::NpcActionInfo::AnimAndVoice>{};
    EXPECT_EQ(roundtrip::Check(pos, "position", 1), "  <position  posType=\"Head\" />");
    pos.normalTouch->push_back({npc::NpcLevelType::Trust, "shy", 7});
    EXPECT_EQ(roundtrip::Check(pos, "position", 1),
              "  <position  posType=\"Head\">\r\n    <normalTouchs>\r\n"
              "      <normalTouch npcLvType=\"Trust\" state=\"shy\" stateMonologue=\"7\" />\r\n"
              "    </normalTouchs>\r\n  </position>");
    // The lower-case "like" still finds the enum value, so names are matched without regard to
    // case.
    auto anim = CEM::FromXml<npc::NpcActionInfo::AnimAndVoice>(0, "<a npcLvType=\"like\" />");
    EXPECT_EQ(anim.npcLvType, npc::NpcLevelType::Like);

    auto show = std::make_shared<ui::ShowCreatureInfo::CreatureOrNpcData>();
    show->index = 2;
    auto sp = std::make_shared<ui::ShowCreatureInfo::SizeAndPos>();
    sp->size = 1.5f;
    sp->pos = {0, 1, 2};
    show->data = std::vector{sp};
    roundtrip::Check(show, "data", 1);

    auto answer = std::make_shared<story::DialogueAnswersConfig::AnswerItem>();
    answer->id = 4;
    // Floats in a list each end with a semicolon and drop needless decimals: 0.5 and 1 become
    // "0.5;1;".
    answer->goodFeelingLimits = std::vector<float>{0.5f, 1};
    EXPECT_EQ(roundtrip::Check(answer, "answer", 0),
              "<answer  id=\"4\" contentId=\"0\" toEventId=\"0\" goodFeelingLimits=\"0.5;1;\" motionLimit=\"\" "
              "addMotion=\"0\" answerType=\"0\" rate=\"0\" />");
    auto give = CEM::FromXml<std::shared_ptr<StoryInfo::GivePropData>>(0, "<g level=\"300\" star=\"2\" />");
    // A level of 300 is not taken and reads as 0, while the star on the same tag keeps its 2, so
    // one refused value does not spoil its neighbours.
    EXPECT_EQ(give->level, 0);
    EXPECT_EQ(give->star, 2);
}
