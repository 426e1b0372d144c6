#pragma once
// The own role as the game server reports it: the role record, the class, the currencies, the buffs and skills a
// battle needs, energy, bullets and element, the level-up and experience-card flags. Other modules and windows read
// the role from here and never cache it. It sends the small role requests (purchases, item use, buffs, experience
// effects) and builds the creature records from which battles spawn players. The bag's item counts come from the
// bag module through `propCount`, which the items bind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/records/ItemTypes.h"

namespace net {
struct PRoleInfo;
struct PSkill;
struct PMatchInfo;
struct PTeamMemberInfo;
struct PMatchProcessInfo;
struct ScRoleInfo;
struct ScRoleMoneyInfo;
struct ScRoleNameUpdate;
struct ScRoleAvatarChange;
struct ScRoleBuffList;
struct ScSkillInfo;
struct ScSkillAddtionChange;
struct ScSkillAddPoint;
struct ScRoleBulletCount;
struct ScRoleEnergyInfo;
struct ScRoleElementType;
struct ScRoleExprChange;
struct ScRoleLevelUp;
struct ScRoleBuyFatigue;
struct ScRoleFatigueChange;
struct ScRoleBuyCoin;
struct ScBuyMoppingUp;
struct ScRoleUseProp;
struct ScRoleEffectList;
struct ScRoleEffectLost;
struct ScItemFightChange;
}  // namespace net

namespace combat {
class CreatureInfo;
}

namespace player {

class Module_Player : public core::ModuleOf<Module_Player> {
public:
    static constexpr const char* EventPlayerUpdateBuffList = "EventPlayerUpdateBuffList";
    static constexpr const char* EventPlayerUpdateBulletCount = "EventPlayerUpdateBulletCount";
    static constexpr const char* EventPlayerUpdateEnergy = "EventPlayerUpdateEnergy";
    static constexpr const char* EventPlayerFatigueChanged = "EventPlayerFatigueChanged";
    static constexpr const char* EventBuySuccessFatigue = "EventBuySuccessFatigue";
    static constexpr const char* EventBuySuccessCoin = "EventBuySuccessCoin";
    static constexpr const char* EventBuySuccessSweep = "EventBuySuccessSweep";
    static constexpr const char* EventHaveExpBuffList = "EventHaveExpBuffList";
    static constexpr const char* EventNoExpBuffList = "EventNoExpBuffList";
    static constexpr const char* EventCombatFightChnage = "EventCombatFightChnage";
    static constexpr const char* EventPlayerCurrencyChanged = "EventPlayerCurrencyChanged";
    static constexpr const char* EventPlayerExpChanged = "EventPlayerExpChanged";
    static constexpr const char* EventPlayerLevelChanged = "EventPlayerLevelChanged";
    static constexpr const char* EventPlayerNameChanged = "EventPlayerNameChanged";
    static constexpr const char* EventPlayerAvatarChanged = "EventPlayerAvatarChanged";
    static constexpr const char* EventUseProp = "EventUseProp";

    // How many of an item the bag holds (Module_Equip::GetPropCount).
    static core::Hook<uint32_t(int32_t itemId)> propCount;

    // What the role record asks of modules not built yet; unbound, nothing happens.
    struct Services {
        // Module_Union::RequestUnionInfo (the role is in a union) or GetApplyTimes (it is not).
        static core::Hook<void(bool inUnion)> unionInfo;
        // Module_Guide: the PVP challenge condition added (checked at once) and created, with "has fought".
        static core::Hook<void(bool fought)> pvpCondition;
        // Module_Guide::CreatePVPChanllengeCondition alone, when the PVP count changes.
        static core::Hook<void(bool fought)> createPvpCondition;
        // Module_Story::OnRecvRoleInfo: a role just created starts its first tutorial stage.
        static core::Hook<void()> onRecvRoleInfo;
        // Module_Chase: one more fatigue purchase today, when the campaign has its data.
        static core::Hook<void()> fatigueBought;
        // Module_Forging: gold gained while an insoul is in progress adds to its gold.
        static core::Hook<void(uint32_t gain)> insoulGoldGain;
        // The element attack of an insoul level (the forge's insoul table); unbound: 0.
        static core::Hook<double(int32_t level)> insoulAttribute;
        // Module_Skill::SendBuySkillPoint: the overlay's skill-point purchase.
        static core::Hook<void()> buySkillPoint;
        // The skill table (growth's SkillInfo) has a row of that skill; unbound: none has.
        static core::Hook<bool(int32_t skillId)> isSkill;
        // Module_TalkingData::SaveVirtualCoinToTD: a currency's gain (below 0, its spending) for the analytics.
        static core::Hook<void(int32_t type, int64_t change)> virtualCoinChanged;
    };

    Module_Player();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- the role ---
    const std::shared_ptr<net::PRoleInfo>& roleInfo() const { return m_roleInfo; }
    uint64_t id_() const;
    int32_t proto() const { return m_proto; }
    int32_t gender() const { return m_gender; }
    int32_t level() const;
    std::string name_() const;
    const std::string& avatar() const { return m_avatar; }
    const std::string& classAvatar() const { return m_classAvatar; }
    int32_t avatarBox() const;
    const std::vector<int32_t>& buffs() const { return m_buffs; }
    const std::vector<std::shared_ptr<net::PSkill>>& skills() const { return m_skills; }
    int32_t bulletCount() const { return m_bulletCount; }
    int32_t energy() const { return m_energy; }
    int32_t maxEnergy() const { return m_maxEnergy; }
    int32_t awakeDuration() const { return m_awakeDuration; }
    int32_t elementType() const { return m_elementType; }
    uint32_t pvpTimes() const;
    // Stores the count and tells the guide whether the role has fought.
    void pvpTimes(uint32_t value);

