/*
 * Checks how a colour is looked up by type and by a condition or number, first with groups built
 * in memory and then with one parsed from config text. Lookups are static and read the group held
 * in ColorGroupConfig::Default(), which a record's Initialize replaces. Both tests share that
 * state, so each ends by putting an empty group back.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "boot/config/ConfigManager.h"
#include "engine/assets/AssetObject.h"
#include "ui/ColorGroup.h"
#include "ui/ColorGroupConfig.h"
#include "ui/UIRegistration.h"

namespace uitest {
namespace {

TEST(ColorGroup, LookupsByConditionAndValue) {
    using ui::ColorGroup;
    using ui::ColorManagerType;
    const auto red = engine::Color::red(), green = engine::Color::green(), blue = engine::Color::blue();
    // An empty group is installed first, so the white result comes from having no entry rather
    // than from whatever an earlier test left in force.
    ui::ColorGroupConfig::Default() = std::make_shared<ColorGroup>();
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::IsMoneyEnough, true), engine::Color::white())
        << "nothing initialised yet";

    auto group = std::make_shared<ColorGroup>();
    ColorGroup::Entry rate;
    rate.Type = ColorManagerType::TaskSuccessRate;
    rate.Color1 = blue;
    // The ranges meet at 0.5, so that value tests order: red's upper end counts as inside, and red
    // is listed first. 1.5 lies beyond both ranges and falls back to blue.
    rate.Segments = std::vector<ColorGroup::ValueColorEntry>{{red, {0.0f, 0.5f}}, {green, {0.5f, 1.0f}}};
    ColorGroup::Entry money;
    money.Type = ColorManagerType::IsMoneyEnough;
    money.Color1 = green;
    money.Color2 = red;
    // Differs from money only in Color1, so a lookup with true would give blue instead of green if
    // a later entry of the same type won.
    ColorGroup::Entry shadowed = money;
    shadowed.Color1 = blue;
    group->Colors = {rate, money, shadowed};

    ui::ColorGroupConfig first, last;
    first.colorGroup = std::make_shared<ColorGroup>();
    last.colorGroup = group;
    first.Initialize();
    last.Initialize();  // the last record initialised is the group in force
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::TaskSuccessRate, 0.5f), red) << "the first matching segment";
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::TaskSuccessRate, 0.75f), green);
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::TaskSuccessRate, 1.5f), blue) << "no segment: Color1";
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::IsMoneyEnough, true), green) << "the first entry of the type";
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::IsMoneyEnough, false), red);
    EXPECT_EQ(ColorGroup::GetColor(ColorManagerType::PetQuality, 1.0f), engine::Color::white());
    ui::ColorGroupConfig::Default() = std::make_shared<ColorGroup>();
}

TEST(ColorGroup, ConfigRecordReadsFromItsTableText) {
    ui::RegisterUIConfigTables();
    const engine::ConfigTableAsset asset(
        "config_colorgroupconfigs", "ColorGroupConfig",
        "<config name=\"config_colorgroupconfigs\"><item ID=\"1\"><colorGroup><Colors>"
        "<Color Color1=\"#FF0000FF\" Type=\"SuitActive\" /></Colors></colorGroup></item></config>");
    auto read = std::dynamic_pointer_cast<ui::ColorGroupConfigs>(boot::ConfigManager::ReadTable(&asset));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->items.size(), 1u);
    ASSERT_NE(read->items[0]->colorGroup, nullptr);
    // Reading the table is not enough for the lookup below: Initialize puts this record's group in
    // force, and true then picks its Color1, the red parsed from #FF0000FF.
    read->items[0]->Initialize();
    EXPECT_EQ(ui::ColorGroup::GetColor(ui::ColorManagerType::SuitActive, true), engine::Color::red());
    ui::ColorGroupConfig::Default() = std::make_shared<ui::ColorGroup>();
}

}  // namespace
}  // namespace uitest
