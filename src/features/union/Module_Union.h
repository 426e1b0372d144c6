#pragma once
// The player's union: its summary, members with titles, popularity and online state, the applications its managers
// see, its notice history (written into the union chat), the union lists for joining, the integral ranking and the
// founding prices; and the union boss: its schedule and settings, the fight's damage reports, the reward boxes, the
// damage list and the stamps behind every countdown. Every union request goes to the game server; the server's
// answers change the state and are told to the windows as module events.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "engine/time/BackgroundWork.h"
#include "features/union/UnionConfigs.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Records.h"

namespace stage {
class BossStageInfo;
}

namespace guild {

class Module_Union : public core::ModuleOf<Module_Union> {
public:
    static constexpr const char* EventRefreshUnionList = "EventRefreshUnionList";
    static constexpr const char* EventCreateUnionSucced = "EventCreateUnionSucced";
    static constexpr const char* EventAddUnionSucced = "EventAddUnionSucced";
    static constexpr const char* EventAddUnionFailed = "EventAddUnionFailed";
    static constexpr const char* EventSelectUnionResult = "EventSelectUnionResult";
    static constexpr const char* EventUnionApplyNotice = "EventUnionApplyNotice";
    static constexpr const char* EventUnionApplySolveResult = "EventUnionApplySolveResult";
    static constexpr const char* EventUnionApplyOverdue = "EventUnionApplyOverdue";
    static constexpr const char* EventUnionChangeTitle = "EventUnionChangeTitle";
    static constexpr const char* EventPlayerTitleBeChange = "EventPlayerTitleBeChange";
    static constexpr const char* EventUnionExit = "EventUnionExit";
    static constexpr const char* EventUnionRemoveSucced = "EventUnionRemoveSucced";
    static constexpr const char* EventUnionMinLevel = "EventUnionMinLevel";
    static constexpr const char* EventUnionNoticeChange = "EventUnionNoticeChange";
    static constexpr const char* EventUnionPlayerState = "EventUnionPlayerState";
    static constexpr const char* EventUnionLevelChange = "EventUnionLevelChange";
    static constexpr const char* EventUnionSentimntExpend = "EventUnionSentimntExpend";
    static constexpr const char* EventUnionSentimentUpdate = "EventUnionSentimentUpdate";
    static constexpr const char* EventUnionSysUpdate = "EventUnionSysUpdate";
    static constexpr const char* EventUnionDissolution = "EventUnionDissolution";
    static constexpr const char* EventPlayerAdd = "EventPlayerAdd";
    static constexpr const char* EventPlayerExit = "EventPlayerExit";
    static constexpr const char* EventUnionInterglSelf = "EventUnionInterglSelf";
    static constexpr const char* EventUnionInterglAll = "EventUnionInterglAll";
    // The boss.
    static constexpr const char* EventUnionBossOpen = "EventUnionBossOpen";
    static constexpr const char* EventBossSetInfoChange = "EventBossSetInfoChange";
    static constexpr const char* EventUnionBossClose = "EventUnionBossClose";
    static constexpr const char* EventBossHurtChange = "EventBossHurtChange";
    static constexpr const char* EventBossBoxCanGet = "EventBossBoxCanGet";
    static constexpr const char* EventBossSortHurt = "EventBossSortHurt";
    static constexpr const char* EventBossKillCool = "EventBossKillCool";
    static constexpr const char* EventRewardGetSucced = "EventRewardGetSucced";
    static constexpr const char* EventUnionBossOver = "EventUnionBossOver";
    static constexpr const char* EventBossEnter = "EventBossEnter";
    static constexpr const char* EventEffectBuySucced = "EventEffectBuySucced";

    using PlayerList = std::vector<std::shared_ptr<net::PUnionPlayer>>;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- the state ---
    bool OpenBossWindow = false;
    bool EnterBossTask = false;
    std::vector<std::shared_ptr<net::PPrice>> createUnionInfo;  // founding costs (0, 1) and the level (2's price)
    bool m_inOtherPalne = false;
    int32_t m_lossTimes = 0;
    std::vector<std::shared_ptr<net::PRefreshInfo>> selectUnionList;
    std::vector<std::shared_ptr<net::PRefreshInfo>> m_refrshList;
    uint64_t m_unionChatID = 0;
    bool m_addChat = true;
    std::vector<int64_t> ApplyUnionList;

