#pragma once
// The base of every logic-space collider (hit boxes, body boxes, attack boxes, trigger areas,
// flying-effect shapes): a component with a layer, a mask of target layers, the trigger and
// activity flags, a logic position with a 2D offset, the snapshot switch and the partners it
// touches. It registers with the collision world when the engine creates it and turns the
// world's begin and end decisions into callbacks.
//
// Contract:
//   - A collider joins the world once, at its creation (Awake); with no world then it never
//     collides. It leaves only when a pass meets it destroyed or with isActive off.
//   - BeginCollision/EndCollision keep the touched list (in the order touches began) and call
//     OnCollisionBegin/OnCollisionEnd; a repeat does nothing.
//   - TouchUpdate (once a pass, at the collider's turn) reports every partner that still exists
//     through OnCollisionTouch and forgets destroyed ones silently; an EndCollision from inside
//     it keeps the walk on the next entry.
//   - The world mirrors the flags it scans (exists, isActive, isTrigger, enabled and active in
//     the hierarchy, layer) into its own array; the setters and the engine hooks below keep that
//     mirror exact, so the engine hooks are final here and subclasses use OnCreated/OnDestroyed.
//   - CollisionTest must be a pure test: the world may evaluate it before or after its other
//     (equally pure) conditions, and skips it when the shapes' Bounds lie apart. A subclass that
//     changes its shape calls ShapeChanged so that the world sees the new bounds.
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/collision/DoubleFields.h"
#include "combat/collision/Shapes.h"
#include "core/Vector.h"
#include "engine/scene/Component.h"

namespace combat {

class PhysicsManager;

class Collider_ : public engine::Component {
public:
    ~Collider_() override = default;

    // As a trigger, never touches a receiver whose object has the same parent as its own
    // (two objects without a parent count as having the same one).
    bool ignoreSameGroup = true;
    // The logic position at creation (set by the shape colliders).
    core::Vector3_ lastCheckPosition;

    // True: scans the world each pass; false: is scanned.
    bool isTrigger() const { return m_isTrigger; }
    void isTrigger(bool v);
    // Logic activity; off, the world drops the collider at its next pass for good.
    bool isActive() const { return m_isActive; }
    void isActive(bool v);
    int32_t layer() const { return m_layer; }
    // 0..31; anything else is refused with an error and the layer stays.
    void layer(int32_t v);
    // Bit n = layer n, tested when this collider is a trigger.
    int32_t targetMask() const { return m_targetMask; }
    void targetMask(int32_t v) { m_targetMask = v; }
    bool syncPosition() const { return m_syncPosition; }
    // Stores the switch, then places the scene object at the logic position.
    void syncPosition(bool v);
    const core::Vector3_& position() const { return m_position; }
    // Stores; moves the scene object too when syncing; the shape follows.
    void position(const core::Vector3_& v);
    const core::Vector2_& offset() const { return m_offset; }
    // Stores; the shape follows.
    void offset(const core::Vector2_& v);
    // True: the world scans once per recorded state (UpdateSnapshot) instead of once.
    bool enableSnapshot() const { return m_enableSnapshot; }
    void enableSnapshot(bool v) { m_enableSnapshot = v; }

    // The settings (engine/scene/ComponentFields.h), in the order a template gives them; a template writes the flags,
    // the layer, the position and the offset through their setters.
    template <class V>
    static void Fields(V& v) {
        v("ignoreSameGroup", &Collider_::ignoreSameGroup);
        v("lastCheckPosition", &Collider_::lastCheckPosition, engine::kNotInTemplate);
        v("isTrigger", &Collider_::m_isTrigger, [](Collider_& c, bool value) { c.isTrigger(value); });
        v("isActive", &Collider_::m_isActive, [](Collider_& c, bool value) { c.isActive(value); });
        v("m_layer", &Collider_::m_layer, [](Collider_& c, int32_t value) { c.layer(value); });
        v("m_targetMask", &Collider_::m_targetMask);
        v("m_syncPosition", &Collider_::m_syncPosition, [](Collider_& c, bool value) { c.syncPosition(value); });
        v("m_position", &Collider_::m_position,
          ReadThrough<core::Vector3_, ReadVector3Field>([](Collider_& c, const core::Vector3_& p) { c.position(p); }));
        v("m_offset", &Collider_::m_offset,
          ReadThrough<core::Vector2_, ReadVector2Field>([](Collider_& c, const core::Vector2_& o) { c.offset(o); }));
        v("m_enableSnapshot", &Collider_::m_enableSnapshot);
    }

    // Sets or clears one bit of the target mask; layers outside 0..31 are ignored.
    void AddLayerToTarget(int32_t layer);
    void RemoveLayerFromTarget(int32_t layer);

    void BeginCollision(Collider_& other);
    void EndCollision(Collider_& other);
    bool Touched(const Collider_& other) const;
    // The touch walk; diff is not used.
    void TouchUpdate(int32_t diff);
    // Ends every touch on both sides, this collider hearing each end first.
    void ClearTouchedColliders();
    const std::vector<std::shared_ptr<Collider_>>& touched() const { return m_touched; }

    // Not destroyed (and not being destroyed).
    bool exists() const { return !m_gone && !destroyed(); }
    // Enabled and active in the hierarchy, as the engine last reported it.
    bool running() const { return m_running; }

    // The shape test against any collider: double dispatch into other's box or circle test.
    virtual bool CollisionTest(const Collider_& other) const = 0;
    virtual bool CollisionTest(const Box2D& other) const = 0;
    virtual bool CollisionTest(const Sphere2D& other) const = 0;
    // An extent holding everything CollisionTest can touch (the base: everywhere).
    virtual Bounds2D Bounds() const { return {}; }
    // Restores recorded state idx for one scan; false when there is none (the base has none).
    virtual bool UpdateSnapshot(int32_t idx);
    // The world calls it on a trigger after its scans of a pass.
    virtual void OnQuitFrame() {}

    // Engine hooks; final so that the world's mirror stays exact.
    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider_() = default;
    // The settings are copied; the world, the touches and the engine state are not.
    Collider_(const Collider_& o);

    virtual void OnCollisionBegin(Collider_& /*other*/) {}
    virtual void OnCollisionEnd(Collider_& /*other*/) {}
    virtual void OnCollisionTouch(Collider_& /*other*/) {}
    virtual void OnPositionChanged() {}
    virtual void OnOffsetChanged() {}
    // Creation: runs after the collider registered with the world. Overrides call their base first.
    virtual void OnCreated() {}
    // Destruction: runs before the touched list is dropped.
    virtual void OnDestroyed() {}
    // The shape changed (position and offset changes call it themselves).
    void ShapeChanged() { Sync(); }

private:
    friend class PhysicsManager;
    // Takes the bounds and hands the scanned flags to the world's slot, when registered.
    void Sync();
    void PlaceObject();
    int32_t FindTouched(const Collider_& other) const;

    bool m_isTrigger = false;
    bool m_isActive = true;
    bool m_running = false;
    bool m_gone = false;
    int32_t m_layer = 0;
    int32_t m_targetMask = 0;
    bool m_syncPosition = true;
    bool m_enableSnapshot = false;
    core::Vector3_ m_position;
    core::Vector2_ m_offset;
    Bounds2D m_bounds;  // padded
    int32_t m_touchIdx = 0;
    int32_t m_touchCount = 0;
    std::vector<std::shared_ptr<Collider_>> m_touched;
    PhysicsManager* m_world = nullptr;
    int32_t m_slot = -1;  // index in the world's list, -1 when not there
};

}  // namespace combat
