/*
 * Shared helpers that turn item and bag data into labels and cells for the furnace windows. They
 * look up the bag module on each call and treat a missing module, node or record as nothing owned
 * or nothing to show.
 */
#include "features/forging/FurnaceParts.h"

#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "features/global/Module_Announcement.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "ui/ColorGroup.h"
#include "util/UiText.h"

namespace forging::parts {

void Label(const std::shared_ptr<engine::GameObject>& root, std::string_view path, int32_t table, int32_t index) {
    util::UiTextFunctions::SetText(At(root, path), boot::ConfigText::GetDefalutString(table, index));
}

bool CountCell(const std::shared_ptr<engine::GameObject>& cell, int32_t itemId, int32_t needed) {
    const auto equip = items::Module_Equip::instance();
    const int32_t owned = equip ? equip->GetPropCount(itemId) : 0;
    const bool enough = owned >= needed;
    // The answer does not depend on the cell, so a caller can pass null just to learn whether 3
    // owned cover 5 needed (they do not).
    if (!cell) return enough;
    const auto info = items::PropItemInfo::Find(itemId);
    util::ItemCellFunctions::SetItemInfo(cell, info.get(), 0, 0, true, 1);
    const auto count = At(cell, "numberdi/count");
    util::UiTextFunctions::SetText(count, "{0}/{1}", owned, needed);
    if (count) count->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, enough));
    return enough;
}

std::shared_ptr<net::PItem> BagRecord(const std::shared_ptr<net::PItem>& item) {
    const auto equip = items::Module_Equip::instance();
    return item && equip ? equip->GetProp(item->itemId) : nullptr;
}

bool SafeImageName(const std::optional<std::string>& name) {
    // A missing or empty name is an ordinary case and gives false quietly; a refused one is
    // logged.
    if (!name || name->empty()) return false;
    if (global::Module_Announcement::IsSafeAssetName(*name)) return true;
    core::Logger::LogWarning("furnace: the image name '" + *name + "' is not a plain asset name; none is loaded");
    return false;
}

}  // namespace forging::parts
