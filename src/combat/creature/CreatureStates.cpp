// The creature's side of its action state machine: building it from the move set, the three
// state hooks, the animation that follows the logic state, and the tough states.
#include <algorithm>
#include <climits>

#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/SkillToStateInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureViews.h"
#include "core/Event.h"
#include "core/Logger.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"

namespace combat {

using action::StateMachineParam;
using action::StateMachineState;

// Replaces the state machine with one for the given weapon. A negative ID keeps the current
// weapon. If the record is missing it returns false before anything has changed, so the old
// machine keeps running.
bool Creature::UpdateStateMachine(int32_t weaponID,
                                  const std::optional<std::vector<std::shared_ptr<net::PSkill>>>& skills) {
    if (weaponID < 0) weaponID = m_weaponID;
    std::shared_ptr<action::StateMachineInfo> info;
    std::vector<std::shared_ptr<action::StateMachineInfo>> subs;
    if (isCombat) {
        info = boot::ConfigManager::Get<action::StateMachineInfo>(weaponID);
        if (!info) {
            core::Logger::LogError(
                "Creature::UpdateStateMachine: Invalid weapon ID <b>{0}</b>, creature: <b>[{1}:{2}-{3}]</b>", weaponID,
                m_configID, name, uiName);
            return false;
        }
        m_weaponID = weaponID;
        subs.push_back(boot::ConfigManager::Get<action::StateMachineInfoOff>(1));
        subs.push_back(boot::ConfigManager::Get<action::StateMachineInfoPassive>(info->passiveGroup));
    } else {
        info = boot::ConfigManager::Get<action::StateMachineInfoSimple>(weaponID);
        if (!info) {
            core::Logger::LogError(
                "Creature::UpdateStateMachine: Invalid simple weapon ID <b>{0}</b>, creature: <b>[{1}:{2}-{3}]</b>",
                weaponID, m_configID, name, uiName);
            return false;
        }
        m_weaponID = weaponID;
    }
    UpdateSkills(skills);
    if (m_stateMachine) m_stateMachine->Destroy();
    // m_currentState is a raw pointer to a state of the old machine, so it must be cleared once
    // that machine is destroyed.
    m_currentState = nullptr;
    m_stateMachine = action::StateMachine::Create(info, this, isRobot, subs);
    if (auto a = animator()) {
        // Evaluated once, then stepped only by the render hook.
        if (!a->isInitialized() && a->gameObject() && a->gameObject()->activeInHierarchy()) a->Update(0.0f);
        a->SetEnabled(false);
    }
    // Rebuilt before the hooks are attached, so states entered during the rebuild do not reach the
    // creature. The direct OnEnterState call below then reports the starting state once, with no
    // old state and thus no blend.
    m_stateMachine->Rebuild();
    m_stateMachine->onStateEnded.Add(this, &Creature::OnStateEnded);
    m_stateMachine->onEnterState.Add(this, &Creature::OnEnterState);
    m_stateMachine->onQuitState.Add(this, &Creature::OnQuitState);
    OnEnterState(nullptr, m_stateMachine->currentState.get(), -1.0f);
    auto& m = *m_stateMachine;
    // The new machine has to receive the creature's present values here. Setters such as
    // UpdateGroundState write only on a change, so a value left out could stay wrong for a long
    // time.
    m.SetParam(StateMachineParam::configID, m_configID);
    m.SetParam(StateMachineParam::morph, static_cast<int32_t>(m_morph));
    m.SetParam(StateMachineParam::isDead, isDead);
    m.SetParam(StateMachineParam::realDead, false);
    // The parameter lies 0.0001 above the field, so it must not be read back as the exact rage.
    m.SetParam(StateMachineParam::rage, rage() + 0.0001);
    m.SetParam(StateMachineParam::energy, m_energy);
    m.SetParam(StateMachineParam::energyRate, energyRateL());
    m.SetParam(StateMachineParam::speedRun, speedRun());
    m.SetParam(StateMachineParam::speedAttack, speedAttack());
    m.SetParam(StateMachineParam::weaponItemID, m_weaponItemID);
    m.SetParam(StateMachineParam::offWeaponItemID, m_offWeaponItemID);
    m.SetParam(StateMachineParam::onGround, m_onGround);
    CreatureViews::weaponAnimator(*this);
    return true;
}

bool Creature::HasState(int32_t stateID) const { return m_stateMachine && m_stateMachine->GetState(stateID); }
bool Creature::HasState(const std::string& n) const { return m_stateMachine && m_stateMachine->GetState(n); }
int32_t Creature::GetStateMask(const std::string& n) const {
    return m_stateMachine ? m_stateMachine->GetStateMask(n) : 0;
}
int32_t Creature::GetStateMask(int32_t stateID) const {
    return m_stateMachine ? m_stateMachine->GetStateMask(stateID) : 0;
}

// Returns -1 when the current weapon maps no skill to the state. The same state ID can give
// another level after a weapon change.
int32_t Creature::GetStateLevel(int32_t stateID) const {
    const int32_t skill = action::SkillToStateInfo::GetSkillID(m_weaponID, stateID);
    return skill < 0 ? -1 : GetSkillLevel(skill);
}

// ---- hooks ----

void Creature::OnEnterState(StateMachineState* old, StateMachineState* now, float overrideBlendTime) {
    using action::CombatConfig;
    // Set first, because the calls below read the current state from the creature. A null state
    // only clears the pointer.
    m_currentState = now;
    if (!now) return;
    CreatureViews::stateEntered(*this);
    // Entering an off state spends one bullet.
    if (now->off) bulletCount(m_bulletCount - 1);
    // A non-negative override is used as given. A negative one asks for the configured time, but
    // the blend stays 0 when there is no old state or the state re-enters itself.
    float blend = overrideBlendTime >= 0 ? overrideBlendTime : 0.0f;
    if (old && overrideBlendTime < 0 && old != now) {
        if (old->passive && !now->passive) {
            blend = CombatConfig::sblendFromPassive();
            // Once: a receiver raises it as it clears.
            if (!clearHitInfo(*this)) Raise("OnCreatureHitInfoCleared");
        } else if (now->passive && !old->passive) {
            blend = CombatConfig::sblendToPassive();
        } else if (now->passive && old->passive) {
            blend = CombatConfig::sblendPassive();
        } else {
            // Leaving idle takes precedence over entering it.
            blend = old->isIdle   ? CombatConfig::sblendFromIdle()
                    : now->isIdle ? CombatConfig::sblendToIdle()
                                  : CombatConfig::sblendDefault();
        }
    }
    lastBlendTime = blend;
    // An off state gives 1 even if it is also passive.
    stateFlag = now->off ? 1 : now->passive ? 2 : 0;
    // The creature takes the new state's motion position. Setting pp to the same point keeps
    // UpdateMovement from counting this jump as outside displacement, and motionOrigin restarts
    // from here.
    LogicPosition(now->currentMotionPos);
    pp = position_;
    motionOrigin = position_;
    // The animation clock runs in seconds and starts at the state's logic time, so a state entered
    // at 250 ms starts at 0.25.
    m_fixedAnimationTime = static_cast<float>(now->time() * 0.001);
    PlayEnteredState(*now, blend);
    Raise("OnCreatureEnterState", old, now);
    // A dying or dead, lying body drops its colliders, so it neither blocks nor is stopped by
    // others.
    if (now->isDie || (isDead && now->isLaydown)) UpdateAllColliderState(false);
}

void Creature::OnQuitState(StateMachineState* old, StateMachineState* now, float) {
    Raise("OnCreatureQuitState", old, now);
    // A direction pressed while canMove was false has been stored but not shown. The facing
    // catches up here, unless either state is passive, the next one forbids turning, or there is
    // no next state.
    if (!old || (!old->passive && now && !now->passive && !now->preventTurn())) UpdateDirection();
    RemoveBuff(BuffEffectKinds::EffectTypes::Freez, true);
}

void Creature::OnStateEnded(StateMachineState* state) {
    // Death is complete only when the die state ends, or a laydown state of a creature already
    // dead. A living creature that was knocked down passes through laydown without this.
    if (!state || !(state->isDie || (state->isLaydown && isDead))) return;
    // Parameter and field are set before the events, so listeners already see the creature as
    // really dead.
    if (m_stateMachine) m_stateMachine->SetParam(StateMachineParam::realDead, true);
    realDead = true;
    Raise("OnCreatureDeadAnimationEnd");
    // The killer is held weakly and may be gone by the time the animation ends.
    if (auto killer = lastAttacker.lock(); core::IsLive(killer))
        killer->Raise("OnKillTargetDeadAnimationEnd", shared_from_this());
}

// ---- animation ----

void Creature::OnRenderUpdate(float deltaSeconds) {
    if (!enableUpdate || !m_stateMachine || !m_stateMachine->playable() || !m_currentState) return;
    // In the air a falling state holds its pose, and the animation clock stands still with it.
    if (!m_onGround && m_currentState->falling()) return;
    float d =
        static_cast<float>(static_cast<int32_t>(deltaSeconds * m_currentState->animationSpeed() * 1000.0f)) * 0.001f;
    // The lag is logic time minus animation time, in seconds. It counts as 0 while the state waits
    // to loop.
    const float lag =
        m_currentState->waitToLoop() ? 0.0f : static_cast<float>(m_currentState->time() * 0.001) - m_fixedAnimationTime;
    // Past 0.1 s the step is scaled to close the gap smoothly: at a lag of 0.5 a step of 0.016
    // becomes 0.024, at -0.5 it becomes 0.008.
    if (lag > 0.1f || lag < -0.1f) d = d + d * lag;
    // The clock advances even when there is no animator or the state is laydown, so
    // UpdateAnimatorForce can later find the right pose.
    m_fixedAnimationTime += d;
    if (m_currentState->isLaydown) return;
    if (auto a = animator()) a->Update(d);
}

void Creature::OnRenderUpdate() {
    if (auto b = core::SceneObject::behaviour()) OnRenderUpdate(b->delta());
}

// Presentation only: a state re-entering itself replays from its own point, any other cross-fades in.
void Creature::PlayEnteredState(const StateMachineState& now, float blend) {
    // A laydown state plays nothing of its own, so the body keeps the last pose.
    if (now.isLaydown) return;
    auto node = gameObject();
    auto a = animator();
    if (!a || !a->hasController() || !node || !node->activeInHierarchy()) return;
    if (a->GetCurrentAnimatorStateInfo(0).shortNameHash == now.stateNameHash)
        a->Play(now.stateNameHash, 0, now.normalizedTime());
    else a->CrossFade(now.stateNameHash, blend, 0);
    // The animator is disabled and does not advance by itself; a zero step applies the new state
    // at once.
    a->Update(0.0f);
}

// Skips laydown so the lying pose is not replaced. UpdateAnimatorForce has no such guard.
void Creature::UpdateAnimator() {
    if (m_currentState && !m_currentState->isLaydown) UpdateAnimatorForce();
}

void Creature::UpdateAnimatorForce() {
    // Presentation only: nothing read back from the animator reaches the logic.
    auto a = animator();
    if (!a || !a->hasController() || !a->gameObject() || !a->gameObject()->activeInHierarchy() || !m_currentState)
        return;
    const float length = m_currentState->floatLength();
    // Play expects a fraction of the clip: 1.5 s into a 2 s state gives 0.75. A state without
    // length starts at 0.
    const float t = length > 0.0f ? m_fixedAnimationTime / length : 0.0f;
    a->Play(m_currentState->stateNameHash, 0, t);
    const auto culling = a->cullingMode;
    // Culling could suppress the evaluation of a model that is off screen, so it is lifted for
    // this one update and then restored.
    a->cullingMode = engine::Animator::CullingMode::AlwaysAnimate;
    a->Update(0.0f);
    a->cullingMode = culling;
}

void Creature::OnEnable() {
    if (!m_stateMachine || !m_currentState) return;
    // The render clock may have fallen behind while the object was inactive, so it is reset to the
    // logic time before the pose is applied.
    m_fixedAnimationTime = static_cast<float>(m_currentState->time() * 0.001);
    UpdateAnimator();
}

// ---- tough states ----

int32_t Creature::AddToughState(int32_t level) {
    // Tough and break-tough states count their IDs separately, so an ID is valid only for the
    // matching remove method.
    const int32_t id = ++m_toughID;
    m_toughState.push_back({id, level});
    // Adding a state can only raise the highest level, so the max is enough and UpdateToughState
    // is told to skip the scan.
    m_toughLevel = std::max(m_toughLevel, level);
    UpdateToughState(false);
    return id;
}

namespace {
// Returns false for an unknown ID, which lets the single-ID removers skip the update.
bool RemoveFirst(std::vector<Creature::SpecialState>& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Creature::SpecialState& s) { return s.id == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
// Needed after a removal, since the highest level may have gone: levels 2, 5 and 3 without the 5
// give 3. An empty list returns the caller's default.
int32_t HighestLevel(const std::vector<Creature::SpecialState>& list, int32_t none) {
    if (list.empty()) return none;
    int32_t best = INT32_MIN;
    for (const auto& s : list) best = std::max(best, s.level);
    return best;
}
}  // namespace

void Creature::RemoveToughState(int32_t toughID) {
    if (RemoveFirst(m_toughState, toughID)) UpdateToughState(true);
}

void Creature::RemoveToughState(const std::vector<int32_t>& ids) {
    // Unknown IDs are ignored, and the level is worked out once after the whole batch.
    for (int32_t id : ids) RemoveFirst(m_toughState, id);
    UpdateToughState(true);
}

int32_t Creature::AddBreakToughState(int32_t level) {
    const int32_t id = ++m_breakToughID;
    m_breakToughState.push_back({id, level});
    m_breakToughLevel = std::max(m_breakToughLevel, level);
    return id;
}

void Creature::RemoveBreakToughState(int32_t toughID) {
    if (RemoveFirst(m_breakToughState, toughID)) UpdateBreakToughState(true);
}

void Creature::RemoveBreakToughState(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) RemoveFirst(m_breakToughState, id);
    UpdateBreakToughState(true);
}

void Creature::UpdateToughState(bool updateLevel) {
    m_toughCount = static_cast<int32_t>(m_toughState.size());
    const bool was = tough;
    tough = m_toughCount > 0;
    if (updateLevel) m_toughLevel = HighestLevel(m_toughState, 0);
    // The rim light changes only when the creature becomes tough or stops being so, not with each
    // added state.
    if (tough != was) UpdateRimLight();
}

void Creature::UpdateBreakToughState(bool updateLevel) {
    if (!updateLevel) return;
    // A tough creature with no break-tough state gets INT32_MIN, which ranks below every real
    // level. A creature that is not tough gets 0.
    m_breakToughLevel = tough ? HighestLevel(m_breakToughState, INT32_MIN) : 0;
}

void Creature::ClearToughState() {
    // The ID counters are not reset, so an ID handed out before the clear cannot match a state
    // added afterwards.
    m_toughState.clear();
    m_breakToughState.clear();
    m_toughCount = m_toughLevel = m_breakToughLevel = 0;
}

}  // namespace combat
