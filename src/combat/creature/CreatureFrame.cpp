// The creature's logic frame: input into movement and the key queue, regeneration, the state
// machine's step, movement and ground, buffs and the combo counter. Deterministic: only the
// frame's milliseconds, the battle's input words and the creature's own state.
#include "combat/action/AttackInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "settings/InputKey.h"

namespace combat {

using action::StateMachineParam;

// Runs the frame in a fixed order. Input comes first so the state machine sees this frame's keys,
// and the machine steps before movement so that position follows the new state. A dead creature
// skips regeneration but still steps its machine, movement and buffs.
void Creature::OnUpdate(int32_t diff) {
    UpdateInputActions();
    if (!isDead) {
        const double s = diff * 0.001;
        if (regenHealth() != 0 || regenHealthPercent() != 0) {
            if (regenHealth() != 0) m_regenHealth += s * regenHealth() * (regenHealthMul() + 1);
            if (regenHealthPercent() != 0) m_regenHealth += s * regenHealthPercent() * maxHealth();
            // Health changes by whole points, and the remainder stays in m_regenHealth for later
            // frames. At 5 per second a 16 ms frame adds just 0.08, which would be lost without
            // the accumulator.
            const int32_t n = core::Mathd::ToInt32(m_regenHealth);
            if (n != 0) {
                m_regenHealth -= n;
                health(health() + n);
            }
        }
        double g = 0;
        if (regenRage() != 0) g = s * regenRage() * (regenRageMul() + 1);
        if (regenRagePercent() != 0) g += s * regenRagePercent() * maxRage();
        if (g != 0) rage(rage() + g);
    }
    if (!m_stateMachine) return;
    m_stateMachine->Update(diff);
    // Taken after the machine's step, so UpdateMovement below uses the state just entered. The
    // next frame's moveState still reads this value.
    canMove = m_currentState && (m_currentState->isIdle || m_currentState->isRun);
    UpdateMovement(diff);
    UpdateGroundState();
    UpdateBuffs(diff);
    UpdateComboState(diff);
}

void Creature::UpdateInputActions() {
    if (isDead || m_useAI) return;
    // A team index outside 0 to 39 reads as an empty input word, which also sets the move state to
    // 0.
    const int32_t w = teamIndex >= 0 && teamIndex < 40 ? battleInput(teamIndex) : 0;
    const uint32_t u = static_cast<uint32_t>(w);
    // Bit 30 means left and bit 31 right; left wins when both are set.
    moveState((u >> 30) & 1 ? -1 : (u >> 31) & 1 ? 1 : 0);
    if (m_currentState && m_currentState->acceptInput()) ParseInputKeys(w);
}

void Creature::ParseInputKeys(int32_t inputs) {
    const uint32_t v = static_cast<uint32_t>(inputs) & 0x1FFFFFFFu;
    if (v == 0 || !m_stateMachine) return;
    // The key parameter is a queue of 6-bit slots with the newest key in the lowest one. In a slot
    // the low 4 bits hold the key, 0x10 its reversed sign and 0x20 the held mark.
    uint32_t q = static_cast<uint32_t>(m_stateMachine->GetInt(StateMachineParam::key)) & 0x1FFFFFFFu;
    int32_t i = 0;
    for (; i < 5; ++i) {
        // Stops at the first slot that is empty or holds a held key; that slot can be reused.
        const uint32_t slot = (q >> (6 * i)) & 63u;
        if (slot == 0 || (slot & 0x20) != 0) break;
    }
    if (i == 5) {
        m_stateMachine->SetParam(StateMachineParam::key, static_cast<int64_t>(q));
        return;
    }
    // XOR with its own bits clears the slot, so an earlier held key gives way to this frame's
    // input. With i = 1 there is room for four more keys.
    q ^= ((q >> (6 * i)) & 63u) << (6 * i);
    const int32_t n = 5 - i;
    const int32_t held = (v >> 28) & 1;
    for (int32_t j = 0; j < n; ++j) {
        // With bit 28 set, the first key is the 5 bits from bit 24 up, and the low nibbles follow.
        // Input 0x13000002 gives c = 0x13, which is key 3 with the held mark, then c = 2.
        const uint32_t c =
            held && j == 0 ? (static_cast<uint32_t>(inputs) >> 24) & 0x1Fu : (v >> (4 * (j - held))) & 0xFu;
        if (c == 0) break;
        auto k = settings::InputKeyInfo::GetCachedKeyInfo(static_cast<int32_t>(c & 15u));
        if (!k || !m_stateMachine->AcceptKeyNow(k->value)) continue;
        uint32_t e = static_cast<uint32_t>(k->value < 0 ? -k->value : k->value) & 15u;
        // A key bound to a direction keeps its sign while the creature faces that way and flips it
        // otherwise. Value 3 bound to forward is stored as 3 when facing forward and as 0x13 when
        // facing back.
        const bool same =
            k->bindDirection == 0 || (!m_isForward && k->bindDirection < 0) || (m_isForward && k->bindDirection > 0);
        if ((same && k->value < 0) || (!same && k->value > 0)) e |= 0x10u;
        if ((c & 0x10u) != 0) e |= 0x20u;
        q = e | (q << 6);
    }
    m_stateMachine->SetParam(StateMachineParam::key, static_cast<int64_t>(static_cast<int32_t>(q)));
}

void Creature::useAI(bool value) {
    // Without a state machine the switch is refused and m_useAI stays as it was.
    if (!m_stateMachine || m_useAI == value) return;
    m_useAI = value;
    m_stateMachine->ResetTransitions(value);
    // The team index is remembered only while m_lastTeamIndex is still -1, so repeated switching
    // cannot overwrite it with the monster index.
    if (m_lastTeamIndex == -1) m_lastTeamIndex = teamIndex;
    teamIndex = value ? monsterRoomIndex() : m_lastTeamIndex;
}

void Creature::DispatchAttackEvent(const std::shared_ptr<Creature>& victim,
                                   const std::shared_ptr<action::AttackInfo>& a) {
    ++comboCount;
    // Each attack restarts the full interval, so a combo lasts as long as the gaps between attacks
    // stay shorter than it.
    m_comboBreakCountDown = action::CombatConfig::sdefaultComboInterval();
    Raise("OnCreatureAttack", victim, a);
}

void Creature::UpdateComboState(int32_t diff) {
    // The countdown keeps falling while no combo runs, hence the wrapping add.
    m_comboBreakCountDown = core::Mathd::AddWrapped(m_comboBreakCountDown, -diff);
    if (m_comboBreakCountDown > 0 || comboCount < 1) return;
    // The count is saved and the fields are reset before the event, so a listener reads a cleared
    // combo and the break is raised once.
    const int32_t count = comboCount;
    m_comboBreakCountDown = -1;
    comboCount = 0;
    Raise("OnCreatureComboBreak", count);
}

}  // namespace combat