    // --- currencies ---
    uint32_t coinCount() const { return m_coinCount; }
    uint32_t gemCount() const { return m_gemCount; }
    uint32_t wishCoinCount() const { return m_wishCoinCount; }
    uint32_t petSummonStone() const { return m_petSummonStone; }
    uint32_t heartSoul() const { return m_heartSoul; }
    uint32_t friendPoints() const { return m_friendPoint; }
    uint32_t GetMoneyCount(items::CurrencySubType type) const;
    // How many of an item type the role holds: currencies from the role, anything else from the bag.
    uint32_t GetCount(int32_t itemId) const;

    // --- flags of the level-up and experience displays ---
    int32_t oldLv = 0;
    uint8_t addPoint = 0;
    bool isLevelUp = false;
    bool isHaveExpCard = false;
    bool isClickExpBtn = false;

    // A skill's damage addition (1/10000 units) as a rate; 0 when the role lacks the skill.
    double GetSkillDamageAddtion(int32_t skillId) const;
    float GetExpProgress() const;
    static float GetExpProgress(int32_t level, uint32_t exp);
    // The experience bar: the percentage rounded to tenths (44 -> 0.4, 45 -> 0.5).
    float GetExpBarProgress() const;
    static float GetExpBarProgress(int32_t level, uint32_t exp);

    // --- requests ---
    void RequestBuffs();
    void SendBuyFatigue();
    void SendBuyCoin();
    void SendBuySweep();
    void SendUsePropBag(uint64_t m_itemId, uint16_t m_num);
    void SendExpBuffList();
    void ClickExpBtn();
    void DispatchFatigue(uint16_t currentFatigue);
    void GMCreatePlayer(const net::ScRoleInfo&) {}

    // --- the creature records of players: a copy of the class record with the role's data laid over it; none
    // when the class has no record. The template is never changed. ---
    // The own role; a negative config ID takes the role's class.
    std::shared_ptr<combat::CreatureInfo> BuildPlayerInfo(int32_t configID, bool playerBuff, bool playerSkill) const;
    static std::shared_ptr<combat::CreatureInfo> BuildPlayerInfo(const net::PMatchInfo& matchInfo, bool playerBuff,
                                                                 bool playerSkill);
    static std::shared_ptr<combat::CreatureInfo> BuildPlayerInfo(const net::PTeamMemberInfo& memberInfo,
                                                                 bool playerBuff, bool playerSkill);
    // The own role before the player module exists: the class record with the first bullet and energy values.
    static std::shared_ptr<combat::CreatureInfo> BuildInitialPlayerInfo(int32_t configID, bool playerBuff,
                                                                        bool playerSkill);
    // A display character: the class record with the worn weapons only.
    static std::shared_ptr<combat::CreatureInfo> BuildPlayerInfo(const net::PMatchProcessInfo& matchInfo,
                                                                 bool playerBuff, bool playerSkill);

    // "avatar_class_{0}" with the class.
    static std::string GetClassAvatarName(int32_t proto);

    void _Packet_999(net::ScRoleInfo& p);
    void _Packet(net::ScRoleMoneyInfo& p);
    void _Packet(net::ScRoleBuffList& p);
    void _Packet_999(net::ScSkillInfo& p);
    void _Packet_999(net::ScSkillAddtionChange& p);
    void _Packet_999(net::ScSkillAddPoint& p);
    void _Packet(net::ScRoleBulletCount& p);
    void _Packet(net::ScRoleEnergyInfo& p);
    void _Packet(net::ScRoleElementType& p);
    void _Packet(net::ScRoleExprChange& p);
    void _Packet_999(net::ScRoleLevelUp& p);
    void _Packet(net::ScRoleNameUpdate& p);
    void _Packet(net::ScRoleAvatarChange& p);
    void _Packet(net::ScRoleBuyFatigue& p);
    void _Packet(net::ScRoleFatigueChange& p);
    void _Packet(net::ScRoleBuyCoin& p);
    void _Packet(net::ScBuyMoppingUp& p);
    void _Packet(net::ScRoleUseProp& p);
    void _Packet(net::ScRoleEffectList& p);
    void _Packet(net::ScRoleEffectLost& p);
    void _Packet(net::ScItemFightChange& p);

    void OnEnterGame() override;
    void PoolReset() override;

private:
    void ChangeAvatar(const std::string& avatar);
    void TakeSkills(const std::vector<std::shared_ptr<net::PSkill>>& skills);
    static void PlaySuccess();

    std::shared_ptr<net::PRoleInfo> m_roleInfo;
    int32_t m_proto = 0, m_gender = 0;
    std::vector<int32_t> m_buffs;
    std::vector<std::shared_ptr<net::PSkill>> m_skills;
    static constexpr int32_t kInitialBullets = 5, kInitialMaxEnergy = 100;
    int32_t m_bulletCount = kInitialBullets;
    int32_t m_energy = 0, m_maxEnergy = kInitialMaxEnergy, m_awakeDuration = 0;
    std::string m_avatar, m_classAvatar;
    int32_t m_elementType = 0;
    uint32_t m_coinCount = 0, m_gemCount = 0, m_wishCoinCount = 0, m_petSummonStone = 0, m_heartSoul = 0,
             m_friendPoint = 0;
};

}  // namespace player
