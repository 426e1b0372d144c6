// The friend window's pane and player card of the composed client against the development server, with a second
// player on a raw game connection: a line read at the pane's newest end leaves the friend unmarked; a union link
// in a private line leads to the union's join prompt; the card invites to the own union and starts a friend duel;
// a co-operation partner is not deleted; the closed add-friend prompt keeps quiet about later friendships.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "DevServerClient.h"
#include "devserver/GamePlayer.h"
#include "engine/storage/KeyValueStore.h"
#include "features/battleui/Window_PVP.h"
#include "features/chase/Module_Chase.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Chatclick.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "features/chat/Window_ApplyFriend.h"
#include "features/chat/Window_Friend.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "features/welfare/Module_Active.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group24_Union.h"
#include "ui/text/Chathyperlink.h"
#include "ui/window/Window_Alert.h"

namespace {

using chat::Module_Chat;
using chat::Module_Friend;
using chat::Window_Friend;
using namespace std::chrono_literals;

class FriendCardAgainstDevServer : public clienttest::DevServerClient {
protected:
    template <class M>
    std::shared_ptr<M> HeardBy(devservertest::Player& p) {
        std::shared_ptr<M> m;
        RunUntil([&] { return (m = p.Next<M>(1ms)) != nullptr; });
        return m;
    }
    static bool Shows(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    static std::string TextAt(const std::shared_ptr<ui::Window>& w, const std::string& path) {
        const auto go = w ? w->gameObject()->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static uint64_t OwnId() { return player::Module_Player::instance()->id_(); }

    // The client logged in, "pal" in the game on a raw connection and, once the client applied and pal agreed,
    // its friend.
    void MeetPal() {
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(RunUntil([] { return Module_Chat::instance()->localMessage != nullptr; })) << ServedLog();
        pal.emplace(game->port());
        rp = pal->Enter(store, "pal");
        ASSERT_TRUE(rp);
        pal->Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = rp; });
        ASSERT_TRUE(pal->Next<net::ScWorldSession>());
    }
    void BefriendPal() {
        Module_Friend::instance()->SendAddMes(rp);
        const auto application = HeardBy<net::ScFriendApplyDetail>(*pal);
        ASSERT_TRUE(application && application->applyInfo);
        pal->Send<net::CsFriendAgree>([&](net::CsFriendAgree& m) { m.applyId = application->applyInfo->applyId; });
        ASSERT_TRUE(RunUntil([&] { return Module_Friend::instance()->IsFriend(rp); })) << ServedLog();
    }
    // The friend window from the home, its pane on pal.
    std::shared_ptr<Window_Friend> OpenPane() {
        const auto home = Shown<home::Window_Home>();
        if (!home || !Tap(home, "main/top_left/icons/friend")) return nullptr;
        const auto w = Shown<Window_Friend>();
        if (!w || !RunUntil([&] { return Shows(w->Chat_Panel) && w->ChatPartner() == rp; })) return nullptr;
        return w;
    }
    void PalSays(const std::string& content) {
        pal->Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
            m.recvId = OwnId();
            m.tag = "0";
            m.content = content;
        });
    }

    std::optional<devservertest::Player> pal;
    uint64_t rp = 0;
};

