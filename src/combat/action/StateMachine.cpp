/*
 * Runs a creature's action states: it builds them with their transitions from the move sets, then
 * picks and performs the switches between them. Rebuild fills the parameter slots, creates states
 * and then transitions, and enters the first state, so it has to run after Create and before
 * Update. Each Update checks transitions first, then counts hit-stop down and advances the current
 * state. The parameter slots are the shared ground: queued keys, forced passive states and freeze
 * flags are written there and read back by the checks. A switch made after Rebuild passes through
 * the main TranslateTo, which quits the old state, enters the new one and notifies listeners in a
 * fixed order.
 */
#include "combat/action/StateMachine.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/action/SkillToStateInfo.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/action/StateMachineTransition.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/TransitionInfo.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"

namespace action {

core::Hook<std::vector<int32_t>(int32_t stateHash)> StateMachine::awakeSkills{"StateMachine::awakeSkills"};

using P = StateMachineParam;

namespace {

struct FixedParam {
    const char* name;
    StateMachineParamTypes type;
};
// Name and type come from the same macro entry. The order of entries matters, since Rebuild hands
// out slots in this order.
constexpr FixedParam kFixedParams[] = {
#define STATE_MACHINE_PARAM_ENTRY(n, t) {#n, StateMachineParamTypes::t},
    STATE_MACHINE_FIXED_PARAMS(STATE_MACHINE_PARAM_ENTRY)
#undef STATE_MACHINE_PARAM_ENTRY
};

// Returned by reference for slots out of range, so it has to be a static that outlives the call.
const StateMachineParam& EmptyParam() {
    static const StateMachineParam p;
    return p;
}

}  // namespace

std::shared_ptr<StateMachine> StateMachine::Create(const std::shared_ptr<StateMachineInfo>& info,
                                                   StateMachineOwner* creature, bool isAI,
                                                   const std::vector<std::shared_ptr<StateMachineInfo>>& subs) {
    // The fields are filled before OnInitialize is called by hand, because that call replaces a
    // null info with the shared empty one. Null sub sets are dropped here, which lets later loops
    // use each entry unchecked. No state exists until Rebuild.
    auto m = PoolObject::Create(false);
    m->info = info;
    m->m_creature = creature;
    m->transtionGroupId = info ? (isAI ? info->aiTransitionGroup : info->transitionGroup) : 0;
    m->subStateMachines.clear();
    for (const auto& s : subs)
        if (s) m->subStateMachines.push_back(s);
    m->OnInitialize();
    return m;
}

std::shared_ptr<StateMachineOwner> StateMachine::owner() const {
    // The creature is held as a raw pointer and dereferenced here, so it must stay valid until
    // OnDestroy clears it.
    if (!m_creature) return nullptr;
    auto self = std::static_pointer_cast<StateMachineOwner>(m_creature->shared_from_this());
    return core::IsLive(self) ? self : nullptr;
}

// Pooled machines are reused, so values left by the previous use are reset here. m_playable starts
// true to agree with a zero freeze count and no hit-stop; UpdatePlayable then reports only real
// changes. Parameter slots are not touched, as Rebuild resets them through AddParam.
void StateMachine::OnInitialize() {
    speed = 1.0;
    m_preventShake = false;
    m_pending = false;
    m_playable = true;
    m_freezCount = 0;
    m_passiveSource.reset();
    m_pendingTime = m_nextPendingTime = 0;
    m_passiveMask = 0;
    m_freezing = false;
    m_toldCode = m_toldKey = 0;
    if (!info) info = StateMachineInfo::empty();
}

void StateMachine::OnDestroy() {
    for (auto& s : states)
        if (s) s->Destroy();
    for (auto& t : anyStateTransitions)
        if (t) t->Destroy();
    for (auto& t : preStateTransitions)
        if (t) t->Destroy();
    for (auto& p : m_parameters) p.Clear();
    states.clear();
    preStateTransitions.clear();
    anyStateTransitions.clear();
    subStateMachines.clear();
    m_passiveHash.clear();
    m_laydown.reset();
    // Released before passiveSource(nullptr) below, so that setter finds no current state to
    // notify during teardown.
    currentState.reset();
    passiveSource(nullptr);
    passiveMask(0);
    m_creature = nullptr;
    info.reset();
    onEnterState.Clear();
    onQuitState.Clear();
    onStateEnded.Clear();
    onRebuild.Clear();
}

// ---- building ----

void StateMachine::Rebuild() {
    // Slots are handed out again from 0, and the fixed names must come first: the code addresses
    // them by constants such as P::key, not by name. Every slot registered here loses its old
    // value.
    m_cachedParamIndex = 0;
    m_cachedParams.clear();
    for (const auto& p : kFixedParams) AddParam(p.name, p.type);
    CreateStates();
    // Needs the finished state list, because each state collects its own transitions at the end of
    // CreateTransitions.
    CreateTransitions();
    if (states.empty()) return;
    currentState = states.front();
    // Entered directly instead of through TranslateTo: there is no state to quit, so onQuitState
    // stays silent, onEnterState gets a null old state, and hit-stop is left as it was.
    currentState->Enter();
    onEnterState.Invoke(nullptr, currentState.get(), -1.0f);
    onRebuild.Invoke();
}

int32_t StateMachine::AddParam(const std::string& name, StateMachineParamTypes paramType) {
    auto it = m_cachedParams.find(name);
    // A known name keeps its slot, type and value; the type passed in is ignored.
    if (it != m_cachedParams.end()) return it->second;
    if (m_cachedParamIndex >= MAX_PARAMS_COUNT) {
        core::Logger::LogError("StateMachine::AddParam: Too many parameters, [{0}] ignored.", name);
        return -1;
    }
    // With the 40 fixed names in slots 0 to 39, the first name added by a condition gets slot 40
    // and the last possible one slot 49.
    const int32_t slot = m_cachedParamIndex++;
    m_cachedParams.emplace(name, slot);
    m_parameters[slot].name = name;
    m_parameters[slot].Reset(paramType, 0, 0, false);
    return slot;
}

const StateMachineParam& StateMachine::GetParam(int32_t index) const {
    // An index outside the slots, such as the -1 from a full AddParam, reads as an empty
    // parameter, and the setters ignore it.
    return index >= 0 && index < MAX_PARAMS_COUNT ? m_parameters[index] : EmptyParam();
}

void StateMachine::SetParam(int32_t index, int64_t value, bool modify) {
    if (index < 0 || index >= MAX_PARAMS_COUNT) return;
    auto& p = m_parameters[index];
    // A relative change wraps round the 64-bit range.
    p.Set(modify ? static_cast<int64_t>(static_cast<uint64_t>(p.longValue()) + static_cast<uint64_t>(value)) : value);
}

void StateMachine::SetParam(int32_t index, double value) {
    if (index >= 0 && index < MAX_PARAMS_COUNT) m_parameters[index].Set(value);
}

void StateMachine::SetParam(int32_t index, bool value) {
    if (index >= 0 && index < MAX_PARAMS_COUNT) m_parameters[index].Set(value);
}

// The machine's own states go in first, so states.front() is its default state, followed by those
// of the sub sets in list order. The passive map stores positions in this list, which is why both
// are cleared together and states are only appended.
void StateMachine::CreateStates() {
    for (auto& s : states)
        if (s) s->Destroy();
    states.clear();
    m_passiveHash.clear();
    m_laydown.reset();
    if (info)
        for (const auto& s : info->states) CreateState(s, info);
    std::shared_ptr<StateMachineInfo> passiveSet;
    for (const auto& sub : subStateMachines) {
        for (const auto& s : sub->states) CreateState(s, sub);
        // Only the first passive sub set is remembered, as the home for a generated laydown state.
        if (!passiveSet && sub->kind() == StateMachineInfo::Kind::Passive) passiveSet = sub;
    }
    m_laydown = GetState(StateMachineState::STATE_LAYDOWN);
    if (!m_laydown) {
        // When no move set brings a laydown state, a default one is made for the passive set, or
        // for the machine's own info if there is no passive set.
        const auto& owner = passiveSet ? passiveSet : info;
        if (owner) {
            CreateState(StateMachineInfo::GetDefaultLaydownState(owner->kind(), owner->ID), owner);
            m_laydown = GetState(StateMachineState::STATE_LAYDOWN);
        }
    }
    // Keeps the list non-empty, so Rebuild still has a state to enter when the move sets yield
    // none.
    if (states.empty())
        states.push_back(StateMachineState::Create(this, info, StateMachineInfo::emptyState(), nullptr));
}

// Adds one runtime state, after applying overrides that depend on the creature. A state that
// belongs to a skill of the held weapon takes that skill's level override; a state without a skill
// may collect overrides from awake skills; without a creature the detail is used as it stands.
// Returns false and adds nothing if the detail is null or invalid.
bool StateMachine::CreateState(std::shared_ptr<StateMachineInfo::StateDetail> s,
                               const std::shared_ptr<StateMachineInfo>& parent) {
    if (!s || !s->valid) return false;
    const combat::SkilLEntry* skill = nullptr;
    const int32_t weapon = m_creature ? m_creature->weaponID() : 0;
    const int32_t skillID = SkillToStateInfo::GetSkillID(weapon, s->ID);
    if (skillID < 0 && m_creature && info) {
        // Awake skills that name this state add their overrides of the creature's level onto it.
        std::vector<std::shared_ptr<StateMachineInfo::StateDetail>> collected;
        for (int32_t id : awakeSkills(s->hash)) {
            const int32_t level = m_creature->GetSkillLevel(id);
            // A negative level skips this skill's override.
            if (level < 0) continue;
            if (auto o = StateOverrideInfo::GetOriginOverrideState(*info, *s, level, true))
                collected.push_back(std::move(o));
        }
        if (!collected.empty()) s = StateOverrideInfo::StateOverride::Combin(s, collected);
    } else if (skillID >= 0 && m_creature) {
        skill = m_creature->GetSkillEntry(skillID);
        if (skill && skill->Level >= 0 && info) s = StateOverrideInfo::GetOverrideState(*info, s, skill->Level, true);
    }
    // Checked a second time because an override may have replaced the detail.
    if (!s || !s->valid) return false;
    auto state = StateMachineState::Create(this, parent, s, skill);
    states.push_back(state);
    // Maps the id to the position just appended: the third state is stored as 2. CheckTransition
    // uses this to resolve a forced passive state.
    if (state->passive) m_passiveHash[state->ID()] = static_cast<int32_t>(states.size() - 1);
    return true;
}

// The order sets priority: CreateTransitions appends in group order and the checks take the first
// transition that passes. Group ids without a table entry are left out.
std::vector<std::shared_ptr<TransitionInfo>> StateMachine::Groups() const {
    std::vector<std::shared_ptr<TransitionInfo>> groups;
    if (auto g = boot::ConfigManager::Get<TransitionInfo>(transtionGroupId)) groups.push_back(g);
    for (const auto& sub : subStateMachines)
        if (auto g = boot::ConfigManager::Get<TransitionInfo>(sub->transitionGroup)) groups.push_back(g);
    return groups;
}

// Records which keys the transitions shared by all states accept, for AcceptKeyNow. Entry 0 stands
// for any group, so bit 0 of the group mask is not read: a mask of 6 adds the keys to groups 1 and
// 2.
void StateMachine::RegisterKeys(const StateMachineTransition& t) {
    const int32_t m = t.info()->acceptKeyMask;
    if (m == 0) return;
    const uint64_t groups = static_cast<uint64_t>(t.info()->acceptGroupMask);
    if (groups == 0) {
        m_globalKeys[0] |= m;
        return;
    }
    for (int32_t g = 1; g < 64; ++g)
        if ((groups >> g) & 1) m_globalKeys[g] |= m;
}

void StateMachine::CreateTransitions() {
    for (auto& t : anyStateTransitions)
        if (t) t->Destroy();
    for (auto& t : preStateTransitions)
        if (t) t->Destroy();
    anyStateTransitions.clear();
    preStateTransitions.clear();
    m_globalKeys.clear();
    const auto groups = Groups();
    for (const auto& g : groups) {
        // Key -1 holds the transitions checked before everything else, key 0 those checked from
        // any state. Only these two lists register global keys; the rest is gathered by each state
        // from the same groups.
        for (int32_t key : {-1, 0}) {
            const auto* list = g->GetTransitions(key);
            if (!list) continue;
            auto& into = key < 0 ? preStateTransitions : anyStateTransitions;
            for (const auto& row : *list)
                if (auto t = StateMachineTransition::Create(this, g, &row)) {
                    RegisterKeys(*t);
                    into.push_back(std::move(t));
                }
        }
    }
    for (auto& s : states) s->UpdateTransitions(groups);
}

void StateMachine::ResetTransitions(bool ai) {
    if (!info) return;
    transtionGroupId = ai ? info->aiTransitionGroup : info->transitionGroup;
    const std::string who = m_creature ? m_creature->name : std::string("null");
    if (transtionGroupId == 0) {
        core::Logger::LogWarning("creature : {0} switch {1} state failed,ai transition group is 0", who,
                                 ai ? "ai" : "normal");
        // The transitions already built stay in force.
        return;
    }
    core::Logger::LogInfo("creature : {0} switch {1} state success,ai transition group is {2}", who,
                          ai ? "ai" : "normal", transtionGroupId);
    // Only transitions are rebuilt; the states, the current state and the parameter values carry
    // on.
    CreateTransitions();
}

void StateMachine::AddSubStateMachine(const std::shared_ptr<StateMachineInfo>& subInfo) {
    if (!subInfo) return;
    // A set with the same hash and ID is replaced and moves to the end of the list. The full
    // Rebuild then resets the parameters and enters the default state again, so owners must write
    // their parameters anew; onRebuild tells them when.
    auto it = std::find_if(subStateMachines.begin(), subStateMachines.end(),
                           [&](const auto& s) { return s->hash() == subInfo->hash() && s->ID == subInfo->ID; });
    if (it != subStateMachines.end()) subStateMachines.erase(it);
    subStateMachines.push_back(subInfo);
    Rebuild();
}

void StateMachine::RemoveSubStateMachine(int32_t hash, int32_t ID) {
    auto it = std::find_if(subStateMachines.begin(), subStateMachines.end(),
                           [&](const auto& s) { return s->hash() == hash && s->ID == ID; });
    if (it != subStateMachines.end()) subStateMachines.erase(it);
    // Runs even when nothing matched, with the same reset of parameters and current state.
    Rebuild();
}

// ---- running ----

void StateMachine::Update(int32_t diff) {
    // At speed 0.5 a frame of 33 ms advances the state by 16 ms.
    const int32_t step = speed == 1.0 ? diff : core::Mathd::ToInt32(diff * speed);
    // Comes before the state update, so a state entered in this frame also receives this frame's
    // step.
    UpdateTransitions();
    if (m_pending) {
        // Uses the global delta instead of the scaled step, so `speed` does not stretch or shorten
        // hit-stop.
        m_pendingTime -= core::ObjectManager::globalDeltaTime;
        if (m_pendingTime <= 0) pending(false);
    }
    if (currentState) currentState->Update(step);
}

bool StateMachine::UpdateTransitions() {
    // The queue packs up to five keys of 6 bits each into 30 bits, with the lowest 6 bits tried
    // first. For 323 = 3 + (5 << 6), the checks first see 323; if nothing passes, the shift leaves
    // 5 and they run again. An empty queue still gets one pass, so transitions that need no key
    // are checked too.
    const int32_t saved = GetInt(P::key) & 0x3FFFFFFF;
    int32_t cur = saved;
    int32_t best = StateMachineTransition::FAILED;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t r = CheckTransition();
        if ((r & 0xFF) == 0) {
            if ((cur & 0x20) != 0) SetParam(P::key, static_cast<int64_t>(cur & 0x3F));
            best = r;
            break;
        }
        best = r;
        if ((cur >> 6) == 0) break;
        cur >>= 6;
        SetParam(P::key, static_cast<int64_t>(cur));
    }
    if ((best & 0xFF) != 0) {
        const int32_t code = best & 0xFF;
        // A refused key stays queued and is checked again every frame: the player is told once per refusal. The
        // memory only gates this notice, so the fight goes the same on every client.
        if (code >= 1 && code <= 254 && m_creature && (code != m_toldCode || saved != m_toldKey)) {
            m_toldCode = code;
            m_toldKey = saved;
            m_creature->DispatchEvent("OnCreatureBattleUIInfo", core::Event_::Pop(code, 0), true);
        }
        // With no key queued the memory is dropped, so the same key queued later reports its
        // refusal again.
        if (saved == 0) m_toldCode = m_toldKey = 0;
        // The loop shifted the parameter while trying keys; the whole queue is put back for the
        // next frame. Only now, with no regular transition taken, may the state loop, lie down or
        // return to default.
        SetParam(P::key, static_cast<int64_t>(saved));
        return CheckLateTransition();
    }
    m_toldCode = m_toldKey = 0;
    // Result 256 has 1 in its second byte and restores the full queue, undoing the shifts and the
    // trim above.
    if (((best >> 8) & 0xFF) == 1) SetParam(P::key, static_cast<int64_t>(saved));
    return true;
}

