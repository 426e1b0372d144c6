#pragma once
// The level of a single-player PVE stage ("level_pve"). A stage is a chain of sub-scene units (UnitSceneEventData):
// the level's own map and up to two more loaded beside it. The unit in force hands the level its script (run by
// Module_PVEEvent), its monster pool and its scene actors. When a rule of the script fires, the engine dispatches a
// module event named after the behaviour ("EventCreateMonster", ...) with the behaviour as parameter 1; the level's
// router (`_ME`) looks the name up in one table and performs it. The level in turn reports what happens (deaths,
// health thresholds, leave ends, actor states, entering a sub-scene, the player's class) as conditions.
//
// Per update, after the battle states: leaving monsters, off-screen arrows, the transport arrow and auto-walk, the
// settlement time-out, the pending lock-step frame action, and the bodies of dead monsters.
//
// End: a stage-clear or stage-fail behaviour sends the result once (Module_PVE::SendPVEState) and freezes the
// stage; the server's over message (or a 15 s time-out) leads to Winning or Losing and then Ended.
//
// Everything runs on the logic update or inside a synchronous dispatch; what changes the fight draws only from the
// room generator, and every container walked is ordered.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/levels/Level_Battle.h"
#include "core/CreatureDirection.h"
#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/ModuleEvent.h"
#include "core/Vector.h"
#include "engine/math/Vector.h"
#include "level/battle/Module_Battle.h"
#include "stage/scene/PveAssists.h"
#include "stage/scene/PveSceneField.h"
#include "level/battle/Module_Team.h"

namespace core {
class Event_;
}
namespace net {
struct PTeamMemberInfo;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace combat {
class Buff;
class BuffInfo;
class MonsterCreature;
class PVETriggerCollider;
}  // namespace combat

namespace stage {

class Module_PVE;
class Module_PVEEvent;
class UnitSceneEventData;
class SSceneBehaviourBase;
class SCreateMonsterBehaviour;
class SKillMonsterBehaviour;
class SAddBufferBehaviour;
class SStageClearBehaviour;
class SStageFailBehaviour;
class SLeaveMonsterBehaviour;
class SSetStateBehaviour;
class STransportSceneBehaviour;
class SCreateTriggerBehaviour;
class SOperateTriggerBehaviour;
class SOperateSceneAreaBehaviour;
class SCreateSceneActorBehaviour;
class SOperateSceneActorBehaviour;
class SCreateLittleBehaviour;
class SStartGuideBehaviour;
class SMoveMonsterPosBehaviour;
class SCreateAssistantBehaviour;
class MonsterInfo;

#define EnumPveLevelType_LIST(X) X(NormalPVE, 0) X(UnionBoss, 1) X(TeamLevel, 2)
CORE_ENUM(EnumPveLevelType, int32_t, EnumPveLevelType_LIST)

#define EnumMonsterTipArrow_LIST(X) \
    X(None, 0) X(MonserLeft, 1) X(MonsterRight, 2) X(BossLeft, 4) X(BossRight, 8) X(NpcLeft, 16) X(NpcRight, 32)
CORE_ENUM(EnumMonsterTipArrow, int32_t, EnumMonsterTipArrow_LIST)

#define EnumStoryType_LIST(X) \
    X(None, 0) X(TheatreStory, 1) X(FreeBattleStory, 2) X(PauseBattleStory, 3) X(NpcTheatreStory, 4)
CORE_ENUM(EnumStoryType, int32_t, EnumStoryType_LIST)

// What a PVE level uses of the neighbours above the stage layer; each owner binds its own, the composition binds
// stand-ins for the rest. Unbound: nothing happens, or none / false.
struct PveLevelServices {
    // The loading cover of the global overlay: show 0 fades out, 1 a black cover, 2 the cover with `info`.
    static core::Hook<void(const std::string& info, int32_t show, float duration)> setPVELockState;
    // The story module: its running story ended at once; its camera handed to the global camera.
    static core::Hook<void()> destoryStory;
    static core::Hook<void()> setStoryCameraToGlobal;
    // The login module's log-out for a new login.
    static core::Hook<void(bool)> logOut;
    // The labyrinth's own record: the kept health rate (percent) and the anger rate; none outside a labyrinth.
    static core::Hook<std::optional<std::pair<float, float>>()> labyrinthSelfRates;
    // The player module's class (vocation); none without a role record.
    static core::Hook<std::optional<int32_t>()> playerProto;
    // The combat window: hidden, immediately or not; shown again.
    static core::Hook<void(bool immediately)> hideCombatWindow;
    static core::Hook<void()> showCombatWindow;
    // The window that became visible ("UI_WINDOW_VISIBLE") is the combat window.
    static core::Hook<bool(const core::Event_&)> isCombatWindowEvent;
    // The assets of a player's battle record (an assistant member).
    static core::Hook<void(const net::PTeamMemberInfo& member, std::vector<std::string>& assets)> memberPreloadAssets;
    // An NPC record's monster id (assistant NPCs); none when the NPC is unknown.
    static core::Hook<std::optional<int32_t>(int32_t npcId)> npcMonsterId;
    // A monster's health bar shown or hidden (the battle UI).
    static core::Hook<void(combat::MonsterCreature&, bool visible)> setHealthBarVisible;
};

class Level_PVE : public combat::Level_Battle {
public:
    using Creature = combat::Creature;
    using MonsterCreature = combat::MonsterCreature;
    using MonsterPtr = std::shared_ptr<MonsterCreature>;
    using FrameAction = level::battle::Module_Battle::FrameAction;
    using FrameData = level::battle::Module_Battle::FrameData;
    using BehaviourPtr = std::shared_ptr<SSceneBehaviourBase>;

