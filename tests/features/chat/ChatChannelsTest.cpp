// The chat's channels and stores: the queue limits, system lines, rooms, private history, recent contacts and the
// team record.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "features/team/Module_AwakeMatch.h"
#include "net/messages/Group04_Role.h"

namespace chattest {
namespace {

class ChatChannelsTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        ShareGameSession();
        Drain();
    }
    void World(const std::string& content, const std::string& tag = "n/0/a/0/1") {
        Deliver<net::ScChatRoomMessage>([&](net::ScChatRoomMessage& m) {
            m.sendId = 50;
            m.tag = tag;
            m.content = content;
        });
    }
    void Union(const std::string& content) {
        Deliver<net::ScChatGroup>([&](net::ScChatGroup& m) {
            m.sendId = 50;
            m.tag = "n/0/a/0/1";
            m.content = content;
        });
    }
    void InTeamWith(uint64_t mate) {
        auto team = team::Module_AwakeMatch::instance();
        ASSERT_TRUE(team);
        auto member = net::PacketObject::Create<net::PMatchProcessInfo>();
        member->roleId = mate;
        team->matchInfos.emplace();
        team->matchInfos->push_back(member);
    }
};

TEST_F(ChatChannelsTest, QueuesKeepTheirLimits) {
    for (int i = 0; i < 201; ++i) World("w" + std::to_string(i));
    EXPECT_EQ(chat->word_chat_mes.size(), 200u);
    EXPECT_EQ(chat->word_chat_mes.front()->content, "w1");
    EXPECT_TRUE(chat->m_newWordMes);

    // An own line on a queue of 201 drops one and keeps 201.
    chat->SysChatMes("s");  // no limit on the world queue
    ASSERT_EQ(chat->word_chat_mes.size(), 201u);
    chat->SendWordMessage("mine", 0, OpenWhichChat::WorldChat);
    EXPECT_EQ(chat->word_chat_mes.size(), 201u);
    EXPECT_EQ(chat->word_chat_mes.back()->content, "mine");
    EXPECT_EQ(chat->word_chat_mes.back()->sendId, kMe);
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsChatRoomMessage::kID);

    // Own union lines and notices trim the union queue above 200, also a notice that is not kept.
    for (int i = 0; i < 200; ++i) Union("u" + std::to_string(i));
    chat->AddChatList("n1", true);
    ASSERT_EQ(chat->m_unionChat.size(), 201u);
    chat->AddChatList("n2", false);
    EXPECT_EQ(chat->m_unionChat.size(), 200u);
    EXPECT_EQ(chat->m_unionChat.back()->sendId, Module_Chat::kUnionNoticeSender);
    chat->AddChatList("n3", true);
    chat->SendWordMessage("u-mine", 0, OpenWhichChat::UnionChat);
    EXPECT_EQ(chat->m_unionChat.size(), 201u);
    EXPECT_EQ(chat->word_chat_mes.size(), 201u);  // the world queue untouched
    // Other channels post nothing.
    chat->SendWordMessage("x", 0, OpenWhichChat::TeamChat);
    EXPECT_EQ(NextRequest(), net::CsChatGroup::kID);
    EXPECT_TRUE(NothingSent());
}

TEST_F(ChatChannelsTest, LinesWithoutTheFivePartTagAreDropped) {
    World("bad", "n/0/a/0");
    Union("fine");
    Deliver<net::ScChatGroup>([&](net::ScChatGroup& m) { m.tag = "x"; });
    EXPECT_TRUE(chat->word_chat_mes.empty());
    EXPECT_EQ(Contents(chat->m_unionChat), std::vector<std::string>{"fine"});
    EXPECT_EQ(CountLoggedIn(log, "chat mes error"), 2);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventRecWordMes), 0);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventRecUnionMes), 1);
}

