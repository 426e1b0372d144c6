// Activities and welfare of the composed client against the development server: the day's first entry opens the
// welfare window on the sign-in calendar, a sign-in is granted once a day, the activity window claims the login
// task's reward (a second claim is refused by the server) and the box it opens, the achievement page claims a
// finished achievement, a task's progress redraws its own row, each stage reports its own highest combo, the welfare
// panels show their entries' pictures, and a co-operation invitation goes from one player to a friend as a private
// line whose link the friend accepts, checked by the server.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../devserver/GamePlayer.h"
#include "DevServerClient.h"
#include "WelfareWindowSteps.h"
#include "engine/log/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "boot/GeneralConfigInfo.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Chase.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Window_ItemTip.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "level/Level.h"
#include "features/player/Module_Player.h"
#include "features/shop/Module_Shop.h"
#include "features/welfare/Module_Active.h"
#include "features/welfare/Module_Welfare.h"
#include "features/welfare/Window_Active.h"
#include "features/welfare/Window_Welfare.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group17_Daily.h"
#include "ui/UIDynamicImage.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/TweenKinds.h"

namespace {

using welfare::Module_Active;
using welfare::Module_Welfare;

class WelfareAgainstDevServer : public clienttest::DevServerClient {
protected:
    static bool ShownAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string LabelAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    bool ClickCell(const std::shared_ptr<ui::ScrollView>& view, int index, const char* child = nullptr) {
        return RunUntil([&] {
            const auto cell = view ? view->GetNodeByIndex(index) : nullptr;
            const auto go = cell ? (child ? cell->gameObject()->Find(child) : cell->gameObject()) : nullptr;
            const auto button = go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
            return button && button->Click();
        });
    }
    static bool ShownIn(const std::shared_ptr<ui::ScrollView>& view, int index, const char* path) {
        const auto cell = view ? view->GetNodeByIndex(index) : nullptr;
        const auto go = cell ? cell->gameObject()->Find(path) : nullptr;
        return go && go->activeInHierarchy();
    }
    bool Heard(const std::string& text) const { return ServedLog().find(text) != std::string::npos; }
    uint32_t Gold() { return player::Module_Player::instance()->GetMoneyCount(items::CurrencySubType::Gold); }
};

TEST_F(WelfareAgainstDevServer, TheFirstEntryOfTheDaySignsInAndTheLoginTaskPays) {
    ASSERT_TRUE(LogIn());
    const auto welfare = Module_Welfare::instance();
    ASSERT_TRUE(welfare);
    ASSERT_TRUE(RunUntil([&] { return !welfare->m_allWeflarInfo->empty() && welfare->sign_info; }));
    EXPECT_EQ(welfare->m_allWeflarInfo->front()->id, 1) << "the sign-in entry has the lowest priority";
    EXPECT_TRUE(home::Module_Home::instance()->GetIconState(static_cast<int32_t>(home::HomeIcons::Welfare), 0))
        << "today is not signed";

    // The home's welfare button opens the welfare window on the calendar (the day's first entry selects it).
    std::shared_ptr<home::Window_Home> menu;
    ASSERT_TRUE(RunUntil([&] { return (menu = Menu()) != nullptr; }));
    const auto opened = ui::Window::GetOpenedWindow<welfare::Window_Welfare>();
    if (!opened || !opened->actived()) {
        ASSERT_TRUE(Tap(menu, "main/top_left/icons/welfare"));
    }
    const auto w = Shown<welfare::Window_Welfare>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(RunUntil([&] { return ShownAt(w, "sign_Panel"); }));
    ASSERT_EQ(welfare->setInfo->size(), 7u);
    EXPECT_EQ(welfare->setInfo->front()->state, 2);
    ASSERT_TRUE(ClickCell(w->m_signScroll, 0));
    ASSERT_TRUE(RunUntil([&] { return welfare->isget; })) << ServedLog();
    EXPECT_EQ(welfare->setInfo->front()->state, 1);
    EXPECT_TRUE(Heard("signed in, day 1"));
    // A second sign-in of the day is refused by the server and changes nothing.
    welfare->SendSign();
    ASSERT_TRUE(RunUntil([&] { return Heard("a second sign-in of the game day"); }));
    EXPECT_EQ(welfare->setInfo->at(1)->state, 0);

    // Choosing another label colours it and slides the marker under its row (4 units lower); the label chosen
    // before takes the plain colour back.
    const auto labelColour = [&](int index) {
        const auto cell = w->m_lableScroll->GetNodeByIndex(index);
        return cell->gameObject()->Find("label_Txt")->GetComponent<engine::Text>()->color();
    };
    ASSERT_TRUE(ClickCell(w->m_lableScroll, 1));
    ASSERT_EQ(welfare->m_chooseInfo->id, (*welfare->m_allWeflarInfo)[1]->id);
    const auto chosen = w->m_lableScroll->GetNodeByIndex(1)->parent();
    const auto selected =
        w->m_lableScroll->GetNodeByIndex(1)->gameObject()->Find("label_Txt")->GetComponent<ui::TweenColor>()->to;
    const auto marker = w->m_checkImg->rectTransform();
    const auto rowParent = std::dynamic_pointer_cast<engine::RectTransform>(chosen);
    ASSERT_TRUE(rowParent);
    const engine::Vector2 under = rowParent->anchoredPosition() + engine::Vector2{0, -4};
    ASSERT_TRUE(RunUntil([&] {
        return marker->anchoredPosition() == under && labelColour(1) == selected &&
               labelColour(0) == engine::Color::white();
    })) << "marker "
        << marker->anchoredPosition().x << "," << marker->anchoredPosition().y;
    // Only the chosen label's toggle is on; one tap on another label's toggle chooses that label.
    const auto labelToggle = [&](int index) {
        return w->m_lableScroll->GetNodeByIndex(index)->parent()->gameObject()->GetComponent<engine::Toggle>();
    };
    EXPECT_TRUE(labelToggle(1)->isOn());
    EXPECT_FALSE(labelToggle(0)->isOn());
    ASSERT_TRUE(labelToggle(0)->Click());
    EXPECT_EQ(welfare->m_chooseInfo->id, (*welfare->m_allWeflarInfo)[0]->id);
    EXPECT_TRUE(labelToggle(0)->isOn());
    EXPECT_FALSE(labelToggle(1)->isOn());
    // A tap on the chosen label's toggle keeps it on.
    ASSERT_TRUE(labelToggle(0)->Click());
    EXPECT_TRUE(labelToggle(0)->isOn());
    EXPECT_TRUE(ShownAt(w, "sign_Panel"));

    // The activity window: the login task is claimable and pays once.
    const auto active = Module_Active::instance();
    ASSERT_TRUE(RunUntil([&] { return !active->DailyOpenList->empty(); }));
    EXPECT_EQ(active->DailyOpenList->front()->taskId, 1) << "the finished task is at the front";
    EXPECT_TRUE(active->DailyHint());
    w->Hide(true);
    ui::Window::ShowAsync(welfare::Window_Active::kName);
    const auto win = Shown<welfare::Window_Active>();
    ASSERT_TRUE(win);
    // The row's reward slots show the task's gold and points, one cell each.
    EXPECT_TRUE(RunUntil(
        [&] { return ShownIn(win->m_dailyView, 0, "rewardgrid/0") && ShownIn(win->m_dailyView, 0, "rewardgrid/1"); }));
    EXPECT_FALSE(ShownIn(win->m_dailyView, 0, "rewardgrid/2"));
    const uint32_t gold = Gold();
    ASSERT_TRUE(ClickCell(win->m_dailyView, 0, "get_btn"));
    ASSERT_TRUE(RunUntil([&] { return Gold() == gold + 200; })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return player::Module_Player::instance()->roleInfo()->dayActivePoint == 20; }));
    EXPECT_EQ(active->StateOf(1), welfare::EnumActiveState::CanPick) << "20 points open the first box";
    active->SendGetDaward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a daily claim of task 1: refusal 2"); }));

    // The open box's marker shows its preview with the points had and needed; its claim takes the box once.
    ASSERT_TRUE(RunUntil([&] { return ShownAt(win, "dailymission/dailyreward_panel/state_group/0/canget_yes"); }));
    ASSERT_TRUE(Tap(win, "dailymission/dailyreward_panel/state_group/0/canget_yes"));
    ASSERT_TRUE(RunUntil([&] { return ShownAt(win, "preview_panel/get_button"); }));
    EXPECT_EQ(LabelAt(win, "preview_panel/have_num/current_text"), "20");
    EXPECT_EQ(LabelAt(win, "preview_panel/have_num/max_text"),
              std::to_string(active->ActiveValue.front()->activePoint));
    ASSERT_TRUE(Tap(win, "preview_panel/get_button"));
    ASSERT_TRUE(RunUntil([&] { return active->StateOf(1) == welfare::EnumActiveState::AlreadPick; })) << ServedLog();
    EXPECT_TRUE(RunUntil([&] { return ShownAt(win, "dailymission/dailyreward_panel/state_group/0/canget_already"); }));
}

