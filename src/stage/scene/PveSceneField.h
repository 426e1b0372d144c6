#pragma once
// The playing field of a PVE stage as its script shapes it: trigger areas that report entering players (those
// flagged as transport areas also drive the transport arrow and the automatic walk), scene actors (pre-created,
// untouchable scripted figures whose every state change is reported to the script) and the movement edges, which
// move only inside the edges the stage started with. The PVE level owns one and hands it the script's behaviours.
#include <cstdint>
#include <functional>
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
    using TriggerList = std::vector<std::shared_ptr<combat::PVETriggerCollider>>;
    using MonsterList = std::vector<std::shared_ptr<combat::MonsterCreature>>;
    // Where the field keeps its state: the owning level's own members, or the field's when none are given.
    struct Storage {
        TriggerList* triggerColliders = nullptr;
        TriggerList* transportColliders = nullptr;
        MonsterList* sceneActorPool = nullptr;
        core::Vector3_* originalEdge = nullptr;
    };

    explicit PveSceneField(level::Level& owner) : PveSceneField(owner, Storage{}) {}
    PveSceneField(level::Level& owner, Storage storage);
    virtual ~PveSceneField();
    PveSceneField(const PveSceneField&) = delete;
    PveSceneField& operator=(const PveSceneField&) = delete;

    // A monster's health bar shown or hidden (the battle UI); unset: none to hide.
    std::function<void(combat::MonsterCreature&, bool visible)> setHealthBarVisible;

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
    core::Vector3_ OperateSceneAreaAbsolute(SOperateSceneAreaBehaviour::EnumAreaDirction dir,
                                            int32_t absoluteValue) const;
    core::Vector3_ OperateSceneAreaAdditive(SOperateSceneAreaBehaviour::EnumAreaDirction dir, int32_t value) const;

    // The edges the stage started with (taken when the loading window closes); logged.
    void RememberOriginalEdge();
    // A unit change: the areas go (with their shared parent), the actors are those of the new unit.
    void ClearTriggers();
    void SetSceneActorPool(std::vector<std::shared_ptr<combat::MonsterCreature>> pool);

    const TriggerList& triggerColliders() const { return *m_s.triggerColliders; }
    const TriggerList& transportColliders() const { return *m_s.transportColliders; }
    const MonsterList& sceneActorPool() const { return *m_s.sceneActorPool; }
    const core::Vector3_& originalEdge() const { return *m_s.originalEdge; }
    void originalEdge(const core::Vector3_& e) { *m_s.originalEdge = e; }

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
    TriggerList m_ownTriggers, m_ownTransports;
    MonsterList m_ownActors;
    core::Vector3_ m_ownEdge;
    Storage m_s;
    std::vector<std::weak_ptr<combat::MonsterCreature>> m_listened;
};

}  // namespace stage
