#pragma once
// The client side of the bordlands, an open map the server opens for a time window: the open time, entering and
// leaving, the records of the other players and of the roaming monsters with their characters and map walkers,
// the monster fights and their results, the paid boss detection and the personal rank. The server decides
// everything; the module keeps copies of what it says and tells the windows through module events. It also
// relays the taps of both shared maps and owns the map edge and depth scale every map walker uses.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "engine/math/Vector.h"
#include "engine/scene/Routine.h"
#include "engine/time/BackgroundWork.h"
#include "features/bordlands/BorderRankData.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Records.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine
namespace combat {
class Creature;
class MonsterCreature;
}  // namespace combat

namespace bordlands {

class BordlandsCreature;

class Module_Bordlands : public core::ModuleOf<Module_Bordlands> {
public:
    static constexpr int32_t BORDERLAND_LEVEL_ID = 6;
    static constexpr const char* BORDLAND_MONSTER_ANIMATOR_NAME = "animator_borderland";

    static constexpr const char* EventEnterBordland = "EventEnterBordland";
    static constexpr const char* EventLeaveBordland = "EventLeaveBordland";
    static constexpr const char* EventFightMonster = "EventFightMonster";
    static constexpr const char* EventDetectMonster = "EventDetectMonster";
    static constexpr const char* EventBordlandOver = "EventBordlandOver";
    static constexpr const char* EventBordlandSettlement = "EventBordlandSettlement";
    static constexpr const char* EventRefreshSelfRank = "EventRefreshSelfRank";
    static constexpr const char* EventRefreshRankList = "EventRefreshRankList";
    static constexpr const char* EventClickScenePlayerSuccess = "EventClickScenePlayerSuccess";
    static constexpr const char* EventClickSceneObjSuccess = "EventClickSceneObjSuccess";

    enum class EnumBordlandCreatureState : uint8_t { Idle = 1, Fighting = 2, LeaveFromScene = 3 };
    enum class EnumBordlandMonsterType : int8_t { NormalType = 1, BossType = 2, SystemBossType = 3 };
    static std::string MonsterTypeName(int8_t type);

    static constexpr int32_t kBordlandsText = 213;
    static constexpr int32_t kRankText = 232;

    Module_Bordlands() = default;
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- state ----
    std::shared_ptr<net::PReward> bordlandsSettlementReward;
    int32_t m_tempStageId = 0;
    int32_t moveMentKey = 0;  // up 1, left 2, down 4, right 8
    std::map<int32_t, std::vector<std::shared_ptr<combat::MonsterCreature>>> m_deadMonsterCreatureDic;
    std::map<uint64_t, std::shared_ptr<BordlandsCreature>> m_otherPlayerCreatures;
    std::map<uint64_t, std::shared_ptr<BordlandsCreature>> m_monsterCreature;
    bool m_isInitMonster = false, m_isInitPlayer = false;
    bool isLeaveBordland = true;
    std::shared_ptr<std::map<int32_t, std::shared_ptr<net::PItem2>>> detectCostDic;
    int32_t currentDetectTimes = 0;
    std::map<uint64_t, std::shared_ptr<net::PNmlPlayer>> m_bordlandPlayers;
    std::map<uint64_t, std::shared_ptr<net::PNmlMonster>> m_bordlandMonster;
    std::shared_ptr<net::PNmlMonster> lastChallengeMonster;
    std::shared_ptr<BorderRankData> selfData;
    std::vector<std::shared_ptr<BorderRankData>> rankList;
    bool isRecvServerBordlandOver = false;
    std::shared_ptr<net::ScNmlOpenTime> bordlandTime;
    float recvScNmlOpenMsgTime = 0;

    bool playerVisible() const { return m_playerVisible; }
    uint32_t selfScore() const { return selfData ? selfData->score() : 0; }

    // ---- open time, entering, leaving ----
    bool isValidBordlandTime() const;
    bool isValidBordland() const { return !isRecvServerBordlandOver && isValidBordlandTime(); }
    void Enter();
    void SendBordlandOpenTime();
    void SendEnterBordLand();
    void SendExitBordland();
    void InitBordlandsModuleData();
    void InitBordlandsCreature();

    // The map edge (min x, max x, min z, max z), computed from the running level once per map; all 0 is "not yet".
    static std::array<float, 4> bordlandsEdge();
    static void bordlandsEdge(const std::array<float, 4>& edge);
    static float GetCreatureScale(float posZ) { return 1.0f + 0.1f * posZ; }
    void DispatchClickPlayerEvent(const std::shared_ptr<engine::Component>& walker);
    void DispatchClickSceneObjEvent(const std::shared_ptr<engine::Transform>& node);

