/*
 * Shows the worn weapon, gun and suit as buttons and reports which button was pressed.
 * InitComponent builds the button items and fills them through RefreshMainItem, which runs again
 * each time the panel becomes visible. A press goes from the node's listener to OnBtnClick, which
 * turns the node into a kind and passes it to the callback. Modules are fetched at each use and
 * may be absent.
 */
#include "features/equipment/EquipMainPanel.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponAttribute.h"
#include "features/chat/Module_Avatar.h"
#include "features/equipment/EquipWidgets.h"
#include "features/home/Module_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "ui/Shown.h"
#include "ui/UIDynamicImage.h"
#include "util/Util.h"

namespace equipment {

using items::EquipType;
using items::Module_Cangku;
using items::Module_Equip;

// --- EquipMainBtnItem ---

void EquipMainBtnItem::Widgets(ui::WidgetBinder& b) {
    b(m_nameText, "name_txt");
    b(m_titleText, "type_txt");
    b(m_markImg, "mark");
    b(m_elementImg, "weapon_bg/elementicon");
}

// The index given at creation is the number of the title text: 12 for the weapon, 13 for the gun,
// 14 for the suit.
void EquipMainBtnItem::InitComponent() { SetLabel(m_titleText, EquipText(m_index)); }

void EquipMainBtnItem::RefreshItem(const std::shared_ptr<net::PItem>& item) {
    // Stored first, because RefreshMark and RefreshElementImg both work from m_data.
    m_data = item;
    if (!item) {
        SetLabel(m_nameText, "");
        return;
    }
    const auto info = InfoOf(item);
    SetLabel(m_nameText, info ? info->itemName : "");
    RefreshMark();
    RefreshElementImg();
}

void EquipMainBtnItem::RefreshMark() {
    if (!m_markImg) return;
    const auto ware = Module_Cangku::instance();
    // Either reason is enough: the worn piece has an operation available, or the warehouse has a
    // hint for its kind. Without the warehouse module only the first counts.
    ui::SetShown(m_markImg, Module_Equip::HasAnyEquipOperation(m_data) ||
                                (ware && ware->TypeHint(Module_Equip::GetEquipTypeByItem(m_data))));
}

void EquipMainBtnItem::RefreshElementImg() {
    if (!m_data || !m_elementImg || Module_Equip::GetEquipTypeByItem(m_data) != EquipType::Weapon) return;
    const auto attribute = boot::ConfigManager::Get<action::WeaponAttribute>(m_data->itemTypeId);
    if (!attribute) return;
    // Element types start at 1 and the array at 0, so type 2 loads "ui_element_fire". Types 0 and
    // 6 fall outside the range and leave the picture alone.
    const int32_t index = attribute->elementType - 1;
    if (index < 0 || index >= static_cast<int32_t>(ELEMENT_IMG.size())) return;
    m_elementName = ELEMENT_IMG[static_cast<size_t>(index)];
    ui::UIDynamicImage::LoadImage(m_elementImg->gameObject(), m_elementName, {});
}

// --- EquipMainPanel ---

void EquipMainPanel::Widgets(ui::WidgetBinder& b) {
    b(m_playerNameText, "playerinfo/name");
    b(m_levelText, "playerinfo/lvl");
    b(avatar, "playerinfo/avatar/head_icon");
}

void EquipMainPanel::InitComponent() {
    // A layout without the node yields a null item, which the refresh and the press handling skip.
    const auto make = [this](const char* path, int32_t title) -> std::shared_ptr<EquipMainBtnItem> {
        const auto go = ChildOf(gameObject, path);
        return go ? ui::CustomSecondPanel::Create<EquipMainBtnItem>(go->transform(), title) : nullptr;
    };
    if (const auto go = ChildOf(gameObject, "decoration_btn"))
        m_decorationBtn = ui::CustomSecondPanel::Create<ui::MarkButton>(go->transform());
    m_weaponItem = make("weapon_btn", 12);
    m_gunItem = make("gun_btn", 13);
    m_suitItem = make("suit_btn", 14);
    RefreshMainItem();
}

void EquipMainPanel::AddEvent() {
    for (const auto& node : {ChildOf(gameObject, "weapon_btn"), ChildOf(gameObject, "gun_btn"),
                             ChildOf(gameObject, "suit_btn"), ChildOf(gameObject, "decoration_btn")}) {
        const auto button = node ? node->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // Held weakly, since a listener that owned the node would sit on that node's own button
        // and keep it alive in a cycle.
        const std::weak_ptr<engine::GameObject> sender = node;
        button->onClick.AddListener([this, sender] { OnBtnClick(sender.lock()); }, this);
    }
}

// The sender is matched by identity with the nodes of the button items. The decoration button
// reports Hair on behalf of the fashion pieces. A node that is gone or matches nothing reports
// None, and the callback still runs.
void EquipMainPanel::OnBtnClick(const std::shared_ptr<engine::GameObject>& sender) {
    EquipType kind = EquipType::None;
    const auto is = [&](const std::shared_ptr<CustomSecondPanel>& p) { return p && sender && p->gameObject == sender; };
    if (is(m_weaponItem)) kind = EquipType::Weapon;
    else if (is(m_gunItem)) kind = EquipType::Gun;
    else if (is(m_suitItem)) kind = EquipType::Cloth;
    else if (is(m_decorationBtn)) kind = EquipType::Hair;
    if (callback) callback(kind);
}

void EquipMainPanel::RefreshMainItem() {
    const auto equip = Module_Equip::instance();
    // Without the equip module each button receives a null item, which blanks its name.
    const auto worn = [&](EquipType kind) { return equip ? equip->GetDressedProp(kind) : nullptr; };
    if (m_weaponItem) m_weaponItem->RefreshItem(worn(EquipType::Weapon));
    if (m_gunItem) m_gunItem->RefreshItem(worn(EquipType::Gun));
    if (m_suitItem) m_suitItem->RefreshItem(worn(EquipType::Cloth));
    const auto ware = Module_Cangku::instance();
    // This button stands for no single worn piece, so its mark rests on the warehouse hints alone,
    // for guise or accessory.
    if (m_decorationBtn)
        m_decorationBtn->SetMarkVisible(ware &&
                                        (ware->TypeHint(EquipType::Guise) || ware->TypeHint(EquipType::Accessory)));
}

void EquipMainPanel::SetSelfInfo() {
    const auto player = player::Module_Player::instance();
    const auto& role = player ? player->roleInfo() : nullptr;
    // Until role data exists, name and level keep their text; the avatar doesn't depend on it.
    if (role) {
        SetLabel(m_playerNameText, role->roleName);
        SetLabel(m_levelText, util::Util::Format(EquipText(3), role->level));
    }
    if (avatar) chat::Module_Avatar::SetPlayerAvatar(avatar->gameObject(), false);
}

void EquipMainPanel::_OnBecameVisible() {
    SetSelfInfo();
    RefreshMainItem();
    Module_Equip::SetCameraView(nullptr, EquipType::None, EquipType::None);
    if (const auto home = home::Module_Home::instance()) home->HideOthers(std::string("player"));
}

}  // namespace equipment
