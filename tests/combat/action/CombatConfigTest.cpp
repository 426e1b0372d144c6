/*
 * Checks the static accessors of CombatConfig, which give built-in values until a row with ID 0 is
 * loaded and that row's values afterwards. Each test loads rows from XML text, runs their
 * Initialize, and then reads the accessors. That state is shared by the whole process, so the
 * fixture resets it on both sides of every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/CombatRegistration.h"
#include "combat/action/CombatConfig.h"
#include "config_xml/ConfigExtendedMethods.h"

namespace {

using action::CombatConfig;

class CombatConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        combat::RegisterCombat();
        CombatConfig::ResetDefault();
    }
    void TearDown() override { CombatConfig::ResetDefault(); }

    // Reads rows as the launch does and runs their load hook.
    static std::shared_ptr<action::CombatConfigs> Load(const std::string& items) {
        auto table = configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<action::CombatConfigs>>(
            0, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_combatconfigs\">\n" + items +
                   "\n</config>\n");
        // Parsing and Initialize are separate steps, and a null table skips the second and is
        // returned for the caller to check.
        if (table)
            for (auto& item : table->items) item->Initialize();
        return table;
    }
};

TEST_F(CombatConfigTest, BuiltInsServeUntilRowZeroLoads) {
    EXPECT_EQ(CombatConfig::sstandardRunSpeed(), 4.645999908447266);
    EXPECT_EQ(CombatConfig::sdefaultSelfShadow(), "character_shadow_self");
    EXPECT_EQ(CombatConfig::sdefaultHellMusic(), "audio_bgm_battle_fail");
    EXPECT_EQ(CombatConfig::sdeadComboLimit(), 5);
    EXPECT_EQ(CombatConfig::sblendFromPassive(), 0.1f);
    EXPECT_EQ(CombatConfig::smovementTypeOffset().y, -20);
    EXPECT_EQ(CombatConfig::sendWindowDelay(), -1);
    ASSERT_TRUE(CombatConfig::sslowMotionCurve());
    EXPECT_EQ(CombatConfig::sslowMotionCurve()->Evaluate(0.5f), 1);

    // Another row never reaches the accessors.
    ASSERT_TRUE(Load("  <item ID=\"3\" standardRunSpeed=\"10\" />"));
    EXPECT_EQ(CombatConfig::sstandardRunSpeed(), 4.645999908447266);
}

TEST_F(CombatConfigTest, RowZeroIsReadWithItsOwnDefaultsAndCorrections) {
    // Out-of-range values are replaced, not rejected: a run speed of 50 becomes 5, a combo
    // interval of 0 becomes 2000, and the range's lower end of -10 becomes 0.
    auto table = Load(
        "  <item ID=\"0\" standardRunSpeed=\"50\" comboInterval=\"0\" pveTransportIn=\"-1\" "
        "pveBossAnimWhiteAhead=\"-2\" touchSensitivityRange=\"-10,20\" />");
    ASSERT_TRUE(table);
    EXPECT_DOUBLE_EQ(CombatConfig::sstandardRunSpeed(), 5);
    EXPECT_EQ(CombatConfig::sdefaultComboInterval(), 2000);
    EXPECT_EQ(CombatConfig::spveTransportInTime(), 0.5);
    EXPECT_EQ(CombatConfig::spveBossAnimWhiteAhead(), 0);
    EXPECT_EQ(CombatConfig::stouchSensitivityRange().x, 0);
    EXPECT_EQ(CombatConfig::stouchSensitivityRange().y, 20);
    // An attribute missing from row 0 takes the read default, not the built-in: this limit is 5
    // before loading and 0 now.
    EXPECT_EQ(CombatConfig::sdeadComboLimit(), 0);
    EXPECT_EQ(CombatConfig::sendWindowFadeInSpeed(), 2.5f);
    ASSERT_TRUE(CombatConfig::sslowMotionCurve());

    // An upper end below the lower one becomes the lower end plus 50, so 80,60 gives 130 and 30,-1
    // gives 80, while 25,150 stays. Each load replaces the row 0 before it.
    for (auto [range, y] : {std::pair{"80,60", 130.0f}, {"30,-1", 80.0f}, {"25,150", 150.0f}}) {
        Load(std::string("  <item ID=\"0\" touchSensitivityRange=\"") + range + "\" />");
        EXPECT_EQ(CombatConfig::stouchSensitivityRange().y, y) << range;
    }
    CombatConfig::ShowText copy = CombatConfig::sshowText();
    copy.delay = 9;
    EXPECT_EQ(CombatConfig::sshowText().delay, 0);  // a copy
}

}  // namespace
