// The composed client's chat and friends against the development server, with a second player on the server:
// the chat rides on the game session and is accepted, the second player hears the client's world and private
// lines under the client's own name, answers privately, and accepts the client's friend request; a touch on the
// second player's head shows that player's details as the server keeps them, and the server's day change lets the
// client give friend points again. Served apart, the chat has a connection of its own, which comes back when the
// server drops it; lines left for the client while it was offline show when they come from a friend.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "TapTabs.h"
#include "core/EventManager.h"
#include "devserver/GamePlayer.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Module_Friend.h"
#include "features/chat/Window_Chat.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"
#include "tools/client/TerminalScreen.h"
#include "ui/text/Chathyperlink.h"

namespace {

using chat::Module_Chat;
using chat::Module_Friend;
using namespace std::chrono_literals;

// A handshake answer's code on that connection; -1 when none comes.
int8_t Handshake(devservertest::Player& p, uint64_t roleId) {
    p.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = roleId; });
    const auto r = p.Next<net::ScWorldSession>();
    return r ? r->code : -1;
}

class ChatAgainstDevServer : public clienttest::DevServerClient {
protected:
    // The next message of that kind to the second player, while the client runs its frames.
    template <class M>
    std::shared_ptr<M> Heard(devservertest::Player& p) {
        std::shared_ptr<M> m;
        RunUntil([&] { return (m = p.Next<M>(1ms)) != nullptr; });
        return m;
    }
    // The second player in the game with its world chat session accepted; its role id, 0 when it failed.
    uint64_t InWorld(devservertest::Player& p, const std::string& name) {
        return clienttest::InWorldChat(p, store, name);
    }
    // How often the server took a chat connection for the role.
    size_t ChatConnectionsFor(uint64_t roleId) const {
        const std::string spoken = " speaks for role " + std::to_string(roleId);
        const auto log = game->log();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.size() >= spoken.size() &&
                   line.compare(line.size() - spoken.size(), spoken.size(), spoken) == 0;
        }));
    }
    // The chat window, opened by the home's chat button.
    std::shared_ptr<chat::Window_Chat> OpenChat() {
        const auto home = Shown<home::Window_Home>();
        return home && Tap(home, "main/bottom_left/chat") ? Shown<chat::Window_Chat>() : nullptr;
    }
};

