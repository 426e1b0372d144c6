#pragma once
// The PVE stage module: owns one stage from the start a feature module asks for to the result it reports. A start
// records the stage, the mode it came from (the reopen kind, which also picks the home action after the stage and
// the route of the result), the first-entry flags and the revive allowance; the fight fills eight statistics; the
// level's end sends the result by the route of the reopen kind; the over replies store the settlement.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "engine/time/BackgroundWork.h"
#include "level/battle/Module_Team.h"
#include "stage/PveDataType.h"
#include "stage/StageInfo.h"

namespace net {
class PacketObject;
struct PItem2;
struct PReward;
struct PPveOverData;
struct PAssistMemberInfo;
struct PChaseTask;
struct ScChaseTaskStart;
struct ScChaseTaskOver;
struct ScSpriteTaskOver;
struct ScChaseRoleReborn;
struct ScChaseBossReward;
struct ScTeamStartLoading;
}  // namespace net

namespace combat {
class PropToBuffInfo;
}

namespace stage {

using level::battle::PVEOverState;

// clang-format off
#define PVEReOpenPanel_LIST(X)                                                                                       \
    X(None, -1) X(ChasePanel, 0) X(Borderlands, 1) X(Labyrinth, 2) X(RunePanel, 3) X(EquipPanel, 4) X(PetPanel, 5) \
    X(UnionBoss, 6) X(Awake, 7) X(Count, 8)
// clang-format on
CORE_ENUM(PVEReOpenPanel, int32_t, PVEReOpenPanel_LIST)

#define EnumPVEAutoBattleState_LIST(X) X(Disable, 0) X(Enable, 1) X(EnableNotStageClear, 2) X(EnableNotThreeStars, 3)
CORE_ENUM(EnumPVEAutoBattleState, int32_t, EnumPVEAutoBattleState_LIST)

class Module_PVE : public core::ModuleOf<Module_PVE> {
public:
    static constexpr const char* AUTO_BATTLE = "AUTOBATTLE";
    static constexpr const char* EventGameOverSettlement = "EventGameOverSettlement";
    static constexpr const char* EventRebornState = "EventRebornState";
    static constexpr const char* EventRecvBossReward = "EventRecvBossReward";
    static constexpr const char* EventDisplayBossReward = "EventDisplayBossReward";
    static constexpr const char* EventMonsterTip = "EventMonsterTip";
    static constexpr const char* EventTransportSceneToUI = "EventTransportSceneToUI";
    static constexpr const char* EventTriggerTransportTip = "EventTriggerTransportTip";
    static constexpr const char* EventBossCameraAnimWhiteFadeIn = "EventBossCameraAnimWhiteFadeIn";

    // A developer override of every stage's scene-event id (the GM panel); above 0 also sets the first-entry flags.
    static inline int32_t TEST_SCENE_EVENT_ID = -1000;

