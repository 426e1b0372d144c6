/*
 * Computes world placement on demand by walking up the parents; nothing is cached, so a change to
 * a parent shows at the next read and each query costs one step per level. Points go up through
 * LocalToParent and come down through ParentToLocal, one level at a time. World setters convert
 * into the parent's space and store only local values. Tree calls go to the GameObject and give
 * null, zero or no effect when there is none.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/PlacementWithin.h"

namespace engine {

namespace {
// A zero scale flattens an axis and cannot be undone, so that axis gives 0 instead of infinity or
// NaN.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

std::shared_ptr<Transform> Component::transform() const {
    auto go = gameObject();
    return go ? go->transform() : nullptr;
}

void Transform::ResetLocal() {
    // Goes through the virtual setter so a derived transform can handle its own position.
    SetLocalPosition(Vector3::zero());
    localRotation_ = Quaternion::identity();
    localScale_ = Vector3::one();
}

Vector3 Transform::LocalToParent(const Vector3& p) const {
    // Scale first, then rotation, then position; ParentToLocalAt undoes them in reverse. Unrotated
    // at (1, 0, 0) with scale 2, point (3, 0, 0) becomes (7, 0, 0).
    return localPosition() + localRotation_ * Vector3::Scale(localScale_, p);
}

Vector3 Transform::ParentToLocal(const Vector3& p) const { return ParentToLocalAt(*this, p, localPosition()); }

// Takes the position as an argument, so a caller can measure from a point other than the
// transform's stored one.
Vector3 ParentToLocalAt(const Transform& transform, const Vector3& p, const Vector3& position) {
    const Vector3 v = Quaternion::Inverse(transform.localRotation()) * (p - position);
    const Vector3 scale = transform.localScale();
    return {SafeDiv(v.x, scale.x), SafeDiv(v.y, scale.y), SafeDiv(v.z, scale.z)};
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = LocalToParent(local);
    auto p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    auto p = parent();
    // The recursion reaches the root first, so the point is undone from the outermost level
    // inward, the reverse of TransformPoint.
    return ParentToLocal(p ? p->InverseTransformPoint(world) : world);
}

Vector3 Transform::position() const {
    auto p = parent();
    // The local position is already in the parent's space, so this object's own rotation and scale
    // play no part.
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(const Vector3& world) {
    auto p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    auto p = parent();
    // Normalised at each level so rounding errors do not build up along deep trees.
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    auto p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left: a parent at
    // 30 degrees and a target of 90 about the same axis store 60.
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * world : world).normalized();
}

Vector3 Transform::lossyScale() const {
    auto p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    // Rotation only, so the length is kept whatever the scales are.
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    // Subtracting the transformed origin cancels every translation and leaves rotation and scale:
    // unrotated under scale 2, (1, 0, 0) gives (2, 0, 0).
    return TransformPoint(local) - TransformPoint(Vector3::zero());
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    // Both points are offset by the same position, which cancels in the difference.
    return InverseTransformPoint(world + position()) - InverseTransformPoint(position());
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self delta is only rotated, not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World case multiplies on
        // the left to turn about the world's.
        localRotation_ = (localRotation_ * q).normalized();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

// Tree calls reach the object's tree.

std::shared_ptr<Transform> Transform::parent() const {
    auto go = gameObject();
    auto p = go ? go->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays) {
    auto go = gameObject();
    if (!go) return;
    // A null parent makes the object a root.
    go->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    auto go = gameObject();
    return go ? go->childCount() : 0;
}

std::shared_ptr<Transform> Transform::GetChild(int index) const {
    auto go = gameObject();
    auto c = go ? go->GetChild(index) : nullptr;
    return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    auto go = gameObject();
    return go ? go->GetSiblingIndex() : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (auto go = gameObject()) go->SetSiblingIndex(index);
}

void Transform::SetAsFirstSibling() {
    if (auto go = gameObject()) go->SetAsFirstSibling();
}

void Transform::SetAsLastSibling() {
    if (auto go = gameObject()) go->SetAsLastSibling();
}

std::shared_ptr<Transform> Transform::root() const {
    auto go = gameObject();
    return go ? go->root()->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    auto go = gameObject();
    auto other = ancestor.gameObject();
    return go && other && go->IsChildOf(*other);
}

std::shared_ptr<Transform> Transform::FindChild(std::string_view name) const {
    auto go = gameObject();
    auto c = go ? go->FindChild(name) : nullptr;
    return c ? c->transform() : nullptr;
}

std::shared_ptr<Transform> Transform::Find(std::string_view path) const {
    auto go = gameObject();
    auto c = go ? go->Find(path) : nullptr;
    return c ? c->transform() : nullptr;
}

void Transform::DetachChildren() {
    auto go = gameObject();
    if (!go) return;
    // A copy, because each SetParent call takes a child out of the list being walked.
    const auto children = go->children();
    for (const auto& c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
