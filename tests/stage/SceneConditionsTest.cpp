/*
 * Exercises scene conditions and scene behaviours built from hand-made config rows, with no
 * running scene. Conditions come in two roles: a reported one, built through its concrete class,
 * is asked whether it satisfies a rule, built as the plain base from a row. Behaviours take a row
 * pointer and a callback, and the checks read their typed accessors, text and logged errors. Both
 * row builders keep an absent parameter array distinct from an empty one, because matching, text
 * and defaults are checked for short or missing data.
 */
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "game/Composition.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneConditions.h"
#include "util/LogCapture.h"

using namespace stage;
using CType = SceneEventInfo::SceneConditionType;
using BType = SceneEventInfo::SceneBehaviouType;

namespace {

// A rule is a bare base object, so type-specific matching has to come from the reported object it
// is compared with. Passing nullopt leaves the array absent, while an empty vector leaves it
// present with length zero.
SSceneConditionBase ConditionRule(CType type, std::optional<std::vector<int32_t>> params,
                                  std::optional<std::string> str = {}) {
    SceneEventInfo::SceneCondition c;
    c.sceneEventType = type;
    c.parameters = std::move(params);
    c.strParam = std::move(str);
    return SSceneConditionBase(c);
}

// Returns the row by value; behaviours take its address, so each caller stores it in a named local
// that outlives the behaviour.
SceneEventInfo::SceneBehaviour Config(BType type, std::optional<std::vector<int32_t>> params,
                                      engine::Vector4 vec = {0, 0, 0, 0}, std::optional<std::string> str = {}) {
    SceneEventInfo::SceneBehaviour b;
    b.sceneBehaviorType = type;
    b.parameters = std::move(params);
    b.vecParam = vec;
    b.strParam = std::move(str);
    return b;
}

class SceneObjectsTest : public ::testing::Test {
protected:
    // gtest runs this before each test of the fixture, so registration is done before any
    // condition or behaviour is constructed.
    void SetUp() override { game::RegisterAll(); }
};

TEST_F(SceneObjectsTest, ReportedConditionsMatchRuleConditions) {
    struct Case {
        const char* what;
        // Held by base pointer so the concrete class survives in the table and its own comparison
        // can run; the rule is stored by value as the base.
        std::shared_ptr<SSceneConditionBase> reported;
        SSceneConditionBase rule;
        bool match;
    };
    // Each kind has its own notion of a match. HP must be strictly below the threshold (49 against
    // 50 matches, 50 does not), a random draw matches anywhere in the closed range 2 to 4, and a
    // death count must be equal, so 2 does not satisfy 1. Arrays of different length differ, but
    // an absent array equals an empty one for scene entry, and an empty reported state equals an
    // absent rule string.
    const std::vector<Case> cases = {
        {"enter, no parameters", std::make_shared<SEnterSceneConditon>(),
         ConditionRule(CType::EnterScene, std::nullopt), true},
        {"enter, empty parameters", std::make_shared<SEnterSceneConditon>(),
         ConditionRule(CType::EnterScene, std::vector<int32_t>{}), true},
        {"other kind", std::make_shared<SEnterSceneConditon>(), ConditionRule(CType::WindowCombatVisible, std::nullopt),
         false},
        {"leave, shorter rule", std::make_shared<SMonsterLeaveEndConditon>(3001, 1),
         ConditionRule(CType::MonsterLeaveEnd, {{3001}}), false},
        {"leave, same", std::make_shared<SMonsterLeaveEndConditon>(3001, 1),
         ConditionRule(CType::MonsterLeaveEnd, {{3001, 1}}), true},
        {"actor, state against none", std::make_shared<SSceneActorStateConditon>(3, "", EnumActorStateType::EnterState),
         ConditionRule(CType::SceneActorState, {{3, 1}}, "StateStand"), false},
        {"actor, both empty", std::make_shared<SSceneActorStateConditon>(3, "", EnumActorStateType::EnterState),
         ConditionRule(CType::SceneActorState, {{3, 1}}, std::nullopt), true},
        {"hp below", std::make_shared<SMonsterHPLessConditon>(3001, 1, 49),
         ConditionRule(CType::MonsterHPLess, {{3001, 1, 50}}), true},
        {"hp at threshold", std::make_shared<SMonsterHPLessConditon>(3001, 1, 50),
         ConditionRule(CType::MonsterHPLess, {{3001, 1, 50}}), false},
        {"hp other group", std::make_shared<SMonsterHPLessConditon>(3001, 2, 10),
         ConditionRule(CType::MonsterHPLess, {{3001, 1, 50}}), false},
        {"random low end", std::make_shared<SRandomInfoConditon>(7, 2), ConditionRule(CType::RandomInfo, {{7, 2, 4}}),
         true},
        {"random high end", std::make_shared<SRandomInfoConditon>(7, 4), ConditionRule(CType::RandomInfo, {{7, 2, 4}}),
         true},
        {"random below", std::make_shared<SRandomInfoConditon>(7, 1), ConditionRule(CType::RandomInfo, {{7, 2, 4}}),
         false},
        {"random above", std::make_shared<SRandomInfoConditon>(7, 5), ConditionRule(CType::RandomInfo, {{7, 2, 4}}),
         false},
        {"random other draw", std::make_shared<SRandomInfoConditon>(8, 3),
         ConditionRule(CType::RandomInfo, {{7, 2, 4}}), false},
        {"death counts exactly", std::make_shared<SMonsterDeathConditon>(5, 1, 2),
         ConditionRule(CType::MonsterDeath, {{5, 1, 1}}), false},
    };
    // The comparison is directional: the reported object is the receiver and the rule is the
    // argument. Swapping them would lose the range and threshold logic.
    for (const Case& c : cases) EXPECT_EQ(c.reported->IsSameCondition(&c.rule), c.match) << c.what;
    EXPECT_FALSE(SEnterSceneConditon().IsSameCondition(nullptr));

    // The draw starts at 1, outside 2 to 4, and matches only after being set to 3, so comparison
    // must use the current value and not the constructed one.
    SRandomInfoConditon draw(7, 1);
    const auto rule = ConditionRule(CType::RandomInfo, {{7, 2, 4}});
    draw.value(3);
    EXPECT_TRUE(draw.IsSameCondition(&rule));

    // A reporter may reuse its array; a pooled death condition takes new values.
    std::vector<int32_t> shared{1, 2};
    SSceneConditionBase copied(CType::CounterNumber, shared);
    shared[0] = 9;
    EXPECT_EQ(copied.GetIntParames(0), 1);
    SMonsterDeathConditon death(1, 1, 1);
    // Dropping the array first proves that ResetData can rebuild all three values from nothing,
    // not just overwrite existing slots.
    death.intParames.reset();
    death.ResetData(5, -1, 3);
    EXPECT_EQ(death.intParames, (std::vector<int32_t>{5, -1, 3}));
    death.SetIntParames(7, 1);
    EXPECT_EQ(death.intParames->size(), 3u);
}

TEST_F(SceneObjectsTest, ConditionTexts) {
    LogCapture log;
    // Each number is followed by a tab, and the string part is appended directly after, with no
    // separator of its own when the array is absent or empty.
    EXPECT_EQ(ConditionRule(CType::MonsterDeath, {{1, 2}}).GetParamesToString(), "1\t2\tstr parames is empty");
    EXPECT_EQ(ConditionRule(CType::MonsterDeath, std::nullopt, "x").GetParamesToString(), "nullstr parames is x");
    EXPECT_EQ(ConditionRule(CType::EnterScene, std::vector<int32_t>{}).GetParamesToString(),
              "len is zerostr parames is empty");
    EXPECT_EQ(SSceneActorStateConditon(3, "Open", EnumActorStateType::ExitState).ToString(),
              "condition type is SceneActorState,parames : logicId = 3,stateType = ExitState, state = Open");
    EXPECT_EQ(SMonsterAttackConditon(5, 1).ToString(),
              "condition type is MonsterAttack,parames : monId = 5,group = 1 attack success");
    // A missing parameter reads as 0 with a warning.
    EXPECT_EQ(SEnterSceneConditon().GetIntParames(2), 0);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SceneObjectsTest, BehaviourAccessorsAndDefaults) {
    LogCapture log;
    int called = 0;
    // With a null row the behaviour still has to be usable: accessors fall back to None, 0 and the
    // empty string, and the callback runs exactly once.
    auto kill = std::make_shared<SKillMonsterBehaviour>(nullptr,
                                                        [&](const std::shared_ptr<SSceneBehaviourBase>&) { ++called; });
    EXPECT_TRUE(LoggedIn(log.lines, "create SceneBehaviourBase error ,behaviour data is null"));
    EXPECT_EQ(kill->type(), BType::None);
    EXPECT_EQ(kill->amount(), 0);
    EXPECT_EQ(kill->GetStringValue(), "");
    kill->HandleBehaviour();
    EXPECT_EQ(called, 1);
    SDelTimerBehaviour noCallback(nullptr, nullptr);
    noCallback.HandleBehaviour();

    // The row holds -1 in two places: as a flag it reads false, as a direction it stays -1. The
    // relative position comes from the vector's x, not from the integers.
    const auto boss = Config(BType::CreateMonster, {{3001, 1, 5, -1, 1, 0, -1, 1}}, {2.5f, 0, 0, 0});
    SCreateMonsterBehaviour create(&boss, nullptr);
    EXPECT_FALSE(create.boss());  // -1 reads as false
    EXPECT_TRUE(create.showCameraAnim());
    EXPECT_TRUE(create.getReward());
    EXPECT_EQ(create.forceDirection(), -1);
    EXPECT_EQ(create.reletivePos(), 2.5f);
    EXPECT_EQ(create.eventName, "EventCreateMonster");
    const std::string text = create.ToString();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("[SCreateMonsterBehaviour] : detail ", 0), 0u) << text;
    EXPECT_NE(text.find("MonsterID=\"3001\""), std::string::npos) << text;
    // The suffix is 10 characters long; a shorter text would make substr throw.
    EXPECT_EQ(text.substr(text.size() - 10), " is called");

