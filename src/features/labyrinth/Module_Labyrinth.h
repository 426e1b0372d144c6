#pragma once
// The client side of the labyrinth: the server's time steps with a once-a-second countdown, entering and leaving,
// the players sorted by layer into the promotion, keep and demotion areas, the own state, props and traps, the
// challenge fights and sneak duels, and the battle reports. The server decides everything; the module keeps its
// view, sends the player's requests and tells the windows and the map level through module events.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "engine/math/Vector.h"
#include "engine/time/BackgroundWork.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"

namespace labyrinth {

class LabyrinthCreature;

using PlayerList = std::vector<std::shared_ptr<net::PMazePlayer>>;

// The players of each area in rank order. The areas stand in the order promotion, keep, demotion; a missing area
// reads as empty.
struct AreaPlayers {
    std::vector<std::pair<EnumLabyrinthArea, PlayerList>> areas;

    const PlayerList* Find(EnumLabyrinthArea area) const;
    // All players, the areas joined in their order.
    PlayerList All() const;
    bool empty() const { return areas.empty(); }
};

using PropTable = std::map<uint16_t, std::shared_ptr<net::PItem2>>;
using ReportList = std::vector<std::shared_ptr<net::PMazeReport>>;

class Module_Labyrinth : public core::ModuleOf<Module_Labyrinth> {
public:
    static constexpr const char* EventOpenTime = "EventOpenTime";
    static constexpr const char* EventLabyrinthTimeRefresh = "EventLabyrinthTimeRefresh";
    static constexpr const char* EventEnterlabyrinth = "EventEnterlabyrinth";
    static constexpr const char* EventEnterSettlementStep = "EventEnterSettlementStep";
    static constexpr const char* EventRefreshSelf = "EventRefreshSelf";
    static constexpr const char* EventRefreshPlayers = "EventRefreshPlayers";
    static constexpr const char* EventCreatePlayers = "EventCreatePlayers";
    static constexpr const char* EventPlayerStateChange = "EventPlayerStateChange";
    static constexpr const char* EventSetPlayerVisible = "EventSetPlayerVisible";
    static constexpr const char* EventPlayerPosChange = "EventPlayerPosChange";
    static constexpr const char* EventTriggerSceneCollider = "EventTriggerSceneCollider";
    static constexpr const char* EventRefreshProps = "EventRefreshProps";
    static constexpr const char* EventPropChange = "EventPropChange";
    static constexpr const char* EventRefreshUseButtonState = "EventRefreshUseButtonState";
    static constexpr const char* EventRefreshSelfAttackProp = "EventRefreshSelfAttackProp";
    static constexpr const char* EventChallengeLabyrinth = "EventChallengeLabyrinth";
    static constexpr const char* EventChallengeOver = "EventChallengeOver";
    static constexpr const char* EventSneakPlayer = "EventSneakPlayer";
    static constexpr const char* EventSneakOver = "EventSneakOver";
    static constexpr const char* EventBattleReport = "EventBattleReport";
    static constexpr const char* EventRefreshReport = "EventRefreshReport";
    // The map taps of both shared maps (raised here until the bordlands module relays them).
    static constexpr const char* EventClickScenePlayerSuccess = "EventClickScenePlayerSuccess";
    static constexpr const char* EventClickSceneObjSuccess = "EventClickSceneObjSuccess";

    static constexpr std::chrono::seconds ONE_SECOND_TIME_SPAN{1};
    // With no time left, the open time is asked again after 1 s, then after twice the last wait, up to this.
    static constexpr float kMaxOpenTimeResendWait = 60.0f;
    // The newest reports kept.
    static constexpr std::size_t kMaxReports = 100;
    // GM requests exist only in developer builds (GAME_DEV_TOOLS).
    static const bool kDeveloperRequests;

    // The level loaded for the map: 9 until a labyrinth is entered, then its record's level.
    static int32_t LABYRINTH_LEVEL_ID;

