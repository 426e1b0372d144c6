#pragma once
// Which awakening points the player has activated in each of the four trees (one 16-bit mask per layer), the rule
// questions the star chart and the awakening windows ask about them (point states, the reached layer, whether a point
// can be afforded now), and the awakening and NPC requests. Each request locks the UI until its reply; a reply that
// never comes releases the lock after kReplyTimeout seconds with a toast.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/growth/AwakeInfo.h"

namespace net {
struct ScAwakeInfo;
struct ScAwakeSkillOpen;
struct ScNpcPerfusion;
struct ScNpcActive;
}  // namespace net

namespace growth {

class Module_Awake : public core::ModuleOf<Module_Awake> {
public:
    static constexpr const char* AwakeInfoChange = "AwakeInfoChange";
    static constexpr const char* ResponseSkillOpen = "ResponseSkillOpen";
    static constexpr const char* ShowSkillOpenPanel = "ShowSkillOpenPanel";
    static constexpr const char* ResponseNpcPerfusion = "ResponseNpcPerfusion";
    static constexpr const char* ResponseNpcActive = "ResponseNpcPerfusion";  // both replies share the name
    static constexpr int32_t kFailText = 9801;                                // failure texts by result
    static constexpr float kReplyTimeout = 10.0f;  // seconds of engine time before a lost reply unlocks the UI
    static constexpr int32_t kPointText = 244;     // the awakening texts; entry kTimeoutEntry tells of a lost reply
    static constexpr int32_t kTimeoutEntry = 13;

    // The awake points that name a state of this animator hash (the state machine's awake variants).
    static std::vector<int32_t> AwakeSkillsOfState(int32_t stateHash);

    Module_Awake();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::array<std::vector<uint16_t>, 5>& currentAwake() const { return m_currentAwake; }
    npc::NpcTypeID activeNpc = npc::NpcTypeID::None;

    static std::shared_ptr<AwakeInfo> PrevAwakeInfo(int32_t id);
    static std::shared_ptr<AwakeInfo> PrevAwakeInfo(const std::shared_ptr<AwakeInfo>& info);
    static std::vector<std::shared_ptr<AwakeInfo>> NextAwakeInfo(int32_t id);
    static std::vector<std::shared_ptr<AwakeInfo>> NextAwakeInfo(const std::shared_ptr<AwakeInfo>& info);
    // The points of the tree and layer that the player's class may have, by index.
    static std::vector<std::shared_ptr<AwakeInfo>> GetInfosOnLayer(AwakeType type, int32_t layer);

    bool Check(const AwakeInfo* info) const;
    bool Check(int32_t id) const;
    bool CheckPrev(const AwakeInfo* info) const;
    bool CheckPrev(int32_t id) const;
    // -1 activated, 0 open, 1 locked (prerequisite missing), 2 player level too low.
    int32_t CheckAwakeState(const AwakeInfo* info) const;
    bool IsFinishLayer(AwakeType type, int32_t layer) const;
    bool CanEnterNextLayer(AwakeType type, int32_t layer) const;
    int32_t PrecentLayer(AwakeType type) const;
    bool CanAwake(AwakeType type) const;
    bool NeedNotice() const;
    // What the player owns of a point's price item (a currency from the role, else awake currency).
    static uint32_t OwnedOf(int32_t itemTypeId);
    static uint32_t GetBeadCount(AwakeType type) { return GetBeadCount(static_cast<int32_t>(type) - 1); }
    static uint32_t GetBeadCount(int32_t subType);

    void Request_NpcPerfusion(npc::NpcTypeID rNpcId);
    void Request_NpcActive(npc::NpcTypeID rNpcId, bool rActive);
    void RequestAwakeInfo();
    void RequestAwakeSkill(int32_t rKey);
    void RequestAwakeSkill(const std::shared_ptr<AwakeInfo>& rInfo);

    void FillCurrentAwake(int32_t id);

    void _Packet(net::ScAwakeInfo& p);
    void _Packet(net::ScAwakeSkillOpen& p);
    void _Packet(net::ScNpcPerfusion& p);
    void _Packet(net::ScNpcActive& p);

    void PoolReset() override;

private:
    void Lock(float delay);
    void Unlock();

    std::array<std::vector<uint16_t>, 5> m_currentAwake;
};

}  // namespace growth
