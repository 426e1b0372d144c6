/*
 * Launches projectiles and flies them one logic frame at a time. Create turns a record into
 * position, direction and speed, builds the root and its collider, and then attaches the view.
 * OnUpdate ages the projectile, sweeps its armed shape to the next point, moves it, launches the
 * sub-effects now due, updates the attack box and tests for the ground. OnHit and the sub-effects
 * launch children through Launch, which leads back to Create. A hit may end the projectile in the
 * middle of a frame, so liveness is tested after the sweep before its members are used again.
 */
#include "combat/attack/FlyingEffect.h"

#include "boot/config/ConfigManager.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/collision/DebugCollider.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/creature/Creature.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "util/SceneTree.h"

namespace combat {

core::Hook<std::shared_ptr<FlyingEffectView>(FlyingEffect&)> FlyingEffect::attachView{"FlyingEffect::attachView"};

namespace {

constexpr int32_t kColliderObjectLayer = 9;

}  // namespace

// Returns none if the row or the scene object is missing. A source that is no longer live is
// dropped: the projectile then flies without an owner and faces forward unless overrideForward
// says otherwise.
std::shared_ptr<FlyingEffect> FlyingEffect::Create(const SMI::FlyingEffect& effInfo,
                                                   const std::shared_ptr<Creature>& source, int32_t overrideForward,
                                                   bool invert, const SMI::Effect& hitEffect,
                                                   const core::Vector3_& root, const core::Vector3_& rootEular,
                                                   const engine::Vector3& rootRot) {
    auto row = boot::ConfigManager::Get<action::FlyingEffectInfo>(effInfo.effect);
    if (!row) {
        core::Logger::LogWarning(
            "FlyingEffect::Create: Could not create flying effect [{0}], could not find effect config from config_flyingEffectInfos",
            effInfo.effect);
        return nullptr;
    }
    // Offsets are stored in tenths: (20, 15, 0) becomes (2, 1.5, 0), or (-2, 1.5, 0) when
    // inverted.
    core::Vector3_ o = effInfo.offset * 0.1;
    if (invert) o.Set(-o.x(), o.y(), -o.z());
    const core::Vector3_& d = effInfo.direction;
    // The record's axes are rearranged for angles: its z feeds x, its y stays, and its x feeds z
    // with the sign changed.
    core::Vector3_ eular = rootEular + core::Vector3_(d.z(), d.y(), -d.x());
    eular.z(core::Mathd::ClampAngle(eular.z()));
    const double a = core::Mathd::AngToRad(eular.z());
    // The sine is negated, so a positive z angle points down: 0 gives (1, 0) and 90 gives (0, -1).
    core::Vector3_ dir(core::Mathd::Cos(a), -core::Mathd::Sin(a), 0);
    const core::Vector3_ position = root + o;

    auto f =
        core::SceneObject::Create<FlyingEffect>(row->effect, row->effect, position.ToEngine(), effInfo.rotation, true);
    if (!f) return nullptr;
    f->position_ = position;
    f->enableUpdate = true;
    // Mirrors the flight alone; the angles go on unmirrored to CreateCollider, and m_inverted
    // hands the mirroring on to children.
    if (invert) dir.x(-dir.x());

    const auto owner = core::IsLive(source) ? source : nullptr;
    f->m_time = 0;
    f->startForward = overrideForward == 0 ? (owner ? owner->isForward() : true) : overrideForward > 0;

    f->m_curSectionIdx = f->m_curSubEffectIdx = 0;
    f->m_curActivedSection = -1;
    f->m_groundHited = false;
    f->effectInfo = row;
    f->m_source = owner;
    // Speed is in units per millisecond after scaling: a stored 100 becomes 0.01, which is 0.2
    // units in a 20 ms frame.
    f->velocity = effInfo.velocity * 0.0001;
    f->acceleration = effInfo.acceleration * 0.0001;
    f->lifeTime = row->lifeTime;
    f->hitEffect = hitEffect;

    // Needs position_ and m_source set already, since the root is placed from the one and the
    // collider takes its attacker from the other.
    f->CreateCollider(rootRot, dir, eular);
    f->m_inverted = invert;
    f->m_view = attachView(*f);
    // A preloaded asset was in the scene before the view came.
    if (f->m_view && f->m_addedToScene) f->m_view->OnAddedToScene(*f);
    return f;
}

std::shared_ptr<FlyingEffect> FlyingEffect::Play(Creature& c, const SMI::FlyingEffect& effInfo,
                                                 const SMI::Effect& hitEffect) {
    const auto root = c.morphRootNode();
    if (!root) return nullptr;
    if (!effInfo.spawnAt.empty() && !util::SceneTreeFunctions::FindChild(root, effInfo.spawnAt, true)) {
        core::Logger::LogWarning(Creature::kNoBindNode, effInfo.effect, effInfo.spawnAt);
        return nullptr;
    }
    // An override of 0 lets Create take the facing from the creature, while invert mirrors offset
    // and flight when it faces backward.
    return Create(effInfo, std::static_pointer_cast<Creature>(c.shared_from_this()), 0, !c.isForward(), hitEffect,
                  c.LogicPosition(), core::Vector3_(), c.eulerAngles());
}

void FlyingEffect::CreateCollider(const engine::Vector3& rot, const core::Vector3_& dir, const core::Vector3_& eular) {
    eular_ = eular;
    direction = dir;
    m_root = engine::GameObject::Create(name);
    auto t = m_root->transform();
    // The x angle is the product of the two angles, as the projectiles have always been drawn.
    t->SetEulerAngles(
        {static_cast<float>(eular_.z() * eular_.x()), static_cast<float>(core::Mathd::ClampAngle(rot.y)), 0.0f});
    t->SetPosition(position_.ToEngine());
    CreateCollider();
    // Starting from the launch height means that a projectile launched at ground level has to rise
    // above 0 before it can hit the ground.
    m_lastY = position_.y();
}

void FlyingEffect::CreateCollider() {
    auto go = engine::GameObject::CreateChild(m_root, "collider");
    auto t = go->transform();
    t->SetLocalPosition({});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quaternion::identity());
    go->SetLayer(kColliderObjectLayer);
    m_collider = go->GetOrAddComponent<EffectAttackCollider>();
    auto& c = *m_collider;
    c.effect(std::static_pointer_cast<FlyingEffect>(shared_from_this()));
    c.creature = m_source.get();
    c.isTrigger(true);
    c.layer(Creature::COLLIDER_LAYER_EFFECT);
    c.syncPosition(false);
    c.position(position_);
    // The shape starts with no size, and SweptScan passes over it until UpdateAttackBox arms a
    // section.
    c.sphereOffset(core::Vector2_::zero);
    c.offset(core::Vector2_::zero);
    c.boxSize(core::Vector2_::zero);
    c.radius(0);
    c.AddLayerToTarget(Creature::COLLIDER_LAYER_HIT);
    auto debug = go->GetOrAddComponent<DebugCollider>();
    debug->color(engine::Color{1, 0, 1, 1});
    debug->drawCollider(true);
    if (auto me = transform()) {
        // The angles are read before the change of parent and written back as local ones, so the
        // launch rotation is added to the root's turn instead of cancelling it.
        const engine::Vector3 e = me->eulerAngles();
        me->SetParent(m_root->transform(), true);
        me->SetLocalEulerAngles(e);
    }
}

