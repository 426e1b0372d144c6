/*
 * Turns contacts with creature hit colliders into enter and exit records and reports them through
 * addCondition. A contact passes the collider check, then the creature check, and Record moves the
 * player between the two lists before it reports the count and tests for all players. That last
 * test compares the lists with a snapshot of the scene's players, which RefreshScenePlayers must
 * fill first. Opening and closing decide whether contacts count and which effect shows.
 */
#include "combat/scene/PVETriggerCollider.h"

#include <algorithm>

#include "combat/attack/CreatureHitCollider.h"
#include "combat/creature/Creature.h"
#include "core/LevelServices.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleSystem.h"
#include "level/Level.h"

namespace combat {

core::Hook<void(int32_t triggerId, PVETriggerCollider::EnumTriggerType type, int32_t count)>
    PVETriggerCollider::addCondition{"PVETriggerCollider::addCondition"};

using core::Logger;

namespace {

bool Holds(const std::vector<core::Ref<Creature>>& list, const Creature* c) {
    return std::any_of(list.begin(), list.end(), [c](const core::Ref<Creature>& r) { return r.Is(c); });
}

void Drop(std::vector<core::Ref<Creature>>& list, const Creature* c) {
    std::erase_if(list, [c](const core::Ref<Creature>& r) { return r.Is(c); });
}

}  // namespace

std::string PVETriggerCollider::NodeName(int32_t triggerId) {
    // At least two digits: 7 gives trigger_07 and 123 gives trigger_123.
    return util::FormatFunctions::Format("trigger_{0:D2}", triggerId);
}

std::shared_ptr<PVETriggerCollider> PVETriggerCollider::Create(const TriggerBehaviour& b) {
    return Create(b, level::Level::currentRoot());
}

std::shared_ptr<PVETriggerCollider> PVETriggerCollider::Create(const TriggerBehaviour& b,
                                                               const std::shared_ptr<engine::GameObject>& root) {
    if (!root) return nullptr;
    // The parent is held weakly, so it is made anew once the old one is gone. While it lives it is
    // reused, whatever root is passed.
    auto parent = triggerParent.lock();
    if (!parent) {
        parent = engine::GameObject::CreateChild(root, "trigger_parent");
        triggerParent = parent;
    }
    auto node = engine::GameObject::CreateChild(parent, NodeName(b.triggerId));
    auto area = node->GetOrAddComponent<PVETriggerCollider>();
    // Its own copy: state changes of the area never reach the stage's event data.
    area->InitComponent(std::make_shared<TriggerBehaviour>(b));
    area->RefreshScenePlayers();
    return area;
}

void PVETriggerCollider::InitComponent(const std::shared_ptr<TriggerBehaviour>& b) {
    // Must come first: the effect names and the state used below are read from m_behaviour.
    m_behaviour = b;
    CreateEffectNode();
    isTrigger(true);
    layer(0);
    AddLayerToTarget(Creature::COLLIDER_LAYER_HIT);
    if (b) SetRange(b->range);
    PlayParticle();
}

void PVETriggerCollider::SetRange(const float r[4]) {
    const double x = r[0], y = r[1], z = r[2], w = r[3];
    size(core::Vector2_(z, w));
    position(core::Vector3_(x, y, 0));
    // The box is raised by half its height, so x and y name the middle of its bottom edge. For {3,
    // 1, 4, 2} the position is (3, 1), the size 4 by 2 and the offset (0, 1).
    offset(core::Vector2_(0, w / 2));
    PlayParticle();
}

void PVETriggerCollider::SetState(int32_t s) {
    if (m_behaviour) m_behaviour->state = s;
    // Closing forgets who entered and left without reporting it, so a reopened area starts with
    // empty lists. Opening an area that is already open keeps them.
    if (!m_behaviour || state() == EnumTriggerState::Close) ClearTriggerCreatures();
    PlayParticle();
}

void PVETriggerCollider::ClearTriggerCreatures() {
    m_enterCreatures.clear();
    m_exitCreatures.clear();
}

void PVETriggerCollider::RefreshScenePlayers() {
    // A snapshot: a player who appears later has no say in the all-player check until this runs
    // again.
    m_sceneCreatures.clear();
    core::ObjectManager::Foreach<Creature>([this](const std::shared_ptr<Creature>& c) {
        if (core::IsLive(c) && c->creatureCamp == CreatureCamp::PlayerCamp && !c->isMonster && !c->isPet())
            m_sceneCreatures.emplace_back(c);
        return true;
    });
}

// ---- effects ----

void PVETriggerCollider::CreateEffectNode() {
    CreatePerEffectNode(m_activeEffObj, activeEffect());
    CreatePerEffectNode(m_inactiveEffObj, inactiveEffect());
}

void PVETriggerCollider::CreatePerEffectNode(std::shared_ptr<engine::GameObject>& obj, const std::string& name) {
    // An effect already made is kept, so repeated calls are harmless. After a failed load obj
    // stays null, and PlayParticle tries again the next time that effect is due.
    if (name.empty() || obj) return;
    auto o = level::LevelServices::getPreloadObjectFromPool(name);
    if (!o) o = level::LevelServices::getPreloadObject(name, true);
    if (!o) {
        Logger::LogError("cannot load pve trigger collider effect with asset name {0}", name);
        return;
    }
    o->SetParent(gameObject(), true);
    o->SetActive(false);
    obj = o;
}

void PVETriggerCollider::Show(const std::shared_ptr<engine::GameObject>& obj, bool active) {
    if (!obj) return;
    obj->SetActive(active);
    for (const auto& p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
}

void PVETriggerCollider::PlayParticle() {
    // An area without a behaviour counts as closed. A state number that is neither Close nor Open
    // hides both effects.
    const bool closed = !m_behaviour || state() == EnumTriggerState::Close;
    if (closed && !m_inactiveEffObj) CreatePerEffectNode(m_inactiveEffObj, inactiveEffect());
    if (m_behaviour && state() == EnumTriggerState::Open && !m_activeEffObj)
        CreatePerEffectNode(m_activeEffObj, activeEffect());
    Show(m_inactiveEffObj, closed);
    Show(m_activeEffObj, m_behaviour && state() == EnumTriggerState::Open);
}

// ---- entering and leaving ----

bool PVETriggerCollider::CheckValidCollider(Collider_& c) const {
    // The cast test here is what permits the static_cast in the two collision callbacks. Contacts
    // that begin or end while the area is not open are dropped.
    return m_behaviour && state() == EnumTriggerState::Open && dynamic_cast<CreatureHitCollider*>(&c) != nullptr;
}

bool PVETriggerCollider::CheckValidCreature(const Creature* p) {
    return core::IsLive(p) && !p->isMonster && !p->isPet() && p->creatureCamp == CreatureCamp::PlayerCamp;
}

int32_t PVETriggerCollider::GetValidCount(bool enterCreature) const {
    const auto& list = enterCreature ? m_enterCreatures : m_exitCreatures;
    // Entries whose creature no longer exists stay in the list but are not counted.
    return static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [](const core::Ref<Creature>& r) { return r.get() != nullptr; }));
}

