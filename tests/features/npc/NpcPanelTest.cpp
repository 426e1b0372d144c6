// What the NPC panel and the destiny window keep beyond a showing: the day's greeting by the epoch day at the time
// of the check (one stored key per NPC, so old days leave nothing), and the values applied to an NPC the bond
// list lacks, which later lookups must still see.
#include <gtest/gtest.h>

#include "../../ui/window/WindowFixture.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/storage/KeyValueStore.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/NpcMono.h"

namespace npctest {
namespace {

using npc::NpcMono;
using npc::NpcTypeID;

class NpcPanelTest : public windowtest::WindowTest {};

TEST_F(NpcPanelTest, TheGreetingIsDueOncePerNpcAndDay) {
    EXPECT_TRUE(NpcMono::GreetingDue(NpcTypeID::WishNpc, 20000));
    NpcMono::MarkGreeted(NpcTypeID::WishNpc, 20000);
    EXPECT_FALSE(NpcMono::GreetingDue(NpcTypeID::WishNpc, 20000));
    EXPECT_TRUE(NpcMono::GreetingDue(NpcTypeID::TravalShopNpc, 20000));  // another NPC
    EXPECT_TRUE(NpcMono::GreetingDue(NpcTypeID::WishNpc, 20001));        // past midnight
    NpcMono::MarkGreeted(NpcTypeID::WishNpc, 20001);
    // The new day replaces the old one: a single key per NPC.
    EXPECT_EQ(engine::KeyValueStore::Shared().GetString(NpcMono::GreetingKey(NpcTypeID::WishNpc)), "20001");
    NpcMono::today = [] { return int64_t{7}; };
    EXPECT_EQ(NpcMono::Today(), 7);
    NpcMono::today = nullptr;
}

TEST_F(NpcPanelTest, ValuesAppliedToAnUnknownNpcAreKeptUntilTheNextList) {
    core::Game::Initialize();
    core::LogicObject::CreateModules();
    const auto npcs = npc::Module_Npc::instance();
    ASSERT_TRUE(npcs);
    const auto unknown = npcs->GetTargetNpc(NpcTypeID::PoliceNpc);
    unknown->UpdateMood(40);
    unknown->UpdateStar(3, 15);
    const auto again = npcs->GetTargetNpc(NpcTypeID::PoliceNpc);
    EXPECT_EQ(again, unknown);
    EXPECT_EQ(again->mood(), 40);
    EXPECT_EQ(again->starLv(), 3);
    EXPECT_EQ(again->starExp(), 15u);
    npcs->OnGameDataReset();
    EXPECT_EQ(npcs->GetTargetNpc(NpcTypeID::PoliceNpc)->mood(), 0);
}

}  // namespace
}  // namespace npctest