TEST_F(ChatChannelsTest, SystemLinesSitInBothQueuesAndARoomChangeEmptiesOnlyTheWorldOne) {
    World("w");
    chat->SysChatMes("(yellow)x/ came");
    auto other = net::PacketObject::Create<net::ScChatRoomMessage>();
    other->sendId = 50;
    other->content = "not a system line";
    chat->SysChatMes(other);
    ASSERT_EQ(chat->word_chat_mes.size(), 2u);
    ASSERT_EQ(chat->sys_chat_mes.size(), 1u);
    EXPECT_EQ(chat->word_chat_mes.back(), chat->sys_chat_mes.back());
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventRecSysMes), 1);

    Deliver<net::ScChatRoomChange>([](net::ScChatRoomChange& m) {
        m.result = 1;
        m.roomId = 3;
    });
    EXPECT_EQ(chat->word_chat_mes.size(), 2u);
    Deliver<net::ScChatRoomChange>([](net::ScChatRoomChange& m) { m.roomId = 3; });
    EXPECT_TRUE(chat->word_chat_mes.empty());
    EXPECT_EQ(chat->sys_chat_mes.size(), 1u);
    EXPECT_EQ(chat->my_chat_id, 3u);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventChangeRoomResult), 2);

    const auto rooms = [&](std::vector<uint64_t> ids) {
        Deliver<net::ScChatRooms>([&](net::ScChatRooms& m) { m.rooms = ids; });
    };
    rooms({1, 2, 3});
    EXPECT_EQ(chat->word_chat_num, 3);
    rooms({1, 2});
    EXPECT_EQ(chat->word_chat_num, 1);
}

TEST_F(ChatChannelsTest, APrivateLineFromAStrangerIsUnreadButNoRecentContact) {
    Private(60, "hi");
    EXPECT_TRUE(chat->m_haveStrangeMes);
    EXPECT_EQ(chat->past_mes, std::vector<uint64_t>{60});
    EXPECT_TRUE(chat->late_ListAllInfo.empty());
    EXPECT_TRUE(FriendIcon());
    ASSERT_EQ(chat->friend_chat_record.count(60), 1u);
    EXPECT_EQ(Contents(chat->friend_chat_record[60]), std::vector<std::string>{"hi"});

    // A friend's line: no stranger mark, and the friend is the first recent contact.
    chat->m_haveStrangeMes = false;
    FriendList({61});
    Private(61, "yo");
    EXPECT_FALSE(chat->m_haveStrangeMes);
    ASSERT_EQ(chat->late_ListAllInfo.size(), 1u);
    EXPECT_EQ(chat->late_ListAllInfo.front()->roleId, 61u);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventRecFriendMes), 2);
}

TEST_F(ChatChannelsTest, RecentContactsStayTenWithTheLatestFirstOnce) {
    std::vector<uint64_t> ids;
    for (uint64_t id = 100; id < 112; ++id) ids.push_back(id);
    FriendList(ids);
    for (uint64_t id : ids) chat->Late_reset(id);
    chat->Late_reset(105);
    ASSERT_EQ(chat->late_ListAllInfo.size(), 10u);
    EXPECT_EQ(chat->late_ListAllInfo.front()->roleId, 105u);
    int seen = 0;
    for (const auto& p : chat->late_ListAllInfo) seen += p->roleId == 105;
    EXPECT_EQ(seen, 1);
}

TEST_F(ChatChannelsTest, TheHistorySnapshotFilesOfflineAndLiveLinesInOrder) {
    Deliver<net::ScChatAllMessage>([&](net::ScChatAllMessage& m) {
        m.messages.push_back(Line(70, kMe, "off1", true));
        m.messages.push_back(Line(kMe, 70, "mine", false));
        m.messages.push_back(Line(70, kMe, "off2", true));
        auto team = Line(71, kMe, "team", false);
        team->tag = "2";
        m.messages.push_back(team);
    });
    EXPECT_EQ(chat->friend_Id_key, std::vector<uint64_t>{70});
    EXPECT_EQ(chat->past_mes, std::vector<uint64_t>{70});
    EXPECT_EQ(Contents(chat->friend_chat_record[70]), (std::vector<std::string>{"off1", "mine", "off2"}));
    // An offline line is filed with the party as its author; a live one with its sender.
    EXPECT_EQ(chat->friend_chat_record[70][0]->sendId, 70u);
    EXPECT_EQ(chat->friend_chat_record[70][1]->sendId, kMe);

    // Replaying one party raises one event per line, oldest first.
    chat->Change_friend(70);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventFriendChange), 3);
    EXPECT_FALSE(chat->friend_chat_change);
}