    const std::shared_ptr<net::PUnionInfo>& UnionBaseInfo() const { return m_unionBaseInfo; }
    int32_t inUnion() const { return m_inUnion; }  // -1 none, 0 president, 1 vice president, 2 member
    int64_t m_expendSentiment() const { return m_expend; }
    const PlayerList& m_unionPlayer() const { return m_players; }
    const std::vector<std::shared_ptr<net::PPlayerInfo>>& m_unionApply() const { return m_apply; }
    const std::deque<std::shared_ptr<net::PUnionNotice>>& m_unionDynamic() const { return m_notices; }
    const std::shared_ptr<net::PUnionIntegralInfo>& m_selfInter() const { return m_self; }
    // The ranking, highest integral first (sorted on each read).
    const std::vector<std::shared_ptr<net::PUnionIntegralInfo>>& UnionInterList();
    static std::vector<std::shared_ptr<Sentiment>> m_UnionSentiment();

    // --- the requests ---
    void RequestUnionInfo();
    void GetApplyTimes();
    void RefreshUnionList();
    void CreateUnion(const std::string& name);
    void AddUnion(int8_t type, int64_t unionid);
    void SelectUnion(const std::string& name, int8_t type);
    void GetAllUnionApply();
    void SloveApply(int8_t type, const std::vector<int64_t>& ids);
    void ChangeTitle(int64_t playerid, int8_t title);
    void KickedPlayer(int64_t id);
    void ExitUnion();
    void SetUnionLevel(int32_t minLevel, int8_t open, int32_t automaticLevel);
    void ChangeUnionNotice(const std::string& notice);
    void GetNewSentiment();
    void DissolutionUnion();
    void GetSelfIntergel();
    void GetAllIntergel();

    // --- queries ---
    bool IsUnionMember(uint64_t roleId) const { return GetUnionPlayer(roleId) != nullptr; }
    std::shared_ptr<net::PUnionPlayer> GetUnionPlayer(uint64_t roleId) const;
    static int32_t UpdateInfo(int64_t id, const std::vector<std::shared_ptr<net::PRefreshInfo>>& list);
    std::vector<int64_t> ChangeApplyList() const;
    // Refusing every application empties the list at once, before the server answers.
    void ClearApplies() { m_apply.clear(); }
    static std::string SetUnionLevelTxt(int32_t level);
    // Online members before offline ones, each part by popularity then level, highest first.
    static PlayerList ListSort(const PlayerList& list);
    static void SentimentSort(PlayerList& list);
    static void LevelSort(PlayerList& list);

    // --- notices ---
    void SetUnionNotice(UnionNoticeType type, const std::string& str);
    void SetNoticeType(UnionNoticeType type, const std::string& str);
    void SetNotice(const std::string& txt);
    // Replays the history for the windows without new chat lines.
    void SetAllNotice();

    // --- the boss ---
    const std::shared_ptr<net::PBossInfo>& BossInfo() const { return m_bossInfo; }
    const std::shared_ptr<net::PBossSet>& BossSet() const { return m_bossSet; }
    const std::shared_ptr<stage::BossStageInfo>& m_bossStage() const { return m_stage; }
    const std::shared_ptr<net::PPlayerOnlyInfo>& m_onlyInfo() const { return m_only; }
    const std::vector<std::shared_ptr<net::PPlayerHurt>>& m_playerHurt() const { return m_hurts; }
    const std::vector<std::shared_ptr<BossBoxReward>>& m_bossReward() const { return m_boxes; }
    const std::map<int32_t, EnumActiveState>& m_boxStae() const { return m_boxState; }
    int32_t m_thisHurt = 0;
    float m_openScenceTime = 0, m_killTime = 0, m_bossCloseTime = 0;
    // The fight's flags live with the boss stage, which reads them during the fight.
    bool m_isUnionBossTask() const;
    void m_isUnionBossTask(bool on);
    int32_t lastTime() const;
    bool m_bossOpen() const;
    bool m_inUnionPve() const;

    // Whether a box of `condition` percent is reached with `remaining` of `bossHP` health left, in 64 bits: the
    // one test of the module and the boss window.
    static bool BoxReached(int64_t remaining, int32_t condition, int64_t bossHP) {
        return remaining * 100 <= static_cast<int64_t>(condition) * bossHP;
    }
    // Whole seconds since a stamp of the real-time clock; 0 for a stamp in the future.
    static uint32_t BossLossTime(float stamp);
    void OpenBoss();
    void ChangeBossSet(int8_t type, int8_t matic, const std::vector<int8_t>& openDay, int32_t openTime);
    void SendMyAttack(int32_t attack);
    void SendGetHurtSort();
    void EnterBoss();
    void GetBoxReward(int32_t boxId);
    // After a fight: the stage's result, unless the player died.
    void SendGetEnd(int32_t overState);
    void BossConfigInfo();
    void SetNewBoss();
    const std::vector<std::shared_ptr<net::PPlayerHurt>>& SortHurt();
    void SetUnionHint();

