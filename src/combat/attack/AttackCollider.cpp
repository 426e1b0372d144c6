/*
 * Keeps one live attack box, its collider shape and a queue of at most ten recorded box states.
 * SetAttackBox and Clear change the live state and record it, UpdateSnapshot makes a recorded
 * state live again, and OnQuitFrame cuts the queue down to its newest entry, which the next frame
 * starts from. Touches are counted per receiver until the box is cleared, while judged hits count
 * towards a target limit that can empty the box. The effect variant also reports hits and scenery
 * touches to its flying effect.
 */
#include "combat/attack/AttackCollider.h"

#include "combat/action/AttackInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/attack/FlyingEffect.h"
#include "combat/creature/Creature.h"
#include "engine/scene/GameObject.h"

namespace combat {

namespace {

void SetNodeActive(engine::Component& c, bool on) {
    if (auto go = c.gameObject(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void AttackCollider::OnCreated() {
    BoxSphereCollider::OnCreated();
    m_cols.clear();
    _Clear();
}

action::StateMachine* AttackCollider::stateMachine() const {
    auto c = creature.get();
    return c ? c->stateMachine().get() : nullptr;
}

action::StateMachineState* AttackCollider::currentState() const {
    auto* m = stateMachine();
    return m ? m->currentState.get() : nullptr;
}

// Resets the live state only: the snapshots and the current snapshot index stay, and nothing is
// recorded. Callers that want the empty state in the queue call CreateSnapShot afterwards.
void AttackCollider::_Clear() {
    m_targetCount = 0;
    m_attackBox = SMI::AttackBox::empty();
    m_hitEff = SMI::Effect::empty();
    m_attackInfo = m_bulletAttackInfo = 0;
    m_forward = true;
    SetNodeActive(*this, false);
    m_cols.clear();
}

void AttackCollider::Clear() {
    _Clear();
    CreateSnapShot();
}

void AttackCollider::SetAttackBox(SMI::AttackBox box, const SMI::Effect& hit, bool forward) {
    _Clear();
    CreateSnapShot();  // the frame's states show the box off between two boxes
    m_forward = forward;
    // The box was passed by value, so scaling leaves the caller's record alone; a size of 12
    // becomes 1.2. Snapshots store the scaled values, which is why this happens here and not in
    // _SetAttackBox, where every restore would shrink the box again.
    box.start = box.start * 0.1;
    box.size = box.size * 0.1;
    _SetAttackBox(box, hit);
    CreateSnapShot();
}

void AttackCollider::_SetAttackBox(const SMI::AttackBox& box, const SMI::Effect& hit) {
    m_attackBox = box;
    m_hitEff = hit;
    m_hitEff.markedHit = true;
    m_attackInfo = box.attackInfo;
    m_bulletAttackInfo = box.bulletAttackInfo;
    SetNodeActive(*this, !box.isEmpty());
    // The node is already off at this point, and the collider keeps its former shape until a box
    // that isn't empty arrives.
    if (box.isEmpty()) return;
    if (box.type == SMI::AttackBox::AttackBoxType::Box) {
        // The record gives a corner, the collider takes a centre. Start x 0.5 with width 2 gives
        // centre 1.5, or -1.5 when facing back. Mirroring the corner before adding half the width
        // would give 0.5 instead.
        core::Vector3_ c = box.start + box.size * 0.5;
        if (!m_forward) c.x(-c.x());
        offset(core::Vector2_(c.x(), c.y()));
        boxSize(core::Vector2_(box.size.x(), box.size.y()));
        // The same collider serves both shapes, so each branch sets the other shape's measure to
        // zero to get rid of what an earlier box left.
        radius(0);
    } else {
        // For a circle the start is already the centre, so no half size is added, and the x size
        // is the radius.
        core::Vector3_ s = box.start;
        if (!m_forward) s.x(-s.x());
        boxSize(core::Vector2_(0, 0));
        sphereOffset(core::Vector2_(s.x(), s.y()));
        radius(box.size.x());
    }
}

namespace {

// Copied member by member into the slot, so its effect's names reuse the slot's buffers.
void Record(AttackCollider::SnapShot& slot, const action::StateMachineInfo::AttackBox& box,
            const action::StateMachineInfo::Effect& hit, bool forward) {
    slot.attackBox = box;
    slot.hit = hit;
    slot.isForward = forward;
}

}  // namespace

void AttackCollider::CreateSnapShot() {
    if (!enableSnapshot()) return;
    // When the queue is full the oldest state is dropped: entries 1 to 9 move down to 0 to 8, the
    // count falls to 9, and the new state goes into slot 9.
    if (m_snapShotCount == MAX_SNAPSHOT_COUNT) {
        for (int32_t i = 1; i < MAX_SNAPSHOT_COUNT; ++i)
            m_snapShots[static_cast<std::size_t>(i - 1)] = m_snapShots[static_cast<std::size_t>(i)];
        --m_snapShotCount;
    }
    Record(m_snapShots[static_cast<std::size_t>(m_snapShotCount++)], m_attackBox, m_hitEff, m_forward);
}

// The index must be in range, which UpdateSnapshot checks. The target count restarts, so the limit
// applies to each restored state by itself, but the touch counts in m_cols carry on.
void AttackCollider::RestoreSnapshot(int32_t idx) {
    const SnapShot& s = m_snapShots[static_cast<std::size_t>(idx)];
    m_forward = s.isForward;
    m_targetCount = 0;
    m_currentSnapshot = idx;
    _SetAttackBox(s.attackBox, s.hit);
}

bool AttackCollider::UpdateSnapshot(int32_t idx) {
    if (idx < 0 || idx >= m_snapShotCount) return false;
    RestoreSnapshot(idx);
    return true;
}

void AttackCollider::OnQuitFrame() {
    if (m_snapShotCount < 2) return;
    // The newest state moves to slot 0, so a box still on at the end of the frame stays in the
    // queue. With four entries, entry 3 becomes entry 0.
    m_snapShots[0] = m_snapShots[static_cast<std::size_t>(m_snapShotCount - 1)];
    m_snapShotCount = 1;
}

void AttackCollider::OnCollisionBegin(Collider_& other) {
    const int32_t id = other.GetInstanceID();
    for (auto& [receiver, count] : m_cols)
        if (receiver == id) {
            ++count;
            return;
        }
    m_cols.emplace_back(id, 1);
}

int32_t AttackCollider::AttackedCount(const Collider_& other) const {
    const int32_t id = other.GetInstanceID();
    for (const auto& [receiver, count] : m_cols)
        if (receiver == id) return count;
    return 0;
}

void AttackCollider::OnRealHitTarget(CreatureHitCollider& target, const action::AttackInfo* a) {
    // The count before this hit decides about the event, so it is raised once after each reset of
    // the count, including the reset on restoring a snapshot.
    const int32_t n = m_targetCount++;
    if (n == 0)
        if (auto owner = creature.get()) owner->DispatchParams("OnCreatureFirstHit", target.creature());
    // A limit below 1 means no limit. With a limit of 2, the first hit makes the count 1 and
    // returns here; the second makes it 2 and goes on to empty the box.
    if (!a || a->targetLimit < 1 || m_targetCount < a->targetLimit) return;
    // The limit is reached: off for the rest of the scan, and empty should this state be restored.
    _Clear();
    if (m_currentSnapshot >= 0 && m_currentSnapshot < m_snapShotCount)
        Record(m_snapShots[static_cast<std::size_t>(m_currentSnapshot)], SMI::AttackBox::empty(), SMI::Effect::empty(),
               true);
}

void CreatureAttackCollider::OnCreated() {
    AttackCollider::OnCreated();
    m_type = AttackColliderTypes::Attack;
    // Without this CreateSnapShot returns at once, and UpdateSnapshot would find no state to
    // restore.
    enableSnapshot(true);
}

void EffectAttackCollider::OnCreated() {
    AttackCollider::OnCreated();
    m_type = AttackColliderTypes::Effect;
    if (auto go = gameObject()) go->SetLayer(kEffectLayer);
}

std::shared_ptr<FlyingEffect> EffectAttackCollider::effect() const { return m_effect.get(); }

void EffectAttackCollider::effect(const std::shared_ptr<FlyingEffect>& v) {
    if (m_effect.Is(v.get())) return;
    m_effect = v;
    // The type changes only for a live effect whose record is loaded and marks a bullet; otherwise
    // it stays as it was.
    if (core::IsLive(v) && v->effectInfo && v->effectInfo->bullet) m_type = AttackColliderTypes::Bullet;
}

void EffectAttackCollider::OnCollisionBegin(Collider_& other) {
    AttackCollider::OnCollisionBegin(other);
    auto go = other.gameObject();
    // Scenery has no hit receiver, so the flying effect is told of the hit with a null target.
    if (go && go->layer() == kSceneryLayer)
        if (auto f = m_effect.get()) f->OnHit(nullptr);
}

void EffectAttackCollider::OnRealHitTarget(CreatureHitCollider& target, const action::AttackInfo* a) {
    // The base runs first, so the hit is counted and the limit applied before the flying effect
    // reacts; the box may already be empty by then.
    AttackCollider::OnRealHitTarget(target, a);
    if (auto f = m_effect.get()) f->OnHit(&target);
}

}  // namespace combat
