// The creature records of players: a member-wise copy of the class record with the role's attributes, weapons,
// energy, buffs and skills laid over it.
#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "core/Logger.h"
#include "features/items/Module_Equip.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"

namespace player {

namespace {

using combat::CreatureInfo;
using Skills = std::vector<std::shared_ptr<net::PSkill>>;

// A copy of the class record; arrays and records are shared with it until the builder replaces them.
std::shared_ptr<CreatureInfo> CopyOfClass(int32_t proto, const char* failure) {
    const auto row = boot::ConfigManager::Get<CreatureInfo>(proto);
    if (!row) {
        core::Logger::LogError(failure, proto);
        return nullptr;
    }
    return std::make_shared<CreatureInfo>(*row);
}

std::optional<Skills> SkillsOf(const Skills& from, bool playerSkill) {
    if (!playerSkill || from.empty()) return std::nullopt;
    Skills copy;
    for (const auto& s : from)
        if (s) copy.push_back(s->Clone());
    return copy;
}

// The worn weapons of a fashion record: the weapon entries of its main weapon and gun items.
void TakeWeapons(CreatureInfo& info, const std::shared_ptr<net::PFashion>& fashion) {
    const int32_t weaponItem = fashion ? fashion->weapon : 0, gunItem = fashion ? fashion->gun : 0;
    const auto weapon = action::WeaponInfo::GetWeapon(0, weaponItem);
    const auto offWeapon = action::WeaponInfo::GetWeapon(0, gunItem);
    if (weapon->isEmpty)
        core::Logger::LogError("Creature::BuildPlayerInfo: MatchInfo has invalid weapon item:<b>[{0}]</b>", weaponItem);
    if (offWeapon->isEmpty)
        core::Logger::LogError("Creature::BuildPlayerInfo: MatchInfo has invalid off weapon item:<b>[{0}]</b>",
                               gunItem);
    info.weaponID = weapon->weaponID;
    info.offWeaponID = offWeapon->weaponID;
    info.weaponItemID = weaponItem;
    info.offWeaponItemID = gunItem;
}

// A room player's or a team member's battle data.
template <class Source>
std::shared_ptr<CreatureInfo> FromBattleData(const Source& s, bool playerBuff, bool playerSkill, const char* failure) {
    auto info = CopyOfClass(s.roleProto, failure);
    if (!info) return nullptr;
    util::RecordMethods::ToCreatureInfo(s.attrInfo, info);
    TakeWeapons(*info, s.fashion);
    info->elementType = s.elementType;
    info->bulletCount = s.bulletCount;
    info->energy = s.energy;
    info->maxEnergy = s.maxEnergy;
    info->awakeDuration = s.awakeDuration;
    info->awakeChangeAttr = s.awakeChangeAttr;
    info->buffs = playerBuff ? std::optional<std::vector<int32_t>>(s.buffs) : std::nullopt;
    info->skills = SkillsOf(s.skills, playerSkill);
    return info;
}

}  // namespace

std::shared_ptr<CreatureInfo> Module_Player::BuildPlayerInfo(int32_t configID, bool playerBuff,
                                                             bool playerSkill) const {
    const int32_t id = configID < 0 ? m_proto : configID;
    auto info = CopyOfClass(id,
                            "Module_Player::BuildPlayerInfo: Build CreatureInfo failed, could not find template "
                            "config: {0}");
    if (!info) return nullptr;
    auto attribute = Module_Attribute::instance();
    if (attribute) {
        util::RecordMethods::ToCreatureInfo(attribute->attrInfo(), info);
        info->awakeChangeAttr = attribute->awakeChangeAttr();
    }
    info->elementType = m_elementType;
    if (auto bag = items::Module_Equip::instance()) {
        info->weaponID = bag->weaponID();
        info->offWeaponID = bag->offWeaponID();
        info->weaponItemID = bag->weaponItemID();
        info->offWeaponItemID = bag->offWeaponItemID();
    }
    info->bulletCount = m_bulletCount;
    info->energy = m_energy;
    info->maxEnergy = m_maxEnergy;
    info->awakeDuration = m_awakeDuration;
    info->buffs = playerBuff ? std::optional<std::vector<int32_t>>(m_buffs) : std::nullopt;
    info->skills = SkillsOf(m_skills, playerSkill);
    return info;
}

std::shared_ptr<CreatureInfo> Module_Player::BuildPlayerInfo(const net::PMatchInfo& matchInfo, bool playerBuff,
                                                             bool playerSkill) {
    return FromBattleData(matchInfo, playerBuff, playerSkill,
                          "Module_Player::BuildPlayerInfo: Build CreatureInfo from PMatchInfo failed, could not find "
                          "proto template config: {0}");
}

std::shared_ptr<CreatureInfo> Module_Player::BuildPlayerInfo(const net::PTeamMemberInfo& memberInfo, bool playerBuff,
                                                             bool playerSkill) {
    return FromBattleData(memberInfo, playerBuff, playerSkill,
                          "Module_Player::BuildPlayerInfo: Build CreatureInfo from PTeamMemberInfo failed, could not "
                          "find proto template config: {0}");
}

std::shared_ptr<CreatureInfo> Module_Player::BuildPlayerInfo(const net::PMatchProcessInfo& matchInfo, bool, bool) {
    auto info = CopyOfClass(matchInfo.roleProto,
                            "Module_Player::BuildPlayerInfo: Build CreatureInfo from PMatchProcessInfo failed, could "
                            "not find proto template config: {0}");
    if (!info) return nullptr;
    TakeWeapons(*info, matchInfo.fashion);
    info->buffs.reset();
    return info;
}

}  // namespace player
