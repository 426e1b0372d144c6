#include <gtest/gtest.h>

#include <algorithm>

#include "PveLevelFixture.h"
#include "combat/buff/Buff.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "stage/SceneConditions.h"

using namespace pvetest;
using combat::MonsterCreature;

namespace {

class PveMonstersTest : public PveLevelTest {
protected:
    void SetUp() override {
        PveLevelTest::SetUp();
        Start(kStageTables);
    }
    int32_t Dead(const std::vector<std::shared_ptr<MonsterCreature>>& list) const {
        return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const auto& m) { return m->health() <= 0; }));
    }
    void Kill(int32_t group, int32_t amount, int32_t monsterId = -1) {
        Send(Make<stage::SKillMonsterBehaviour>(BType::KillMonster, {monsterId, group, amount}));
    }
    std::vector<std::shared_ptr<MonsterCreature>> PlaceMany(int32_t n, int32_t group, int32_t id = 101) {
        std::vector<std::shared_ptr<MonsterCreature>> out;
        for (int32_t i = 0; i < n; ++i) out.push_back(Place(id, group, false, static_cast<float>(i)));
        return out;
    }
    // The death conditions the engine received, by monster id.
    int32_t DeathReports(int32_t id) const {
        int32_t n = 0;
        for (const auto& line : log)
            if (line.find("MonsterDeath") != std::string::npos && line.find(std::to_string(id)) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(PveMonstersTest, APlacedMonsterComesFromThePoolOrIsMadeOnAMiss) {
    // The stage's bar as the level preloaded it.
    auto bar = std::make_shared<engine::TemplateNode>();
    bar->name = "healthbar";
    level::Level::AppednPreloadObjectStatic("healthbar", std::make_shared<engine::TemplateAsset>("healthbar", bar));
    boot::ConfigManager::Get<stage::MonsterInfo>(101)->bloodBarSize = engine::Vector2(180, 16);
    auto pooled = MonsterCreature::CreateMonster(101, 4, 1, engine::Vector3{}, engine::Vector3{0, 90, 0}, std::nullopt, "", "");
    ASSERT_TRUE(pooled);
    pooled->SetCreatureEnable(false);
    level->m_creaturePool = {pooled};
    auto placed = Place(101, 4, false, 2.5f);
    EXPECT_EQ(placed, pooled);
    EXPECT_TRUE(level->creaturePool().empty());
    EXPECT_DOUBLE_EQ(placed->x(), 2.5);
    EXPECT_TRUE(placed->gameObject()->activeSelf());
    EXPECT_FALSE(Logged("已经不存在对象池中"));

    // The pool has none left: a warning, and one is made on the spot.
    auto made = Place(101, 4, true, -1.0f);
    ASSERT_TRUE(made);
    EXPECT_NE(made, pooled);
    EXPECT_TRUE(made->isBoss);
    ASSERT_TRUE(made->healthBarParent()) << "one made on the spot carries the stage's health bar";
    EXPECT_EQ(made->healthBarParent()->parent(), made->gameObject());
    EXPECT_TRUE(Logged("monsterId = 101,group = 4"));
    // A monster id without a record is ignored.
    EXPECT_EQ(Place(999, 4), nullptr);
    EXPECT_EQ(level->groupMonsters().size(), 1u);
    EXPECT_EQ(level->groupMonsters()[0].second.size(), 2u);
}

TEST_F(PveMonstersTest, KillAmountsPickThatManyOrAll) {
    struct Case {
        int32_t amount, dead;
    };
    for (const Case c : {Case{2, 2}, Case{7, 5}, Case{-1, 5}}) {
        const int32_t group = 10 + c.amount;
        auto monsters = PlaceMany(5, group);
        Kill(group, c.amount);
        EXPECT_EQ(Dead(monsters), c.dead) << "amount " << c.amount;
    }
}

TEST_F(PveMonstersTest, OneDeathReportPerMonsterAndTheBodyGoesAfterASecond) {
    auto monster = Place(101, 1);
    auto friendNpc = Place(102, -2);
    ASSERT_TRUE(monster && friendNpc);
    monster->Kill();
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    EXPECT_TRUE(monster->isSendDeathCondition);
    const auto& deaths = events->deathMonsters();
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].second.at(0).amount, 1);
    // Only a friendly figure stands: the way to the transport is free.
    EXPECT_TRUE(level->needAutoGotoTransport());
    ASSERT_EQ(level->deadMonsters().size(), 1u);
    Update(600);
    EXPECT_TRUE(monster->gameObject()->activeSelf());
    Update(400);
    EXPECT_TRUE(level->deadMonsters().empty());
    EXPECT_FALSE(monster->gameObject()->activeSelf());
}

