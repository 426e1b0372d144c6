/*
 * Checks how a load asked for by id or by record is refused with a log line, how a record turns
 * its configured maps and script into usable ones, and where the loading tips come from. The tests
 * build records in memory, so they call OnLoad or Initialize by hand. Those calls derive the
 * values checked afterwards, and a record used before them still counts as incomplete.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/Game.h"
#include "game/Composition.h"
#include "level/Level.h"
#include "level/LevelInfo.h"

namespace {

class LevelLoading : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        game::RegisterAll();
    }
};

TEST_F(LevelLoading, GameLoadsLogWhatIsMissing) {
    core::Game::LoadLevel(0, true);
    EXPECT_TRUE(Logged("Could not load level from id [0], level info config not found."));
    level::LevelInfo info;
    info.ID = 3;
    info.name = "pve";
    info.script = "level_unknown";
    info.maps = std::vector<std::string>{"map1"};
    core::Game::LoadLevel(&info, true);
    EXPECT_TRUE(Logged("Could not load level [ID:3, name:pve], level must have a map assigned.")) << "never loaded";
    // The record has listed map1 from the start, but only OnLoad makes it a valid map. The same
    // record now gets past the map check and fails on its unknown script instead.
    info.OnLoad();
    core::Game::LoadLevel(&info, false);
    EXPECT_TRUE(Logged(
        "Could not load level [ID:3, name:pve, script:level_unknown], could not find level script [level_unknown]."));
}

TEST_F(LevelLoading, ARecordLoadsItsUsableMapsOrTheFallbackScene) {
    using Maps = std::optional<std::vector<std::string>>;
    // Blank names, tabs and spaces included, are dropped. When nothing is left, record 0 falls
    // back to level_login and record 5 to level_home, each with a warning.
    const struct {
        int32_t id;
        Maps maps;
        std::vector<std::string> valid;
        bool warned;
    } cases[] = {
        {0, std::vector<std::string>{"", " \t"}, {"level_login"}, true},
        {5, std::nullopt, {"level_home"}, true},
        {5, std::vector<std::string>{}, {"level_home"}, true},
        {7, std::vector<std::string>{"", "town"}, {"town"}, false},
        {7, std::vector<std::string>{"a", " ", "b"}, {"a", "b"}, false},
    };
    for (const auto& c : cases) {
        // The second and third cases expect the same warning text, so an old line left in the log
        // would satisfy the later case.
        log.clear();
        level::LevelInfo info;
        info.ID = c.id;
        info.name = "n";
        info.script = "level_home";
        info.maps = c.maps;
        info.OnLoad();
        EXPECT_EQ(info.validMaps, c.valid) << c.id;
        EXPECT_EQ(static_cast<bool>(Logged("dose not have a valid map assigned, use " + c.valid[0] + ".")), c.warned)
            << c.id;
        if (c.valid.size() == 1) {
            EXPECT_EQ(info.SelectMap(), c.valid[0]);
        }
    }
    level::LevelInfo plain;
    plain.ID = 2;
    plain.name = "plain";
    plain.maps = std::vector<std::string>{"m"};
    plain.OnLoad();
    EXPECT_EQ(plain.script, "level");
    EXPECT_TRUE(Logged("Level config [2:plain] dose not have a script assigned, use default."));
}

}  // namespace

namespace {

TEST_F(LevelLoading, TipsComeFromRecordZeroOnceTheTablesAreInitialised) {
    EXPECT_EQ(level::LoadingInfo::SelectRandomInfo(), "") << "the built-in record's one empty tip";
    level::LoadingInfo other;
    other.ID = 3;
    other.Initialize();
    EXPECT_EQ(other.infos, (std::vector<std::string>{""}));
    EXPECT_EQ(level::LoadingInfo::SelectRandomInfo(), "") << "only record 0 supplies tips";
    // The ID keeps its default here, and that counts as record 0: its tip is the one selected
    // below.
    level::LoadingInfo tips;
    tips.infos = std::vector<std::string>{"one"};
    tips.Initialize();
    EXPECT_EQ(level::LoadingInfo::SelectRandomInfo(), "one");
    tips.infos = std::vector<std::string>{};
    EXPECT_EQ(tips.RandomInfo(), "");
}

}  // namespace
