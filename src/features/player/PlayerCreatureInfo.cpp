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

constexpr const char* kOwnFailure =
    "Module_Player::BuildPlayerInfo: Build CreatureInfo failed, could not find template config: {0}";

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

// The worn weapons of a fashion record: the weapon entries of its main weapon and gun items. An item without an
// entry is logged and leaves that hand to the class record, so the fighter still has a move set.
void TakeWeapons(CreatureInfo& info, const std::shared_ptr<net::PFashion>& fashion) {
    const int32_t weaponItem = fashion ? fashion->weapon : 0, gunItem = fashion ? fashion->gun : 0;
    const auto weapon = action::WeaponInfo::GetWeapon(0, weaponItem);
    const auto offWeapon = action::WeaponInfo::GetWeapon(0, gunItem);
    if (weapon->isEmpty) {
        core::Logger::LogError("Creature::BuildPlayerInfo: MatchInfo has invalid weapon item:<b>[{0}]</b>", weaponItem);
    } else {
        info.weaponID = weapon->weaponID;
        info.weaponItemID = weaponItem;
    }
    if (offWeapon->isEmpty) {
        core::Logger::LogError("Creature::BuildPlayerInfo: MatchInfo has invalid off weapon item:<b>[{0}]</b>",
                               gunItem);
    } else {
        info.offWeaponID = offWeapon->weaponID;
        info.offWeaponItemID = gunItem;
    }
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
    auto info = CopyOfClass(configID < 0 ? m_proto : configID, kOwnFailure);
    if (!info) return nullptr;
    auto attribute = Module_Attribute::instance();
    if (attribute) {
        util::RecordMethods::ToCreatureInfo(attribute->attrInfo(), info);
        info->awakeChangeAttr = attribute->awakeChangeAttr();
    }
    info->elementType = m_elementType;
    // The worn weapons; a hand the bag has nothing in keeps the class record's, so the fighter has a move set.
    if (auto bag = items::Module_Equip::instance()) {
        if (bag->weapon()) {
            info->weaponID = bag->weaponID();
            info->weaponItemID = bag->weaponItemID();
        }
        if (bag->offWeapon()) {
            info->offWeaponID = bag->offWeaponID();
            info->offWeaponItemID = bag->offWeaponItemID();
        }
    }
    info->bulletCount = m_bulletCount;
    info->energy = m_energy;
    info->maxEnergy = m_maxEnergy;
    info->awakeDuration = m_awakeDuration;
    info->buffs = playerBuff ? std::optional<std::vector<int32_t>>(m_buffs) : std::nullopt;
    info->skills = SkillsOf(m_skills, playerSkill);
    return info;
}

std::shared_ptr<CreatureInfo> Module_Player::BuildInitialPlayerInfo(int32_t configID, bool playerBuff, bool) {
    auto info = CopyOfClass(configID < 0 ? 0 : configID, kOwnFailure);
    if (!info) return nullptr;
    info->bulletCount = kInitialBullets;
    info->energy = 0;
    info->maxEnergy = kInitialMaxEnergy;
    info->buffs = playerBuff ? std::optional<std::vector<int32_t>>(std::vector<int32_t>{}) : std::nullopt;
    info->skills.reset();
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