    Module_Labyrinth();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- state ----
    EnumLabyrinthTimeStep currentLabyrinthStep = EnumLabyrinthTimeStep::Close;
    int64_t currentStepRestTime = 0;
    std::chrono::seconds currentStepRestTimespan{0};
    float recvOpenMsgTime = 0;  // real time of the last answer or tick; 0: the countdown is stopped
    std::shared_ptr<net::ScMazeOpenTime> labyrinthOpenTime;
    std::vector<std::string> timeFormat, stepFormatForNormal, stepFormatForMaze;
    PropTable m_labyrinthPropDic;
    std::map<EnumLabyrinthArea, std::vector<std::shared_ptr<net::PItem2>>> areaRewardDic;
    std::shared_ptr<net::PMazeInfo> pmazeInfo;
    std::shared_ptr<LabyrinthInfo> labyrinthInfo;
    std::shared_ptr<net::ScMazeSneak> sneakPlayerDetail;
    std::shared_ptr<net::PMazePlayer> lastSneakPlayer;
    bool isSneakSuccess = false;
    bool sneakOverSent = false;  // the granted duel's outcome went to the server
    bool sneakLeft = false;      // the duel was left before its end: its answer has no settlement to wait for
    int32_t moveMentKey = 0;     // up 1, left 2, down 4, right 8
    AreaPlayers areaPlayerDic;
    std::shared_ptr<net::CsMazeChallengeOver> m_lastSendOverMsg;
    // Held while the challenge's result is unanswered: the stage waits for the answer, and a fast run keeps to
    // real time meanwhile.
    std::optional<engine::AwaitedReply> m_awaitedOver;
    bool m_isSendBattleReport = false;
    ReportList labyrinthReports;                    // newest first
    std::map<int32_t, int32_t> m_labyrinthTrapDic;  // layer to trap prop
    std::shared_ptr<net::CsUseTrapProp> m_lastUseTrapProp;
    bool m_sendUnlockMsg = false;

    const std::shared_ptr<net::ScMazeSelfInfo>& labyrinthSelfInfo() const { return m_labyrinthSelfInfo; }
    bool playerVisible() const { return m_playerVisible; }
    void playerVisible(bool value);

    // Seconds to the opening in Ready, 0 in the challenge and rest steps, -1 otherwise.
    int64_t openTimeInterval() const;
    int32_t currentLabyrinthID() const { return pmazeInfo ? pmazeInfo->mazeLevel : 1; }
    uint8_t mazeMaxLayer() const { return pmazeInfo ? pmazeInfo->mazeMaxLayer : 0; }

    // ---- lifecycle ----
    void OnUpdate(int32_t diff) override;
    void OnGameDataReset() override;
    void OnEnterGame() override;
    void InitLabyrinthData();
    void PoolReset() override;

    // ---- time steps ----
    void SendLabyrinthOpenTime();
    void UpdatelabyrinthStep();
    std::string GetStepAndTimeString(bool home) const;
    std::string GetStepFormat(EnumLabyrinthTimeStep step, bool home) const;
    std::string GetTimeString(std::chrono::seconds span) const;

    // ---- unlocking, entering, leaving ----
    void SendUnlockLabyrinth();
    void SendLabyrinthEnter();
    void SendExitLabyrinth();
    static std::vector<std::shared_ptr<net::PItem2>> GetPItem2FromPreward(const net::PReward& reward);
    // A refused answer's row (result - 1) of the text table, as a short message.
    static void ShowErrorTip(int32_t configId, int8_t result);

