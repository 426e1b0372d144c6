/*
 * Draws one creature between logic ticks: it binds the component to the creature's active morph
 * node, moves that node every frame and shakes the model during a hit. Binding comes first, since
 * every later step reaches the creature through the weak pointer it stores. Update compares the
 * creature's hit flag with its own, advances the motion and fall timers, picks a position and ends
 * with the shake step. When the creature changes its morph node, a new component takes over the
 * timers, slide and shake of the old one, so the picture runs on without a jump.
 */
#include "combat/view/CreatureBehaviour.h"

#include <cmath>

#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/creature/Creature.h"
#include "core/Logger.h"
#include "engine/platform/Random.h"
#include "engine/scene/Mesh.h"
#include "engine/time/Clock.h"
#include "util/TimeDate.h"

namespace view {

namespace {
engine::Vector3 ToView(const core::Vector3_& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
}  // namespace

// ---- binding ----

void CreatureBehaviour::creature(const std::shared_ptr<combat::Creature>& c) {
    // Null and the creature already bound are ignored, so BindTo may run repeatedly without
    // rebuilding the guard mesh.
    if (!c || m_creature.lock() == c) return;
    m_creature = c;
    // The boxes are the logic's (combat::CreatureBoxes), bound to the same node before the view.
    m_attackCollider = c->attackCollider;
    m_hitCollider = c->hitCollider;
    m_collider = c->collider;
    // Comes after m_creature is set, because the quad takes its size from the creature and
    // UpdateRenderGuard returns early without one.
    CreateGuardRenderer();
}

namespace {
// Falls back to the child with the first morph name when no active root is set; null when the
// creature has no scene object either.
std::shared_ptr<engine::GameObject> ActiveMorphNode(combat::Creature& c) {
    auto node = c.activeRootNode();
    if (node) return node;
    auto root = c.gameObject();
    return root ? root->FindChild(combat::Creature::MORPH_NODE_NAMES[0]) : nullptr;
}
}  // namespace

std::shared_ptr<CreatureBehaviour> CreatureBehaviour::Of(combat::Creature& c) {
    // Only BindTo sets the creature's view slot, always to a CreatureBehaviour.
    auto v = std::static_pointer_cast<CreatureBehaviour>(c.viewBehaviour.lock());
    // Checks that the component still points back at this creature. OnDestroy resets that pointer,
    // so a destroyed component that something still holds is not returned.
    return v && v->m_creature.lock().get() == &c ? v : nullptr;
}

std::shared_ptr<CreatureBehaviour> CreatureBehaviour::BindTo(combat::Creature& c) {
    auto node = ActiveMorphNode(c);
    if (!node) return nullptr;
    auto self = std::static_pointer_cast<combat::Creature>(c.shared_from_this());
    auto old = std::static_pointer_cast<CreatureBehaviour>(c.viewBehaviour.lock());
    // State is only taken over from another node's component that belongs to this same creature.
    // On the same node there is nothing to copy, and a component since bound to another creature
    // carries that one's state.
    if (old && (old->gameObject() == node || old->m_creature.lock() != self)) old.reset();
    auto v = node->GetOrAddComponent<CreatureBehaviour>();
    v->creature(self);
    c.viewBehaviour = v;
    v->CopyStateFrom(old);
    return v;
}

// Both hooks find the component at call time through the creature, so they keep working after a
// morph switch, and a knockback on a creature without a view does nothing.
void RegisterCreatureView() {
    BindCreatureViewSteps();
    combat::Creature::bindView.Set([](combat::Creature& c) { CreatureBehaviour::BindTo(c); });
    combat::Creature::knockbackView.Set([](combat::Creature& c, double d) {
        if (auto v = CreatureBehaviour::Of(c)) v->Knockback(d);
    });
}

// ---- shake and smoothing state ----

std::shared_ptr<engine::Transform> CreatureBehaviour::ShakeNode(combat::Creature& c) const {
    auto model = c.model();
    return model ? model->transform() : transform();
}

// Starts or stops the swing. Either way the model first returns to its resting offset, as
// StepShake only adds to the current position and would otherwise start from a leftover
// displacement.
void CreatureBehaviour::Shake(bool shake) {
    m_shake = shake;
    if (auto c = m_creature.lock()) {
        if (c->model()) c->UpdateModelOffset();
        else if (auto t = transform()) {
            auto q = t->localPosition();
            q.z = 0.0f;  // no model node: the node itself swings
            t->SetLocalPosition(q);
        }
    }
    // Set one short of a full period so the very next step moves. With shake frames 2, distance d
    // and time scale 1 the index starts at 3; at 4 z becomes +d and the sign flips, at 6 it is 0,
    // at 8 it is -d and the sign flips again, at 10 it is 0.
    m_shakeIdx = 2 * action::CombatConfig::shitShakeFrames() - 1;
    m_lastShake = shake ? action::CombatConfig::shitShakeDistance() : 0.0f;
}

// Copies only what the picture's continuity needs; weapons, guard mesh and damage anchors belong
// to the node and stay. Copying m_shake also keeps Update from seeing a change against the
// creature's flag and restarting the swing.
void CreatureBehaviour::CopyStateFrom(const std::shared_ptr<CreatureBehaviour>& other) {
    if (!other || other.get() == this) return;
    m_fallTime = other->m_fallTime;
    m_motionTime = other->m_motionTime;
    m_lastShake = other->m_lastShake;
    m_shakeIdx = other->m_shakeIdx;
    m_shake = other->m_shake;
    m_knockbackDistance = other->m_knockbackDistance;
}

// ---- guard quad ----

void CreatureBehaviour::CreateGuardRenderer() {
    auto o = gameObject();
    if (!o) return;
    auto filter = o->GetOrAddComponent<engine::MeshFilter>();
    if (!filter->sharedMesh) {
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        filter->sharedMesh->name = o->name();
    }
    // Shared with the mesh filter, so UpdateRenderGuard can edit the vertices in place.
    m_renderGuardMesh = filter->sharedMesh;
    UpdateRenderGuard();
    auto renderer = o->GetOrAddComponent<engine::MeshRenderer>();
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    renderer->receiveShadows = false;
    renderer->sharedMaterials.clear();  // nothing is drawn
}

void CreatureBehaviour::UpdateRenderGuard() {
    auto c = m_creature.lock();
    if (!m_renderGuardMesh || !c) return;
    // Half the box size, as the quad is centred on z. Size 2 and height 3 give b = 1: a quad at x
    // = 0 from z -1 to 1 and y 0 to 3.
    const float b = static_cast<float>(c->hitColliderSize()) * 0.5f;
    const float h = static_cast<float>(c->height());
    // Scratch storage shared by all instances; it is refilled here on each call and holds nothing
    // between calls.
    m_tmpVertices = {engine::Vector3{0, 0, b}, engine::Vector3{0, h, -b}, engine::Vector3{0, 0, -b},
                     engine::Vector3{0, h, b}};
    engine::Mesh& mesh = *m_renderGuardMesh;
    mesh.vertices.assign(m_tmpVertices.begin(), m_tmpVertices.end());
    // The indices never vary with the size, so they are written only when the mesh lacks them.
    if (mesh.subMeshCount() == 0 || !std::equal(mesh.GetTriangles(0).begin(), mesh.GetTriangles(0).end(),
                                                kGuardIndices.begin(), kGuardIndices.end()))
        mesh.SetTriangles(std::vector<int>(kGuardIndices.begin(), kGuardIndices.end()), 0);
    engine::Bounds bounds(m_tmpVertices[0], engine::Vector3{});
    for (const auto& v : m_tmpVertices) bounds.Encapsulate(v);
    mesh.bounds = bounds;
    // Both triangles lie in the plane x = 0, so one normal serves all four corners; for positive
    // sizes it is (-1, 0, 0).
    const engine::Vector3 n =
        engine::Vector3::Cross(m_tmpVertices[1] - m_tmpVertices[0], m_tmpVertices[2] - m_tmpVertices[0]).normalized();
    mesh.normals.assign(4, n);
}

void CreatureBehaviour::LogVerts() const {
    auto o = gameObject();
    auto filter = o ? o->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh) return;
    const engine::Mesh& mesh = *filter->sharedMesh;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        core::Logger::LogWarning("{0:00} -- {1}", static_cast<int32_t>(i), mesh.vertices[i].ToString());
    if (mesh.subMeshCount() > 0) {
        const auto& tris = mesh.GetTriangles(0);
        for (std::size_t i = 0; i < tris.size(); ++i)
            core::Logger::LogDetail("{0:00} -- {1}", static_cast<int32_t>(i), tris[i]);
    }
    core::Logger::LogDetail("Type: {0}", "UInt16");
}

// ---- damage anchors ----

void CreatureBehaviour::InitDamagePoint() {
    if (m_damageNodeInitialized) return;
    // Set before the lookup, so a model without anchors is searched once and not on every damage
    // number.
    m_damageNodeInitialized = true;
    m_normalDamageTrans.clear();
    m_buffDamageTrans.clear();
    auto o = gameObject();
    auto root = o ? o->FindChild(combat::Creature::DAMAGE_POINT_ROOT_NAME) : nullptr;
    if (!root) return;
    root->SetActive(false);
    const auto& names = combat::Creature::DAMAGE_CHILD_POINT_NAMES;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto group = root->FindChild(names[i]);
        if (!group) continue;
        // The first name fills the normal list, every later one the buff list.
        auto& list = i == 0 ? m_normalDamageTrans : m_buffDamageTrans;
        for (auto& child : group->children()) list.push_back(child->transform());
    }
}

