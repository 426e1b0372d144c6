/*
 * Fills two equipment displays from an item and its config record, finding child nodes by fixed
 * paths and keeping them in fields. Each refresh of an Item stores the item in `data` before the
 * rest, because the shared steps read its level and stars from there. The main mode and the change
 * mode bind their widgets behind separate flags, then meet in RefreshPublic, which writes name,
 * stars and icon. ItemModelInfo works the same way with a single flag, and also loads the item's
 * model.
 */
#include "features/equipment/EquipCells.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponAttribute.h"
#include "features/equipment/EquipWidgets.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/items/ItemCells.h"
#include "features/items/RecordShortcuts.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/widgets/Listeners.h"
#include "util/Util.h"

namespace equipment {

using items::EquipType;
using items::Module_Equip;
using items::PreviewEquipType;
using items::PropType;
using items::WeaponSubType;
using ui::SetShown;

namespace {

constexpr const char* kDetails = "详情";

// A path that leads nowhere and a node without a C both give null, so a layout may leave parts out
// and the writers check before use.
template <class C>
std::shared_ptr<C> At(const engine::Component& c, std::string_view path) {
    return ComponentAt<C>(c.gameObject(), path);
}

}  // namespace

// Both modes call this, so the image lists are emptied before they are filled; otherwise a cell
// used in both would hold each star twice.
void Item::InitePublicPart() {
    icon = At<engine::Image>(*this, "item/have_panel/wupin");
    starsImages.clear();
    if (const auto grid = ChildOf(gameObject(), "item/have_panel/qualityGrid"))
        // Every image under the grid, however deep and whether shown or not; the grid's own is no star.
        for (const auto& image : grid->GetComponentsInChildren<engine::Image>(true))
            if (image && image->gameObject() != grid) starsImages.push_back(image);
    // Position carries the meaning: entry i stands for value i + 1, so value 3 lights "blue". A
    // missing node stays in the list as null, which keeps the later colours in their places.
    bgQualityImages.clear();
    for (const char* q : {"white", "green", "blue", "purple", "golden", "orange"})
        bgQualityImages.push_back(At<engine::Image>(*this, std::string("item/have_panel/quality/") + q));
    havePanel = ChildOf(gameObject(), "item/have_panel");
    weapon_name = At<engine::Text>(*this, "item/have_panel/name/name_weapon");
    other_name = At<engine::Text>(*this, "item/have_panel/name/name_others");
}

// Finds the widgets that depend on the kind. Fields of a kind other than the one passed are left
// as they are, not cleared.
void Item::IniteSpcialPart(EquipType type) {
    const bool weapon = type == EquipType::Weapon || type == EquipType::Gun;
    // Weapons and guns may have their own level label under the weapon name. When it is absent,
    // and for the remaining kinds, the label shared by all layouts is taken instead.
    intentify_level = weapon ? At<engine::Text>(*this, "item/have_panel/name/name_weapon/strengthen_txt") : nullptr;
    if (!intentify_level) intentify_level = At<engine::Text>(*this, "item/have_panel/name/strengthen_txt");
    level_max = At<engine::Image>(*this, "item/level_max");
    enchant_iamge = At<engine::Image>(*this, "item/have_panel/buff/buff_icon");
    remain_enchantTime = At<engine::Text>(*this, "item/have_panel/buff/buff_time");
    level_tweenUp = At<engine::Image>(*this, "item/have_panel/level_canup");
    if (weapon) {
        weapon_attbitue = At<engine::Text>(*this, "item/have_panel/name/name_weapon/Text");
        leftAttrDic.clear();
        const std::string icons = "item/have_panel/name/name_weapon/icons/";
        leftAttrDic[WeaponSubType::GiantAxe] = At<engine::Image>(*this, icons + "axe");
        leftAttrDic[WeaponSubType::Gloves] = At<engine::Image>(*this, icons + "fist");
        leftAttrDic[WeaponSubType::Gun] = At<engine::Image>(*this, icons + "pistol");
        leftAttrDic[WeaponSubType::Katana] = At<engine::Image>(*this, icons + "katana");
        leftAttrDic[WeaponSubType::LongSword] = At<engine::Image>(*this, icons + "sword");
    }
    if (type == EquipType::Accessory) {
        empty = ChildOf(gameObject(), "item/empty");
        empty_text = At<engine::Text>(*this, "item/empty/Text");
    }
}

// Runs once per cell, so the kind of the first call decides which special widgets this mode finds;
// a later call with another kind returns at the flag.
void Item::IniteMainCompent(EquipType type) {
    if (isInitedMain) return;
    isInitedMain = true;
    InitePublicPart();
    IniteSpcialPart(type);
    changeEquip_btn = At<engine::Button>(*this, "spec_btn/change_btn");
    intentifyOrDetail_btn = At<engine::Button>(*this, "spec_btn/strenth_info_btn");
    intentifyOrDetail_text = At<engine::Text>(*this, "spec_btn/strenth_info_btn/Text");
    if (changeEquip_btn) {
        // Clears what the button already carries, so a click leads only to the callback below.
        // onChangeEquipClick is read at the time of the click, so the owner may set or replace it
        // after binding.
        changeEquip_btn->onClick.RemoveAllListeners();
        changeEquip_btn->onClick.AddListener(
            [this] {
                if (onChangeEquipClick) onChangeEquipClick(*this);
            },
            this);
    }
}

void Item::RefreshMainPart(EquipType type, const items::PItemPtr& item, OnPreview onPreview) {
    IniteMainCompent(type);
    equipType = type;
    data = item;
    // For an empty slot the hint takes the place of the item panel, and the button loses its
    // listeners so that a click can't act on the item shown before.
    if (!item) {
        SetShown(empty, true);
        SetLabel(empty_text, EquipText(9));
        SetShown(havePanel, false);
        SetLabel(intentifyOrDetail_text, kDetails);
        if (intentifyOrDetail_btn) {
            intentifyOrDetail_btn->onClick.RemoveAllListeners();
            intentifyOrDetail_btn->SetInteractable(false);
        }
        return;
    }
    // Set ahead of the record lookup, so the guide id follows the item even when no record is
    // found.
    restrainId(item->itemTypeId);
    SetShown(havePanel, true);
    SetShown(empty, false);
    const auto config = InfoOf(item);
    if (!config) return;
    RefreshPublic(*config);
    // Has to come before a listener is added below. Without it a third refresh would leave three
    // listeners, two of them still holding earlier items.
    if (intentifyOrDetail_btn) intentifyOrDetail_btn->onClick.RemoveAllListeners();
    // For these kinds the button is named after the next growth step and a click hands the item to
    // the caller. The remaining kinds go on to a plain details button that opens the global tip.
    if (type == EquipType::Weapon || type == EquipType::Gun || type == EquipType::Cloth) {
        RefreshIntentComponent(type);
        if (intentifyOrDetail_btn)
            intentifyOrDetail_btn->onClick.AddListener(
                [onPreview, item] {
                    if (onPreview) onPreview(item);
                },
                this);
        return;
    }
    if (intentifyOrDetail_btn) {
        intentifyOrDetail_btn->SetInteractable(true);
        // The listener needs just the type id, so it copies that and doesn't hold the item record.
        const uint16_t typeId = item->itemTypeId;
        intentifyOrDetail_btn->onClick.AddListener(
            [typeId] {
                if (const auto global = global::Module_Global::instance()) global->UpdateGlobalTip(typeId, false, true);
            },
            this);
    }
    SetLabel(intentifyOrDetail_text, kDetails);
}

// `data` must already be the item that `config` describes, because a weapon's stars come from the
// item and not from the record.
void Item::RefreshPublic(const items::PropItemInfo& config) {
    const auto show = [](const std::vector<std::shared_ptr<engine::Image>>& images, auto&& on) {
        for (size_t i = 0; i < images.size(); ++i) SetShown(images[i], on(static_cast<int32_t>(i)));
    };
    if (config.itemType == PropType::Weapon) {
        if (weapon_name) {
            SetShown(weapon_name->gameObject(), true);
            weapon_name->SetText(config.itemName);
        }
        if (other_name) SetShown(other_name->gameObject(), false);
        const auto attribute = boot::ConfigManager::Get<action::WeaponAttribute>(config.ID);
        const int32_t element = attribute ? attribute->elementType : 0;
        // Elements 1 to 5 use texts 15 to 19. A weapon without an attribute record counts as
        // element 0 and gets an empty label.
        SetLabel(weapon_attbitue, element >= 1 && element <= 5 ? EquipText(14 + element) : "");
        for (const auto& [sub, image] : leftAttrDic) SetShown(image, static_cast<int32_t>(sub) == config.subType);
        // A gun is rated by its record: quality 2 lights the second background and three stars.
        if (config.subType == static_cast<int32_t>(WeaponSubType::Gun)) {
            show(starsImages, [&](int32_t i) { return i < config.quality + 1; });
            show(bgQualityImages, [&](int32_t i) { return config.quality == i + 1; });
        } else {
            // Other weapons are rated by their own star, plus one for both stars and background:
            // star 2 gives three stars on the third background. Missing attributes count as star
            // 0, so one star and the first background are shown.
            const auto attr = util::RecordMethods::EquipAttr(data);
            const int32_t count = (attr ? attr->star : 0) + 1;
            show(bgQualityImages, [&](int32_t i) { return count == i + 1; });
            show(starsImages, [&](int32_t i) { return i < count; });
        }
    } else {
        if (weapon_name) SetShown(weapon_name->gameObject(), false);
        if (other_name) {
            SetShown(other_name->gameObject(), true);
            other_name->SetText(config.itemName);
        }
        // Here quality is the star count itself, without the extra one that weapons get: quality 2
        // shows two stars.
        show(starsImages, [&](int32_t i) { return i < config.quality; });
    }
    // Find is asked again because this method holds only a reference, while the lookup returns a
    // shared pointer to pass on.
    if (icon) ui::AtlasHelper::SetItemIcon(icon, items::PropItemInfo::Find(config.ID));
}

// The default also serves None, which RefreshIntentComponent uses when the equip module is absent;
// the button then has no caption.
std::string Item::GetBtnName(PreviewEquipType type) {
    switch (type) {
        case PreviewEquipType::Intentify: return "强化";
        case PreviewEquipType::Evolve: return "进阶";
        case PreviewEquipType::Enchant: return "附魔";
        default: return "";
    }
}

// Works from `data`, so the caller sets that first. The level and whether the piece has evolved
// decide the step, and the step decides both the button's caption and the level_max mark.
void Item::RefreshIntentComponent(EquipType type) {
    const auto equip = Module_Equip::instance();
    const int32_t level = util::RecordMethods::GetIntentyLevel(data);
    const auto step =
        equip ? equip->GetCurrentPreType(type, level, util::RecordMethods::HasEvolved(data)) : PreviewEquipType::None;
    SetLabel(intentifyOrDetail_text, GetBtnName(step));
    SetShown(level_max, step == PreviewEquipType::Enchant);
    if (intentify_level) {
        intentify_level->SetText(util::Util::Format("+{0}", level));
        // Level 0 hides the label, so an unstrengthened piece doesn't read "+0"; level 5 reads
        // "+5".
        SetShown(intentify_level->gameObject(), level > 0);
    }
    SetShown(enchant_iamge, false);
    SetShown(level_tweenUp, false);
    if (remain_enchantTime) SetShown(remain_enchantTime->gameObject(), false);
}

// The kind's own widgets are looked up ahead of the flag, on each call, so a list row reused for
// another kind gets the right ones. The shared widgets are found once.
void Item::IniteChangeEquipPart(EquipType type) {
    IniteSpcialPart(type);
    if (isInitedChange) return;
    isInitedChange = true;
    InitePublicPart();
    m_equipedImage = At<engine::Image>(*this, "item/have_panel/equiped_iamge");
    SetShown(m_equipedImage, false);
    toggle = gameObject() ? gameObject()->GetComponent<engine::Toggle>() : nullptr;
}

void Item::RefreshChangeEquipPart(EquipType type, const items::PItemPtr& item, bool equiped) {
    equipType = type;
    data = item;
    IniteChangeEquipPart(type);
    RefreshIntentComponent(type);
    SetShown(m_equipedImage, equiped);
    // A row reused for another item must not keep the selection made for the previous one.
    if (toggle) toggle->SetIsOn(false);
    if (const auto config = InfoOf(item)) RefreshPublic(*config);
}

// Moves the guide on only when its current step checks an item id. `hot` refers into the current
// guide item, so it is read before UpdateStep and not after. The listener is then removed, so
// later clicks on this cell don't come through it.
void Item::AsGuideItemClick() {
    const auto guide = guide::Module_Guide::instance();
    if (!guide || !guide->currentGuide() || !guide->currentGuideItem()) return;
    const auto& hot = guide->currentGuideItem()->hotAreaData;
    if (!hot || hot->restrainType != guide::EnumGuideRestrain::CheckID) return;
    guide->UpdateStep();
    if (const auto listener = gameObject()->GetComponent<ui::EventTriggerListener>()) engine::Destroy(listener);
}

void ItemModelInfo::Awake() { Bind(); }

// Called from Awake and again from Init, so a cell filled before its Awake still has its widgets.
// Without a game object the flag stays false and a later call tries again.
void ItemModelInfo::Bind() {
    if (m_bound || !gameObject()) return;
    m_bound = true;
    const auto go = gameObject();
    if (const auto raw = ChildOf(go, "RawImage")) raw->SetActive(true);
    uiCharacter = ComponentAt<ui::UICharacter>(go, "RawImage");
    name = ComponentAt<engine::Text>(go, "base/name");
    level = ComponentAt<engine::Text>(go, "base/name/level_txt");
    equiped = ChildOf(go, "base/equiped_img");
    stars.clear();
    if (const auto grid = ChildOf(go, "base/qualityGrid"))
        for (const auto& child : grid->children()) stars.push_back(child);
    typeIcons.clear();
    for (const auto& icon : kTypeIcons) typeIcons.push_back(ComponentAt<engine::Image>(go, "base/icon/" + icon));
    if (const auto raw = ChildOf(go, "RawImage")) model = raw->GetOrAddComponent<items::UIModel>();
}

// An item without a record leaves the display unchanged. Missing attributes read as level 0 and
// star 0. The star value is used directly, so star 2 shows the first two stars.
void ItemModelInfo::Init(const items::PItemPtr& rItem, bool rIsDressOn) {
    Bind();
    const auto config = InfoOf(rItem);
    if (!config) return;
    SetLabel(name, config->itemName);
    const auto attr = util::RecordMethods::EquipAttr(rItem);
    SetLabel(level, util::Util::Format("+{0}", static_cast<int32_t>(attr ? attr->level : 0)));
    const int32_t star = attr ? attr->star : 0;
    for (size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int32_t>(i) < star);
    util::ItemCellFunctions::SetEquipTypeIcon(typeIcons, config->itemType, config->subType);
    if (model) model->LoadItemModel(rItem, kModelLayer);
    SetShown(equiped, rIsDressOn);
}

}  // namespace equipment
