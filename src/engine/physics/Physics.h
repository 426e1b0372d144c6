#pragma once
// The 3D colliders the game uses: boxes and spheres, solid or triggers, a body that marks an object as moving, and
// trigger reports when two colliders start or stop overlapping.
//
// Overlaps are tested once a frame in the fixed phase (Physics::Step, hooked by InstallPlatformHooks) on world-space
// axis-aligned boxes: a collider's centre and size scaled by its object's lossy scale and placed at its position,
// rotation left out. A pair reports when at least one side is a trigger, at least one side has a body, both are
// enabled and in the active hierarchy, and their layers collide (all layers do until set apart). Enter, stay and
// leave go to every component of either object that is a TriggerReceiver: enter in the pass that first finds the
// overlap, stay in every later pass that still finds it, leave in the first pass that does not. A collider that is
// disabled or destroyed while overlapping leaves the pair without a report.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;
    template <class V>
    static void Fields(V& v) {
        v("isTrigger", &Collider::isTrigger);
        v("center", &Collider::center);
    }

    bool isTrigger = false;
    Vector3 center{};
    // The world-space box the overlap test uses.
    virtual Bounds bounds() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    template <class V>
    static void Fields(V& v) {
        Collider::Fields(v);
        v("size", &BoxCollider::size);
    }
    Vector3 size{1, 1, 1};
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    template <class V>
    static void Fields(V& v) {
        Collider::Fields(v);
        v("radius", &SphereCollider::radius);
    }
    float radius = 0.5f;
    Bounds bounds() const override;
};

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    template <class V>
    static void Fields(V& v) {
        v("useGravity", &Rigidbody::useGravity);
        v("isKinematic", &Rigidbody::isKinematic);
    }
    bool useGravity = true;
    bool isKinematic = false;
};

// Implemented by components that hear the triggers of their object.
class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter(const std::shared_ptr<Collider>& other) { static_cast<void>(other); }
    virtual void OnTriggerStay(const std::shared_ptr<Collider>& other) { static_cast<void>(other); }
    virtual void OnTriggerExit(const std::shared_ptr<Collider>& other) { static_cast<void>(other); }
};

class Transform;

struct RaycastHit {
    std::shared_ptr<Collider> collider;
    std::shared_ptr<Transform> transform;  // the collider's object
    float distance = 0;
    Vector3 point;
};

class Physics {
public:
    // Every running collider (triggers too) on a layer of `layerMask` whose box the ray enters within
    // `maxDistance`, nearest first (out is cleared first). A ray starting inside a box hits it at distance 0.
    static void RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask, std::vector<RaycastHit>& out);
    // Project setting: whether colliders of the two layers (0..31) pass through each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // One overlap pass: reports the pairs that began, went on and ended since the last one.
    static void Step();
    static int overlapCount();
    // Every layer colliding again, no pair remembered.
    static void Reset();
};

}  // namespace engine
