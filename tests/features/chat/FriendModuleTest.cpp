// The friend module: its lists as the server reports them, the requests it sends, the removal cascade into the
// chat's stores, the points and the red dot.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "core/Game.h"

namespace chattest {
namespace {

class FriendModuleTest : public ChatTest {
protected:
    // An application has an id of its own besides the applicant's role id. Agreeing and refusing
    // go by the application id while the lists show roles, so the tests give the two clearly
    // different numbers.
    static std::shared_ptr<net::PApplyInfo> Apply(uint64_t applyId, uint64_t roleId) {
        auto a = net::PacketObject::Create<net::PApplyInfo>();
        a->applyId = applyId;
        a->playerInfo = Player(roleId);
        return a;
    }
    static std::vector<uint64_t> Ids(const std::vector<std::shared_ptr<net::PPlayerInfo>>& list) {
        std::vector<uint64_t> ids;
        // A null entry becomes 0 instead of being dereferenced, so a hole in a list shows up as a
        // failed comparison and not as a crash.
        for (const auto& p : list) ids.push_back(p ? p->roleId : 0);
        return ids;
    }
};

TEST_F(FriendModuleTest, EnteringTheGameAsksForTheFourListsInOrder) {
    // A leftover id is planted so that the check below proves entering the game clears the list,
    // not that it started empty.
    friends->AddApplyID = {5};
    core::Game::EnterGame();
    EXPECT_TRUE(friends->AddApplyID.empty());
    EXPECT_EQ(friends->CanInviteUnion, -1);
    std::vector<uint16_t> sent;
    // An id of 0 means that no request is left, which ends the loop.
    for (uint16_t id; (id = NextRequest()) != 0;) sent.push_back(id);
    const std::vector<uint16_t> lists = {net::CsFriendApplyList::kID, net::CsFriendList::kID,
                                         net::CsFriendAllPoint::kID, net::CsAssistFriendPoint::kID};
    // The search wants the four ids as one unbroken run. Other requests may stand before or after
    // them, but one in between fails the test.
    EXPECT_TRUE(std::search(sent.begin(), sent.end(), lists.begin(), lists.end()) != sent.end());
}

TEST_F(FriendModuleTest, TheFriendListKeepsEachRoleOnce) {
    FriendList({3, 4, 3, 5});
    EXPECT_EQ(Ids(friends->FriendList()), (std::vector<uint64_t>{3, 4, 5}));
    EXPECT_EQ(friends->my_FriendList.size(), 3u);
    // The map and the list must share one object per friend, compared here by pointer, so that a
    // change made through either is seen in both. Role 4 is at index 1 because the order of first
    // arrival is kept.
    EXPECT_EQ(friends->my_FriendList[4], friends->friendList[1]);
    EXPECT_TRUE(friends->IsFriend(5));
    EXPECT_FALSE(friends->IsFriend(6));
}

TEST_F(FriendModuleTest, ApplicationsListNewestFirstAndARepeatMovesToTheFront) {
    Deliver<net::ScFriendApplyList>([&](net::ScFriendApplyList&) {});
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventFriendApplyList), 0);
    EXPECT_FALSE(FriendIcon());

