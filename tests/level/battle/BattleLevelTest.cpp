// The level pipeline tells the battle module which mode a load starts: a PVP level is a room battle.
#include <gtest/gtest.h>

#include "level/LevelFixture.h"
#include "level/battle/Module_Battle.h"

namespace {

using level::battle::Module_Battle;

// One scenario sends the level loader a PVP LevelInfo and then a Normal one, and reads the battle
// module after each load. The module is created first and kept for both loads, since the second
// half checks that room state left by the first is gone.
class BattleLevelTest : public leveltest::LevelTest {};

TEST_F(BattleLevelTest, ALoadingPvpLevelStartsTheRoomModeAndANormalLevelEndsIt) {
    auto battle = core::Module::Create<Module_Battle>("module_battle");
    battle->Initialize();
    ASSERT_TRUE(battle);
    leveltest::WriteScene("duel", leveltest::kPlainRoot);
    leveltest::WriteScene("town", leveltest::kPlainRoot);
    const auto info = [](int32_t id, level::LevelInfo::LevelType type, const char* map) {
        auto i = std::make_shared<level::LevelInfo>();
        i->ID = id;
        i->type = type;
        i->name = map;
        i->maps = std::vector<std::string>{map};
        i->OnLoad();
        return i;
    };
    // Key 3 is switched off beforehand so that disabledKeys() is non-zero when the load begins.
    // Otherwise the zero check would pass even if loading reset nothing.
    battle->SetKeyState(3, false);
    ASSERT_TRUE(LoadNow("level_duel", "duel", false, info(2, level::LevelInfo::LevelType::PVP, "duel")));
    EXPECT_TRUE(battle->isPvP());
    EXPECT_TRUE(battle->teamMode());
    EXPECT_EQ(battle->disabledKeys(), 0) << "every load starts with fresh input";
    EXPECT_EQ(battle->teamIndex(), -1);

    ASSERT_TRUE(LoadNow("level_home", "town", true, info(1, level::LevelInfo::LevelType::Normal, "town")));
    EXPECT_FALSE(battle->isPvP());
    EXPECT_FALSE(battle->teamMode());
    battle->Destroy();
}

}  // namespace
