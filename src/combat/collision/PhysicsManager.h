#pragma once
// The logic-space collision world of a fight: one list of every registered collider and, once
// per logic frame, the collision pass. There is no broad phase: each trigger scans the whole
// list (once per recorded state with snapshots), and the pairs that start or stop overlapping
// are told so on both sides, the trigger first.
//
// The pass, in list order (list order decides the order of every callback of a frame):
//   - an entry found destroyed or with isActive off is removed where it is met, its touches
//     not ended (partners forget a destroyed one at their next touch walk);
//   - every other entry runs its touch walk; a trigger then scans the list and runs its
//     OnQuitFrame. An exception inside one collider's share is swallowed and skips only the
//     rest of that collider's share; changes made before it stay.
//   - a scan tests each live, active non-trigger: it touches when its layer is in the trigger's
//     target mask, both components are enabled and active, the shapes overlap (the receiver's
//     shape is the subject) and, with the trigger's ignoreSameGroup, the objects' parents differ.
//     Removals in a scan step the pass cursor back when they lie before it.
//   - colliders registered during a pass lie beyond the count it took and join the next one.
//
// Data: the list is one contiguous array of slots holding each collider with the flags, layer
// bit and shape bounds the scans read (kept exact by the colliders' setters and engine hooks),
// so a scan streams through the array and calls into a collider only for the pairs whose
// bounds meet or that it must end. The conditions of a pair are pure reads, so evaluating them
// cheapest first changes no result. The pass allocates nothing: removal is in place and the
// cursors are adjusted.
//
// The world is a single-instance component on a long-lived scene object (CreateInScene) and
// must exist before the first collider wakes. The swept tests Cross are pure functions.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "combat/collision/Collider.h"
#include "combat/collision/Shapes.h"
#include "core/Singleton.h"
#include "core/Vector.h"
#include "engine/scene/Component.h"

namespace combat {

class PhysicsManager : public engine::Component, public core::SingletonBehaviourOf<PhysicsManager> {
    ENGINE_COMPONENT(PhysicsManager)
public:
    // The highest layer a collider may carry (layers 0..31).
    static constexpr int32_t MAX_LAYER_COUNT = 31;

    PhysicsManager() = default;
    // A copy is a new, empty world.
    PhysicsManager(const PhysicsManager& o) : engine::Component(o), core::SingletonBehaviourOf<PhysicsManager>() {}

    // A root object "_physicsManager" with the world on it, kept across scene loads.
    static std::shared_ptr<PhysicsManager> CreateInScene();

    // One pass on the live world (nothing without one); diff is handed to the touch walks.
    static void Update(int32_t diff);
    // The pass itself; a pass started from inside a running one does nothing.
    void _Update(int32_t diff);
    // Appends the collider unless it is in the list already.
    void Register(Collider_& collider);

    // Colliders of type T (or derived) whose object exists, on a layer in mask (0: any) and,
    // unless includeInactive, enabled and active; appended to list in list order. isActive is
    // not consulted and nothing is removed.
    template <class T>
    static std::vector<std::shared_ptr<T>>& GetColliders(int32_t mask, bool includeInactive,
                                                         std::vector<std::shared_ptr<T>>& list);
    template <class T>
    static std::vector<std::shared_ptr<T>> GetColliders(int32_t mask = 0, bool includeInactive = false);
    template <class T>
    std::vector<std::shared_ptr<T>>& _GetColliders(int32_t mask, bool includeInactive,
                                                   std::vector<std::shared_ptr<T>>& list) const;
    // Calls call(T&) (or call(const shared_ptr<T>&)) for the same selection, over the count
    // taken at the start, until it returns false.
    template <class T, class F>
    static void Foreach(F&& call, int32_t mask = 0, bool includeInactive = false);
    template <class T, class F>
    void _Foreach(F&& call, int32_t mask, bool includeInactive) const;

