#pragma once
// Two-player team-stage rooms: the team-stage task lists the server reports (the normal stages of level 120 and
// the event stages of level 121, and the campaign's two-player nightmare and emergency tasks), the room the player
// is in (its members, captain first, its stage and that stage's campaign task), the entry counters with their
// prices, and the invitations sent to friends. It sends the room requests and turns their replies into module
// state and module events for the room windows. The team battle itself belongs to the team room session.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/chase/ChaseTask.h"
#include "features/records/ItemAttachAttr.h"

namespace net {
struct PMatchProcessInfo;
struct PPlayerInfo;
struct ScTeamPveTaskInfo;
struct ScAwakeProcessChange;
struct ScTeamPveBuyEnterTime;
struct ScTeamPveStartMatch;
struct ScTeamPveMatchSuccess;
struct ScTeamPveSwitchStage;
struct ScTeamPveOpenRoom;
struct ScTeamPveReady;
struct ScTeamPveAgree;
struct ScTeamPveExitRoom;
struct ScTeamPveCancelMatch;
}  // namespace net

namespace team {

#define eAwakeTaskType_LIST(X) X(Normal, 1) X(Active, 2)
CORE_ENUM(eAwakeTaskType, int32_t, eAwakeTaskType_LIST)

// Which team-stage family a task row belongs to.
struct AwakeTaskInfo {
    eAwakeTaskType type = eAwakeTaskType::Normal;
    int32_t taskLv = 0;
};

using TaskPair = std::pair<std::shared_ptr<chase::TaskInfo>, std::shared_ptr<AwakeTaskInfo>>;
using MemberPtr = std::shared_ptr<net::PMatchProcessInfo>;

// The room check's bits: the task needs a team-mate; a one-player task cannot be played as a team.
constexpr int32_t kNeedsMate = 4;
constexpr int32_t kSingleOnly = 8;

class Module_AwakeMatch : public core::ModuleOf<Module_AwakeMatch> {
public:
    static constexpr const char* Notice_CurrentTaskChange = "OnCurrentTaskChange";
    static constexpr const char* Response_MatchInfo = "ResponseMatchInfo";
    static constexpr const char* Response_BuyEnterTime = "ResponseBuyEnterTime";
    static constexpr const char* Response_ExitRoom = "OnExitRoom";
    static constexpr const char* Notice_MatchSuccess = "OnMatchSuccess";
    static constexpr const char* Response_StartMatch = "OnStartMatch";
    static constexpr const char* Response_SwitchStage = "OnSwitchStage";
    static constexpr const char* Response_OpenRoom = "OnResponseOpenRoom";
    static constexpr const char* Notice_ReadlyStateChange = "OnReadlyStateChange";
    static constexpr const char* Response_CancelMatch = "ResponseCancelMatch";
    static constexpr const char* Notice_AwakeProcessChange = "AwakeProcessChange";

    // Text tables.
    static constexpr int32_t kAwakeText = 243, kInviteText = 9803, kSwitchErrors = 9807, kReadyErrors = 9808,
                             kAgreeErrors = 9809, kInviteFull = 9810, kRequireText = 9811, kBuyErrors = 9812,
                             kOpenErrors = 9813, kInviteOffline = 9851, kInviteRepeated = 9852, kInviteSent = 9853;
    static constexpr int32_t kNormalLevel = 120, kActiveLevel = 121;
    static constexpr float ValidTime = 60.0f;
    // A request that finds no reply releases the UI after this long.
    static constexpr float kReplyTimeout = 15.0f;

    // What the rooms use of modules not built yet; unbound: invitations are not sent, no team chat, no union.
    struct Services {
        // Module_Chat: a private message (content, message type, receiver, tag).
        static core::Hook<void(const std::string& content, int32_t type, uint64_t roleId, int32_t tag)>
            sendFriendMessage;
        // Module_Chat: the team chat's record is forgotten with the room.
        static core::Hook<void()> clearTeamChat;
        // Module_Chat: opens the chat window on the team channel.
        static core::Hook<void()> openTeamChat;
        // Module_Union: the union's members (online state in `state`).
        static core::Hook<std::vector<std::shared_ptr<net::PPlayerInfo>>()> unionMembers;
    };

    // The record of the last invitation sent to one player: the same text is not sent again for a minute.
    class InviteRecord {
    public:
        float Time = 0;
        explicit InviteRecord(std::string md5) { MD5(std::move(md5)); }
        const std::string& MD5() const { return m_md5; }
        void MD5(std::string md5) {
            m_md5 = std::move(md5);
            Time = ValidTime;
        }

    private:
        std::string m_md5;
    };

    static inline std::shared_ptr<AwakeTaskInfo> dependTask;
    static inline std::shared_ptr<AwakeTaskInfo> activeTask;

    Module_AwakeMatch();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- state ----
    uint64_t roomId = 0;
    int32_t enterTimes = 0, maxEnterTimes = 0, buyTimes = 0, maxbuyTimes = 0;
    uint8_t process = 0, maxProcess = 0;
    bool IsOpen = false;
    std::vector<items::ItemPair> costItem;
    std::map<uint64_t, InviteRecord> InviteRecordDict;
    bool isActiveExit = false;
    bool IsNeedBroad = false;
    std::optional<std::vector<MemberPtr>> matchInfos;

