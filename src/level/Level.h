#pragma once
// The scene controller: exactly one level is in force (Level::current); while a scene switch runs the level being
// loaded is Level::next. A level is a pooled logic object named after its config; it owns the scene it was loaded
// for (the root "levelRoot" and its fixed children pool, lights, cameras, startPos, effects, audios, objects), the
// main camera's start state, the depth-of-field target, the preloaded assets and the effect pool.
//
// Loading (Load / LoadAsync) is one fixed routine on the program's root behaviour:
//   1 "OnSceneLoadStart"; input off; module handlers registered     5 WaitBeforeLoadComplete polled
//   2 OnLoadStart; the scene `map` replaces the loaded ones          6 the clocks restart; AsyncCreateObjectBeforeLoadComplete
//   3 CreateEnvironments; the preload step (progress 0.39..0.99)     7 OnLoadComplete; progress 1.0; WaitBeforeLoadingWindowClose
//   4 the previous level destroyed; this one current                 8 input on; OnLoadingWindowClose; "OnSceneLoadComplete"
// A request made while a load runs waits (only the last one); it starts when the load ends.
//
// Subclasses customise the virtual operations below; a level class that handles module events lists them in
// CollectModuleHandlers (its own first, then its base's), and they are heard while the level lives.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Handler.h"
#include "core/Hook.h"
#include "core/LogicClass.h"
#include "core/LogicObject.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Light.h"
#include "engine/scene/Material.h"
#include "engine/scene/Routine.h"
#include "level/LevelInfo.h"
#include "settings/LevelMusic.h"

namespace engine {
class GameObject;
class Transform;
class Scene;
class Component;
}  // namespace engine

namespace level {

// What a level uses of the layers above it; unbound hooks mean none of that service.
struct LevelHooks {
    // The edge component of the start point, got or added; its bounds (left, right, fix, up, down) read and set.
    static core::Hook<std::shared_ptr<engine::Component>(const std::shared_ptr<engine::GameObject>&)> attachEdge;
    static core::Hook<std::optional<std::array<double, 5>>(const std::shared_ptr<engine::Component>&)> readEdge;
    static core::Hook<void(const std::shared_ptr<engine::Component>&, std::optional<double> left,
                           std::optional<double> right)>
        writeEdge;
    // The scene-effect component of "effects", got or added.
    static core::Hook<std::shared_ptr<engine::Component>(const std::shared_ptr<engine::GameObject>&)> attachEffect;
    // The copies each preloaded effect gets in the pool (the combat constants' default effect pool count).
    static core::Hook<int32_t()> effectPoolCount;
    // The materials of an effect's invert helper, got or added and initialised.
    static core::Hook<std::vector<std::shared_ptr<engine::Material>>(const std::shared_ptr<engine::GameObject>&)>
        invertMaterials;
    // An NPC's simple preload assets appended to the list.
    static core::Hook<void(int32_t npcId, std::vector<std::string>& assets)> npcSimplePreloadAssets;
};

// A loaded asset the level holds: the bundle's object and, for a template, its scene object.
struct PreloadObject {
    std::string name;
    std::shared_ptr<engine::AssetObject> asset;
    std::shared_ptr<engine::GameObject> object;  // a scene object (a template's, or the "__null" node)
    bool live() const;
};

// The request kept while another load runs.
struct DelayLevelLoadInfo {
    std::string name;
    std::string map;
    std::string loadingWindow;
    bool async = false;
    const core::LogicClass* type = nullptr;
    std::shared_ptr<const LevelInfo> info;

    void Set(std::string name, std::string map, std::string loadingWindow, bool async, const core::LogicClass* type,
             std::shared_ptr<const LevelInfo> info);
    explicit operator bool() const { return !name.empty(); }
    void Clear() { *this = DelayLevelLoadInfo(); }
};

// The music components waiting for one clip, filled by the preload step.
struct PreloadAudioHolder {
    std::string audioName;
    std::vector<std::shared_ptr<settings::AudioHelper>> helpers;
    std::vector<std::shared_ptr<settings::AudioBGMTrigger>> triggers;
    void Initialize(const std::shared_ptr<engine::AudioClip>& clip, core::EventDispatcher* level) const;
};

class Level : public core::LogicObject {
public:
    using DelayLevelLoadInfo = level::DelayLevelLoadInfo;
    // A module-event handler a level class declares: heard while the level lives.
    struct ModuleHandler {
        std::string method;
        core::Handler handler;
    };

