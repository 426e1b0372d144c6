/*
 * Writes guide steps and trigger conditions to config XML, compares the text and reads it back,
 * because which attributes appear depends on the record's type. The fixture alias installs the
 * guide forms that both directions look up. The tests use Check where text and object must agree
 * both ways, and plain ToXml or FromXml where only one direction is under examination.
 */
#include <gtest/gtest.h>

#include "config_xml/RoundTrip.h"
#include "features/forms/FeatureForms.h"
#include "features/guide/GuideInfo.h"

using CEM = configxml::ConfigExtendedMethods;
using guide::GuideInfo;

using ConfigXmlGuide = roundtrip::WithForms<&configxml::forms::RegisterGuideForms>;

TEST_F(ConfigXmlGuide, StepsByType) {
    auto dialog = std::make_shared<GuideInfo::GuideItem>();
    dialog->type = guide::EnumGuideType::Dialog;
    // For a Dialog step only type and dialogId reach the text. The contentId of 3 and the audio
    // set here are left out, so contentId reads back as 0.
    dialog->dialogId = 7;
    dialog->contentId = 3;
    dialog->audio = "a";
    EXPECT_EQ(roundtrip::Check(dialog, "guideItem", 1), "  <guideItem  type=\"Dialog\" dialogId=\"7\" />");
    auto back = roundtrip::Read<std::shared_ptr<GuideInfo::GuideItem>>("<guideItem  type=\"Dialog\" dialogId=\"7\" />",
                                                                       "guideItem");
    EXPECT_EQ(back->contentId, 0);

    auto step = std::make_shared<GuideInfo::GuideItem>();
    // This step keeps its default type, for which dialogId is not written even though it holds 9.
    step->dialogId = 9;
    step->unlockFunctionId = std::vector<int32_t>{1, 2};
    step->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    std::string xml = CEM::ToXml(step, "guideItem", 1, false);
    EXPECT_EQ(xml.find("dialogId"), std::string::npos);
    // The condition object exists but its type is still the default, so it is written as an
    // attribute holding two spaces. Once the type is Position it becomes a child element instead.
    EXPECT_NE(xml.find(" successCondition=\"  \""), std::string::npos);
    EXPECT_NE(xml.find(" unlockFunctionId=\"1;2;\""), std::string::npos);
    step->successCondition->type = guide::EnumGuideCondition::Position;
    step->successCondition->floatParams = std::vector<float>{0.5f, 1};
    // Coordinates are written with one decimal and halves go away from zero: 2.25 becomes 2.3 and
    // -0.25 becomes -0.3. The value read back is therefore the rounded one.
    step->successCondition->tipPos = {1, 2.25f, -0.25f};
    step->iconInfo = std::make_shared<GuideInfo::GuideIcon>();
    step->iconInfo->icon = "ui/arrow";
    // Paths are written as they are; a table that reads them back writes the "/" as &#47;.
    EXPECT_NE(CEM::ToXml(step, "guideItem", 1, false).find("<iconInfo icon=\"ui/arrow\""), std::string::npos);
    step->iconInfo->icon = "ui_arrow";
    step->hotAreaData = std::make_shared<GuideInfo::HotAreaData>();
    step->hotAreaData->restrainType = guide::EnumGuideRestrain::Rune;
    // A Rune restraint names its integers by position: 3, 10 and 2 come out as runeId, level and
    // star.
    step->hotAreaData->restrainParames = std::vector<int32_t>{3, 10, 2};
    step->hotAreaData->hotArea = std::vector<std::string>{"root.a", "root.b"};
    xml = roundtrip::Check(step, "guideItem", 1);
    EXPECT_NE(xml.find("<successCondition type=\"Position\" Position=\"0.5;1;\" tipPos=\"(1.0, 2.3, -0.3)\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("restrainType=\"Rune\" runeId=\"3\" level=\"10\" star=\"2\" restrainChild="), std::string::npos);
    auto read = roundtrip::Read<std::shared_ptr<GuideInfo::GuideItem>>(xml, "guideItem");
    EXPECT_EQ(*read->successCondition->floatParams, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(read->hotAreaData->hotArea->size(), 2u);
    EXPECT_EQ(read->iconInfo->icon, "ui_arrow");
    EXPECT_EQ(read->successCondition->tipPos, (engine::Vector3{1, 2.3f, -0.3f}));  // the parentheses are read past

    auto proto = CEM::FromXml<std::shared_ptr<GuideInfo::HotAreaData>>(0, "<h restrainType=\"ProtoID\" />");
    // ProtoID without parameters leaves the list null, while None gives a list that is present but
    // empty.
    EXPECT_FALSE(proto->restrainParames);
    auto none = CEM::FromXml<std::shared_ptr<GuideInfo::HotAreaData>>(0, "<h restrainType=\"None\" />");
    ASSERT_TRUE(none->restrainParames);
    EXPECT_TRUE(none->restrainParames->empty());
}

TEST_F(ConfigXmlGuide, TriggerConditionsAndTable) {
    auto task = std::make_shared<GuideInfo::GuideConfigCondition>();
    task->type = guide::EnumGuideContitionType::TaskFinish;
    // The condition type picks the attribute names, so 12 and 1 become TaskId and Finish.
    task->intParames = std::vector<int32_t>{12, 1};
    EXPECT_EQ(roundtrip::Check(task, "condition", 1), "  <condition type=\"TaskFinish\" TaskId=\"12\" Finish=\"1\" />");
    auto window = std::make_shared<GuideInfo::GuideConfigCondition>();
    window->type = guide::EnumGuideContitionType::OpenWindow;
    window->strParames = "window_home";
    EXPECT_EQ(roundtrip::Check(window, "condition", 1),
              "  <condition type=\"OpenWindow\" WindowName=\"window_home\" />");

    class GuideInfos : public boot::ConfigOf<GuideInfo> {};
    GuideInfos table;
    table.name = "config_guideinfos";
    auto g = std::make_shared<GuideInfo>();
    g->ID = 5;
    g->repeat = 1;
    g->conditions = std::vector{task, window};
    auto step = std::make_shared<GuideInfo::GuideItem>();
    step->type = guide::EnumGuideType::Interlude;
    step->titleId = 4;
    step->audio = "bgm_x";
    g->guideItems = std::vector{step};
    table.items = {g};
    roundtrip::CheckTable(table);
}