TEST_F(ChatAgainstDevServer, ASecondPlayerHearsTheClientAnswersItAndAcceptsItsFriendRequest) {
    // The server's clock, moved on by the test; shared, as the server may read it until it stops.
    const auto later = std::make_shared<std::atomic<int64_t>>(0);
    game->SetClock(
        [later, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(later->load()); });
    ASSERT_TRUE(LogIn());
    const auto chat = Module_Chat::instance();
    const auto friends = Module_Friend::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(chat && friends && me);
    // Accepted on the game session: the history it then asks for has come.
    ASSERT_TRUE(RunUntil([&] { return chat->localMessage != nullptr; })) << ServedLog();
    EXPECT_TRUE(chat->useGameSession());
    EXPECT_EQ(chat->serverRoleId(), me->id_());

    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    bob.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = rb; });
    const auto accepted = bob.Next<net::ScWorldSession>();
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->code, 0);

    // A world line, stamped by the server with the client's own name.
    chat->SendWordMessage("hello world", 0, chat::OpenWhichChat::WorldChat);
    const auto world = Heard<net::ScChatRoomMessage>(bob);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->content, "hello world");
    EXPECT_EQ(world->sendId, me->id_());
    EXPECT_EQ(world->tag.substr(0, world->tag.find('/')), me->name_());

    // A private line, and the answer filed in the client's history as a stranger's.
    chat->SendFriendMessage("psst", 0, rb, 0);
    const auto line = Heard<net::ScChatPrivate>(bob);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->content, "psst");
    EXPECT_EQ(line->sendId, me->id_());
    bob.Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
        m.recvId = me->id_();
        m.tag = "0";
        m.content = "who are you?";
    });
    ASSERT_TRUE(RunUntil([&] { return chat->friend_chat_record[rb].size() == 2u; }));
    EXPECT_EQ(chat->friend_chat_record[rb].back()->content, "who are you?");
    EXPECT_TRUE(chat->m_haveStrangeMes);
    EXPECT_EQ(chat->past_mes, std::vector<uint64_t>{rb});

    // The friend request, accepted by the second player.
    friends->SendAddMes(rb);
    const auto application = Heard<net::ScFriendApplyDetail>(bob);
    ASSERT_TRUE(application && application->applyInfo && application->applyInfo->playerInfo);
    EXPECT_EQ(application->applyInfo->playerInfo->roleId, me->id_());
    bob.Send<net::CsFriendAgree>([&](net::CsFriendAgree& m) { m.applyId = application->applyInfo->applyId; });
    const auto agreed = bob.Next<net::ScFriendAgree>();
    ASSERT_TRUE(agreed);
    EXPECT_EQ(agreed->result, 0);
    ASSERT_TRUE(RunUntil([&] { return friends->IsFriend(rb); })) << ServedLog();
    EXPECT_EQ(friends->GetFriendInfo(rb)->name, "bob");
    EXPECT_EQ(friends->GetFriendInfo(rb)->state, 1);

    // Points given today; at the server's day change the client may give them again.
    const auto given = [&] {
        return std::count(friends->AlreadySendFriend.begin(), friends->AlreadySendFriend.end(), rb) == 1;
    };
    friends->SendFriendPoint(rb);
    ASSERT_TRUE(RunUntil(given)) << ServedLog();
    bool reset = false;
    core::EventManager::AddModuleListener(Module_Friend::EventPointTimesReset,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Friend>>(
                                              this, &reset,
                                              [&](core::ModuleEventOf<Module_Friend>&) { reset = true; }));
    *later = 86400;
    ASSERT_TRUE(RunUntil([&] { return reset; })) << ServedLog();
    EXPECT_TRUE(friends->AlreadySendFriend.empty());
    friends->SendFriendPoint(rb);
    ASSERT_TRUE(RunUntil(given)) << "the server takes the new day's points too: " << ServedLog();
}

// The world, system and union tabs as a player taps them (the union tab takes taps once the role is in a union):
// each shows its own channel's list alone, and a tap on the tab that is on keeps its channel.
TEST_F(ChatAgainstDevServer, TheChannelTabsSwitchWithOneTap) {
    ASSERT_TRUE(LogIn());
    // The new role's first guide holds the finger under its mask until it is followed.
    ASSERT_TRUE(FollowTheFirstGuide());
    const auto unions = guild::Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return unions && !unions->createUnionInfo.empty(); })) << ServedLog();
    unions->CreateUnion("Doves");
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(RunUntil([&] { return me->roleInfo() && me->roleInfo()->leagueID != 0; })) << ServedLog();
    const auto w = OpenChat();
    ASSERT_TRUE(w);
    using chat::OpenWhichChat;
    const auto channel = [&w](OpenWhichChat c) {
        return [&w, c] {
            return w->shown() == c && w->world.plane->activeSelf() == (c == OpenWhichChat::WorldChat) &&
                   w->sys.plane->activeSelf() == (c == OpenWhichChat::SysChat) &&
                   w->unionList.plane->activeSelf() == (c == OpenWhichChat::UnionChat);
        };
    };
    tabtest::TapThroughTabs({{"world", w->word_mes, channel(OpenWhichChat::WorldChat)},
                             {"system", w->sys_mes, channel(OpenWhichChat::SysChat)},
                             {"union", w->m_unionBtn, channel(OpenWhichChat::UnionChat)}},
                            [this](const std::function<bool()>& done) { return RunUntil(done); });
}