void FlyingEffect::OnInitialized() {
    core::SceneObject::OnInitialized();
    m_time = 0;
}

void FlyingEffect::OnAddedToScene() {
    m_addedToScene = true;
    if (m_view) m_view->OnAddedToScene(*this);
}

void FlyingEffect::MoveTo(const core::Vector3_& p) {
    if (m_root) m_root->transform()->SetPosition(p.ToEngine());
    if (m_collider) m_collider->position(p);
}

bool FlyingEffect::SweptScan(const core::Vector3_& tp) {
    auto& c = *m_collider;
    const bool sized = c.radius() > 0 || c.boxSize() != core::Vector2_::zero;
    // Without an armed shape there is nothing to sweep, and true lets the frame go on with the
    // plain move.
    if (!c.isActive() || !c.running() || !sized) return true;
    const auto owner = source();
    const core::Vector2_ to(tp.x(), tp.y());
    PhysicsManager::Foreach<CreatureHitCollider>(
        [&](CreatureHitCollider& hc) {
            if (!hc.exists() || !hc.isActive()) return true;
            auto victim = hc.creature();
            // Leaves out creatures of the owner's camp and those this box already touches or has
            // attacked, so a shape passing through a body does not begin the same hit again. With
            // no owner the camp test is skipped.
            if (!victim || (owner && victim->SameCampWith(*owner)) || c.Touched(hc) || c.AttackedCount(hc) > 0)
                return true;
            core::Vector2_ h(position_.x(), position_.y());
            core::Vector2_ off;
            bool contact = false;
            if (c.radius() > 0 && PhysicsManager::Cross(c.sphere(), hc.box(), to + c.sphereOffset(), h)) {
                contact = true;
                off = c.sphereOffset();
            } else if (c.boxSize() != core::Vector2_::zero &&
                       PhysicsManager::Cross(c.box(), hc.box(), to + c.offset(), h)) {
                contact = true;
                off = c.offset();
            }
            if (!contact) return true;
            // The contact point is that of the shape's centre, so its offset is taken off: 4 with
            // an offset of 1 puts the projectile at 3. Children launched by the hit start from
            // here, and the sweep against the next receiver does too.
            position_ = core::Vector3_(h.x() - off.x(), h.y() - off.y(), position_.z());
            MoveTo(position_);
            hc.BeginCollision(c);
            // The receiver's side of the hit may already have ended the projectile, so the
            // collider's side runs only while it is live.
            if (core::IsLive(this)) c.CollisionBegin(hc);
            return core::IsLive(this);
        },
        1 << Creature::COLLIDER_LAYER_HIT, false);
    return core::IsLive(this);
}