std::shared_ptr<StateMachineOwner> StateMachine::FindCreature(int32_t id) {
    // Id 0 means no creature, so the search is skipped.
    if (id == 0) return nullptr;
    return core::ObjectManager::FindObjectOf<StateMachineOwner>(
        [id](const std::shared_ptr<StateMachineOwner>& c) { return static_cast<int32_t>(c->id()) == id; });
}

// One pass in falling priority: the pre-state list, a forced passive state, the any-state list,
// then the current state's own transitions. The first one taken ends the pass.
int32_t StateMachine::CheckTransition() {
    int32_t r = CheckTransitionFrom(preStateTransitions);
    if ((r & 0xFF) == 0) {
        passiveMask(0);
        passiveSource(FindCreature(GetInt(P::hited)));
        return r;
    }
    int32_t best = (r & 0xFF) >= 1 && (r & 0xFF) <= 254 ? r : StateMachineTransition::FAILED;
    // The low 32 bits hold the state id, the next 16 the source creature's id and the top 16 the
    // passive mask. 0x0001000700000064 means state 100, source 7 and mask 1, which is the
    // PASSIVE_CATCH bit.
    const int64_t fp = GetLong(P::forcePassive);
    if (fp != 0) {
        const int32_t stateID = static_cast<int32_t>(static_cast<uint64_t>(fp) & 0xFFFFFFFFu);
        auto it = m_passiveHash.find(stateID);
        if (it != m_passiveHash.end() && it->second < static_cast<int32_t>(states.size())) {
            // Mask and source are set before the switch, so the entered state and its listeners
            // already see them, while the source setter still addresses the outgoing state.
            passiveMask(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(fp) >> 48)));
            passiveSource(FindCreature(static_cast<int32_t>((static_cast<uint64_t>(fp) >> 32) & 0xFFFF)));
            TranslateTo(states[it->second], 0, false, -1.0f);
            return 0;
        }
        // The id names no passive state of this machine, so the request is dropped and the
        // ordinary checks go on.
        SetParam(P::forcePassive, static_cast<int64_t>(0));
    }
    const int32_t a = CheckTransition(anyStateTransitions);
    if ((a & 0xFF) == 0) return a;
    int32_t o = StateMachineTransition::FAILED;
    if (currentState) {
        o = CheckTransition(currentState->transitions());
        if ((o & 0xFF) == 0) return o;
    }
    auto isCode = [](int32_t v) { return (v & 0xFF) >= 1 && (v & 0xFF) <= 254; };
    // If nothing was taken, one refusal code is reported: the current state's first, then the
    // any-state list's, then the pre-state list's.
    return isCode(o) ? o : isCode(a) ? a : best;
}

