// The fight's logic composed alone (game::RegisterLogic, the lock-step replay program's composition) fights as the
// composed client does: the presentation only watches. The boxes of the collision world were once made by the
// creature's view component, so without a view nobody was ever hit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../CombatData.h"
#include "game/LogicComposition.h"
#include "tools/fights/AIFight.h"
#include "tools/fights/PveFight.h"

namespace {

const std::string kBundle = std::string(GAME_SOURCE_DIR) + "/data/bundles/data";
constexpr tools::Composition kLogicAlone{&game::RegisterLogic, &game::ResetLogic};

struct Fought {
    std::vector<uint64_t> digests;
    bool over = false;  // one side is dead
};

Fought AIFight(const tools::Composition& composition) {
    Fought f;
    tools::AIFight fight(composition, kBundle);
    EXPECT_TRUE(fight.ready);
    if (!fight.ready) return f;
    while (!fight.over() && fight.frame < 3000) f.digests.push_back(fight.Step());
    f.over = fight.over();
    return f;
}

Fought PveFight(const tools::Composition& composition) {
    Fought f;
    tools::PveFight fight(composition, kBundle, 4, 1500, 40);
    EXPECT_TRUE(fight.ready);
    if (!fight.ready) return f;
    while (fight.frame < 10000 / tools::PveFight::kFrameMs) {
        fight.Step();
        f.digests.push_back(fight.Digest());
    }
    f.over = fight.placed() > fight.standing();  // a slime fell
    return f;
}

// The first frame whose digests differ (a missing frame differs too), or -1.
int64_t FirstDifference(const Fought& a, const Fought& b) {
    for (std::size_t i = 0; i < a.digests.size() || i < b.digests.size(); ++i)
        if (i >= a.digests.size() || i >= b.digests.size() || a.digests[i] != b.digests[i])
            return static_cast<int64_t>(i);
    return -1;
}

TEST(FightLogicAlone, FightsFrameByFrameAsTheComposedClient) {
    const Fought aiAlone = AIFight(kLogicAlone);
    const Fought aiClient = AIFight(combattest::kComposition);
    EXPECT_TRUE(aiAlone.over) << "with the logic alone nobody died in the AI fight";
    EXPECT_EQ(FirstDifference(aiAlone, aiClient), -1)
        << aiAlone.digests.size() << " and " << aiClient.digests.size() << " frames";

    const Fought pveAlone = PveFight(kLogicAlone);
    const Fought pveClient = PveFight(combattest::kComposition);
    EXPECT_TRUE(pveAlone.over) << "with the logic alone no slime fell in the PVE fight";
    EXPECT_EQ(FirstDifference(pveAlone, pveClient), -1)
        << pveAlone.digests.size() << " and " << pveClient.digests.size() << " frames";
}

}  // namespace
