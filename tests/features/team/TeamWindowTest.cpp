// The team stages' windows from their template bundles: the selection window's icons and clicks, the room entry
// window's countdown, the room panel's buttons, paging, member frames and stars, the invite panel's checks and the
// purchase panel with its analytics report.
#include <gtest/gtest.h>

#include <filesystem>

#include "TeamFixture.h"
#include "engine/time/Clock.h"
#include "features/login/Module_TalkingData.h"
#include "features/guide/BaseRestrain.h"
#include "features/team/TeamWindows.h"
#include "level/battle/BattleServices.h"
#include "ui/UIAtlasTarget.h"

namespace teamtest {
namespace {

namespace fs = std::filesystem;
using team::AwakeTaskItem;
using team::Object;
using team::Window_Awaketeam;
using team::Window_CreateRoom;
using team::Window_TeamMatch;

// Opens the real windows on top of the room fixture and reads them back through paths in their
// templates, so a renamed node in a bundle shows up here as a failed check.
class TeamWindowTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        for (const char* b : {"window_awaketeam", "window_createroom", "window_teammatch"})
            Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
    }
    void TearDown() override {
        // The flag is static and outlives the window and the test. Left set, it would change what
        // a click on a stage does in the next test.
        Window_TeamMatch::IsChooseStage = false;
        TeamTest::TearDown();
    }
    // Reads the object's own flag, not that of its parents, so a child under a hidden panel can
    // still count as active. A missing path gives false, the same as a hidden object.
    static bool Active(const Object& root, const std::string& path) {
        const auto go = root ? root->Find(path) : nullptr;
        return go && go->activeSelf();
    }
    static std::shared_ptr<engine::Button> ButtonAt(const Object& root, const std::string& path) {
        const auto go = root ? root->Find(path) : nullptr;
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    static std::string TextAt(const Object& root, const std::string& path) {
        const auto go = root ? root->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // The icon in slot i of the normal (or event) row; the shown state child's name ("1" locked, "2" to
    // challenge, "3" passed).
    static std::string Shown(const std::shared_ptr<engine::Transform>& slot) {
        // Exactly one child is expected. A leftover icon beside the new one therefore reads as "no
        // icon" too, instead of hiding behind the first child.
        if (!slot || slot->childCount() != 1) return "no icon";
        const auto icon = slot->GetChild(0)->gameObject();
        // The names are joined, so an icon showing two states at once gives "13" or the like and
        // fails the comparison.
        std::string shown;
        for (const char* s : {"1", "2", "3"})
            if (Active(icon, s)) shown += s;
        return shown;
    }
    // This hides the fixture's Room, which delivers a match reply. A test of this class that wants
    // that one has to write TeamTest::Room; InRoom, defined in the base class, still calls its
    // own.
    std::shared_ptr<Window_TeamMatch> Room() {
        auto w = OpenAndWait<Window_TeamMatch>(Window_TeamMatch::kName);
        Settle();
        return w;
    }
};

TEST_F(TeamWindowTest, TheSelectionShowsAsManyIconsAsSlotsWithTheirStates) {
    // Replaces the rows loaded by SetUp with four normal and two event stages, one more of each
    // kind than the window has slots.
    LoadTeam({{41, 120, TeamType::Double},
              {42, 120, TeamType::Any, {41}},
              {43, 120, TeamType::Any, {41, 42}},
              {44, 120},
              {51, 121},
              {52, 121}});
    // 43 is left out, so a locked stage lies between held ones. No record has a star, so the
    // passed state of 41 and 42 cannot come from stars.
    TeamTasks({Task(41), Task(42), Task(44), Task(51), Task(52)});
    ASSERT_EQ(team->LastStageId(), 44) << "the newest held stage has no slot here";
    auto w = OpenAndWait<Window_Awaketeam>(Window_Awaketeam::kName);
    ASSERT_TRUE(w);
    Settle();
    ASSERT_EQ(w->frames.size(), 3u);
    ASSERT_EQ(w->specialFrames.size(), 1u);
    EXPECT_EQ(Shown(w->frames[0]), "3") << "no star and not the newest: passed";
    EXPECT_EQ(Shown(w->frames[1]), "3");
    EXPECT_EQ(Shown(w->frames[2]), "1") << "not held: locked";
    EXPECT_EQ(Shown(w->specialFrames[0]), "2") << "one event icon for its one slot";
    EXPECT_EQ(w->stageItemList.size(), 3u);
    const auto locked = w->frames[2]->GetChild(0)->gameObject();
    EXPECT_TRUE(locked->GetComponent<engine::Image>()->gray());
    EXPECT_FALSE(Active(locked, "Flag"));
    // Every icon, enterable or locked, carries its row for the guide's steps to point at.
    const auto tag = [](const std::shared_ptr<engine::Transform>& slot) {
        const auto r = slot->GetChild(0)->gameObject()->GetComponent<guide::BaseRestrain>();
        return r ? r->restrainId() : 0;
    };
    EXPECT_EQ(tag(w->frames[0]), 41);
    EXPECT_EQ(tag(w->frames[1]), 42);
    EXPECT_EQ(tag(w->frames[2]), 43);
    EXPECT_EQ(tag(w->specialFrames[0]), 51);

    // The locked icon names what unlocks it.
    ASSERT_TRUE(locked->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(toasts.back(), "243:45");

    // Showing again makes the icons anew.
    w->Hide(true);
    Settle();
    // The window is fetched again, and the icons used below come from this second showing.
    w = OpenAndWait<Window_Awaketeam>(Window_Awaketeam::kName);
    Settle();
    // Still three and not six: the list is emptied before it is filled again.
    EXPECT_EQ(w->stageItemList.size(), 3u);

    // An enterable icon opens the room entry window on its task.
    ASSERT_TRUE(w->frames[1]->GetChild(0)->gameObject()->GetComponent<engine::Button>()->Click());
    std::shared_ptr<Window_CreateRoom> entry;
    // The window opens over several frames, so being found is not enough; it must be active before
    // its texts are read.
    ASSERT_TRUE(Until([&] { return (entry = ui::Window::GetOpenedWindow<Window_CreateRoom>()) && entry->actived(); }));
    Settle();
    EXPECT_EQ(TextAt(entry->gameObject(), "task_confirm_panel/kuang/name_Txt"), "stage42");
    EXPECT_EQ(entry->currentClick->taskId(), 42);
}

TEST_F(TeamWindowTest, WhileChoosingTheRoomsOwnStageGoesBackToTheRoomAndTheFlagMarksIt) {
    InRoom(41, true);
    // Set before the window opens. With it, a click on an icon concerns the stage of the existing
    // room, whereas without it the click opens the room entry window.
    Window_TeamMatch::IsChooseStage = true;
    auto w = OpenAndWait<Window_Awaketeam>(Window_Awaketeam::kName);
    Settle();
    // Holds w by reference, so after the window is opened a second time below it reads the new
    // window's icons.
    const auto icon = [&](int i) { return w->frames[static_cast<std::size_t>(i)]->GetChild(0)->gameObject(); };
    EXPECT_TRUE(Active(icon(0), "Flag"));
    EXPECT_FALSE(Active(icon(1), "Flag"));
    ASSERT_TRUE(icon(0)->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(Until([] {
        const auto room = ui::Window::GetOpenedWindow<Window_TeamMatch>();
        return room && room->actived();
    }));
    // Marks the end of what the click sent, as the ready request goes out without a guard.
    team->Request_Readly(true);
    EXPECT_EQ(NextRoomRequest(), net::CsTeamPveReady::kID) << "no switch was sent";

    // Another stage is asked of the server.
    Window_TeamMatch::IsChooseStage = true;
    w = OpenAndWait<Window_Awaketeam>(Window_Awaketeam::kName);
    Settle();
    ASSERT_TRUE(icon(1)->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(NextRoomRequest(), net::CsTeamPveSwitchStage::kID);
}

TEST_F(TeamWindowTest, TheCaptainAloneInATwoPlayerStageCannotStartAndPagesWithinTheList) {
    // Stage 41 needs two players, and the player is alone in the room as its captain.
    InRoom(41, false);
    const auto w = Room();
    ASSERT_TRUE(w && w->teamWindow && w->teamWindow->isInit);
    const auto root = w->gameObject();
    const auto start = ButtonAt(root, "team_panel/start_Btn");
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_TRUE(start->GetComponent<engine::Image>()->gray());
    EXPECT_EQ(TextAt(root, "team_panel/start_Btn/start_text"), "243:17");
    EXPECT_EQ(TextAt(root, "team_panel/awakeMissionName_Txt"), "stage41");
    EXPECT_FALSE(Active(root, "team_panel/memberFrame_Img"));
    EXPECT_TRUE(Active(root, "team_panel/invite_Panel"));
    // The grey start button still takes the click and answers with the reason instead of starting.
    ASSERT_TRUE(start->Click());
    EXPECT_EQ(toasts.back(), "243:5");
    // The first stage of the list: previous is grey, next is not.
    EXPECT_EQ(w->teamWindow->Index(), 0);
    EXPECT_FALSE(ButtonAt(root, "team_panel/awakeMissionImage_scrollView/changePage_Btn_left")->interactable());
    const auto next = ButtonAt(root, "team_panel/awakeMissionImage_scrollView/changePage_Btn_right");
    EXPECT_TRUE(next->interactable());
    // The click just asks the server for 42, naming 41 as the present stage. The index and the
    // stage name are checked after the reply, which is what moves the page for everyone in the
    // room.
    ASSERT_TRUE(next->Click());
    nettest::Bytes payload;
    ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveSwitchStage::kID);
    EXPECT_EQ(payload, Request<net::CsTeamPveSwitchStage>([](net::CsTeamPveSwitchStage& m) {
                  m.roomId = 900;
                  m.nowStageId = 41;
                  m.stageId = 42;
              }));
    Deliver<net::ScTeamPveSwitchStage>([](net::ScTeamPveSwitchStage& m) { m.stageId = 42; });
    EXPECT_EQ(w->teamWindow->Index(), 1);
    EXPECT_EQ(TextAt(root, "team_panel/awakeMissionName_Txt"), "stage42");
}

TEST_F(TeamWindowTest, AMemberSeesNoStartAndCannotPage) {
    // The mate is the captain here and the player the second member, so the paging buttons are off
    // even though 42 has neighbours on both sides.
    InRoom(42, true, false);
    const auto w = Room();
    ASSERT_TRUE(w);
    const auto root = w->gameObject();
    EXPECT_FALSE(Active(root, "team_panel/start_Btn"));
    EXPECT_TRUE(Active(root, "team_panel/ready_Btn"));
    EXPECT_FALSE(Active(root, "team_panel/cancel_Btn"));
    EXPECT_FALSE(Active(root, "team_panel/memberFrame_Img/TickOut"));
    EXPECT_FALSE(ButtonAt(root, "team_panel/awakeMissionImage_scrollView/changePage_Btn_left")->interactable());
    EXPECT_FALSE(ButtonAt(root, "team_panel/awakeMissionImage_scrollView/changePage_Btn_right")->interactable());
    EXPECT_EQ(TextAt(root, "team_panel/captainFrame_Img/captainName_Txt"), "role77");
    ASSERT_TRUE(ButtonAt(root, "team_panel/ready_Btn")->Click());
    nettest::Bytes payload;
    ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveReady::kID);
    // The player's own ready reply is what swaps the ready button for the cancel button.
    Deliver<net::ScTeamPveReady>([](net::ScTeamPveReady& m) {
        m.roleId = kMe;
        m.isReady = true;
    });
    EXPECT_FALSE(Active(root, "team_panel/ready_Btn"));
    EXPECT_TRUE(Active(root, "team_panel/cancel_Btn"));
}

TEST_F(TeamWindowTest, TheInvitePanelTakesFiveChecksAndListsEachPlayerOnce) {
    // The friend and union modules are not built: their lists are the outside world here.
    std::vector<std::shared_ptr<net::PPlayerInfo>> friends, union_;
    const auto player = [](uint64_t role, int8_t online = 1) {
        auto p = net::PacketObject::Create<net::PPlayerInfo>();
        p->roleId = role;
        p->name = "p" + std::to_string(role);
        p->state = online;
        return p;
    };
    for (uint64_t r = 5; r <= 10; ++r) friends.push_back(player(r));
    friends.push_back(player(11, 0));
    // 5 is already among the friends, kMe is the player and 12 is new, so the union adds one row
    // to the six online friends.
    union_ = {player(5), player(kMe), player(12)};
    level::battle::RoomServices::friendList.Set([&] { return friends; });
    Module_AwakeMatch::Services::unionMembers.Set([&] { return union_; });
    InRoom(42, false);
    const auto w = Room();
    ASSERT_TRUE(w && w->teamWindow);
    ASSERT_TRUE(ButtonAt(w->gameObject(), "team_panel/invite_Panel")->Click());
    const auto invite = w->teamWindow->inviteWindow;
    ASSERT_TRUE(invite && invite->isInit);
    ASSERT_EQ(invite->candidates.size(), 7u) << "six online friends and one union member; not the player";
    // Rows 0 to 4 are roles 5 to 9, which fills the limit of five checks.
    for (std::size_t i = 0; i < 5; ++i) invite->RowClick(i);
    EXPECT_EQ(invite->Check.size(), 5u);
    EXPECT_TRUE(toasts.empty());
    invite->RowClick(5);
    EXPECT_EQ(invite->Check.size(), 5u) << "a sixth check is refused";
    EXPECT_EQ(toasts.back(), "9810:0");
    EXPECT_FALSE(invite->rows[5]->Find("selectbox")->activeSelf());
    // A click on a checked row takes its check away. That leaves four, so row 5 is now accepted
    // and its role 10 goes to the end of the list.
    invite->RowClick(2);
    invite->RowClick(5);
    EXPECT_EQ(invite->Check.size(), 5u);
    EXPECT_EQ(invite->Check.back()->roleId, 10u);
    EXPECT_TRUE(invite->rows[5]->Find("selectbox")->activeSelf());
    // The return closes the panel first, and the checks go with it.
    EXPECT_TRUE(w->teamWindow->OnReturn());
    EXPECT_FALSE(invite->isInit);
    EXPECT_TRUE(invite->Check.empty());
}

TEST_F(TeamWindowTest, TheMatchingCountdownStopsAtOneUnlessAFrameFallsOnTheEndTime) {
    bool opened = false;
    // An end time between two frames.
    ui::Window::ShowAsync(
        Window_CreateRoom::kName, [&](const auto&) { opened = true; }, {}, false,
        ui::WindowArgs{std::any{}, engine::Time::realtimeSinceStartup() + 10.02f});
    ASSERT_TRUE(Until([&] { return opened; }));
    const auto w = ui::Window::GetOpenedWindow<Window_CreateRoom>();
    ASSERT_TRUE(w && w->matchWindow);
    const auto countdown = [&] { return TextAt(w->gameObject(), "waiting_panel/ditu/dountdown_Txt"); };
    std::vector<std::string> shown;
    // 300 frames of 0.05 s are 15 s, well past the end time.
    for (int i = 0; i < 15 * 20; ++i) {
        Frames(1, 0.05f);
        // Keeps a text only when it changes, so the list is the sequence the player sees.
        if (shown.empty() || shown.back() != countdown()) shown.push_back(countdown());
    }
    ASSERT_FALSE(shown.empty());
    // Time left is rounded up, so a last frame with 0.02 s to go shows 1. On the next frame the
    // end has passed and the text is no longer written, which leaves the 1 standing.
    EXPECT_EQ(shown.back(), "1");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "0"), 0);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "5"), shown.end());

    // A frame on the end time itself shows 0; the frames after it keep it.
    w->matchWindow->UnInitialize(true);
    w->matchWindow->Initialize({engine::Time::realtimeSinceStartup() + 1.0f});
    Frames(1, 0.05f);
    // 0.95 s are left after one frame, and rounding up makes that 1.
    ASSERT_EQ(countdown(), "1");
    // The end is set to the present and the update is called directly, so no time passes between
    // the two and exactly 0 is left.
    w->matchWindow->overTime = engine::Time::realtimeSinceStartup();
    w->matchWindow->OnRootUpdate(0);
    EXPECT_EQ(countdown(), "0");
    Frames(3, 0.05f);
    EXPECT_EQ(countdown(), "0");
}

