#pragma once
// What the shop windows share: the shop module, an item's record, their text lookups, the owned amount of a price's currency, the cell of a list
// node, the selection's reset and the purchase report.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <functional>

#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/shop/ShopMessage.h"

namespace engine {
class RectTransform;
}
namespace items {
class PropItemInfo;
}
namespace ui {
class Window;
}

namespace shop {

class Module_Shop;
class ShopItem;

std::shared_ptr<Module_Shop> M();
// An item's record; none when the tables lack it.
std::shared_ptr<items::PropItemInfo> Item(int32_t id);

std::string UiText(boot::TextForMatType table, int32_t index);
// Sets the text of the label at `path` below `root`; a missing label is passed over.
void SetPathText(const std::shared_ptr<engine::GameObject>& root, std::string_view path, const std::string& text);
void SetLabel(const std::shared_ptr<engine::Text>& label, const std::string& text);
void SetInteractable(const std::shared_ptr<engine::Button>& button, bool on);
// Replaces a button's click handlers with one.
void OnClick(const std::shared_ptr<engine::Button>& button, const void* receiver, std::function<void()> fn);
// A toast of a text table's entry, for the default time.
void Toast(boot::TextForMatType table, int32_t index);
// The public text a buy with no entry chosen shows: its own, as the overlay's message box reads index 14 as a label.
inline constexpr int32_t kNothingChosenText = 35;

// The owned amount of a price's currency item: the player's money for a currency item, the bag count otherwise.
int64_t OwnedAmount(const items::PropItemInfo& currency);
// A cell's entry component, added when missing (or only found, with `add` false).
std::shared_ptr<ShopItem> CellOf(const std::shared_ptr<engine::RectTransform>& node, bool add);
// Draws a cell with the module's current shop.
void DrawCell(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry);
// The name of an entry's item; empty without its record.
std::string ItemName(uint16_t itemTypeId);
// Clears the module's selected and previously selected entries.
void ClearSelection();
// After a purchase: the item tip shows the bought entry and the analytics hear of it.
void ReportPurchase(ui::Window& window, const ShopEntry& entry);
// The index of the first entry of the list with the same item type and count; -1.
int32_t IndexOfSame(const ShopEntries& list, const ShopEntry& entry);

}  // namespace shop