TEST_F(ChatAgainstDevServer, WorldLinesGoBothWaysThroughTheChatWindowOpenedFromTheHome) {
    ASSERT_TRUE(LogIn());
    const auto chat = Module_Chat::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(chat && me);
    ASSERT_TRUE(RunUntil([&] { return chat->localMessage != nullptr; })) << ServedLog();
    devservertest::Player bob(game->port());
    const uint64_t rb = InWorld(bob, "bob");
    ASSERT_TRUE(rb);
    const auto w = OpenChat();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->shown(), chat::OpenWhichChat::WorldChat);

    w->mes_add->SetText("hello from the window");
    ASSERT_TRUE(Tap(w, "bg/input_btn/send"));
    const auto heard = Heard<net::ScChatRoomMessage>(bob);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->content, "hello from the window");
    EXPECT_EQ(heard->sendId, me->id_());

    // An emoji from the window's panel, with its picture on the own line.
    ASSERT_TRUE(Tap(w, "bg/input_btn/face "));
    ASSERT_TRUE(RunUntil([&] { return w->gameObject()->Find("emoticons/Image/scrollView/Content/0/0") != nullptr; }));
    ASSERT_TRUE(Tap(w, "emoticons/Image/scrollView/Content/0/0"));
    const auto emoji = Heard<net::ScChatRoomMessage>(bob);
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->type, 1);
    EXPECT_EQ(emoji->content, "face_smile");
    const auto own = w->world.lines.back()->GetComponent<chat::ChatMes>();
    EXPECT_TRUE(own->img_img->gameObject()->Find("emoji")) << "the preloaded picture";
    for (const auto& t : own->gameObject()->GetComponentsInChildren<engine::Text>())
        if (t->isActiveAndEnabled()) {
            EXPECT_NE(t->text(), "face_smile") << "the picture's asset name is not shown";
        }

    bob.Send<net::CsChatRoomMessage>([&](net::CsChatRoomMessage& m) {
        m.tag = "forged/0/x/0/1";
        m.content = "hi back";
    });
    const auto last = [&] {
        return w->world.lines.empty() ? nullptr : w->world.lines.back()->GetComponent<chat::ChatMes>();
    };
    ASSERT_TRUE(RunUntil([&] {
        return last() && last()->mes_txt->gettxt ==
                             "hi\xC2\xA0"
                             "back";
    })) << ServedLog();
    const auto line = last();
    EXPECT_EQ(line->chatname->text(), "bob") << "the server's name, not the sender's own tag";
    EXPECT_EQ(line->ID->text(), std::to_string(rb));
}

