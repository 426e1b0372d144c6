/*
 * Stores a scene condition as a kind, an integer array and a text, and puts a thin class per
 * reported kind over them. The constructors place their arguments in fixed slots and the named
 * accessors read them back by index, so the slot order must agree between constructor, accessors
 * and the rule's config parameters. The kind classes add no fields of their own. Matching is exact
 * unless a kind overrides IsSameCondition, as the health and random kinds do.
 */
#pragma once
// Runtime scene conditions. A rule's condition is a plain SSceneConditionBase built from its config row; whatever
// notices a fact reports an object of one of the kind classes, and the engine asks that reported object whether it
// matches a rule's condition (IsSameCondition(ruleCondition)).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "stage/SceneEventInfo.h"

namespace stage {

// The numbers matter as well as the names: SSceneActorStateConditon stores them as plain integers
// and compares them with the rule's slot 1, so renumbering an entry changes which rules match.
#define EnumActorStateType_LIST(X) X(None, 0) X(EnterState, 1) X(ExitState, 2)
CORE_ENUM(EnumActorStateType, int32_t, EnumActorStateType_LIST)

class SSceneConditionBase {
public:
    using Type = SceneEventInfo::SceneConditionType;
    using Ints = std::optional<std::vector<int32_t>>;

    // A rule's condition: kind, a copy of the parameters (absent stays absent) and the text.
    explicit SSceneConditionBase(const SceneEventInfo::SceneCondition& c);
    // A reported condition: the parameters copied, absent ones read as an empty array.
    SSceneConditionBase(Type t, const Ints& parames);
    SSceneConditionBase(Type t, std::string str, const Ints& parames);
    // Virtual so that a kind object can be destroyed through a base pointer.
    virtual ~SSceneConditionBase() = default;

    // Compared first by the base match and by both overrides, so conditions of different kinds
    // never match, whatever their parameters.
    Type type = Type::None;
    // The meaning of a slot depends on the kind: slot 2 is an amount for MonsterDeath, health for
    // MonsterHPLess and a player count for EnterTrigger.
    Ints intParames;
    std::optional<std::string> strParam;

    // The parameter, or 0 with a warning when it is missing.
    int32_t GetIntParames(int index) const;
    // Writes an existing slot; nothing otherwise.
    void SetIntParames(int index, int32_t value);