TEST_F(PveMonstersTest, BuffsGoToThePlayerAllHostilesOrOneMonsterId) {
    auto player = MakePlayer();
    auto a = Place(101, 1);
    auto b = Place(102, 1);
    auto npc = Place(101, -2);
    const auto has = [](const std::shared_ptr<combat::Creature>& c) { return c->HasBuff(60); };
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-2, 60, 0}));
    EXPECT_TRUE(has(player));
    EXPECT_FALSE(has(a));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {102, 60, 0}));
    EXPECT_TRUE(has(b));
    EXPECT_FALSE(has(a));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-1, 60, 0}));
    EXPECT_TRUE(has(a));
    EXPECT_FALSE(has(npc));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-1, 4242, 0}));
    EXPECT_TRUE(Logged("buffId = 4242 cannot be finded"));
}

TEST_F(PveMonstersTest, StageWideInvincibilityCountsOnceEachWay) {
    auto monster = Place(101, 1);
    const int32_t base = monster->invincibleCount();
    level->SetAllMonsterInvincible(true);
    level->SetAllMonsterInvincible(true);
    EXPECT_EQ(monster->invincibleCount(), base + 1);
    level->SetAllMonsterInvincible(false);
    level->SetAllMonsterInvincible(false);
    EXPECT_EQ(monster->invincibleCount(), base);
}

TEST_F(PveMonstersTest, HealthPercentRoundsHalvesToEven) {
    EXPECT_EQ(Level_PVE::HealthPercent(0.375), 38);
    EXPECT_EQ(Level_PVE::HealthPercent(0.365), 36);
    EXPECT_EQ(Level_PVE::HealthPercent(0.5), 50);
    EXPECT_EQ(Level_PVE::HealthPercent(0.004), 0);
}

TEST_F(PveMonstersTest, OffScreenArrowsByKind) {
    stage::PveLevelServices::screenWidth.Set([] { return 100; });
    stage::PveLevelServices::screenX.Set([](const engine::Vector3& p) -> std::optional<float> { return p.x * 10.0f; });
    std::vector<int32_t> tips;
    core::EventManager::AddModuleListener(stage::Module_PVE::EventMonsterTip,
                                          core::Handler::BindEvent<core::ModuleEventOf<stage::Module_PVE>>(
                                              this, "tip", [&tips](auto& e) { tips.push_back(std::any_cast<int32_t>(e.param1)); }));
    Place(101, 1, false, -2.0f);   // left
    Place(102, 1, true, 12.0f);    // a boss on the right
    Place(101, -2, false, 20.0f);  // a friend on the right
    Place(101, 1, false, 5.0f);    // on screen
    Update(10);
    using A = stage::EnumMonsterTipArrow;
    EXPECT_EQ(level->monsterTip(), static_cast<int32_t>(A::MonserLeft) | static_cast<int32_t>(A::BossRight) | static_cast<int32_t>(A::NpcRight));
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), level->monsterTip());
}

TEST_F(PveMonstersTest, ARevivedMonsterReportsItsDeathAgain) {
    auto monster = Place(101, 1);
    monster->Kill();
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    EXPECT_EQ(pve->totalMonsterDeathDic[101], 1);
    auto buff = combat::Buff::Create(61, monster, nullptr, 1000);
    ASSERT_TRUE(buff);  // its revive effect reports the trigger
    EXPECT_FALSE(monster->isSendDeathCondition);
    EXPECT_EQ(pve->totalMonsterDeathDic[101], 0);
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    EXPECT_TRUE(monster->isSendDeathCondition);
}

}  // namespace