// Like the plain list check, but a transition tied to a source state is skipped unless the current
// state has that name.
int32_t StateMachine::CheckTransitionFrom(const std::vector<std::shared_ptr<StateMachineTransition>>& list) {
    int32_t best = StateMachineTransition::FAILED;
    for (std::size_t i = 0; i < list.size(); ++i) {
        StateMachineTransition& t = *list[i];
        if (!t.fromAny() && (!currentState || t.info()->from != currentState->name)) continue;
        const int32_t r = CheckTransition(t);
        if ((r & 0xFF) == 0) return r;
        if ((r & 0xFF) >= 1 && (r & 0xFF) <= 254) best = r;
    }
    return best;
}

int32_t StateMachine::CheckTransition(const std::vector<std::shared_ptr<StateMachineTransition>>& list) {
    int32_t best = StateMachineTransition::FAILED;
    // By index: a taken transition may rebuild nothing, but listeners may switch states.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int32_t r = CheckTransition(*list[i]);
        if ((r & 0xFF) == 0) return r;
        // A refusal does not end the search, and the last code found is kept: results 255, 12, 255
        // return 12.
        if ((r & 0xFF) >= 1 && (r & 0xFF) <= 254) best = r;
    }
    return best;
}

// Checks one transition and, if it passes, pays its costs and performs the switch. Returns the
// check's result unchanged, including the second byte that UpdateTransitions reads.
int32_t StateMachine::CheckTransition(StateMachineTransition& trans) {
    if (!currentState) return StateMachineTransition::FAILED;
    const int32_t r = trans.Check(*currentState);
    if ((r & 0xFF) != 0) return r;
    auto target = trans.target();  // kept: the lists may change under the listeners
    if (m_creature) {
        // Costs are taken before the switch, so listeners see the reduced values. The rate cost is
        // a share of maximum energy, truncated: 0.25 of 210 takes 52.
        m_creature->rage(m_creature->rage() - trans.rageCost());
        if (trans.energyCost() > 0) m_creature->energy(m_creature->energy() - trans.energyCost());
        if (trans.energyRateCost() > 0)
            m_creature->energy(m_creature->energy() -
                               core::Mathd::ToInt32(m_creature->maxEnergy() * trans.energyRateCost()));
    }
    if (trans.forceTurn()) {
        // The flag is up only while this switch runs and is lowered right after it, so it cannot
        // affect a later entry into the same state.
        target->preventNextTurn = true;
        if (m_creature) m_creature->TurnBack();
    }
    TranslateTo(target, 0, false, trans.blendTime());
    target->preventNextTurn = false;
    return r;
}

