/*
 * Loads a template asset by name, puts an instance of it under the loader's own object and then
 * calls the handler. Load starts the operation and Check completes it, so Check must be called
 * again until the operation is done. Each load keeps one holding on its bundle, which either Check
 * or Release gives back, once.
 */
#include "boot/assets/AssetLoader.h"

#include <utility>

#include "boot/assets/AssetManager.h"
#include "core/Logger.h"
#include "engine/scene/Transform.h"

namespace boot {

std::shared_ptr<AssetLoader> AssetLoader::Create(const std::shared_ptr<engine::GameObject>& parent,
                                                 const std::string& name, const std::string& assetName,
                                                 LoadHandler onLoad) {
    auto object = parent ? engine::GameObject::CreateChild(parent, name) : engine::GameObject::Create(name);
    auto t = object->transform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalEulerAngles({0, 0, 0});
    auto loader = object->GetOrAddComponent<AssetLoader>();
    // If the operation is already done, the handler runs inside this call, before Create has
    // returned the loader.
    loader->Load(assetName, std::move(onLoad));
    return loader;
}

void AssetLoader::Load(const std::string& assetName, LoadHandler onLoad) {
    StopAllRoutines();
    // Must come before m_assetName is overwritten, because Release unloads by that name.
    Release();  // a load still pending gives its holding back
    m_onLoad = std::move(onLoad);
    m_assetName = assetName;
    m_operation = AssetManager::LoadAssetAsync(assetName, assetName, engine::AssetKind::Template);
    m_holding = m_operation != nullptr;
    Check();
}

void AssetLoader::Check() {
    if (!m_operation || !m_operation->isDone()) return;
    auto tpl = m_operation->GetAsset<engine::TemplateAsset>();
    // Dropping the operation makes later calls return at the top, so one load is delivered once.
    m_operation.reset();
    auto self = gameObject();
    if (tpl) {
        m_loadedObject = tpl->Instantiate(self, false);
        if (m_loadedObject) m_loadedObject->SetName(m_assetName);
    } else {
        core::Logger::LogWarning("AssetManager: [{1}] Failed to load {0}.", m_assetName,
                                 self ? self->name() : std::string());
        // An empty object stands in for the failed template, keeping the requested name.
        m_loadedObject =
            self ? engine::GameObject::CreateChild(self, m_assetName) : engine::GameObject::Create(m_assetName);
    }
    if (m_loadedObject && m_loadedObject->transform()) {
        auto t = m_loadedObject->transform();
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        t->SetLocalEulerAngles({0, 0, 0});
    }
    // The callback may start another load on this loader or destroy it: give back this load's holding by its
    // own name, never the holding of a load the callback started.
    const bool holding = std::exchange(m_holding, false);
    const std::string name = m_assetName;
    // The handler is moved to a local first, so a Load made inside it can store a new one without
    // replacing the one running.
    if (auto cb = std::move(m_onLoad)) {
        m_onLoad = nullptr;
        cb(*this);
    }
    if (holding) AssetManager::UnloadAssetBundle(name);
}

void AssetLoader::Release() {
    if (!m_holding) return;
    m_holding = false;
    // With no operation left, Check returns early, so a released load never calls its handler.
    m_operation.reset();
    AssetManager::UnloadAssetBundle(m_assetName);
}

}  // namespace boot
