#pragma once
// The playing field of a PVE stage as its script shapes it: trigger areas that report entering players (those
// flagged as transport areas also drive the transport arrow and the automatic walk), scene actors (pre-created,
// untouchable scripted figures whose every state change is reported to the script) and the movement edges, which
// move only inside the edges the stage started with. The PVE level owns one and hands it the script's behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Vector.h"
#include "stage/SceneBehaviours.h"

namespace engine {
class GameObject;
}
namespace level {
class Level;
}
namespace combat {
class MonsterCreature;
class PVETriggerCollider;
}  // namespace combat

namespace stage {

class PveSceneField {
public:
    explicit PveSceneField(level::Level& owner) : m_owner(owner) {}
    virtual ~PveSceneField();
    PveSceneField(const PveSceneField&) = delete;
    PveSceneField& operator=(const PveSceneField&) = delete;

    void OnCreateTrigger(SCreateTriggerBehaviour& b);
    void OnOperateTrigger(const SOperateTriggerBehaviour& b);
    void OnCreateSceneActor(const SCreateSceneActorBehaviour& b);
    void OnOperateSceneActor(const SOperateSceneActorBehaviour& b);
    void OnOperateSceneArea(const SOperateSceneAreaBehaviour& b);

    // The first pooled actor whose role id is the logic id; none (logged) when there is none.
    std::shared_ptr<combat::MonsterCreature> GetSceneActorFromPool(int32_t logicId) const;
    // The listener on a scene actor's "OnCreatureEnterState": the state left, then the state entered.
    void OnSceneActorEnterState(const std::shared_ptr<combat::MonsterCreature>& actor, core::Event_& e);
    static void CreateSceneActorCondition(uint64_t roleId, const std::string& state, bool isOld);
    core::Vector3_ OperateSceneAreaAbsolute(SOperateSceneAreaBehaviour::EnumAreaDirction dir, int32_t absoluteValue) const;
    core::Vector3_ OperateSceneAreaAdditive(SOperateSceneAreaBehaviour::EnumAreaDirction dir, int32_t value) const;

    // The edges the stage started with (taken when the loading window closes); logged.
    void RememberOriginalEdge();
    // A unit change: the areas go (with their shared parent), the actors are those of the new unit.
    void ClearTriggers();
    void SetSceneActorPool(std::vector<std::shared_ptr<combat::MonsterCreature>> pool);

    const std::vector<std::shared_ptr<combat::PVETriggerCollider>>& triggerColliders() const { return m_triggerColliders; }
    const std::vector<std::shared_ptr<combat::PVETriggerCollider>>& transportColliders() const { return m_transportColliders; }
    const std::vector<std::shared_ptr<combat::MonsterCreature>>& sceneActorPool() const { return m_sceneActorPool; }
    const core::Vector3_& originalEdge() const { return m_originalEdge; }
    void originalEdge(const core::Vector3_& e) { m_originalEdge = e; }

protected:
    // The level's edges (x left, y right) and their writes; the owner's by default.
    virtual core::Vector3_ currentEdge() const;
    virtual void SetLeftEdge(double x);
    virtual void SetRightEdge(double y);
    // The root the trigger areas are put below: the current level's.
    virtual std::shared_ptr<engine::GameObject> levelRoot() const;

private:
    void StopListening();

    level::Level& m_owner;
    std::vector<std::shared_ptr<combat::PVETriggerCollider>> m_triggerColliders;
    std::vector<std::shared_ptr<combat::PVETriggerCollider>> m_transportColliders;
    std::vector<std::shared_ptr<combat::MonsterCreature>> m_sceneActorPool;
    std::vector<std::weak_ptr<combat::MonsterCreature>> m_listened;
    core::Vector3_ m_originalEdge;
};

}  // namespace stage
