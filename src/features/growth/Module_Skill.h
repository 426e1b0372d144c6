#pragma once
// The own role's skills as the game server reports them: the free skill points, the purchases made and the learned
// skills of the worn weapon, grouped by slot type for the skill window, with their level rows. It sends skill-point
// purchases and level-ups, keeps the countdown to the next free point, maps the worn weapon's action states to their
// skill and level for the action configs, answers whether a skill can be learned or raised now, and computes the
// damage preview of a skill at a level from the action, attack and flying-effect configs.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/growth/SkillInfo.h"

namespace action {
class SkillToStateInfo;
}
namespace net {
struct PSkill;
struct ScSkillInfo;
struct ScSkillAddPoint;
struct ScSkillBuyPoint;
struct ScSkillPointChange;
struct ScSkillPointRemainTimes;
}  // namespace net

namespace growth {

// A learned skill with its config record; pskill is the record inside the module's kept skill list.
class SkillData {
public:
    SkillData(std::shared_ptr<SkillInfo> info, std::shared_ptr<net::PSkill> p)
        : skillInfo(std::move(info)), pskill(std::move(p)) {}
    std::shared_ptr<SkillInfo> skillInfo;
    std::shared_ptr<net::PSkill> pskill;
};
using SkillDataPtr = std::shared_ptr<SkillData>;

class Module_Skill : public core::ModuleOf<Module_Skill> {
public:
    static constexpr const char* EventUpdateSkillPanel = "EventUpdateSkillPanel";
    static constexpr const char* EventUpdateSkillPoint = "EventUpdateSkillPoint";
    static constexpr const char* EventBuySkillPointSuccess = "EventBuySkillPointSuccess";
    static constexpr const char* EventUpdateSkillUp = "EventUpdateSkillUp";
    static constexpr int32_t kSkillText = 240;  // the skill texts (SkillUIText)

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // The kept skill list; null before the first reply and after a data reset.
    const std::shared_ptr<net::ScSkillInfo>& skillInfo() const { return m_skillInfo; }
    const std::vector<SkillDataPtr>& allSkillDatas() const { return m_allSkillDatas; }
    const std::map<SkillType, std::vector<SkillDataPtr>>& skillsDic() const { return m_skillsDic; }
    const std::vector<std::shared_ptr<UpSkillInfo>>& skillLevelInfo() const { return m_skillLevelInfo; }
    const std::vector<std::shared_ptr<action::SkillToStateInfo>>& currentSkillStates() const {
        return m_currentSkillStates;
    }
    SkillDataPtr currentClickSkill;
    SkillType currentSkillType = SkillType::None;
    int32_t reliveSkillId = 0;
    bool NeedNotice() const { return GetCanAddSkill(); }
    // Seconds to the next free point (not clamped: below zero when no newer report came).
    int32_t remainTime() const;

    void SendSkillInfo();
    void SendBuySkillPoint();
    void SendUpSkillLv(uint16_t id);
    void UpdateSkillPanel();

    int32_t GetStateLevel(int32_t state) const;
    int32_t GetStateLevel(const std::string& state) const;
    int32_t GetStateSkill(int32_t state) const;
    int32_t GetStateSkill(const std::string& state) const;
    static std::shared_ptr<SkillInfo> GetSkillInfoByID(int32_t id);
    static bool GetIsCurrentLock(const SkillData& info);
    bool GetCurrentTypeState(SkillType type) const;
    bool GetCanAddSkill() const;
    // The first level row of the skill at the level, or none.
    std::shared_ptr<UpSkillInfo> LevelRow(int32_t skillId, int32_t level) const;

    // The preview: {normal hits, execution hits}; zeros without a worn weapon or a state row.
    std::array<double, 2> GetCurrentSkillDamge(int32_t skillId, int32_t level) const;
    std::array<double, 2> HitEffectDamage(const action::StateMachineInfo::FlyingEffect& hitEffect) const;
    std::array<double, 2> SubEffectDamage(const std::vector<action::StateMachineInfo::FlyingEffect>& subEffects) const;

    void OnGetAllSkillData();
    void OnAddDataToSkillStateDic();

    void _Packet(net::ScSkillInfo& p);
    void _Packet(net::ScSkillPointChange& p);
    void _Packet(net::ScSkillBuyPoint& p);
    void _Packet(net::ScSkillAddPoint& p);
    void _Packet(net::ScSkillPointRemainTimes& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    bool CanAdd(const std::vector<SkillDataPtr>& list) const;
    std::array<double, 2> Hit(const action::StateMachineInfo::FlyingEffect& h, int32_t depth) const;
    std::array<double, 2> Subs(const std::vector<action::StateMachineInfo::FlyingEffect>& list, int32_t depth) const;
    void Clear();

    std::shared_ptr<net::ScSkillInfo> m_skillInfo;
    std::vector<SkillDataPtr> m_allSkillDatas;
    std::map<SkillType, std::vector<SkillDataPtr>> m_skillsDic;
    std::vector<std::shared_ptr<UpSkillInfo>> m_skillLevelInfo;
    std::map<int32_t, int32_t> m_skillStateLevelDic;
    std::map<int32_t, int32_t> m_stateToSkill;
    std::vector<std::shared_ptr<action::SkillToStateInfo>> m_currentSkillStates;
    uint64_t m_remainTime = 0;
    float m_recevieTime = 0;
};

}  // namespace growth
