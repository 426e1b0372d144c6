#pragma once
// What scene objects use of the running level: its preloaded templates and its effect pool.
// The level framework sets these hooks while a level runs; without one, there are no
// templates and effects are destroyed instead of pooled. They are declared here, beside the
// scene objects that call them, under the level framework's name.
#include <memory>
#include <string>

#include "core/Hook.h"

namespace engine {
class GameObject;
}

namespace level {

struct LevelServices {
    // Level::GetPreloadObject(assetName, clone).
    static core::Hook<std::shared_ptr<engine::GameObject>(const std::string&, bool)> getPreloadObject;
    // Level::GetPreloadObjectFromPool(assetName).
    static core::Hook<std::shared_ptr<engine::GameObject>(const std::string&)> getPreloadObjectFromPool;
    // Level::BackEffect(effect); false when no live level took it.
    static core::Hook<bool(const std::shared_ptr<engine::GameObject>&)> backEffect;
};

}  // namespace level
