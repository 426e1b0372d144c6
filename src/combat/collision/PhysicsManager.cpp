/*
 * Runs the collision pass over a list of slots, each holding a collider and a copy of the values
 * the scan tests. In a pass each usable collider first reports its current touches, then a trigger
 * is compared with the entries that are not triggers, and a difference between old and new state
 * becomes a begin or end on both partners. A collider that is destroyed or inactive is only marked
 * in its slot; the pass removes it on reaching it. A registered collider's m_slot must equal its
 * index in the list, since SyncSlot writes through it.
 */
#include "combat/collision/PhysicsManager.h"

#include "engine/scene/GameObject.h"

namespace combat {

namespace {

bool CarriesSingleton(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<const core::SingletonBehaviour*>(c.get())) return true;
    return false;
}

bool Holds(const std::vector<std::shared_ptr<Collider_>>& list, const Collider_* c) {
    for (const auto& e : list)
        if (e.get() == c) return true;
    return false;
}

// Null stands for both no object and no parent, so two such colliders compare as the same group.
const engine::GameObject* ParentOf(const Collider_& c) {
    auto go = c.gameObject();
    return go ? go->parent().get() : nullptr;
}

}  // namespace

std::shared_ptr<PhysicsManager> PhysicsManager::CreateInScene() {
    auto go = engine::GameObject::Create("_physicsManager");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<PhysicsManager>();
}

void PhysicsManager::Awake() {
    auto go = gameObject();
    auto parent = go ? go->parent() : nullptr;
    placement = !parent                     ? Placement::Root
                : CarriesSingleton(*parent) ? Placement::UnderSingleton
                                            : Placement::UnderOther;
    SingletonBehaviourOf<PhysicsManager>::Awake();
    // A refused instance removes only this component, not its object, and skips the step that
    // keeps the object across scene loads.
    if (refused) {
        engine::Destroy(std::static_pointer_cast<engine::Component>(shared_from_this()));
        return;
    }
    if (go && dontDestroyOnLoad) engine::DontDestroyOnLoad(go);
}

void PhysicsManager::OnDestroy() {
    if (refused) return;
    SingletonBehaviourOf<PhysicsManager>::OnEngineDestroy();
    for (Slot& s : m_colliders) {
        Collider_& c = *s.collider;
        // Colliders hold a plain pointer to the world, so it is cleared here before it can dangle;
        // those tied to another world are left alone.
        if (c.m_world == this) {
            c.m_world = nullptr;
            c.m_slot = -1;
        }
    }
    m_colliders.clear();
    m_colliders.shrink_to_fit();
}

void PhysicsManager::Update(int32_t diff) {
    if (auto* world = instance()) world->_Update(diff);
}

uint8_t PhysicsManager::FlagsOf(const Collider_& c) {
    return static_cast<uint8_t>((c.exists() ? kExists : 0) | (c.m_isActive ? kActive : 0) |
                                (c.m_isTrigger ? kTrigger : 0) | (c.m_running ? kRunning : 0));
}

void PhysicsManager::SyncSlot(const Collider_& c) {
    Slot& s = m_colliders[static_cast<std::size_t>(c.m_slot)];
    s.flags = FlagsOf(c);
    // The layer is stored as a ready bit for the mask test: layer 5 becomes 32.
    s.layerBit = 1u << c.m_layer;
    s.bounds = c.m_bounds;
}

void PhysicsManager::Register(Collider_& collider) {
    if (collider.m_world == this && collider.m_slot >= 0) return;
    collider.m_world = this;
    // The index is taken before the push, when the list's length is the new entry's place.
    // SyncSlot then fills the slot's placeholder values.
    collider.m_slot = count();
    m_colliders.push_back(Slot{0, 0, {}, std::static_pointer_cast<Collider_>(collider.shared_from_this())});
    SyncSlot(collider);
}

void PhysicsManager::RemoveAt(int32_t j) {
    Collider_& gone = *m_colliders[static_cast<std::size_t>(j)].collider;
    if (gone.m_world == this && gone.m_slot == j) gone.m_slot = -1;
    m_colliders.erase(m_colliders.begin() + j);
    // Entries behind the gap move down by one and must be renumbered: removing index 1 of four
    // turns slots 2 and 3 into 1 and 2. A collider already at -1 stays there.
    for (std::size_t k = static_cast<std::size_t>(j); k < m_colliders.size(); ++k) {
        Collider_& c = *m_colliders[k].collider;
        if (c.m_world == this && c.m_slot >= 0) c.m_slot = static_cast<int32_t>(k);
    }
}

