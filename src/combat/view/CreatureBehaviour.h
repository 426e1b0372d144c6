#pragma once
// The view component of a creature on its morph root node. Every engine frame it moves the creature's scene
// object smoothly between logic frames (replaying the state's motion curve with its own timer, extrapolating
// running and falling, fading out a hit slide) and shakes the model during a hit stop. It reads the logic
// state and never writes it.
#include <array>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace combat {
class Creature;
}
namespace action {
class StateMachine;
}

namespace view {

class CreatureBehaviour : public engine::Component {
    ENGINE_COMPONENT(CreatureBehaviour)
public:
    CreatureBehaviour() = default;
    CreatureBehaviour(const CreatureBehaviour& o) : Component(o) {}

    std::shared_ptr<combat::Creature> creature() const { return m_creature.lock(); }
    // Binds the creature (once; binding the same creature again does nothing).
    void creature(const std::shared_ptr<combat::Creature>& c);

    void Shake(bool shake);
    void Knockback(double d) { m_knockbackDistance = static_cast<float>(d); }
    void ResetTimer() {
        m_motionTime = 0.0f;
        m_fallTime = 0.0f;
    }
    // Takes over the smoothing and shake state of another component (a morph switch).
    void CopyStateFrom(const std::shared_ptr<CreatureBehaviour>& other);

    // The guard quad: an undrawn mesh the size of the creature's hit box, rebuilt when that changes.
    void CreateGuardRenderer();
    void UpdateRenderGuard();
    bool hasGuardMesh() const { return m_hasGuardMesh; }
    const std::array<engine::Vector3, 4>& guardVertices() const { return m_guardVertices; }
    static constexpr std::array<int, 6> kGuardIndices{0, 1, 2, 1, 0, 3};

    // Anchors of floating numbers under "damage_position/damage_point" and ".../buff_point".
    void InitDamagePoint();
    engine::Vector3 GetDamagePos(bool isBuff);

    float knockbackDistance() const { return m_knockbackDistance; }
    float motionTime() const { return m_motionTime; }
    float fallTime() const { return m_fallTime; }
    bool shaking() const { return m_shake; }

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
    void StepShake();

    static inline const char kEnterTag = 0;

    std::weak_ptr<combat::Creature> m_creature;
    std::weak_ptr<action::StateMachine> m_machine;
    float m_knockbackDistance = 0.0f;
    bool m_shake = false;
    int m_shakeIdx = 0;
    float m_lastShake = 0.0f;
    float m_motionTime = 0.0f;
    float m_fallTime = 0.0f;
    bool m_hasGuardMesh = false;
    std::array<engine::Vector3, 4> m_guardVertices{};
    std::vector<std::weak_ptr<engine::Transform>> m_normalDamageTrans;
    std::vector<std::weak_ptr<engine::Transform>> m_buffDamageTrans;
    bool m_damageNodeInitialized = false;
};

// Binds the creature's view hooks (the binding and the view's share of a hit slide).
void RegisterCreatureView();
void ResetCreatureView();

}  // namespace view