    // --- Class-wide state ---
    static inline std::shared_ptr<Level> current;
    static inline std::shared_ptr<Level> next;
    static inline bool loading = false;
    // Milliseconds of real (unscaled) time; the frame driver adds each frame's time.
    static inline int32_t realTime = 0;
    // Milliseconds of level time; the frame driver adds each logic tick's unscaled time.
    static inline int32_t levelTime = 0;
    static inline std::vector<std::function<void()>> onLoadOperationComplete;
    static inline std::shared_ptr<engine::SceneLoadRequest> m_async;
    static inline DelayLevelLoadInfo m_pendingLoading;

    static int32_t currentLevel();
    static int32_t nextLevel();
    static int32_t currentOrNextLevel();
    static std::shared_ptr<engine::GameObject> currentRoot();
    static std::shared_ptr<engine::Camera> currentMainCamera();
    static bool IsLevelLive(const std::shared_ptr<Level>& level) { return level && static_cast<bool>(*level); }

    // --- Loading ---
    static void Load(const std::string& name, const std::string& map, const core::LogicClass* type,
                     const std::string& loadingWindow, std::shared_ptr<const LevelInfo> info);
    static std::shared_ptr<engine::RoutineHandle> LoadAsync(const std::string& name, const std::string& map,
                                                            const core::LogicClass* type,
                                                            const std::string& loadingWindow,
                                                            std::shared_ptr<const LevelInfo> info);
    template <class T>
    static void Load(const std::string& name, const std::string& map, const std::string& loadingWindow,
                     std::shared_ptr<const LevelInfo> info) {
        Request(name, map, &core::LogicClassOf<T>(), loadingWindow, std::move(info), false);
    }
    template <class T>
    static void LoadAsync(const std::string& name, const std::string& map, const std::string& loadingWindow,
                          std::shared_ptr<const LevelInfo> info) {
        Request(name, map, &core::LogicClassOf<T>(), loadingWindow, std::move(info), true);
    }
    // At the end of a load: the pending request started (true), or dropped when it names this very level.
    bool LoadPendingLevel();
    void CollectModuleCallbacks();
    engine::Routine LoadPreloadAssets();
    // The scene's music components: blank ones started at once without a clip, the others disabled and gathered
    // by audio name; the names, one per holder, in holder order.
    std::vector<std::string> CollectAudios(std::vector<PreloadAudioHolder>& holders);

    // --- Static forms on the current level ---
    static std::shared_ptr<engine::GameObject> GetPreloadObjectStatic(const std::string& assetName, bool clone);
    static std::shared_ptr<engine::GameObject> GetPreloadObjectFromPoolStatic(const std::string& assetName);
    static void BackEffectStatic(const std::shared_ptr<engine::GameObject>& effect);
    static bool ShowHideSceneObjectsStatic(bool show);
    static void SetDOFFocusTarget(const std::shared_ptr<engine::Transform>& target, float fix, bool projectToPlane);
    static bool RequestDOFFocusDistance(const std::shared_ptr<engine::Component>& post, float& distance, bool force);
    static void AppednPreloadObjectStatic(const std::string& assetName, std::shared_ptr<engine::AssetObject> asset);
    // Started on the current level (none, and nothing runs, without one).
    static engine::RoutineHandle PrepareAssetsStatic(std::vector<std::string>& assets,
                                                     std::function<void(bool)> onComplete);
    static engine::RoutineHandle PrepareAssetStatic(const std::string& assetName,
                                                    std::function<void(const PreloadObject*)> onComplete);

