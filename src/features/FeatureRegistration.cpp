#include "features/FeatureRegistration.h"

#include <any>
#include <optional>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/ModuleEvent.h"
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
#include "combat/view/dress/CharacterEquip.h"
#include "features/items/RecordShortcuts.h"
#include "features/items/UIModel.h"
#include "features/items/ItemBinders.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/PlayerAvatars.h"
#include "settings/UISoundEffect.h"
#include "settings/Window_System.h"
#include "ui/AtlasHelper.h"
#include "ui/tween/Delaypaomadeng.h"
#include "ui/window/Window.h"
#include "features/login/LoginRegistration.h"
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

namespace {

// What the UI and the settings ask of the role, the profile module and the global module.
void BindPlayerServices() {
    using player::Module_Player;
    using player::Module_Set;
    using Services = settings::Window_System::Services;
    ui::Delaypaomadeng::delayNext.Set(&global::Module_Global::Delay_next);
    ui::Delaypaomadeng::closeNotice.Set(&global::Module_Global::Closenotice);
    settings::UISoundEffect::playerClass.Set([]() -> std::optional<int32_t> {
        auto p = Module_Player::instance();
        return p ? std::optional<int32_t>(p->proto()) : std::nullopt;
    });

    Services::roleName.Set([] {
        auto p = Module_Player::instance();
        return p ? p->name_() : std::string();
    });
    Services::roleLevel.Set([] {
        auto p = Module_Player::instance();
        return p ? p->level() : 0;
    });
    Services::roleId.Set([] {
        auto p = Module_Player::instance();
        return p ? p->id_() : uint64_t{0};
    });
    Services::introduction.Set([] {
        auto p = Module_Player::instance();
        return p ? p->roleInfo()->sign : std::string();
    });
    Services::setIntroduction.Set([](const std::string& text) {
        if (auto p = Module_Player::instance()) p->roleInfo()->sign = text;
    });
    Services::diamonds.Set([] {
        auto p = Module_Player::instance();
        return p ? p->roleInfo()->diamond : 0u;
    });
    Services::coins.Set([] {
        auto p = Module_Player::instance();
        return p ? p->roleInfo()->coin : 0u;
    });
    Services::headBox.Set([] {
        auto p = Module_Player::instance();
        return p ? p->avatarBox() : 0;
    });
    Services::changedName.Set([] {
        auto s = Module_Set::instance();
        return s && s->changedname;
    });
    Services::accountBound.Set([] {
        auto s = Module_Set::instance();
        return s && s->account_IS;
    });
    Services::openChangeName.Set([] {
        auto s = Module_Set::instance();
        return s && s->openChangeName;
    });
    Services::setOpenChangeName.Set([](bool v) {
        if (auto s = Module_Set::instance()) s->openChangeName = v;
    });
    Services::renamePrice.Set([]() -> std::optional<Services::Price> {
        auto s = Module_Set::instance();
        if (!s || !s->spend_num) return std::nullopt;
        return Services::Price{s->spend_num->itemTypeId, s->spend_num->price};
    });
    Services::changeName.Set([](const std::string& name) {
        if (auto s = Module_Set::instance()) s->Change_Name(name);
    });
    Services::changeIntroud.Set([](const std::string& text) {
        if (auto s = Module_Set::instance()) s->Change_Introud(text);
    });
    Services::getReward.Set([](const std::string& code) {
        if (auto s = Module_Set::instance()) s->GetReward(code);
    });
    Services::collectHeadFrames.Set([] {
        std::vector<int32_t> ids;
        if (auto s = Module_Set::instance()) {
            s->GetAllHead();
            for (const auto& item : s->AllheadItems()) ids.push_back(item->ID);
        }
        return ids;
    });
    Services::selectedFrame.Set([] {
        auto s = Module_Set::instance();
        return s ? int32_t{s->SelectBoxID} : 0;
    });
    Services::setSelectedFrame.Set([](int16_t id) {
        if (auto s = Module_Set::instance()) s->SelectBoxID = id;
    });
    Services::changeHeadFrame.Set([] {
        if (auto s = Module_Set::instance()) s->Change_HeadKuang();
    });
    Services::refreshHeadCell.Set([](const std::shared_ptr<engine::RectTransform>& cell, int32_t id) {
        auto go = cell ? cell->gameObject() : nullptr;
        if (!go) return;
        go->GetOrAddComponent<player::HeadBoxItme>()->RefreshHeadBoxItem(boot::ConfigManager::Get<items::PropItemInfo>(id));
    });
    Services::setItemIcon.Set([](const std::shared_ptr<engine::GameObject>& target, int32_t itemId) {
        boot::AtlasHelper::SetItemIcon(target, boot::ConfigManager::Get<items::PropItemInfo>(itemId));
    });
    Services::toast.Set([](const std::string& text) { global::Module_Global::ShowMessage(text); });
    // The profile module's answers reach the system window while it is open.
    static const int tag = 0;
    const auto forward = core::Handler::BindEvent<core::ModuleEventOf<Module_Set>>(&tag, &tag, [](core::ModuleEventOf<Module_Set>& e) {
        auto w = ui::Window::GetOpenedWindow<settings::Window_System>();
        if (!w) return;
        const auto number = [](const std::any& a) {
            if (const auto* v = std::any_cast<int8_t>(&a)) return int32_t{*v};
            if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
            return int32_t{0};
        };
        const std::string& name = e.moduleEvent;
        if (name == Module_Set::EventHeadChange) w->OnHeadChange();
        else if (name == Module_Set::EventIntroudChange) w->OnIntroudChange(number(e.param1));
        else if (name == Module_Set::EventBangAward) w->OnBangAward(number(e.param2));
        else if (name == Module_Set::EventBindAccount) w->OnBindAccount(number(e.param1));
        else if (name == Module_Set::EventNameChange) {
            const auto* text = std::any_cast<std::string>(&e.param1);
            w->OnNameChange(text ? *text : std::string(), number(e.param2));
        }
    });
    core::EventManager::RemoveModuleListener(forward);
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, forward);
}

}  // namespace

