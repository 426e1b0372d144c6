// The interface components' settings, listed once, reach every copy of a template: read from the template,
// copied when it is instanced, and set back to a fresh component's by the registry's reset.
#include <gtest/gtest.h>

#include <string>

#include "UIFixture.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"
#include "ui/UIEffects.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/widgets/DisplayComponents.h"
#include "ui/widgets/Listeners.h"

namespace uitest {
namespace {

// Builds one template with six child nodes, instances it and reads the settings from the copy,
// never from the template. Several fields hold bad values on purpose, to show that these are
// dropped one by one without failing the whole parse.
TEST_F(UITest, TemplateSettingsReachEveryCopyAndResetToFreshValues) {
    std::string error;
    auto node = engine::ParseTemplate(
        "<node name=\"win\"><rect size=\"100,100\"/>"
        "<node name=\"list\"><rect/><component type=\"ScrollView\"><f n=\"padding\">4</f><f n=\"scrollType\">1</f>"
        "<f n=\"movementType\">7</f><f n=\"pageView\">true</f><f n=\"content\">view/content</f></component></node>"
        "<node name=\"dots\"><rect/><component type=\"PageNavigator\"><f n=\"allowSwitchOff\">true</f>"
        "<f n=\"childrenType\">1</f><f n=\"limit\">0</f></component></node>"
        "<node name=\"shape\"><rect/><component type=\"ImageShape\"><f n=\"inverse\">true</f>"
        "<f n=\"cornners\">0,0</f><f n=\"cornners\">bad</f><f n=\"cornners\">10,20</f></component></node>"
        "<node name=\"tabs\"><rect/><component type=\"UISingleContainer\"><f n=\"alwaysVisible\">a</f>"
        "<f n=\"alwaysVisible\">b</f></component></node>"
        "<node name=\"fx\"><rect/><component type=\"UIDynamicEffect\"><f n=\"effectName\">eff_star</f>"
        "<f n=\"sortingOrder\">3</f></component></node>"
        "<node name=\"hold\"><rect/><component type=\"Image\"/><component type=\"UIPressButton\">"
        "<f n=\"pressDelay\">1.5</f></component></node>"
        "</node>",
        &error);
    // A failed parse gives a null node, and the text in error says why.
    ASSERT_TRUE(node) << error;
    engine::TemplateAsset asset("win", node);
    auto copy = asset.Instantiate();
    ASSERT_TRUE(copy);

    auto list = copy->Find("list")->GetComponent<ui::ScrollView>();
    ASSERT_TRUE(list);
    EXPECT_FLOAT_EQ(list->padding(), 4.0f);
    // Enum settings are written as numbers; 1 selects Horizontal here.
    EXPECT_EQ(list->scrollType(), ui::ScrollView::ScrollType::Horizontal);
    EXPECT_EQ(list->movementType, ui::ScrollView::MovementType::Elastic) << "out of range: the default stays";
    EXPECT_TRUE(list->pageView());
    EXPECT_EQ(list->contentPath, "view/content");

    auto dots = copy->Find("dots")->GetComponent<ui::PageNavigator>();
    ASSERT_TRUE(dots);
    EXPECT_TRUE(dots->allowSwitchOff) << "the base's setting";
    EXPECT_EQ(dots->childrenType(), ui::PageNavigator::ChildrenType::Custom);
    EXPECT_EQ(dots->limit(), 10) << "a limit below 1 keeps the default";

    auto shape = copy->Find("shape")->GetComponent<ui::ImageShape>();
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->inverse);
    // Repeating a field name appends to the list. Of the three entries "0,0", "bad" and "10,20"
    // two remain, so index 1 is the last one. The size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(shape->cornners.size(), 2u) << "the malformed point is skipped";
    EXPECT_FLOAT_EQ(shape->cornners[1].y, 20.0f);

    auto tabs = copy->Find("tabs")->GetComponent<ui::UISingleContainer>();
    ASSERT_TRUE(tabs);
    // Repeated text entries keep the order in which the template lists them.
    EXPECT_EQ(tabs->alwaysVisible, (std::vector<std::string>{"a", "b"}));

    auto fx = copy->Find("fx")->GetComponent<ui::UIDynamicEffect>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->effectName(), "eff_star");
    EXPECT_EQ(fx->sortingOrder(), 3);
    // The template does not mention this setting, so the copy shows the component's own default.
    EXPECT_EQ(fx->sortingLayer(), "Default");

    auto hold = copy->Find("hold")->GetComponent<ui::UIPressButton>();
    ASSERT_TRUE(hold);
    EXPECT_FLOAT_EQ(hold->pressDelay, 1.5f) << "the utilities' base lists it";

    // Reset goes back to the values of a fresh component, not to those of the template: the point
    // list becomes empty, and pressDelay below returns to 0.5 rather than the template's 1.5.
    ASSERT_TRUE(engine::ComponentRegistry::ResetFields(*shape));
    EXPECT_TRUE(shape->cornners.empty());
    EXPECT_FALSE(shape->inverse);
    ASSERT_TRUE(engine::ComponentRegistry::ResetFields(*hold));
    EXPECT_FLOAT_EQ(hold->pressDelay, 0.5f);
}

}  // namespace
}  // namespace uitest
