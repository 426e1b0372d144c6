#pragma once
// One sub-scene unit of a PVE stage: the scene named by a level record, the stage script that runs while the
// player is there, the x position at which the players enter, the scene's music components, and the monsters and
// scene actors the script will spawn, created in advance and kept disabled in two pools. The stage unit binds the
// level's own map; every further unit is loaded additively beside it, kept hidden until the player is carried
// into it, and unloaded when the player moves on.
//
// Life: created (hasLoadedScene false) → loaded (InitUnitComponent) → unloaded (Unload: hasDestoryed). A unit is
// never loaded again after it was unloaded. The scene is held by name, never by pointer: the engine drops an
// unloaded scene from its list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Routine.h"
#include "level/Level.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class Scene;
}  // namespace engine
namespace level {
class LevelBehavior;
}
namespace combat {
class Creature;
class MonsterCreature;
}  // namespace combat

namespace stage {

class StageInfo;
class SceneEventInfo;
class STransportSceneBehaviour;

class UnitSceneEventData {
public:
    static constexpr const char* MainCameraTag = "MainCamera";
    static constexpr const char* Untag = "Untagged";

    // The pet of a creature, when it has one (the pet module); unbound: none.
    static core::Hook<std::shared_ptr<combat::Creature>(const combat::Creature&)> petOf;

    // The stage unit of a stage record.
    explicit UnitSceneEventData(const StageInfo& info);
    // A child unit from a transport behaviour.
    explicit UnitSceneEventData(const STransportSceneBehaviour& behaviour);

    int32_t levelId = 0;
    std::string levelMap;
    float position = 0;
    int32_t eventId = 0;
    std::shared_ptr<SceneEventInfo> sceneEventInfo;
    std::string state;
    int32_t mutexUnitEventId = 0;
    std::vector<std::shared_ptr<combat::MonsterCreature>> creaturePool;
    std::vector<std::shared_ptr<combat::MonsterCreature>> sceneActorPool;
    std::string sceneMap;  // the bound scene's name; empty when none was bound
    std::shared_ptr<engine::GameObject> sceneRoot;
    std::shared_ptr<level::LevelBehavior> levelBehaviour;
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<engine::Component> cameraCombat;  // the scene's combat camera (combat::LevelViews)
    bool defalutUnit = false;
    bool hasLoadedScene = false;
    bool hasDestoryed = false;
    std::vector<level::PreloadAudioHolder> audioHolders;
    std::vector<std::string> audioAssets;

    bool isActiveScene() const { return hasLoadedScene && !hasDestoryed; }
    // The scene's root and camera, and its combat camera when a presentation adds one (a fight of the logic alone
    // has none).
    bool validUnitSceneData() const;
    // The root's child "pool", looked up again while missing.
    std::shared_ptr<engine::GameObject> poolTrans();
    // The assets the unit's script needs; computed once it is non-empty.
    const std::vector<std::string>& allAssets();
    // The bound scene while it is open, else none.
    engine::Scene* scene() const;

    void RefreshAfterSetConfigData();
    engine::Routine LoadSceneAsync();
    void InitUnitComponent();
    void InitComponent(engine::Scene* scene);
    void SetComponentDestoryState(bool canDestroy);
    void BeforeSceneActive();
    void SetSceneActive(bool active);
    void InactiveAudioListner();
    void ActiveAudioListener();
    // The scene's music asset names; with holders, the components are disabled and gathered by name.
    std::vector<std::string> CollectAudios(std::vector<level::PreloadAudioHolder>* holders);
    void PreloadAudioAssets();
    void LoadSceneAudios();
    void SetPlayerData(const std::shared_ptr<combat::Creature>& player, int32_t offset);
    void SetAllPlayers(const std::vector<std::shared_ptr<combat::Creature>>* players);
    void SetAllPlayer(const std::shared_ptr<combat::Creature>& p,
                      const std::vector<std::shared_ptr<combat::Creature>>& other);
    void TransportCache(UnitSceneEventData* last);
    engine::Routine CreateEffectPool();
    void CreateEffectPoolObject(const level::PreloadObject* bundle);
    // Creates the script's monsters and scene actors into the pools, one per engine frame.
    engine::Routine CreateMonsterAsyn();
    // Hides the scene, starts its unload on the engine and destroys every pooled creature; the pools are emptied
    // so that nothing keeps a destroyed creature.
    void Unload(std::function<void()> callback);

private:
    static engine::Routine _UnloadScene(std::string scene, std::string bundle, std::function<void()> callback);

    std::vector<std::string> m_allAssets;
    std::string m_sceneBundle;  // the bundle the scene came from, held while the unit is loaded
    std::shared_ptr<engine::GameObject> m_poolTrans;
};

}  // namespace stage
