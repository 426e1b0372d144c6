/*
 * Ties a manager, its bones and its colliders together through weak pointers, so none of them
 * keeps another alive and a link must be locked before use. Each class holds its live values
 * beside a list of weapon sets, and UpdateParams is given the weapon id. A bone stores no link to
 * the manager: ratio, force and the chest and waist colliders reach it as arguments. The Fields
 * functions offer a visitor the plain tuning values, leaving out links, weapon sets and running
 * state.
 */
#pragma once
// Spring bones: hair, coat tails and ribbons swing after the animation with a small per-frame spring step. The
// manager on a model's root finds its bones and colliders once, keeps parameter sets per weapon (weapon 0 is the
// fallback) and steps every bone after animation. Engine space and single precision; never the combat logic.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace view {

class SpringCollider : public engine::Component {
    ENGINE_COMPONENT(SpringCollider)
public:
    // The default radius equals the component's own below; if only one of them changes, a fresh
    // set no longer agrees with an untouched collider.
    struct WeaponParam {
        int weaponID = 0;
        float radius = 0.02f;
        // Takes the source whole, weapon id included: set 3 updated from set 0 also becomes id 0.
        // CopyFrom is the one that leaves the id alone.
        void Update(const WeaponParam& v) { *this = v; }
        // Every value but the weapon id; nothing without a source.
        void CopyFrom(const WeaponParam* other) {
            if (other) radius = other->radius;
        }
    };

    SpringCollider() = default;
    SpringCollider(const SpringCollider&) = default;
    // The quoted name is what the visitor receives, so renaming the member alone changes nothing
    // for it, while changing the string does.
    template <class V>
    static void Fields(V& v) {
        v("radius", &SpringCollider::radius);
    }

    bool debug = true;
    float radius = 0.02f;
    std::vector<WeaponParam> m_weaponParams;

    void UpdateParams(int weaponID);
    // The sets lie by value in a std::vector, so a pointer into it must not be kept across a call
    // that adds or removes sets.
    WeaponParam* GetWeaponParam(int weaponID, bool create);
    // Editing tools: the sets of one weapon go (a negative id: all of them).
    void RemoveWeaponParam(int weaponID);
};

class SpringBone : public engine::Component {
    ENGINE_COMPONENT(SpringBone)
public:
    struct WeaponParam {
        int weaponID = 0;
        float radius = 0.05f, stiffnessForce = 0.01f, dragForce = 0.4f, threshold = 0.01f;
        bool hasChestCollider = false, hasWaistCollider = false;
        // Copying a set copies these references, not the colliders, so both sets then point at the
        // same components.
        std::vector<std::weak_ptr<SpringCollider>> colliders;
        void Update(const WeaponParam& v) { *this = v; }
        void CopyFrom(const WeaponParam* other) {
            if (!other) return;
            // The whole-struct assignment overwrites the id as well, so it is saved first and put
            // back: set 3 copied from set 0 takes its forces, flags and colliders but stays 3. A
            // field added to the struct is carried along without a change here.
            const int id = weaponID;
            *this = *other;
            weaponID = id;
        }
    };

    SpringBone() = default;
    // A memberwise copy: the new bone's child and colliders still refer to the objects the source
    // used, until they are assigned again.
    SpringBone(const SpringBone&) = default;
    template <class V>
    static void Fields(V& v) {
        v("boneAxis", &SpringBone::boneAxis);
        v("radius", &SpringBone::radius);
        v("stiffnessForce", &SpringBone::stiffnessForce);
        v("dragForce", &SpringBone::dragForce);
        v("threshold", &SpringBone::threshold);
        v("hasChestCollider", &SpringBone::hasChestCollider);
        v("hasWaistCollider", &SpringBone::hasWaistCollider);
    }

    std::weak_ptr<engine::Transform> child;
    engine::Vector3 boneAxis{0, 1, 0};
    bool debug = true;
    bool hasChestCollider = false, hasWaistCollider = false;
    std::vector<std::weak_ptr<SpringCollider>> colliders;
    // Live values, with the same defaults as a new WeaponParam; keep the two lists in step.
    float radius = 0.05f, stiffnessForce = 0.01f, dragForce = 0.4f, threshold = 0.01f;
    engine::Quaternion originRotation;
    std::vector<WeaponParam> m_weaponParams;
    std::vector<int> m_excludeWeapons;

