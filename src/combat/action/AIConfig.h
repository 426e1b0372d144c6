#pragma once
// How a computer-controlled creature chooses its actions: target locks by distance and
// strategies by distance band.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/SmallVector.h"

namespace action {

class AIConfig : public boot::ConfigItem {
public:
    struct LockEnermyInfo {
        int32_t distance = 0;
        int32_t lockRate = 0;
        template <class V>
        void Fields(V& v) {
            v("distance", distance);
            v("lockRate", lockRate);
        }
    };

    struct AICondition {
#define AIConditionType_LIST(X) \
    X(HPHigh, 0) X(HPLow, 1) X(CheckAttackState, 2) X(HasBuff, 3) X(Direction, 4) X(MoveState, 5)
        CORE_ENUM_IN_CLASS(AIConditionType, int32_t, AIConditionType_LIST)

        // The name of slot 0 by type; CheckAttackState has a slot without a name.
        static std::string_view SlotName(AIConditionType type) {
            static constexpr std::string_view kNames[] = {"life", "life", "", "buffId", "direction", "moveState"};
            auto i = static_cast<std::size_t>(type);
            return i < std::size(kNames) ? kNames[i] : std::string_view{};
        }

        AIConditionType conditionType = AIConditionType::HPHigh;
        std::optional<core::SmallVector<int32_t>> paramers;
        template <class V>
        void Fields(V& v) {
            v("conditionType", conditionType);
            v("paramers", paramers);
        }
    };

    struct AIBehaviour {
#define AIBehaviourType_LIST(X) X(None, 0) X(CloseTo, 1) X(FarAway, 2) X(ToNextGroup, 3)
        CORE_ENUM_IN_CLASS(AIBehaviourType, int32_t, AIBehaviourType_LIST)

        AIBehaviourType behaviourType = AIBehaviourType::None;
        std::optional<std::string> state;
        std::optional<core::SmallVector<int32_t>> loopDuraction = core::SmallVector<int32_t>{0, 0};
        int32_t group = 0;

        bool IsLoop() const {
            if (!loopDuraction || loopDuraction->size() < 2) return false;
            for (int32_t d : *loopDuraction)
                if (d > 0) return true;
            return false;
        }
        template <class V>
        void Fields(V& v) {
            v("behaviourType", behaviourType);
            v("state", state);
            v("loopDuraction", loopDuraction);
            v("group", group);
        }
    };

    struct SingleAIStratergy {
        std::optional<std::vector<AICondition>> conditions;
        AIBehaviour behaviour;
        uint32_t rate = 0;
        uint32_t order = 0;
        int32_t repeatTimes = -1;  // negative: no limit
        uint32_t minRate = 0, maxRate = 0;
        bool isValidRage(uint32_t value) const { return minRate <= value && value < maxRate; }
        template <class V>
        void Fields(V& v) {
            v("conditions", conditions);
            v("behaviour", behaviour);
            v("rate", rate);
            v("order", order);
            v("repeatTimes", repeatTimes);
            v("<minRate>", minRate);
            v("<maxRate>", maxRate);
        }
    };

    struct AIStratergy {
        int32_t distance = 0;
        int32_t group = 0;
        std::optional<std::vector<SingleAIStratergy>> stratergies;
        uint32_t minOrder = 0, maxOrder = 0;
        bool hasOrderStatergy = false;
        // The first entry of that order, or none.
        const SingleAIStratergy* GetOrderStratergy(uint32_t order) const;
        template <class V>
        void Fields(V& v) {
            v("distance", distance);
            v("group", group);
            v("stratergies", stratergies);
            v("<minOrder>", minOrder);
            v("<maxOrder>", maxOrder);
            v("<hasOrderStatergy>", hasOrderStatergy);
        }
    };

    std::vector<LockEnermyInfo> lockEnermyInfos;
    std::vector<AIStratergy> AIStratergies;
    std::vector<int32_t> distanceKeys;  // derived: the bands' distances, ascending, once each

    static constexpr int32_t kNoDistanceKey = 2147483647;

    // The first rule, in the current order, that reaches `distance`; none when every rule is nearer.
    const LockEnermyInfo* GetLockEnermyInfo(int32_t distance) const;
    // The first band reaching `distance` in `group`, else the first reaching it in any group.
    const AIStratergy* GetAIStratergy(int32_t distance, int32_t group) const;
    const std::vector<SingleAIStratergy>* GetSingleAIStratergies(int32_t distance, int32_t group) const;
    // The smallest key at or beyond `realDis` (compared in single precision); kNoDistanceKey past every band.
    int32_t GetRealDistanceKey(int32_t realDis) const;
    // Sorts the lock rules and bands by distance, keeping rows of equal distance in their stored order.
    void SortByDistance();
    void Initialize() override;

    template <class V>
    void Fields(V& v) {
        v("lockEnermyInfos", lockEnermyInfos);
        v("AIStratergies", AIStratergies);
        ConfigItem::Fields(v);
    }
};

class AIConfigs : public boot::ConfigOf<AIConfig> {};

}  // namespace action