    // Only one number is present, so accessors for later slots must return 0 or false instead of
    // reading past the end.
    const auto shortRow = Config(BType::StartCountDown, {{4}});
    SStartCountDownBehaviour countDown(&shortRow, nullptr);
    EXPECT_EQ(countDown.amount(), 0);
    EXPECT_FALSE(countDown.showUI());

    // Zero and negative delays become 1000, while a positive one such as 250 is kept. The state
    // name falls back to StateStand because the row has no string.
    for (auto [delay, want] : std::vector<std::pair<int32_t, int32_t>>{{0, 1000}, {-5, 1000}, {250, 250}}) {
        const auto row = Config(BType::TransportScene, {{2, 3, 4, delay}});
        STransportSceneBehaviour transport(&row, nullptr);
        EXPECT_EQ(transport.delayTime(), want);
        EXPECT_EQ(transport.state(), "StateStand");
    }

    // The two rows differ only in the second number: 0 selects the absolute value, 3 selects a
    // move to the right.
    const auto area = Config(BType::OperateSceneArea, {{1, 0, 12}});
    EXPECT_TRUE(SOperateSceneAreaBehaviour(&area, nullptr).useAbsoluteValue());
    const auto moved = Config(BType::OperateSceneArea, {{1, 3, 12}});
    EXPECT_FALSE(SOperateSceneAreaBehaviour(&moved, nullptr).useAbsoluteValue());
    EXPECT_EQ(SOperateSceneAreaBehaviour(&moved, nullptr).direction(),
              SOperateSceneAreaBehaviour::EnumAreaDirction::Right);