// A task's progress redraws that task's row alone: the other rows keep what they show.
TEST_F(WelfareAgainstDevServer, ATasksProgressRedrawsItsOwnRowOnly) {
    constexpr uint16_t kLoginTask = 1, kStagesTask = 2;  // the two rows the list shows
    // The server's progress of the stages task, as a won stage tells it, sent when the client next reports a combo
    // (which the server only notes).
    game->Also<net::CsHistoryMaxCombo>([](devserver::GameServer::Client& c, net::CsHistoryMaxCombo&) {
        auto v = net::PacketObject::Create<net::ScDailyValChange>();
        v->taskId = kStagesTask;
        v->newVal = 2;
        c.Send(*v);
    });
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    const auto rowOf = [&](uint16_t task) {
        for (std::size_t i = 0; i < active->DailyOpenList->size(); ++i)
            if ((*active->DailyOpenList)[i]->taskId == task) return static_cast<int>(i);
        return -1;
    };
    ASSERT_TRUE(RunUntil([&] { return rowOf(kStagesTask) >= 0 && rowOf(kLoginTask) >= 0; }));
    ui::Window::ShowAsync(welfare::Window_Active::kName);
    const auto win = Shown<welfare::Window_Active>();
    ASSERT_TRUE(win);
    const auto label = [&](uint16_t task, const char* path) -> std::shared_ptr<engine::Text> {
        const auto cell = win->m_dailyView->GetNodeByIndex(rowOf(task));
        const auto go = cell ? cell->gameObject()->Find(path) : nullptr;
        return go ? go->GetComponent<engine::Text>() : nullptr;
    };
    ASSERT_TRUE(
        RunUntil([&] { return label(kStagesTask, "progress_bg/current_text") && label(kLoginTask, "name_text"); }));
    EXPECT_EQ(label(kStagesTask, "progress_bg/current_text")->text(), "0");
    label(kLoginTask, "name_text")->SetText("not drawn again");
    active->SendMaxCombo(1, false);
    ASSERT_TRUE(RunUntil([&] { return label(kStagesTask, "progress_bg/current_text")->text() == "2"; })) << ServedLog();
    // The rows are drawn again at once, in the event's handling.
    EXPECT_EQ(label(kLoginTask, "name_text")->text(), "not drawn again");
}