// Lines left while the role was away are filed only for friends, each as an unread offline line of its party.
TEST_F(ChatChannelsTest, LeftLinesAreFiledForFriendsOnly) {
    FriendList({70});
    Deliver<net::ScChatLeaveMessage>([&](net::ScChatLeaveMessage& m) {
        m.messages.push_back(Line(70, kMe, "left1", true));
        m.messages.push_back(Line(72, kMe, "stranger", true));
        m.messages.push_back(nullptr);
        m.messages.push_back(Line(70, kMe, "left2", true));
    });
    EXPECT_EQ(chat->past_mes, std::vector<uint64_t>{70});
    EXPECT_EQ(Contents(chat->friend_chat_record[70]), (std::vector<std::string>{"left1", "left2"}));
    EXPECT_EQ(chat->friend_chat_record.count(72), 0u);
}

TEST_F(ChatChannelsTest, OnlyTeamLinesGoToTheTeamRecord) {
    InTeamWith(80);
    // A team line from someone outside the room is announced but not kept; one from the mate is kept.
    Private(81, "x", "2");
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventRecTeamFriendMes), 1);
    EXPECT_TRUE(chat->team_chat_record.empty());
    Private(80, "team", "2");
    EXPECT_EQ(chat->team_chat_record.size(), 1u);
    EXPECT_TRUE(chat->past_mes.empty());

    // Sent: a team line goes to the record, not to the private history; a private line to a friend, while in the
    // room, stays private.
    chat->SendFriendMessage("go", 0, 80, 2);
    EXPECT_EQ(chat->team_chat_record.size(), 2u);
    EXPECT_EQ(chat->friend_chat_record.count(80), 0u);
    EXPECT_TRUE(chat->late_ListAllInfo.empty());
    chat->SendFriendMessage("psst", 0, 90, 0);
    EXPECT_EQ(chat->team_chat_record.size(), 2u);
    EXPECT_EQ(Contents(chat->friend_chat_record[90]), std::vector<std::string>{"psst"});
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventSendTeamMes), 1);
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsChatPrivate::kID);
    EXPECT_EQ(payload, Request<net::CsChatPrivate>([](net::CsChatPrivate& m) {
                  m.recvId = 80;
                  m.tag = "2";
                  m.content = "go";
              }));
    EXPECT_EQ(NextRequest(), net::CsChatPrivate::kID);

    // A team line without a target is kept and not sent; outside a room it is refused.
    chat->SendFriendMessage("all", 0, 0, 2);
    EXPECT_EQ(chat->team_chat_record.size(), 3u);
    team::Module_AwakeMatch::instance()->matchInfos.reset();
    chat->SendFriendMessage("all", 0, 0, 2);
    EXPECT_TRUE(Logged("target playerid is 0"));
    EXPECT_TRUE(NothingSent());
}

TEST_F(ChatChannelsTest, PlayerDetailsComeOverTheGameSessionWithTheFriendMark) {
    FriendList({60});
    chat->Show_word_details(60);
    EXPECT_EQ(NextRequest(), net::CsRoleDetailView::kID);
    Deliver<net::ScRoleDetailView>([&](net::ScRoleDetailView& m) { m.info = Player(60); });
    ASSERT_TRUE(chat->word_play_details);
    EXPECT_EQ(std::any_cast<int32_t>(params[Module_Chat::EventWordDetails][1]), 1);
}

}  // namespace
}  // namespace chattest