void RegisterFeatures() {
    using boot::ConfigManager;
    core::Game::RegisterModule<global::Module_Global>("module_global");
    core::Game::RegisterModule<player::Module_Player>("module_player");
    core::Game::RegisterModule<player::Module_Set>("module_set");
    core::Game::RegisterModule<pet::Module_Pet>("module_pet");
    engine::ComponentRegistry::RegisterOnce<items::MatrialBehavior>({});
    engine::ComponentRegistry::RegisterOnce<items::TargetMatrialBehaviour>({});
    engine::ComponentRegistry::RegisterOnce<items::WeaponBaseInfo>({});
    engine::ComponentRegistry::RegisterOnce<player::PlayerAvatar>([](player::PlayerAvatar& a, engine::TemplateFields& f) {
        bool native = false;
        if (f.Read("m_useNativeSize", native)) a.useNativeSize(native);
    });
    engine::ComponentRegistry::RegisterOnce<player::PlayerHeadAvatarBox>({});
    engine::ComponentRegistry::RegisterOnce<player::HeadBoxItme>({});
    BindPlayerServices();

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
    configxml::forms::RegisterPetForms();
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
    // Dressing reads the item records as plain values; the record itself stays their identity.
    view::CharacterEquip::itemRecord.Set([](int32_t id) -> view::DressItemPtr {
        const auto item = ConfigManager::Get<items::PropItemInfo>(id);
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
    pet::PetAssets::Register();
    login::RegisterLogin();
}

void ResetFeatures() {
    login::ResetLogin();
    items::PropItemInfo::ClearCache();
    login::SensitiveKeywordInfo::defaultConfig() = login::SensitiveKeywordInfo::BuiltIn();
}

}  // namespace features
