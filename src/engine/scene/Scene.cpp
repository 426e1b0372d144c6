/*
 * Keeps the list of loaded scenes, the index of the active one and a separate kept scene outside
 * that list. Loading swaps the whole list, adding appends to it, and unloading erases one entry
 * and then repairs the active index. Objects are torn down through DestroyRoots before their scene
 * is dropped. Destroy calls can run code that changes these lists, so the code works on copies and
 * searches again afterwards.
 */
#include "engine/scene/Scene.h"

#include "engine/log/Console.h"
#include "engine/scene/GameObject.h"

namespace engine {

SceneManager::SceneManager() : kept_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    scenes_.push_back(std::make_unique<Scene>("Main"));
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return scenes_[static_cast<size_t>(index)].get();
}

Scene* SceneManager::FindScene(const std::string& name) {
    for (auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

void SceneManager::DestroyRoots(Scene& scene) {
    // Destroying may create or destroy other roots; repeat until none is left.
    for (int guard = 0; guard < 64 && !scene.roots_.empty(); ++guard) {
        // The copy keeps the loop valid while roots_ changes, and its shared pointers keep each
        // root alive until its turn.
        const auto roots = scene.roots_;
        for (const auto& r : roots) DestroyImmediate(r);
    }
    // After 64 rounds the remaining roots are released without a destroy call, which bounds the
    // loop.
    if (!scene.roots_.empty()) {
        Console::Error("Scene '" + scene.name() + "': objects keep appearing while it is unloaded; dropped");
        scene.roots_.clear();
    }
}

Scene& SceneManager::LoadEmptyScene(const std::string& name) {
    auto fresh = std::make_unique<Scene>(name);
    Scene& result = *fresh;
    // The new scene is active while the old ones are torn down, so objects made in their
    // destroy calls land in it.
    std::vector<std::unique_ptr<Scene>> old;
    // The old scenes leave the list first but stay owned here, so they are no longer found by name
    // or index during their teardown.
    old.swap(scenes_);
    scenes_.push_back(std::move(fresh));
    active_ = 0;
    for (auto& s : old) {
        DestroyRoots(*s);
        s->loaded_ = false;
    }
    return result;
}

Scene& SceneManager::AddEmptyScene(const std::string& name, bool makeActive) {
    scenes_.push_back(std::make_unique<Scene>(name));
    if (makeActive) active_ = scenes_.size() - 1;
    return *scenes_.back();
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].get() != &scene) continue;
        active_ = i;
        return true;
    }
    return false;
}

bool SceneManager::UnloadScene(const std::string& name) {
    if (scenes_.size() < 2) return false;
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i]->name() != name) continue;
        Scene* target = scenes_[i].get();
        // The active role moves away before teardown, so new objects do not land in the dying
        // scene: unloading index 0 activates 1, any other activates 0.
        if (active_ == i) active_ = (i == 0) ? 1 : 0;
        DestroyRoots(*target);
        // Indices may have moved while objects were destroyed; find it again.
        for (size_t j = 0; j < scenes_.size(); ++j) {
            if (scenes_[j].get() == target) {
                // Erasing shifts later indices, so the active scene is remembered by pointer. With
                // active index 2 and index 0 erased, the loop finds it again at 1.
                Scene* activePtr = scenes_[active_].get();
                scenes_.erase(scenes_.begin() + static_cast<long>(j));
                for (size_t k = 0; k < scenes_.size(); ++k) {
                    if (scenes_[k].get() == activePtr) active_ = k;
                }
                break;
            }
        }
        return true;
    }
    return false;
}

void SceneManager::DestroyAll() {
    for (auto& s : scenes_) DestroyRoots(*s);
    // Kept objects go last, after those of every listed scene.
    DestroyRoots(*kept_);
}

}  // namespace engine
