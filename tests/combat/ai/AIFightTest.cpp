/*
 * Plays a whole headless fight of a hero and a pet against AI monsters twice and compares the runs
 * by their digests. Fight steps the simulation and counts what can be seen between steps, such as
 * a drop in health. The first run must show hits, buffs and pet swings, so that equal digests
 * cover more than an idle scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../core/CoreFixture.h"
#include "AIFight.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"

namespace {

const std::string kBundle = std::string(GAME_SOURCE_DIR) + "/data/bundles/data";
// Ends the loop when neither side dies; the test then fails on the missing death instead of
// hanging.
constexpr int32_t kMaxFrames = 6000;

struct Outcome {
    std::vector<uint64_t> digests;
    int32_t heroHits = 0, slimeHits = 0, buffFrames = 0, petBuffFrames = 0, petSwings = 0;
    bool heroDead = false, monstersDead = false;
};

// Builds a new fight for each call. If it is not ready the outcome stays empty, which the test's
// check on the digests rejects.
Outcome Fight() {
    Outcome o;
    combattest::AIFight fight(kBundle);
    EXPECT_TRUE(fight.ready);
    if (!fight.ready) return o;
    int32_t heroHealth = fight.hero->health();
    std::vector<int32_t> slimeHealth;
    for (const auto& m : fight.slimes) slimeHealth.push_back(m->health());
    while (!fight.over() && fight.frame < kMaxFrames) {
        o.digests.push_back(fight.Step());
        // Adds 0 or 1, so this counts frames with a loss of health: two hits within one step count
        // once.
        o.heroHits += fight.hero->health() < heroHealth;
        heroHealth = fight.hero->health();
        for (std::size_t i = 0; i < fight.slimes.size(); ++i) {
            o.slimeHits += fight.slimes[i]->health() < slimeHealth[i];
            slimeHealth[i] = fight.slimes[i]->health();
            o.buffFrames += !fight.slimes[i]->GetBuffList().empty();
        }
        // The break after the first match makes this a count of frames too, however many pet buffs
        // are listed.
        for (const auto& b : fight.hero->GetBuffList()) {
            if (b->buffOwner() != fight.pet || b->ID() == 0) continue;  // not the pet's base buff
            ++o.petBuffFrames;
            EXPECT_EQ(b->BuffLevel(), 2) << "at the pet's level";
            break;
        }
    }
    o.petSwings = fight.pet->GetSkillByState("attack01")->useCount;
    // The dying side reaches its die state.
    for (int32_t i = 0; i < 10; ++i) o.digests.push_back(fight.Step());
    o.heroDead = fight.heroDead();
    o.monstersDead = fight.monstersDead();
    if (o.heroDead) {
        EXPECT_EQ(fight.hero->currentState()->name, "die");
    }
    return o;
}

class AIFightTest : public CoreTest {};

TEST_F(AIFightTest, APlayerAgainstAIMonstersUntilOneSideIsDead) {
    const Outcome first = Fight();
    ASSERT_FALSE(first.digests.empty());
    EXPECT_TRUE(first.heroDead || first.monstersDead) << "after " << first.digests.size() << " frames";
    EXPECT_GT(first.heroHits, 0) << "the monsters walk up and hit";
    EXPECT_GT(first.slimeHits, 0) << "the hero's swings land";
    EXPECT_GT(first.buffFrames, 0) << "the monsters' swings carry a buff";
    EXPECT_GT(first.petSwings, 0) << "the pet follows its owner and swings";
    EXPECT_GT(first.petBuffFrames, 0) << "the pet's skill buff lists on its owner";

    const Outcome again = Fight();
    EXPECT_EQ(again.digests, first.digests) << "the same fight frame by frame";
}

}  // namespace
