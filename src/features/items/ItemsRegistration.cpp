#include "features/items/ItemsRegistration.h"

#include <optional>
#include <vector>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/Level_Battle.h"
#include "combat/levels/Level_Test.h"
#include "core/Game.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/dress/CharacterEquip.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemAttachAttr.h"
#include "features/items/ItemBinders.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemConfigs.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/items/UIModel.h"
#include "features/items/AwardGetSucced.h"
#include "features/items/ExpTipItem.h"
#include "features/items/MesTip.h"
#include "features/items/RewardShow.h"
#include "features/items/Window_Cangku.h"
#include "features/items/Window_ItemTip.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"

namespace items {

void RegisterItems() {
    using boot::ConfigManager;
    global::Module_Announcement::Services::bagItemTab.Set([] {
        if (auto ware = Module_Cangku::instance()) ware->chickType = WareType::Prop;
    });
    engine::ComponentRegistry::RegisterOnce<MatrialBehavior>({});
    engine::ComponentRegistry::RegisterOnce<TargetMatrialBehaviour>({});
    engine::ComponentRegistry::RegisterOnce<WeaponBaseInfo>({});
    core::Game::RegisterModule<Module_Equip>("module_equip");
    core::Game::RegisterModule<Module_Cangku>("module_cangku");
    ConfigManager::RegisterTable<PropItemInfos>();
    ConfigManager::RegisterTable<Compounds>();
    ConfigManager::RegisterTable<DropWindows>();
    ConfigManager::RegisterTable<TipInfos>();
    engine::ComponentRegistry::RegisterOnce<UIModel>({});
    engine::ComponentRegistry::RegisterOnce<ExpTipItem>({});
    engine::ComponentRegistry::RegisterOnce<AwardGetSucced>({});
    engine::ComponentRegistry::RegisterOnce<AwardTip>({});
    engine::ComponentRegistry::RegisterOnce<RewardShow>();
    engine::ComponentRegistry::RegisterOnce<MesTip>({});
    engine::ComponentRegistry::RegisterOnce<Bag>({});
    ui::RegisterWindow<Window_Cangku>(Window_Cangku::kName);
    ui::RegisterWindow<Window_ItemTip>(Window_ItemTip::kName);

    util::ItemIconSource::BindAtlases();
    ItemAttachAttr::isPercentAttribute.Set([](uint16_t id) { return boot::GeneralConfigInfo::IsPercentAttribute(id); });
    // What a stage asks of the item records: the labyrinth trap, and every item type for the GM panel's reward.
    stage::Module_PVE::isTrapProp.Set([](int32_t id) {
        const auto item = ConfigManager::Get<PropItemInfo>(id);
        return item && item->itemType == PropType::LabyrinthProp &&
               item->subType == static_cast<int32_t>(LabyrinthPropSubType::TrapProp);
    });
    stage::Module_PVE::allItemTypeIds.Set([] {
        std::vector<int32_t> ids;
        ConfigManager::Foreach<PropItemInfo>([&](const PropItemInfo& item) {
            ids.push_back(item.ID);
            return true;
        });
        return ids;
    });
    // Dressing reads the item records as plain values; the record itself stays their identity.
    view::CharacterEquip::itemRecord.Set([](int32_t id) -> view::DressItemPtr {
        const auto item = ConfigManager::Get<PropItemInfo>(id);
        if (!item) return nullptr;
        auto d = std::make_shared<view::DressItem>();
        d->source = item.get();
        d->ID = item->ID;
        d->itemType = static_cast<int32_t>(item->itemType);
        d->subType = item->subType;
        d->sex = item->sex;
        d->mesh = item->mesh.value_or(std::vector<std::string>{});
        return d;
    });
    // What a fighting role reads of the item records: a weapon item's move set, and the role's attributes.
    combat::RobotCreature::itemSubType.Set([](int32_t itemID) -> std::optional<int32_t> {
        auto item = PropItemInfo::Find(itemID);
        return item ? std::optional<int32_t>(item->subType) : std::nullopt;
    });
    combat::RobotCreature::applyRoleAttributes.Set([](const net::PRoleAttr& attrs, combat::CreatureInfo& info) {
        // Views of the caller's records: the shortcut writes through them and keeps neither.
        const std::shared_ptr<const net::PRoleAttr> a(std::shared_ptr<void>(), &attrs);
        const std::shared_ptr<combat::CreatureInfo> i(std::shared_ptr<void>(), &info);
        util::RecordMethods::ToCreatureInfo(a, i);
    });
    // The overlay's tip finds the bag's record of an item type.
    global::Module_Global::Services::firstBagItem.Set([](uint16_t itemTypeId) -> std::shared_ptr<net::PItem> {
        auto bag = Module_Equip::instance();
        return bag ? bag->GetPropFromBag(static_cast<int32_t>(itemTypeId)) : nullptr;
    });
    // The local player fights in the worn equipment, and the fight preloads its models.
    combat::BattleLevelServices::dressPlayer.Set([](combat::Creature& c) {
        if (auto equip = Module_Equip::instance())
            view::CharacterEquip::ChangeCloth(c, equip->currentDressClothes(), false);
    });
    combat::BattleAssets::dressAssets.Set([](combat::BattleAssets::List& assets) {
        auto equip = Module_Equip::instance();
        if (!equip) return;
        const auto models = view::CharacterEquip::GetEquipAssets(equip->currentDressClothes());
        assets.insert(assets.end(), models.begin(), models.end());
    });
    // The test level dresses its characters in random fashion.
    combat::Level_Test::randomEquipments.Set(&Module_Equip::SelectRandomEquipments);
    // The settings window names the fighter's weapon by its item record.
    settings::Window_Settings::Services::itemName.Set([](int32_t itemId) {
        auto item = PropItemInfo::Find(itemId);
        return item ? item->itemName : std::string();
    });
    // A rune tapped in the bag shows as the worn rune when it is worn, else as a bag rune.
    Window_Cangku::Services::showRuneTip.Set([](const PItemPtr& rune, bool equipped) {
        if (auto g = global::Module_Global::instance())
            g->ShowRuneTip(equipped ? nullptr : rune, equipped ? rune : nullptr, 0);
    });
}

void ResetItems() {
    PropItemInfo::ClearCache();
    Window_ItemTip::ResetPending();
}

}  // namespace items
