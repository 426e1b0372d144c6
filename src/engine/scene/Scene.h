#pragma once
// Scenes: named lists of root objects. One scene is active (where new objects go); a
// separate scene holds the objects kept across scene loads.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    std::string name_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;

    friend class GameObject;
    friend class SceneManager;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    Scene& activeScene() { return *scenes_[active_]; }
    Scene& keptScene() { return *kept_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index);
    Scene* FindScene(const std::string& name);

    // Replaces all loaded scenes by one new, empty active scene: every object not kept
    // across loads is destroyed at once.
    Scene& LoadEmptyScene(const std::string& name);
    // Adds a new empty scene beside the loaded ones (additive); optionally makes it active.
    Scene& AddEmptyScene(const std::string& name, bool makeActive);
    // Destroys one scene's objects and removes it; the last scene cannot be unloaded.
    bool UnloadScene(const std::string& name);
    // Makes a loaded scene the one new objects are made in; false for a scene not in the list.
    bool SetActiveScene(const Scene& scene);

    // Destroys everything, the kept objects too (engine shutdown).
    void DestroyAll();

private:
    static void DestroyRoots(Scene& scene);

    std::vector<std::unique_ptr<Scene>> scenes_;
    size_t active_ = 0;
    std::unique_ptr<Scene> kept_;
};

}  // namespace engine
