#pragma once
// Helpers the union files share: texts, the union module, the player's role, a count of a top, and parts by path.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"

namespace guild {

inline std::string T(int32_t table, int32_t index) { return boot::ConfigText::GetDefalutString(table, index); }
// Entry `index` of the union texts.
inline std::string U(int32_t index) { return T(242, index); }
inline std::shared_ptr<Module_Union> Union() { return Module_Union::instance(); }
inline std::shared_ptr<net::PRoleInfo> Role() {
    const auto p = player::Module_Player::instance();
    return p ? p->roleInfo() : nullptr;
}
inline std::string Count(int32_t num, int32_t top) { return std::to_string(num) + "/" + std::to_string(top); }
template <class C>
std::shared_ptr<C> Child(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<C>() : nullptr;
}
inline std::shared_ptr<engine::GameObject> Node(const std::shared_ptr<engine::GameObject>& root,
                                                std::string_view path) {
    return root ? root->Find(path) : nullptr;
}
inline void Interactable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}

}  // namespace guild