TEST_F(FriendCardAgainstDevServer, ThePaneReadsALineAtItsNewestEndAndAUnionLinkLeadsToTheJoinPrompt) {
    MeetPal();
    // The add-friend prompt of an assisted stage, shown once and closed: later friendships are not its.
    const auto toasts = clienttest::ClientRun::Toasts(this);
    auto comrade = net::PacketObject::Create<net::PAssistInfo>();
    comrade->type = 4;
    comrade->playerInfo = net::PacketObject::Create<net::PPlayerInfo>();
    comrade->playerInfo->name = "Wanderer";
    chase::Module_Chase::instance()->LastComrade = comrade;
    ui::Window::ShowAsync("window_applyFriend");
    const auto prompt = Shown<chat::Window_ApplyFriend>();
    ASSERT_TRUE(prompt && Tap(prompt, "person_frame/titled_bg/close_btn"));
    ASSERT_TRUE(RunUntil([&] { return !prompt->actived(); }));
    BefriendPal();
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(*toasts, std::vector<std::string>{"Friend request sent."}) << "no word of a helper";

    const auto w = OpenPane();
    ASSERT_TRUE(w);
    // The captions the pane and the tabs show, written at open.
    static constexpr struct {
        const char* path;
        const char* text;
    } kCaptions[] = {
        {"fiend_Panel/background/myfriend/selected/Text", "My friends"},
        {"fiend_Panel/background/addfriend/selected/Text", "Add friends"},
        {"fiend_Panel/background/friendrequests/selected/Text", "Requests"},
        {"fiend_Panel/background/Panle_list/chat/tip_txt", "Messages are kept for your friends while they are away."},
        {"fiend_Panel/background/Panle_list/chat/input_btn/input/add", "Say something..."},
        {"fiend_Panel/background/Panle_list/selectfriend/selectback/idselect/placeholder", "Player number"},
        {"Character details/bg/zhi_text", "Tap outside to close"},
    };
    for (const auto& c : kCaptions) EXPECT_EQ(TextAt(w, c.path), c.text) << c.path;

    // A live line of the partner: the button points at it, as unread, until the newest end shows.
    const auto chat = Module_Chat::instance();
    const auto unread = [&] { return std::count(chat->past_mes.begin(), chat->past_mes.end(), rp) > 0; };
    PalSays("look down");
    ASSERT_TRUE(RunUntil([&] { return Shows(w->m_newThisObj); })) << ServedLog();
    EXPECT_TRUE(unread());
    EXPECT_EQ(TextAt(w, "fiend_Panel/background/Panle_list/chat/downBtn/Text"), "New messages below");
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/downBtn"));
    EXPECT_FALSE(Shows(w->m_newThisObj));
    EXPECT_FALSE(unread()) << "the line is on screen: read";
    EXPECT_EQ(w->friend_value->value(), 0.0f);
    // Scrolled back into the history, an own line brings the pane to its newest end again.
    w->friend_value->SetValue(0.5f);
    EXPECT_TRUE(Shows(w->m_newThisObj));
    EXPECT_EQ(TextAt(w, "fiend_Panel/background/Panle_list/chat/downBtn/Text"), "Back to the newest")
        << "nothing unread below";
    w->mes_add->SetText("back at the end");
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/input_btn/send"));
    EXPECT_EQ(w->friend_value->value(), 0.0f);
    EXPECT_FALSE(Shows(w->m_newThisObj));

    // Pal's union, and his invitation link in a private line: the lookup by id and the join prompt.
    pal->Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Wolves"; });
    const auto made = pal->Next<net::ScUnionCreate>();
    ASSERT_TRUE(made && made->result == 0 && made->baseinfo);
    const std::string id = std::to_string(made->baseinfo->id);
    const size_t bubbles = w->chat_obj.size();
    PalSays("Join {a href=un:Wolves:" + id + "}Wolves{=a} now");
    ASSERT_TRUE(RunUntil([&] { return w->chat_obj.size() == bubbles + 1; })) << ServedLog();
    const auto line = w->chat_obj.back()->GetComponent<chat::ChatMes>();
    ASSERT_TRUE(line && line->mes_txt);
    const auto click = line->mes_txt->gameObject()->GetComponent<chat::Chatclick>();
    ASSERT_TRUE(click);
    click->Click("un:Wolves:" + id);
    const auto alert = Shown<ui::Window_Alert>();
    ASSERT_TRUE(alert) << ServedLog("union");
    EXPECT_EQ(alert->content->text(), "Join the union Wolves?");
    ASSERT_TRUE(Tap(alert, "buttons/confirm_btn"));
    ASSERT_TRUE(RunUntil([&] {
        const auto me = player::Module_Player::instance()->roleInfo();
        return me && me->leagueID == static_cast<uint64_t>(made->baseinfo->id);
    })) << ServedLog("union");

    // The invitation is a line of its own, unread until the newest end shows; back home then, the friend icon's
    // mark is off: nothing waits unread.
    EXPECT_TRUE(unread());
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/downBtn"));
    ASSERT_TRUE(client->Close(w));
    EXPECT_FALSE(home::Module_Home::instance()->GetIconState(home::HomeIcons::Friend, 0));
}