    const auto little = Config(BType::CreateLittle, {{4001, 1, 2}}, {2, 0, 0, 0});
    SCreateLittleBehaviour spawn(&little, nullptr);
    // Set after construction, so the accessors must add the row's offset when called: 10 + 2 gives
    // 12 for x, and y stays 1.
    spawn.createPos = core::Vector3_(10, 1, 0);
    EXPECT_EQ(spawn.createPosX(), 12);
    EXPECT_EQ(spawn.createPosY(), 1);
}

TEST_F(SceneObjectsTest, TriggerRangesEffectsAndState) {
    struct Case {
        engine::Vector4 vec;
        engine::Vector4 want;
        bool error;
    };
    // A zero z marks the range as invalid: z and w are replaced by 1 and 2, x is kept, and one
    // error is logged. A zero x or w alone is accepted.
    for (const Case& c : std::vector<Case>{{{5, 0, 0, 0}, {5, 0, 1, 2}, true},
                                           {{5, 0, 3, 0}, {5, 0, 3, 0}, false},
                                           {{0, 0, 0, 0}, {0, 0, 1, 2}, true}}) {
        // A new capture per case keeps the error count from including earlier iterations.
        LogCapture log;
        const auto row = Config(BType::CreateTrigger, {{1, 0, 0}}, c.vec);
        SCreateTriggerBehaviour trigger(&row, nullptr);
        const auto r = trigger.range();
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.z, c.want.z);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(CountLoggedIn(log.lines, "is invalid behaviour"), c.error ? 1 : 0);
    }

    // The string is split at the semicolon into active and inactive names; without one, the whole
    // string is the active name and the other is empty.
    const auto two = Config(BType::CreateTrigger, {{1, 0}}, {1, 1, 1, 1}, "eff_on;eff_off");
    SCreateTriggerBehaviour both(&two, nullptr);
    EXPECT_EQ(both.activeState(), "eff_on");
    EXPECT_EQ(both.inactiveEffect(), "eff_off");
    const auto one = Config(BType::CreateTrigger, {{1}}, {1, 1, 1, 1}, "eff_on");
    SCreateTriggerBehaviour single(&one, nullptr);
    EXPECT_EQ(single.activeState(), "eff_on");
    EXPECT_EQ(single.inactiveEffect(), "");

    // Opening writes the object's own copy only, and only an existing slot.
    both.state(1);
    EXPECT_EQ(both.state(), 1);
    EXPECT_EQ((*two.parameters)[1], 0);
    // This row has only slot 0, so the write to slot 1 is dropped without growing the array, and
    // the read still gives 0.
    single.state(1);
    EXPECT_EQ(single.state(), 0);
}

}  // namespace
