#pragma once
// What the window system uses of the global services (the UI lock taken while a window template loads, the
// global return button) and of the running level (its preloaded templates and assets). The services bind these
// hooks; unbound, nothing is locked, no return button calls the windows and no level holds templates.
#include <functional>
#include <memory>
#include <string>

#include "core/Handler.h"
#include "core/Hook.h"

namespace engine {
class GameObject;
}

namespace ui {

struct WindowServices {
    // Module_Global::LockUI(info, delay, delayUnlock, priority, maskType) and UnLockUI().
    static core::Hook<void(const std::string& info, float delay, float delayUnlock, int32_t priority, int32_t maskType)>
        lockUI;
    static core::Hook<void()> unlockUI;
    // Module_Global::AddReturnCallback (moves the handler to the end) and RemoveReturnCallback.
    static core::Hook<void(const core::Handler& handler)> addReturnCallback;
    static core::Hook<void(const core::Handler& handler)> removeReturnCallback;
    // Level::PrepareAsset(asset, onComplete): the running level's asset of that name, loaded and kept among its
    // preloaded objects when needed; none for an empty name, a failed load or a level destroyed meanwhile.
    using Prepared = std::function<void(std::shared_ptr<engine::GameObject>)>;
    static core::Hook<void(const std::string& asset, Prepared onComplete)> prepareAsset;
    // The audio side: the component that plays an object's show and hide sounds, taken or added on it.
    static core::Hook<void(const std::shared_ptr<engine::GameObject>& go)> objectSounds;
};

}  // namespace ui