class WelfareStepsAgainstDevServer : public clienttest::WelfareWindowSteps {};

// Each battle reports its own highest combo: two stages played one after the other, two reports.
TEST_F(WelfareStepsAgainstDevServer, EachStageReportsItsOwnHighestCombo) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    const std::string reported =
        "role " + std::to_string(player::Module_Player::instance()->roleInfo()->roleId) + " reports a combo of ";
    const auto reports = [&] {
        std::vector<int> combos;
        for (const auto& line : game->log())
            if (line.rfind(reported, 0) == 0) combos.push_back(std::stoi(line.substr(reported.size())));
        return combos;
    };
    for (std::size_t stage = 1; stage <= 2; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(WinFirstStage(), "");
        const auto combos = reports();
        ASSERT_EQ(combos.size(), stage) << ServedLog("role");
        EXPECT_GE(combos.back(), 1);
    }
}

// A rune the level rewards give names the welfare among its sources, with its line; taken from the drop-source
// panel, the source opens the welfare window on the level rewards.
TEST_F(WelfareStepsAgainstDevServer, AWelfareDropSourceOpensTheWelfareWindowOnItsEntry) {
    constexpr int32_t kLevelRewards = 4, kRune = 40102;
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FinishDropSourcesGuide());
    // The day's first entry opens the window on its sign-in: that is closed first.
    const auto first = OpenWelfare(9);
    ASSERT_TRUE(first);
    ASSERT_TRUE(client->Close(first));

    const auto& sources = global::Module_Global::instance()->GetDropJump(kRune);
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(sources.front().desc, "Welfare activities");
    EXPECT_EQ(sources.front().wName, Window_Welfare::kName);
    EXPECT_EQ(sources.front().lable, kLevelRewards);
    EXPECT_TRUE(sources.front().open) << "the role has the level rewards";
    const auto source = OpenDropSource(kRune);
    ASSERT_TRUE(source) << "an open source";
    ASSERT_TRUE(source->Click());
    ASSERT_TRUE(Shown<Window_Welfare>());
    EXPECT_TRUE(RunUntil([&] { return Welfare()->m_chooseInfo && Welfare()->m_chooseInfo->id == kLevelRewards; }));
}

