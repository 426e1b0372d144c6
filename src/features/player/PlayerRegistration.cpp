#include "features/player/PlayerRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/PlayerAvatars.h"
#include "features/player/Window_System.h"
#include "net/messages/Records.h"
#include "settings/UISoundEffect.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace player {

namespace {

// What the UI sounds ask of the role.
void BindRoleSound() {
    settings::UISoundEffect::playerClass.Set([]() -> std::optional<int32_t> {
        auto p = Module_Player::instance();
        return p ? std::optional<int32_t>(p->proto()) : std::nullopt;
    });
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
    combat::Creature::playerCreatureInfo.Set([](int32_t configID, bool, bool skills) {
        auto p = Module_Player::instance();
        const int32_t id = configID == -1 ? (p ? p->proto() : 0) : configID;
        auto info = ClassRecordOf(id, p ? p->id_() : 0);
        // The role's skills (the awakening points among them) pick the state variants of the fight.
        if (info && skills && p && !p->skills().empty()) {
            info->skills.emplace();
            for (const auto& s : p->skills()) info->skills->push_back(s->Clone());
        }
        return info;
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
    BattleLevelServices::matchPlayerInfo.Set(
        [](const net::PMatchInfo& m) { return ClassRecordOf(m.roleProto, m.roleId); });
    BattleLevelServices::teamMemberInfo.Set(
        [](const net::PTeamMemberInfo& m) { return ClassRecordOf(m.roleProto, m.roleId); });
}

}  // namespace

void RegisterPlayer() {
    core::Game::RegisterModule<Module_Player>("module_player");
    core::Game::RegisterModule<Module_Set>("module_set");
    engine::ComponentRegistry::RegisterOnce<PlayerAvatar>();
    engine::ComponentRegistry::RegisterOnce<PlayerHeadAvatarBox>({});
    engine::ComponentRegistry::RegisterOnce<HeadBoxItme>({});
    ui::RegisterWindow<Window_System>(Window_System::kName);
    BindRoleSound();
    BindFightingRoles();
}

void ResetPlayer() {}

}  // namespace player
