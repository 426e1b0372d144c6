/*
 * Binds one transition of a move set to a machine and its target state, then decides on request
 * whether it may be taken. Creation resolves the target by name and turns each condition into a
 * parameter slot plus the rage and energy costs it implies. Check then passes through cheap gates
 * first, the conditions next and the foe search last, stopping at the first refusal. The turn flag
 * is a by-product of the latest Check and holds until the next one starts.
 */
#include "combat/action/StateMachineTransition.h"

#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "core/Logger.h"

namespace action {

std::shared_ptr<StateMachineTransition> StateMachineTransition::Create(StateMachine* stateMachine,
                                                                       const std::shared_ptr<TransitionInfo>& row,
                                                                       const TransitionInfo::Transition* info) {
    if (!stateMachine || !info) return nullptr;
    auto target = stateMachine->GetState(info->to);
    if (!target) {
        core::Logger::LogWarning(
            "StateMachineTransition::Create: Create transition [Weapon:{0}:{1}] failed, target [{2}] state is null.",
            stateMachine->info ? stateMachine->info->ID : 0, info->ID, info->to);
        return nullptr;
    }
    auto t = PoolObject::Create(false);
    t->m_row = row;
    t->m_info = info;
    t->m_stateMachine = stateMachine;
    t->m_target = std::move(target);
    // Initialization reads the row's transition and the machine, so it has to follow the
    // assignments above; without them it returns early with no slots bound.
    t->OnInitialize();
    return t;
}

void StateMachineTransition::OnInitialize() {
    // The loop below writes only the fields its conditions touch, so costs, flags and slots are
    // cleared first; otherwise values from an earlier initialization would remain.
    m_rageCost = 0;
    m_energyCost = 0;
    m_energyRateCost = 0;
    m_hasKeyCondition = m_acceptInverseKey = m_dismissKeyCondition = false;
    m_forceTurn = false;
    // A slot of -1 marks a condition without a parameter, which Check skips.
    m_paramIndex.fill(-1);
    if (!m_info || !m_stateMachine) return;
    m_fromAny = m_info->from.empty() || m_info->from == "any";
    const auto& conds = m_info->conditions;
    for (std::size_t i = 0; i < conds.size() && i < MAX_CONDITION_COUNT; ++i) {
        const auto& c = conds[i];
        if (c.mode == ConditionMode::None) continue;
        m_paramIndex[i] =
            m_stateMachine->AddParam(c.param.value_or(""), static_cast<StateMachineParamTypes>(c.paramType));
        if (c.isRage && c.mode == ConditionMode::Greater) m_rageCost = c.m_doubleValue;
        // Energy is counted in whole units, so "greater than 30" costs 31 while "at least 30"
        // costs 30. If several conditions name the same resource, the last one sets the cost.
        if (c.isEnergy && c.mode == ConditionMode::Greater) m_energyCost = c.intValue() + 1;
        if (c.isEnergy && c.mode == ConditionMode::GEquals) m_energyCost = c.intValue();
        if (c.isEnergyRate && (c.mode == ConditionMode::GEquals || c.mode == ConditionMode::Greater))
            m_energyRateCost = c.m_doubleValue;
        if (c.isKey) m_hasKeyCondition = true;
    }
    m_acceptInverseKey = m_hasKeyCondition && !m_info->preventInputTurn;
    m_dismissKeyCondition = m_hasKeyCondition && !m_info->forceKeyCondition;
    // Zero and negative blend times trade places: -2 becomes 0, 0 becomes -1, and a positive 0.15
    // stays as it is.
    m_blendTime = m_info->blendTime < 0 ? 0.0f : m_info->blendTime == 0 ? -1.0f : m_info->blendTime;
}

void StateMachineTransition::OnDestroy() {
    m_row.reset();
    m_info = nullptr;
    m_stateMachine = nullptr;
    m_target.reset();
}

// The low four bits are the key and bit 0x10 asks for a turn. With 0x13 the condition is tested
// against key 3, and a pass also sets the turn flag, provided the transition accepts inverse keys
// and the target's detail doesn't prevent turning.
bool StateMachineTransition::CheckKeyCondition(const TransitionInfo::Condition& condition, int32_t key) {
    const int32_t v = key & 0xF;
    if (!CheckCondition(condition, v, v, v != 0)) return false;
    if (m_acceptInverseKey && (key & 0x10) != 0 && !(m_target->info && m_target->info->preventTurn)) m_forceTurn = true;
    return true;
}

int32_t StateMachineTransition::Check(const StateMachineState& now) {
    m_forceTurn = false;
    StateMachine& m = *m_stateMachine;
    const StateMachineState& target = *m_target;
    if (target.level() == 0) return FAILED;
    if (m_info->hasExitTime && !now.ended()) return FAILED;
    if (m_info->noSelfTransition && &target == &now) return FAILED;
    if (!m_info->noExitCondition && !m.GetBool(StateMachineParam::exit)) return FAILED;
    if (!m_info->noDeadCondition && m.GetBool(StateMachineParam::isDead)) return FAILED;
    if (!m_info->noFreezCondition && m.freezing()) return FAILED;
    // Key transitions without forceKeyCondition are closed while the current state has its key
    // check switched off.
    if (m_dismissKeyCondition && m.currentState && !m.currentState->checkKeyTransition()) return FAILED;
    // Only a transition with a key condition reports the cooldown; the others simply fail.
    if (target.coolingDown()) return m_hasKeyCondition ? SPELL_COOLING_DOWN : FAILED;

    bool keyPassed = false;
    const auto& conds = m_info->conditions;
    for (std::size_t i = 0; i < conds.size() && i < MAX_CONDITION_COUNT; ++i) {
        const auto& c = conds[i];
        if (c.mode == ConditionMode::None || m_paramIndex[i] < 0) continue;
        const StateMachineParam& p = m.GetParam(m_paramIndex[i]);
        const bool pass = c.isKey ? CheckKeyCondition(c, static_cast<int32_t>(static_cast<uint64_t>(p.longValue())))
                                  : CheckCondition(c, p.longValue(), p.doubleValue(), p.boolValue());
        if (pass) {
            if (c.isKey) keyPassed = true;
            continue;
        }
        // The first failing condition picks the result code, so the order in the row matters:
        // forceUIResult is returned only if a key condition stands earlier and has passed.
        if (!m_hasKeyCondition) return FAILED;
        if (c.isRage && m_rageCost > 0) return NOT_ENOUGH_RAGE;
        if ((c.isEnergy && m_energyCost > 0) || (c.isEnergyRate && m_energyRateCost > 0)) return NOT_ENOUGH_ENERGY;
        return keyPassed && m_info->forceUIResult != 0 ? m_info->forceUIResult : FAILED;
    }

    // The distance is stored in tenths, so 25 searches within 2.5. Zero or less skips the search.
    const double d = (target.info ? target.info->trackDistance : 0) * 0.1;
    if (d > 0) {
        auto self = m.owner();
        if (!self || !self->TrackNearestFoe(d))
            return keyPassed && m_info->forceUIResult != 0 ? m_info->forceUIResult : FAILED;
    }
    return m_info->preventInputReset ? 256 : Passed;
}

}  // namespace action