TEST_F(TeamWindowTest, ThePurchasePanelShowsThePriceOfThePurchaseCountClampedToTheList) {
    InRoom(41, false);
    // Six purchases are made, so the next is the seventh, but the list has four prices. The place
    // is held to the last one, which gives 40; reading past the end is what the clamp prevents.
    // The panel also shows 8 - 6 = 2 purchases left.
    team->costItem = {{1, 10}, {1, 20}, {1, 30}, {1, 40}};
    team->buyTimes = 6;
    team->maxbuyTimes = 8;
    const auto w = Room();
    ASSERT_TRUE(w && w->teamWindow && w->teamWindow->confirmWindow);
    const auto buy = w->teamWindow->confirmWindow;
    ASSERT_TRUE(buy->Initialize());
    EXPECT_EQ(buy->price, 40);
    EXPECT_EQ(TextAt(w->gameObject(), "tip/detail/remain"), "left 2");
    EXPECT_EQ(TextAt(w->gameObject(), "tip/detail/cost/icon/now"), "cost 40 of 10");
    // The deployment's analytics library hears the purchases.
    std::vector<login::AnalyticsCall> reports;
    login::TalkingDataManager::library.Set([&](const login::AnalyticsCall& c) {
        // Other kinds of report may pass through the same library, so the list keeps purchases
        // alone and its size can be compared.
        if (c.op == "purchase") reports.push_back(c);
    });
    // A failed purchase keeps the panel; a granted one closes it.
    Deliver<net::ScTeamPveBuyEnterTime>([](net::ScTeamPveBuyEnterTime& m) { m.result = 2; });
    EXPECT_TRUE(buy->isInit);
    EXPECT_EQ(toasts.back(), "9812:2");
    // The mate's purchase reaches every member: it is not this player's.
    Deliver<net::ScTeamPveBuyEnterTime>([](net::ScTeamPveBuyEnterTime& m) {
        m.roleId = kMate;
        m.stageId = 41;
        m.times = 1;
    });
    EXPECT_TRUE(reports.empty());
    Deliver<net::ScTeamPveBuyEnterTime>([](net::ScTeamPveBuyEnterTime& m) {
        m.roleId = kMe;
        m.stageId = 41;
        m.times = 7;
        m.enterTimes = 1;
    });
    EXPECT_FALSE(buy->isInit);
    ASSERT_EQ(reports.size(), 1u) << "one purchase, reported once";
    ASSERT_EQ(reports[0].args.size(), 3u);
    EXPECT_EQ(reports[0].args[1], "1");
    EXPECT_EQ(reports[0].args[2], "40") << "the price shown";
}

