#pragma once
// Small pieces the furnace windows share: a button that carries exactly one action, a text below a node, an item
// cell with its owned-over-needed count, and the bag's own record of an item.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"

namespace forging::parts {

// Every earlier action of the button goes; `action` is its one action.
inline void OneAction(const std::shared_ptr<engine::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
}

template <class C = engine::Text>
std::shared_ptr<C> At(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<C>() : nullptr;
}

// Sets the label at `path` below `root` to entry `index` of text `table`.
void Label(const std::shared_ptr<engine::GameObject>& root, std::string_view path, int32_t table, int32_t index);

// An item cell (level 0, count 0, stars shown, star 1) with "numberdi/count" reading owned/needed, coloured by
// whether enough is held. True when enough is held.
bool CountCell(const std::shared_ptr<engine::GameObject>& cell, int32_t itemId, int32_t needed);

// The bag's own record with the item's instance ID; none when the bag has none.
std::shared_ptr<net::PItem> BagRecord(const std::shared_ptr<net::PItem>& item);

// Whether an image name from the data may reach an asset lookup (letters, digits and "_").
bool SafeImageName(const std::optional<std::string>& name);

}  // namespace forging::parts