    // The neighbours a stage's start and result reach; each owner binds its own (src/game binds stand-ins for those
    // not built). Unbound: nothing happens, or false / -1.
    static core::Hook<void(std::shared_ptr<net::PacketObject>)> send;  // built in: the game connection
    static core::Hook<void(int32_t levelId)> loadLevel;                // built in: Game::LoadLevel(id, true)
    static core::Hook<void(int32_t homeIcon)> setHomeAction;           // the home module's next action (0 none)
    static core::Hook<int32_t()> homeAction;                           // unbound: the action this module set last
    static core::Hook<void()> openUnionBossWindow;                     // the union module's OpenBossWindow flag
    static core::Hook<void()> clearSneakSuccess;                       // the labyrinth module's flag
    static core::Hook<int32_t(int32_t stageId)> chaseTaskEnterTimes;   // the campaign's enter count, -1 unknown
    static core::Hook<bool()> lastChaseTaskHasThreeStars;
    static core::Hook<void(int32_t overStar)> onChaseTaskFinish;   // the campaign module's finish; also its
    static core::Hook<std::shared_ptr<void>()> lastChaseTaskInfo;  // last started task record, or none
    static core::Hook<void()> clearPetLevelTask;                   // the campaign's pet-copy flag
    static core::Hook<void(PVEOverState)> bordlandsResult;         // Success: win, GameOver: lose and fail
    static core::Hook<void(PVEOverState)> labyrinthResult;
    static core::Hook<void(PVEOverState)> unionResult;
    static core::Hook<void()> exitAwakeRoom;                       // the awakening match's room exit
    static core::Hook<void(int32_t table, int32_t row)> showText;  // the global overlay's toast
    static core::Hook<void()> setLevelBehaviourCanDestory;         // the PVE level's scene may go
    static core::Hook<bool(int32_t itemId)> isTrapProp;            // the item record is a trap (type 8, sub 1)
    static core::Hook<std::vector<int32_t>()> allItemTypeIds;      // the IDs of every item record
    static void ResetHooks();

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- stage data ----
    std::shared_ptr<StageInfo> currrentStage;
    bool isFirstEnterStage = false;
    bool enterForFirstTime = false;
    int8_t maxReviveTimes = -1;
    int32_t currentReviveTimes = 0;
    std::map<int32_t, std::shared_ptr<net::PItem2>> rebornItemDic;
    std::shared_ptr<net::PAssistMemberInfo> assistMemberInfo;
    std::vector<int32_t> labyrinthBuffPropIds;
    bool duringTranspostScene = false;
    std::vector<std::shared_ptr<net::PItem2>> bossRewards;
    // Monster id to kills, in the order each monster first fell: the result reports them so.
    std::vector<std::pair<int32_t, int32_t>> totalMonsterDeathDic;
    std::shared_ptr<net::PReward> settlementReward;
    int32_t addFriendPoint = 0;
    int32_t settlementStar = 0;
    // The campaign result's rewards of the stars earned for the first time, as the server paid them beside
    // `settlementReward`.
    std::vector<std::shared_ptr<net::PReward>> settlementStarRewards;
    std::shared_ptr<void> settlementTask;
    bool isSendWin = false;
    PVEOverState lastSendState = PVEOverState::None;
    bool recordAutoBattle = false;
    bool isTeamMode = false;

    PVEReOpenPanel reopenPanelType() const { return m_reopenPanel; }
    // Stores the kind and sets the home action after the stage.
    void reopenPanelType(PVEReOpenPanel value);
    uint16_t stageId() const { return currrentStage ? static_cast<uint16_t>(currrentStage->ID) : 0; }
    int32_t stageEventId() const;
    float reletivePos() const { return currrentStage ? currrentStage->playerPos : 0.0f; }
    bool canRevive() const { return currentReviveTimes < maxReviveTimes; }
    bool needShowStar() const { return settlementTask != nullptr; }
    bool isStandalonePVE() const;
    // Played by a room (not standalone): the leader's record, the first member's when none leads. The one value
    // every client of the room has alike; none when played alone.
    std::shared_ptr<net::PTeamMemberInfo> roomLeaderRecord() const;

    // ---- starts ----
    void OnPVEStart(int32_t stageId, PVEReOpenPanel type, bool teamMode);
    void OnScRoleStartChase(const net::ScChaseTaskStart& chaseTasks, bool chase);
    void OnScRoleStartBordland(int32_t stageId, uint32_t overTimes);
    void OnScLabyrinthChallenge(int32_t stageId, const std::vector<int16_t>& buffProps, uint32_t overTimes);
    // An awakening task: its server data and the stage of its task record (the caller looks the record up; a missing
    // one is given as a stage id of none).
    void OnScStartAwake(const std::shared_ptr<net::PChaseTask>& data, std::optional<int32_t> taskStageId);
    void StartTeamLevel(const net::ScTeamStartLoading& p);
    void RefreshRebornData(int8_t rebornTimes, const std::vector<std::shared_ptr<net::PItem2>>& rebornItems);
    int32_t GetChaseTaskEnterTimes(int32_t stageId) const { return chaseTaskEnterTimes.Or(-1, stageId); }

