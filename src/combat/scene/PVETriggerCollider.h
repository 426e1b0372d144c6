#pragma once
// A rectangular area that a stage script opens and closes, recording which player characters have
// entered and which have left, and reporting each change (and "all players in / all out", count −1)
// to the stage's scene events. It shows one effect while open and another while closed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/collision/ShapeColliders.h"
#include "core/Hook.h"
#include "core/Live.h"

namespace engine {
class GameObject;
}

namespace combat {

class Creature;

// The area's own copy of the stage behaviour that made it.
struct TriggerBehaviour {
    int32_t triggerId = 0;
    int32_t state = 0;              // EnumTriggerState
    float range[4] = {0, 0, 0, 0};  // x, y, width, height
    std::string activeEffect, inactiveEffect;
};

class PVETriggerCollider : public Box2DCollider {
    ENGINE_COMPONENT(PVETriggerCollider)
public:
    enum class EnumTriggerState : int32_t { Close = 0, Open = 1 };
    enum class EnumTriggerType : int32_t { None = 0, Enter = 1, Exit = 2, Stay = 3 };

    // The stage's enter-trigger condition (trigger id, type, player count; −1 all players); bound by the stages.
    static core::Hook<void(int32_t triggerId, EnumTriggerType type, int32_t count)> addCondition;
    // The shared parent node of the running level's areas; forgotten by the stage level.
    static inline std::weak_ptr<engine::GameObject> triggerParent;

    PVETriggerCollider() = default;
    PVETriggerCollider(const PVETriggerCollider&) = default;

    // None without a running level.
    static std::shared_ptr<PVETriggerCollider> Create(const TriggerBehaviour& b);
    // As above under a given level root.
    static std::shared_ptr<PVETriggerCollider> Create(const TriggerBehaviour& b,
                                                      const std::shared_ptr<engine::GameObject>& root);
    static std::string NodeName(int32_t triggerId);

    const std::shared_ptr<TriggerBehaviour>& behaviour() const { return m_behaviour; }
    int32_t triggerId() const { return m_behaviour ? m_behaviour->triggerId : 0; }
    EnumTriggerState state() const {
        return m_behaviour ? static_cast<EnumTriggerState>(m_behaviour->state) : EnumTriggerState::Close;
    }
    void state(EnumTriggerState s) {
        if (m_behaviour) m_behaviour->state = static_cast<int32_t>(s);
    }
    std::string activeEffect() const { return m_behaviour ? m_behaviour->activeEffect : std::string(); }
    std::string inactiveEffect() const { return m_behaviour ? m_behaviour->inactiveEffect : std::string(); }

    void InitComponent(const std::shared_ptr<TriggerBehaviour>& b);
    void SetRange(const float range[4]);
    void SetState(int32_t s);
    void ClearTriggerCreatures();
    void RefreshScenePlayers();
    void PlayParticle();

    bool CheckValidCollider(Collider_& c) const;
    static bool CheckValidCreature(const Creature* p);
    int32_t GetValidCount(bool enterCreature) const;
    void OnCreatureEnterTrigger(const std::shared_ptr<Creature>& p);
    void OnCreatureExitTrigger(const std::shared_ptr<Creature>& p);
    void CheckAllPlayerCondition();

    const std::vector<core::Ref<Creature>>& enterCreatures() const { return m_enterCreatures; }
    const std::vector<core::Ref<Creature>>& exitCreatures() const { return m_exitCreatures; }
    const std::shared_ptr<engine::GameObject>& activeEffectObject() const { return m_activeEffObj; }
    const std::shared_ptr<engine::GameObject>& inactiveEffectObject() const { return m_inactiveEffObj; }

protected:
    void OnCollisionBegin(Collider_& other) override;
    void OnCollisionEnd(Collider_& other) override;

private:
    void Record(const std::shared_ptr<Creature>& p, bool enter);
    void CreateEffectNode();
    void CreatePerEffectNode(std::shared_ptr<engine::GameObject>& obj, const std::string& assetName);
    static void Show(const std::shared_ptr<engine::GameObject>& obj, bool active);

    std::shared_ptr<TriggerBehaviour> m_behaviour;
    std::shared_ptr<engine::GameObject> m_activeEffObj, m_inactiveEffObj;
    std::vector<core::Ref<Creature>> m_enterCreatures, m_exitCreatures, m_sceneCreatures;
};

}  // namespace combat
