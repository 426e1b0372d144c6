#pragma once
// Helpers the forging files share: sending, whether an item is worn, its suit and strength level, a text below a
// node, and a node's anchored place.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "features/items/Module_Equip.h"
#include "features/items/RecordShortcuts.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Records.h"

namespace forging {

inline void Send(const std::shared_ptr<net::PacketObject>& m) {
    if (auto s = net::Session::instance()) s->Send(m);
}
inline bool Worn(const std::shared_ptr<net::PItem>& item) {
    const auto equip = items::Module_Equip::instance();
    return equip && equip->IsDressOn(item);
}
inline int32_t SuitOf(const std::shared_ptr<net::PItem>& item) {
    return item && item->growAttr ? item->growAttr->suitId : 0;
}
inline int32_t Level(const std::shared_ptr<net::PItem>& item) {
    const auto e = util::RecordMethods::EquipAttr(item);
    return e ? e->strength : 0;
}
inline std::shared_ptr<engine::Text> TextAt(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<engine::Text>() : nullptr;
}
inline void Anchor(const std::shared_ptr<engine::GameObject>& go, float x, float y) {
    if (const auto rt = go ? go->rectTransform() : nullptr) rt->SetAnchoredPosition({x, y});
}

}  // namespace forging