#include <cstring>

#include "core/ObjectManager.h"

namespace combat {

int32_t Creature::BattleTeamIndex(const core::LogicObject& o) {
    const auto* c = dynamic_cast<const Creature*>(&o);
    return c ? c->teamIndex : -1;
}

int32_t Creature::BattleBulletCount(const core::LogicObject& o) {
    const auto* c = dynamic_cast<const Creature*>(&o);
    return c && c->m_bulletCount > 0 ? c->m_bulletCount : 0;
}

// An object that is not a creature counts as alive.
bool Creature::BattleAlive(const core::LogicObject& o) {
    const auto* c = dynamic_cast<const Creature*>(&o);
    return !c || !c->isDead;
}

namespace {
// Keeps the exact bit pattern, so two states match only if their doubles are identical; a cast
// would drop the fraction.
int64_t Bits(double d) {
    int64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
}  // namespace

// Appends eight values for each creature, in a fixed order that anything comparing two lists
// depends on. Slot 27 is Health. Without a current state its three values are -1, which keeps the
// width the same.
void Creature::AppendLogicState(std::vector<int64_t>& out) {
    core::ObjectManager::Foreach<Creature>([&out](const std::shared_ptr<Creature>& c) {
        out.push_back(c->id());
        out.push_back(Bits(c->position_.x()));
        out.push_back(Bits(c->position_.y()));
        out.push_back(static_cast<int64_t>(c->m_direction));
        out.push_back(Bits(c->m_fields[27]));
        out.push_back(c->m_currentState ? c->m_currentState->ID() : -1);
        out.push_back(c->m_currentState ? c->m_currentState->currentFrame() : -1);
        out.push_back(c->m_currentState ? c->m_currentState->time() : -1);
        return true;
    });
}

}  // namespace combat