    // --- the server's messages ---
    void _Packet(net::ScUnionRefresh& p);
    void _Packet(net::ScUnionCreate& p);
    void _Packet(net::ScUnionAdd& p);
    void _Packet(net::ScUnionSelect& p);
    void _Packet(net::ScUnionInfo& p);
    void _Packet(net::ScUnionApplyTimes& p);
    void _Packet(net::ScUnionApplyNotice& p);
    void _Packet(net::ScUnionApplySolve& p);
    void _Packet(net::ScUnionApplyOverdue& p);
    void _Packet(net::ScUnionTitleChange& p);
    void _Packet(net::ScPlayerTitleChange& p);
    void _Packet(net::ScPlayerSentimentChange& p);
    void _Packet(net::ScUnionKicked& p);
    void _Packet(net::ScUnionBeExit& p);
    void _Packet(net::ScUnionExit& p);
    void _Packet(net::ScUnionLevelSet& p);
    void _Packet(net::ScUnionNoticeChange& p);
    void _Packet(net::ScUnionNoticeBechange& p);
    void _Packet(net::ScPlayerAutomaticAdd& p);
    void _Packet(net::ScUnionPlayerExit& p);
    void _Packet(net::ScUnionPlayerLine& p);
    void _Packet(net::ScUnionLevelChange& p);
    void _Packet(net::ScUnionSentimentExpend& p);
    void _Packet(net::ScUnionSentimentChange& p);
    void _Packet(net::ScUnionDissolution& p);
    void _Packet(net::ScUnionSelfIntergral& p);
    void _Packet(net::ScUnionIntergral& p);
    void _Packet(net::ScUnionBossOpen& p);
    void _Packet(net::ScUnionBossSet& p);
    void _Packet(net::ScUnionBossClose& p);
    void _Packet(net::ScUnionBossHurt& p);
    void _Packet(net::ScBossRewardOpen& p);
    void _Packet(net::ScBossHurtSort& p);
    void _Packet(net::ScUnionBossKill& p);
    void _Packet(net::ScBossKillCool& p);
    void _Packet(net::ScBossBoxGet& p);
    void _Packet(net::ScUnionBossOver& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    uint64_t OwnRoleId() const;
    void SetLeague(uint64_t id);
    // What the three entering messages share: the union, boss records, damage list and members.
    void LoadUnion(const std::shared_ptr<net::PUnionInfo>& base, const std::shared_ptr<net::PUnionDetailInfo>& detail,
                   const std::shared_ptr<net::PPlayerOnlyInfo>& only,
                   const std::vector<std::shared_ptr<net::PPlayerHurt>>& hurts, bool sort);
    void EnqueueNotices(const std::vector<std::shared_ptr<net::PUnionNotice>>& notices);
    void Notice(UnionNoticeType type, const std::string& str);
    void LeaveUnion(bool clearHurts);
    void RemoveLateInfo(uint64_t roleId);
    void RemovePlayer(uint64_t roleId);
    void SelfInterPlaceholder();
    void SetGuildMark(bool mark);
    void SyncStage();
    // Tells the boss stage of a boss event after the windows.
    void BossEvent(const char* name);
    void ResetState();

    std::shared_ptr<net::PUnionInfo> m_unionBaseInfo;
    int64_t m_expend = 0;
    PlayerList m_players;
    std::vector<std::shared_ptr<net::PPlayerInfo>> m_apply;
    int32_t m_inUnion = -1;
    std::deque<std::shared_ptr<net::PUnionNotice>> m_notices;
    std::shared_ptr<net::PUnionIntegralInfo> m_self;
    std::vector<std::shared_ptr<net::PUnionIntegralInfo>> m_interList;

    std::shared_ptr<net::PPlayerOnlyInfo> m_only;
    std::vector<std::shared_ptr<net::PPlayerHurt>> m_hurts;
    std::shared_ptr<net::PBossInfo> m_bossInfo;
    std::shared_ptr<net::PBossSet> m_bossSet;
    std::shared_ptr<stage::BossStageInfo> m_stage;
    std::vector<std::shared_ptr<BossBoxReward>> m_boxes;
    std::map<int32_t, EnumActiveState> m_boxState;
    // The boss fight's result, sent and not answered yet: a fast run waits for the answer in real time, so that the
    // stage's wait for it (in game time) is not used up before it can come.
    std::optional<engine::AwaitedReply> m_awaitedEnd;
};

}  // namespace guild
