#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetBundle.h"
#include "engine/log/Console.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

bool Replace(const std::string& name) {
    auto scene = SceneLoader::FindScene(name);
    auto container = scene ? scene->gameObject() : nullptr;
    if (!container) {
        Console::Error("Scene '" + name + "' couldn't be loaded: no loaded bundle holds it");
        return false;
    }
    Engine::Current().scenes().LoadEmptyScene(name);
    auto copy = GameObject::Instantiate(container, nullptr, true);
    if (!copy) return false;
    const auto roots = copy->children();
    for (const auto& root : roots) root->SetParent(nullptr, true);
    DestroyImmediate(copy);
    return true;
}

}  // namespace

std::shared_ptr<TemplateAsset> SceneLoader::FindScene(const std::string& name) {
    if (name.empty()) return nullptr;
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->Contains(name))
            if (auto scene = bundle->LoadAsset<TemplateAsset>(name)) return scene;
    return nullptr;
}

bool SceneLoader::LoadScene(const std::string& name) { return Replace(name); }

std::shared_ptr<SceneLoadRequest> SceneLoader::LoadSceneAsync(const std::string& name) {
    auto request = std::shared_ptr<SceneLoadRequest>(new SceneLoadRequest([](AssetRequest& r) {
        auto& me = static_cast<SceneLoadRequest&>(r);
        me.loaded_ = Replace(me.scene_);
        if (!me.loaded_) me.Fail("unknown scene " + me.scene_);
    }));
    request->scene_ = name;
    AssetRequests::Add(request);
    return request;
}

}  // namespace engine
