#pragma once
// Item cells (icon, quality frame, name, count, stars, strengthening mark) and the equipment-type
// icon row: the utilities' item-cell helpers (util::ItemCellFunctions). They read the item and restraint
// records, so they live with the item records rather than in util/Util; the cells of a pet record are the pets'
// (pet::PetCells).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "features/records/PropItemInfo.h"

namespace util {

// Sprites from the atlases (BindAtlases binds these at start-up; until then icons are left as they are).
struct ItemIconSource {
    static core::Hook<void(const std::shared_ptr<engine::Image>&, const items::PropItemInfo&)> setItemIcon;
    static core::Hook<void(const std::shared_ptr<engine::Image>&, const std::string& icon)> setPetIcon;
    // Points both hooks at the atlas helper's item and pet icons.
    static void BindAtlases();
};

struct ItemCellFunctions {
    using Object = std::shared_ptr<engine::GameObject>;
    using Trans = std::shared_ptr<engine::Transform>;
    using Image = std::shared_ptr<engine::Image>;

    // BaseRestrain::SetRestrainData: a cell keeps the item it shows for the guide's steps. Unbound, nothing kept.
    static core::Hook<void(const Object& cell, const items::PropItemInfo* info, int32_t level, int32_t star)>
        setRestrainData;

    static void SetItemInfo(const Object& o, const items::PropItemInfo* itemInfo, int32_t level = 0, int32_t count = 0,
                            bool showStar = false, int32_t star = 1);
    static void SetItemInfo(const Trans& t, const items::PropItemInfo* itemInfo, int32_t level = 0, int32_t count = 0,
                            bool showStar = false, int32_t star = 1);
    static void SetItemInfoSimple(const Object& o, const items::PropItemInfo* itemInfo) {
        SetItemInfo(o, itemInfo, 0, 0, false, 1);
    }
    static void SetItemInfoSimple(const Trans& t, const items::PropItemInfo* itemInfo) {
        if (t) SetItemInfoSimple(t->gameObject(), itemInfo);
    }
    // A pet's cell from its item record (none: the empty record) and its grade's icon.
    static void SetPetInfo(const Trans& t, const items::PropItemInfo* record, const std::string& icon);
    // The same from a pet's quality and its grade's icon (a fighter's pet carries those, not its record).
    static void SetPetSimpleInfo(const Trans& t, int32_t quality, const std::string& icon);
    static void SetEquipTypeIcon(const std::vector<Image>& icons, items::PropType type, int32_t subType);
    static float RuneBackRotation(int32_t subType);
};

}  // namespace util