    void UpdateSpring(float dynamicRatio, const engine::Vector3& springForce);
    void UpdateColliders(const SpringCollider& collider, const engine::Vector3& p);
    void UpdateParams(int weaponID, const std::shared_ptr<SpringCollider>& chest,
                      const std::shared_ptr<SpringCollider>& waist);
    bool IsWeaponExcluded(int weaponID) const;
    void ExculeWeapon(int weaponID, bool exclude);
    WeaponParam* GetWeaponParam(int weaponID, bool create);
    void RemoveWeaponParam(int weaponID);
    void CopyParams(int from, int to);
    std::vector<int> GetSavedWeaponIDs() const;

    // A reference to the bone's own state, so it follows later changes and is valid only while the
    // bone exists; copy it to keep one frame's position.
    const engine::Vector3& tip() const { return m_currTipPos; }
    float springLength() const { return m_springLength; }

protected:
    void Awake() override;
    void Start() override;

private:
    void KeepLength(const engine::Vector3& p);

    float m_springLength = 0;
    engine::Vector3 m_currTipPos, m_prevTipPos;
    std::weak_ptr<SpringCollider> m_chest, m_waist;
};

class SpringManager : public engine::Component {
    ENGINE_COMPONENT(SpringManager)
public:
    static constexpr const char* COLLIDER_NAME_CHEST = "_collider_chest";
    static constexpr const char* COLLIDER_NAME_WAIST = "_collider_waist";

    struct WeaponParam {
        int weaponID = 0;
        float dynamicRatio = 1;
        engine::Vector3 windStrength{0.005f, 0, 0};
        void Update(const WeaponParam& v) { *this = v; }
        // Copies field by field, unlike the bone's version: a new member must be added here by
        // hand, or CopyFrom leaves it at its old value.
        void CopyFrom(const WeaponParam* other) {
            if (!other) return;
            dynamicRatio = other->dynamicRatio;
            windStrength = other->windStrength;
        }
    };

    SpringManager() = default;
    SpringManager(const SpringManager&) = default;
    template <class V>
    static void Fields(V& v) {
        v("dynamicRatio", &SpringManager::dynamicRatio);
        v("windStrength", &SpringManager::windStrength);
    }

    float dynamicRatio = 1;
    engine::Vector3 windStrength{0.005f, 0, 0};
    engine::Vector3 springForce;
    std::vector<WeaponParam> m_weaponParams;
    bool e_DrawBones = true, e_DrawColliders = true;

    void Initialize();
    void UpdateBones(float t);
    int currentWeapon() const { return m_currentWeapon; }
    void currentWeapon(int value);
    bool simulateWind() const { return m_simulateWind; }
    void simulateWind(bool value);
    // Gives null when no collider was set or the one found has since been destroyed, so callers
    // test the result.
    std::shared_ptr<SpringCollider> chest() const { return m_chest.lock(); }
    std::shared_ptr<SpringCollider> waist() const { return m_waist.lock(); }
    void UpdateParams(int weaponID);
    void UpdateBonesAndColliders();
    void SetState(bool enable);
    void SetExtendColliderState(bool enable);
    // The parameter sets, for the editing tools that prepare the templates; the game only reads them.
    WeaponParam* GetWeaponParam(int weaponID, bool create);
    void RemoveWeaponParam(int weaponID);
    void CopyParams(int from, int to);
    std::vector<int> GetSavedWeaponIDs() const;
    // Entries may have expired, as the list owns no bone; lock each one and skip the nulls.
    const std::vector<std::weak_ptr<SpringBone>>& bones() const { return m_bones; }
    const std::vector<std::weak_ptr<SpringCollider>>& springColliders() const { return m_colliders; }

    static void SearchSpringBones(const std::shared_ptr<engine::Transform>& root,
                                  const std::shared_ptr<engine::Transform>& node,
                                  std::vector<std::weak_ptr<SpringBone>>& list);
    static void SearchSpringColliders(const std::shared_ptr<engine::Transform>& root,
                                      const std::shared_ptr<engine::Transform>& node,
                                      std::vector<std::weak_ptr<SpringCollider>>& list);
    static std::shared_ptr<engine::Transform> SearchRootNode(const SpringManager& manager);
    static std::shared_ptr<engine::Transform> SearchParentNode(const SpringManager& manager);
    // Smooth noise in 0..1 along t.
    static float Noise(float t);

protected:
    void Awake() override;
    // Initialize is public too, so it can be entered both from here and by a direct call.
    void Start() override { Initialize(); }
    void LateUpdate() override;

private:
    bool m_simulateWind = false;
    std::vector<std::weak_ptr<SpringBone>> m_bones;
    std::vector<std::weak_ptr<SpringCollider>> m_colliders;
    std::weak_ptr<SpringCollider> m_chest, m_waist;
    bool m_initialized = false;
    // Starts at the fallback weapon, before any other has been chosen.
    int m_currentWeapon = 0;
};

}  // namespace view