TEST_F(ChatAgainstDevServer, TouchingAnotherPlayersHeadShowsThatPlayersStoredDetails) {
    ASSERT_TRUE(LogIn());
    const auto chat = Module_Chat::instance();
    ASSERT_TRUE(chat);
    ASSERT_TRUE(RunUntil([&] { return chat->localMessage != nullptr; })) << ServedLog();
    devservertest::Player bob(game->port());
    const uint64_t rb = InWorld(bob, "bob");
    ASSERT_TRUE(rb);
    bob.Send<net::CsRoleIntroUpdate>([](net::CsRoleIntroUpdate& m) { m.newIntro = "fishing all day"; });
    const auto introduced = bob.Next<net::ScRoleIntroUpdate>();
    ASSERT_TRUE(introduced);
    ASSERT_EQ(introduced->result, 0);
    const auto w = OpenChat();
    ASSERT_TRUE(w);
    bob.Send<net::CsChatRoomMessage>([](net::CsChatRoomMessage& m) {
        m.tag = "bob/0/x/0/1";
        m.content = "over here";
    });
    std::shared_ptr<chat::ChatMes> line;
    ASSERT_TRUE(RunUntil([&] {
        line = w->world.lines.empty() ? nullptr : w->world.lines.back()->GetComponent<chat::ChatMes>();
        return line && line->ID && line->ID->text() == std::to_string(rb);
    })) << ServedLog();
    // The role id the line keeps for its head is not drawn: the terminal reads the name and the text alone.
    EXPECT_FALSE(line->ID->isActiveAndEnabled());
    for (const auto& read : tools::ReadWindows())
        for (const auto& text : read.texts) EXPECT_EQ(text.find("ID " + std::to_string(rb)), std::string::npos) << text;
    ASSERT_TRUE(line->head_btn);
    ASSERT_TRUE(line->head_btn->Click());

    const auto panel = w->gameObject()->Find("Character details");
    ASSERT_TRUE(panel && w->m_detail);
    ASSERT_TRUE(RunUntil([&] { return panel->activeInHierarchy(); })) << ServedLog();
    EXPECT_EQ(w->m_detail->m_ID, rb);
    EXPECT_EQ(w->m_detail->details_name->text(), "bob");
    EXPECT_NE(w->m_detail->details_id->text().find(std::to_string(bob.accountId)), std::string::npos)
        << "the card's number is the one the search takes";
    EXPECT_NE(w->m_detail->details_introduce->text().find("fishing all day"), std::string::npos);
    EXPECT_TRUE(w->m_detail->notfriend->activeSelf()) << "not a friend yet";
    // The card's union invitation, shown for a friend, has its caption as the friend window's card has.
    const auto invite = panel->Find("Rawback/isfriend/invite/Text");
    ASSERT_TRUE(invite && invite->GetComponent<engine::Text>());
    EXPECT_EQ(invite->GetComponent<engine::Text>()->text(), "Invite");

    // The panel's add action reaches the second player as a friend request.
    ASSERT_TRUE(Tap(w, "Character details/Rawback/notfriend /add"));
    const auto application = Heard<net::ScFriendApplyDetail>(bob);
    ASSERT_TRUE(application && application->applyInfo && application->applyInfo->playerInfo);
    EXPECT_EQ(application->applyInfo->playerInfo->roleId, player::Module_Player::instance()->id_());
}

TEST_F(ChatAgainstDevServer, ServedApartTheChatHasItsOwnConnectionWhichComesBackWhenTheServerDropsIt) {
    ASSERT_TRUE(game->ServeChatApart());
    ASSERT_TRUE(LogIn());
    const auto chat = Module_Chat::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(chat && me);
    const uint64_t ra = me->id_();
    ASSERT_TRUE(RunUntil([&] { return chat->localMessage != nullptr; })) << ServedLog();
    EXPECT_FALSE(chat->useGameSession());
    EXPECT_TRUE(chat->connected());
    EXPECT_EQ(chat->port(), game->chatPort());
    EXPECT_EQ(ChatConnectionsFor(ra), 1u) << ServedLog();

    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    auto bobChat = std::make_unique<devservertest::Player>(game->chatPort());
    ASSERT_EQ(Handshake(*bobChat, rb), 0);

    // A world and a private line each way, over the chat connections.
    chat->SendWordMessage("hello world", 0, chat::OpenWhichChat::WorldChat);
    const auto world = Heard<net::ScChatRoomMessage>(*bobChat);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->content, "hello world");
    EXPECT_EQ(world->sendId, ra);
    chat->SendFriendMessage("psst", 0, rb, 0);
    const auto line = Heard<net::ScChatPrivate>(*bobChat);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->content, "psst");
    EXPECT_EQ(line->sendId, ra);
    const auto answer = [&](devservertest::Player& from, const std::string& private_, const std::string& world_) {
        from.Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
            m.recvId = ra;
            m.tag = "0";
            m.content = private_;
        });
        from.Send<net::CsChatRoomMessage>([&](net::CsChatRoomMessage& m) {
            m.tag = "bob/0//0/1";
            m.content = world_;
        });
        return RunUntil([&] {
            const auto& record = chat->friend_chat_record[rb];
            return !record.empty() && record.back()->content == private_ && !chat->word_chat_mes.empty() &&
                   chat->word_chat_mes.back()->content == world_;
        });
    };
    ASSERT_TRUE(answer(*bobChat, "who are you?", "hi back")) << ServedLog();

    // Dropped by the server, which announces the chat again: the client connects and is accepted anew.
    int lost = 0;
    core::EventManager::AddModuleListener(Module_Chat::EventChatLostConnection,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Chat>>(
                                              this, &lost, [&](core::ModuleEventOf<Module_Chat>&) { ++lost; }));
    game->DropChatConnections();
    ASSERT_TRUE(RunUntil([&] { return lost > 0; })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return ChatConnectionsFor(ra) == 2u && chat->connected(); })) << ServedLog();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(chat->useGameSession());
    const auto again = bob.Next<net::ScWorldServerInfo>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->port, game->chatPort());
    bobChat = std::make_unique<devservertest::Player>(game->chatPort());
    ASSERT_EQ(Handshake(*bobChat, rb), 0);
    EXPECT_TRUE(answer(*bobChat, "still there?", "back again")) << ServedLog();
}

