#pragma once
// The view component of a creature on its morph root node. Every engine frame it moves the creature's scene
// object smoothly between logic frames (replaying the state's motion curve with its own timer, extrapolating
// running and falling, fading out a hit slide) and shakes the model during a hit stop. It reads the logic
// state and never writes it.
//
// It reaches the creature's three boxes of the collision world (attack box, hit box, body), which the logic
// binds to the same node and places (combat::CreatureBoxes).
//
// The weapon half (CreatureWeapons.cpp): part models are made once per component and part and cached,
// inactive, under the weapon root ("weapon" below the node, made when missing); reloading a hand only moves
// them between the root and the bones and switches them on and off. Off-hand models are named "_" + asset.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "combat/action/WeaponInfo.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace combat {
class Creature;
class CreatureAttackCollider;
class CreatureCollider;
class CreatureHitCollider;
}  // namespace combat
namespace engine {
class Mesh;
}

namespace view {

class EffectInvertHelper;

class CreatureBehaviour : public engine::Component {
    ENGINE_COMPONENT(CreatureBehaviour)
public:
    using Weapon = action::WeaponInfo::Weapon;
    using WeaponBind = action::StateMachineInfo::WeaponBind;

    CreatureBehaviour() = default;
    // A copy binds nothing: the boxes and the weapon root are found again below the copy.
    CreatureBehaviour(const CreatureBehaviour& o) : Component(o) {}

    std::shared_ptr<combat::Creature> creature() const { return m_creature.lock(); }
    // Binds the creature (once; binding the same creature again does nothing).
    void creature(const std::shared_ptr<combat::Creature>& c);

    std::shared_ptr<combat::CreatureCollider> collider_() const { return m_collider.lock(); }
    std::shared_ptr<combat::CreatureHitCollider> hitCollider() const { return m_hitCollider.lock(); }
    std::shared_ptr<combat::CreatureAttackCollider> attackCollider() const { return m_attackCollider.lock(); }

    void Shake(bool shake);
    void Knockback(double d) { m_knockbackDistance = static_cast<float>(d); }
    void ResetTimer() {
        m_motionTime = 0.0f;
        m_fallTime = 0.0f;
    }
    // Takes over the smoothing and shake state of another component (a morph switch).
    void CopyStateFrom(const std::shared_ptr<CreatureBehaviour>& other);

    // The guard quad: an undrawn mesh the size of the creature's hit box on the node's own mesh filter, with a
    // renderer that has no materials. Rebuilt in place when the hit box changes.
    void CreateGuardRenderer();
    void UpdateRenderGuard();
    const std::shared_ptr<engine::Mesh>& guardMesh() const { return m_renderGuardMesh; }
    static constexpr std::array<int, 6> kGuardIndices{0, 1, 2, 1, 0, 3};
    // Developer aid: logs the vertices and indices of the node's mesh.
    void LogVerts() const;

    // Anchors of floating numbers under "damage_position/damage_point" and ".../buff_point".
    void InitDamagePoint();
    engine::Vector3 GetDamagePos(bool isBuff);

    float knockbackDistance() const { return m_knockbackDistance; }
    float motionTime() const { return m_motionTime; }
    float fallTime() const { return m_fallTime; }
    bool shaking() const { return m_shake; }

    // ---- weapons ----
    // Both hands and the animator; true when both succeed.
    bool UpdateWeapon();
    // 0 the main hand, 1 the off hand, anything else both; then layers 9/10 and the effects' mirroring.
    bool UpdateWeaponModel(int type);
    bool UpdateWeaponModel(bool off);
    void UpdateWeaponEffects(const std::shared_ptr<engine::GameObject>& model, const Weapon& wi,
                             const action::WeaponInfo::SingleWeapon& sw);
    void UpdateWeaponEffectInvert();
    bool UpdateWeaponAnimator();
    void SetWeaponBind(const std::vector<WeaponBind>& binds, bool off);
    void SetWeaponBind(int32_t index, int32_t bindID, bool off);
    // Part `index` of one hand, or every part of it when index < 0.
    void SetWeaponVisibility(int32_t index, bool visible, bool off);
    void SetWeaponLayer(int layer, int layerOff);
    const std::vector<std::shared_ptr<engine::GameObject>>& weapons() const { return m_weapons; }
    const std::shared_ptr<Weapon>& weaponInfo() const { return m_weaponInfo; }
    const std::shared_ptr<Weapon>& offWeaponInfo() const { return m_offWeaponInfo; }
    // The weapon root below the node (made when the model has none).
    std::shared_ptr<engine::GameObject> weaponRoot();
    const std::vector<std::shared_ptr<EffectInvertHelper>>* weaponEffects(const engine::GameObject& model) const;

    // The component on the creature's active morph node, added when missing and bound, taking over the state of
    // the one bound before (a morph switch).
    static std::shared_ptr<CreatureBehaviour> BindTo(combat::Creature& c);
    // The bound component of the creature's active morph node, or none.
    static std::shared_ptr<CreatureBehaviour> Of(combat::Creature& c);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceAtLogic(combat::Creature& c);
    void StepShake(combat::Creature& c);
    std::shared_ptr<engine::Transform> ShakeNode(combat::Creature& c) const;

    std::shared_ptr<Weapon> m_weaponInfo;
    std::shared_ptr<Weapon> m_offWeaponInfo;
    std::weak_ptr<combat::Creature> m_creature;
    std::weak_ptr<combat::CreatureAttackCollider> m_attackCollider;
    std::weak_ptr<combat::CreatureHitCollider> m_hitCollider;
    std::weak_ptr<combat::CreatureCollider> m_collider;
    std::weak_ptr<engine::GameObject> m_weapon;
    std::vector<std::shared_ptr<engine::GameObject>> m_weapons;
    std::map<int32_t, std::vector<std::shared_ptr<EffectInvertHelper>>> m_weaponEffects;
    float m_knockbackDistance = 0.0f;
    bool m_shake = false;
    int m_shakeIdx = 0;
    float m_lastShake = 0.0f;
    float m_motionTime = 0.0f;
    float m_fallTime = 0.0f;
    std::shared_ptr<engine::Mesh> m_renderGuardMesh;
    std::vector<std::weak_ptr<engine::Transform>> m_normalDamageTrans;
    std::vector<std::weak_ptr<engine::Transform>> m_buffDamageTrans;
    bool m_damageNodeInitialized = false;

    static inline std::array<engine::Vector3, 4> m_tmpVertices{};
};

// The render layer of a node and everything below it, leaving out "Bip001" subtrees; allocates nothing.
void SetTreeLayer(engine::GameObject& node, int layer);

// Binds the creature's view hooks (the binding, the view's share of a hit slide and the presentation steps).
void RegisterCreatureView();
// Binds the creature's presentation steps (combat/creature/CreatureViews.h).
void BindCreatureViewSteps();

}  // namespace view
