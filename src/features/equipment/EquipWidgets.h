#pragma once
// Small reads and writes of the equipment screens' nodes: a child by path, its text or image, a text of table 216.
#include <memory>
#include <string>
#include <string_view>

#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"

namespace equipment {

inline constexpr int32_t kEquipText = 216;

inline std::shared_ptr<engine::GameObject> ChildOf(const std::shared_ptr<engine::GameObject>& root,
                                                   std::string_view path) {
    return root ? root->Find(path) : nullptr;
}
inline std::shared_ptr<engine::GameObject> ChildOf(const std::shared_ptr<engine::Transform>& node,
                                                   std::string_view path) {
    return node ? ChildOf(node->gameObject(), path) : nullptr;
}
template <class C, class Root>
std::shared_ptr<C> ComponentAt(const Root& root, std::string_view path) {
    const auto go = ChildOf(root, path);
    return go ? go->template GetComponent<C>() : nullptr;
}
inline void SetLabel(const std::shared_ptr<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
inline std::string EquipText(int32_t index) { return boot::ConfigText::GetDefalutString(kEquipText, index); }

// The item's record, or none (the empty record counts as none).
inline std::shared_ptr<items::PropItemInfo> InfoOf(const std::shared_ptr<net::PItem>& item) {
    return item ? items::PropItemInfo::Find(static_cast<int32_t>(item->itemTypeId)) : nullptr;
}
inline bool SameItem(const std::shared_ptr<net::PItem>& a, const std::shared_ptr<net::PItem>& b) {
    return a && b ? a->itemId == b->itemId : a == b;
}

}  // namespace equipment