TEST_F(FriendCardAgainstDevServer, TheCardInvitesToTheOwnUnionStartsADuelAndACoopPartnerStays) {
    MeetPal();
    BefriendPal();
    const auto unions = guild::Module_Union::instance();
    unions->CreateUnion("Tourers");
    ASSERT_TRUE(RunUntil([] {
        const auto me = player::Module_Player::instance()->roleInfo();
        return me && me->leagueID != 0;
    })) << ServedLog("union");
    const uint64_t league = player::Module_Player::instance()->roleInfo()->leagueID;
    const auto w = OpenPane();
    ASSERT_TRUE(w);

    // The card from the header's details: the server says pal may be invited, and the invite button shows.
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/detailsButton"));
    ASSERT_TRUE(RunUntil([&] { return Shows(w->Character_details); }));
    ASSERT_TRUE(RunUntil([] { return Module_Friend::instance()->CanInviteUnion == 0; })) << ServedLog();
    ASSERT_TRUE(Tap(w, "Character details/Rawback/isfriend/invite"));
    const auto alert = Shown<ui::Window_Alert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->content->text(), "Invite this player to your union?");
    ASSERT_TRUE(Tap(alert, "buttons/confirm_btn"));
    const auto invitation = HeardBy<net::ScChatPrivate>(*pal);
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->content,
              "Come and join my union {a href=un:Tourers:" + std::to_string(league) + "}Tourers{=a}!");

    // Pal in a union now: the check says so, and the button only tells.
    pal->Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = static_cast<int64_t>(league); });
    ASSERT_TRUE(pal->Next<net::ScUnionAdd>());
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/detailsButton"));
    ASSERT_TRUE(RunUntil([] { return Module_Friend::instance()->CanInviteUnion == 1; })) << ServedLog();
    const auto toasts = clienttest::ClientRun::Toasts(this);
    ASSERT_TRUE(Tap(w, "Character details/Rawback/isfriend/invite"));
    EXPECT_EQ(*toasts, std::vector<std::string>{"That player is in a union already."});

    // A co-operation task with pal running: confirming his deletion keeps him, and the confirmation open.
    auto task = net::PacketObject::Create<net::PCooperateInfo>();
    task->uid = 7;
    task->ownerId = OwnId();
    task->friendId = rp;
    welfare::Module_Active::instance()->CoopTaskList->push_back(task);
    w->Character_details->SetActive(false);
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/deleteButton"));
    ASSERT_TRUE(Shows(w->Deleted_group));
    toasts->clear();
    ASSERT_TRUE(Tap(w, "deleted_panel/yes"));
    EXPECT_EQ(*toasts, std::vector<std::string>{"Your co-operation partner cannot be removed now."});
    EXPECT_TRUE(Shows(w->Deleted_group));
    ASSERT_TRUE(Tap(w, "deleted_panel/equip_prop/top/button"));
    welfare::Module_Active::instance()->CoopTaskList->clear();

    // The duel: the PVP lobby waits for the friend, who hears the invitation.
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/detailsButton"));
    ASSERT_TRUE(RunUntil([&] { return Shows(w->Character_details); }));
    ASSERT_TRUE(Tap(w, "Character details/Rawback/isfriend/compare"));
    EXPECT_TRUE(Shown<battleui::Window_PVP>()) << "the lobby opens on the friend duel";
    const auto invited = HeardBy<net::ScMatchInviteInfo>(*pal);
    ASSERT_TRUE(invited && invited->roleInfo) << ServedLog();
    EXPECT_EQ(invited->roleInfo->roleId, OwnId());
    EXPECT_FALSE(engine::KeyValueStore::Shared().GetString("invation" + std::to_string(rp)).empty())
        << "the invitation's time is kept for its cool-down";
}

class AssistPointsAgainstDevServer : public clienttest::DevServerTest {};

// Points earned as a friend's partner while away are told on the home once, then the count is 0.
TEST_F(AssistPointsAgainstDevServer, TheHomeTellsThePointsEarnedAwayOnce) {
    uint32_t account = 0;
    {
        clienttest::ClientRun first(server.Url("/"));
        ASSERT_TRUE(first.LogIn());
        account = login::Module_Login::instance()->account.acc_id;
    }
    const auto role = store.RoleOf(account);
    ASSERT_TRUE(role);
    ASSERT_TRUE(store.SaveState(role->roleId, "friends", R"({"assist":7})"));
    clienttest::ClientRun run(server.Url("/"));
    const auto toasts = clienttest::ClientRun::Toasts(this);
    ASSERT_TRUE(run.LogIn());
    const std::string told = "You earned 7 friend points while your friends fought at your side.";
    const auto wasTold = [&] { return std::count(toasts->begin(), toasts->end(), told); };
    // The answer may come after the home first showed: the next return to the home tells it.
    ASSERT_TRUE(run.RunUntil([&] { return wasTold() || Module_Friend::instance()->offlineGetFriendPoint == 7; }));
    if (!wasTold()) {
        const auto menu = run.Shown<home::Window_Home>();
        ASSERT_TRUE(menu && run.Tap(menu, "main/top_left/icons/friend"));
        const auto w = run.Shown<Window_Friend>();
        ASSERT_TRUE(w && run.Close(w));
    }
    EXPECT_EQ(wasTold(), 1);
    EXPECT_EQ(Module_Friend::instance()->offlineGetFriendPoint, 0);
    const auto menu = run.Shown<home::Window_Home>();
    ASSERT_TRUE(menu && run.Tap(menu, "main/top_left/icons/friend"));
    const auto w = run.Shown<Window_Friend>();
    ASSERT_TRUE(w && run.Close(w));
    EXPECT_EQ(wasTold(), 1) << "told once";
}

}  // namespace
