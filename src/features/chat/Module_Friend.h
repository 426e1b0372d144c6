#pragma once
// The friends as the game server reports them: the friend list with online states, the applications received and
// sent, the search result, the recommendations and the friend points. Every friend request goes out over the game
// session; the replies change the lists, toast and raise module events. The private-chat side of the chat module
// follows a friendship that begins (a greeting line) or ends (its history and recent contact go).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/EnumNames.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "net/messages/Records.h"

namespace net {
struct ScFriendApplyList;
struct ScFriendApplyDetail;
struct ScFriendList;
struct ScFriendAddApply;
struct ScFriendDelete;
struct ScFriendAgree;
struct ScFriendRefuse;
struct ScFriendRemove;
struct ScFriendAdd;
struct ScFriendSearch;
struct ScFriendRecommend;
struct ScFriendStateView;
struct ScSystemMailList;
struct ScFriendStateChange;
struct ScFriendUnion;
struct ScAssistFriendPoint;
struct ScFriendAllPoint;
struct ScFriendPoint;
struct ScFriendPointGet;
struct ScFriendPointReceived;
struct ScFriendTimeReset;
}  // namespace net

namespace chat {

#define OpenFriendType_LIST(X) X(None, 0) X(Normal, 1) X(World, 2) X(Union, 3)
CORE_ENUM(OpenFriendType, int32_t, OpenFriendType_LIST)

class Module_Friend : public core::ModuleOf<Module_Friend> {
public:
    static constexpr const char* EventFriendApplyList = "EventFriendApplyList";
    static constexpr const char* EventFriendList = "EventFriendList";
    static constexpr const char* EventFriendAddApply = "EventFriendAddApply";
    static constexpr const char* EventSendDeleteSucceed = "EventSendDeleteSucceed";
    static constexpr const char* EventFriendAgree = "EventFriendAgree";
    static constexpr const char* EventFriendResufed = "EventFriendResufed";
    static constexpr const char* EventFriendDeletedReplay = "EventFriendDeletedReplay";
    static constexpr const char* EventAddFriendReply = "EventAddFriendReply";
    static constexpr const char* EventFriendSearch = "EventFriendSearch";
    static constexpr const char* EventFriendRecommend = "EventFriendRecommend";
    static constexpr const char* EventPlayerDetails = "EventPlayerDetails";
    static constexpr const char* Eventhintistrue = "Eventhintistrue";
    static constexpr const char* EventFreindISonlie = "EventFreindISonlie";
    static constexpr const char* EventFriendChat = "EventFriendChat";
    static constexpr const char* EventSendPointSucced = "EventSendPointSucced";
    static constexpr const char* EventGetPointSucced = "EventGetPointSucced";
    static constexpr const char* EventReceivedPoint = "EventReceivedPoint";
    static constexpr const char* EventPointTimesReset = "EventPointTimesReset";

    static constexpr int32_t kTexts = 218;  // the friend texts

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- queries ---
    std::shared_ptr<net::PPlayerInfo> GetFriendInfo(uint64_t roleId) const;
    bool IsFriend(uint64_t roleId) const;
    // Online (state above 0) first, then offline, each by level from highest; a negative state counts as offline.
    static std::vector<std::shared_ptr<net::PPlayerInfo>> SortWay(
        const std::vector<std::shared_ptr<net::PPlayerInfo>>& list);
    const std::vector<std::shared_ptr<net::PPlayerInfo>>& FriendList() const { return friendList; }

    // --- requests ---
    void SendFriendApplyList();
    void SendFriendList();
    void SendReplyAgreeMes(uint64_t roleId);
    void SendReplyRefusedMes(uint64_t roleId);
    void SendAddMes(uint64_t roleId);
    void SendDeleteMes(uint64_t roleId);
    void SendSwitchMes();
    void SendSelectMes(uint32_t accountId);
    void SendLookDetails(uint64_t roleId);
    void CheckFriendUnion(uint64_t roleId);
    void GetAllFriendPoint();
    void GetAllAssistFriendPoint();
    void SendFriendPoint(uint64_t friendId);
    void GetFriendPoint(uint64_t friendId);
    void SendFriendChat(uint64_t roleId);
    void FriendHintShow();

    // --- the lists ---
    std::vector<std::shared_ptr<net::PPlayerInfo>> friendList;
    std::map<uint64_t, std::shared_ptr<net::PPlayerInfo>> my_FriendList;
    std::vector<std::shared_ptr<net::PPlayerInfo>> apply_playerList;
    std::map<uint64_t, uint64_t> apply_player;   // application id -> role id
    std::map<uint64_t, uint64_t> roleID_player;  // role id -> application id
    std::map<uint64_t, std::shared_ptr<net::PPlayerInfo>> apply_player_player;
    std::vector<uint64_t> apply_player_id;
    std::vector<std::shared_ptr<net::PPlayerInfo>> recommend;
    std::vector<std::shared_ptr<net::PPlayerInfo>> searchList;
    std::vector<uint64_t> AddApplyID;
    bool windowisopen = false;
    std::shared_ptr<net::PPlayerInfo> checkPlayer;
    std::shared_ptr<net::PPlayerInfo> lastCheckPlayer;
    int32_t CanInviteUnion = -1;
    OpenFriendType m_friendOpenType = OpenFriendType::None;
    std::vector<uint64_t> AllFriendPoint;
    std::vector<uint64_t> AlreadySendFriend;
    int32_t offlineGetFriendPoint = 0;

    void _Packet(net::ScFriendApplyList& p);
    void _Packet(net::ScFriendApplyDetail& p);
    void _Packet(net::ScFriendList& p);
    void _Packet(net::ScFriendAddApply& p);
    void _Packet(net::ScFriendDelete& p);
    void _Packet(net::ScFriendAgree& p);
    void _Packet(net::ScFriendRefuse& p);
    void _Packet(net::ScFriendRemove& p);
    void _Packet(net::ScFriendAdd& p);
    void _Packet(net::ScFriendSearch& p);
    void _Packet(net::ScFriendRecommend& p);
    void _Packet(net::ScFriendStateView& p);
    void _Packet(net::ScSystemMailList& p);
    void _Packet(net::ScFriendStateChange& p);
    void _Packet(net::ScFriendUnion& p);
    void _Packet(net::ScAssistFriendPoint& p);
    void _Packet(net::ScFriendAllPoint& p);
    void _Packet(net::ScFriendPoint& p);
    void _Packet(net::ScFriendPointGet& p);
    void _Packet(net::ScFriendPointReceived& p);
    void _Packet(net::ScFriendTimeReset& p);

    void OnEnterGame() override;
    void PoolReset() override;

private:
    // Removes a friendship ended by this player (`deleted`) or by the other side.
    void RemoveFriend(uint64_t roleId, bool deleted);
    void AddFriend(const std::shared_ptr<net::PPlayerInfo>& info);
    void ClearApplications();
    void RemoveApplication(uint64_t applyId, uint64_t roleId);
    static void SendToGame(std::shared_ptr<net::PacketObject> message);
};

}  // namespace chat