    // ---- players ----
    void CreatePlayersFromRecvMsg(const std::vector<std::shared_ptr<net::PNmlPlayer>>& list);
    void AddPlayerData(const std::shared_ptr<net::PNmlPlayer>& record);
    std::shared_ptr<net::PNmlPlayer> AddSelfPlayerData();
    engine::Vector3 selfInitPosition() const;
    void CreatePlayerFromModuleData();
    void CreatePlayerCreature(std::vector<std::shared_ptr<net::PNmlPlayer>> records);
    static std::vector<std::string> GetPlayerPreloadAssets(const std::vector<std::shared_ptr<net::PNmlPlayer>>& list);
    std::shared_ptr<combat::Creature> GetPlayerCreature(int32_t creatureId, const net::PNmlPlayer& record);
    std::shared_ptr<BordlandsCreature> HandlePlayer(const std::shared_ptr<combat::Creature>& player,
                                                    const std::shared_ptr<net::PNmlPlayer>& info, bool isPlayer);
    void StopCreatePlayer();
    void SendPlayerPos(const engine::Vector3& pos);
    void HandlePlayerMove(uint64_t playerId, const engine::Vector3& target);
    void SetPlayerVisible(bool isVisible);
    void SendQuestPlayer();

    // ---- monsters and object states ----
    void CreateMonsterFromMsg(const std::vector<std::shared_ptr<net::PNmlMonster>>& list);
    void CreateMonsterFromModuleData();
    void CreateMonsterCreature(std::vector<std::shared_ptr<net::PNmlMonster>> records);
    static std::vector<std::string> GetMonsterPreloadAssets(const std::vector<std::shared_ptr<net::PNmlMonster>>& l);
    std::shared_ptr<combat::MonsterCreature> GetMonsterCreature(const std::shared_ptr<net::PNmlMonster>& record);
    void HandleMonster(const std::shared_ptr<combat::MonsterCreature>& character,
                       const std::shared_ptr<net::PNmlMonster>& record);
    static float GetMonsterMoveSpeed(const std::string& monsterMesh);
    void AddDeadMonsterCreature(const std::shared_ptr<combat::MonsterCreature>& character);
    void StopCreateMonster();
    void StopAllCreateSceneObjCoroutine();
    bool isHasAnyBoss() const;
    std::shared_ptr<BordlandsCreature> GetBordCreature(const engine::GameObject& object) const;
    void SendQuestMonster();

    // ---- fights, detection, ranks ----
    void SendEnterStage(uint64_t monsterUid, int32_t stageId);
    void SendFightWin();
    void SendFightLose();
    void OnBordlandStageFail();
    void SendRefreshBoss();
    void InitDetectCostDic(const std::vector<std::shared_ptr<net::PItem2>>& costs);
    void QuestRankList();
    void HandleSelfInfo(const std::shared_ptr<net::PNmlRankData>& data);
    void HandleRankList(const std::vector<std::shared_ptr<net::PNmlRankPlayer>>* list);
    void RefreshRankList(const std::vector<std::shared_ptr<net::PNmlRankPlayer>>& list);
    void SetSelfRank();
    // The price of the next detection; none when no detection is left.
    std::shared_ptr<net::PItem2> DetectCost(int32_t times) const;

    // ---- lifecycle ----
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void PoolReset() override;

    // ---- handlers ----
    void _Packet_999(net::ScNmlOpenTime& p);
    void _Packet(net::ScNmlEnterScene& p);
    void _Packet(net::ScNmlSceneCancel& p);
    void _Packet(net::ScNmlSceneMonster& p);
    void _Packet(net::ScNmlSceneBoss& p);
    void _Packet(net::ScNmlScenePlayer& p);
    void _Packet(net::ScNmlSceneObjState& p);
    void _Packet(net::CScNmlScenePlayerMove& p);
    void _Packet(net::ScNmlSceneFightMonster& p);
    void _Packet(net::ScNmlSceneOver& p);
    void _Packet(net::ScNmlSceneFightWin& p);
    void _Packet(net::ScNmlRankDataChange& p);
    void _Packet(net::ScNmlRankInfo& p);

private:
    static void Send(const std::shared_ptr<net::PacketObject>& msg);
    static uint64_t OwnRoleId();

    bool m_playerVisible = true;
    // Held while a won fight's report is unanswered: the stage waits for the answer, and a fast run keeps to real
    // time meanwhile.
    std::optional<engine::AwaitedReply> m_awaitedWin;
    engine::RoutineHandle m_loadMonsterCoroutine, m_loadPlayerCoroutine;
    // The records of the running batch of each kind: a newer batch takes over those still waiting.
    std::vector<std::shared_ptr<net::PNmlPlayer>> m_pendingPlayers;
    std::vector<std::shared_ptr<net::PNmlMonster>> m_pendingMonsters;
};

}  // namespace bordlands
