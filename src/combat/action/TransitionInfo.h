#pragma once
// A group of transitions between action states, each with its conditions.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/SmallVector.h"

namespace action {

// clang-format off
#define ConditionMode_LIST(X)                                                                                    \
    X(None, 0) X(If, 1) X(IfNot, 2) X(Greater, 3) X(Less, 4) X(Equals, 6) X(NotEqual, 7) X(Contains, 8) X(Except, 9) \
        X(Between, 10) X(NotBetween, 11) X(GEquals, 12) X(LEquals, 13)
// clang-format on
CORE_ENUM(ConditionMode, int32_t, ConditionMode_LIST)

class TransitionInfo : public boot::ConfigItem {
public:
    struct Condition {
        ConditionMode mode = ConditionMode::None;
        std::optional<std::string> param;
        std::optional<std::string> threshold;
        bool isKey = false, isRage = false, isEnergy = false, isEnergyRate = false, isMainItem = false,
             isOffItem = false, isGroup = false;
        int32_t paramType = 0;
        int64_t m_longValue = 0;
        double m_doubleValue = 0;
        bool m_boolValue = false;
        std::optional<core::SmallVector<int64_t>> m_longValues;
        std::optional<core::SmallVector<double>> m_doubleValues;

        int32_t intValue() const { return static_cast<int32_t>(static_cast<uint32_t>(m_longValue)); }
        // Reads the threshold into values by mode, sets the parameter flags and drops (mode None)
        // key and group conditions outside their ranges.
        void Initialize(int32_t group, int32_t transition);
        static int32_t GetConditionKeyMask(const Condition& kc);
        static int64_t GetConditionGroupMask(const Condition& gc);
        // The comparison of the condition's mode in its own type (dv for Double, lv otherwise).
        bool Check(int64_t lv, double dv, bool bv) const;

        // The mode word; with `xml` the attribute text (empty for none and equals).
        std::string GetModeString(bool xml) const;
        static ConditionMode ParseMode(std::string_view m);

        template <class V>
        void Fields(V& v) {
            v("mode", mode);
            v("param", param);
            v("threshold", threshold);
            v("<isKey>", isKey);
            v("<isRage>", isRage);
            v("<isEnergy>", isEnergy);
            v("<isEnergyRate>", isEnergyRate);
            v("<isMainItem>", isMainItem);
            v("<isOffItem>", isOffItem);
            v("<isGroup>", isGroup);
            v("<paramType>", paramType);
            v("m_longValue", m_longValue, core::kFieldPrivate);
            v("m_doubleValue", m_doubleValue, core::kFieldPrivate);
            v("m_boolValue", m_boolValue, core::kFieldPrivate);
            v("m_longValues", m_longValues, core::kFieldPrivate);
            v("m_doubleValues", m_doubleValues, core::kFieldPrivate);
        }
    };

    struct Transition {
        bool valid = true;
        int32_t ID = 0;
        std::string name;
        int32_t priority = 0;
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false, noSelfTransition = false, noExitCondition = false, noDeadCondition = false,
             noFreezCondition = false, preventInputReset = false, preventInputTurn = false, forceKeyCondition = false;
        int32_t forceUIResult = 0;
        float blendTime = 0;
        core::SmallVector<int32_t> requireMainItems;
        core::SmallVector<int32_t> requireOffItems;
        int32_t acceptKeyMask = 0;
        int64_t acceptGroupMask = 0;

        // Checks the state names, orders item conditions first and builds the masks.
        void Initialize(int32_t group);
        const Condition* GetCondition(const std::string& param) const;

        template <class V>
        void Fields(V& v) {
            v("<valid>", valid);
            v("ID", ID);
            v("name", name);
            v("priority", priority);
            v("from", from);
            v("to", to);
            v("conditions", conditions);
            v("hasExitTime", hasExitTime);
            v("noSelfTransition", noSelfTransition);
            v("noExitCondition", noExitCondition);
            v("noDeadCondition", noDeadCondition);
            v("noFreezCondition", noFreezCondition);
            v("preventInputReset", preventInputReset);
            v("preventInputTurn", preventInputTurn);
            v("forceKeyCondition", forceKeyCondition);
            v("forceUIResult", forceUIResult);
            v("blendTime", blendTime);
            v("<requireMainItems>", requireMainItems);
            v("<requireOffItems>", requireOffItems);
            v("<acceptKeyMask>", acceptKeyMask);
            v("<acceptGroupMask>", acceptGroupMask);
        }
    };

    std::vector<Transition> transitions;
    std::map<int32_t, std::vector<Transition>> m_groupedTransitions;  // built by Initialize

    // Groups the transitions: -1 pre-state, 0 any state, else the from state's ID; each list by
    // priority, highest first, equal priorities in row order.
    void Initialize() override;
    // The list under a group key, or null.
    const std::vector<Transition>* GetTransitions(int32_t stateID) const;

    template <class V>
    void Fields(V& v) {
        v("transitions", transitions);
        v("m_groupedTransitions", m_groupedTransitions, core::kFieldPrivate);
        ConfigItem::Fields(v);
    }
};

class TransitionInfos : public boot::ConfigOf<TransitionInfo> {};

}  // namespace action