// Each panel shows the pictures its entry names: the level-up panel a background and, after a comma, a frame.
TEST_F(WelfareStepsAgainstDevServer, EachPanelShowsThePicturesItsEntryNames) {
    ASSERT_TRUE(LogIn());
    const auto w = OpenWelfare(9);
    ASSERT_TRUE(w);
    // The picture an image shows: the name it loaded, or none when nothing is shown.
    const auto picture = [&](const char* path) -> std::string {
        const auto go = w->gameObject()->Find(path);
        const auto image = go ? go->GetComponent<engine::Image>() : nullptr;
        const auto dynamic = go ? go->GetComponent<ui::UIDynamicImage>() : nullptr;
        return image && image->enabled() && image->sprite() && dynamic ? dynamic->image() : std::string();
    };
    const struct {
        int32_t entry;
        const char* path;
        const char* shown;
    } cases[] = {
        {2, "firstFlush_Panel/bg/text_Img", "ui_welfare_first"},
        {4, "levelup_Panel/bg/titleBg_Img", "ui_welfare_title_bg"},
        {4, "levelup_Panel/bg/titleFrame_Img", "ui_welfare_title_frame"},
        {6, "levelup_Panel/bg/titleBg_Img", "ui_welfare_title_bg"},
        {6, "levelup_Panel/bg/titleFrame_Img", ""},  // no comma: no frame
        {7, "continuous_Panel/bg/text01_Img", "ui_welfare_recharge"},
        {8, "cumulative_Panel/bg/text01_Img", "ui_welfare_recharge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(ChooseLabel(w, c.entry));
        EXPECT_TRUE(RunUntil([&] { return picture(c.path) == c.shown; }))
            << "entry " << c.entry << ": " << picture(c.path);
    }
    // A picture the bundles do not hold is told and leaves its image empty; the other one still shows.
    engine::LogCapture log;
    const auto level = Welfare()->Find(4);
    level->icon = "ui_welfare_none,ui_welfare_title_frame";
    w->SetTypePlane(level);
    EXPECT_TRUE(RunUntil([&] { return log.Contains("the picture ui_welfare_none is missing"); }));
    EXPECT_EQ(picture("levelup_Panel/bg/titleBg_Img"), "");
    EXPECT_EQ(picture("levelup_Panel/bg/titleFrame_Img"), "ui_welfare_title_frame");
}

TEST_F(WelfareAgainstDevServer, APurchaseFinishesAnAchievementWhoseRowOnTheAchievementPageClaimsIt) {
    constexpr uint16_t kFixedShop = 202, kStone = 10101;
    constexpr int32_t kPurchaseAchievement = 3, kItsDiamonds = 10;
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    const auto shops = shop::Module_Shop::instance();
    ASSERT_TRUE(RunUntil([&] { return shops->GetTargetShop(kFixedShop) && !active->Achieveinfo->empty(); }));
    const auto due = [&] {
        const auto it = active->CanGetList.find(kPurchaseAchievement);
        return it != active->CanGetList.end() && it->second;
    };
    EXPECT_FALSE(due());
    shops->SendBuyInfo(kFixedShop, kStone, 1);
    ASSERT_TRUE(RunUntil(due)) << ServedLog();

    ui::Window::ShowAsync(welfare::Window_Active::kName);
    const auto win = Shown<welfare::Window_Active>();
    ASSERT_TRUE(win);
    ASSERT_TRUE(RunUntil([&] { return win->achieve_btn && win->achieve_btn->Click(); }));
    ASSERT_TRUE(RunUntil([&] { return ShownAt(win, "achieve_panel"); }));
    // The row's place in the list, which is sorted again after a claim.
    const auto rowOf = [&] {
        for (std::size_t i = 0; i < active->Achieveinfo->size(); ++i)
            if ((*active->Achieveinfo)[i]->id == kPurchaseAchievement) return static_cast<int>(i);
        return -1;
    };
    const int index = rowOf();
    ASSERT_GE(index, 0);
    EXPECT_TRUE(RunUntil([&] { return ShownIn(win->m_achieveView, index, "get_butotn"); }));
    const uint32_t diamonds = player::Module_Player::instance()->gemCount();
    ASSERT_TRUE(ClickCell(win->m_achieveView, index, "get_butotn"));
    ASSERT_TRUE(RunUntil([&] { return player::Module_Player::instance()->gemCount() == diamonds + kItsDiamonds; }))
        << ServedLog();
    // The reward tip shows over the window; the row, drawn again, shows the reward taken.
    EXPECT_TRUE(Shown<items::Window_ItemTip>());
    const auto set = [&](const char* path) {
        const auto cell = win->m_achieveView->GetNodeByIndex(rowOf());
        const auto go = cell ? cell->gameObject()->Find(path) : nullptr;
        return go && go->activeSelf();
    };
    // A taken row goes to the end of the list, which is scrolled to it.
    win->m_achieveView->ScrollToIndex(rowOf(), 0);
    EXPECT_TRUE(RunUntil([&] { return set("get_already") && !set("get_butotn"); }));
    // A second claim is refused by the server.
    active->GetAchevereward(kPurchaseAchievement);
    EXPECT_TRUE(RunUntil([&] { return Heard("an achievement claim of 3: refusal"); }));
}

}  // namespace

