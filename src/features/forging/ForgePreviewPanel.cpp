/*
 * Fills an equipment header from an item record and keeps its lock toggle in step with the bag.
 * ForingItem binds the widgets on first use, reads the item's config rows and growth data, and
 * calls SetLock when asked. From then on two paths meet: a user's toggle goes out as a request
 * through Module_Cangku, and that module's lock event brings the confirmed state back for the item
 * in m_lockItemId.
 */
#include "features/forging/ForgePreviewPanel.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "core/EnumNames.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "features/forging/Module_Forging.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/forging/FurnaceParts.h"

namespace forging {

namespace {

using parts::At;

using boot::ConfigText;
using ui::SetShown;

using ui::SetText;

constexpr int32_t kPublicText = 200;

// A weapon star as its grade letter, any other value as its number.
std::string Grade(int32_t star) {
    static constexpr const char* kGrades[] = {"D", "C", "B", "A", "S"};
    // Star 1 gives D and star 5 gives S; 0, as used for an item without growth data, comes out as
    // "0".
    return star >= 1 && star <= 5 ? kGrades[star - 1] : std::to_string(star);
}

// The worn list holds this very record, or both weapons are worn and the item is one of them.
bool WornHere(const std::shared_ptr<net::PItem>& item) {
    const auto equip = items::Module_Equip::instance();
    if (!equip || !item) return false;
    for (const auto& worn : equip->currentDressClothes())
        if (worn == item) return true;
    // This test goes by instance ID, so a separate copy of a worn weapon's record still counts;
    // with only one weapon present it fails.
    const auto& main = equip->weapon();
    const auto& off = equip->offWeapon();
    return main && off && (item->itemId == main->itemId || item->itemId == off->itemId);
}

}  // namespace

void ForgePreviewPanel::ForingUse() {
    if (isInited) return;
    // The flag is set before the lookups, so widgets missing at the first call are not looked up
    // again later.
    isInited = true;
    equiped = At<engine::Image>(m_root, "bground/base/equiped_img");
    SetText(At<engine::Text>(m_root, "bground/base/equiped_img/equiped"),
            ConfigText::GetDefalutString(Module_Forging::kForgingText, 30));
    typeIcon = At<engine::Image>(m_root, "bground/base/icon/image");
    weaponName = At<engine::Text>(m_root, "bground/base/name");
    levelTxt = At<engine::Text>(m_root, "bground/base/name/level_txt");
    if (const auto grid = m_root ? m_root->Find("bground/base/qualityGrid") : nullptr)
        stars = grid->GetComponentsInChildren<engine::Image>(true);
    elementIcon = At<engine::Image>(m_root, "bground/base/elementicon");
    m_lockBtn = At<engine::Toggle>(m_root, "bground/base/name/lock");
    m_lockTxt = At<engine::Text>(m_root, "bground/base/name/lock/txt");
    m_lockImg = At<engine::Image>(m_root, "bground/base/name/lock/img");
    m_unLockImg = At<engine::Image>(m_root, "bground/base/name/lock/unlock_img");
    m_leftLevel = At<engine::Text>(m_root, "bground/base/level");
}

void ForgePreviewPanel::ForingItem(const std::shared_ptr<net::PItem>& item, bool addLockEvent) {
    if (!item) return;
    ForingUse();
    const auto info = items::PropItemInfo::Find(item->itemTypeId);
    if (!info) return;
    const auto weapon = boot::ConfigManager::Get<action::WeaponAttribute>(item->itemTypeId);
    // The raw pointer stays valid through item, which the caller holds. Without growth data it is
    // null, and the level reads "+0" and the grade "0".
    const auto* attr = item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    SetText(weaponName, info->itemName);
    SetText(levelTxt, "+" + std::to_string(attr ? attr->strength : 0));

    // Hidden first so a header reused for another item does not keep the old element; element
    // types start at 1, so type 2 picks m_element[1].
    SetShown(elementIcon, false);
    if (info->itemType == items::PropType::Weapon && info->subType != 100 && weapon && weapon->elementType >= 1 &&
        weapon->elementType <= static_cast<int32_t>(m_element.size())) {
        SetShown(elementIcon, true);
        if (elementIcon) ui::AtlasHelper::SetShared(elementIcon, m_element[weapon->elementType - 1]);
    }
    const int32_t index = Module_Forging::GetWeaponIndex(info.get());
    if (index >= 0 && typeIcon) ui::AtlasHelper::SetShared(typeIcon, WEAPON_TYPE_IMG_NAMES[index]);
    SetShown(equiped, WornHere(item));
    // A quality of 3 shows stars 0 to 2 and hides the rest; a quality above the number of stars
    // shows all of them.
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int32_t>(i) < info->quality);
    SetShown(m_leftLevel, true);
    SetText(m_leftLevel, Grade(attr ? attr->star : 0) + ConfigText::GetDefalutString(Module_Forging::kForgingText, 23));
    if (addLockEvent) SetLock(item);
}

