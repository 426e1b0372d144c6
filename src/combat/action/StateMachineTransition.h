#pragma once
// A transition of a move set bound to one machine and its target state, with the parameter
// slots of its conditions resolved once, so a check only compares numbers. Check answers with a
// result code: Passed 0 (256 when the row keeps the input queue), NOT_ENOUGH_RAGE 1,
// NOT_ENOUGH_ENERGY 2, SPELL_COOLING_DOWN 3, the row's forceUIResult, or FAILED 255.
#include <array>
#include <cstdint>
#include <memory>

#include "combat/action/TransitionInfo.h"
#include "core/PoolObject.h"

namespace action {

class StateMachine;
class StateMachineState;

class StateMachineTransition : public core::PoolObject<StateMachineTransition> {
public:
    static constexpr int32_t MAX_CONDITION_COUNT = 15;
    static constexpr int32_t Passed = 0, NOT_ENOUGH_RAGE = 1, NOT_ENOUGH_ENERGY = 2, SPELL_COOLING_DOWN = 3,
                             FAILED = 255;

    // None (with a warning) when the machine has no state named by the row's `to`.
    static std::shared_ptr<StateMachineTransition> Create(StateMachine* stateMachine,
                                                          const std::shared_ptr<TransitionInfo>& row,
                                                          const TransitionInfo::Transition* info);

    int32_t Check(const StateMachineState& now);
    bool CheckKeyCondition(const TransitionInfo::Condition& condition, int32_t key);
    static bool CheckCondition(const TransitionInfo::Condition& condition, int64_t lv, double dv, bool bv) {
        return condition.Check(lv, dv, bv);
    }

    const TransitionInfo::Transition* info() const { return m_info; }
    const std::shared_ptr<StateMachineState>& target() const { return m_target; }
    bool fromAny() const { return m_fromAny; }
    bool hasKeyCondition() const { return m_hasKeyCondition; }
    bool acceptInverseKey() const { return m_acceptInverseKey; }
    bool forceTurn() const { return m_forceTurn; }
    float blendTime() const { return m_blendTime; }
    double rageCost() const { return m_rageCost; }
    int32_t energyCost() const { return m_energyCost; }
    double energyRateCost() const { return m_energyRateCost; }

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    // Rows are shared records kept by their table; a transition lives no longer than its machine.
    std::shared_ptr<TransitionInfo> m_row;  // keeps m_info's row alive
    const TransitionInfo::Transition* m_info = nullptr;
    StateMachine* m_stateMachine = nullptr;
    std::shared_ptr<StateMachineState> m_target;
    bool m_fromAny = false;
    bool m_forceTurn = false;
    float m_blendTime = 0;
    double m_rageCost = 0;
    int32_t m_energyCost = 0;
    double m_energyRateCost = 0;
    bool m_hasKeyCondition = false, m_acceptInverseKey = false, m_dismissKeyCondition = false;
    std::array<int32_t, MAX_CONDITION_COUNT> m_paramIndex{};
};

}  // namespace action