namespace {

// A co-operation invitation between the composed client and a second player on a raw connection.
class CoopAgainstDevServer : public WelfareAgainstDevServer {
protected:
    void Befriend(uint64_t a, uint64_t b) {
        ASSERT_TRUE(store.SaveState(a, "friends", "{\"friends\":[" + std::to_string(b) + "]}"));
        ASSERT_TRUE(store.SaveState(b, "friends", "{\"friends\":[" + std::to_string(a) + "]}"));
    }
};

TEST_F(CoopAgainstDevServer, AFriendAcceptsTheInvitationLinkAndAStrangerIsRefused) {
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    ASSERT_TRUE(RunUntil([&] { return active->CoopTaskList->size() == 2; })) << ServedLog();
    const auto task = active->CoopTaskList->front();
    ASSERT_EQ(task->taskId, 1) << "the friend task comes first";
    EXPECT_EQ(task->friendId, 0u);
    const uint64_t me = player::Module_Player::instance()->id_();

    devservertest::Player friendPlayer(game->port()), stranger(game->port());
    const uint64_t friendId = friendPlayer.Enter(store, "coopmate");
    const uint64_t strangerId = stranger.Enter(store, "stranger");
    ASSERT_TRUE(friendId && strangerId);
    Befriend(me, friendId);

    // The owner asks whom to invite, ticks the friend and sends the invitation as a private line.
    active->checkTaskID = task->uid;
    active->GetCanInvate(task->taskId);
    ASSERT_TRUE(RunUntil([&] { return active->CoopInvateList->size() == 1; })) << ServedLog();
    EXPECT_EQ(active->CoopInvateList->front(), friendId);
    ASSERT_TRUE(active->TickFriend(friendId, 1));
    EXPECT_FALSE(active->TickFriend(strangerId, 1)) << "the panel's limit is strict";
    active->SendInvatePlayer(32618, 2);
    std::shared_ptr<net::ScChatPrivate> line;
    ASSERT_TRUE(RunUntil([&] {
        return (line = friendPlayer.Next<net::ScChatPrivate>(std::chrono::milliseconds(10))) != nullptr;
    })) << ServedLog();
    const std::string link = "coop:" + std::to_string(task->uid) + ":" + std::to_string(me);
    EXPECT_NE(line->content.find("{a\xC2\xA0href=" + link + "}"), std::string::npos) << line->content;
    EXPECT_NE(line->content.find("<color=#FFD700>Help me kill 2 gate guards!</color>"), std::string::npos)
        << line->content;

    // A stranger who copied the link is refused by the server; the friend joins, and the owner hears of it.
    stranger.Send<net::CsCooperateAgree>([&](net::CsCooperateAgree& m) { m.uid = task->uid; });
    const auto refused = stranger.Next<net::ScCooperateAgree>();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->result, 0);
    friendPlayer.Send<net::CsCooperateAgree>([&](net::CsCooperateAgree& m) { m.uid = task->uid; });
    const auto agreed = friendPlayer.Next<net::ScCooperateAgree>();
    ASSERT_TRUE(agreed && agreed->cooperate);
    EXPECT_EQ(agreed->result, 0);
    EXPECT_EQ(agreed->cooperate->ownerId, me);
    ASSERT_TRUE(RunUntil([&] { return task->friendId == friendId; })) << ServedLog();
    EXPECT_TRUE(active->CheckCoop(friendId));
    EXPECT_FALSE(active->CheckCoop(strangerId));