    static constexpr int32_t PVE_SETTLEMENT_TIMEOUT = 15;
    static constexpr const char* EventInitPVERightAvatar = "EventInitPVERightAvatar";
    static constexpr std::array<const char*, 1> PVE_UI_ASSET_NAME = {"healthbar"};
    static constexpr int32_t MAX_LOADED_UNIT_SCENE_COUNT = 3;

    Level_PVE();

    // The current level is a PVE level whose result is decided or whose over message arrived.
    static bool PVEOver();
    // The current level is a PVE level during a battle-pausing dialogue.
    static bool needHideWindowCombat();

    bool isEndingState() const;
    bool isNormalPve() const { return pveLevelType() == EnumPveLevelType::NormalPVE; }
    bool isUnionBoss() const { return pveLevelType() == EnumPveLevelType::UnionBoss; }
    bool isAwakeLevel() const { return pveLevelType() == EnumPveLevelType::TeamLevel; }

    // --- what tests and the neighbours read ---
    const std::vector<std::shared_ptr<UnitSceneEventData>>& unitSceneEvents() const { return m_unitSceneEvents; }
    const std::shared_ptr<UnitSceneEventData>& currentUnitSceneEvent() const { return m_currentUnitSceneEvent; }
    const std::vector<MonsterPtr>& creaturePool() const { return m_creaturePool; }
    const std::vector<MonsterPtr>& sceneActorPool() const { return m_sceneActorPool; }
    const std::vector<std::pair<int32_t, std::vector<MonsterPtr>>>& groupMonsters() const { return m_groupMonsterDic; }
    const std::vector<MonsterPtr>& deadMonsters() const { return m_deadMonster; }
    const std::vector<MonsterPtr>& leavingMonsters() const { return m_handleLeaveCreatures; }
    bool isPVEFinish() const { return m_isPVEFinish; }
    bool recvOverMsg() const { return m_recvOverMsg; }
    double pveFinishTime() const { return m_pveFinishTime; }
    bool duringDialog() const { return m_duringDialog; }
    bool currentMonsterInvincible() const { return m_currentMonsterInvincible; }
    bool needAutoGotoTransport() const { return m_needAutoGotoTransport; }
    int32_t monsterTip() const { return m_monsterTip; }
    const MonsterPtr& lastDeadBoss() const { return m_lastDeadBoss; }

