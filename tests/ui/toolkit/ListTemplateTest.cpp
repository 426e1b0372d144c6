/*
 * Builds a list from template text and checks that the paths and settings in the markup reach the
 * live component. The test skips MakeList, so it fills in the fixture's content itself before
 * binding records.
 */
#include <string>

#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "ui/toolkit/ListFixture.h"

namespace uitest {
namespace {

// A window template's list: the content and template are paths below the list, the settings its fields.
TEST_F(ListTest, AListFromATemplateBindsItsCells) {
    std::string error;
    auto node = engine::ParseTemplate(
        "<node name=\"List\"><rect size=\"300,500\"/>"
        "<component type=\"ScrollView\"><f n=\"content\">Content</f><f n=\"template\">Content/Item</f>"
        "<f n=\"padding\">0</f><f n=\"movementType\">2</f></component>"
        "<node name=\"Content\"><rect minAnchor=\"0,1\" maxAnchor=\"1,1\" pivot=\"0.5,1\" size=\"0,0\"/>"
        "<node name=\"Item\"><rect size=\"300,50\"/><node name=\"0\"><rect size=\"100,50\"/></node>"
        "<node name=\"1\"><rect size=\"100,50\"/></node></node></node></node>",
        &error);
    ASSERT_TRUE(node) << error;
    engine::TemplateAsset asset("list", node);
    auto go = asset.Instantiate();
    ASSERT_TRUE(go);
    auto list = go->GetComponent<ui::ScrollView>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->padding(), 0.0f);
    EXPECT_EQ(list->movementType, ui::ScrollView::MovementType::Clamped);
    content = go->Find("Content")->GetComponent<engine::RectTransform>();
    Bind(list, 5);
    Frames(1);
    // Five records in rows of two cells need three items. With padding 0 an item is 50 long, so
    // the 500 high list shows ten of them and the content is 3 x 50 = 150.
    EXPECT_EQ(list->gridCount(), 2);
    EXPECT_EQ(list->itemCount(), 3);
    EXPECT_EQ(list->viewCount(), 10);
    EXPECT_EQ(content->sizeDelta().y, 150.0f);
    bound.clear();
    source->UpdateItems();
    EXPECT_EQ(bound.front(), "0@0/0");
    // Record 4 falls in item 4 / 2 = 2, cell 4 % 2 = 0.
    EXPECT_EQ(bound.back(), "4@2/0");
}

}  // namespace
}  // namespace uitest
