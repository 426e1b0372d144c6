/*
 * Checks trigger areas, which report players walking in and out, and the names of creature scene
 * nodes. The fixture places two players left of an open area with ID 7 and registers the scene
 * event module the area reports to. MoveTo shifts a creature and runs one physics step, the
 * contact reaches the area, and the area leaves a condition in the module, which Reports() turns
 * into comparable tuples. The name tests at the end need none of this and call static functions
 * directly.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/scene/CreatureSceneNames.h"
#include "combat/scene/PVETriggerCollider.h"
#include "engine/scene/GameObject.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneConditions.h"

namespace {

using combat::CreatureCamp;
using combat::PVETriggerCollider;
using TriggerType = PVETriggerCollider::EnumTriggerType;
using Report = std::tuple<int32_t, TriggerType, int32_t>;

class TriggerAreaTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
        ASSERT_TRUE(arena->loaded);
        // The physics world and the event module are set up before the area, which needs the one
        // for its contacts and the other for its reports.
        world = combat::PhysicsManager::CreateInScene();
        // The area reports to the scene events of the stage being played.
        events = core::Module::Create<stage::Module_PVEEvent>("module_pveEvent");
        a = Player(-5);
        b = Player(-6);
        combat::TriggerBehaviour behaviour;
        behaviour.triggerId = 7;
        behaviour.state = 1;
        // The four numbers are x, y, width and height. With x 3 and width 4 the area covers x from
        // 1 to 5, so both players start well outside.
        behaviour.range[0] = 3;
        behaviour.range[1] = 0;
        behaviour.range[2] = 4;
        behaviour.range[3] = 2;
        area = PVETriggerCollider::Create(behaviour, root);
        ASSERT_TRUE(area);
    }
    void TearDown() override {
        // The area and the players go first, while the physics world and the arena they were made
        // in still exist.
        area.reset();
        a.reset();
        b.reset();
        world.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    std::shared_ptr<combat::Creature> Player(double x) {
        auto c = arena->Fighter(1, x, true);
        c->SetCreatureCamp(CreatureCamp::PlayerCamp);
        return c;
    }
    static void MoveTo(combat::Creature& c, double x) {
        // Setting the position alone reports nothing; the contact is found in the physics step
        // that follows.
        c.LogicPosition(core::Vector3_(x, 0, 0));
        combat::PhysicsManager::Update(33);
    }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<combat::PhysicsManager> world;
    // Made together with the fixture object, so it exists before SetUp runs and can be handed to
    // the area as its parent.
    std::shared_ptr<engine::GameObject> root = engine::GameObject::Create("level_root");
    std::shared_ptr<combat::Creature> a, b;
    std::shared_ptr<PVETriggerCollider> area;
    std::shared_ptr<stage::Module_PVEEvent> events;

    // The area's reports the scene events hold: one per area, the latest.
    std::vector<Report> Reports() const {
        // Conditions of other kinds may share the cache; the cast passes over them and keeps those
        // written by trigger areas.
        std::vector<Report> out;
        for (const auto& c : events->cacheConditions())
            if (auto* e = dynamic_cast<const stage::SEnterTriggerConditon*>(c.get()))
                out.emplace_back(e->triggerId(), static_cast<TriggerType>(e->triggerType()), e->playerNum());
        return out;
    }
};

TEST_F(TriggerAreaTest, NamesAndRange) {
    // IDs are padded to two digits and longer ones are kept whole.
    EXPECT_EQ(PVETriggerCollider::NodeName(7), "trigger_07");
    EXPECT_EQ(PVETriggerCollider::NodeName(123), "trigger_123");
    EXPECT_EQ(area->gameObject()->name(), "trigger_07");
    EXPECT_EQ(area->gameObject()->transform()->parent()->gameObject()->name(), "trigger_parent");
    float r[4] = {3, 1, 4, 2};
    area->SetRange(r);
    EXPECT_EQ(area->size(), core::Vector2_(4, 2));
    EXPECT_EQ(area->position(), core::Vector3_(3, 1, 0));
    EXPECT_EQ(area->offset(), core::Vector2_(0, 1));
}

TEST_F(TriggerAreaTest, PlayersEnterAndLeaveWithAllPlayersReports) {
    MoveTo(*a, 3);
    // The last number is the count of players the change concerns, or -1 once it holds for all of
    // them: one of two inside gives 1, both inside give -1. Leaving counts the same way.
    EXPECT_EQ(Reports(), (std::vector<Report>{{7, TriggerType::Enter, 1}}));
    MoveTo(*b, 3.5);
    EXPECT_EQ(Reports(), (std::vector<Report>{{7, TriggerType::Enter, -1}})) << "every player is in";
    MoveTo(*a, -5);
    EXPECT_EQ(Reports(), (std::vector<Report>{{7, TriggerType::Exit, 1}}));
    MoveTo(*b, -6);
    EXPECT_EQ(Reports(), (std::vector<Report>{{7, TriggerType::Exit, -1}})) << "every player is out";
}

TEST_F(TriggerAreaTest, ClosedAreasAndOtherCreaturesRecordNothing) {
    auto monster = Player(-7);
    // The creature keeps its player camp, so the flag alone must be enough for the area to pass it
    // over.
    monster->isMonster = true;
    MoveTo(*monster, 3);
    EXPECT_TRUE(Reports().empty()) << "a monster changes nothing";
    area->SetState(0);
    MoveTo(*a, 3);
    EXPECT_TRUE(Reports().empty()) << "a closed area ignores touches";
    area->SetState(1);
    // The player is already standing inside when the area opens again, and a further physics step
    // brings no new begin for an old contact.
    combat::PhysicsManager::Update(33);
    EXPECT_TRUE(Reports().empty()) << "one begin per contact: recorded only after leaving and entering again";
    MoveTo(*a, -5);
    MoveTo(*a, 3);
    EXPECT_EQ(Reports(), (std::vector<Report>{{7, TriggerType::Enter, 1}}));
    // Death moves nobody across the border, so the check is called by hand. Of the living players
    // only the first is left, and that one is inside, hence -1.
    b->health(0);
    area->CheckAllPlayerCondition();
    EXPECT_EQ(Reports(), (std::vector<Report>{{7, TriggerType::Enter, -1}})) << "a dead player is not needed";
    area->SetState(0);
    EXPECT_TRUE(area->enterCreatures().empty()) << "closing empties the lists";
}

}  // namespace

namespace {

TEST(CreatureSceneNamesTest, NamesFromWeaponGenderClassAndMorph) {
    using N = combat::CreatureSceneNames;
    // From weapon 100 on the gender part is fixed at 1, even for gender 0; below that the gender
    // is used as given. The third argument swaps the weapon prefix for the simple one.
    EXPECT_EQ(N::GetAnimatorName(101, 0), "animator_weapon_101_1")
        << "one animator for both genders from weapon 100 on";
    EXPECT_EQ(N::GetAnimatorName(3, 0), "animator_weapon_3_0");
    EXPECT_EQ(N::GetAnimatorName(3, 0, true), "animator_simple_3_0");
    EXPECT_EQ(N::GetHairNodeName(0), "hair_f_point");
    EXPECT_EQ(N::GetHairNodeName(1), "hair_m_point");
    EXPECT_EQ(N::GetHairNodeName(2), "");
    EXPECT_EQ(N::GetMorphNodeName(1), "awake");
    EXPECT_EQ(N::GetMorphNodeName(2), "");
    EXPECT_EQ(N::GetClassAvatarName(4), "avatar_class_4");
    EXPECT_EQ(N::GetStaticAvatarBox(901), "avatar_box_901");
}

}  // namespace
