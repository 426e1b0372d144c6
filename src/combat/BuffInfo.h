/*
 * Describes a buff row as nested plain structs, each of which passes its members to a visitor
 * through a Fields template. The visitor decides what happens to a member; the structs only fix
 * the names and the order. Visiting computes nothing: the flags and param fields of effects and
 * triggers are worked out by their Initialize methods, which have to run after the raw members are
 * filled and before anyone relies on the derived ones.
 */
#pragma once
// A buff row: its triggers, effects and grow values. Data and normalisation only; the
// combat simulation applies buffs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace combat {

// The compiled form of a formula of the expression language (built by the combat code).
class ExpressionInst {
public:
    // Virtual so that a derived formula deleted through this base runs its own destructor.
    virtual ~ExpressionInst() = default;
};

// Triggers and effects are held by shared pointer, so copying a BuffInfo copies the pointers, not
// the objects. Running Initialize on an effect reached through one copy therefore changes what the
// other copy sees.
class BuffInfo : public boot::ConfigItem {
public:
// The numbers matter beyond this list: BuffEffect::Initialize accepts 0 to 30 and picks out 7 to
// 12 and 18 by number for specialTrigger. Adding or renumbering an entry means adjusting those
// limits as well, with Count kept one past the last real type.
#define BuffEffectTypes_LIST(X)                                                                                   \
    X(Unknow, 0) X(ModifyAttribute, 1) X(Invincible, 2) X(Tough, 3) X(Revive, 4) X(Dispel, 5) X(AddBuff, 6)        \
    X(Shield, 7) X(ReflectDamage, 8) X(NightWatch, 9) X(Steady, 10) X(ImmuneDeath, 11) X(Berserker, 12) X(Heal, 13) \
    X(Rage, 14) X(ForceState, 15) X(Freez, 16) X(ClearAttackBox, 17) X(ShieldForBurst, 18) X(ResetPetSkill, 19)     \
    X(BreakTough, 20) X(SetDuration, 21) X(SlowClock, 22) X(HawkEye, 23) X(Mark, 24) X(MaskColor, 25)               \
    X(SwitchMorph, 26) X(DarkScreen, 27) X(SwitchMorphModel, 28) X(DamageTargetLimit, 29)                           \
    X(DamageForTargetProperty, 30) X(Count, 31)
    CORE_ENUM_IN_CLASS(EffectTypes, int32_t, BuffEffectTypes_LIST)

#define BuffEffectFlags_LIST(X) X(Unknow, 0) X(Damage, 1) X(Heal, 2) X(Flame, 3) X(Poisoning, 4) X(Count, 5)
    CORE_ENUM_IN_CLASS(EffectFlags, int32_t, BuffEffectFlags_LIST)

#define BuffTriggerTypes_LIST(X)                                                                                    \
    X(Normal, 0) X(StartFight, 1) X(Dead, 2) X(TakeDamage, 3) X(Attacked, 4) X(Shooted, 5) X(CritHurted, 6)          \
    X(Health, 7) X(TargetHealth, 8) X(Rage, 9) X(TargetRage, 10) X(Field, 11) X(TargetField, 12) X(TotalDamage, 13)  \
    X(ElementDamage, 14) X(FirstHit, 15) X(FollowEffectEnd, 16) X(Kill, 17) X(Combo, 18) X(ComboBreak, 19)           \
    X(PercentDamage, 20) X(UseSkill, 21) X(DealDamage, 22) X(Attack, 23) X(Crit, 24) X(DamageOverFlow, 25)           \
    X(EnterState, 26) X(Count, 27)
    CORE_ENUM_IN_CLASS(BuffTriggerTypes, int32_t, BuffTriggerTypes_LIST)

#define BuffParamTriggerTypes_LIST(X) X(None, 0) X(TakeDamage, 1)
    CORE_ENUM_IN_CLASS(ParamTriggerTypes, int32_t, BuffParamTriggerTypes_LIST)

    struct Grow {
        int32_t level = 0;
        double value = 0;
        std::string showValue;
        template <class V>
        void Fields(V& v) {
            v("level", level);
            v("value", value);
            v("showValue", showValue);
        }
    };

    // A value with a default and the grow entry in force; the entry wins when it is non-zero.
    template <class T>
    struct DefaultGrow {
        T defaultValue{};
        Grow currentGrow;
        DefaultGrow() = default;
        explicit DefaultGrow(T value) : defaultValue(value) {}
        // A grow value of 0 reads as no entry, so growth can never bring a non-zero default down
        // to 0. With a default of 500, an entry of 750 gives 750 and an entry of 0 gives 500. The
        // integer form drops the fraction in the cast: 2.9 gives 2.
        T value() const { return currentGrow.value == 0 ? defaultValue : static_cast<T>(currentGrow.value); }
        template <class V>
        void Fields(V& v) {
            v("defaultValue", defaultValue);
            v("currentGrow", currentGrow);
        }
    };
    using DefaultGrowInt = DefaultGrow<int32_t>;
    using DefaultGrowDouble = DefaultGrow<double>;

    class ParamsGrow {
    public:
        std::vector<Grow> Datas;
        template <class V>
        void Fields(V& v) {
            v("Datas", Datas);
        }
    };

