#pragma once
// A buff row: its triggers, effects, grow values by level and description text. Prepared once
// at load (state names resolved, formulas parsed); the buff runtime applies buffs.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "combat/creature/BuffEffectKinds.h"
#include "combat/expression/Expression.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/SmallVector.h"

namespace expression {
class DataHandler;
}

namespace combat {

class BuffInfo : public boot::ConfigItem {
public:
    static constexpr int32_t MAX_BUFF_EFFECT_COUNT = 5;
    static constexpr int32_t MAX_EFFECT_PARAM_COUNT = 6;
    static constexpr int32_t MAX_TRIGGER_PARAM_COUNT = 7;

#define BuffApplyTypes_LIST(X) X(Additive, 0) X(Override, 1) X(Discard, 2) X(OverrideEx, 3)
    CORE_ENUM_IN_CLASS(ApplyTypes, int32_t, BuffApplyTypes_LIST)

    using EffectTypes = BuffEffectKinds::EffectTypes;
    using EffectFlags = BuffEffectKinds::EffectFlags;

// clang-format off
#define BuffTriggerTypes_LIST(X)                                                                                    \
    X(Normal, 0) X(StartFight, 1) X(Dead, 2) X(TakeDamage, 3) X(Attacked, 4) X(Shooted, 5) X(CritHurted, 6)          \
    X(Health, 7) X(TargetHealth, 8) X(Rage, 9) X(TargetRage, 10) X(Field, 11) X(TargetField, 12) X(TotalDamage, 13)  \
    X(ElementDamage, 14) X(FirstHit, 15) X(FollowEffectEnd, 16) X(Kill, 17) X(Combo, 18) X(ComboBreak, 19)           \
    X(PercentDamage, 20) X(UseSkill, 21) X(DealDamage, 22) X(Attack, 23) X(Crit, 24) X(DamageOverFlow, 25)           \
    X(EnterState, 26) X(Count, 27)
    // clang-format on
    CORE_ENUM_IN_CLASS(BuffTriggerTypes, int32_t, BuffTriggerTypes_LIST)

#define BuffParamTriggerTypes_LIST(X) X(None, 0) X(TakeDamage, 1)
    CORE_ENUM_IN_CLASS(ParamTriggerTypes, int32_t, BuffParamTriggerTypes_LIST)

    struct Grow {
        int32_t level = 0;
        double value = 0;
        std::string showValue;

        // showValue, or the value's decimal text.
        std::string ToString() const;
        // The entry with the highest level in 1..rLevel (the first on equal levels) into `entry`;
        // false when there are no entries. No qualifying entry leaves `entry` as it was.
        static bool FindGrow(const std::vector<Grow>& entries, int32_t rLevel, Grow& entry);
        static bool FindGrow(const std::optional<std::vector<Grow>>& entries, int32_t rLevel, Grow& entry) {
            return entries && FindGrow(*entries, rLevel, entry);
        }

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
        T GetValue() const { return IsDefault() ? defaultValue : Convert(currentGrow.value); }
        T value() const { return GetValue(); }
        void ClearGrow() { currentGrow = Grow{}; }
        // The value at a level without touching the selection.
        T ValueAt(const std::vector<Grow>& entries, int32_t rLevel) const {
            DefaultGrow copy(defaultValue);
            Grow::FindGrow(entries, rLevel, copy.currentGrow);
            return copy.GetValue();
        }
        std::string ShowString() const;
        template <class V>
        void Fields(V& v) {
            v("defaultValue", defaultValue);
            v("currentGrow", currentGrow);
        }

    private:
        bool IsDefault() const;
        static T Convert(double value);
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
        // showValue, or the value's decimal text.
        std::string ToString() const;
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
        std::optional<std::vector<ExpressionVariable>> variables;
        std::string body;
        expression::ExpressionPtr Inst;

        bool IsValid() const { return Inst != nullptr; }
        // Parses body into Inst. A text that does not parse logs its error once and leaves no tree.
        void Instance();
        // The tree's truth; true with no formula, false with none that parses, without a handler
        // or when evaluation fails.
        bool IsTrue(expression::DataHandler* handler);
        // The tree's value; 0 without a tree or handler, or when evaluation fails.
        double GetValue(expression::DataHandler* handler);
        // One variable per name, the one of the highest level up to rLevel, in first-seen order;
        // none when the row has no variables.
        std::optional<std::vector<ExpressionVariable>> GetVariables(int32_t rLevel) const;
        ExpressionVariable GetVariable(const std::string& name, int32_t rLevel) const;
        // The body was given but does not parse.
        bool failed() const { return m_failed; }

        template <class V>
        void Fields(V& v) {
            v("variables", variables);
            v("body", body);
            v("Inst", Inst);
        }

    private:
        bool m_tried = false, m_failed = false;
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