engine::Vector3 CreatureBehaviour::GetDamagePos(bool isBuff) {
    InitDamagePoint();
    const auto& list = isBuff ? m_buffDamageTrans : m_normalDamageTrans;
    // Without anchors, or when the picked one is gone, the answer is the zero vector, not the
    // creature's position.
    if (list.empty()) return {};
    // Presentation only: the engine's generator, never the room's.
    const auto pick =
        list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))].lock();
    return pick ? pick->position() : engine::Vector3{};
}

// ---- per frame ----

void CreatureBehaviour::PlaceAtLogic(combat::Creature& c) {
    if (auto t = c.transform()) t->SetPosition(ToView(c.LogicPosition()));
}

// The shake flag is compared before the enableUpdate test, so a hit is noticed even while the view
// is held at the logic position; StepShake, however, is not reached on that path.
void CreatureBehaviour::Update() {
    auto c = m_creature.lock();
    if (!c) return;
    const float dt = util::TimeFunctions::GetMillisecondsTime(engine::Time::smoothDeltaTime());
    const float e = static_cast<float>(static_cast<double>(dt) * c->localTimeScale());
    if (c->hitShake != m_shake) Shake(c->hitShake);
    if (!c->enableUpdate) {
        PlaceAtLogic(*c);
        return;
    }
    // The time before this frame's advance, kept to detect the one frame that crosses the landing
    // time.
    const float t0 = m_motionTime;
    const auto& machine = c->stateMachine();
    action::StateMachineState* state = c->currentState();
    const bool playable = machine && machine->playable() && state;
    if (playable) {
        if (state->falling()) m_fallTime += e;
        else m_motionTime = util::TimeFunctions::GetMillisecondsTime(m_motionTime + e * state->animationSpeed());
    }
    auto t = c->transform();
    // The timers have already advanced here, so a frame snapped to the logic position does not
    // hold back the motion curve.
    if (c->syncLogicPosition || !playable || !t) {
        PlaceAtLogic(*c);
    } else {
        engine::Vector3 p = t->position();
        const int32_t dir = static_cast<int32_t>(c->direction());
        if (state->inMotion()) {
            // Computed afresh from the motion's origin, so no error builds up; running and falling
            // below add to the last drawn position instead.
            p = state->SimulateMotion(m_motionTime, dir, c->motionOrigin);
            // Landing frames count 33 ms each: frame 10 is 0.33 s. If the curve passes that time
            // while still above ground, the motion is held at 0.33 s and the excess goes to the
            // fall timer. The next frame starts at exactly 0.33, so this does not trigger again.
            const float landing = state->info ? static_cast<float>(state->info->landingFrame * 33) * 0.001f : 0.0f;
            if (landing > 0 && p.y > 0 && t0 < landing && m_motionTime > landing) {
                m_fallTime += m_motionTime - landing;
                m_motionTime = landing;
                p = state->SimulateMotion(landing, dir, c->motionOrigin);
            }
        } else if (c->onGround()) {
            if (c->realMoving()) {
                const float step = static_cast<float>(e * (c->speedRun() * c->standardRunSpeed));
                p.x += c->isForward() ? step : -step;
            } else {
                p = ToView(c->LogicPosition());
            }
        } else {
            const core::Vector3_ fall = state->fallSpeed() * static_cast<double>(e);
            p = p + ToView(fall);
        }
        if (m_knockbackDistance != 0.0f) {
            // Each frame moves a share 10·e of the remaining slide: with 1.0 left and e = 0.033, x
            // moves 0.33 and 0.67 stays. A rest below 0.01 is dropped, as the fade alone would
            // never reach zero.
            float k = m_knockbackDistance;
            const float s = e * (k * 10.0f);
            k = k - s;
            if ((s < 0 && k > -0.01f) || (s > 0 && k < 0.01f)) k = 0.0f;
            m_knockbackDistance = k;
            p.x += s;
        }
        if (p.y < 0) p.y = 0;
        t->SetPosition(p);
    }
    StepShake(*c);
}