    // The owner removes the partner, who is told; the task waits for a partner again.
    active->KickedOutFriend(task->uid, friendId);
    ASSERT_TRUE(RunUntil([&] { return task->friendId == 0; })) << ServedLog();
    EXPECT_TRUE(friendPlayer.Next<net::ScCooperateBeKicked>());
    EXPECT_FALSE(active->CheckCoop(friendId));
}

}  // namespace

namespace {

// The co-operation page of the activity window: the partner's row, the monster panel and its stage jump.
class CoopPageAgainstDevServer : public CoopAgainstDevServer {
protected:
    // The router's page request opens the co-operation page.
    std::shared_ptr<welfare::Window_Active> OpenCoopPage() {
        global::Module_Announcement::instance()->subType = 2;
        ui::Window::ShowAsync(welfare::Window_Active::kName);
        return Shown<welfare::Window_Active>();
    }
};

TEST_F(CoopPageAgainstDevServer, ThePartnersRowShowsTheFriendAndAMonsterStageOpensTheCampaign) {
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    ASSERT_TRUE(RunUntil([&] { return active->CoopTaskList->size() == 2; })) << ServedLog();
    const auto task = active->CoopTaskList->front();
    const uint64_t me = player::Module_Player::instance()->id_();
    devservertest::Player friendPlayer(game->port());
    const uint64_t friendId = friendPlayer.Enter(store, "coopmate");
    ASSERT_TRUE(friendId);
    Befriend(me, friendId);
    const auto friends = chat::Module_Friend::instance();
    friends->SendFriendList();
    ASSERT_TRUE(RunUntil([&] {
        const auto& list = friends->FriendList();
        return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p && p->roleId == friendId; });
    })) << ServedLog();
    friendPlayer.Send<net::CsCooperateAgree>([&](net::CsCooperateAgree& m) { m.uid = task->uid; });
    ASSERT_TRUE(RunUntil([&] { return task->friendId == friendId; })) << ServedLog();

    ASSERT_TRUE(FinishDropSourcesGuide()) << "stage jumps are drop sources";
    const auto win = OpenCoopPage();
    ASSERT_TRUE(win);
    ASSERT_TRUE(RunUntil([&] { return ShownAt(win, "assist_panel") && ShownIn(win->m_coopView, 0, "player/player"); }));
    EXPECT_FALSE(ShownIn(win->m_coopView, 0, "player/invinte"));
    const auto row = win->m_coopView->GetNodeByIndex(0)->gameObject();
    EXPECT_EQ(row->Find("player/player/name")->GetComponent<engine::Text>()->text(), "coopmate");
    EXPECT_TRUE(row->Find("player/player/bg")->GetComponent<chat::headBoxFriend>()) << "the partner's frame";
    EXPECT_TRUE(row->Find("player/player/bg/mask")->GetComponent<engine::Image>()->sprite()) << "the class avatar";
    EXPECT_TRUE(ShownIn(win->m_coopView, 0, "pre_award_parent/0")) << "the task's gold";
    EXPECT_FALSE(ShownIn(win->m_coopView, 0, "pre_award_parent/1"));

    // The solo task's monster guards the gate: its panel lists the open gate stages; the first opens the campaign
    // on it and the panel closes.
    ASSERT_TRUE(ClickCell(win->m_coopView, 1, "boss/boss"));
    ASSERT_TRUE(RunUntil([&] { return ShownAt(win, "assist_panel/monsterStage"); }));
    EXPECT_EQ(win->m_monIcon->GetComponent<ui::UIDynamicImage>()->image(), "coop_boss_guard");
    ASSERT_FALSE(active->CoopShowList->empty()) << "no open stage has the gate's guards";
    EXPECT_FALSE(ShownAt(win, "assist_panel/monsterStage/background/bg/noappear"));
    const int32_t stage = active->CoopShowList->front().chaseId;
    ASSERT_TRUE(ClickCell(win->m_monsterView, 0));
    const auto target = chase::Module_Chase::instance()->targetTaskFromForge;
    ASSERT_TRUE(target);
    EXPECT_EQ(target->taskId(), stage);
    EXPECT_FALSE(win->m_monShowPlane->activeSelf());
    EXPECT_TRUE(Shown<chase::Window_Chase>());
}

