/*
 * Fills material slots, reward cells, a farming target's result and weapon cards from item records
 * and net messages. Child nodes are found by path and kept in fields that later calls write
 * through. The reward cell and the farming target hand their drawing to
 * util::ItemCellFunctions::SetItemInfo, while the weapon card draws itself. On that card Get, or
 * Click which runs it, has to come before SetInfo and Have, since it finds the nodes they write. A
 * tap goes from the button through ObjClick to the callback given to Click.
 */
#include "features/items/ItemBinders.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "features/items/ItemCells.h"
#include "ui/ColorGroup.h"
#include "ui/UIDynamicImage.h"
#include "ui/window/Window.h"
#include "util/UiExtensions.h"
#include "ui/Parts.h"
#include "ui/Shown.h"

namespace items {

namespace {

std::shared_ptr<engine::GameObject> Node(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    return root ? root->Find(path) : nullptr;
}

template <class T>
std::shared_ptr<T> Below(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    auto go = Node(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

using ui::SetShown;
using ui::SetText;

}  // namespace

// --- MatrialBehavior ---

void MatrialBehavior::Widgets(ui::WidgetBinder& b) {
    b(numberText, "numberdi/count");
    b(addNumberText, "add_number/Text");
    b(addNumberRoot, "add_number");
    b(selectBox, "selectBox");
}

void MatrialBehavior::SetAddNumber(int32_t rValue) {
    AddNumber = rValue;
    SetText(addNumberText, std::to_string(rValue));
}

// Rebinding leaves AddNumber and the selection frame as they were; they change through
// SetAddNumber and SetSelect.
void MatrialBehavior::Bind(const std::shared_ptr<net::PItem>& pItem, const std::shared_ptr<PropItemInfo>& configItem) {
    ItemCache = pItem;
    PropItem = configItem;
    SetText(numberText, pItem ? std::to_string(pItem->num) : std::string("0"));
    util::UiExtensionMethods::SetGray(transform(), !pItem);
}

void MatrialBehavior::SetSelect(bool bSelect) {
    if (selectBox) selectBox->gameObject()->SetActive(bSelect);
}

// --- NormalTemplateBind ---

void NormalTemplateBind::Bind(const std::shared_ptr<engine::Transform>& rRoot,
                              const std::shared_ptr<net::PItem2>& rItem) {
    if (!rItem) return;
    const auto info = boot::ConfigManager::Get<PropItemInfo>(rItem->itemTypeId);
    if (!info) return;
    util::ItemCellFunctions::SetItemInfo(rRoot, info.get(), rItem->level, static_cast<int32_t>(rItem->num), true,
                                         rItem->star);
}

// --- TargetMatrialBehaviour ---

void TargetMatrialBehaviour::InitComponent() {
    // Init calls this too, so a cell filled before Awake has its nodes; the flag then keeps Awake
    // from resetting both numbers to 0.
    if (isInitComponent) return;
    isInitComponent = true;
    auto root = gameObject();
    if (auto go = Node(root, "item")) IconRoot = go->transform();
    GetCount = Below<engine::Text>(root, "get_txt/number_txt");
    OwnCount = Below<engine::Text>(root, "need_txt/number_txt");
    SetText(GetCount, "0");
    SetText(OwnCount, "0");
}

// Writes isFinish back into the caller's target; without an item definition it returns earlier and
// the flag keeps its value.
void TargetMatrialBehaviour::Init(const std::shared_ptr<net::PReward>& reward,
                                  global::Module_Global::TargetMatrial& target) {
    InitComponent();
    const auto info = boot::ConfigManager::Get<PropItemInfo>(target.itemId);
    if (!info) return;
    util::ItemCellFunctions::SetItemInfo(IconRoot, info.get(), 0, 0, true, 1);

    // Diamonds and gold are read from the reward's own totals, anything else from the first list
    // entry of the wanted type. No reward or no such entry shows 0.
    int64_t gained = 0;
    const bool currency = info->itemType == PropType::Currency;
    if (reward && currency && info->subType == static_cast<int32_t>(CurrencySubType::Diamond)) gained = reward->diamond;
    else if (reward && currency && info->subType == static_cast<int32_t>(CurrencySubType::Gold)) gained = reward->coin;
    else if (reward)
        for (const auto& item : reward->rewardList)
            if (item && item->itemTypeId == target.itemId) {
                gained = item->num;
                break;
            }
    SetText(GetCount, std::to_string(gained));
    const int32_t own = target.OwnCount();
    SetText(OwnCount, util::FormatFunctions::Format("{0}/{1}", own, target.targetCount));
    // Owning exactly the target is enough: 5 of 5 finishes, 4 of 5 does not. A surplus stays
    // visible, as in 7/5.
    target.isFinish = own >= target.targetCount;
    if (OwnCount) OwnCount->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, target.isFinish));
}

// --- WeaponBaseInfo ---

void WeaponBaseInfo::Get() {
    // Get runs again with each Click. Without the clear a second run would leave ten icons, and
    // sub-type 6 would pass SetInfo's range check and show the first icon again.
    IConType.clear();
    Foring_Text = boot::ConfigManager::Get<boot::ConfigText>(static_cast<int32_t>(boot::TextForMatType::ForingUIText));
    if (!Foring_Text) {
        Foring_Text = boot::ConfigText::emptey();
        core::Logger::LogError("this id can not");
    }
    auto root = gameObject();
    SetText(Below<engine::Text>(root, "gotnothing_panel/weijiesuo_text"), (*Foring_Text)[20]);
    SetText(Below<engine::Text>(root, "gotweapon_panel/addattack_text"), (*Foring_Text)[21]);
    nothing_plane = Node(root, "gotnothing_panel");
    weapon_plane = Node(root, "gotweapon_panel");
    Weapon_icon = Below<engine::RectTransform>(root, "gotweapon_panel/weapon_icon");
    Weaponname = Below<engine::Text>(root, "gotweapon_panel/info/Text");
    attacknum = Below<engine::Text>(root, "gotweapon_panel/addattack_number");
    elementnum = Below<engine::Text>(root, "gotweapon_panel/addelementattack_number");
    WeaponLevel = Below<engine::Text>(root, "gotweapon_panel/weaponlevel/Text");
    Btn = root ? root->GetComponent<engine::Button>() : nullptr;
    m_id = Below<engine::Text>(root, "ID");
    EleType = Below<engine::Text>(root, "gotweapon_panel/addelementattack_text");
    Hight_back = Node(root, "checkon_background");
    Gary = Node(root, "Gary");
    // This order maps sub-types to icons and does not follow the node names: sub-type 3 shows
    // fist4, sub-type 4 shows fist2. A missing node is still pushed as null, to keep the later
    // positions.
    for (const char* path :
         {"gotweapon_panel/info/type/fist", "gotweapon_panel/info/type/fist1", "gotweapon_panel/info/type/fist4",
          "gotweapon_panel/info/type/fist2", "gotweapon_panel/info/type/fist3"})
        IConType.push_back(Node(root, path));
}

void WeaponBaseInfo::Click(std::function<void(const std::shared_ptr<engine::GameObject>&)> btnclick) {
    Get();
    objlick = std::move(btnclick);
}

// Type 1 reads entry 24 and type 5 entry 28; entry 23 is the suffix SetInfo puts after the level.
std::string WeaponBaseInfo::Show(int32_t type) const {
    if (type < 1 || type > 5 || !Foring_Text) return {};
    return (*Foring_Text)[23 + type];
}

void WeaponBaseInfo::ListenClick() {
    if (!Btn) return;
    // SetInfo and Have both come here, so the old listener goes first; otherwise one tap would run
    // ObjClick several times.
    Btn->onClick.RemoveListener(this, "ObjClick");
    Btn->onClick.AddListener([this] { ObjClick(); }, this, "ObjClick");
}

void WeaponBaseInfo::SetInfo(const PropItemInfo& Info, const std::string& weaponAttack, const std::string& eleAttck,
                             const std::string& weaLevel, bool use) {
    const auto attribute = boot::ConfigManager::Get<action::WeaponAttribute>(Info.ID);
    SetText(EleType, Show(attribute ? attribute->elementType : 0));
    for (const auto& icon : IConType) SetShown(icon, false);
    if (Info.subType >= 1 && Info.subType <= static_cast<int32_t>(IConType.size()))
        SetShown(IConType[static_cast<std::size_t>(Info.subType - 1)], true);
    SetText(m_id, std::to_string(Info.ID));

    const auto record = boot::ConfigManager::Get<PropItemInfo>(Info.ID);
    // Without a mesh the fill ends here: element name, type icon and id are already written, while
    // the weapon name, numbers, highlight and click listener keep their earlier state.
    if (!record || !record->mesh || record->mesh->empty()) {
        core::Logger::LogError("can not find mesh name {0}", Info.ID);
        return;
    }
    if (Weapon_icon) {
        // The image may arrive after the card is gone; the weak pointer lets the callback notice
        // that without keeping the icon alive.
        std::weak_ptr<engine::RectTransform> icon = Weapon_icon;
        ui::UIDynamicImage::LoadImage(Weapon_icon->gameObject(), record->mesh->front(),
                                      [icon](const std::shared_ptr<ui::UIDynamicImage>&,
                                             const ui::UIDynamicImage::Texture& texture) {
                                          auto i = icon.lock();
                                          if (texture && i) i->gameObject()->SetActive(true);
                                      });
    }
    SetText(Weaponname, record->itemName);
    SetText(attacknum, weaponAttack);
    SetText(elementnum, eleAttck);
    SetText(WeaponLevel, weaLevel + (Foring_Text ? (*Foring_Text)[23] : std::string()));
    SetShown(Hight_back, use);
    SetShown(Gary, !use);
    ListenClick();
}

void WeaponBaseInfo::Have(bool have, int32_t idid) {
    SetText(m_id, std::to_string(idid));
    SetShown(nothing_plane, !have);
    SetShown(weapon_plane, have);
    ListenClick();
}

// The callback runs first, so if it refills this card through SetInfo with `use` false, the
// highlight set afterwards still wins. Without a callback a tap changes nothing.
void WeaponBaseInfo::ObjClick() {
    if (!objlick) return;
    objlick(gameObject());
    SetShown(Hight_back, true);
    SetShown(Gary, false);
}

// Switches the face alone; unlike Have it leaves the id text and the click listener as they are.
void WeaponBaseInfo::ClockOpen() {
    SetShown(nothing_plane, false);
    SetShown(weapon_plane, true);
}

void WeaponBaseInfo::Clock() {
    SetShown(nothing_plane, true);
    SetShown(weapon_plane, false);
}

}  // namespace items