    class BuffEffect {
    public:
        EffectTypes type = EffectTypes::Unknow;
        EffectFlags flag = EffectFlags::Unknow;
        bool ignoreTrigger = false, keyEffect = false, waitKeyEffect = false;
        std::shared_ptr<EffectParamTrigger> paramTrigger;
        DefaultGrowInt interval{0};
        DefaultGrowInt applyCount{0};
        std::optional<core::SmallVector<double>> paramss;
        std::optional<std::vector<std::string>> sparamss;
        std::optional<std::vector<Grow>> intervalGrow, applyCountGrow, coefficientGrow;
        double conditionCoefficient = 0;
        ExpressionInfo expression;
        bool isEmpty = false, specialTrigger = false;
        double param0 = 0, param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0;

        // A shared row of type 0 with six zero parameters, marked empty.
        static const std::shared_ptr<BuffEffect>& empty();
        // Brings type, flag and parameters into their ranges, resolves state names through the
        // state tables and parses the formula.
        void Initialize();
        // Only the ranges and parameter copies (the XML writer normalises a copy with it).
        void Normalize();
        // Text parameter i, or "" outside the array.
        std::string GetString(int32_t i) const;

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
        BuffTriggerTypes type = BuffTriggerTypes::Normal;
        double chance = 0;
        std::optional<core::SmallVector<double>> paramss;
        std::optional<std::vector<std::string>> sparamss;
        int32_t triggerCount = 0, followTriggerCount = 0;
        bool listenSource = false, useExpression = false;
        ExpressionInfo expression;
        bool isNormal = false;
        double param0 = 0, param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0, param6 = 0;

        // A shared row of type 0 with seven zero parameters, marked Normal.
        static const std::shared_ptr<BuffTrigger>& normal();
        // Brings type, chance, counts and parameters into their normal form and parses the formula.
        void Initialize();
        void Normalize();
        std::string GetString(int32_t i) const;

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

    int32_t textID = 0;
    std::string icon;
    DefaultGrowInt duration;
    DefaultGrowInt delay;
    int32_t priority = 0;
    ApplyTypes applyType = ApplyTypes::Additive;
    bool removeOnDead = false, dependSource = false, petEffect = false;
    std::shared_ptr<BuffTrigger> trigger, parameTrigger, destoryTrigger;
    std::vector<std::shared_ptr<BuffEffect>> buffEffects;
    std::vector<action::StateMachineInfo::Effect> effects, endEffects, stepEffects;
    std::vector<action::StateMachineInfo::FollowTargetEffect> followEffects;
    std::vector<Grow> durations, delays;
    std::vector<std::string> runeIcons;
    std::string name, desc;
    bool resetFields = false;

    void Initialize() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<BuffInfo>(*this); }

    // Selects the duration and delay growth of a level. The selection is state of the shared
    // record; the buff runtime reads DurationAt / DelayAt instead.
    BuffInfo& CalcLevel(int32_t rLevel);
    int32_t DurationAt(int32_t rLevel) const { return duration.ValueAt(durations, rLevel); }
    int32_t DelayAt(int32_t rLevel) const { return delay.ValueAt(delays, rLevel); }
    // The description at a level, built once per level.
    std::string BuffDesc(int32_t rLevel);
    // The asset names of `effects`, then of `endEffects`.
    std::vector<std::string>& GetAllAssets(std::vector<std::string>& list) const;
    // The trigger, or the shared Normal row when the record has none.
    const BuffTrigger& triggerRow() const { return trigger ? *trigger : *BuffTrigger::normal(); }

    template <class V>
    void Fields(V& v) {
        v("textID", textID);
        v("icon", icon);
        v("duration", duration);
        v("delay", delay);
        v("priority", priority);
        v("applyType", applyType);
        v("removeOnDead", removeOnDead);
        v("dependSource", dependSource);
        v("petEffect", petEffect);
        v("trigger", trigger);
        v("parameTrigger", parameTrigger);
        v("destoryTrigger", destoryTrigger);
        v("buffEffects", buffEffects);
        v("effects", effects);
        v("endEffects", endEffects);
        v("stepEffects", stepEffects);
        v("followEffects", followEffects);
        v("durations", durations);
        v("delays", delays);
        v("runeIcons", runeIcons);
        v("<name>", name);
        v("<desc>", desc);
        v("<resetFields>", resetFields);
        ConfigItem::Fields(v);
    }

private:
    std::map<int32_t, std::string> m_cachedDesc;
};

class BuffInfos : public boot::ConfigOf<BuffInfo> {};

// An item that grants a buff while the player holds it (the labyrinth stages read it).
class PropToBuffInfo : public boot::ConfigItem {
public:
    std::string description;
    int32_t propId = 0;
    int32_t buffId = 0;
    std::string effect;

    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<PropToBuffInfo>(*this); }
    template <class V>
    void Fields(V& v) {
        v("description", description);
        v("propId", propId);
        v("buffId", buffId);
        v("effect", effect);
        ConfigItem::Fields(v);
    }
};

class PropToBuffInfos : public boot::ConfigOf<PropToBuffInfo> {};

}  // namespace combat
