// The skill module against the bag's composed client: the lists and state maps of the worn weapon, the can-learn
// test, level-ups and point replies, the countdown, and the damage preview; and the role's battle skill list.
#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/StateMachineState.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "features/global/Module_Global.h"
#include "game/Composition.h"

namespace growthtest {
namespace {

using P = action::StateMachineInfo;

// The fixture's skill table, shared by the list, can-learn, countdown and battle-list tests. Skill
// 11 has rows for levels 0 to 3, skill 12 a single row for level 1, and skill 13 rows for levels 1
// and 2. Many expected numbers below come straight from these rows, so changing a cost or a level
// here shifts the cases of the can-learn test.
class SkillModuleTest : public GrowthTest {
protected:
    // Class 1's skills: 11 and 12 in the Click tab (12 first), 13 locked until level 5 in the Special tab.
    void SetUp() override {
        GrowthTest::SetUp();
        Skill(11, SkillType::Click, 2);
        Skill(12, SkillType::Click, 1);
        Skill(13, SkillType::Special, 1, 5);
        // Level 0 gets a row as well, because skill 11 has no unlock level and can therefore stand
        // learned at level 0. Each row costs 1 point and 100 gold, and its damage bonus grows with
        // the level: 0, 0.1, 0.2, 0.3.
        for (int32_t lv = 0; lv <= 3; ++lv) Level(11, lv, 1, 100, 1, 0.1 * lv);
        Level(12, 1, 1, 100, 1);
        // A gold cost of -1 means that gold is not asked for. The level-1 row still takes 2 points
        // and role level 5, which the can-learn cases check from both sides.
        Level(13, 1, 2, -1, 5);
        Level(13, 2, 3, 500, 5);
        States(11, {"attack01"});
        States(12, {"attack01", "attack02"});  // attack01 stays with skill 11, the first row naming it
        States(13, {"skill01"});
    }
};

TEST_F(SkillModuleTest, TheSkillListGroupsSkillsAndMapsTheWornWeaponsStatesToTheirLevels) {
    Load();
    RoleAt(10, 1000);
    WearSword();
    EXPECT_EQ(SkillAsks(), 1) << "the first worn weapon asks for its skills";
    // Four skills arrive but 99 has no record in the table, so three are kept. Skill 13 comes at
    // level 0 and still counts as part of the list.
    SkillList(4, {Learned(11, 2), Learned(99, 1), Learned(12, 1), Learned(13, 0)});
    EXPECT_EQ(skills->allSkillDatas().size(), 3u) << "a skill without a record is left out";
    const auto& click = skills->skillsDic().at(SkillType::Click);
    ASSERT_EQ(click.size(), 2u);
    // The reply names 11 before 12, yet 12 stands first because its position is 1 and that of 11
    // is 2.
    EXPECT_EQ(click[0]->skillInfo->ID, 12) << "sorted by position";
    const int32_t attack01 = action::CreatureStateInfo::NameToID("attack01");
    // The shared state takes level 2 from skill 11, not level 1 from skill 12, although both rows
    // name it. The lookup accepts the state's ID as here or its name as below.
    EXPECT_EQ(skills->GetStateLevel(attack01), 2);
    EXPECT_EQ(skills->GetStateSkill("attack02"), 12);
    // Zero and -1 are different answers: skill01 belongs to a skill of the list that is still at
    // level 0, while no skill names the state run.
    EXPECT_EQ(skills->GetStateLevel("skill01"), 0);
    EXPECT_EQ(skills->GetStateLevel("run"), -1);
    EXPECT_TRUE(Logged("config_skillToState have same state=attack01 in different skillID"));

    // A level-up reply moves the state level; a skill the list did not hold is not added.
    Deliver<net::ScSkillAddPoint>([](net::ScSkillAddPoint& m) {
        m.skillId = 11;
        m.curLv = 3;
        m.curSkillPoint = 2;
    });
    EXPECT_EQ(skills->GetStateLevel(attack01), 3);
    EXPECT_EQ(skills->skillInfo()->skillPoint, 2);
    // Skill 14 was never in the list, so the reply must leave the three entries as they are.
    Deliver<net::ScSkillAddPoint>([](net::ScSkillAddPoint& m) { m.skillId = 14; });
    EXPECT_EQ(skills->allSkillDatas().size(), 3u);

    // An empty list keeps the lists; a data reset drops everything.
    SkillList(1, {});
    EXPECT_EQ(skills->allSkillDatas().size(), 3u);
    // Unlike an empty list, the reset clears both the kept reply and the state map, so attack01
    // falls back to -1, the answer for an unknown state.
    skills->OnGameDataReset();
    EXPECT_FALSE(skills->skillInfo());
    EXPECT_EQ(skills->GetStateLevel(attack01), -1);
}

// The overlay's skill-point purchase panel buys through the skill module.
TEST_F(SkillModuleTest, TheOverlaysSkillPointPurchaseSendsTheSkillModulesRequest) {
    Load();
    RoleAt(10, 1000);
    // The overlay reaches the skill module through a service hook. The test calls the hook itself
    // with the skill-point tip, so no window has to be open.
    global::Module_Global::Services::sendBuy(global::TipType::BuySkillPointTip);
    uint16_t id = 0;
    // Other requests may be queued ahead of the purchase, so up to eight are read until its ID
    // turns up. If none matches, the last ID read fails the check below.
    for (int i = 0; i < 8 && id != net::CsSkillBuyPoint::kID; ++i) id = NextRequest();
    EXPECT_EQ(id, net::CsSkillBuyPoint::kID);
}

TEST_F(SkillModuleTest, ASkillCanBeRaisedWhenLevelGoldAndPointsReachTheNextRow) {
    Load();
    WearSword();
    // One row of the can-learn table: the role's level and gold, the points and the learned skills
    // (ID and level) of the list reply, then the expected answers for the Click and Special tabs.
    struct Case {
        const char* what;
        int32_t roleLevel;
        uint32_t gold;
        uint16_t points;
        std::vector<std::pair<int32_t, uint8_t>> learned;
        bool click, special;
    };
    // The rows come in pairs around a limit. Skill 11 at level 1 needs 100 gold for level 2, so
    // 100 passes and 99 fails; skill 13 needs role level 5, so 5 passes and 4 fails. At level 3
    // skill 11 has no row for level 4, and even 9 points and 1000 gold do not help.
    const Case cases[] = {
        {"level 1 of skill 11 asks 1 point and 100 gold", 10, 100, 1, {{11, 1}}, true, false},
        {"too little gold", 10, 99, 1, {{11, 1}}, false, false},
        {"no point", 10, 1000, 0, {{11, 1}}, false, false},
        {"the highest level has no next row", 10, 1000, 9, {{11, 3}}, false, false},
        {"unLockLv 0 at level 0 is learned: rows 0 and 1", 1, 100, 1, {{11, 0}}, true, false},
        {"a locked skill pays its level-1 row; gold -1 never blocks", 5, 0, 2, {{13, 0}}, false, true},
        {"a locked skill above the role's level", 4, 0, 2, {{13, 0}}, false, false},
        {"a locked skill without a level-2 row", 5, 0, 2, {{12, 0}}, false, false},
    };
    for (const auto& c : cases) {
        RoleAt(c.roleLevel, c.gold);
        std::vector<std::shared_ptr<net::PSkill>> list;
        for (const auto& [id, lv] : c.learned) list.push_back(Learned(id, lv));
        // Each case replaces the whole list, so no skill of the case before is left over. This
        // relies on every case naming at least one skill, since an empty list would keep the old
        // one.
        SkillList(c.points, list);
        EXPECT_EQ(skills->GetCurrentTypeState(SkillType::Click), c.click) << c.what;
        EXPECT_EQ(skills->GetCurrentTypeState(SkillType::Special), c.special) << c.what;
        // The notice is the two tabs taken together: one raisable skill in either is enough.
        EXPECT_EQ(skills->NeedNotice(), c.click || c.special) << c.what;
    }
    EXPECT_FALSE(skills->GetCurrentTypeState(SkillType::Up)) << "a tab without skills";
}

TEST_F(SkillModuleTest, PointRepliesChangeTheKeptListOnlyAndTheCountdownRunsOnRealTime) {
    Load();
    // Both replies arrive before any list. They must not create one, and of the two only the
    // purchase shows a toast, hence the count of one.
    Deliver<net::ScSkillPointChange>([](net::ScSkillPointChange& m) { m.curSkillPoint = 9; });
    Deliver<net::ScSkillBuyPoint>([](net::ScSkillBuyPoint& m) { m.curSkillPoint = 9; });
    EXPECT_FALSE(skills->skillInfo()) << "no list before the first reply";
    EXPECT_EQ(toasts.size(), 1u) << "the purchase toast comes anyway";
    SkillList(1, {Learned(11, 1)});
    Deliver<net::ScSkillBuyPoint>([](net::ScSkillBuyPoint& m) {
        m.times = 2;
        m.curSkillPoint = 3;
    });
    EXPECT_EQ(skills->skillInfo()->buyTimes, 2);
    EXPECT_EQ(skills->skillInfo()->skillPoint, 3);
    // A result other than 0 is a refused purchase, which the player learns from a toast of its
    // own.
    Deliver<net::ScSkillBuyPoint>([](net::ScSkillBuyPoint& m) { m.result = 1; });
    EXPECT_EQ(toasts.back(), "240:20");

    // 90 s received at real time t; 30.7 s later 60 remain; 100 s later -10.
    const float t = engine::Time::realtimeSinceStartup();
    Deliver<net::ScSkillPointRemainTimes>([](net::ScSkillPointRemainTimes& m) { m.remainTimes = 90; });
    // A report of 0 right after the 90 must not replace it: the count still reads 60 later, which
    // it could not do had it restarted from 0.
    Deliver<net::ScSkillPointRemainTimes>([](net::ScSkillPointRemainTimes& m) { m.remainTimes = 0; });
    while (engine::Time::realtimeSinceStartup() - t < 30.7f) eng.Tick(0.1f);
    // 90 less 30.7 is 59.3, and the module answers 60: a second that has begun still counts in
    // full.
    EXPECT_EQ(skills->remainTime(), 60);
    while (engine::Time::realtimeSinceStartup() - t < 100.0f) eng.Tick(0.5f);
    // The count runs on below zero, 90 less 100 giving -10, so whoever shows it has to stop at
    // zero itself.
    EXPECT_EQ(skills->remainTime(), -10);
}

// The preview of skill 21 (state "attack01" of the long sword): a normal box of 2 and an execution box of 1, a
// flying effect whose hit effect is one of its own sub-effects (counted once), and one that leads back to itself.
class SkillPreviewTest : public GrowthTest {
protected:
    // The single row of skill 21 carries a damage bonus of 0.5 at level 1. Having no row for level
    // 0 is deliberate use of the fallback: a preview at level 0 runs with no bonus at all.
    void SetUp() override {
        GrowthTest::SetUp();
        Skill(21, SkillType::Click, 1);
        Level(21, 1, 0, 0, 1, 0.5);
        States(21, {"attack01"});
    }
    // Builds the attack, flying effect, state machine and creature state tables for the preview
    // and loads them with the fixture's own. With withEffects false the state has just its attack
    // boxes; with true it also starts effects 50 and 60.
    void LoadPreview(bool withEffects) {
        using CEM = configxml::ConfigExtendedMethods;
        action::AttackInfos attacks;
        attacks.name = "config_attackinfos";
        // These become attacks 1, 2 and 3. Attack 2 alone is marked as an execution, so its 1 goes
        // into the second number of the preview, while the 2 and the 4 go into the first.
        const double damage[] = {2, 1, 4};
        for (int32_t i = 0; i < 3; ++i) {
            auto a = std::make_shared<action::AttackInfo>();
            a->ID = i + 1;
            a->damage = damage[i];
            a->execution = i == 1;
            attacks.items.push_back(a);
        }
        action::FlyingEffectInfos effects;
        effects.name = "config_flyingeffectinfos";
        const auto fe = [](int32_t effect) {
            P::FlyingEffect e;
            e.effect = effect;
            return e;
        };
        // Adds one flying effect. A hit of 0 leaves the hit effect empty, and an attack of 0
        // leaves the effect without a section, so that it deals nothing itself and merely leads to
        // others.
        const auto effect = [&](int32_t id, int32_t hit, std::vector<int32_t> subs, int32_t attack) {
            auto f = std::make_shared<action::FlyingEffectInfo>();
            f->ID = id;
            f->hitEffect = P::FlyingEffect::empty();
            if (hit) f->hitEffect = fe(hit);
            for (int32_t s : subs) f->subEffects.push_back(fe(s));
            if (attack) {
                action::FlyingEffectInfo::Section s;
                s.attackBox.type = P::AttackBox::AttackBoxType::Box;
                s.attackBox.attackInfo = attack;
                f->sections.push_back(s);
            }
            effects.items.push_back(f);
        };
        effect(50, 51, {51}, 0);  // its hit 51 is a sub-effect too: 4 once
        effect(51, 0, {}, 3);
        effect(60, 60, {}, 0);  // its own hit effect: cut, nothing
        // Three boxes in three sections: attack 1 is normal, attack 2 is the execution, and attack
        // 77 is in no table, which the sum has to survive without counting anything.
        std::string box =
            "<section startFrame=\"1\"><attackBox type=\"1\" attackInfo=\"1\" /></section>"
            "<section startFrame=\"2\"><attackBox type=\"1\" attackInfo=\"2\" /></section>"
            "<section startFrame=\"3\"><attackBox type=\"1\" attackInfo=\"77\" /></section>";
        std::string flying = withEffects ? "<flyingEffects><flyingEffect startFrame=\"0\" effect=\"50\" />"
                                           "<flyingEffect startFrame=\"0\" effect=\"60\" /></flyingEffects>"
                                         : "";
        const std::string moves =
            "<config name=\"config_statemachineinfos\"><item ID=\"1\" name=\"long sword\"><states>"
            "<state state=\"attack01\" animation=\"attack01\"><sections>" +
            box + "</sections>" + flying + "</state></states></item></config>";
        // Attacks and effects are written to XML from records, the two state tables by hand. The
        // state's name must be the same in the creature states, the state machine and the skill's
        // state row, or the preview finds no boxes.
        Load({std::make_shared<engine::ConfigTableAsset>(attacks.name, "AttackInfo", CEM::ToXml(attacks)),
              std::make_shared<engine::ConfigTableAsset>(effects.name, "FlyingEffectInfo", CEM::ToXml(effects)),
              std::make_shared<engine::ConfigTableAsset>("config_statemachineinfos", "StateMachineInfo", moves),
              std::make_shared<engine::ConfigTableAsset>(
                  "config_creaturestateinfos", "CreatureStateInfo",
                  "<config name=\"config_creaturestateinfos\"><item ID=\"1\"><states>"
                  "<state ID=\"10\" name=\"attack01\" /></states></item></config>")});
    }
};

TEST_F(SkillPreviewTest, ThePreviewSumsTheBoxesAndScalesThemByTheLevelBonusAndTheRolesAddition) {
    LoadPreview(false);
    RoleAt(1, 0);
    // The 5000 is the role's addition in ten-thousandths, that is 0.5; it enlarges the level's
    // bonus and not the base damage.
    SkillList(0, {Learned(21, 1, 5000)});
    EXPECT_EQ(skills->GetCurrentSkillDamge(21, 1), (std::array<double, 2>{0, 0})) << "no worn weapon: zeros";
    WearSword();
    // The list came before the weapon here, so the call is made by hand once the sword is worn.
    // From then on the preview finds the boxes: 2 x 1.75 = 3.5 normal and 1 x 1.75 = 1.75
    // execution.
    skills->OnAddDataToSkillStateDic();
    // mul = 0.5 x 1.5 + 1; the box naming a missing attack counts nothing.
    EXPECT_EQ(skills->GetCurrentSkillDamge(21, 1), (std::array<double, 2>{3.5, 1.75}));
    EXPECT_EQ(skills->GetCurrentSkillDamge(21, 0), (std::array<double, 2>{2, 1})) << "no row at or below: mul 1";
    EXPECT_EQ(skills->GetCurrentSkillDamge(22, 1), (std::array<double, 2>{0, 0})) << "no state row";
}

TEST_F(SkillPreviewTest, FlyingEffectsCountTheirHitsOnceAndACycleIsCut) {
    LoadPreview(true);
    RoleAt(1, 0);
    WearSword();
    // Level 0 has no bonus row, so the multiplier is 1 and the sums below are the bare damages.
    SkillList(0, {Learned(21, 0)});
    const auto d = skills->GetCurrentSkillDamge(21, 0);
    // The 2 comes from the box and the 4 from effect 51, which effect 50 names twice. Counted per
    // mention the sum would be 10. Effect 60 adds nothing, and without the cut its walk would not
    // end.
    EXPECT_DOUBLE_EQ(d[0], 2 + 4);
    EXPECT_DOUBLE_EQ(d[1], 1);
    EXPECT_TRUE(Logged("flying effect 60 leads back to itself"));
}

// Runs without the growth fixture, so it registers the game's types and loads its one table
// itself.
TEST(SkillDamageCache, TheBonusOfALevelFallsBackToTheLevelsBelowIt) {
    game::RegisterAll();
    using CEM = configxml::ConfigExtendedMethods;
    growth::UpSkillInfos rows;
    rows.name = "config_upskillinfos";
    // Skill, level and bonus. Skill 7 has a gap at level 2 to test the fallback, and skill 8 has
    // level 1 twice to show which row wins.
    const std::tuple<int32_t, int32_t, double> data[] = {{7, 1, 0.1}, {7, 3, 0.3}, {8, 1, 0.5}, {8, 1, 0.6}};
    for (const auto& [skill, level, mul] : data) {
        auto r = std::make_shared<growth::UpSkillInfo>();
        // Each row gets its own ID, 1 to 4, so the two rows for level 1 of skill 8 remain separate
        // records and meet first in the cache.
        r->ID = static_cast<int32_t>(rows.items.size()) + 1;
        r->skillId = skill;
        r->skillLevel = level;
        r->damageMul = mul;
        rows.items.push_back(r);
    }
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(rows.name, "UpSkillInfo", CEM::ToXml(rows))});
    struct Case {
        int32_t skill, level;
        bool usePrev;
        double want;
    };
    // Level 2 of skill 7 falls back to row 1 (0.1) when earlier levels may be used and gives 0
    // otherwise; level 5 falls back to row 3 (0.3). Levels 0 and -1 have nothing at or below them
    // and give 0. For the doubled row of skill 8 the later one wins, 0.6.
    for (const auto& c : {Case{7, 2, true, 0.1}, Case{7, 2, false, 0}, Case{7, 5, true, 0.3}, Case{7, 0, true, 0},
                          Case{7, -1, true, 0}, Case{8, 1, false, 0.6}})
        EXPECT_DOUBLE_EQ(growth::UpSkillInfo::GetOverrideDamage(c.skill, c.level, c.usePrev), c.want)
            << c.skill << " level " << c.level << (c.usePrev ? " with" : " without") << " usePrev";
    EXPECT_DOUBLE_EQ(action::StateMachineState::overrideDamage(7, 2, true), 0.1) << "the fights read the same cache";
}