    // ---- players ----
    void SendLabyrinthSelfInfo();
    void SendLabyrinthPlayers();
    void SendPlayerPos(const engine::Vector3& pos);
    std::shared_ptr<net::PMazePlayer> GetTargetPlayer(uint64_t roleId) const;
    std::shared_ptr<net::PMazePlayer> GetSelfMazeData() const;
    EnumLabyrinthArea GetPlayerArea(uint64_t roleId) const;
    // The 1-based rank through all areas; 0 for a role in no list or without areas.
    int32_t GetPlayerRank(uint64_t roleId) const;
    int32_t GetLabyrinthCreatureType(uint64_t roleId, uint8_t state) const;
    static bool HasState(int32_t state, EnumLabyrinthPlayerState type) {
        return (state & static_cast<int32_t>(type)) != 0;
    }
    static std::vector<EnumLabyrinthPlayerState> GetLabyPlayerAllStates(int32_t state);
    static std::string GetLabyPlayerAllStateStr(int32_t state);
    static std::shared_ptr<net::PFashion> GetSelfFashion();
    static std::shared_ptr<net::PFashion> GetRandomFashion(uint8_t gender, uint8_t proto);
    void RefreshAreaPlayers(PlayerList allPlayers);
    void RefreshCurrentAllPlayers();
    void UpdateSelfLayerToPlayerPanel();

    // ---- props, traps, fights, reports ----
    void SendLabyrinthProps();
    void SendUseTrapProp(uint16_t propId);
    void SendUsePlayerProp(uint16_t propId, uint64_t roleId);
    void AddTrapToLabyrinth();
    bool IsAlreadySetTrap(int32_t layer) const { return m_labyrinthTrapDic.count(layer) != 0; }
    void InitLabyrinthTrapDic(const std::vector<std::shared_ptr<net::PMazeTrapInfo>>& traps);
    void SendChallengeLabyrinth();
    void SendChallengeLabyrinthOver(float health, float anger, stage::PVEOverState overState);
    void SendLabyrinthSneak(const std::shared_ptr<net::PMazePlayer>& player);
    void SendLabyrinthSneakOver(stage::PVEOverState state);
    // A duel left before its end (the pause menu's quit) is a lost sneak, reported once.
    void QuitSneakDuel();
    void OnSneakSettleOver();
    void SendRequestBattleReports();
    void SendRequestTestData();
    void DispatchClickEvent(const std::shared_ptr<LabyrinthCreature>& c);

    // ---- handlers ----
    void _Packet_999(net::ScMazeOpenTime& p);
    void _Packet(net::ScMazeStageChange& p);
    void _Packet(net::ScMazeUnlock& p);
    void _Packet(net::ScMazeEnterScene& p);
    void _Packet(net::ScMazeSelfInfo& p);
    void _Packet(net::ScMazePlayerHp& p);
    void _Packet(net::ScMazeScenePlayer& p);
    void _Packet(net::ScMazePlayerState& p);
    void _Packet(net::ScMazePlayerLayer& p);
    void _Packet(net::CScMazeScenePlayerMove& p);
    void _Packet(net::ScMazePropInfo& p);
    void _Packet(net::ScMazePropChange& p);
    void _Packet(net::ScUseTrapProp& p);
    void _Packet(net::ScUsePlayerProp& p);
    void _Packet(net::ScMazeTrapChange& p);
    void _Packet(net::ScMazeEffectPropChange& p);
    void _Packet(net::ScMazeChallenge& p);
    void _Packet(net::ScMazeChallengeOver& p);
    void _Packet(net::ScMazeSneak& p);
    void _Packet(net::ScMazeSceneSneakOver& p);
    void _Packet(net::ScMazeBattleReport& p);
    void _Packet(net::ScMazeNewReport& p);

private:
    void Send(const std::shared_ptr<net::PacketObject>& msg);
    void DispatchTimeRefresh();
    void DispatchPlayers() { DispatchModuleEvent(EventRefreshPlayers, areaPlayerDic); }
    void DispatchSelf() {
        DispatchModuleEvent(EventRefreshSelf, std::static_pointer_cast<net::PacketObject>(m_labyrinthSelfInfo));
    }
    static uint64_t OwnRoleId();

    std::shared_ptr<net::ScMazeSelfInfo> m_labyrinthSelfInfo;
    bool m_playerVisible = true;
    float m_resendWait = 1.0f;      // the wait before the next open-time request while no time is left
    float m_nextResendTime = 0.0f;  // real time the next one may go; 0: at once
};

}  // namespace labyrinth