    // Within one list packet a repeat does not move its role: 11 comes in, 12 is put before it,
    // and 903, again from 11, leaves the order at 12, 11. The single application 904 delivered
    // later does move 11 to the front.
    Deliver<net::ScFriendApplyList>([&](net::ScFriendApplyList& m) {
        m.applyList = {Apply(901, 11), Apply(902, 12), Apply(903, 11)};
    });
    EXPECT_EQ(Ids(friends->apply_playerList), (std::vector<uint64_t>{12, 11}));
    EXPECT_TRUE(FriendIcon());
    Deliver<net::ScFriendApplyDetail>([&](net::ScFriendApplyDetail& m) { m.applyInfo = Apply(904, 11); });
    EXPECT_EQ(Ids(friends->apply_playerList), (std::vector<uint64_t>{11, 12}));
    // The newest application id replaces the older one, and the agreement sent further down has to
    // carry it.
    EXPECT_EQ(friends->roleID_player[11], 904u);
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventFriendApplyList), 2);

    // Applying to a player who applied already agrees to that application, and is remembered either way.
    Drain();
    // Role 11 is found among the open applications, so the call turns into an agreement with 904.
    // Role 30 has none and gets an ordinary application carrying the role id.
    friends->SendAddMes(11);
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsFriendAgree::kID);
    EXPECT_EQ(payload, Request<net::CsFriendAgree>([](net::CsFriendAgree& m) { m.applyId = 904; }));
    friends->SendAddMes(30);
    EXPECT_EQ(NextRequest(&payload), net::CsFriendAddApply::kID);
    EXPECT_EQ(payload, Request<net::CsFriendAddApply>([](net::CsFriendAddApply& m) { m.roleId = 30; }));
    EXPECT_EQ(friends->AddApplyID, (std::vector<uint64_t>{11, 30}));
    // Role 31 never applied, so the lookup yields no application id; the refusal is still sent,
    // with 0 in its place.
    friends->SendReplyRefusedMes(31);
    EXPECT_EQ(NextRequest(&payload), net::CsFriendRefuse::kID);
    EXPECT_EQ(payload, Request<net::CsFriendRefuse>([](net::CsFriendRefuse& m) { m.applyId = 0; }));

    // Refused by this player: the row goes; a refusal of an unknown application changes nothing.
    Deliver<net::ScFriendRefuse>([](net::ScFriendRefuse& m) { m.applyId = 902; });
    EXPECT_EQ(Ids(friends->apply_playerList), std::vector<uint64_t>{11});
    Deliver<net::ScFriendRefuse>([](net::ScFriendRefuse& m) { m.applyId = 999; });
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventFriendResufed), 1);
    // Refused by the other side: that role is no longer an open application of ours.
    Deliver<net::ScFriendRefuse>([](net::ScFriendRefuse& m) {
        m.target = 1;
        m.applyId = 30;
    });
    // With target 1 the applyId field is matched against role ids: 30 is the player applied to
    // above, and 11 stays because that application was not refused.
    EXPECT_EQ(friends->AddApplyID, std::vector<uint64_t>{11});
}

TEST_F(FriendModuleTest, AnAcceptedApplicationMakesAFriendAndGreetsThem) {
    ShareGameSession();
    Deliver<net::ScFriendApplyList>([&](net::ScFriendApplyList& m) { m.applyList = {Apply(901, 11)}; });
    Drain();
    // The result is left at its default, which counts as success. The reply brings the new
    // friend's data with it, and the application id tells which row to drop.
    Deliver<net::ScFriendAgree>([&](net::ScFriendAgree& m) {
        m.applyId = 901;
        m.friend_ = Player(11);
    });
    EXPECT_TRUE(friends->apply_playerList.empty());
    EXPECT_TRUE(friends->roleID_player.empty());
    EXPECT_TRUE(friends->IsFriend(11));
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventFriendAgree), 1);
    // The greeting: filed in the friend's history (theirs and the own copy), sent, and a recent contact.
    EXPECT_EQ(Contents(chat->friend_chat_record[11]), (std::vector<std::string>{"218:44", "218:44"}));
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsChatPrivate::kID);
    EXPECT_EQ(payload, Request<net::CsChatPrivate>([](net::CsChatPrivate& m) {
                  m.recvId = 11;
                  m.tag = "0";
                  m.content = "218:44";
              }));
    ASSERT_EQ(chat->late_ListAllInfo.size(), 1u);

    // Refusals toast their texts.
    const std::pair<int8_t, std::string> refusals[] = {{1, "218:52"}, {2, "218:13"}, {3, "218:53"},
                                                       {4, "218:54"}, {9, "218:54"}, {-1, "218:54"}};
    // Results 1 to 3 have texts of their own; the others tried here, 4, 9 and the negative one,
    // share the text 218:54.
    for (const auto& refusal : refusals) {
        Deliver<net::ScFriendAgree>([&](net::ScFriendAgree& m) { m.result = refusal.first; });
        EXPECT_EQ(toasts.back(), refusal.second) << int(refusal.first);
    }
    // The refused replies carried no friend, and the list still holds just the one accepted at the
    // start.
    EXPECT_EQ(friends->friendList.size(), 1u);
}