// A stage entry taken inside the labyrinth: the server hears that the player left, the home loads, then the
// campaign opens on the stage.
TEST_F(CoopPageAgainstDevServer, AStageEntryTakenInTheLabyrinthGoesHomeFirst) {
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    const auto maze = labyrinth::Module_Labyrinth::instance();
    ASSERT_TRUE(RunUntil([&] {
        return active->CoopTaskList->size() == 2 &&
               maze->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge;
    })) << ServedLog();
    const uint64_t me = player::Module_Player::instance()->id_();
    ASSERT_TRUE(FinishDropSourcesGuide()) << "stage jumps are drop sources";
    const auto win = OpenCoopPage();
    ASSERT_TRUE(win);
    ASSERT_TRUE(ClickCell(win->m_coopView, 1, "boss/boss"));
    ASSERT_FALSE(active->CoopShowList->empty());
    const auto entry = active->CoopShowList->front();
    win->Hide(true);

    std::shared_ptr<ui::Window> home;
    ASSERT_TRUE(RunUntil([&] { return (home = ui::Window::GetOpenedWindow(home::Window_Home::kName)) != nullptr; }));
    ASSERT_TRUE(Tap(home, "main/middle_right/dungeons_btn") && Tap(home, "dungeons/labyrinth"));
    ASSERT_TRUE(RunUntil([&] {
        return !level::Level::loading &&
               level::Level::currentLevel() == labyrinth::Module_Labyrinth::LABYRINTH_LEVEL_ID;
    }));
    chase::Module_Chase::instance()->targetTaskFromForge = nullptr;
    win->SetShowClick(entry);
    const std::string left = "labyrinth left by role " + std::to_string(me);
    ASSERT_TRUE(RunUntil([&] {
        const auto target = chase::Module_Chase::instance()->targetTaskFromForge;
        return Heard(left) && !level::Level::loading &&
               level::Level::currentLevel() == boot::GeneralConfigInfo::shomeLevel() && target &&
               target->taskId() == entry.chaseId;
    })) << ServedLog();
    EXPECT_TRUE(Shown<chase::Window_Chase>());
}

// A stage entry held down by the pointer shows its text without the panel's colour; sliding off the row or
// lifting the finger brings the colour back, and only a lift over the row takes the entry.
TEST_F(CoopPageAgainstDevServer, AStageEntryHeldDownShowsItsPlainText) {
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    ASSERT_TRUE(RunUntil([&] { return active->CoopTaskList->size() == 2; })) << ServedLog();
    ASSERT_TRUE(FinishDropSourcesGuide()) << "stage jumps are drop sources";
    const auto win = OpenCoopPage();
    ASSERT_TRUE(win);
    ASSERT_TRUE(ClickCell(win->m_coopView, 1, "boss/boss"));
    ASSERT_TRUE(RunUntil([&] { return ShownIn(win->m_monsterView, 0, "bg/name"); }));
    const auto entry = active->CoopShowList->front();
    ASSERT_FALSE(entry.desc.empty());
    const auto row = win->m_monsterView->GetNodeByIndex(0)->gameObject();
    const auto name = row->Find("bg/name")->GetComponent<engine::Text>();
    const std::string coloured = "<color=#81E2E7FF>" + entry.desc + "</color>";
    EXPECT_EQ(name->text(), coloured);

    // A window still fading in takes no new press.
    ASSERT_TRUE(RunUntil([&] { return !win->animating(); }));
    // The screen's geometry: what lies under the finger.
    const auto es = engine::EventSystem::current();
    ASSERT_TRUE(es);
    const auto under = std::make_shared<std::shared_ptr<engine::GameObject>>(row);
    es->hitTest = [under](engine::Vector2) { return *under; };
    auto& input = client->eng.input();
    input.InjectMouseButtonDown(0);
    EXPECT_TRUE(RunUntil([&] { return name->text() == entry.desc; })) << name->text();
    *under = nullptr;
    EXPECT_TRUE(RunUntil([&] { return name->text() == coloured; })) << name->text();
    input.InjectMouseButtonUp(0);
    Frame();
    EXPECT_TRUE(win->m_monShowPlane->activeSelf()) << "a lift off the row takes nothing";

    *under = row;
    input.InjectMouseButtonDown(0);
    EXPECT_TRUE(RunUntil([&] { return name->text() == entry.desc; })) << name->text();
    input.InjectMouseButtonUp(0);
    EXPECT_TRUE(RunUntil([&] { return !win->m_monShowPlane->activeSelf(); })) << "a lift over the row takes it";
    EXPECT_EQ(name->text(), coloured);
    es->hitTest = nullptr;
}