void ForgePreviewPanel::ShowLock(bool on) {
    SetShown(m_lockImg, on);
    SetShown(m_unLockImg, !on);
    SetText(m_lockTxt, ConfigText::GetDefalutString(kPublicText, on ? 34 : 33));
}

void ForgePreviewPanel::SetLock(const std::shared_ptr<net::PItem>& item) {
    if (!m_lockBtn || !item) return;
    // Earlier handlers captured an earlier item's ID, so they go before the new state is written;
    // the write itself is silent and sends no request.
    m_lockBtn->onValueChanged.RemoveAllListeners();
    m_lockBtn->SetIsOnWithoutNotify(item->isLock != 0);
    SetShown(m_lockImg, item->isLock == 1);
    SetShown(m_unLockImg, item->isLock == 0);
    SetText(m_lockTxt, ConfigText::GetDefalutString(kPublicText, item->isLock != 0 ? 34 : 33));
    const uint64_t itemId = item->itemId;
    m_lockItemId = itemId;
    // The toggle asks; the mark changes only when the server confirms (the bag copies its answer), so a refused
    // or lost request leaves the item's true state on screen.
    m_lockBtn->onValueChanged.AddListener(
        [this, itemId](bool on) {
            if (const auto ware = items::Module_Cangku::instance()) ware->SetLock(itemId, on ? 1 : 0);
            // Puts the toggle back to the bag's value right after the request, silently, or this
            // handler would run again.
            if (const auto equip = items::Module_Equip::instance())
                if (const auto held = equip->GetProp(itemId)) m_lockBtn->SetIsOnWithoutNotify(held->isLock != 0);
        },
        this, "SetLock");
    // One listener serves the panel for life: it compares with m_lockItemId, which SetLock
    // updates, so showing another item needs no new one.
    if (m_lockListener) return;
    m_lockListener = core::EventManager::AddModuleListener(
        items::Module_Cangku::EventItemLockState,
        core::Handler::BindEvent<core::ModuleEventOf<items::Module_Cangku>>(
            this, &m_lockListener, [this](core::ModuleEventOf<items::Module_Cangku>& e) {
                const auto* id = std::any_cast<uint64_t>(&e.param1);
                const auto equip = items::Module_Equip::instance();
                // An event for another item, or with a parameter that is not a uint64_t, leaves
                // held null and the display alone.
                const auto held = id && *id == m_lockItemId && equip ? equip->GetProp(*id) : nullptr;
                if (!held || !m_lockBtn) return;
                m_lockBtn->SetIsOnWithoutNotify(held->isLock != 0);
                ShowLock(held->isLock != 0);
            }));
}

ForgePreviewPanel::~ForgePreviewPanel() {
    if (m_lockBtn) m_lockBtn->onValueChanged.RemoveListeners(this);
    // The module listener captures this too, so it must not outlive the panel either.
    if (m_lockListener) core::EventManager::RemoveEventListener(m_lockListener);
}

}  // namespace forging