    // Swept tests: does the moving shape cross `other` on its way to tp (its centre's target),
    // and where is its centre then (written to hit only on a crossing found by the sweep)?
    // Shapes that overlap where they stand give true with hit unchanged.
    static bool Cross(const Box2D& box, const Box2D& other, const core::Vector2_& tp, core::Vector2_& hit);
    static bool Cross(const Sphere2D& sphere, const Box2D& other, const core::Vector2_& tp, core::Vector2_& hit);
    static bool Cross(const Box2D& box, const Sphere2D& other, const core::Vector2_& tp, core::Vector2_& hit);
    static bool Cross(const Sphere2D& sphere, const Sphere2D& other, const core::Vector2_& tp, core::Vector2_& hit);

    // The list as it stands, dead and inactive entries included until a pass meets them.
    int32_t count() const { return static_cast<int32_t>(m_colliders.size()); }
    const std::shared_ptr<Collider_>& at(int32_t index) const {
        return m_colliders[static_cast<std::size_t>(index)].collider;
    }

    // Both the engine's creation step and the single-instance step.
    void Awake() override;
    void OnDestroy() override;
    // Both bases know destruction: the engine's mark and the dispatcher's.
    bool destroyed() const override { return engine::Object::destroyed() || core::SingletonBehaviour::destroyed(); }

private:
    friend class Collider_;

    enum : uint8_t { kExists = 1, kActive = 2, kTrigger = 4, kRunning = 8, kUsable = kExists | kActive };
    struct Slot {
        uint8_t flags = 0;
        uint32_t layerBit = 0;
        Bounds2D bounds;
        std::shared_ptr<Collider_> collider;
    };

    static uint8_t FlagsOf(const Collider_& c);
    void SyncSlot(const Collider_& c);
    // One scan of the list for one trigger; count and i are the pass's.
    void CheckCollision(Collider_& trigger, int32_t& count, int32_t& i);
    // The pair of the trigger and the receiver at index j; mayTouch: every cheap condition holds.
    void CheckCollision(Collider_& trigger, int32_t j, bool mayTouch);
    void UpdateTouched(Collider_& trigger, Collider_& receiver, bool old, bool now);
    void RemoveAt(int32_t j);
    bool Selected(const Slot& s, int32_t mask, bool includeInactive) const {
        return (s.flags & kExists) && (mask == 0 || (static_cast<uint32_t>(mask) & s.layerBit)) &&
               (includeInactive || (s.flags & kRunning));
    }

    std::vector<Slot> m_colliders;
    bool m_updating = false;
};

template <class T>
std::vector<std::shared_ptr<T>>& PhysicsManager::_GetColliders(int32_t mask, bool includeInactive,
                                                               std::vector<std::shared_ptr<T>>& list) const {
    for (const Slot& s : m_colliders) {
        if (!Selected(s, mask, includeInactive)) continue;
        if (auto t = std::dynamic_pointer_cast<T>(s.collider)) list.push_back(std::move(t));
    }
    return list;
}

template <class T>
std::vector<std::shared_ptr<T>>& PhysicsManager::GetColliders(int32_t mask, bool includeInactive,
                                                              std::vector<std::shared_ptr<T>>& list) {
    if (auto* world = instance()) world->_GetColliders<T>(mask, includeInactive, list);
    return list;
}

template <class T>
std::vector<std::shared_ptr<T>> PhysicsManager::GetColliders(int32_t mask, bool includeInactive) {
    std::vector<std::shared_ptr<T>> list;
    GetColliders<T>(mask, includeInactive, list);
    return list;
}

template <class T, class F>
void PhysicsManager::_Foreach(F&& call, int32_t mask, bool includeInactive) const {
    const std::size_t n = m_colliders.size();
    for (std::size_t k = 0; k < n && k < m_colliders.size(); ++k) {
        const Slot& s = m_colliders[k];
        if (!Selected(s, mask, includeInactive)) continue;
        T* t = dynamic_cast<T*>(s.collider.get());
        if (!t) continue;
        // The predicate may register colliders (the array may move): hold the entry.
        const std::shared_ptr<T> held(s.collider, t);
        bool go;
        if constexpr (std::is_invocable_r_v<bool, F&, const std::shared_ptr<T>&>) go = call(held);
        else go = call(*held);
        if (!go) return;
    }
}

template <class T, class F>
void PhysicsManager::Foreach(F&& call, int32_t mask, bool includeInactive) {
    if (auto* world = instance()) world->_Foreach<T>(call, mask, includeInactive);
}

}  // namespace combat
