#pragma once
// Helpers the story files share: the theatre's and the battle's scene layers, and a component below a root.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"

namespace story {

constexpr int32_t kTheatreLayer = 17, kBattleLayer = 5;

template <class T>
std::shared_ptr<T> Find(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
    auto obj = root ? root->Find(path) : nullptr;
    return obj ? obj->GetComponent<T>() : nullptr;
}

}  // namespace story
