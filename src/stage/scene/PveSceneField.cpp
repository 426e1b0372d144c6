/*
 * Carries out the stage script's orders for trigger areas, scene actors and movement edges,
 * working through the storage pointers chosen at construction. Actors are not made here: an order
 * looks one up in the pool by logic id, prepares it and listens to its state changes, which go to
 * the event module as conditions. Listeners are tracked apart from the pool, so they can be taken
 * off when the pool is replaced or the field is destroyed. The original edge has to be remembered
 * before edge orders arrive, because they are clamped to it.
 */
#include "stage/scene/PveSceneField.h"

#include <algorithm>
#include <climits>

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/scene/PVETriggerCollider.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "engine/scene/GameObject.h"
#include "level/Level.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneConditions.h"
#include "stage/StageInfo.h"

namespace stage {

namespace {

std::string VectorText(const engine::Vector4& v) { return v.ToString(); }

std::string EdgeText(const core::Vector3_& e) {
    return engine::Vector3{static_cast<float>(e.x()), static_cast<float>(e.y()), static_cast<float>(e.z())}.ToString();
}

bool Alive(const std::shared_ptr<combat::MonsterCreature>& c) { return c && static_cast<bool>(*c); }

}  // namespace

// Each storage pointer left null falls back to the field's own member, so the methods below
// dereference them unchecked. Storage handed in has to outlive the field's use of it.
PveSceneField::PveSceneField(level::Level& owner, Storage storage) : m_owner(owner), m_s(storage) {
    if (!m_s.triggerColliders) m_s.triggerColliders = &m_ownTriggers;
    if (!m_s.transportColliders) m_s.transportColliders = &m_ownTransports;
    if (!m_s.sceneActorPool) m_s.sceneActorPool = &m_ownActors;
    if (!m_s.originalEdge) m_s.originalEdge = &m_ownEdge;
}

// The handlers on the actors capture this field's raw pointer, and actors may outlive it, so they
// must come off first.
PveSceneField::~PveSceneField() { StopListening(); }

void PveSceneField::StopListening() {
    for (const auto& w : m_listened)
        if (auto c = w.lock()) c->RemoveEventListener(this);
    m_listened.clear();
}

// ---- trigger areas ----

void PveSceneField::OnCreateTrigger(SCreateTriggerBehaviour& b) {
    const auto range = b.range();
    std::shared_ptr<combat::PVETriggerCollider> area;
    for (const auto& t : (*m_s.triggerColliders))
        if (t && t->triggerId() == b.triggerId()) {
            area = t;
            break;
        }
    // A repeated id keeps the existing area: its recorded creatures are cleared and its range
    // replaced, while its state and effects stay as first created.
    if (area) {
        core::Logger::LogWarning("Repeat create the trigger with id = {0},will reset range with {1}", b.triggerId(),
                                 VectorText(range));
        area->ClearTriggerCreatures();
        const float r[4] = {range.x, range.y, range.z, range.w};
        area->SetRange(r);
    } else {
        combat::TriggerBehaviour copy;
        copy.triggerId = b.triggerId();
        copy.state = b.state();
        copy.range[0] = range.x;
        copy.range[1] = range.y;
        copy.range[2] = range.z;
        copy.range[3] = range.w;
        copy.activeEffect = b.activeState();
        copy.inactiveEffect = b.inactiveEffect();
        area = combat::PVETriggerCollider::Create(copy, levelRoot());
        if (!area) return;
        m_s.triggerColliders->push_back(area);
    }
    // Runs for new and repeated areas alike. The search keeps a repeated transport area from being
    // listed twice.
    if (b.triggerFlag() == SCreateTriggerBehaviour::TriggerFlag::TransportScene &&
        std::find(m_s.transportColliders->begin(), m_s.transportColliders->end(), area) ==
            m_s.transportColliders->end())
        m_s.transportColliders->push_back(area);
}

void PveSceneField::OnOperateTrigger(const SOperateTriggerBehaviour& b) {
    for (const auto& t : (*m_s.triggerColliders))
        if (t && t->triggerId() == b.triggerId()) {
            t->SetState(b.state());
            return;
        }
    core::Logger::LogError("cannot find a trigger with id {0}", b.triggerId());
}

void PveSceneField::ClearTriggers() {
    for (const auto& t : (*m_s.triggerColliders))
        if (t && t->gameObject()) engine::Destroy(t->gameObject());
    m_s.triggerColliders->clear();
    m_s.transportColliders->clear();
    // The parent is shared through a static weak reference, which is reset so that no later lock
    // reaches the destroyed object.
    if (auto parent = combat::PVETriggerCollider::triggerParent.lock()) engine::Destroy(parent);
    combat::PVETriggerCollider::triggerParent.reset();
}

// ---- scene actors ----

void PveSceneField::SetSceneActorPool(std::vector<std::shared_ptr<combat::MonsterCreature>> pool) {
    // Must come before the swap: the outgoing actors would otherwise go on reporting to the
    // script.
    StopListening();
    (*m_s.sceneActorPool) = std::move(pool);
}

std::shared_ptr<combat::MonsterCreature> PveSceneField::GetSceneActorFromPool(int32_t logicId) const {
    // The logic id is widened with its sign, as the unit stored it.
    const auto id = static_cast<uint64_t>(static_cast<int64_t>(logicId));
    // The first match wins and null entries are skipped. Logic id -5, for example, is compared as
    // 18446744073709551611.
    for (const auto& a : (*m_s.sceneActorPool))
        if (a && a->roleId == id) return a;
    core::Logger::LogError("get scene actor from pool error,scene actor logic id is {0}", logicId);
    return nullptr;
}

void PveSceneField::OnCreateSceneActor(const SCreateSceneActorBehaviour& b) {
    // The config record supplies only the fallback born state; the actor itself comes from the
    // pool. Without either, nothing is changed.
    auto info = boot::ConfigManager::Get<MonsterInfo>(b.sceneActorId());
    if (!info) return;
    auto actor = GetSceneActorFromPool(b.logicId());
    if (!actor) return;
    actor->isBoss = false;
    actor->SetCreatureEnable(true);
    actor->invincibleCount(INT_MAX);
    if (auto hit = actor->hitCollider.lock()) hit->isTrigger(true);
    actor->checkEdge(false);
    if (setHealthBarVisible) setHealthBarVisible(*actor, false);
    // Creating the same actor again would otherwise leave two handlers and report each state
    // change twice.
    actor->RemoveEventListener(this);
    // A shared pointer inside a handler that the actor itself holds would keep the actor alive
    // forever.
    std::weak_ptr<combat::MonsterCreature> weak = actor;
    // Added before the state change below, so that entering the first state is reported too.
    actor->AddEventListener("OnCreatureEnterState",
                            core::Handler::BindEvent<core::Event_>(this, actor.get(), [this, weak](core::Event_& e) {
                                OnSceneActorEnterState(weak.lock(), e);
                            }));
    m_listened.push_back(weak);
    if (!actor->stateMachine()) return;
    const std::string state = b.state();
    // The script's state takes precedence over the configured born state. With both empty the
    // actor stays in its present state.
    if (state.empty()) {
        if (!info->bornStateName.empty()) actor->stateMachine()->TranslateTo(info->bornStateName, false);
    } else {
        actor->stateMachine()->TranslateTo(state, false);
    }
}

void PveSceneField::OnSceneActorEnterState(const std::shared_ptr<combat::MonsterCreature>& actor, core::Event_& e) {
    if (!Alive(actor)) return;
    // The pointer form of any_cast yields null for another type, so a missing state becomes an
    // empty name, which is not reported.
    const auto name = [](const std::any& p) -> std::string {
        if (auto* s = std::any_cast<action::StateMachineState*>(&p); s && *s) return (*s)->name;
        return {};
    };
    // Leaving is reported before entering, so the script gets the two conditions in the order of
    // the change.
    CreateSceneActorCondition(actor->roleId, name(e.param1), true);
    CreateSceneActorCondition(actor->roleId, name(e.param2), false);
}

void PveSceneField::CreateSceneActorCondition(uint64_t roleId, const std::string& state, bool isOld) {
    if (state.empty()) return;
    auto engine = Module_PVEEvent::instance();
    if (!engine) return;
    // Narrowing the role id undoes the sign widening: 18446744073709551611 becomes logic id -5
    // again, the form the script uses.
    engine->AddCondition(std::make_shared<SSceneActorStateConditon>(static_cast<int32_t>(roleId), state,
                                                                    isOld ? EnumActorStateType::ExitState
                                                                          : EnumActorStateType::EnterState),
                         true);
}

void PveSceneField::OnOperateSceneActor(const SOperateSceneActorBehaviour& b) {
    const auto id = static_cast<uint64_t>(static_cast<int64_t>(b.logicId()));
    // A copy: a state change may report to the script, which may refill the pool.
    const auto actors = (*m_s.sceneActorPool);
    // Unlike the pool lookup, this changes every living actor with the id. Life is tested at each
    // step, since an earlier change may have ended a later actor.
    for (const auto& a : actors)
        if (Alive(a) && a->roleId == id && a->stateMachine()) a->stateMachine()->TranslateTo(b.state(), false);
}

// ---- movement edges ----

std::shared_ptr<engine::GameObject> PveSceneField::levelRoot() const { return level::Level::currentRoot(); }
core::Vector3_ PveSceneField::currentEdge() const { return core::Vector3_::FromEngine(m_owner.edge()); }
void PveSceneField::SetLeftEdge(double x) { m_owner.SetLeftEdge(x); }
void PveSceneField::SetRightEdge(double y) { m_owner.SetRightEdge(y); }

// Sets the limits for every later edge order, so it has to run while the edges are still those of
// the start.
void PveSceneField::RememberOriginalEdge() {
    (*m_s.originalEdge) = currentEdge();
    core::Logger::LogInfo("m_originalEdge is {0}", EdgeText((*m_s.originalEdge)));
}

core::Vector3_ PveSceneField::OperateSceneAreaAbsolute(SOperateSceneAreaBehaviour::EnumAreaDirction dir,
                                                       int32_t absoluteValue) const {
    auto e = currentEdge();
    if (dir == SOperateSceneAreaBehaviour::EnumAreaDirction::Right) e.y(absoluteValue);
    else if (dir == SOperateSceneAreaBehaviour::EnumAreaDirction::Left) e.x(absoluteValue);
    return e;
}

// The value is signed and counts from the current edge, so orders add up: a right edge of 100
// moved by -20 twice ends at 60.
core::Vector3_ PveSceneField::OperateSceneAreaAdditive(SOperateSceneAreaBehaviour::EnumAreaDirction dir,
                                                       int32_t value) const {
    auto e = currentEdge();
    if (dir == SOperateSceneAreaBehaviour::EnumAreaDirction::Right) e.y(e.y() + value);
    else if (dir == SOperateSceneAreaBehaviour::EnumAreaDirction::Left) e.x(e.x() + value);
    return e;
}

void PveSceneField::OnOperateSceneArea(const SOperateSceneAreaBehaviour& b) {
    const auto e = b.useAbsoluteValue() ? OperateSceneAreaAbsolute(b.direction(), b.absoluteValue())
                                        : OperateSceneAreaAdditive(b.direction(), b.addtiveValue());
    // An all-zero result counts as no edge and leaves the level untouched.
    if (e == core::Vector3_()) return;
    const double lo = m_s.originalEdge->x(), hi = m_s.originalEdge->y();
    // Both sides are written though an order moves one. With original edges 0 and 100 and current
    // ones 10 and 80, moving the right side by 50 gives 130, which is cut to 100, and the left
    // stays 10.
    SetLeftEdge(core::Mathd::Clamp(e.x(), lo, hi));
    SetRightEdge(core::Mathd::Clamp(e.y(), lo, hi));
}

}  // namespace stage
