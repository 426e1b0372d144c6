#pragma once
// The scene object of a settings, input or audio manager: its routines run on this component,
// and its per-frame work (when it has any) in the component's update.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace settings {

class ManagerHost : public engine::Component {
    ENGINE_COMPONENT(ManagerHost)
public:
    ManagerHost() = default;
    ManagerHost(const ManagerHost&) : engine::Component() {}

    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    // The manager this object carries, when the object owns it.
    std::shared_ptr<void> owned;

    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        auto done = std::move(onDestroy);
        onDestroy = nullptr;
        onUpdate = nullptr;
        if (done) done();
    }

    // A root object of that name, kept across scene loads, carrying a host.
    static std::shared_ptr<ManagerHost> Create(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        engine::DontDestroyOnLoad(go);
        return go->AddComponent<ManagerHost>();
    }
};

}  // namespace settings
