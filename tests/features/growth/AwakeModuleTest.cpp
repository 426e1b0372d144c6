// The awakening module: point states, the reached layer, the affordable first open point, activations and their
// masks, the table's state index, and the UI lock of its requests.
#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "combat/action/StateMachine.h"
#include "engine/scene/Animator.h"

namespace growthtest {
namespace {

class AwakeModuleTest : public GrowthTest {
protected:
    // The skill tree: 1 and 2 on layer 0 (2 needs 1; 3 at the centre has no successor), 4 on layer 1 needs 2;
    // 5 is of another class; the heart tree has one point.
    void SetUp() override {
        GrowthTest::SetUp();
        Point(1, AwakeType::Skill, 0, 0);
        Point(2, AwakeType::Skill, 0, 1, 1, 50);
        Point(3, AwakeType::Skill, 0, 2);
        Point(4, AwakeType::Skill, 1, 0, 2);
        Point(5, AwakeType::Skill, 1, 1)->protoId = 2;
        Point(6, AwakeType::Heart, 0, 0, 0, -1)->dependlv = 20;
    }
    void Masks(std::vector<uint16_t> skill, std::vector<uint16_t> heart = {}) {
        Deliver<net::ScAwakeInfo>([&](net::ScAwakeInfo& m) {
            m.awakeSkill = skill;
            m.awakeHeart = heart;
        });
    }
    int32_t State(int32_t id) const { return awake->CheckAwakeState(boot::ConfigManager::Get<AwakeInfo>(id).get()); }
};

TEST_F(AwakeModuleTest, PointStatesAndTheReachedLayerFollowTheMasks) {
    Load();
    RoleAt(10, 20);
    EXPECT_EQ(awake->PrecentLayer(AwakeType::Skill), 0) << "no masks yet";
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(State(2), 1) << "its prerequisite is not open";
    EXPECT_EQ(State(6), 2) << "level 20 needed";
    EXPECT_TRUE(awake->CanAwake(AwakeType::Skill)) << "point 1 costs 10 gold";

    Masks({0b001});
    EXPECT_EQ(State(1), -1);
    EXPECT_EQ(State(2), 0);
    EXPECT_FALSE(awake->CanAwake(AwakeType::Skill)) << "the first open point (2) costs 50; point 3 is not tried";
    EXPECT_EQ(awake->PrecentLayer(AwakeType::Skill), 0) << "point 2 has a successor and is not open";

    Masks({0b010});
    EXPECT_EQ(State(2), 1) << "activated, but its prerequisite is not";
    Masks({0b011});
    EXPECT_EQ(awake->PrecentLayer(AwakeType::Skill), 1) << "point 3 has no successor and does not hold back";
    EXPECT_TRUE(awake->CanEnterNextLayer(AwakeType::Skill, 0));
    EXPECT_FALSE(awake->IsFinishLayer(AwakeType::Skill, 0));
    const auto layer1 = Module_Awake::GetInfosOnLayer(AwakeType::Skill, 1);
    ASSERT_EQ(layer1.size(), 1u) << "the other class's point is left out";
    EXPECT_EQ(layer1[0]->ID, 4);
    EXPECT_TRUE(boot::ConfigManager::Get<AwakeInfo>(5)) << "but found by ID";
    EXPECT_EQ(Module_Awake::NextAwakeInfo(2).size(), 1u);
    EXPECT_EQ(Module_Awake::PrevAwakeInfo(4)->ID, 2);

    // The heart point's price is -1: affordable once the level is met.
    EXPECT_FALSE(awake->CanAwake(AwakeType::Heart));
    RoleAt(20, 0);
    EXPECT_TRUE(awake->CanAwake(AwakeType::Heart));
    EXPECT_TRUE(awake->NeedNotice());
}

TEST_F(AwakeModuleTest, AnActivationSetsItsBitAndGrowsTheLayersBelowIt) {
    Load();
    Deliver<net::ScAwakeSkillOpen>([](net::ScAwakeSkillOpen& m) { m.lastAwakeSkill = 4; });
    EXPECT_EQ(awake->currentAwake()[2], (std::vector<uint16_t>{0, 1}));
    Deliver<net::ScAwakeSkillOpen>([](net::ScAwakeSkillOpen& m) {
        m.result = 2;
        m.lastAwakeSkill = 1;
    });
    EXPECT_EQ(awake->currentAwake()[2], (std::vector<uint16_t>{0, 1})) << "a refusal changes nothing";
    Deliver<net::ScAwakeSkillOpen>([](net::ScAwakeSkillOpen& m) { m.lastAwakeSkill = 77; });
    EXPECT_TRUE(Logged("there is no awake config id = 77"));
    Deliver<net::ScNpcActive>([](net::ScNpcActive& m) {
        m.result = 1;
        m.npcId = 3;
    });
    EXPECT_EQ(awake->activeNpc, npc::NpcTypeID::None);
    Deliver<net::ScNpcActive>([](net::ScNpcActive& m) { m.npcId = 3; });
    EXPECT_EQ(awake->activeNpc, npc::NpcTypeID::PoliceNpc);
}

// A layer mask holds indexes 0 to 15: a point beyond is refused when the table loads and never set, rather than
// setting some other point's bit (or none) without a word.
TEST_F(AwakeModuleTest, APointIndexBeyondTheMaskIsRefused) {
    Point(20, AwakeType::Energy, 0, 16);
    Point(21, AwakeType::Energy, 0, 15);
    Load();
    EXPECT_TRUE(Logged("AwakeInfo: point 20 has layer 0 and index 16"));
    awake->FillCurrentAwake(20);
    awake->FillCurrentAwake(21);
    EXPECT_EQ(awake->currentAwake()[3], (std::vector<uint16_t>{0x8000}));
    EXPECT_FALSE(awake->Check(20));
    EXPECT_TRUE(awake->Check(21));
    const auto layer = Module_Awake::GetInfosOnLayer(AwakeType::Energy, 0);
    ASSERT_EQ(layer.size(), 1u);
    EXPECT_EQ(layer[0]->ID, 21);
}

TEST_F(AwakeModuleTest, TheStateIndexListsEachPointOnceHoweverOftenTheTableLoads) {
    awakeTable.items[0]->statesString = "attack01,1;skill01,2";
    awakeTable.items[2]->statesString = "attack01,1";
    Load();
    Load();
    const int32_t attack = engine::Animator::StringToHash("attack01");
    ASSERT_TRUE(AwakeInfo::GetSkillIDList(attack));
    EXPECT_EQ(*AwakeInfo::GetSkillIDList(attack), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(action::StateMachine::awakeSkills(attack), (std::vector<int32_t>{1, 3})) << "what the fights ask";
    EXPECT_FALSE(AwakeInfo::GetSkillIDList(engine::Animator::StringToHash("run")));
}

TEST_F(AwakeModuleTest, ARequestLocksTheUIUntilItsReplyOrAFixedTimeOut) {
    // The overlay's window starts loading when the global module is made (from the update server here, which
    // has no bundle for it), and the load holds the UI lock until it ends: it ends before the test's locks.
    const auto overlayLoaded = [this] {
        const auto global = global::Module_Global::instance();
        return (global && global->globalWindow()) || Logged("Open window window_global failed");
    };
    ASSERT_TRUE(StepUntil(overlayLoaded, [this] { Frames(1); }));
    Load();
    awake->RequestAwakeSkill(boot::ConfigManager::Get<AwakeInfo>(1));
    EXPECT_EQ(NextRequest(), net::CsAwakeSkillOpen::kID);
    EXPECT_TRUE(global::Module_Global::isLocked());
    Deliver<net::ScAwakeSkillOpen>([](net::ScAwakeSkillOpen& m) { m.lastAwakeSkill = 1; });
    EXPECT_FALSE(global::Module_Global::isLocked()) << "the reply unlocks";

    // No reply: the lock goes after the time-out, with a toast; the late reply then changes nothing of the lock.
    awake->RequestAwakeInfo();
    Frames(10, 0.1f);
    EXPECT_TRUE(global::Module_Global::isLocked());
    Frames(static_cast<int>(Module_Awake::kReplyTimeout / 0.5f) + 2, 0.5f);
    EXPECT_FALSE(global::Module_Global::isLocked());
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "244:13");
}

// A point's name and description show its attributes as the attribute rows do: the attribute's name, then its
// value (rounded, or a percentage for a ratio).
TEST_F(AwakeModuleTest, APointsTextsNameItsAttributesAsTheAttributeRowsDo) {
    using CEM = configxml::ConfigExtendedMethods;
    growth::AwakeInfos points;
    points.name = "config_awakeinfos";
    auto point = std::make_shared<AwakeInfo>();
    point->ID = 1;
    point->name = 2441;
    point->desc = 2442;
    point->type = AwakeType::Skill;
    point->attributes = std::vector<items::ItemAttachAttr>{{3, 1, 12.6}, {4, 2, 0.05}};
    points.items.push_back(point);
    boot::ConfigTexts texts;
    texts.name = "config_configtexts";
    const auto text = [&texts](int32_t id, std::vector<std::string> rows) {
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = id;
        t->text = std::move(rows);
        texts.items.push_back(t);
    };
    text(299, {"-", "-", "-", "Attack", "Crit"});
    text(2441, {"{0} {1}"});
    text(2442, {"{0} {1}, {2} {3}"});
    Load({std::make_shared<engine::ConfigTableAsset>(points.name, "AwakeInfo", CEM::ToXml(points)),
          std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts))});
    const auto loaded = boot::ConfigManager::Get<AwakeInfo>(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->NameString, "Attack 13");
    EXPECT_EQ(loaded->DescString, "Attack 13, Crit 5.00 %");
}

}  // namespace
}  // namespace growthtest
