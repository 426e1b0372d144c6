#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/Game.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/LevelRegistration.h"

namespace {

class LevelLoading : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        level::RegisterLevel();
    }
};

TEST_F(LevelLoading, GameLoadsLogWhatIsMissing) {
    core::Game::LoadLevel(0, true);
    EXPECT_TRUE(Logged("Could not load level from id [0], level info config not found."));
    level::LevelInfo info;
    info.ID = 3;
    info.name = "pve";
    info.script = "level_pve";
    core::Game::LoadLevel(&info, true);
    EXPECT_TRUE(Logged("Could not load level [ID:3, name:pve], level must have a map assigned."));
    info.maps = {"map1"};
    core::Game::LoadLevel(&info, false);
    EXPECT_TRUE(Logged("Could not load level [ID:3, name:pve, script:level_pve], could not find level script [level_pve]."));
    log.clear();
    level::Level::currentLevel = 5;
    core::Game::LoadLevelGuard(5, true);
    EXPECT_TRUE(log.empty());
}

}  // namespace
