#pragma once
// A component that loads the template of the same name from its bundle, instances it under itself and calls
// back. Each load holds its bundle once and releases it once: when the instance is made, or when the loader is
// destroyed or starts another load first.
#include <functional>
#include <memory>
#include <string>

#include "boot/assets/AssetLoadOperation.h"
#include "core/PoolObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace boot {

class AssetLoader : public engine::Component {
    ENGINE_COMPONENT(AssetLoader)
public:
    using LoadHandler = std::function<void(AssetLoader&)>;

    static std::shared_ptr<AssetLoader> Create(const std::shared_ptr<engine::GameObject>& parent,
                                               const std::string& name, const std::string& assetName,
                                               LoadHandler onLoad = nullptr);
    void Load(const std::string& assetName, LoadHandler onLoad = nullptr);

    const std::shared_ptr<engine::GameObject>& loadedObject() const { return m_loadedObject; }
    bool loading() const { return m_loadedObject == nullptr; }

    void Update() override { Check(); }
    void OnDestroy() override { Release(); }

private:
    void Check();
    void Release();

    LoadHandler m_onLoad;
    std::shared_ptr<AssetLoadOperation> m_operation;
    std::string m_assetName;
    std::shared_ptr<engine::GameObject> m_loadedObject;
    bool m_holding = false;  // this load's holding of the bundle is not yet released
};

// An empty pooled type kept for callers that pool a loader handle; it carries nothing.
class Loader : public core::PoolObject<Loader> {
public:
    using core::PoolObject<Loader>::Create;
    // Takes one from the pool, initialised; the names are not used.
    static std::shared_ptr<Loader> Create(const std::string& bundle, const std::string& asset) {
        static_cast<void>(bundle);
        static_cast<void>(asset);
        return Create(true);
    }
};

}  // namespace boot