TEST_F(TeamWindowTest, BothFramesShowTheirMemberWithItsClassAndTheStarsFollowTheStage) {
    // The stars are bits: 1 is the first star alone, and 7 = 1 + 2 + 4 is all three.
    TeamTasks({Task(41, 1), Task(42, 7), Task(43), Task(51)});
    auto me = Member(kMe), mate = Member(kMate);
    me->roleProto = 1;
    mate->roleProto = 2;
    // The player's own records in the room (41, 42, 43, 51) are the tasks' records there.
    me->stageInfo[0]->curStar = 1;
    me->stageInfo[1]->curStar = 7;
    TeamTest::Room(41, {me, mate});
    const auto w = Room();
    ASSERT_TRUE(w && w->teamWindow);
    const auto root = w->gameObject();
    const auto sprite = [&](const std::string& path) {
        const auto go = root->Find(path);
        const auto t = go ? go->GetComponent<ui::UIAtlasTarget>() : nullptr;
        return t ? t->sprite() : std::string("<none>");
    };
    // The icon's number follows roleProto, 1 for the captain and 2 for the mate, which shows that
    // each frame reads its own member.
    EXPECT_EQ(sprite("team_panel/captainFrame_Img/Career_Img"), "career_icon_01");
    EXPECT_EQ(sprite("team_panel/memberFrame_Img/Career_Img"), "career_icon_02");
    EXPECT_EQ(TextAt(root, "team_panel/memberFrame_Img/Name_Txt"), "role77");
    // Stage 41 has its first star: the first mark and the first star row are lit.
    const std::string stars = "team_panel/starReward_Panel/parent/";
    EXPECT_TRUE(Active(root, "team_panel/awakeMissionImage_scrollView/starframe/star_01"));
    EXPECT_FALSE(Active(root, "team_panel/awakeMissionImage_scrollView/starframe/star_02"));
    EXPECT_TRUE(Active(root, stars + "one/star/starActive"));
    EXPECT_FALSE(Active(root, stars + "two/star/starActive"));
    // A mate whose weapon names no item gets no character, and the room is not left locked.
    EXPECT_FALSE(w->teamWindow->teamPlayer);
    // The next stage has all three.
    ASSERT_TRUE(ButtonAt(root, "team_panel/awakeMissionImage_scrollView/changePage_Btn_right")->Click());
    // The stars change with the reply and not with the click, so the reply has to be delivered
    // before they are read.
    Deliver<net::ScTeamPveSwitchStage>([](net::ScTeamPveSwitchStage& m) { m.stageId = 42; });
    EXPECT_TRUE(Active(root, stars + "three/star/starActive"));
    EXPECT_TRUE(Active(root, "team_panel/awakeMissionImage_scrollView/starframe/star_03"));
}

}  // namespace
}  // namespace teamtest