    // --- virtual operations of a PVE level, in slot order ---
    virtual bool canPause() const { return true; }
    virtual EnumPveLevelType pveLevelType() const { return EnumPveLevelType::NormalPVE; }
    virtual std::shared_ptr<Creature> eventPlayer() const { return m_player; }
    // The players' side that a dialogue stands still: the local player.
    virtual std::vector<std::shared_ptr<Creature>> playerSide() const { return {m_player}; }
    virtual void InitUnitData();
    virtual void InitPetAI();
    // The players' characters that the AI plays, given back to it after each scene's start clears it; the single
    // player's is the combat window's auto battle's.
    virtual void InitPlayerAI() {}
    virtual void HideObjectsWhenCameraAnimation(bool visible);
    virtual void OnMonsterAnimation(bool complete);
    virtual void AfterCreateMonster(const MonsterPtr&) {}
    virtual void AddBuffToAllPlayer(const std::shared_ptr<combat::BuffInfo>& buff, int32_t duration);
    virtual void OnStageClear(const std::shared_ptr<SStageClearBehaviour>& behaviour);
    virtual void OnStageFail(const std::shared_ptr<SStageFailBehaviour>& behaviour);
    virtual void OnStageOver();
    virtual void OnMonsterRealDeath(core::Event_& e);
    virtual void OnLogicPlayerTransport();
    virtual void OnTransportPlayer();
    virtual void OnTransportTweenFinish();
    virtual void OnTransportScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour);
    // A transport naming the unit in force: logged and refused (true).
    bool TransportsToSceneInForce(const std::shared_ptr<STransportSceneBehaviour>& behaviour) const;
    virtual void HandleTransportScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour);
    virtual void OnLoadAssetsOverOnTransport();
    virtual bool WaitBeforeChangeToNewScene() { return true; }
    virtual void OnStartPVEGuide(const std::shared_ptr<SStartGuideBehaviour>& behaviour);
    virtual void OnCreatureDead(core::Event_& e);
    virtual void OnCreatureMorphChange(core::Event_& e);

    // --- Level_Battle and Level ---
    void OnDestroy() override;
    void OnUpdate(int32_t diff) override;
    void OnLoadStart() override;
    void OnLoadComplete() override;
    void OnLoadingWindowClose() override;
    engine::Routine AsyncLoadOtherScene() override;
    engine::Routine AsyncCreateObjectBeforeLoadComplete() override;
    std::string prepareEffect() const override { return {}; }
    engine::Vector3 playerStart() const override;
    std::shared_ptr<Creature> assistCreature() const override { return m_assistCreature; }
    std::vector<std::string>& OnBuildPreloadAssets(std::vector<std::string>& assets) override;
    void OnCreateCreatures() override { Level_Battle::OnCreateCreatures(); }
    void OnBattleTimerEnd() override;
    bool WaitEndState() override;
    void OnEnterState(int32_t oldMask, combat::BattleStates state) override;
    void OnQuitState(int32_t oldMask, combat::BattleStates state) override;
    void OnWinningStateUpdate(int32_t diff) override;
    void OnLosingStateUpdate(int32_t diff) override;
    void CollectModuleHandlers(std::vector<ModuleHandler>& out) override;
    void PoolReset() override;

    // --- lifecycle and routing ---
    std::vector<std::string> OnBuildPVEAssets() const;
    void OnBuildAssistantAssets(std::vector<std::string>& assets) const;
    // Sets (adds or replaces) the handler of one lock-step frame action.
    void AddFrameAction(FrameAction action, std::function<void(const FrameData&)> callback);
    void HandleAction();
    void SetLevelBehaviourCanDestory();
    void RefreshAllBuff();
    // Camera shots, window displays and every creature's death, from any sender; the player's morph.
    void ListenGlobalEvents();
    // A labyrinth stage starts the player at the health rate the maze kept, with its anger added.
    void ApplyLabyrinthRates();
    // The router of the scene-event engine's module events; also the over messages of the stage neighbours.
    void _ME(core::ModuleEventOf<Module_PVEEvent>& e);
    void _ME(core::ModuleEventOf<Module_PVE>& e);
    // The routing table: event name to the handler of its behaviour class; built once for the class.
    using Route = void (*)(Level_PVE&, const BehaviourPtr&);
    static const std::vector<std::pair<std::string, Route>>& RoutingTable();

