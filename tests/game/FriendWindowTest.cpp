// The friend window of the composed client against the development server, with a second player on a raw game
// connection: opened from the home's friend button, the search by the second player's number, the request sent
// from the result card and agreed by the other side, the private chat both ways through the pane, and removing
// the friend through the header's confirmation.
#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "TapTabs.h"
#include "devserver/GamePlayer.h"
#include "features/chat/FriendRows.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "features/chat/Window_Friend.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"
#include "tools/client/TerminalScreen.h"
#include "ui/text/Chathyperlink.h"

namespace {

using chat::Module_Chat;
using chat::Module_Friend;
using chat::Window_Friend;
using namespace std::chrono_literals;

class FriendWindowAgainstDevServer : public clienttest::DevServerClient {
protected:
    template <class M>
    std::shared_ptr<M> Heard(devservertest::Player& p) {
        std::shared_ptr<M> m;
        RunUntil([&] { return (m = p.Next<M>(1ms)) != nullptr; });
        return m;
    }
    static bool Active(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    template <class C>
    static bool Active(const std::shared_ptr<C>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }
    // A finger on a tab: the toggle switches on.
    bool Switch(const std::shared_ptr<engine::Toggle>& t) {
        return RunUntil([&] { return t && t->gameObject()->activeInHierarchy() && t->Click() && t->isOn(); });
    }
    static std::string Label(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; }
};

TEST_F(FriendWindowAgainstDevServer, TwoPlayersBecomeFriendsChatAndPartThroughTheWindow) {
    ASSERT_TRUE(LogIn());
    const auto chat = Module_Chat::instance();
    const auto friends = Module_Friend::instance();
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(chat && friends && me);
    ASSERT_TRUE(RunUntil([&] { return chat->localMessage != nullptr; })) << ServedLog();
    devservertest::Player pal(game->port());
    const uint64_t rp = pal.Enter(store, "pal");
    ASSERT_TRUE(rp);
    pal.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = rp; });
    ASSERT_TRUE(pal.Next<net::ScWorldSession>());

    const auto home = Shown<home::Window_Home>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(Tap(home, "main/top_left/icons/friend"));
    const auto w = Shown<Window_Friend>();
    ASSERT_TRUE(w) << "the home's friend button opens the friend window";
    EXPECT_TRUE(Active(w->FlistNothing)) << "no friends yet";
    EXPECT_FALSE(Active(w->Chat_Panel));
    EXPECT_EQ(Label(w->friendNow), "0");
    EXPECT_EQ(Label(w->friendTop), "80");

    // The search by the other player's number, and the request from the result card.
    ASSERT_TRUE(Switch(w->addFriend));
    EXPECT_TRUE(Active(w->selectfriend));
    w->select_Id->SetText(std::to_string(pal.accountId));
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/selectfriend/selectback/select"));
    ASSERT_TRUE(RunUntil([&] { return Active(w->selectok_panel) && Label(w->selectok_name) == "pal"; })) << ServedLog();
    EXPECT_EQ(Label(w->selectok_IDFalse), std::to_string(rp));
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/selectfriend/selectok_panel/selectok/add"));
    EXPECT_FALSE(w->selectok_add->interactable());
    const auto application = Heard<net::ScFriendApplyDetail>(pal);
    ASSERT_TRUE(application && application->applyInfo && application->applyInfo->playerInfo);
    EXPECT_EQ(application->applyInfo->playerInfo->roleId, me->id_());
    pal.Send<net::CsFriendAgree>([&](net::CsFriendAgree& m) { m.applyId = application->applyInfo->applyId; });
    ASSERT_TRUE(RunUntil([&] { return friends->IsFriend(rp); })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return Label(w->friendNow) == "1"; }));
    EXPECT_FALSE(w->selectok_add->interactable()) << "applied once: the result card cannot apply again";

    // The private chat: the friend opened on the my-friends tab, a line each way.
    ASSERT_TRUE(Switch(w->chatBtn));
    ASSERT_TRUE(RunUntil([&] { return Active(w->Chat_Panel) && Label(w->Chat_name) == "pal"; }));
    EXPECT_EQ(w->ChatPartner(), rp);
    const auto before = w->chat_obj.size();
    w->mes_add->SetText("hello pal");
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/input_btn/send"));
    const auto line = Heard<net::ScChatPrivate>(pal);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->content, "hello pal");
    EXPECT_EQ(w->chat_obj.size(), before + 1);
    EXPECT_EQ(w->mes_add->text(), "");
    pal.Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
        m.recvId = me->id_();
        m.tag = "0";
        m.content = "hello back";
    });
    ASSERT_TRUE(RunUntil([&] { return w->chat_obj.size() == before + 2; })) << ServedLog();
    const auto bubble = w->chat_obj.back()->GetComponent<chat::ChatMes>();
    ASSERT_TRUE(bubble && bubble->mes_txt);
    EXPECT_NE(bubble->mes_txt->gettxt.find("hello"), std::string::npos);
    EXPECT_EQ(Label(bubble->chatname), "pal");
    // The role ids the friend's row, the header and the lines keep for the code are not drawn: the terminal reads
    // the friend's name, and no "ID" or "chatid" with a number.
    std::vector<std::shared_ptr<engine::Text>> kept{w->Chat_id, bubble->ID};
    for (const auto& row : w->gameObject()->GetComponentsInChildren<chat::FriendPrecast>())
        if (row->gameObject()->activeInHierarchy()) kept.push_back(row->ID_friend);
    ASSERT_GE(kept.size(), 3u) << "the friend's row is shown";
    for (const auto& text : kept) {
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->isActiveAndEnabled()) << text->gameObject()->name();
    }
    std::string read;
    for (const auto& shown : tools::ReadWindows())
        for (const auto& text : shown.texts) read += text + "\n";
    EXPECT_NE(read.find("pal"), std::string::npos) << read;
    EXPECT_FALSE(std::regex_search(read, std::regex("(ID|chatid) " + std::to_string(rp) + "\\b"))) << read;

    // The recent and friends lists below the my-friends tab as a player taps them, ending on the friends: each
    // shows its own list alone, both with the friend's pane.
    const auto list = [&](bool recent) {
        return [&, recent] {
            return w->Scroll_Lately->gameObject()->activeSelf() == recent &&
                   w->Scroll_friend->gameObject()->activeSelf() != recent && w->ChatPartner() == rp;
        };
    };
    tabtest::TapThroughTabs({{"recent", w->Lately_Btn, list(true)}, {"friends", w->friendBtn, list(false)}},
                            [this](const std::function<bool()>& done) { return RunUntil(done); });

    // An emoji from the pane's panel; the voice button is there in the template only.
    EXPECT_FALSE(w->record_Btn->interactable());
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/input_btn/face "));
    ASSERT_TRUE(RunUntil([&] { return w->gameObject()->Find("emoticons/Image/jpg_img/Content/0/0") != nullptr; }));
    ASSERT_TRUE(Tap(w, "emoticons/Image/jpg_img/Content/0/0"));
    const auto emoji = Heard<net::ScChatPrivate>(pal);
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->type, 1);
    EXPECT_EQ(emoji->content, "face_smile");
    EXPECT_EQ(w->chat_obj.size(), before + 3);
    EXPECT_FALSE(Active(w->emoticons));

    // Parting: the header's delete asks first, naming the friend.
    ASSERT_TRUE(Tap(w, "fiend_Panel/background/Panle_list/chat/deleteButton"));
    ASSERT_TRUE(Active(w->Deleted_group));
    EXPECT_EQ(Label(w->IDIDID), std::to_string(rp));
    ASSERT_TRUE(Tap(w, "deleted_panel/yes"));
    ASSERT_TRUE(RunUntil([&] { return !friends->IsFriend(rp); })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return Label(w->friendNow) == "0"; }));
    EXPECT_TRUE(Active(w->FlistNothing));
    EXPECT_FALSE(Active(w->Chat_Panel));
}