    // ---- labyrinth props ----
    // The buff rows by prop id, the first row of an id kept.
    void InitBuffDic();
    // The assets of the carried props' buffs and effects (labyrinth starts only), duplicates kept.
    std::vector<std::string> FillLabyrithBuffAsset() const;
    // The first carried prop that is a trap; the battle UI shows its item record.
    std::optional<int32_t> GetTrapPropId() const;
    std::map<int32_t, std::shared_ptr<combat::PropToBuffInfo>> propToBuffDic;

    // ---- results and rewards ----
    void SendPVEState(PVEOverState state);
    void SendReborn();
    // The player's character changed into its awakened form.
    void SendPVEAwake();
    void SendBossReward(int32_t bossId);
    void DisplayBossReward();
    void SetPVESettlement(const std::shared_ptr<net::PReward>& reward, std::shared_ptr<void> chanllengeTask,
                          int32_t overStar, int32_t friendPoint);
    void _Packet(net::ScChaseTaskOver& p);
    void _Packet(net::ScSpriteTaskOver& p);
    void _Packet(net::ScChaseRoleReborn& p);
    void _Packet(net::ScChaseBossReward& p);

    // ---- statistics ----
    void InitPveGameData() { m_pveGameDatas.fill(0); }
    bool InvalidPveCollection(EnumPVEDataType type) const;
    void SetPveGameData(EnumPVEDataType type, double value);
    void AddPveGameData(EnumPVEDataType type, double value);
    float GetPveGameData(EnumPVEDataType type) const;
    std::shared_ptr<net::PPveOverData> GetPveDatas() const;
    void RefreshTotalDeathMonster(int32_t deathMonsterId, int32_t count);
    int32_t KilledCount(int32_t monsterId) const;
    // The home hub's next action after the stage.
    int32_t nextHomeAction() const { return homeAction.Or(m_homeAction); }

    // ---- auto battle ----
    EnumPVEAutoBattleState GetAutoBattleState() const;
    bool CheckThreeStarsAutoBattle() const;
    void GetLocalAutoBattleRecord();
    void SaveLocalAutoBattleRecord() const;

    // ---- level notifications to the battle UI ----
    void DispathMonsterTip(int32_t tipDir) { DispatchModuleEvent(EventMonsterTip, std::any(tipDir)); }
    void DispathTransportSceneToUI(bool begin);
    void DispathTransportTriggerTip(int32_t dir) { DispatchModuleEvent(EventTriggerTransportTip, std::any(dir)); }
    void DispathBossWhiteAnim() { DispatchModuleEvent(EventBossCameraAnimWhiteFadeIn); }

    // ---- developer operations (the GM panel) ----
    void SendStatrPVETeam();
    void TestSendPveStartAsLeader();
    void TestSendPveStartAsMember();
    // A made-up successful boss reward of 3 items of random types and counts 1 to 9, through the reply's handler. The
    // draws use the engine's random source: this never runs inside a lock-step battle.
    void TestBossReward();

    void ClearPveCache();
    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void Toast(int32_t table, int32_t result) const;
    void StoreSettlement(const std::shared_ptr<net::PReward>& reward, uint8_t overStar);

    PVEReOpenPanel m_reopenPanel = PVEReOpenPanel::None;
    // Kept in double: the damage total (Attack) would lose whole points in single precision above 2^24.
    std::array<double, 8> m_pveGameDatas{};
    bool m_hasDisplayBossReward = false;
    int32_t m_homeAction = 0;
    // The campaign's or the pet stage's result, sent and not answered yet: a fast run waits for the answer in real
    // time, so that the level's wait for it (in game time) is not used up before it can come.
    std::optional<engine::AwaitedReply> m_awaitedResult;
};

}  // namespace stage