    // None of the kinds below overrides this, so they all answer false.
    virtual bool allowMultiple() const { return false; }
    // Same kind, same parameters (absent and empty alike) and same text (absent and empty alike).
    virtual bool IsSameCondition(const SSceneConditionBase* condition) const;
    // The base version lists the raw integers and the text; kinds override it to label their
    // slots.
    virtual std::string GetParamesToString() const;
    bool IsSameIntArray(const Ints& parames) const;
    bool IsSameStrParam(const std::optional<std::string>& str) const;
    std::string ToString() const;
};

// Carries no parameters: the absent array given here is stored as an empty one. It therefore
// matches a rule whose parameters are absent or empty, and a rule with even one integer is
// refused.
class SEnterSceneConditon final : public SSceneConditionBase {
public:
    SEnterSceneConditon() : SSceneConditionBase(Type::EnterScene, Ints{}) {}
};

class SCountDownEndConditon final : public SSceneConditionBase {
public:
    // The inner braces build an array with the single element timerId, not an array of that
    // length. Matching is exact in length too: timer 5 matches a rule holding {5} but not one
    // holding {5, 0}.
    explicit SCountDownEndConditon(int32_t timerId) : SSceneConditionBase(Type::CountDownEnd, Ints{{timerId}}) {}
    int32_t timerId() const { return GetIntParames(0); }
    std::string GetParamesToString() const override;
};

// Uses the exact match of the base, so the amount is not a minimum: a report of 3 deaths matches a
// rule asking for 3, but not one asking for 2.
class SMonsterDeathConditon final : public SSceneConditionBase {
public:
    SMonsterDeathConditon(int32_t mon, int32_t group, int32_t amount)
        : SSceneConditionBase(Type::MonsterDeath, Ints{{mon, group, amount}}) {}
    int32_t monsterId() const { return GetIntParames(0); }
    int32_t group() const { return GetIntParames(1); }
    int32_t amount() const { return GetIntParames(2); }
    // Overwrites all three slots in place, so the same object can report the next death.
    void ResetData(int32_t mon, int32_t group, int32_t amount);
    std::string GetParamesToString() const override;
};

// Has no slots, so the kind alone decides, provided the rule has no parameters or text either.
class SStageFirstTimeConditon final : public SSceneConditionBase {
public:
    SStageFirstTimeConditon() : SSceneConditionBase(Type::StageFirstTime, Ints{}) {}
};

class SStoryDialogueEndConditon final : public SSceneConditionBase {
public:
    explicit SStoryDialogueEndConditon(int32_t plotId) : SSceneConditionBase(Type::StoryDialogueEnd, Ints{{plotId}}) {}
    int32_t plotId() const { return GetIntParames(0); }
    std::string GetParamesToString() const override;
};

// Both slots must equal the rule's. A counter reported with 4 does not satisfy a rule that asks
// for 3, because no "at least" test is made.
class SCounterNumberConditon final : public SSceneConditionBase {
public:
    SCounterNumberConditon(int32_t id, int32_t numberChange)
        : SSceneConditionBase(Type::CounterNumber, Ints{{id, numberChange}}) {}
    int32_t CounterId() const { return GetIntParames(0); }
    int32_t numberChange() const { return GetIntParames(1); }
    std::string GetParamesToString() const override;
};

// Monster and group must both be equal; a zero in the rule is compared like any other number and
// is no wildcard.
class SMonsterLeaveEndConditon final : public SSceneConditionBase {
public:
    SMonsterLeaveEndConditon(int32_t mon, int32_t group)
        : SSceneConditionBase(Type::MonsterLeaveEnd, Ints{{mon, group}}) {}
    int32_t monsterId() const { return GetIntParames(0); }
    int32_t group() const { return GetIntParames(1); }
    std::string GetParamesToString() const override;
};

// The third slot has two readings: current health in a report, upper limit in a rule. The match is
// therefore one-sided and has to be asked of the report, with the rule passed in.
class SMonsterHPLessConditon final : public SSceneConditionBase {
public:
    SMonsterHPLessConditon(int32_t mon, int32_t group, int32_t hp)
        : SSceneConditionBase(Type::MonsterHPLess, Ints{{mon, group, hp}}) {}
    int32_t monsterId() const { return GetIntParames(0); }
    int32_t group() const { return GetIntParames(1); }
    int32_t hp() const { return GetIntParames(2); }
    // Updates the health of an existing report. The constructor has already made slot 2, so the
    // write takes effect as long as the array is not shortened.
    void hp(int32_t value) { SetIntParames(2, value); }
    // Same monster and group, and the reported health strictly below the rule's threshold.
    bool IsSameCondition(const SSceneConditionBase* condition) const override;
    std::string GetParamesToString() const override;
};

class SGuideEndConditon final : public SSceneConditionBase {
public:
    explicit SGuideEndConditon(int32_t id) : SSceneConditionBase(Type::GuideEnd, Ints{{id}}) {}
    int32_t guideId() const { return GetIntParames(0); }
    std::string GetParamesToString() const override;
};

class SBossComingEndConditon final : public SSceneConditionBase {
public:
    explicit SBossComingEndConditon(int32_t id) : SSceneConditionBase(Type::BossComingEnd, Ints{{id}}) {}
    int32_t bossTimerId() const { return GetIntParames(0); }
    std::string GetParamesToString() const override;
};

// The vocation sits in slot 0 and has no named accessor; the text output reads it by index.
class SPlayerVocationConditon final : public SSceneConditionBase {
public:
    explicit SPlayerVocationConditon(int32_t vocation) : SSceneConditionBase(Type::PlayerVocation, Ints{{vocation}}) {}
    std::string GetParamesToString() const override;
};

class SEnterTriggerConditon final : public SSceneConditionBase {
public:
    // The parameter named type is the trigger type and goes to slot 1. The condition kind is the
    // separate Type::EnterTrigger passed to the base.
    SEnterTriggerConditon(int32_t triggerId, int32_t type, int32_t playerNum)
        : SSceneConditionBase(Type::EnterTrigger, Ints{{triggerId, type, playerNum}}) {}
    int32_t triggerId() const { return GetIntParames(0); }
    int32_t triggerType() const { return GetIntParames(1); }
    int32_t playerNum() const { return GetIntParames(2); }
    std::string GetParamesToString() const override;
};

// The one kind here that reports text. Actor id, state type and state name must all equal the
// rule's, so entering and leaving the same state are different facts.
class SSceneActorStateConditon final : public SSceneConditionBase {
public:
    SSceneActorStateConditon(int32_t logicId, std::string state, EnumActorStateType stateType)
        : SSceneConditionBase(Type::SceneActorState, std::move(state),
                              Ints{{logicId, static_cast<int32_t>(stateType)}}) {}
    int32_t logicId() const { return GetIntParames(0); }
    EnumActorStateType stateType() const { return static_cast<EnumActorStateType>(GetIntParames(1)); }
    // Absent text reads as an empty string, which agrees with how the text comparison treats it.
    std::string state() const { return strParam.value_or(""); }
    std::string GetParamesToString() const override;
};

// A bare signal without parameters, matched by kind against a rule that has none.
class SWindowCombatVisibleConditon final : public SSceneConditionBase {
public:
    SWindowCombatVisibleConditon() : SSceneConditionBase(Type::WindowCombatVisible, Ints{}) {}
};

class SEnterForFirstTimeConditon final : public SSceneConditionBase {
public:
    SEnterForFirstTimeConditon() : SSceneConditionBase(Type::EnterForFirstTime, Ints{}) {}
};

// Slots 1 and 2 are filled only in a rule. In a report minValue() and maxValue() read 0, and the
// match takes the range from the rule instead.
class SRandomInfoConditon final : public SSceneConditionBase {
public:
    // The two zeros hold the places of the range so that the value lands in slot 3, the same order
    // as the RandomID, MinValue, MaxValue, Value row in ConditionRow.
    SRandomInfoConditon(int32_t randomId, int32_t value)
        : SSceneConditionBase(Type::RandomInfo, Ints{{randomId, 0, 0, value}}) {}
    int32_t randomId() const { return GetIntParames(0); }
    int32_t minValue() const { return GetIntParames(1); }
    int32_t maxValue() const { return GetIntParames(2); }
    int32_t value() const { return GetIntParames(3); }
    // Replaces the drawn value while the draw id stays, so one report can be reused.
    void value(int32_t v) { SetIntParames(3, v); }
    // Same draw, and the drawn value within the rule's range, both ends included.
    bool IsSameCondition(const SSceneConditionBase* condition) const override;
    std::string GetParamesToString() const override;
};

// Exact match on monster and group, with no count or damage involved.
class SMonsterAttackConditon final : public SSceneConditionBase {
public:
    SMonsterAttackConditon(int32_t mon, int32_t group) : SSceneConditionBase(Type::MonsterAttack, Ints{{mon, group}}) {}
    int32_t monsterId() const { return GetIntParames(0); }
    int32_t group() const { return GetIntParames(1); }
    std::string GetParamesToString() const override;
};

}  // namespace stage