// The search's refusals as the window shows them, and an application agreed while the applicant's list is full:
// each reads as what happened.
TEST_F(FriendWindowAgainstDevServer, SearchAndAgreeRefusalsSayWhatHappened) {
    ASSERT_TRUE(LogIn());
    const auto me = player::Module_Player::instance();
    ASSERT_TRUE(me);
    devservertest::Player pal(game->port());
    const uint64_t rp = pal.Enter(store, "pal");
    ASSERT_TRUE(rp);
    const auto toasts = clienttest::ClientRun::Toasts(this);
    const auto home = Shown<home::Window_Home>();
    ASSERT_TRUE(home && Tap(home, "main/top_left/icons/friend"));
    const auto w = Shown<Window_Friend>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Switch(w->addFriend));
    const auto search = [&](uint32_t number) {
        w->select_Id->SetText(std::to_string(number));
        return Tap(w, "fiend_Panel/background/Panle_list/selectfriend/selectback/select");
    };

    // A number no player has: the not-found panel with its sentence, no result card.
    ASSERT_TRUE(search(pal.accountId + 1000));
    ASSERT_TRUE(RunUntil([&] { return Active(w->selectfalse_panel); })) << ServedLog();
    EXPECT_FALSE(Active(w->selectok_panel));
    std::vector<std::string> shown;
    for (const auto& t : w->selectfalse_panel->GetComponentsInChildren<engine::Text>()) shown.push_back(t->text());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "No player has that number."), shown.end());

    // One's own number: its toast, and the panels stay as they were.
    ASSERT_TRUE(search(login::Module_Login::instance()->account.acc_id));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); })) << ServedLog();
    EXPECT_EQ(toasts->back(), "That is your own number.");
    EXPECT_FALSE(Active(w->selectok_panel));

    // The applicant's list fills before the agree: theirs is full, not one's own.
    pal.Send<net::CsFriendAddApply>([&](net::CsFriendAddApply& m) { m.roleId = me->id_(); });
    ASSERT_TRUE(pal.Next<net::ScFriendAddApply>());
    std::vector<uint64_t> many;
    for (uint64_t id = 1; id <= 80; ++id) many.push_back(900000 + id);
    ASSERT_TRUE(store.SaveState(rp, "friends", nlohmann::json{{"friends", many}}.dump()));
    ASSERT_TRUE(Switch(w->friendRequests));
    std::shared_ptr<chat::ApplyFriendInfo> row;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& r : w->Scroll_Apply->gameObject()->GetComponentsInChildren<chat::ApplyFriendInfo>())
            if (r->ID == rp && r->add && r->add->gameObject()->activeInHierarchy()) row = r;
        return row != nullptr;
    })) << "the application's row";
    toasts->clear();
    ASSERT_TRUE(TapOn(row->add->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); })) << ServedLog();
    EXPECT_EQ(toasts->back(), "Their friend list is full.");
    EXPECT_FALSE(Module_Friend::instance()->IsFriend(rp));
    core::EventManager::RemoveTarget(this);
}

}  // namespace
