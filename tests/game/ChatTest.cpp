// The composed client's chat and friends against the development server, with a second player on the server:
// the chat rides on the game session and is accepted, the second player hears the client's world and private
// lines under the client's own name, answers privately, and accepts the client's friend request.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "devserver/GamePlayer.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Module_Friend.h"
#include "features/chat/Window_Chat.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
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
};

TEST_F(ChatAgainstDevServer, ASecondPlayerHearsTheClientAnswersItAndAcceptsItsFriendRequest) {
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
}

TEST_F(ChatAgainstDevServer, WorldLinesGoBothWaysThroughTheChatWindowOpenedFromTheHome) {
    ASSERT_TRUE(LogIn());
    const auto chat = Module_Chat::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(chat && me);
    ASSERT_TRUE(RunUntil([&] { return chat->localMessage != nullptr; })) << ServedLog();
    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    bob.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = rb; });
    ASSERT_TRUE(bob.Next<net::ScWorldSession>());

    const auto home = Shown<home::Window_Home>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(Tap(home, "main/bottom_left/chat"));
    const auto w = Shown<chat::Window_Chat>();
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

}  // namespace