// The co-operation rows show the kills the server counted (each task's bar and count) and claim a finished task's
// reward. The counts are put in the server's store (a won stage counts its kills: WelfareRowsTest) and reach the
// client on its next entry.
TEST_F(CoopPageAgainstDevServer, TheRowsShowTheCountedKillsAndAFinishedTaskPays) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([&] { return Module_Active::instance()->CoopTaskList->size() == 2; })) << ServedLog();
    const uint64_t me = player::Module_Player::instance()->id_();
    const auto stored = store.LoadState(me, "coop");
    ASSERT_TRUE(stored);
    auto tasks = nlohmann::json::parse(*stored);
    ASSERT_TRUE(tasks.is_array() && tasks.size() == 2u) << *stored;
    for (auto& t : tasks) {
        if (t["taskId"] == 1) {
            t["ownVal"] = 1;
            t["partnerVal"] = 0;
        } else {
            t["ownVal"] = 5;
            t["state"] = 1;
        }
    }
    ASSERT_TRUE(store.SaveState(me, "coop", tasks.dump()));
    client.reset();
    client.emplace(server.Url("/"));
    ASSERT_TRUE(LogIn());
    const auto active = Module_Active::instance();
    ASSERT_TRUE(RunUntil([&] { return active->CoopTaskList->size() == 2 && active->CoopTaskList->back()->state == 1; }))
        << ServedLog();

    const auto win = OpenCoopPage();
    ASSERT_TRUE(win);
    ASSERT_TRUE(RunUntil([&] { return ShownAt(win, "assist_panel") && ShownIn(win->m_coopView, 1, "player/reward"); }));
    const auto at = [&](int index, const char* path) {
        return win->m_coopView->GetNodeByIndex(index)->gameObject()->Find(path);
    };
    const auto value = [&](int index, const char* path) {
        return at(index, path)->GetComponent<engine::Text>()->text();
    };
    const auto fill = [&](int index, const char* path) {
        return at(index, path)->GetComponent<engine::Image>()->fillAmount();
    };
    // The friend task: the owner's kills on the first bar, the partner's on the second.
    EXPECT_EQ(value(0, "task_1/bg/value"), "1/2");
    EXPECT_FLOAT_EQ(fill(0, "task_1/bg/progress"), 0.5f);
    EXPECT_EQ(value(0, "task_2/bg/value"), "0/2");
    EXPECT_FLOAT_EQ(fill(0, "task_2/bg/progress"), 0.0f);
    EXPECT_FALSE(ShownIn(win->m_coopView, 0, "player/reward"));
    // The solo task is finished: one bar, full, and its claim.
    EXPECT_EQ(value(1, "task_1/bg/value"), "5/5");
    EXPECT_FLOAT_EQ(fill(1, "task_1/bg/progress"), 1.0f);
    EXPECT_FALSE(ShownIn(win->m_coopView, 1, "task_2"));
    const uint32_t gold = Gold();
    ASSERT_TRUE(ClickCell(win->m_coopView, 1, "player/reward/rewardBtn"));
    ASSERT_TRUE(RunUntil([&] { return Gold() == gold + 1000; })) << ServedLog();
    ASSERT_TRUE(
        RunUntil([&] { return ShownIn(win->m_coopView, 1, "off") && !ShownIn(win->m_coopView, 1, "player/reward"); }));
}

}  // namespace
