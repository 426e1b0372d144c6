#pragma once
// The own role as the game server reports it: the role record, the class, the currencies and the class avatar.
// Other modules and windows read the role from here. The bag's item counts come from the bag module through
// `propCount`, which the items bind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/items/ItemTypes.h"

namespace net {
struct PRoleInfo;
struct ScRoleInfo;
struct ScRoleMoneyInfo;
struct ScRoleNameUpdate;
struct ScRoleAvatarChange;
struct ScSkillInfo;
struct ScSkillAddPoint;
struct PSkill;
}  // namespace net

namespace player {

class Module_Player : public core::ModuleOf<Module_Player> {
public:
    static constexpr const char* EventPlayerCurrencyChanged = "EventPlayerCurrencyChanged";
    static constexpr const char* EventPlayerNameChanged = "EventPlayerNameChanged";
    static constexpr const char* EventPlayerAvatarChanged = "EventPlayerAvatarChanged";

    // How many of an item the bag holds (Module_Equip::GetPropCount).
    static inline core::Hook<uint32_t(int32_t itemId)> propCount{"Module_Player::propCount"};

    Module_Player();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::shared_ptr<net::PRoleInfo>& roleInfo() const { return m_roleInfo; }
    uint64_t id_() const;
    int32_t proto() const { return m_proto; }
    int32_t gender() const { return m_gender; }
    int32_t level() const;
    std::string name_() const;
    const std::string& avatar() const { return m_avatar; }
    const std::string& classAvatar() const { return m_classAvatar; }
    int32_t avatarBox() const;
    uint32_t coinCount() const { return m_coinCount; }
    uint32_t gemCount() const { return m_gemCount; }

    uint32_t GetMoneyCount(items::CurrencySubType type) const;
    // How many of an item type the role holds: currencies from the role, anything else from the bag.
    uint32_t GetCount(int32_t itemId) const;

    // The role's skills (ID, level, addition) as battles use them.
    const std::vector<std::shared_ptr<net::PSkill>>& skills() const { return m_skills; }
    // The role's damage addition of the skill (units of 1/10000 scaled to a fraction); 0 without the skill.
    double GetSkillDamageAddtion(int32_t skillId) const;

    // "avatar_class_{0}" with the class.
    static std::string GetClassAvatarName(int32_t proto);

    void _Packet_999(net::ScRoleInfo& p);
    void _Packet_999(net::ScSkillInfo& p);
    void _Packet_999(net::ScSkillAddPoint& p);
    void _Packet(net::ScRoleMoneyInfo& p);
    void _Packet(net::ScRoleNameUpdate& p);
    void _Packet(net::ScRoleAvatarChange& p);

    void PoolReset() override;

private:
    void ChangeAvatar(const std::string& avatar);

    std::shared_ptr<net::PRoleInfo> m_roleInfo;
    int32_t m_proto = 0, m_gender = 0;
    std::string m_avatar, m_classAvatar;
    std::vector<std::shared_ptr<net::PSkill>> m_skills;
    uint32_t m_coinCount = 0, m_gemCount = 0, m_wishCoinCount = 0, m_petSummonStone = 0, m_heartSoul = 0,
             m_friendPoint = 0;
};

}  // namespace player
