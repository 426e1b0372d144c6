/*
 * Creates a fight effect from a record, binds it to an owner and perhaps a buff, and runs it until
 * something ends it. Create fixes the pose, freeze, facing and life limit, then registers owner
 * events whose handlers later change that state. Prepare readies the engine object, and the effect
 * keeps only weak pointers to its particle and mirroring components. OnUpdate advances the clock
 * and checks time and buff, while a state change of the owner can end the effect through
 * OnCreatureQuitState. OnDestroy unregisters the events and lets go of owner and buff.
 */
#include "combat/view/effects/Effect.h"

#include <any>

#include "combat/action/StateMachine.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/view/effects/CreatureEffects.h"
#include "combat/view/render/InvertHelper.h"
#include "engine/math/Quaternion.h"
#include "util/SceneTree.h"
#include "util/UiStandIns.h"

namespace view {

namespace {

// A creature without a state machine counts as playable, so its effects never start frozen.
bool Playable(const combat::Creature& c) {
    const auto& m = c.stateMachine();
    return !m || m->playable();
}

}  // namespace

std::shared_ptr<Effect> Effect::Create(const SMI::Effect& effInfo, const std::shared_ptr<engine::Transform>& node,
                                       const std::shared_ptr<combat::Creature>& source,
                                       const std::shared_ptr<combat::Buff>& sourceBuff) {
    // Record offsets are in tenths of an engine unit: an offset of 15 becomes 1.5.
    const engine::Vector3 o = effInfo.offset * 0.1f;
    engine::Vector3 position = o, euler = effInfo.rotation;
    if (node) {
        position = node->TransformPoint(o);
        // The node's rotation comes first, so the record's angles turn the effect within the
        // node's own axes.
        euler = (node->rotation() * engine::Quaternion::Euler(effInfo.rotation)).eulerAngles();
    }
    auto e = core::SceneObject::Create<Effect>(effInfo.effect, effInfo.effect, position, euler, true);
    if (!e) return nullptr;
    // An owner that is no longer live is treated as none: no events, no freeze, and a forward
    // facing.
    const auto owner = core::IsLive(source) ? source : nullptr;
    e->m_source = owner;
    e->follow = effInfo.follow;
    e->m_sourceBuff = sourceBuff;
    e->m_inherit = effInfo.inherit;
    e->m_markedHit = effInfo.markedHit;
    // An effect made in the middle of a hit stop starts frozen, because the event announcing that
    // stop has already gone out. Hit marks are exempt here and in OnCreatureStatePlayable.
    e->m_freez = !effInfo.markedHit && owner && !Playable(*owner);
    // Loaded at once, the particles were set up before the freeze was known.
    e->ApplyFreeze();
    auto t = e->transform();
    if (e->follow && t && node) t->SetParent(node, true);
    // Read after the parenting above, so for a following effect these angles are relative to the
    // node.
    e->m_originEular = e->localEulerAngles();
    e->lockForward = effInfo.syncRotation || !t ? engine::Vector3{} : t->forward();
    e->startForward = owner ? owner->isForward() : true;
    if (sourceBuff) {
        // The version is remembered because a buff object can be reused: a later mismatch in
        // OnUpdate means the buff that made this effect is over. The life time of -1 turns off the
        // time limit, leaving the buff to decide.
        e->m_buffCheck = sourceBuff->version();
        e->lifeTime = -1;
    } else {
        e->m_buffCheck = 0;
    }
    if (owner) {
        // The raw pointer is both receiver and key of these listeners; OnDestroy removes them with
        // the same pointer, so they must not outlive it.
        Effect* self = e.get();
        if (effInfo.interrupt) owner->AddEventListener("OnCreatureQuitState", self, &Effect::OnCreatureQuitState);
        if (e->follow) {
            owner->AddEventListener("OnCreatureDirectionChanged", self, &Effect::OnCreatureDirectionChanged);
            owner->AddEventListener("OnCreatureMorphModelChanged", self, &Effect::OnCreatureMorphChanged);
        }
        owner->AddEventListener("OnCreatureStatePlayable", self, &Effect::OnCreatureStatePlayable);
    }
    // Set directly rather than through the setter, which would return early on an equal value;
    // UpdateInvert then does nothing if there is no mirroring component yet.
    e->m_inverted = owner && !owner->isForward();
    e->UpdateInvert();
    return e;
}

void Effect::inverted(bool value) {
    if (value == m_inverted) return;
    m_inverted = value;
    UpdateInvert();
}

void Effect::UpdateInvert() {
    auto inv = m_inverter.lock();
    if (inv && inv->inverted() != m_inverted) inv->inverted(m_inverted);
}

Effect::Parts Effect::Prepare(engine::GameObject& go, float speed, bool paused, bool inverted) {
    if (auto ad = go.GetComponent<core::AutoDestroy>()) ad->enabled(false);
    // The particle component is added when absent, but the mirroring one is only looked up, so
    // parts.inverter may be null.
    Parts parts{go.GetOrAddComponent<util::PauseResumParticles>(), go.GetComponent<EffectInvertHelper>()};
    parts.particles->Initialize(false, speed);
    if (parts.inverter && parts.inverter->inverted() != inverted) parts.inverter->inverted(inverted);
    parts.particles->speed(speed);
    parts.particles->paused(paused);
    return parts;
}

void Effect::InitComponent() {
    auto go = gameObject();
    if (!go) return;
    // Uses the freeze and mirroring as they stand now, so values set before the engine object is
    // ready still reach it.
    const Parts parts = Prepare(*go, static_cast<float>(localTimeScale()), m_freez, m_inverted);
    m_pauseResum = parts.particles;
    m_inverter = parts.inverter;
}

void Effect::ApplyFreeze() {
    if (auto p = m_pauseResum.lock()) p->paused(m_freez);
}

void Effect::OnAddedToScene() {
    m_time = 0;
    enableUpdate = true;
    auto ad = gameObject() ? gameObject()->GetComponent<core::AutoDestroy>() : nullptr;
    // A delay below 1 means no time limit, since OnUpdate only compares life times of at least 1.
    lifeTime = ad ? ad->delay : kDefaultLifeTime;
    InitComponent();
}

void Effect::OnLocalTimeScaleChanged() {
    if (auto p = m_pauseResum.lock()) p->speed(static_cast<float>(localTimeScale()));
}

void Effect::OnUpdate(int32_t diff) {
    // The freeze holds the clock only while the owner lives; once it is gone, time runs again and
    // a limited effect can still end.
    if (m_freez && source()) return;
    m_time += diff;
    // The parent may have turned since the last frame, so the world direction captured in Create
    // is put back.
    if (!(lockForward == engine::Vector3{}))
        if (auto t = transform(); t && !(t->forward() == lockForward))
            t->SetRotation(engine::Quaternion::LookRotation(lockForward));
    // With the default 1500 and frames of 50 ms, the 30th counted update ends the effect; frozen
    // frames do not count.
    const bool timeUp = lifeTime >= 1 && m_time >= lifeTime;
    const bool buffGone = m_sourceBuff && (m_sourceBuff->version() != m_buffCheck || m_sourceBuff->destroyed());
    if (timeUp || buffGone) Destroy();
}

void Effect::OnCreatureStatePlayable(core::Event_& e) {
    if (m_markedHit) return;
    // The pointer form of any_cast gives null for another type, so an event without a bool leaves
    // the freeze as it is.
    const bool* playable = std::any_cast<bool>(&e.param1);
    if (!playable) return;
    m_freez = !*playable;
    ApplyFreeze();
}

void Effect::OnCreatureDirectionChanged() {
    auto s = source();
    if (!s) return;
    const bool m = !s->isForward();
    if (m == m_inverted) return;
    m_inverted = m;
    UpdateInvert();
}

void Effect::OnCreatureMorphChanged() {
    auto t = transform();
    auto s = source();
    auto parent = t ? t->parent() : nullptr;
    if (!parent || !s) return;
    std::shared_ptr<engine::Transform> next;
    // The "effects" node is made on demand by CreatureEffects::Of, so it exists on a new model
    // too; other nodes are searched by name, and if none matches the effect stays where it is.
    if (parent->name() == CreatureEffects::kNodeName) {
        if (auto player = CreatureEffects::Of(*s)) next = player->transform();
    } else if (auto root = s->morphRootNode()) {
        next = util::SceneTreeFunctions::FindChild(root, parent->name(), true);
    }
    // Keeping the local pose places the effect on the new node as it sat on the old one.
    if (next && next != parent) util::SceneTreeFunctions::AddChildStayLocal(next, t);
}

void Effect::OnCreatureQuitState(core::Event_& e) {
    using State = action::StateMachineState*;
    const State* old = std::any_cast<State>(&e.param1);
    const State* now = std::any_cast<State>(&e.param2);
    // An inherited effect survives only when the state quit and the state entered are the same
    // object; a missing or null value counts as a real change and ends it.
    if (m_inherit && old && now && *old && *old == *now) return;
    Destroy();
}

void Effect::OnDestroy() {
    m_inverter.reset();
    // The older copy PlayEffect hid comes back.
    if (auto go = gameObject())
        if (auto parent = go->parent())
            for (int i = parent->childCount() - 1; i >= 0; --i) {
                // Walking from the last child finds the newest remaining copy, and the break
                // brings back just that one. This runs before the base OnDestroy, while the
                // object's place under its parent can still be read.
                auto c = parent->GetChild(i);
                if (c && c != go && c->name() == name) {
                    c->SetActive(true);
                    break;
                }
            }
    core::SceneObject::OnDestroy();
    // The listeners must go before m_source is cleared, because the owner is reached through it.
    if (auto s = source()) s->RemoveEventListener(this);
    m_source.reset();
    m_sourceBuff.reset();
}

// The object returns to its class pool, so each field must go back to its default here; a new
// field needs a line too, or its value leaks into the next effect.
void Effect::PoolReset() {
    follow = false;
    startForward = true;
    lockForward = {};
    lifeTime = kDefaultLifeTime;
    m_source.reset();
    m_sourceBuff.reset();
    m_originEular = {};
    m_time = 0;
    m_freez = false;
    m_buffCheck = 0;
    m_inverted = false;
    m_inherit = false;
    m_markedHit = false;
    m_inverter.reset();
    m_pauseResum.reset();
    core::SceneObject::PoolReset();
}

}  // namespace view