    // --- Instance ---
    const std::shared_ptr<engine::GameObject>& root() const { return m_root; }
    const std::shared_ptr<engine::GameObject>& pool() const { return m_pool; }
    const std::shared_ptr<engine::GameObject>& startPos() const { return m_startPos; }
    const std::shared_ptr<engine::GameObject>& objects() const { return m_objects; }
    std::string loadingWindow;
    std::string map;
    const std::shared_ptr<const LevelInfo>& levelInfo() const { return m_levelInfo; }
    void levelInfo(std::shared_ptr<const LevelInfo> info);
    LevelInfo::LevelType levelType() const { return m_levelType; }
    int32_t levelID() const { return m_levelID; }
    bool isPvP() const { return m_isPvP; }
    bool isPvE() const { return m_isPvE; }
    bool isNormal() const { return m_isNormal; }
    bool isBattle() const { return m_isBattle; }
    const std::shared_ptr<engine::Light>& directionalLight() const { return m_directionalLight; }
    const std::shared_ptr<engine::Camera>& mainCamera() const { return m_mainCamera; }
    // The screen x in pixels of a world position as the main camera sees it (the engine's main camera while the
    // level has none of its own); none without a camera.
    std::optional<float> ScreenX(const engine::Vector3& world) const;
    const std::vector<std::shared_ptr<engine::Camera>>& cameras() const { return m_cameras; }
    const std::shared_ptr<engine::Component>& effect() const { return m_effect; }
    const std::shared_ptr<settings::AudioHelper>& audioHelper() const { return m_audioHelper; }
    const std::shared_ptr<engine::Component>& edgeComponent() const { return m_edge; }
    engine::Vector3 startCameraPosition() const { return m_cameraPosition; }
    int32_t cameraCullingMask() const { return m_cameraCullingMask; }
    engine::Vector3 edge() const;
    engine::Vector2 zEdge() const;
    void SetEdge(double left, double right);
    void SetLeftEdge(double left);
    void SetRightEdge(double right);

    const std::vector<std::string>& preloadAssets() const { return m_preloadAssets; }
    const std::vector<PreloadObject>& preloadObjects() const { return m_preloadObjects; }
    const std::vector<std::shared_ptr<engine::GameObject>>& effectPool() const { return m_effectPool; }

    std::shared_ptr<engine::GameObject> GetPreloadObject(const std::string& assetName, bool clone) const;
    // The stored object as a T: a scene object or one of its components (cloned when asked), an asset record, or
    // an audio clip; none when nothing of that name is stored or it is no T.
    template <class T>
    std::shared_ptr<T> GetPreloadObject(const std::string& assetName, bool clone) const {
        if constexpr (std::is_base_of_v<engine::GameObject, T>) {
            return GetPreloadObject(assetName, clone);
        } else if constexpr (std::is_base_of_v<engine::Component, T>) {
            auto object = GetPreloadObject(assetName, clone);
            return object ? object->template GetComponent<T>() : nullptr;
        } else if constexpr (std::is_same_v<engine::AudioClip, T>) {
            const PreloadObject* found = FindPreloadObject(assetName);
            auto clip = found ? std::dynamic_pointer_cast<engine::AudioClipAsset>(found->asset) : nullptr;
            return clip ? clip->clip : nullptr;
        } else {
            const PreloadObject* found = FindPreloadObject(assetName);
            return found ? std::dynamic_pointer_cast<T>(found->asset) : nullptr;
        }
    }
    // The stored entry of that exact name, skipping destroyed ones.
    const PreloadObject* FindPreloadObject(const std::string& assetName) const;
    std::shared_ptr<engine::GameObject> GetPreloadObjectFromPool(const std::string& assetName);
    void AppednPreloadObject(const std::string& assetName, std::shared_ptr<engine::AssetObject> asset);
    void BackEffect(const std::shared_ptr<engine::GameObject>& effect);
    bool ShowHideSceneObjects(bool show);
    std::shared_ptr<engine::Material> GetEffectMaterialFromPool(int32_t id) const;
    void SetEffectMaterialFromPool(int32_t id, std::shared_ptr<engine::Material> material);
    std::vector<std::shared_ptr<engine::Material>> GetEffectMaterialFromPool(
        const std::vector<std::shared_ptr<engine::Material>>& materials) const;
    std::size_t effectMaterialCount() const { return m_effectMaterialPool.size(); }

    engine::Routine PrepareAssets(std::vector<std::string>* assets, std::function<void(bool)> onComplete);
    engine::Routine PrepareAsset(std::string assetName, std::function<void(const PreloadObject*)> onComplete);
    engine::RoutineHandle StartCoroutine(engine::Routine routine);
    void StopCoroutine(const engine::RoutineHandle& handle);

