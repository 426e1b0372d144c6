#pragma once
// The placement of a scene object relative to its parent, and the tree as seen from it.
//
// Local placement: position, rotation, scale; world placement composes the parents' down
// from the root (T * R * S at each level). The tree itself lives on the GameObject; the
// tree calls here are the same operations reached from the transform.
#include <memory>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform&) = default;

    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }
    // Back to position 0, no rotation, scale 1.
    void ResetLocal();

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // The product of the scales up the tree (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Turns forward toward a world point, up as close to `up` as possible.
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());

    // Tree, as transforms.
    std::shared_ptr<Transform> parent() const;
    void SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays = true);
    int childCount() const;
    std::shared_ptr<Transform> GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    std::shared_ptr<Transform> root() const;
    bool IsChildOf(const Transform& ancestor) const;
    std::shared_ptr<Transform> FindChild(std::string_view name) const;
    std::shared_ptr<Transform> Find(std::string_view path) const;
    void DetachChildren();

protected:
    bool HasEnabledSwitch() const override { return false; }
    // The point of the parent's space this transform's local position is measured in.
    Vector3 ParentToLocal(const Vector3& parentPoint) const;
    Vector3 LocalToParent(const Vector3& localPoint) const;

private:
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