// The role's battle list: a level-up of a known skill raises it, a learned skill of the table joins it, and an ID
// that is no skill does not.
TEST_F(SkillModuleTest, ALevelUpReplyKeepsTheRolesBattleSkillsUpToDate) {
    Load();
    // The addition of 2500 ten-thousandths reaches the role as 0.25, so the list reply fills the
    // role's battle skills too.
    SkillList(3, {Learned(11, 1, 2500)});
    auto role = player::Module_Player::instance();
    EXPECT_DOUBLE_EQ(role->GetSkillDamageAddtion(11), 0.25);
    const auto levelUp = [this](int32_t id, uint8_t lv, int8_t result = 0) {
        Deliver<net::ScSkillAddPoint>([&](net::ScSkillAddPoint& m) {
            m.result = result;
            m.skillId = id;
            m.curLv = lv;
        });
    };
    // Four replies with different outcomes: 11 is known and rises to 2, 13 is in the table and
    // joins at level 1, 99 has no record, and 12 comes with result 1, a refusal, so it must not
    // join.
    levelUp(11, 2);
    levelUp(13, 1);
    levelUp(99, 1);
    levelUp(12, 1, 1);
    std::vector<std::pair<int32_t, int32_t>> have;
    for (const auto& s : role->skills()) have.push_back({s->skillId, s->level});
    // The comparison covers the order as well: a newly learned skill goes behind those already
    // held.
    EXPECT_EQ(have, (std::vector<std::pair<int32_t, int32_t>>{{11, 2}, {13, 1}}));
}

}  // namespace
}  // namespace growthtest
