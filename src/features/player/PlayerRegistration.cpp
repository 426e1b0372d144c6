#include "features/player/PlayerRegistration.h"

#include <any>
#include <optional>

#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/MonsterCreature.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ModuleEvent.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Global.h"
#include "features/items/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/PlayerAvatars.h"
#include "features/player/Window_System.h"
#include "net/messages/Records.h"
#include "settings/UISoundEffect.h"
#include "stage/levels/Level_PVE.h"
#include "ui/AtlasHelper.h"
#include "ui/window/Window.h"

namespace player {

namespace {

// What the UI and the settings ask of the role, the profile module and the global module.
void BindPlayerServices() {
    using Services = player::Window_System::Services;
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
        go->GetOrAddComponent<HeadBoxItme>()->RefreshHeadBoxItem(boot::ConfigManager::Get<items::PropItemInfo>(id));
    });
    Services::setItemIcon.Set([](const std::shared_ptr<engine::GameObject>& target, int32_t itemId) {
        boot::AtlasHelper::SetItemIcon(target, boot::ConfigManager::Get<items::PropItemInfo>(itemId));
    });
    Services::toast.Set([](const std::string& text) { global::Module_Global::ShowMessage(text); });
    // The profile module's answers reach the system window while it is open.
    static const int tag = 0;
    const auto forward = core::Handler::BindEvent<core::ModuleEventOf<Module_Set>>(&tag, &tag, [](core::ModuleEventOf<Module_Set>& e) {
        auto w = ui::Window::GetOpenedWindow<player::Window_System>();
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

// A fighter's record until character growth builds the real one: a copy of its class record without buffs and
// skills, so every client of a room builds the same fighters from the same records.
std::shared_ptr<combat::CreatureInfo> ClassRecordOf(int32_t proto, uint64_t roleId) {
    const auto row = boot::ConfigManager::Get<combat::CreatureInfo>(proto);
    if (!row) {
        core::Logger::LogError("Module_Player: no creature record for class {0} of role {1}", proto, roleId);
        return nullptr;
    }
    auto info = std::make_shared<combat::CreatureInfo>(*row);
    info->buffs.reset();
    info->skills.reset();
    return info;
}

// What a fight reads of the roles: the own role's level for the stages that correct monster levels, its creature,
// its name and class; the creatures of a room's players and a team's members.
void BindFightingRoles() {
    combat::MonsterCreature::playerLevel.Set([] {
        auto p = Module_Player::instance();
        return p ? p->level() : 1;  // 1 before the player module is up
    });
    // The own character takes the role's class; the class record's values and weapon stand.
    combat::Creature::playerCreatureInfo.Set([](int32_t configID, bool, bool) {
        auto p = Module_Player::instance();
        const int32_t id = configID == -1 ? (p ? p->proto() : 0) : configID;
        return ClassRecordOf(id, p ? p->id_() : 0);
    });
    combat::BattleLevelServices::playerName.Set([] {
        auto p = Module_Player::instance();
        return p && p->roleInfo() ? p->name_() : std::string();
    });
    combat::BattleLevelServices::playerProto.Set([] {
        auto p = Module_Player::instance();
        return p ? p->proto() : 0;
    });
    stage::PveLevelServices::playerProto.Set([]() -> std::optional<int32_t> {
        auto p = Module_Player::instance();
        return p && p->proto() > 0 ? std::optional<int32_t>(p->proto()) : std::nullopt;
    });
    using combat::BattleLevelServices;
    BattleLevelServices::matchPlayerInfo.Set([](const net::PMatchInfo& m) { return ClassRecordOf(m.roleProto, m.roleId); });
    BattleLevelServices::teamMemberInfo.Set([](const net::PTeamMemberInfo& m) { return ClassRecordOf(m.roleProto, m.roleId); });
}

}  // namespace

void RegisterPlayer() {
    core::Game::RegisterModule<Module_Player>("module_player");
    core::Game::RegisterModule<Module_Set>("module_set");
    engine::ComponentRegistry::RegisterOnce<PlayerAvatar>([](PlayerAvatar& a, engine::TemplateFields& f) {
        bool native = false;
        if (f.Read("m_useNativeSize", native)) a.useNativeSize(native);
    });
    engine::ComponentRegistry::RegisterOnce<PlayerHeadAvatarBox>({});
    engine::ComponentRegistry::RegisterOnce<HeadBoxItme>({});
    ui::RegisterWindow<Window_System>(Window_System::kName);
    BindPlayerServices();
    BindFightingRoles();
}

void ResetPlayer() {}

}  // namespace player
