#include "features/player/Module_Player.h"

#include "boot/config/ConfigManager.h"
#include "core/EventDispatcher.h"
#include "core/text/Format.h"
#include "features/growth/SkillInfo.h"
#include "features/items/PropItemInfo.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Records.h"

namespace player {

Module_Player::Module_Player() : m_roleInfo(net::PacketObject::Create<net::PRoleInfo>()) {}

std::vector<core::PacketHandlerInfo> Module_Player::PacketHandlers() {
    using P = Module_Player;
    using core::PacketHandlerTable;
    return {PacketHandlerTable::Handle("_Packet_999", static_cast<void (P::*)(net::ScRoleInfo&)>(&P::_Packet_999)),
            PacketHandlerTable::Handle("_Packet_999", static_cast<void (P::*)(net::ScSkillInfo&)>(&P::_Packet_999)),
            PacketHandlerTable::Handle("_Packet_999", static_cast<void (P::*)(net::ScSkillAddPoint&)>(&P::_Packet_999)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (P::*)(net::ScRoleMoneyInfo&)>(&P::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (P::*)(net::ScRoleNameUpdate&)>(&P::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (P::*)(net::ScRoleAvatarChange&)>(&P::_Packet))};
}

uint64_t Module_Player::id_() const { return m_roleInfo->roleId; }
int32_t Module_Player::level() const { return m_roleInfo->level; }
std::string Module_Player::name_() const { return m_roleInfo->roleName; }
int32_t Module_Player::avatarBox() const { return m_roleInfo->headBox; }

std::string Module_Player::GetClassAvatarName(int32_t proto) {
    return util::FormatFunctions::Format("avatar_class_{0}", proto);
}

uint32_t Module_Player::GetMoneyCount(items::CurrencySubType type) const {
    using C = items::CurrencySubType;
    switch (type) {
        case C::Gold: return m_coinCount;
        case C::Diamond: return m_gemCount;
        case C::Emblem: return propCount(3);
        case C::RiskBi: return propCount(4);
        case C::PetSummonStone: return m_petSummonStone;
        case C::HeartSoul: return m_heartSoul;
        case C::WishCoin: return m_wishCoinCount;
        case C::FriendPoint: return m_friendPoint;
        default: return 0;
    }
}

uint32_t Module_Player::GetCount(int32_t itemId) const {
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemId);
    if (!item) return 0;
    if (item->itemType != items::PropType::Currency) return propCount(itemId);
    switch (item->subType) {
        case 1: return m_roleInfo->coin;
        case 2: return m_roleInfo->diamond;
        case 3: return propCount(3);
        case 4: return propCount(4);
        case 5: return m_petSummonStone;
        case 6: return m_heartSoul;
        case 7: return m_wishCoinCount;
        case 8: return m_friendPoint;
        default: return 0;
    }
}

double Module_Player::GetSkillDamageAddtion(int32_t skillId) const {
    for (const auto& s : m_skills)
        if (s && s->skillId == skillId) return static_cast<double>(s->addition) * 0.0001;
    return 0.0;
}

void Module_Player::_Packet_999(net::ScSkillInfo& p) {
    m_skills.clear();
    for (const auto& s : p.skills)
        if (s) m_skills.push_back(s->Clone());
}

// A known skill takes the new level; an unknown one is added when it is a skill of the skill table (the list the
// battles read must not miss a skill just learned).
void Module_Player::_Packet_999(net::ScSkillAddPoint& p) {
    if (p.result != 0) return;
    for (const auto& s : m_skills)
        if (s && s->skillId == p.skillId) {
            s->level = p.curLv;
            return;
        }
    if (!boot::ConfigManager::Get<growth::SkillInfo>(p.skillId)) return;
    auto s = net::PacketObject::Create<net::PSkill>();
    s->skillId = p.skillId;
    s->level = p.curLv;
    m_skills.push_back(s);
}

void Module_Player::ChangeAvatar(const std::string& avatar) {
    const std::string old = m_avatar;
    m_avatar = avatar;
    if (old == m_avatar) return;
    DispatchModuleEvent(EventPlayerAvatarChanged, old, m_roleInfo->roleName);
    DispatchEvent(EventPlayerAvatarChanged, nullptr, true);
}

void Module_Player::_Packet_999(net::ScRoleInfo& p) {
    if (!p.role) return;
    m_roleInfo = p.role->Clone();
    const auto& r = *m_roleInfo;
    m_proto = r.roleProto;
    m_gender = r.gender;
    m_coinCount = r.coin;
    m_gemCount = r.diamond;
    m_wishCoinCount = r.wishCoin;
    m_petSummonStone = r.summonStone;
    m_heartSoul = r.mind;
    m_friendPoint = r.friendShipPoint;
    m_classAvatar = GetClassAvatarName(m_proto);
    ChangeAvatar(r.avatar);
}

void Module_Player::_Packet(net::ScRoleMoneyInfo& p) {
    using C = items::CurrencySubType;
    auto& r = *m_roleInfo;
    const auto type = static_cast<C>(p.type);
    int64_t old = 0;
    auto set = [&](uint32_t& record, uint32_t* field) {
        old = record;
        record = p.num;
        if (field) *field = p.num;
    };
    switch (type) {
        case C::Gold: set(r.coin, &m_coinCount); break;
        case C::Diamond: set(r.diamond, &m_gemCount); break;
        case C::PetSummonStone: set(r.summonStone, &m_petSummonStone); break;
        case C::HeartSoul: set(r.mind, &m_heartSoul); break;
        case C::WishCoin: set(r.wishCoin, &m_wishCoinCount); break;
        case C::FriendPoint: set(r.friendShipPoint, &m_friendPoint); break;
        default: break;
    }
    DispatchModuleEvent(EventPlayerCurrencyChanged, type, static_cast<int32_t>(static_cast<int64_t>(p.num) - old));
}

void Module_Player::_Packet(net::ScRoleNameUpdate& p) {
    if (p.result != 0) return;
    const std::string old = m_roleInfo->roleName;
    m_roleInfo->roleName = p.newName;
    DispatchModuleEvent(EventPlayerNameChanged, old, p.newName);
}

void Module_Player::_Packet(net::ScRoleAvatarChange& p) { ChangeAvatar(p.avatar); }

void Module_Player::PoolReset() {
    m_roleInfo = net::PacketObject::Create<net::PRoleInfo>();
    m_proto = m_gender = 0;
    m_avatar.clear();
    m_classAvatar.clear();
    m_skills.clear();
    m_coinCount = m_gemCount = m_wishCoinCount = m_petSummonStone = m_heartSoul = m_friendPoint = 0;
    ModuleOf::PoolReset();
}

}  // namespace player
