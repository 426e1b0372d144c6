#pragma once
// Helpers the battle windows share: a button's one click, the player's role, the border lands' level.
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/ui/Selectable.h"
#include "features/player/Module_Player.h"

namespace battleui {

// The border lands' level, where a settlement's or the combat's exit goes.
constexpr int32_t kBordlandsLevel = 6;

inline void OnClick(const std::shared_ptr<engine::Button>& b, const void* receiver, const char* method,
                    std::function<void()> fn) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn), receiver, method);
}
inline std::shared_ptr<net::PRoleInfo> Role() {
    auto p = player::Module_Player::instance();
    return p ? p->roleInfo() : nullptr;
}

}  // namespace battleui