TEST_F(FriendModuleTest, RemovingAFriendTakesTheirChatStoresWithThem) {
    ShareGameSession();
    FriendList({20, 21});
    Private(20, "hello");
    ASSERT_EQ(chat->late_ListAllInfo.size(), 1u);
    friends->AllFriendPoint = {20};
    // Emptied so that the events compared below are just those raised by the deletions.
    friendEvents.clear();

    // A delete refused with 2 does nothing at all; with 1 it toasts.
    Deliver<net::ScFriendDelete>([](net::ScFriendDelete& m) {
        m.result = 2;
        m.roleId = 20;
    });
    EXPECT_TRUE(friends->IsFriend(20));
    EXPECT_TRUE(toasts.empty());
    Deliver<net::ScFriendDelete>([](net::ScFriendDelete& m) {
        m.result = 1;
        m.roleId = 20;
    });
    // Comparing the whole list proves two things: result 1 toasted once, and result 2 before it
    // added nothing.
    EXPECT_EQ(toasts, std::vector<std::string>{"218:43"});

    // Ended by the other side: friend, recent contact, history, unread mark and waiting points all go.
    Deliver<net::ScFriendRemove>([](net::ScFriendRemove& m) { m.roleId = 20; });
    EXPECT_FALSE(friends->IsFriend(20));
    EXPECT_EQ(friends->my_FriendList.count(20), 0u);
    EXPECT_TRUE(chat->late_ListAllInfo.empty());
    EXPECT_EQ(chat->friend_chat_record.count(20), 0u);
    EXPECT_TRUE(chat->friend_Id_key.empty());
    EXPECT_TRUE(chat->past_mes.empty());
    EXPECT_TRUE(friends->AllFriendPoint.empty());
    EXPECT_FALSE(FriendIcon());
    // One event in all, so neither of the two refused deletes raised any.
    EXPECT_EQ(friendEvents, std::vector<std::string>{Module_Friend::EventFriendDeletedReplay});
    // The second argument tells who ended the friendship: true when the other side did, false in
    // the delete by this player below. It must be stored as a plain bool, since any_cast throws on
    // any other type.
    EXPECT_TRUE(std::any_cast<bool>(params[Module_Friend::EventFriendDeletedReplay][1]));

    // Deleted by this player.
    Deliver<net::ScFriendDelete>([](net::ScFriendDelete& m) { m.roleId = 21; });
    EXPECT_FALSE(friends->IsFriend(21));
    EXPECT_FALSE(std::any_cast<bool>(params[Module_Friend::EventSendDeleteSucceed][1]));
}

TEST_F(FriendModuleTest, SortWayPutsOnlineFirstEachByLevel) {
    // Player takes the role, the level and the state. Roles 3 and 1 are online with levels 20 and
    // 10; roles 5, 2 and 4 are offline with 40, 30 and 5. So level 40 offline still comes after
    // level 10 online, and states 1 and 2 rank alike.
    const auto sorted = Module_Friend::SortWay(
        {Player(1, 10, 1), Player(2, 30, 0), Player(3, 20, 2), Player(4, 5, -1), Player(5, 40, 0)});
    // A state below 0 counts as offline: the friend stays in the list.
    EXPECT_EQ(Ids(sorted), (std::vector<uint64_t>{3, 1, 5, 2, 4}));
}