void PVETriggerCollider::OnCollisionBegin(Collider_& other) {
    if (CheckValidCollider(other)) OnCreatureEnterTrigger(static_cast<CreatureHitCollider&>(other).creature());
}

void PVETriggerCollider::OnCollisionEnd(Collider_& other) {
    if (CheckValidCollider(other)) OnCreatureExitTrigger(static_cast<CreatureHitCollider&>(other).creature());
}

void PVETriggerCollider::OnCreatureEnterTrigger(const std::shared_ptr<Creature>& p) { Record(p, true); }

void PVETriggerCollider::OnCreatureExitTrigger(const std::shared_ptr<Creature>& p) { Record(p, false); }

// Both lists are updated before anything is reported, because the count and the all-player check
// read them. With players A and B in the scene, A entering reports Enter 1, B entering reports
// Enter 2 and then Enter -1, and A leaving reports Exit 1. A repeated enter or exit adds no second
// entry but is still reported.
void PVETriggerCollider::Record(const std::shared_ptr<Creature>& p, bool enter) {
    if (!CheckValidCreature(p.get())) return;
    auto& into = enter ? m_enterCreatures : m_exitCreatures;
    if (Holds(into, p.get()))
        Logger::LogWarning(enter ? "player {0} has already enter,you need remove first when creature exit from trigger"
                                 : "player {0} has already exit,you need remove first when creature enter from trigger",
                           p->name);
    else into.emplace_back(p);
    // Keeps a player out of one list while in the other.
    Drop(enter ? m_exitCreatures : m_enterCreatures, p.get());
    addCondition(triggerId(), enter ? EnumTriggerType::Enter : EnumTriggerType::Exit, GetValidCount(enter));
    CheckAllPlayerCondition();
}

void PVETriggerCollider::CheckAllPlayerCondition() {
    // Starting from non-empty lists stops a scene without countable players from passing as all in
    // or all out.
    bool allIn = !m_enterCreatures.empty(), allOut = !m_exitCreatures.empty();
    for (const auto& r : m_sceneCreatures) {
        auto c = r.get();
        // Dead, inactive or vanished players are passed over, so they can't hold back the others.
        if (!c || c->health() < 1 || !c->gameObject() || !c->gameObject()->activeInHierarchy()) continue;
        allIn = allIn && Holds(m_enterCreatures, c.get());
        allOut = allOut && Holds(m_exitCreatures, c.get());
    }
    if (allIn) addCondition(triggerId(), EnumTriggerType::Enter, -1);
    if (allOut) addCondition(triggerId(), EnumTriggerType::Exit, -1);
}

}  // namespace combat