void FlyingEffect::OnUpdate(int32_t diff) {
    m_time += diff;
    if (lifeTime >= 1 && m_time >= lifeTime) Destroy();
    if (!core::IsLive(this) || !effectInfo || !m_collider) return;
    // Age already includes this frame. A velocity of 0.01 and an acceleration of 0.0001 at age 100
    // give 0.02, or 0.4 units for a diff of 20.
    const double s = velocity + acceleration * m_time;
    core::Vector3_ tp = position_ + direction * s * diff;
    // A step below the ground is cut to exactly 0 before the sweep, so no hit is sought under it.
    if (tp.y() < 0) tp.y(0);
    // The projectile ended during the sweep, and OnDestroy releases the collider and the row that
    // the steps below use.
    if (!SweptScan(tp)) return;
    position_ = tp;
    MoveTo(tp);
    UpdateSubEffects();
    if (m_view) m_view->OnLogicFrame(*this);
    // Comes after the sweep, so a box armed in this frame is first swept in the next one.
    UpdateAttackBox();
    // Needs a crossing from above 0 down to it, so sliding along the ground does not hit it again.
    if (!m_groundHited && m_lastY > 0 && tp.y() <= 0) OnHit(nullptr);
    m_lastY = tp.y();
}

void FlyingEffect::OnHit(CreatureHitCollider* hit) {
    if (!core::IsLive(this) || !effectInfo) return;
    if (!hit) {
        if (m_groundHited) return;
        m_groundHited = true;
    }
    // A copy of its own keeps the row alive, as OnDestroy resets effectInfo. The child is launched
    // before Destroy because it takes its place and angles from this projectile.
    const auto row = effectInfo;
    if (!row->hitEffect.isEmpty()) Launch(row->hitEffect);
    if (row->EndsOnHit(hit == nullptr)) Destroy();
}

void FlyingEffect::Launch(const SMI::FlyingEffect& record) {
    const engine::Vector3 rot = m_root ? m_root->transform()->eulerAngles() : engine::Vector3{};
    // Passes the facing fixed at launch, so a child does not depend on where the source faces now
    // or whether it is still there.
    Create(record, source(), startForward ? 1 : -1, m_inverted, hitEffect, position_, eular_, rot);
}

void FlyingEffect::UpdateAttackBox() {
    const auto& sections = effectInfo->sections;
    // Loops so that one long frame can pass several bounds. With sections 0 to 100 and 100 to 200,
    // age 100 empties the first box and arms the second in the same call. The sections must be in
    // order of startTime, because the cursor waits at the first one not yet due.
    for (;;) {
        if (m_curActivedSection >= 0 && m_time >= sections[static_cast<std::size_t>(m_curActivedSection)].endTime) {
            m_curActivedSection = -1;
            m_collider->SetAttackBox(SMI::AttackBox::empty(), SMI::Effect::empty(), startForward);
        }
        if (m_curSectionIdx >= static_cast<int32_t>(sections.size())) return;
        const auto& next = sections[static_cast<std::size_t>(m_curSectionIdx)];
        if (m_time < next.startTime) return;
        m_collider->SetAttackBox(next.attackBox, hitEffect, startForward);
        m_curActivedSection = m_curSectionIdx++;
    }
}

void FlyingEffect::UpdateSubEffects() {
    const auto row = effectInfo;
    const auto& list = row->subEffects;
    // Launches each entry that has come due, late ones included, and moves the cursor before the
    // launch. The list must be in order of startFrame, which is compared with the age.
    while (m_curSubEffectIdx < static_cast<int32_t>(list.size()) &&
           m_time >= list[static_cast<std::size_t>(m_curSubEffectIdx)].startFrame)
        Launch(list[static_cast<std::size_t>(m_curSubEffectIdx++)]);
}

void FlyingEffect::OnDestroy() {
    core::SceneObject::OnDestroy();
    m_source.reset();
    m_view.reset();
    // The collider object and the effect's own object hang under the root and go with it. The
    // empty collider and row left behind are what OnUpdate and OnHit test for.
    if (m_root) engine::Destroy(m_root);
    m_root.reset();
    if (m_collider) m_collider->isActive(false);
    m_collider.reset();
    effectInfo.reset();
}

// A pooled projectile is used again, so a new field has to be put back to its starting value here,
// or the next launch may begin with the old one.
void FlyingEffect::PoolReset() {
    velocity = acceleration = 0;
    direction = eular_ = position_ = {};
    effectInfo.reset();
    hitEffect = SMI::Effect::empty();
    startForward = true;
    lifeTime = 0;
    m_source.reset();
    m_time = 0;
    m_inverted = false;
    m_curSubEffectIdx = m_curSectionIdx = 0;
    m_curActivedSection = -1;
    m_collider.reset();
    m_root.reset();
    m_view.reset();
    m_addedToScene = false;
    m_lastY = 0;
    m_groundHited = false;
    core::SceneObject::PoolReset();
}

}  // namespace combat