    // --- sub-scene chain and transport ---
    void CreateUnitSceneEvents();
    void CreateChildUnitDatas(const std::shared_ptr<UnitSceneEventData>& data);
    void OnPVELoadingWindowClose();
    engine::Routine ActiveUnitSceneEvent(int32_t eventId);
    void OnLogicTransportFinish();
    void UpdateTransportColliderTip();
    void AutoMoveToTransport();
    void OnTransportDark(const std::shared_ptr<STransportSceneBehaviour>& behaviour);
    void DownloadNextScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour);
    engine::Routine _DownloadNextScene(std::shared_ptr<STransportSceneBehaviour> behaviour);
    void ChangeToNewScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour);
    void AssistStartAI() { m_assists.AssistStartAI(); }
    // The developer window's assist button; adds nobody.
    void CreateAssistMember() { m_assists.CreateAssistMember(); }
    // The unit of a scene-event id; none when it is not listed.
    std::shared_ptr<UnitSceneEventData> FindUnit(int32_t eventId) const;
    const PveSceneField& sceneField() const { return m_field; }

    // --- monsters ---
    void OnCreateMonster(const std::shared_ptr<SCreateMonsterBehaviour>& behaviour);
    MonsterPtr GetMonsterFromPool(int32_t monsterId, int32_t group, int32_t level);
    void PlayMonsterCameraAnimation(const MonsterPtr& mon, const MonsterInfo& info);
    void OpenWhiteScreen();
    void OnMonsterCameraAnimWhiteFadeInComplete();
    void OnMonsterCameraAnimComplete();
    void SetAllMonsterVisible(bool visible);
    bool CanInitRight() const;
    void OnKillMonster(const std::shared_ptr<SKillMonsterBehaviour>& behaviour);
    std::vector<MonsterPtr> GetTargetGroupMonsters(int32_t group, int32_t monsterId) const;
    int32_t GetLiveMonsterCount() const;
    void OnAddBuff(const std::shared_ptr<SAddBufferBehaviour>& behaviour);
    void AddBuffToAllMonster(const std::shared_ptr<combat::BuffInfo>& buff, int32_t duration);
    void AddBuffToTargetMonster(const std::shared_ptr<combat::BuffInfo>& buff, int32_t monsterId, int32_t duration);
    void SetAllMonsterInvincible(bool invincible);
    void SetAllMonsterHealthSliderVisible(bool visible);
    void SetAllMonsterBuffPause(bool pause);
    void ForceResetAllMonsters();
    void UpdateMonsterTip();
    void InitMonsterAI();
    void OnMonsterHitCreature(core::Event_& e);
    void OnNormalMonsterDeadImme(core::Event_& e);
    void OnRewardMonsterDeadImme(core::Event_& e);
    void OnSendBossRewardTimeOut();
    void OnMonsterHealthChange(core::Event_& e);
    void OnMonsterBuffTrigger(core::Event_& e);
    void AfterCreatureDeath(double dt);
    // A health rate (0..1, double) as the script's percent: narrowed to single precision, rounded half to even.
    static int32_t HealthPercent(double rate);

    // --- monster leave and forced states ---
    void OnCreatureLeave(const std::shared_ptr<SLeaveMonsterBehaviour>& behaviour);
    void HandleMonsterLeaveBehaviour(const MonsterPtr& monster);
    static bool CheckHandleMonsterEndImmediate(const std::shared_ptr<Creature>& creature);
    void HandleMonsterLeaveState(const MonsterPtr& creature);
    core::CreatureDirection GetLeaveMonsterDirection(const MonsterPtr& monster) const;
    void UpdateLeaveMonster(double dt);
    void HandleLeaveMonsterEnd(const MonsterPtr& monster);
    static void CreatureChangeToState(const std::shared_ptr<Creature>& creature, const std::string& state,
                                      core::CreatureDirection dir);
    void OnMonsterSetState(const std::shared_ptr<SSetStateBehaviour>& behaviour);

    // --- triggers, scene actors and scene areas ---
    void OnCreateTrigger(const std::shared_ptr<SCreateTriggerBehaviour>& behaviour);
    void OnOperateTrigger(const std::shared_ptr<SOperateTriggerBehaviour>& behaviour);
    void OnOperateSceneArea(const std::shared_ptr<SOperateSceneAreaBehaviour>& behaviour);
    void OnCreateSceneActor(const std::shared_ptr<SCreateSceneActorBehaviour>& behaviour);
    void OnOperateSceneActor(const std::shared_ptr<SOperateSceneActorBehaviour>& behaviour);

    // --- assistants, little monsters and monster moves ---
    void OnCreateLittle(const std::shared_ptr<SCreateLittleBehaviour>& behaviour);
    void OnMoveMonsterPos(const std::shared_ptr<SMoveMonsterPosBehaviour>& behaviour);
    void OnCreateAssistMember(const std::shared_ptr<SCreateAssistantBehaviour>& behaviour);

    // --- stage end, results and battle pauses ---
    void CheckEndedTimeOut(combat::BattleStates state);
    void CheckSettleMentTimeOut(double dt);
    void HandleToPVERecvMsg();
    // The dialogue pause: a theatre or pausing dialogue stands the fight still from its start to its end.
    virtual void OnStoryStart(EnumStoryType type);
    virtual void OnStoryEnd(EnumStoryType type);
    // The scene script asked for a dialogue, inside the logic frame that ran the behaviour.
    virtual void OnStoryRequested(EnumStoryType) {}
    // A dialogue asked for is not shown after all.
    virtual void OnStoryNotShown(EnumStoryType) {}
    void OnWindowDisplay(core::Event_& e);
    void OnCameraShotUIState(core::Event_& e);
    // The mode's route sends nothing to the server (RunePanel, EquipPanel, None, Count).
    static bool ResultIsSettledLocally();