bool StateMachine::TranslateTo(const std::shared_ptr<StateMachineState>& state, int32_t, bool checkCooldown,
                               float blendTime) {
    if (!state) return false;
    if (checkCooldown && state->coolingDown()) return false;
    // The shared copy keeps the old state alive for both notifications. onQuitState fires while
    // currentState is still the old state, onEnterState once it is the new one; listeners may rely
    // on that. Switching to the same state is allowed and quits and enters it again.
    auto old = currentState;
    if (old) old->Quit();
    onQuitState.Invoke(old.get(), state.get(), blendTime);
    currentState = state;
    state->Enter();
    onEnterState.Invoke(old.get(), state.get(), blendTime);
    // Read after Enter and the listeners, so a hit-stop they request for the next state already
    // applies to this one. Without such a request the switch ends any running hit-stop.
    if (m_nextPendingTime >= 1) {
        m_pendingTime = m_nextPendingTime;
        m_nextPendingTime = 0;
        pending(true);
    } else {
        pending(false);
    }
    return true;
}

bool StateMachine::TranslateTo(const std::string& name, bool checkCooldown) {
    auto s = GetState(name);
    return s && TranslateTo(s, 0, checkCooldown, -1.0f);
}

// Takes a state's ID, unlike TranslateTo with an integer, which takes a position in the list.
bool StateMachine::TranslateToID(int32_t id, bool checkCooldown) {
    auto s = GetState(id);
    return s && TranslateTo(s, 0, checkCooldown, -1.0f);
}

