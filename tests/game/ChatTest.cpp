// The composed client's chat and friends against the development server, with a second player on the server:
// the chat rides on the game session and is accepted, the second player hears the client's world and private
// lines under the client's own name, answers privately, and accepts the client's friend request; a touch on the
// second player's head shows that player's details as the server keeps them, and the server's day change lets the
// client give friend points again.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "devserver/GamePlayer.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Module_Friend.h"
#include "features/chat/Window_Chat.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"
#include "ui/text/Chathyperlink.h"

namespace {

using chat::Module_Chat;
using chat::Module_Friend;
using namespace std::chrono_literals;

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
        const uint64_t id = p.Enter(store, name);
        if (!id) return 0;
        p.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = id; });
        return p.Next<net::ScWorldSession>() ? id : 0;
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
    ASSERT_TRUE(line->head_btn);
    ASSERT_TRUE(line->head_btn->Click());

    const auto panel = w->gameObject()->Find("Character details");
    ASSERT_TRUE(panel && w->m_detail);
    ASSERT_TRUE(RunUntil([&] { return panel->activeInHierarchy(); })) << ServedLog();
    EXPECT_EQ(w->m_detail->m_ID, rb);
    EXPECT_EQ(w->m_detail->details_name->text(), "bob");
    EXPECT_NE(w->m_detail->details_introduce->text().find("fishing all day"), std::string::npos);
    EXPECT_TRUE(w->m_detail->notfriend->activeSelf()) << "not a friend yet";

    // The panel's add action reaches the second player as a friend request.
    ASSERT_TRUE(Tap(w, "Character details/Rawback/notfriend /add"));
    const auto application = Heard<net::ScFriendApplyDetail>(bob);
    ASSERT_TRUE(application && application->applyInfo && application->applyInfo->playerInfo);
    EXPECT_EQ(application->applyInfo->playerInfo->roleId, player::Module_Player::instance()->id_());
}

}  // namespace