// Lines sent to the client's role while it was offline: a friend's are filed as unread lines of that friend, a
// stranger's are not shown.
class ChatLeftWhileOffline : public clienttest::DevServerTest {};

TEST_F(ChatLeftWhileOffline, AFriendsLinesShowAfterTheNextLoginAndAStrangersDoNot) {
    devservertest::Player bob(game->port()), carol(game->port());
    const uint64_t rb = bob.Enter(store, "bob"), rc = carol.Enter(store, "carol");
    ASSERT_TRUE(rb && rc);
    uint64_t ra = 0;
    {
        clienttest::ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn());
        ra = player::Module_Player::instance()->id_();
        const auto friends = Module_Friend::instance();
        friends->SendAddMes(rb);
        std::shared_ptr<net::ScFriendApplyDetail> application;
        ASSERT_TRUE(run.RunUntil([&] { return (application = bob.Next<net::ScFriendApplyDetail>(1ms)) != nullptr; }));
        ASSERT_TRUE(application->applyInfo);
        bob.Send<net::CsFriendAgree>([&](net::CsFriendAgree& m) { m.applyId = application->applyInfo->applyId; });
        ASSERT_TRUE(run.RunUntil([&] { return friends->IsFriend(rb); })) << ServedLog();
    }
    // The friend sees the client go offline; then both write to it.
    std::shared_ptr<net::ScFriendStateChange> gone;
    // The run's end forgot the message kinds, which the players and the server read by.
    net::PacketObject::CollectAllRegisteredPackets();
    while ((gone = bob.Next<net::ScFriendStateChange>()) && !(gone->roleId == ra && gone->state == 0)) {
    }
    ASSERT_TRUE(gone) << ServedLog();
    const struct {
        devservertest::Player* from;
        uint64_t id;
        const char* text;
    } writers[] = {{&bob, rb, "while you were away"}, {&carol, rc, "hello stranger"}};
    for (const auto& w : writers) {
        ASSERT_EQ(Handshake(*w.from, w.id), 0);
        w.from->Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
            m.recvId = ra;
            m.tag = "0";
            m.content = w.text;
        });
        w.from->Send<net::CsChatAllMessage>([](net::CsChatAllMessage&) {});  // answered once the line is kept
        ASSERT_TRUE(w.from->Next<net::ScChatAllMessage>());
    }

    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_EQ(player::Module_Player::instance()->id_(), ra);
    const auto chat = Module_Chat::instance();
    ASSERT_TRUE(run.RunUntil([&] { return !chat->past_mes.empty(); })) << ServedLog();
    EXPECT_EQ(chat->past_mes, std::vector<uint64_t>{rb});
    ASSERT_EQ(chat->friend_chat_record[rb].size(), 1u);
    EXPECT_EQ(chat->friend_chat_record[rb].front()->content, "while you were away");
    EXPECT_EQ(chat->friend_chat_record[rb].front()->sendId, rb) << "filed with the friend as its author";
    EXPECT_FALSE(chat->friend_chat_record.count(rc)) << "a stranger's left line is not shown";
    EXPECT_TRUE(chat->is_pat_mes);
    EXPECT_TRUE(home::Module_Home::instance()->GetIconState(home::HomeIcons::Friend, 0)) << "the friend icon's mark";
}

}  // namespace
