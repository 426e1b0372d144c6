#pragma once
// The session with one team room of a team PVE stage: connects when the game server announces the room, enters
// it, keeps the members and which of them are still online, reports loading progress for the stage load and for
// scene transports, switches the core's logic update off while the run goes and sends the team's requests (end
// of run, quit, scene transport, story steps).
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/EnumNames.h"
#include "core/PacketHandlers.h"
#include "level/battle/RoomSession.h"

namespace net {
struct ScTeamRoom;
struct ScTeamRoomEnter;
struct ScTeamRoomCancled;
struct ScTeamStartLoading;
struct ScTeamRoomLoading;
struct ScTeamStart;
struct ScTeamRequestEnd;
struct ScTeamQuit;
struct ScPing;
struct PTeamMemberInfo;
}  // namespace net

namespace level::battle {

#define TeamMode_LIST(X) X(Awake, 0) X(Story, 1)
CORE_ENUM(TeamMode, int32_t, TeamMode_LIST)
#define EnumPVELoadingType_LIST(X) X(None, 0) X(Initialize, 1) X(TransportScene, 2)
CORE_ENUM(EnumPVELoadingType, int32_t, EnumPVELoadingType_LIST)
#define PVEOverState_LIST(X) X(None, -1) X(Success, 0) X(RoleDead, 1) X(GameOver, 2)
CORE_ENUM(PVEOverState, int32_t, PVEOverState_LIST)
#define EnumTeamQuitState_LIST(X) \
    X(QuitSuccess, 0) X(QuitFailed, 1) X(DroppedDuringGame, 2) X(DroppedDuringLoad, 3) X(EarlySettlement, 4)
CORE_ENUM(EnumTeamQuitState, int32_t, EnumTeamQuitState_LIST)

class Module_Team : public RoomSessionOf<Module_Team> {
public:
    static constexpr const char* EventTeamRoomCancled = "EventTeamRoomCancled";
    static constexpr const char* EventTeamRoomConnected = "EventTeamRoomConnected";
    static constexpr const char* EventTeamRoomLostConnection = "EventTeamRoomLostConnection";
    static constexpr const char* EventTeamLoadingStart = "EventTeamLoadingStart";
    static constexpr const char* EventTeamLoadingProgress = "EventTeamLoadingProgress";
    static constexpr const char* EventTeamStart = "EventTeamStart";
    static constexpr const char* EventTransportStart = "EventTransportStart";
    static constexpr const char* EventTransportOver = "EventTransportOver";
    static constexpr const char* EventTeamEnd = "EventTeamEnd";
    static constexpr const char* EventTeamQuit = "EventTeamQuit";
    static constexpr const char* EventMemberReborn = "EventMemberReborn";

    // The single team session; a second one fails with "Can not create Module_Team twice.".
    Module_Team();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    void Connect(const net::PRoomInfo* room);
    void SendEndRequest(PVEOverState state);
    void QuitTeam(bool force);
    void StartTransportScene();
    void SendStoryStep(int32_t id, int32_t index, int32_t step);
    void HandleStartTransportFrameEvent();
    void TransportOver();
    void DispatchReborn(const std::shared_ptr<net::PTeamMemberInfo>& member);

    std::shared_ptr<net::PTeamMemberInfo> GetMember(int32_t index) const;
    int32_t GetMemberIndex(uint64_t roleId) const;
    bool IsOnlineMember(uint64_t roleId) const;

    bool entered = false;
    bool loading = false;
    bool ended = false;
    int32_t result = 0;
    int32_t stage = 0;
    TeamMode mode = TeamMode::Awake;
    int32_t timeLimit = 0;
    bool allowQuit = false;
    std::list<std::shared_ptr<net::PTeamMemberInfo>> onlineMembers;
    bool sendTeamEnd = false;
    bool started() const { return entered && !loading; }
    const std::vector<std::shared_ptr<net::PTeamMemberInfo>>& members() const { return m_members; }
    int32_t playerIndex() const { return m_playerIndex; }
    EnumPVELoadingType loadingType() const { return m_loadingType; }

    void _Packet(net::ScTeamRoom& p);
    void _Packet(net::ScTeamRoomEnter& p);
    void _Packet(net::ScTeamRoomCancled& p);
    void _Packet(net::ScTeamStartLoading& p);
    void _Packet(std::shared_ptr<net::ScTeamRoomLoading> p);
    void _Packet(net::ScTeamStart& p);
    void _Packet(net::ScTeamRequestEnd& p);
    void _Packet(net::ScTeamQuit& p);
    void _Packet(net::ScPing& p);

    void OnModuleCreated() override;
    void OnGameDataReset() override;
    void PoolReset() override;

protected:
    void OnRoomConnected() override;
    void OnRoomLost() override;
    bool ReportsProgress() const override { return loading && m_loadingType != EnumPVELoadingType::None; }
    void SendProgress(int8_t percent) override;

private:
    std::vector<std::shared_ptr<net::PTeamMemberInfo>> m_members;
    int32_t m_playerIndex = -1;
    EnumPVELoadingType m_loadingType = EnumPVELoadingType::None;
};

}  // namespace level::battle