bool StateMachine::TranslateTo(int32_t index, bool checkCooldown) {
    // An index outside the list is refused rather than followed.
    if (index < 0 || index >= static_cast<int32_t>(states.size())) return false;
    return TranslateTo(states[index], 0, checkCooldown, -1.0f);
}

// Follow-ups of a state that has run its course, tried in order: loop, laydown, default. Returns
// false when the state waits for none of them or its target is absent.
bool StateMachine::CheckLateTransition() {
    if (!currentState) return false;
    if (currentState->waitToLoop()) {
        // TranslateTo takes its target by reference and reassigns currentState, so a separate copy
        // is passed.
        auto s = currentState;
        return TranslateTo(s, 0, false, -1.0f);
    }
    if (currentState->waitToLayDown() && m_laydown) return TranslateTo(m_laydown, 0, false, -1.0f);
    if (currentState->waitToDefault() && !states.empty()) return TranslateTo(states.front(), 0, false, -1.0f);
    return false;
}

// ---- hit-stop, freeze and playability ----

void StateMachine::Pending(int32_t duration, bool nextState, bool preventShake) {
    m_preventShake = preventShake;
    if (nextState) {
        // Only stored: the next switch starts it, and a hit-stop already running is not changed.
        m_nextPendingTime = duration;
        return;
    }
    m_pendingTime = duration;
    pending(true);
}