void PhysicsManager::_Update(int32_t diff) {
    // A callback that calls Update during a pass returns here; the guard object below clears the
    // flag however the pass ends.
    if (m_updating) return;
    m_updating = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_updating};

    // The count is taken at the start and lowered with each removal, so colliders registered by
    // callbacks wait for the next pass.
    int32_t count = this->count();
    int32_t i = 0;
    while (i < count && i < this->count()) {
        const Slot& s = m_colliders[static_cast<std::size_t>(i)];
        if ((s.flags & kUsable) != kUsable) {
            RemoveAt(i);
            --count;
            continue;
        }
        // Held: a callback may destroy it and a scan may drop its entry.
        const std::shared_ptr<Collider_> c = s.collider;
        ++i;
        try {
            c->TouchUpdate(diff);
            if (c->isTrigger()) {
                if (c->enableSnapshot()) {
                    // Each recorded state gets a full scan, so a touch can begin in one state and
                    // end in another within the same pass.
                    for (int32_t idx = 0; c->UpdateSnapshot(idx); ++idx) CheckCollision(*c, count, i);
                } else {
                    CheckCollision(*c, count, i);
                }
                c->OnQuitFrame();
            }
        } catch (...) {
            // the rest of this collider's share is skipped; the pass goes on
        }
    }
}

void PhysicsManager::CheckCollision(Collider_& trigger, int32_t& count, int32_t& i) {
    int32_t j = 0;
    while (j < count) {
        // Read again after every call out: callbacks change the list, its slots and the trigger.
        const Slot* const slots = m_colliders.data();
        const int32_t end = count < this->count() ? count : this->count();
        const uint32_t mask = static_cast<uint32_t>(trigger.m_targetMask);
        const bool running = trigger.m_running;
        const Bounds2D bounds = trigger.m_bounds;
        const std::vector<std::shared_ptr<Collider_>>& touched = trigger.m_touched;
        // Step over the entries that can change nothing: no touch to begin and none to end.
        bool mayTouch = false;
        for (; j < end; ++j) {
            const Slot& r = slots[j];
            if ((r.flags & kUsable) != kUsable) break;
            if (r.flags & kTrigger) continue;
            // Only the trigger's mask counts. A mask of 6 accepts layer 2 (bit 4) and rejects
            // layer 3 (bit 8).
            mayTouch = (mask & r.layerBit) && running && (r.flags & kRunning) && !Bounds2D::Apart(bounds, r.bounds);
            // A partner still in the touched list goes on to the full check even when it can no
            // longer touch, or its end would never be reported.
            if (mayTouch || Holds(touched, r.collider.get())) break;
        }
        if (j >= end) return;
        if ((slots[j].flags & kUsable) != kUsable) {
            RemoveAt(j);
            --count;
            // The outer walk's index points at its next entry. With i at 3, removing entry 1 moves
            // that entry to 2, so i follows; otherwise one collider would miss its turn.
            if (j < i) --i;
            continue;
        }
        ++j;
        CheckCollision(trigger, j - 1, mayTouch);
    }
}

void PhysicsManager::CheckCollision(Collider_& trigger, int32_t j, bool mayTouch) {
    const Slot& r = m_colliders[static_cast<std::size_t>(j)];
    Collider_& receiver = *r.collider;
    const bool old = trigger.Touched(receiver);
    // The shape test runs only if the cheap conditions held. Sharing a parent makes the result
    // false, so a touch also ends when the two objects come to have the same parent.
    const bool now = mayTouch && trigger.CollisionTest(receiver) &&
                     !(trigger.ignoreSameGroup && ParentOf(trigger) == ParentOf(receiver));
    if (old == now) return;
    // Copied before any callback, because a registration inside one can reallocate the list and
    // leave r dangling.
    const std::shared_ptr<Collider_> held = r.collider;
    UpdateTouched(trigger, *held, old, now);
}

void PhysicsManager::UpdateTouched(Collider_& trigger, Collider_& receiver, bool old, bool now) {
    if (old == now) return;
    if (old) {
        // The trigger hears of the change first, then the receiver. Both lists are updated, though
        // the old state is read from the trigger's alone.
        trigger.EndCollision(receiver);
        receiver.EndCollision(trigger);
    } else {
        trigger.BeginCollision(receiver);
        receiver.BeginCollision(trigger);
    }
}

}  // namespace combat