    // With no list: everything. Otherwise every asset not named in `keep` is released.
    void UnloadAssets(const std::vector<std::string>* keep);
    void UnloadAllAssets();
    void RemoveNullLevelData();
    void CreateEffectPoolObject(const PreloadObject& asset);
    void RecreateEffectPool();
    void AddEffectInvertMaterials(const std::shared_ptr<engine::GameObject>& effect);

    // --- Virtual operations, in slot order ---
    virtual void ResetMainCamera();
    virtual void _SetDOFFocusTarget(const std::shared_ptr<engine::Transform>& target, float fix, bool projectToPlane);
    virtual bool _RequestDOFFocusDistance_(const std::shared_ptr<engine::Component>& post, float& distance, bool force);
    virtual bool WaitBeforeLoadComplete() { return true; }
    virtual bool WaitBeforeLoadingWindowClose() { return true; }
    virtual void OnLoadStart() {}
    virtual void OnLoadComplete() {}
    virtual void OnLoadingWindowClose() {}
    virtual engine::Routine AsyncLoadOtherScene();
    virtual engine::Routine AsyncCreateObjectBeforeLoadComplete();
    virtual std::vector<std::string> BuildPreloadAssets();
    virtual void RecreateEnvironments(engine::Scene& scene);
    virtual void CreateEnvironments();
    virtual void CreateEnvironmentComponents(engine::Scene& scene);
    // The module-event handlers of the class: its own, then its base's.
    virtual void CollectModuleHandlers(std::vector<ModuleHandler>&) {}

    void PoolReset() override;
    void OnDestroy() override;

protected:
    static void Request(const std::string& name, const std::string& map, const core::LogicClass* type,
                        const std::string& loadingWindow, std::shared_ptr<const LevelInfo> info, bool async,
                        std::shared_ptr<engine::RoutineHandle>* handle = nullptr);
    static engine::Routine LoadRoutine(std::shared_ptr<Level> level, bool async);
    engine::Routine LoadScene(bool async);
    // A loaded asset stored under its lower-case name with its effect copies; `bundle` is listed when given.
    void RegisterLoaded(std::shared_ptr<engine::AssetObject> asset, const std::string* bundle);
    std::shared_ptr<engine::GameObject> FindOrCreate(const std::string& child);

    bool m_cameraOrthographic = false;
    float m_cameraSize = 0.75f;
    float m_cameraFOV = 26.0f;
    engine::Vector3 m_cameraRotation{};
    engine::Vector3 m_cameraPosition{};
    std::shared_ptr<engine::RenderTexture> m_cameraRT;
    int32_t m_cameraCullingMask = 0;
    std::shared_ptr<engine::GameObject> m_root, m_pool, m_startPos, m_objects;
    LevelInfo::LevelType m_levelType = LevelInfo::LevelType::Normal;
    int32_t m_levelID = -1;
    bool m_isPvP = false, m_isPvE = false, m_isNormal = true, m_isBattle = false;
    std::vector<std::shared_ptr<engine::Camera>> m_cameras;
    std::vector<std::string> m_preloadAssets;
    std::vector<PreloadObject> m_preloadObjects;
    std::shared_ptr<engine::Camera> m_mainCamera;
    std::shared_ptr<engine::Light> m_directionalLight;
    std::shared_ptr<engine::Transform> m_dofFocusTarget;
    float m_dofFix = 0.0f;
    bool m_dofProjectToPlan = true;
    engine::Vector3 m_cachedDOFPosition{};
    std::shared_ptr<const LevelInfo> m_levelInfo;
    std::shared_ptr<engine::Component> m_edge;
    std::shared_ptr<engine::Component> m_effect;
    std::shared_ptr<settings::AudioHelper> m_audioHelper;
    std::vector<engine::RoutineHandle> m_coroutines;
    std::vector<std::shared_ptr<engine::GameObject>> m_effectPool;
    std::vector<std::pair<int32_t, std::shared_ptr<engine::Material>>>
        m_effectMaterialPool;   // by original's instance ID
    std::string m_sceneBundle;  // the bundle the scene came from, held while the level lives
};

// The login scene: the login window opens once the scene has loaded.
class Level_Login : public Level {
public:
    // Opens a window by name, asynchronously, without callbacks or return; bound by the window system.
    static core::Hook<void(const std::string& window)> showWindow;
    void OnLoadComplete() override;
};

}  // namespace level
