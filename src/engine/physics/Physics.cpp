/*
 * Tracks enabled colliders in one shared list, casts rays against their world boxes and turns
 * changes in overlap into trigger reports. Colliders enter and leave the list through OnEnable and
 * OnDisable; RaycastAll and Step both read it and skip entries that are not running. Step compares
 * the pairs it finds with those stored by the previous pass to choose between enter, stay and
 * exit. Receivers run in the middle of Step and may change the scene, so its reporting loops walk
 * local copies and check each pair again first.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The weak pointers reach the colliders without owning them. The raw pointers are compared only as
// identities and not dereferenced, so a pair can still be matched after a collider is gone.
struct Pair {
    std::weak_ptr<Collider> a, b;
    const Collider* ka = nullptr;
    const Collider* kb = nullptr;
};

struct PhysicsState {
    std::vector<std::weak_ptr<Collider>> colliders;  // enabled ones, in enabling order
    std::vector<Pair> overlaps;
    std::array<uint32_t, 32> ignored{};  // bit j of entry i: layers i and j pass through each other
};

// Built on first use, so it exists however early the first collider is enabled.
PhysicsState& S() {
    static PhysicsState state;
    return state;
}

// A true result also means gameObject() is set, which RaycastAll relies on when it reads the
// layer.
bool Running(const std::shared_ptr<Collider>& c) {
    return Live(c) && c->enabled() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Inclusive, so boxes that only touch count as overlapping, unlike Rect::Overlaps.
bool BoundsOverlap(const Bounds& a, const Bounds& b) {
    const Vector3 alo = a.min(), ahi = a.max(), blo = b.min(), bhi = b.max();
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z && blo.z <= ahi.z;
}

// The box test comes last, after the checks that can rule a pair out without computing bounds. Two
// colliders of one object do not report to each other, and a body on a parent object counts for
// its children.
bool Reports(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b) {
    if (!a->isTrigger && !b->isTrigger) return false;
    auto ga = a->gameObject(), gb = b->gameObject();
    if (ga == gb) return false;
    if (!ga->GetComponentInParent<Rigidbody>(true) && !gb->GetComponentInParent<Rigidbody>(true)) return false;
    if (Physics::GetIgnoreLayerCollision(ga->layer(), gb->layer())) return false;
    return BoundsOverlap(a->bounds(), b->bounds());
}

// TriggerReceiver is not a Component, so the dynamic_cast looks for it as a second base of each
// component. The Live test skips a component that an earlier receiver has destroyed.
template <class F>
void Tell(const std::shared_ptr<Collider>& self, const std::shared_ptr<Collider>& other, F&& call) {
    auto go = self->gameObject();
    if (!go) return;
    const auto components = go->components();  // a receiver may add or remove components
    for (const auto& c : components)
        if (auto* receiver = dynamic_cast<TriggerReceiver*>(c.get()); receiver && Live(c)) call(*receiver, other);
}

// Needs a collider that has a game object. The centre uses the signed scale, so a mirrored object
// flips its offset, while the size uses the absolute scale to keep min below max: with scale -2,
// centre 1 and size 3, the offset is -2 and the size 6.
Bounds Placed(const Collider& c, Vector3 size) {
    auto t = c.gameObject()->transform();
    const Vector3 scale = t->lossyScale();
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    return Bounds(t->position() + Vector3::Scale(c.center, scale), Vector3::Scale(size, s));
}

}  // namespace

// Stored weakly, so the list does not keep a collider alive. Its order decides the order of pairs
// in Step and of equal distances in RaycastAll.
void Collider::OnEnable() { S().colliders.push_back(std::static_pointer_cast<Collider>(shared_from_this())); }

void Collider::OnDisable() {
    // Also sweeps out entries whose collider has already been freed.
    std::erase_if(S().colliders, [this](const std::weak_ptr<Collider>& w) {
        auto c = w.lock();
        return !c || c.get() == this;
    });
}

void Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask, std::vector<RaycastHit>& out) {
    out.clear();
    const auto colliders = S().colliders;
    for (const auto& w : colliders) {
        auto c = w.lock();
        // Bit n of the mask admits layer n: 5 admits layers 0 and 2. The unsigned cast makes -1
        // admit all 32.
        if (!Running(c) || !((static_cast<uint32_t>(layerMask) >> c->gameObject()->layer()) & 1u)) continue;
        // Slab test on the world box.
        const Bounds b = c->bounds();
        const Vector3 lo = b.min(), hi = b.max();
        // The span of the ray still inside every slab tested so far. Starting at 0 drops boxes
        // behind the origin and gives distance 0 when the ray starts inside.
        float enter = 0.0f, leave = maxDistance;
        bool hit = true;
        for (int axis = 0; axis < 3 && hit; ++axis) {
            const float o = axis == 0 ? ray.origin.x : axis == 1 ? ray.origin.y : ray.origin.z;
            const float d = axis == 0 ? ray.direction.x : axis == 1 ? ray.direction.y : ray.direction.z;
            const float l = axis == 0 ? lo.x : axis == 1 ? lo.y : lo.z;
            const float h = axis == 0 ? hi.x : axis == 1 ? hi.y : hi.z;
            // A ray parallel to this slab does not cross its planes, so it can hit only if the
            // origin already lies between them; this also avoids dividing by nearly zero.
            if (std::fabs(d) < 1e-8f) {
                hit = o >= l && o <= h;
                continue;
            }
            float t0 = (l - o) / d, t1 = (h - o) / d;
            // A negative direction meets the far plane first: from 5 going -1 through 2..4, t0 = 3
            // and t1 = 1 become 1 and 3.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            // The spans must share a point: 2..4 on x and 5..6 on y leave enter 5 beyond leave 4,
            // a miss.
            hit = enter <= leave;
        }
        // enter is a world distance as long as the direction has unit length, which Ray's
        // constructor sees to.
        if (hit) out.push_back(RaycastHit{c, c->gameObject()->transform(), enter, ray.GetPoint(enter)});
    }
    // Stable, so hits at equal distance stay in enabling order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

Bounds BoxCollider::bounds() const { return Placed(*this, size); }
// Uses the cube around the sphere, so rays and overlaps can hit its corners outside the round
// shape.
Bounds SphereCollider::bounds() const { return Placed(*this, Vector3{radius * 2, radius * 2, radius * 2}); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so such layers
    // are ignored.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& m = S().ignored;
    if (ignore) {
        // Both entries are written to keep the table symmetric, so a lookup needs just one. Layers
        // 3 and 5 set bit 5 of entry 3 and bit 3 of entry 5.
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    } else {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (S().ignored[layer1] >> layer2) & 1u;
}

void Physics::Step() {
    auto& st = S();
    // Strong references held until Step returns, so a receiver that drops a running collider can't
    // free it halfway through.
    std::vector<std::shared_ptr<Collider>> live;
    for (const auto& w : st.colliders)
        if (auto c = w.lock(); c && Running(c)) live.push_back(std::move(c));

    // j starts after i, so each pair is tested once: 4 colliders make 6 tests.
    std::vector<Pair> now;
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j)
            if (Reports(live[i], live[j])) now.push_back({live[i], live[j], live[i].get(), live[j].get()});

    // Matches either order, because a collider that is disabled and enabled again moves to the end
    // of the list and can swap sides.
    auto same = [](const Pair& x, const Pair& y) {
        return (x.ka == y.ka && x.kb == y.kb) || (x.ka == y.kb && x.kb == y.ka);
    };
    const auto before = std::move(st.overlaps);
    // Stored before any receiver runs, so overlapCount() called from one already gives this pass's
    // figure. It is a copy because now is still read below.
    st.overlaps = now;
    // Exits go out before stays and enters. A pair also ends here when its layers are set apart or
    // it loses its last trigger or body, since Reports then refuses it.
    for (const auto& p : before) {
        if (std::any_of(now.begin(), now.end(), [&](const Pair& q) { return same(p, q); })) continue;
        auto a = p.a.lock(), b = p.b.lock();
        if (!a || !b || !Running(a) || !Running(b)) continue;
        Tell(a, b, [](TriggerReceiver& r, const std::shared_ptr<Collider>& o) { r.OnTriggerExit(o); });
        Tell(b, a, [](TriggerReceiver& r, const std::shared_ptr<Collider>& o) { r.OnTriggerExit(o); });
    }
    for (const auto& p : now) {
        const bool went = std::any_of(before.begin(), before.end(), [&](const Pair& q) { return same(p, q); });
        auto a = p.a.lock(), b = p.b.lock();
        // A receiver of an earlier report may have switched this pair off.
        if (!a || !b || !Running(a) || !Running(b)) continue;
        if (went) {
            Tell(a, b, [](TriggerReceiver& r, const std::shared_ptr<Collider>& o) { r.OnTriggerStay(o); });
            Tell(b, a, [](TriggerReceiver& r, const std::shared_ptr<Collider>& o) { r.OnTriggerStay(o); });
        } else {
            Tell(a, b, [](TriggerReceiver& r, const std::shared_ptr<Collider>& o) { r.OnTriggerEnter(o); });
            Tell(b, a, [](TriggerReceiver& r, const std::shared_ptr<Collider>& o) { r.OnTriggerEnter(o); });
        }
    }
}

int Physics::overlapCount() { return static_cast<int>(S().overlaps.size()); }

// Running colliders stay listed, because only OnEnable would add them again. No exits are sent,
// and pairs that still overlap get a new enter in the next Step.
void Physics::Reset() {
    auto& st = S();
    st.overlaps.clear();
    st.ignored = {};
    std::erase_if(st.colliders, [](const std::weak_ptr<Collider>& w) { return w.expired(); });
}

}  // namespace engine