TEST_F(FriendModuleTest, FriendPointsFollowTheReplies) {
    FriendList({20});
    // The two lists go opposite ways: pointInfo holds the friends whose points wait to be
    // collected, friendId those who were already sent points. One waiting friend is enough to
    // light the icon.
    Deliver<net::ScFriendAllPoint>([](net::ScFriendAllPoint& m) {
        m.pointInfo = {20};
        m.friendId = {7};
    });
    EXPECT_TRUE(FriendIcon());
    EXPECT_EQ(friends->AlreadySendFriend, std::vector<uint64_t>{7});

    // A success without its point record changes nothing.
    Deliver<net::ScFriendPoint>([](net::ScFriendPoint&) {});
    Deliver<net::ScFriendPointGet>([](net::ScFriendPointGet&) {});
    // Both replies report success by default but have a null pointInfo, so the handlers must test
    // the record before reading it.
    EXPECT_EQ(friends->AllFriendPoint, std::vector<uint64_t>{20});
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventSendPointSucced), 0);
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventGetPointSucced), 0);

    const auto point = [](uint64_t id) {
        auto p = net::PacketObject::Create<net::PFriendPoint>();
        p->playerId = id;
        p->point = 5;
        return p;
    };
    Deliver<net::ScFriendPoint>([&](net::ScFriendPoint& m) { m.pointInfo = point(20); });
    EXPECT_EQ(friends->AlreadySendFriend, (std::vector<uint64_t>{7, 20}));
    EXPECT_EQ(toasts.back(), "sent 5");
    // Collecting takes 20 off the waiting list, and with nothing else waiting the icon goes out.
    Deliver<net::ScFriendPointGet>([&](net::ScFriendPointGet& m) { m.pointInfo = point(20); });
    EXPECT_TRUE(friends->AllFriendPoint.empty());
    EXPECT_EQ(toasts.back(), "got 5");
    EXPECT_FALSE(FriendIcon());
    for (const auto& refusal : {std::pair<int8_t, std::string>{1, "218:60"}, {2, "218:61"}}) {
        Deliver<net::ScFriendPoint>([&](net::ScFriendPoint& m) { m.result = refusal.first; });
        EXPECT_EQ(toasts.back(), refusal.second);
    }

    Deliver<net::ScFriendPointReceived>([](net::ScFriendPointReceived& m) { m.friendId = 20; });
    // The same friend is reported twice on purpose: the waiting list must hold the id once, or one
    // collection would leave a stale entry that keeps the icon lit.
    Deliver<net::ScFriendPointReceived>([](net::ScFriendPointReceived& m) { m.friendId = 20; });
    EXPECT_EQ(friends->AllFriendPoint, std::vector<uint64_t>{20});
    EXPECT_TRUE(FriendIcon());
    Deliver<net::ScFriendTimeReset>([](net::ScFriendTimeReset&) {});
    EXPECT_TRUE(friends->AlreadySendFriend.empty());
}

TEST_F(FriendModuleTest, StateChangesReachFriendsAndRecentContacts) {
    FriendList({20});
    chat->Late_reset(20);
    Deliver<net::ScFriendStateChange>([](net::ScFriendStateChange& m) {
        m.roleId = 20;
        m.state = 0;
    });
    EXPECT_EQ(friends->GetFriendInfo(20)->state, 0);
    Deliver<net::ScFriendStateChange>([](net::ScFriendStateChange& m) { m.roleId = 99; });
    // Role 99 is neither a friend nor a contact, yet its change raises the event as well, so a
    // listener must cope with a role it cannot find.
    EXPECT_EQ(Count(friendEvents, Module_Friend::EventFreindISonlie), 2);

    // Details of a known player come at once; of another, the server is asked.
    Drain();
    // The queue was drained just above, so the request read after the second call can come from
    // role 55 alone.
    friends->SendLookDetails(20);
    EXPECT_EQ(std::any_cast<int32_t>(params[Module_Friend::EventPlayerDetails][0]), 1);
    friends->SendLookDetails(55);
    EXPECT_EQ(NextRequest(), net::CsFriendStateView::kID);
}

}  // namespace
}  // namespace chattest
