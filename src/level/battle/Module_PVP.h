#pragma once
// The session with one PVP battle room: enters it with the own role and the room key, reports the loading
// percentage, switches the core's logic update off when the room starts (the lock-step frames run the battle from
// then on) and on again when the room is over or lost, and records the outcome and the reward.
#include <cstdint>
#include <memory>

#include "core/EnumNames.h"
#include "core/PacketHandlers.h"
#include "level/battle/RoomSession.h"

namespace net {
struct ScRoomEnter;
struct ScRoomStartLoading;
struct ScRoomLoading;
struct ScRoomStart;
struct ScRoomRoleOffline;
struct ScRoomOver;
struct ScRoomReward;
struct ScPing;
}  // namespace net

namespace level::battle {

#define OpenWhichPvP_LIST(X) X(None, 0) X(FreePvP, 1) X(LolPvP, 2) X(FriendPvP, 3)
CORE_ENUM(OpenWhichPvP, int32_t, OpenWhichPvP_LIST)

class Module_PVP : public RoomSessionOf<Module_PVP> {
public:
    static constexpr const char* EventLoadingStart = "EventPVPLoadingStart";
    static constexpr const char* EventLoadingProgress = "EventPVPLoadingProgress";
    static constexpr const char* EventLoadingComplete = "EventPVPLoadingComplete";
    static constexpr const char* EventEnterMatchRoom = "EventPVPEnterMatchRoom";
    static constexpr const char* EventRoomOver = "EventPVPRoomOver";
    static constexpr const char* EventRoomLostConnection = "EventPVPRoomLostConnection";
    static constexpr const char* EventRoleOffLine = "EventPVPRoleOffLine";

    // The single room session; a second one fails with "Can not create Module_PVP twice.".
    Module_PVP();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    void Connect(const net::PRoomInfo* room);
    void Enter(OpenWhichPvP type);

    bool entered = false;
    bool loading = false;
    bool ended = false;
    OpenWhichPvP opType = OpenWhichPvP::None;
    bool isWinner = false;
    bool isMatchAgain = false;
    bool isInvation = false;
    bool started() const { return entered && !loading; }
    const std::shared_ptr<net::PReward>& reward() const { return m_reward; }

    void _Packet(net::ScRoomEnter& p);
    void _Packet(net::ScRoomStartLoading& p);
    void _Packet(std::shared_ptr<net::ScRoomLoading> p);
    void _Packet(net::ScRoomStart& p);
    void _Packet(net::ScRoomRoleOffline& p);
    void _Packet(net::ScRoomOver& p);
    void _Packet(net::ScRoomReward& p);
    void _Packet(net::ScPing& p);

    void OnGameDataReset() override;
    void PoolReset() override;

protected:
    void OnRoomConnected() override;
    void OnRoomLost() override;
    bool ReportsProgress() const override { return loading; }
    void SendProgress(int8_t percent) override;

private:
    std::shared_ptr<net::PReward> m_reward;
};

}  // namespace level::battle
