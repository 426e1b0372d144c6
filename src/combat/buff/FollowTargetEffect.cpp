/*
 * Launches a buff's flying effect and moves it in logic space until it reaches its target or its
 * buff ends. Play checks the request and picks the node, Create fills in the object, and
 * InitTrigger decides whether it chases at once, steps aside first or waits for a release. Each
 * update then runs Step while firstStep is set and Chase afterwards. OnDestroy reports the release
 * value to listeners, and PoolReset returns every field to its default for the next use.
 */
#include "combat/buff/FollowTargetEffect.h"

#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "core/Logger.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/ParticleSystem.h"
#include "util/SceneTree.h"

namespace combat {

core::Hook<void(FollowTargetEffect&)> FollowTargetEffect::ready{"FollowTargetEffect::ready"};

// Each read while the creature exists refreshes `last`, so once it is gone the flight goes on
// towards the place it was last read at.
core::Vector3_ FollowTargetEffect::TargetTransform::LogicPosition() const {
    if (auto c = creature.get()) last = c->LogicPosition();
    return last;
}

std::shared_ptr<FollowTargetEffect> FollowTargetEffect::Play(const SMI::FollowTargetEffect& effInfo,
                                                             const std::shared_ptr<Buff>& sourceBuff,
                                                             const std::shared_ptr<Creature>& target,
                                                             const std::shared_ptr<Creature>& initNode,
                                                             const std::shared_ptr<Creature>& source) {
    if (effInfo.isEmpty()) return nullptr;
    std::shared_ptr<engine::Transform> node;
    // A node can only be found for a live initNode, so the node test below also guards the use of
    // initNode in the Create call.
    if (core::IsLive(initNode)) {
        if (effInfo.spawnAt.empty()) {
            node = initNode->transform();
        } else if (auto root = initNode->morphRootNode()) {
            node = util::SceneTreeFunctions::FindChild(root, effInfo.spawnAt, true);
        }
    }
    if (!node || !core::IsLive(target)) {
        core::Logger::LogWarning(Creature::kNoBindNode, effInfo.effect, effInfo.spawnAt);
        return nullptr;
    }
    return Create(effInfo, node, target, initNode->LogicPosition(), source, sourceBuff);
}

std::shared_ptr<FollowTargetEffect> FollowTargetEffect::Create(const SMI::FollowTargetEffect& effInfo,
                                                               const std::shared_ptr<engine::Transform>& node,
                                                               const std::shared_ptr<Creature>& target,
                                                               const core::Vector3_& position,
                                                               const std::shared_ptr<Creature>& source,
                                                               const std::shared_ptr<Buff>& sourceBuff) {
    const view::SlantingThrowData& data = effInfo.motionData;
    const core::Vector3_ spawn = position + data.offset;
    // The node lends only its rotation; the place comes from the logic position. The effect's own
    // rotation is multiplied on the right, so it turns within the node's frame.
    const engine::Quaternion base = node ? node->rotation() : engine::Quaternion::identity();
    const engine::Vector3 euler = (base * engine::Quaternion::Euler(effInfo.rotation)).eulerAngles();
    auto f =
        core::SceneObject::Create<FollowTargetEffect>(effInfo.effect, effInfo.effect, spawn.ToEngine(), euler, true);
    if (!f) return nullptr;
    f->enableUpdate = true;
    // A source that is already gone is dropped here, which leaves the effect uninverted and
    // without a combo listener.
    const auto owner = core::IsLive(source) ? source : nullptr;
    f->m_source = owner;
    f->m_time = 0;
    f->offset = data.offset;
    f->m_target.creature = target;
    // Seeds the fallback place, so a target that vanishes before the first read still has a
    // position to fly to.
    f->m_target.last = target ? target->LogicPosition() : spawn;
    f->m_sourceBuff = sourceBuff;
    f->triggerType = effInfo.triggerType;
    f->localScale(effInfo.scale);
    f->velocity = data.velocity;
    f->acceleration = data.acceleration;
    f->position_ = spawn;
    f->randomPosition = spawn;
    f->m_motionData = data;
    // The motion keeps raw pointers into this object, hence the member copy of the data rather
    // than the caller's record. It also reads the start point at once, so position_ must be set
    // before this line.
    f->motion = Motion_SlantingThrow(f.get(), &f->m_target, &f->m_motionData);
    if (auto go = f->gameObject()) {
        for (const auto& p : go->GetComponentsInChildren<engine::ParticleSystem>(true))
            if (auto t = p->transform()) t->SetLocalScale(effInfo.scale);
        go->transform()->SetParent(nullptr, true);
    }
    if (effInfo.randomPosition) {
        // Every client of the battle draws the same point.
        const double r1 = BattleRandom::Range(-1.0, 1.0);
        // Drawn in its own statement to fix the order after r1; as two arguments of one call the
        // order would be up to the compiler. With r1 = 0.5 the point lies 0.75 along x from the
        // spawn.
        const double r2 = BattleRandom::Range();
        f->randomPosition = core::Vector3_(spawn.x() + 1.5 * r1, spawn.y() + 1.5 * r2, 0);
    }
    // Chase measures its passing test from here. Step uses motion.startPos, the spawn point,
    // because measured from this field its dot product would be zero and the step would end at
    // once.
    f->startPos = f->randomPosition;
    // A buff object can be reused while this effect still points to it; a changed version tells
    // OnUpdate that the original buff is over.
    f->m_buffCheck = sourceBuff ? sourceBuff->version() : 0;
    f->m_inverted = owner && !owner->isForward();
    f->m_created = true;
    f->Ready();
    f->InitTrigger();
    return f;
}

// Called from both Create and OnAddedToScene, as either may come first; the later of the two fires
// the hook.
void FollowTargetEffect::Ready() {
    if (m_created && m_addedToScene) ready(*this);
}

void FollowTargetEffect::InitTrigger() {
    if (triggerType == TriggerType::None) {
        m_released = true;
        enableUpdate = true;
        return;
    }
    // A separate random point keeps updates on for the first step; otherwise the effect stands
    // still until the release.
    if (randomPosition != position_) firstStep = true;
    else enableUpdate = false;
    if (triggerType == TriggerType::ComboBreak)
        if (auto s = source()) s->AddEventListener("OnCreatureComboBreak", this, &FollowTargetEffect::OnComboBreak);
}

// During the first step this only records the release, since firstStep still routes updates to
// Step; for a waiting effect it starts the chase. The listener is then removed, so a later combo
// break cannot replace the value.
void FollowTargetEffect::OnComboBreak(core::Event_& e) {
    m_released = true;
    enableUpdate = true;
    conditionValue = e.param1;
    if (auto s = source()) s->RemoveEventListener("OnCreatureComboBreak", this, &FollowTargetEffect::OnComboBreak);
}

void FollowTargetEffect::OnInitialized() {
    core::SceneObject::OnInitialized();
    m_time = 0;
}

void FollowTargetEffect::OnAddedToScene() {
    m_addedToScene = true;
    Ready();
}

void FollowTargetEffect::MoveObject() { position(position_.ToEngine()); }

void FollowTargetEffect::OnUpdate(int32_t diff) {
    m_time += diff;
    // It lives until it arrives, or until the buff that made it ends or is reused.
    if (m_sourceBuff && (m_sourceBuff->version() != m_buffCheck || m_sourceBuff->destroyed())) Destroy();
    if (!core::IsLive(this)) return;
    if (firstStep) Step(diff);
    else Chase(diff);
}

// diff is in milliseconds and the motion takes seconds. The dot product catches a frame that jumps
// over the reach distance: from x = 0 towards an aim at 10, a position of 10.5 gives -10 * 0.5 =
// -5 and ends the flight.
void FollowTargetEffect::Chase(int32_t diff) {
    const core::Vector3_ aim = m_target.LogicPosition() + offset;
    position_ = motion.Evaluate(diff * 0.001);
    MoveObject();
    if (core::Vector3_::Distance(position_, aim) < kReachDistance ||
        core::Vector3_::Dot(startPos - aim, position_ - aim) <= 0)
        Destroy();
}

void FollowTargetEffect::Step(int32_t diff) {
    const core::Vector3_ n = (randomPosition - position_).normalized();
    // m_time already includes this frame. With velocity 5, acceleration 2 and m_time 500 the speed
    // is 6, so a 50 ms frame moves 0.3 units.
    const double speed = velocity + acceleration * m_time * 0.001;
    core::Vector3_ next = position_ + n * speed * diff * 0.001;
    if (next.y() < 0) next.y(0);
    position_ = next;
    MoveObject();
    // The step ends at its point or once past it, seen from the spawn point.
    const bool reached = core::Vector3_::Distance(position_, randomPosition) < kReachDistance ||
                         core::Vector3_::Dot(motion.startPos - randomPosition, position_ - randomPosition) <= 0;
    if (!reached) return;
    // The motion's own timer has not run yet, so neither the step nor the wait uses up climb time.
    firstStep = false;
    // Without the release yet the effect waits where it is.
    if (!m_released) enableUpdate = false;
}

void FollowTargetEffect::OnDestroy() {
    core::SceneObject::OnDestroy();
    // Drops the combo listener when the effect ends before any break came.
    if (auto s = source()) s->RemoveEventListener(this);
    m_source.reset();
    m_sourceBuff.reset();
    // Sent after the references are cleared, so a listener can no longer read source() or
    // sourceBuff(). The value is empty if no combo break released the effect.
    DispatchEvent(FOLLOW_EFFECT_DESTORY, core::Event_::Pop(conditionValue), true);
}

// firstStep, m_released and conditionValue matter most here: Create does not reset them, so a
// leftover would carry into the next launch.
void FollowTargetEffect::PoolReset() {
    acceleration = velocity = 0;
    position_ = randomPosition = offset = startPos = {};
    triggerType = TriggerType::None;
    firstStep = false;
    motion = Motion_SlantingThrow();
    conditionValue.reset();
    m_source.reset();
    m_sourceBuff.reset();
    m_buffCheck = 0;
    m_time = 0;
    m_inverted = false;
    m_target = TargetTransform();
    m_motionData = view::SlantingThrowData();
    m_released = false;
    m_created = m_addedToScene = false;
    core::SceneObject::PoolReset();
}

}  // namespace combat