    struct ExpressionVariable {
        static constexpr bool kAutoAttribute = true;
        std::string name;
        int32_t level = 0;
        double value = 0;
        std::string showValue;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("level", level);
            v("value", value);
            v("showValue", showValue);
        }
    };

    struct ExpressionInfo {
        static constexpr bool kAutoAttribute = true;
        // An absent list and an empty list are different states, so test for presence before
        // reading.
        std::optional<std::vector<ExpressionVariable>> variables;
        std::string body;
        // Null until other code sets it. Copies of this struct share the same compiled object.
        std::shared_ptr<ExpressionInst> Inst;
        template <class V>
        void Fields(V& v) {
            v("variables", variables);
            v("body", body);
            v("Inst", Inst);
        }
    };

    class EffectParamTrigger {
    public:
        ParamTriggerTypes type = ParamTriggerTypes::None;
        bool listenSource = false;
        double param0 = 0, param1 = 0, param2 = 0, param3 = 0, param4 = 0;
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("listenSource", listenSource);
            v("param0", param0);
            v("param1", param1);
            v("param2", param2);
            v("param3", param3);
            v("param4", param4);
        }
    };

    // An effect starts as type Unknow with isEmpty still false, because the flag is only worked
    // out in Initialize. Reading isEmpty before that call takes a blank effect for a real one.
    class BuffEffect {
    public:
        EffectTypes type = EffectTypes::Unknow;
        EffectFlags flag = EffectFlags::Unknow;
        bool ignoreTrigger = false, keyEffect = false, waitKeyEffect = false;
        // Null unless the effect has been given one.
        std::shared_ptr<EffectParamTrigger> paramTrigger;
        DefaultGrowInt interval{0};
        DefaultGrowInt applyCount{0};
        // May be absent or short until Initialize, which guarantees at least six slots. A longer
        // list keeps its extra slots, but those are reachable only here and not through the param
        // fields.
        std::optional<std::vector<double>> paramss;
        std::optional<std::vector<std::string>> sparamss;
        // Initialize creates an empty coefficientGrow when there is none, but leaves the other two
        // as they are, so intervalGrow and applyCountGrow still have to be tested for presence.
        std::optional<std::vector<Grow>> intervalGrow, applyCountGrow, coefficientGrow;
        double conditionCoefficient = 0;
        ExpressionInfo expression;
        bool isEmpty = false, specialTrigger = false;
        // Copies of the first six paramss slots, taken by Initialize; writing to one side
        // afterwards does not change the other.
        double param0 = 0, param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0;

        // Brings type, flag and parameters into their ranges (state names stay as read
        // until the state table resolves them).
        void Initialize();

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("flag", flag);
            v("ignoreTrigger", ignoreTrigger);
            v("keyEffect", keyEffect);
            v("waitKeyEffect", waitKeyEffect);
            v("paramTrigger", paramTrigger);
            v("interval", interval);
            v("applyCount", applyCount);
            v("paramss", paramss);
            v("sparamss", sparamss);
            v("intervalGrow", intervalGrow);
            v("applyCountGrow", applyCountGrow);
            v("coefficientGrow", coefficientGrow);
            v("conditionCoefficient", conditionCoefficient);
            v("expression", expression);
            // Derived members are visited as well, under bracketed names. Whatever a visitor
            // writes into them is replaced by the next Initialize.
            v("<isEmpty>", isEmpty);
            v("<specialTrigger>", specialTrigger);
            v("<param0>", param0);
            v("<param1>", param1);
            v("<param2>", param2);
            v("<param3>", param3);
            v("<param4>", param4);
            v("<param5>", param5);
        }
    };

    class BuffTrigger {
    public:
        // Normal is both the starting value and the fallback for a number outside 0 to 26. A bad
        // trigger type therefore ends up as a plain trigger with isNormal set, whereas a bad
        // effect type ends up marked empty.
        BuffTriggerTypes type = BuffTriggerTypes::Normal;
        double chance = 0;
        // One slot more than an effect has: Initialize pads this list to seven.
        std::optional<std::vector<double>> paramss;
        std::optional<std::vector<std::string>> sparamss;
        int32_t triggerCount = 0, followTriggerCount = 0;
        bool listenSource = false, useExpression = false;
        ExpressionInfo expression;
        bool isNormal = false;
        // param6 is not always the stored seventh value: for ElementDamage it is slot 3 times
        // 0.001, and the list's own slot 6 is overwritten with the same number.
        double param0 = 0, param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0, param6 = 0;

        // Brings type, chance, counts and parameters into their normal form.
        void Initialize();

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("chance", chance);
            v("paramss", paramss);
            v("sparamss", sparamss);
            v("triggerCount", triggerCount);
            v("followTriggerCount", followTriggerCount);
            v("listenSource", listenSource);
            v("useExpression", useExpression);
            v("expression", expression);
            v("<isNormal>", isNormal);
            v("<param0>", param0);
            v("<param1>", param1);
            v("<param2>", param2);
            v("<param3>", param3);
            v("<param4>", param4);
            v("<param5>", param5);
            v("<param6>", param6);
        }
    };

    DefaultGrowInt duration;
    DefaultGrowInt delay;
    // Each may be null, so test before use; the type says nothing about which of the three roles a
    // trigger plays.
    std::shared_ptr<BuffTrigger> trigger, parameTrigger, destoryTrigger;
    std::vector<std::shared_ptr<BuffEffect>> buffEffects;

    template <class V>
    void Fields(V& v) {
        v("duration", duration);
        v("delay", delay);
        v("trigger", trigger);
        v("parameTrigger", parameTrigger);
        v("destoryTrigger", destoryTrigger);
        v("buffEffects", buffEffects);
        // The base's fields come last, so a visitor that depends on order meets the buff's own
        // members first.
        ConfigItem::Fields(v);
    }
};

class BuffInfos : public boot::ConfigOf<BuffInfo> {};

}  // namespace combat
