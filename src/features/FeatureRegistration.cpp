#include "features/FeatureRegistration.h"

#include <optional>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "features/chase/TaskInfo.h"
#include "features/forging/EquipDisplayAnimInfo.h"
#include "features/forging/EvolveEquipInfo.h"
#include "features/forging/IntentifyEquipInfo.h"
#include "features/forms/Forms.h"
#include "features/global/Module_Global.h"
#include "features/growth/AwakeInfo.h"
#include "features/guide/GuideInfo.h"
#include "features/guide/StoryInfo.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/items/ItemAttachAttr.h"
#include "features/items/ItemCells.h"
#include "features/items/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/items/UIModel.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/login/SensitiveKeywordInfo.h"
#include "features/npc/NpcActionInfo.h"
#include "features/npc/NpcInfo.h"
#include "features/npc/TaskConfig.h"
#include "features/pet/PetAssets.h"
#include "features/pet/PetConfigs.h"
#include "features/pet/PetUpGradeInfo.h"
#include "features/welfare/CooperationTask.h"
#include "net/Session.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"

namespace features {

void RegisterFeatures() {
    using boot::ConfigManager;
    core::Game::RegisterModule<global::Module_Global>("module_global");

    ConfigManager::RegisterTable<items::PropItemInfos>();
    engine::ComponentRegistry::RegisterOnce<items::UIModel>({});
    ConfigManager::RegisterTable<forging::IntentifyEquipInfos>();
    ConfigManager::RegisterTable<forging::EvolveEquipInfos>();
    ConfigManager::RegisterTable<forging::EquipDisplayAnimInfos>();
    ConfigManager::RegisterTable<forging::SuitInfos>();
    ConfigManager::RegisterTable<forging::SoulInfos>();
    ConfigManager::RegisterTable<forging::SoulCosts>();
    ConfigManager::RegisterTable<growth::AwakeInfos>();
    ConfigManager::RegisterTable<chase::TaskInfos>();
    ConfigManager::RegisterTable<welfare::CooperationTasks>();
    ConfigManager::RegisterTable<npc::NpcInfos>();
    ConfigManager::RegisterTable<npc::NpcActionInfos>();
    ConfigManager::RegisterTable<npc::TaskConfigs>();
    ConfigManager::RegisterTable<pet::PetAttributeInfos>();
    ConfigManager::RegisterTable<pet::PetSkills>();
    ConfigManager::RegisterTable<pet::PetUpGradeInfos>();
    ConfigManager::RegisterTable<guide::GuideInfos>();
    ConfigManager::RegisterTable<guide::StoryInfos>();
    ConfigManager::RegisterTable<guide::DialogueAnswersConfigs>();
    ConfigManager::RegisterTable<labyrinth::LabyrinthInfos>();
    ConfigManager::RegisterTable<login::SensitiveKeywordInfos>();

    login::SensitiveKeywordInfo::BindWordSource();
    util::ItemIconSource::BindAtlases();
    net::Session::showMessageNextFrame.Set(&global::Module_Global::ShowMessageNextFrame);
    settings::Window_Settings::Services::showMessage.Set([](int32_t text, int32_t index) { global::Module_Global::ShowMessageNextFrame(text, index, -1.0f); });
    configxml::forms::RegisterEquipForms();
    configxml::forms::RegisterStoryForms();
    configxml::forms::RegisterGuideForms();
    configxml::forms::RegisterTaskForms();
    // The strengthening row of (slot type, level), found in the table as the item shortcuts ask.
    util::IntentifyEquipLookup::exp.Set([](items::EquipType type, int32_t level) -> std::optional<int32_t> {
        auto row = ConfigManager::Find<forging::IntentifyEquipInfo>(
            [&](const forging::IntentifyEquipInfo& r) { return r.type == type && r.level == level; });
        return row ? std::optional<int32_t>(row->exp) : std::nullopt;
    });
    items::ItemAttachAttr::isPercentAttribute.Set([](uint16_t id) { return boot::GeneralConfigInfo::IsPercentAttribute(id); });
    // What a stage asks of the item records: the labyrinth trap, and every item type for the GM panel's reward.
    stage::Module_PVE::isTrapProp.Set([](int32_t id) {
        const auto item = ConfigManager::Get<items::PropItemInfo>(id);
        return item && item->itemType == items::PropType::LabyrinthProp &&
               item->subType == static_cast<int32_t>(items::LabyrinthPropSubType::TrapProp);
    });
    stage::PveLevelServices::npcMonsterId.Set([](int32_t npcId) -> std::optional<int32_t> {
        const auto npc = ConfigManager::Get<npc::NpcInfo>(npcId);
        return npc ? std::optional<int32_t>(npc->monsterId) : std::nullopt;
    });
    stage::Module_PVE::allItemTypeIds.Set([] {
        std::vector<int32_t> ids;
        ConfigManager::Foreach<items::PropItemInfo>([&](const items::PropItemInfo& item) {
            ids.push_back(item.ID);
            return true;
        });
        return ids;
    });
    pet::PetAssets::Register();
}

void ResetFeatures() {
    items::PropItemInfo::ClearCache();
    items::ItemAttachAttr::isPercentAttribute.Reset();
    util::IntentifyEquipLookup::exp.Reset();
    util::ItemIconSource::setItemIcon.Reset();
    util::ItemIconSource::setPetIcon.Reset();
    pet::PetAssets::Reset();
    login::SensitiveKeywordInfo::defaultConfig() = login::SensitiveKeywordInfo::BuiltIn();
}

}  // namespace features