void StateMachine::pending(bool value) {
    m_pending = value;
    if (!value) m_pendingTime = 0;
    // The shake shows only for a passive current state during hit-stop. TranslateTo calls this
    // after changing currentState, so the new state decides.
    if (m_creature) m_creature->HitShake(!m_preventShake && currentState && currentState->passive && m_pending);
    UpdatePlayable();
}

void StateMachine::freezCount(int32_t value) {
    // The count stops at 0, and the parameter and event follow only a change of the flag: going 0,
    // 2, 1, 0 reports frozen at 2 and released at the final 0.
    m_freezCount = std::max(value, 0);
    const bool was = m_freezing;
    m_freezing = value > 0;
    if (was != m_freezing) {
        SetParam(P::freezing, m_freezing);
        if (m_creature) m_creature->DispatchEvent("OnCreatureFreezState", core::Event_::Pop(m_freezing), true);
    }
    UpdatePlayable();
}

void StateMachine::UpdatePlayable() {
    // Freeze and hit-stop both block playing, so when one ends during the other nothing is
    // reported until both are over.
    const bool p = m_freezCount <= 0 && !m_pending;
    if (p == m_playable) return;
    m_playable = p;
    if (m_creature) m_creature->DispatchEvent("OnCreatureStatePlayable", core::Event_::Pop(p), true);
}

