#pragma once
// Matching for PVP through the game server (free and ranked), friend invitations to a friendly match with a
// cool-down per friend, and the own PVP standing with the world ranking. A found match hands the room to the PVP
// room session. Everything travels over the game session.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Module.h"

namespace net {
struct ScMatchSingle;
struct ScMatchPvprank;
struct ScMatchInfo;
struct ScMatchCancel;
struct ScMatchInvite;
struct ScRefuseInvite;
struct ScMatchInviteSuccess;
struct ScInviteCancel;
struct ScWorldRankInfo;
struct ScWorldRankUpdate;
struct ScRoleRankDan;
struct ScRoleRankScore;
struct PMatchInfo;
struct PRank;
struct PPlayerInfo;
}  // namespace net

namespace level::battle {

class Module_Match : public core::ModuleOf<Module_Match> {
public:
    static constexpr const char* EventMatchSuccessed = "EventMatchSuccessed";
    static constexpr const char* EventMathchInfo = "EventMathchInfo";
    static constexpr const char* EventMatchCancle = "EventMatchCancle";
    static constexpr const char* EventMatchFailed = "EventMatchFailed";
    static constexpr const char* EventInvationSend = "EventInvationSend";
    static constexpr const char* EventInvationFailed = "EventInvationFailed";
    static constexpr const char* EventInvationsucced = "EventInvationsucced";
    static constexpr const char* EventFriendnMatchCancle = "EventFriendnMatchCancle";
    static constexpr const char* EventComeBackHomeScence = "EventComeBackHomeScence";
    static constexpr const char* EventDetailRankingForRequest = "EventDetailRankingForRequest";
    // The persisted key of a friend's last invitation: this prefix and the friend's role ID.
    static constexpr const char* InvationKey = "invation";

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    void Match();
    void SendPvPRankMatch();
    void CancleMatch();
    void FriendFree(const std::vector<uint64_t>& friendcheck);
    void CancleFriendInvate();
    void SendDetailRanking();
    void RepareRankData();
    // Ends an invitation batch without a match.
    void Friedreplay();

    // Seconds until that friend may be invited again; 0 or less: now.
    int32_t CanInvation(uint64_t playerId) const;
    void OnlineFriend();
    void AllRemainTime();
    std::shared_ptr<net::PMatchInfo> GetPlayer(int32_t index) const;
    uint8_t GetPlayerIndex(uint64_t roleID) const;

    // Developer test data: a standing (rank 3, dan 5, score 1600) with 100 ranked entries, and that data taken as
    // the server's ranking answer.
    static std::shared_ptr<net::ScWorldRankInfo> RankingTest();
    void CreatTestForRanking();

    const std::shared_ptr<net::ScWorldRankInfo>& rankInfo() const { return m_rankInfo; }
    const std::vector<std::shared_ptr<net::PRank>>& detailRanking() const { return m_detailRanking; }
    const std::vector<std::shared_ptr<net::PMatchInfo>>* players() const { return m_hasPlayers ? &m_players : nullptr; }
    int32_t playerIndex() const { return m_playerIndex; }
    bool isUpDanlv = false;
    int32_t timeLimit = 0;
    bool isMatchRobot = false;
    bool isbaning = true;
    int32_t playerfriend = 0;
    bool beiInvated = false;
    std::vector<std::shared_ptr<net::PPlayerInfo>> m_invateCheck;
    std::vector<std::shared_ptr<net::PPlayerInfo>> m_friendOnline;
    std::map<uint64_t, int32_t> m_remainTime;
    std::shared_ptr<net::ScMatchInviteSuccess> Info_sss;

    void _Packet(net::ScMatchSingle& p);
    void _Packet(net::ScMatchPvprank& p);
    void _Packet(net::ScMatchInfo& p);
    void _Packet(net::ScMatchCancel& p);
    void _Packet(net::ScMatchInvite& p);
    void _Packet(net::ScRefuseInvite& p);
    void _Packet(net::ScMatchInviteSuccess& p);
    void _Packet(net::ScInviteCancel& p);
    void _Packet(net::ScWorldRankInfo& p);
    void _Packet(net::ScWorldRankUpdate& p);
    void _Packet(net::ScRoleRankDan& p);
    void _Packet(net::ScRoleRankScore& p);

    void OnModuleCreated() override;
    void OnGameDataReset() override;
    void OnEnterGame() override;
    void PoolReset() override;

private:
    static void SendToGame(std::shared_ptr<net::PacketObject> message);
    // The matched players replaced by copies, the own index found.
    void TakePlayers(const std::vector<std::shared_ptr<net::PMatchInfo>>& list);
    void SetRanking(const std::vector<std::shared_ptr<net::PRank>>& ranks);
    // Matching answers and room announcements are the game server's; else a warning.
    static bool FromGame(const net::PacketObject& message);

    std::shared_ptr<net::ScWorldRankInfo> m_rankInfo;
    std::vector<std::shared_ptr<net::PRank>> m_detailRanking;
    std::vector<std::shared_ptr<net::PMatchInfo>> m_players;
    bool m_hasPlayers = false;
    int32_t m_playerIndex = -1;
};

}  // namespace level::battle
