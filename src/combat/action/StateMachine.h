#pragma once
// A creature's action state machine: the runtime states built from its move set and sub move
// sets, 50 typed parameter slots (40 fixed, the rest named by transition conditions), and the
// transitions between states. Once per logic frame Update consumes the queued input keys while
// it looks for a transition, counts hit-stop down by the global logic delta and advances the
// current state by the elapsed milliseconds scaled by `speed` (truncated toward zero).
//
//   auto m = StateMachine::Create(info, owner, isAI, {off, passive});
//   m->Rebuild();                      // parameters, states, transitions; enters the default state
//   m->onEnterState.Add(...);          // the owner attaches its hooks, writes its parameters
//   m->Update(diff);                   // each logic frame
//   m->Destroy();                      // back to the pool
//
// Result codes of transition checks: low byte 0 taken, 1..254 a code for the player (entry of text
// table 9200), 255 nothing applies; 256 = taken and the input queue is kept.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "combat/action/StateMachineOwner.h"
#include "combat/action/StateMachineParam.h"
#include "core/Hook.h"
#include "core/Live.h"
#include "core/Multicast.h"
#include "core/PoolObject.h"

namespace action {

class StateMachineState;
class StateMachineTransition;
class TransitionInfo;

class StateMachine : public core::PoolObject<StateMachine> {
public:
    static constexpr int32_t MAX_PARAMS_COUNT = 50;
    static constexpr int32_t PASSIVE_CATCH = 0, PASSIVE_TOUGH = 1, PASSIVE_WEAK = 2;

    // The awake entries whose states include the one of this animator hash (bound by character growth; unbound: none).
    static core::Hook<std::vector<int32_t>(int32_t stateHash)> awakeSkills;

    static std::shared_ptr<StateMachine> Create(const std::shared_ptr<StateMachineInfo>& info, StateMachineOwner* owner,
                                                bool isAI,
                                                const std::vector<std::shared_ptr<StateMachineInfo>>& subStateMachines);

    // ---- building and parameters ----
    void Rebuild();
    // The slot of a named parameter, created when new; -1 when all 50 slots are taken.
    int32_t AddParam(const std::string& name, StateMachineParamTypes paramType);
    const StateMachineParam& GetParam(int32_t index) const;
    void SetParam(int32_t index, int32_t value, bool modify = false) {
        SetParam(index, static_cast<int64_t>(value), modify);
    }
    void SetParam(int32_t index, int64_t value, bool modify = false);
    void SetParam(int32_t index, double value);
    void SetParam(int32_t index, bool value);
    int32_t GetInt(int32_t index) const { return static_cast<int32_t>(static_cast<uint64_t>(GetLong(index))); }
    int64_t GetLong(int32_t index) const { return GetParam(index).longValue(); }
    double GetDouble(int32_t index) const { return GetParam(index).doubleValue(); }
    bool GetBool(int32_t index) const { return GetParam(index).boolValue(); }

    void CreateStates();
    bool CreateState(std::shared_ptr<StateMachineInfo::StateDetail> s, const std::shared_ptr<StateMachineInfo>& parent);
    void CreateTransitions();
    void ResetTransitions(bool ai);
    void AddSubStateMachine(const std::shared_ptr<StateMachineInfo>& subInfo);
    void RemoveSubStateMachine(int32_t hash, int32_t ID);

    // ---- running ----
    void Update(int32_t diff);
    bool UpdateTransitions();
    int32_t CheckTransition();
    int32_t CheckTransitionFrom(const std::vector<std::shared_ptr<StateMachineTransition>>& list);
    int32_t CheckTransition(const std::vector<std::shared_ptr<StateMachineTransition>>& list);
    int32_t CheckTransition(StateMachineTransition& trans);
    bool CheckLateTransition();

    bool TranslateTo(const std::shared_ptr<StateMachineState>& state, int32_t type, bool checkCooldown,
                     float blendTime);
    bool TranslateTo(const std::string& name, bool checkCooldown);
    bool TranslateToID(int32_t id, bool checkCooldown);
    bool TranslateTo(int32_t index, bool checkCooldown);

    void Pending(int32_t duration, bool nextState, bool preventShake);
    bool AcceptKeyNow(int32_t key) const;
    const StateMachineInfo::Effect& GetHitEffect(int32_t itemID) const;

    std::shared_ptr<StateMachineState> GetState(const std::string& name) const;
    std::shared_ptr<StateMachineState> GetState(int32_t ID) const;
    int32_t GetStateMask(const std::string& name) const;
    int32_t GetStateMask(int32_t ID) const;
    int32_t GetStateIndex(const std::string& name) const;

    // ---- properties ----
    bool playable() const { return m_playable; }
    bool freezing() const { return m_freezing; }
    void freezing(bool v) { m_freezing = v; }
    int32_t freezCount() const { return m_freezCount; }
    void freezCount(int32_t value);
    bool pending() const { return m_pending; }
    void pending(bool value);
    int32_t pendingTime() const { return m_pendingTime; }
    bool preventShake() const { return m_preventShake; }
    int32_t passiveMask() const { return m_passiveMask; }
    void passiveMask(int32_t value);
    std::shared_ptr<StateMachineOwner> passiveSource() const { return m_passiveSource.get(); }
    void passiveSource(const std::shared_ptr<StateMachineOwner>& value);

    double speed = 1.0;
    int32_t transtionGroupId = 0;
    std::shared_ptr<StateMachineInfo> info;
    std::vector<std::shared_ptr<StateMachineInfo>> subStateMachines;
    std::vector<std::shared_ptr<StateMachineState>> states;
    std::vector<std::shared_ptr<StateMachineTransition>> preStateTransitions;
    std::vector<std::shared_ptr<StateMachineTransition>> anyStateTransitions;
    std::shared_ptr<StateMachineState> currentState;
    StateMachineOwner* creature() const { return m_creature; }
    const std::shared_ptr<StateMachineState>& laydown() const { return m_laydown; }

    core::Multicast<StateMachineState*, StateMachineState*, float> onEnterState;
    core::Multicast<StateMachineState*, StateMachineState*, float> onQuitState;
    core::Multicast<StateMachineState*> onStateEnded;
    core::Multicast<> onRebuild;

    // The machine's creature as a shared reference (null when it is gone).
    std::shared_ptr<StateMachineOwner> owner() const;

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    void UpdatePlayable();
    // The transition groups in use: the machine's own, then each sub move set's normal group.
    std::vector<std::shared_ptr<TransitionInfo>> Groups() const;
    void RegisterKeys(const StateMachineTransition& t);
    static std::shared_ptr<StateMachineOwner> FindCreature(int32_t id);

    bool m_freezing = false;
    bool m_playable = true;
    int32_t m_freezCount = 0;
    bool m_pending = false;
    int32_t m_pendingTime = 0;
    int32_t m_nextPendingTime = 0;
    int32_t m_passiveMask = 0;
    // The refusal last told to the player and the queued key it refused; cleared when a check passes.
    int32_t m_toldCode = 0, m_toldKey = 0;
    bool m_preventShake = false;
    StateMachineOwner* m_creature = nullptr;
    std::shared_ptr<StateMachineState> m_laydown;
    core::Ref<StateMachineOwner> m_passiveSource;
    std::array<StateMachineParam, MAX_PARAMS_COUNT> m_parameters{};
    int32_t m_cachedParamIndex = 0;
    std::map<std::string, int32_t> m_cachedParams;
    std::map<int32_t, int32_t> m_passiveHash;
    std::map<int32_t, int32_t> m_globalKeys;
};

}  // namespace action