void CreatureBehaviour::StepShake(combat::Creature& c) {
    const float scale = engine::Time::timeScale();
    if (!m_shake || !(scale > 0.0f)) return;
    auto t = ShakeNode(c);
    if (!t) return;
    // Frames per step, longer when time runs slowly: 2 at scale 0.5 becomes 4. The minimum of 1
    // keeps the modulo below from dividing by zero at high scales.
    const int f = std::max(1, static_cast<int>(static_cast<float>(action::CombatConfig::shitShakeFrames()) / scale));
    auto q = t->localPosition();
    ++m_shakeIdx;
    if (m_shakeIdx % f == 0) {
        q.z += m_lastShake;
        if (m_shakeIdx % (2 * f) == 0) m_lastShake = -m_lastShake;
    }
    t->SetLocalPosition(q);
}

// Drops the shared references to models and effects and unbinds the creature, after which Of no
// longer answers with this component.
void CreatureBehaviour::OnDestroy() {
    for (auto& [id, list] : m_weaponEffects) list.clear();
    m_weaponEffects.clear();
    m_weaponInfo.reset();
    m_offWeaponInfo.reset();
    m_weapons.clear();
    m_creature.reset();
    m_normalDamageTrans.clear();
    m_buffDamageTrans.clear();
    m_renderGuardMesh.reset();
}

}  // namespace view