protected:
    // Every grouped monster in group order, a copy; friends (group -2) only with `withFriends`.
    std::vector<MonsterPtr> GroupedMonsters(bool withFriends) const;
    // The monster's list of its group, created on first use.
    std::vector<MonsterPtr>& GroupList(int32_t group);
    // With `deaths` false the two death listeners are left out (little monsters: no kill count, no boss reward).
    void ListenMonster(const MonsterPtr& monster, bool deaths = true);
    void UnlistenMonster(MonsterCreature& monster);
    void PauseAllAI(bool pause);
    void ClearDelays();
    // The result sent once, the stage frozen.
    void SendResult(level::battle::PVEOverState state, const char* line);

    std::vector<std::shared_ptr<UnitSceneEventData>> m_unitSceneEvents;
    std::shared_ptr<UnitSceneEventData> m_currentUnitSceneEvent;
    std::vector<MonsterPtr> m_creaturePool;
    std::vector<MonsterPtr> m_sceneActorPool;
    // Groups in first-placement order (the walks of every group follow it).
    std::vector<std::pair<int32_t, std::vector<MonsterPtr>>> m_groupMonsterDic;
    std::vector<MonsterPtr> m_deadMonster;
    std::vector<std::pair<MonsterPtr, double>> m_deadMonsterDeadTime;
    std::vector<MonsterPtr> m_needRemoveDeadMonsters;
    std::vector<MonsterPtr> m_hiddenMonsters;  // hidden by a camera animation, shown again at its end
    std::vector<std::shared_ptr<combat::PVETriggerCollider>> m_triggerColliders;
    std::vector<std::shared_ptr<combat::PVETriggerCollider>> m_transportColliders;
    std::vector<MonsterPtr> m_handleLeaveCreatures;
    std::vector<std::pair<MonsterPtr, double>> m_leaveMonsterEndTimeDic;
    std::vector<std::pair<MonsterPtr, std::shared_ptr<SLeaveMonsterBehaviour>>> m_leaveMonsterBehaviourData;
    MonsterPtr m_lastDeadBoss;
    std::shared_ptr<Creature> m_assistCreature;
    bool m_isPVEFinish = false;
    double m_pveFinishTime = 0;
    bool m_recvOverMsg = false;
    bool m_loggedOut = false;
    int32_t m_monsterTip = 0;
    bool m_duringDialog = false;
    bool m_lastShotState = false;
    int32_t m_delayTransportEvent = -1;
    int32_t m_beginTransportDelayId = 0;
    int32_t m_transportDarkId = 0;
    bool m_currentMonsterInvincible = false;
    int32_t m_bossrewardDelayEventId = 0;
    bool m_needAutoGotoTransport = false;
    core::Vector3_ m_originalEdge;
    MonsterPtr m_animMonster;
    int32_t m_animDelayId = 0, m_animWhiteScreenFadeInId = 0, m_animWhiteScreenFadeOutId = 0;
    std::shared_ptr<engine::GameObject> m_cameraAnimObj;
    std::shared_ptr<engine::Transform> m_cameraParent;
    engine::Vector3 m_animCameraPos{}, m_animCameraRot{};
    std::map<FrameAction, std::function<void(const FrameData&)>> m_frameCallbackAction;
    // The trigger areas, scene actors and edges, and the assistant, kept in the members above.
    PveSceneField m_field;
    PveAssists m_assists;

private:
    void ReportSceneLoadProgress(float progress);
    void RemoveCameraAnimationDelays();
    // The entrance rig destroyed, the combat camera back under its old parent; nothing without a rig.
    void ReleaseCameraAnimationRig();
    // The end of a transport to a further unit: the logic side, then the tween after the fade-out in logic time.
    engine::Routine FinishTransportToUnit();
    void CheckUnitOnTweenFinish();
    PveAssists::Port AssistPort();
};

// The PVE levels' part of start-up and reset: their class names registered, their services unbound at reset.
void RegisterPveLevels();
void ResetPveLevels();

}  // namespace stage
