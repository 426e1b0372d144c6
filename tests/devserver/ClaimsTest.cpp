// What a stage's tables let a claimed win hold: the spawns of its scene script and of the scripts it moves on to,
// repeats counted, kills it clears on, and the damage and time their health asks; a script the count does not follow
// (random spawns) bounds no kill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/Claims.h"
#include "devserver/DevStore.h"
#include "net/PacketObject.h"
#include "net/messages/Records.h"

namespace {

namespace fs = std::filesystem;

void WriteTable(const fs::path& folder, const char* file, const std::string& items) {
    std::ofstream(folder / file) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config>\n" << items << "</config>\n";
}

// Stage 1 spawns two guards (level 1, 100 health) on entry and moves on to script 2, where a warden (level 2,
// 1000 health) comes three times, each fall counted, and the third fall clears it; stage 2 spawns at random.
class ClaimTables : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("claims-" + devserver::RandomHex(6));
        const fs::path data = folder / "bundles" / "data";
        fs::create_directories(data);
        WriteTable(data, "config_stageinfos.xml",
                   R"(<item ID="1" sceneEventId="1" /><item ID="2" sceneEventId="3" />)");
        WriteTable(data, "config_monsterinfos.xml",
                   R"(<item ID="7" AttributeConfigId="1" /><item ID="8" AttributeConfigId="1" />)");
        WriteTable(data, "config_monsterattriubuteinfos.xml", R"(<item ID="1"><monsterAttriubutes>
            <monsterAttriubute level="1" health="100" /><monsterAttriubute level="2" health="1000" />
            </monsterAttriubutes></item>)");
        WriteTable(data, "config_sceneeventinfos.xml", R"(
  <item ID="1"><sceneEvents>
    <sceneEvent times="1"><behaviours>
      <behaviour sceneBehaviorType="CreateMonster" MonsterID="7" Level="1" />
      <behaviour sceneBehaviorType="CreateMonster" MonsterID="7" Level="1" />
      <behaviour sceneBehaviorType="TransportScene" EventId="2" />
    </behaviours></sceneEvent>
  </sceneEvents></item>
  <item ID="2"><sceneEvents>
    <sceneEvent times="3"><behaviours>
      <behaviour sceneBehaviorType="CreateMonster" MonsterID="8" Level="2" />
    </behaviours></sceneEvent>
    <sceneEvent times="1">
      <conditions><condition sceneEventType="MonsterDeath" MonsterID="8" Amout="3" /></conditions>
      <behaviours><behaviour sceneBehaviorType="StageClear" /></behaviours>
    </sceneEvent>
  </sceneEvents></item>
  <item ID="3"><sceneEvents>
    <sceneEvent times="1"><behaviours><behaviour sceneBehaviorType="BuildRandom" /></behaviours></sceneEvent>
  </sceneEvents></item>)");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(ClaimTables, AWinHoldsOnlyTheSpawnedKillsTheirClearTheirDamageAndTheirTime) {
    const devserver::FightTables tables(folder.string());
    ASSERT_TRUE(tables.Stage(1));
    EXPECT_EQ(tables.Stage(1)->kinds.at(7).count, 2);
    EXPECT_EQ(tables.Stage(1)->kinds.at(8).count, 3) << "an event of three times spawns three";
    EXPECT_EQ(tables.Stage(1)->kinds.at(8).health, 1000) << "at the level it is spawned at";
    EXPECT_FALSE(tables.Stage(99));

    const auto stats = [](uint16_t guards, uint16_t wardens, uint32_t attack, float seconds) {
        auto d = net::PacketObject::Create<net::PPveOverData>();
        d->attack = attack;
        d->gameTime = seconds;
        for (const auto& [id, n] : {std::pair<uint32_t, uint16_t>{7, guards}, {8, wardens}}) {
            auto k = net::PacketObject::Create<net::PMonsterData>();
            k->monsterId = id;
            k->num = n;
            d->killMonsters.push_back(k);
        }
        return d;
    };
    // All of stage 1 is 3200 health: a role and its pet at level 1 take at least 0.8 s for it.
    const struct {
        const char* what;
        int32_t stage;
        std::shared_ptr<net::PPveOverData> stats;
        double wall;
        bool possible;
    } cases[] = {
        {"the whole stage, fought for its time", 1, stats(2, 3, 3200, 20), 20, true},
        {"the warden's third fall missing", 1, stats(2, 2, 3200, 20), 20, false},
        {"a guard more than it spawns", 1, stats(3, 3, 3300, 20), 20, false},
        {"the pet dealt up to as much as the role", 1, stats(2, 3, 1600, 20), 20, true},
        {"less than a role and its pet could deal", 1, stats(2, 3, 1599, 20), 20, false},
        {"the least time their health asks", 1, stats(2, 3, 3200, 0.8f), 20, true},
        {"shorter than that", 1, stats(2, 3, 3200, 0.79f), 20, false},
        {"a fast client's frames ahead of the wall clock", 1, stats(2, 3, 3200, 20), 0.02, true},
        {"further ahead than any client runs", 1, stats(2, 3, 3200, 20), 0.019, false},
        {"random spawns bound no kill", 2, stats(9, 9, 0, 0), 0, true},
        {"a stage the tables lack", 99, stats(9, 9, 0, 0), 0, true},
    };
    for (const auto& c : cases) {
        devserver::FightClaim claim;
        claim.stage = c.stage;
        claim.stats = c.stats.get();
        claim.won = true;
        claim.wallSeconds = c.wall;
        EXPECT_EQ(devserver::ImpossibleFight(tables, claim).empty(), c.possible) << c.what;
    }
}

}  // namespace
