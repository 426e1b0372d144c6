// An awakening point in a fight of the composed client: the sample content's first skill-tree point names the long
// sword's first swing, and once the role's skill list holds the point the own fighter's swing takes the point's
// override on top of its own state.
#include <gtest/gtest.h>

#include <string>

#include "FreshProcess.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "features/player/Module_Player.h"
#include "game/Composition.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Records.h"
#include "tools/fights/Arena.h"

namespace {

int32_t SwingFrames() {
    auto c = combat::Creature::Create(-1, engine::Vector3{0, 0, 0}, engine::Vector3{0, 90, 0}, true, "", "", false,
                                      true, true);
    if (!c || !c->stateMachine()) return -1;
    auto s = c->stateMachine()->GetState("attack01");
    const int32_t frames = s ? s->info->exitFrame : -1;
    c->Destroy();
    return frames;
}

TEST(AwakeFight, AnActivatedPointAddsItsOverrideToTheOwnFightersState) {
    tools::Arena arena({&game::RegisterAll, &game::ResetAll}, std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
    ASSERT_TRUE(arena.loaded);
    core::Game::Initialize();
    core::LogicObject::CreateModules();
    auto role = player::Module_Player::instance();
    ASSERT_TRUE(role);
    auto info = net::PacketObject::Create<net::ScRoleInfo>();
    info->role = net::PacketObject::Create<net::PRoleInfo>();
    info->role->roleId = 5;
    info->role->roleProto = 1;
    info->role->level = 1;
    role->_Packet_999(*info);
    EXPECT_EQ(SwingFrames(), 10) << "the move set's own swing";

    auto list = net::PacketObject::Create<net::ScSkillInfo>();
    auto point = net::PacketObject::Create<net::PSkill>();
    point->skillId = 1;  // the awakening point
    point->level = 1;
    list->skills.push_back(point);
    role->_Packet_999(*list);
    EXPECT_EQ(SwingFrames(), 14) << "10 and the point's 4";
}

}  // namespace