    // ---- queries ----
    const std::vector<chase::ChaseTaskPtr>& CanEnterList() const { return m_canEnterList; }
    const std::vector<chase::ChaseTaskPtr>& CanEnterDependList() const { return m_canEnterDependList; }
    const std::vector<chase::ChaseTaskPtr>& CanEnterActiveList() const { return m_canEnterActiveList; }
    const std::vector<TaskPair>& DependTaskInfoList() const { return m_dependTaskInfoList; }
    const std::map<int32_t, TaskPair>& TaskInfoDict() const { return m_taskInfoDict; }
    int32_t StageId() const { return m_stageId; }
    void StageId(int32_t id);
    int32_t LastStageId() const { return m_lastStageId; }
    const chase::ChaseTaskPtr& CurrentTask() const { return m_currentTask; }
    const std::optional<TaskPair>& CurrentTaskInfo() const { return m_currentTaskInfo; }

    bool IsInTeam() const { return matchInfos.has_value(); }
    bool HasTeamMember() const { return matchInfos && matchInfos->size() > 1; }
    bool MasterIsCaptain() const;
    bool MasterIsReady() const;
    uint64_t TeamFriend() const;
    bool IsTeamMember(uint64_t roleId) const { return GetMatchInfo(roleId) != nullptr; }
    MemberPtr GetMatchInfo(uint64_t roleId) const;
    // The member's own record of the room's stage (the stage argument is not read: the room's stage is).
    std::shared_ptr<net::PChaseTask> GetTaskData(uint64_t roleId, int32_t stageId) const;
    bool CanEnter(uint64_t roleId, int32_t stageId) const { return GetTaskData(roleId, stageId) != nullptr; }
    bool CurrentTaskIsActive() const;
    float Process() const;
    int32_t CheckTask(const chase::ChaseTaskPtr& task) const;
    static bool IsMaterialEnough(const items::ItemPair& pair);
    static uint64_t PlayerId();

    // ---- requests ----
    void Request_TeamTaskInfo(uint8_t type);
    void RequestBuyEnterTime();
    void Request_EnterRoom(bool enter, const chase::ChaseTaskPtr& task);
    void Request_Agree(int32_t stageId, uint64_t roleId, uint64_t room, bool invited);
    void Request_ExitRoom(uint64_t roleId);
    void Request_OpenRoom(bool open, bool boardcast);
    void Request_Readly(bool readly);
    bool Request_SwitchStage(int32_t stageId);
    void Request_CancelMatch();

    // ---- invitations ----
    // The invitation text of the room: the link target "ac" with stage, inviter, room and the invited flag.
    std::string InviteText() const;
    // Sends the room's invitation to each checked player (offline players and repeats are told, not sent);
    // the number sent.
    int32_t SendInvitations(const std::vector<std::shared_ptr<net::PPlayerInfo>>& players);
    // An "ac" chat link clicked in a message from `senderId`: the agree request when the link is well formed
    // and names its sender as the inviter; false when it is no team invitation or is refused.
    bool AcceptInviteLink(const std::string& target, uint64_t senderId);

    void ClearMatchInfo();
    void HandleTasks(const std::vector<std::shared_ptr<net::PChaseTask>>* tasks);
    void InitTaskData();

    void _Packet(net::ScTeamPveTaskInfo& p);
    void _Packet(net::ScAwakeProcessChange& p);
    void _Packet(net::ScTeamPveBuyEnterTime& p);
    void _Packet(net::ScTeamPveStartMatch& p);
    void _Packet(net::ScTeamPveMatchSuccess& p);
    void _Packet(net::ScTeamPveSwitchStage& p);
    void _Packet(net::ScTeamPveOpenRoom& p);
    void _Packet(net::ScTeamPveReady& p);
    void _Packet(net::ScTeamPveAgree& p);
    void _Packet(net::ScTeamPveExitRoom& p);
    void _Packet(net::ScTeamPveCancelMatch& p);

    void OnModuleCreated() override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void OnRootUpdate(float diff) override;
    void PoolReset() override;

private:
    static void Send(const std::shared_ptr<net::PacketObject>& msg);
    void Lock();
    void Unlock();
    // The task of a kind by row id from the list that holds tasks of that kind; none.
    chase::ChaseTaskPtr FindTask(chase::TaskType kind, int32_t id) const;
    void Reset();

    std::vector<chase::ChaseTaskPtr> m_canEnterList, m_canEnterDependList, m_canEnterActiveList;
    std::vector<TaskPair> m_dependTaskInfoList;
    std::map<int32_t, TaskPair> m_taskInfoDict;
    int32_t m_stageId = 0;
    int32_t m_lastStageId = 0;
    chase::ChaseTaskPtr m_currentTask;
    std::optional<TaskPair> m_currentTaskInfo;
};

}  // namespace team
