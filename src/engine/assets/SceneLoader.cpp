/*
 * Builds a scene by copying a template from a loaded bundle into a fresh empty scene. Make does
 * the work for both the immediate and the asynchronous loads; the latter wrap it in a request
 * whose callback runs later and records the outcome in the request itself. Unloading takes the
 * same request path but goes straight to the engine's scene list.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetBundle.h"
#include "engine/log/Console.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// The scene's objects made from its template: in place of every loaded scene, or beside them (the active scene
// then stays).
bool Make(const std::string& name, bool additive) {
    // Looked up before any scene is touched, so that an unknown name leaves everything as it was.
    auto scene = SceneLoader::FindScene(name);
    auto container = scene ? scene->gameObject() : nullptr;
    if (!container) {
        Console::Error("Scene '" + name + "' couldn't be loaded: no loaded bundle holds it");
        return false;
    }
    auto& scenes = Engine::Current().scenes();
    const Scene* before = additive ? &scenes.activeScene() : nullptr;
    if (additive) scenes.AddEmptyScene(name, true);
    else scenes.LoadEmptyScene(name);
    auto copy = GameObject::Instantiate(container, nullptr, true);
    if (copy) {
        // Iterates over a copy of the list, since SetParent(nullptr) takes children out of the
        // container while the loop runs. The container is destroyed only after they have left it.
        const auto roots = copy->children();
        for (const auto& root : roots) root->SetParent(nullptr, true);
        DestroyImmediate(copy);
    }
    if (before) scenes.SetActiveScene(*before);
    return copy != nullptr;
}

}  // namespace

std::shared_ptr<SceneLoadRequest> SceneLoader::Request(const std::string& name,
                                                       std::function<void(SceneLoadRequest&)> work) {
    auto request = std::shared_ptr<SceneLoadRequest>(
        new SceneLoadRequest([work = std::move(work)](AssetRequest& r) { work(static_cast<SceneLoadRequest&>(r)); }));
    // The name must be in place before the request is queued, because the work reads it from
    // there.
    request->scene_ = name;
    AssetRequests::Add(request);
    return request;
}

// The first bundle that yields a template wins; one that has the name but gives no template for it
// is passed over.
std::shared_ptr<TemplateAsset> SceneLoader::FindScene(const std::string& name) {
    if (name.empty()) return nullptr;
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->Contains(name))
            if (auto scene = bundle->LoadAsset<TemplateAsset>(name)) return scene;
    return nullptr;
}

bool SceneLoader::LoadScene(const std::string& name) { return Make(name, false); }

std::shared_ptr<SceneLoadRequest> SceneLoader::LoadSceneAsync(const std::string& name) {
    return Request(name, [](SceneLoadRequest& me) {
        me.loaded_ = Make(me.scene_, false);
        if (!me.loaded_) me.Fail("unknown scene " + me.scene_);
    });
}

std::shared_ptr<SceneLoadRequest> SceneLoader::LoadSceneAdditiveAsync(const std::string& name) {
    return Request(name, [](SceneLoadRequest& me) {
        me.loaded_ = Make(me.scene_, true);
        if (!me.loaded_) me.Fail("unknown scene " + me.scene_);
    });
}

std::shared_ptr<SceneLoadRequest> SceneLoader::UnloadSceneAsync(const std::string& name) {
    return Request(name, [](SceneLoadRequest& me) {
        if (!Engine::Current().scenes().UnloadScene(me.scene_)) me.Fail("scene not open or the only one: " + me.scene_);
    });
}

}  // namespace engine