void StateMachine::passiveMask(int32_t value) {
    m_passiveMask = value;
    // Mirrors the catch bit into a parameter, where it can be read like any other slot.
    SetParam(P::passiveCatchState, (value & (1 << PASSIVE_CATCH)) != 0);
}

void StateMachine::passiveSource(const std::shared_ptr<StateMachineOwner>& value) {
    if (!m_passiveSource.Is(value.get()) || (!value && m_passiveSource.get())) {
        // The state is given the old source, so this has to happen before the reference is
        // replaced below.
        if (currentState) currentState->ClearSourcePassive(m_passiveSource.get());
    }
    m_passiveSource = core::Ref<StateMachineOwner>(value);
}

// Tells whether a key could be used now, from the key masks alone; the transitions themselves are
// not checked. A negative key counts as its positive value. Key 3 needs bit 3, so a mask of 8
// stored under group 2 accepts it while bit 2 of groupMask is set.
bool StateMachine::AcceptKeyNow(int32_t key) const {
    const int32_t k = key < 0 ? -key : key;
    if (k < 1 || k > 13 || !currentState || !currentState->acceptInput()) return false;
    const uint32_t g = static_cast<uint32_t>(GetInt(P::groupMask));
    for (const auto& [group, mask] : m_globalKeys)
        if ((group == 0 || ((g >> (group % 32)) & 1)) && ((static_cast<uint32_t>(mask) >> k) & 1)) return true;
    return currentState->AcceptKey(k);
}

const StateMachineInfo::Effect& StateMachine::GetHitEffect(int32_t itemID) const {
    // A negative itemID asks for the weapon in the parameter slot. An exact match wins at once, an
    // entry with itemID 0 serves as fallback, and without either the shared empty effect is
    // returned.
    const int32_t wanted = itemID >= 0 ? itemID : GetInt(P::weaponItemID);
    const StateMachineInfo::Effect* fallback = nullptr;
    if (info)
        for (const auto& e : info->hitEffects) {
            if (e.itemID == wanted) return e;
            if (e.itemID == 0) fallback = &e;
        }
    return fallback ? *fallback : StateMachineInfo::Effect::empty();
}

std::shared_ptr<StateMachineState> StateMachine::GetState(const std::string& name) const {
    // The first match wins, so the machine's own states are found before those of the sub sets.
    for (const auto& s : states)
        if (s->name == name) return s;
    return nullptr;
}

std::shared_ptr<StateMachineState> StateMachine::GetState(int32_t ID) const {
    for (const auto& s : states)
        if (s->ID() == ID) return s;
    return nullptr;
}

int32_t StateMachine::GetStateMask(const std::string& name) const {
    auto s = GetState(name);
    // An unknown state gives 0, the same as a state in no group.
    return s && s->info ? s->info->groupMask : 0;
}

int32_t StateMachine::GetStateMask(int32_t ID) const {
    auto s = GetState(ID);
    return s && s->info ? s->info->groupMask : 0;
}

// The position fits TranslateTo with an index, but holds only until the states are created again.
int32_t StateMachine::GetStateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i]->name == name) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace action
