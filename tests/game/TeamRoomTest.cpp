// A team stage played in the composed client against the development server: a guest logs in and holds the first
// team stage, opens the team stage selection window, asks to be matched, gets the stand-in partner, sees the room
// and, as its captain, starts: the room is announced on the game connection, entered, and the team stage loads;
// and the whole run with the stand-in to its result.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "TeamStageRun.h"
#include "core/EventManager.h"
#include "devserver/GamePlayer.h"
#include "combat/creature/Creature.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/home/Level_Home.h"
#include "features/story/BattleStory.h"
#include "features/story/Module_Story.h"
#include "features/team/Module_AwakeMatch.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "features/team/TeamWindows.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Team.h"
#include "net/messages/Group25_Awake.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PveTeam.h"
#include "tools/client/TeamStage.h"
#include "tools/client/Tutorial.h"
#include "ui/window/Window.h"

namespace {

using team::Module_AwakeMatch;

class TeamRoomAgainstDevServer : public clienttest::DevServerClient {
protected:
    // The server's log has a line holding `part`.
    bool Served(const std::string& part) const { return ServedCount(part) > 0; }
    std::size_t ServedCount(const std::string& part) const {
        const auto log = game->log();
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const auto& l) { return l.find(part) != std::string::npos; }));
    }
};

TEST_F(TeamRoomAgainstDevServer, MatchedWithTheStandInReadiedAndStartedIntoTheTeamStageLoading) {
    ASSERT_TRUE(LogIn());
    const auto m = Module_AwakeMatch::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return !m->CanEnterList().empty(); })) << "the team stages arrive on entering";
    EXPECT_EQ(m->LastStageId(), 41) << "a new role holds the first normal stage";
    EXPECT_EQ(m->CanEnterActiveList().size(), 1u) << "and the event stage";

    ui::Window::ShowAsync(team::Window_Awaketeam::kName);
    const auto select = Shown<team::Window_Awaketeam>();
    ASSERT_TRUE(select);
    ASSERT_FALSE(select->frames.empty());
    const auto icon = select->frames[0]->GetChild(0)->gameObject();
    ASSERT_TRUE(icon->Find("2")->activeSelf()) << "the newest stage is to challenge";
    ASSERT_TRUE(icon->GetComponent<engine::Button>()->Click());

    const auto entry = Shown<team::Window_CreateRoom>();
    ASSERT_TRUE(entry);
    // The confirm panel shows the stage's detail.
    const auto detail = entry->gameObject()->Find("task_confirm_panel/kuang/name");
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->GetComponent<engine::Text>()->text().empty());
    ASSERT_TRUE(Tap(entry, "task_confirm_panel/kuang/normal_Btn/awake/join_Btn"));
    ASSERT_TRUE(RunUntil([&] { return entry->matchWindow && entry->matchWindow->isInit; })) << "matching";
    EXPECT_EQ(m->StageId(), 41);

    // Nobody else asks for the stage: the stand-in partner joins after a few seconds.
    const auto room = Shown<team::Window_TeamMatch>();
    ASSERT_TRUE(room) << "the room window after the match";
    ASSERT_TRUE(m->HasTeamMember());
    EXPECT_TRUE(m->MasterIsCaptain());
    EXPECT_TRUE(Served("a stand-in partner joined for stage 41"));
    const auto root = room->gameObject();
    EXPECT_TRUE(root->Find("team_panel/memberFrame_Img")->activeSelf());
    EXPECT_EQ(root->Find("team_panel/memberFrame_Img/Name_Txt")->GetComponent<engine::Text>()->text(), "Partner");
    EXPECT_TRUE(root->Find("team_panel/memberFrame_Img/ready_Img")->activeSelf()) << "the partner is ready";
    // The labels read their own entries of the room's text row: the partner's level filled in, and no shown label
    // with a placeholder left in it.
    ASSERT_EQ(m->matchInfos->size(), 2u);
    EXPECT_EQ(root->Find("team_panel/memberFrame_Img/Level_Txt")->GetComponent<engine::Text>()->text(),
              "Lv." + std::to_string(m->matchInfos->back()->level));
    for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
        if (text->isActiveAndEnabled()) {
            EXPECT_EQ(text->text().find('{'), std::string::npos) << text->gameObject()->name() << ": " << text->text();
        }
    }
    // The partner stands beside the player in the home scene, with its weapon.
    ASSERT_TRUE(room->teamWindow);
    ASSERT_TRUE(RunUntil([&] { return room->teamWindow->teamPlayer != nullptr; })) << "the team-mate's character";
    EXPECT_EQ(room->teamWindow->teamPlayer->gameObject()->name(), "teamplayer");
    EXPECT_EQ(room->teamWindow->teamPlayer->offWeaponItemID(), 1101) << "the partner's gun in its other hand";
    // And the player's own character stands at the captain's place.
    const auto place = team::AwakeWindow_Team::GetTransform(*m->matchInfos->front(), 0);
    const auto at = [&] {
        const auto home = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
        const auto master = home ? home->master() : nullptr;
        return master && master->gameObject() ? master->gameObject()->transform()->position() : engine::Vector3{};
    };
    EXPECT_TRUE(RunUntil([&] {
        const auto p = at();
        return std::abs(p.x - place.pos.x) < 1e-3f && std::abs(p.z - place.pos.z) < 1e-3f;
    })) << at().x
        << " " << at().z;

    // The captain's start: the room is announced on the game connection and the team stage loads.
    ASSERT_TRUE(Tap(room, "team_panel/start_Btn"));
    const auto team = level::battle::Module_Team::instance();
    ASSERT_TRUE(team);
    ASSERT_TRUE(RunUntil([&] { return team->entered && team->loading; })) << "entered the room, loading";
    EXPECT_EQ(team->stage, 3) << "the stage of team task 41";
    EXPECT_EQ(team->members().size(), 2u) << "the stand-in is a member of the run";
    EXPECT_TRUE(Served("team room"));
    const auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(pve);
    EXPECT_TRUE(RunUntil([&] { return pve->isTeamMode; })) << "the stage module started the team stage";
}

// The whole run with the stand-in partner, as `client --team` plays it: the stand-in is the run's second slot,
// its character made on the client from the server's member record and its words from the server's frames; both
// characters fight by the game's AI, the stage is finished in the live run and the claim stands; a won run passes
// the task and pays the stage's gold.
// A drop source taken while a team room is being set up leads to its window, and the room does not stay over it.
// Matched into another player's room, the role is out once that captain leaves (the room closes), and reads so.
TEST_F(TeamRoomAgainstDevServer, ARoomItsCaptainLeavesTellsTheMateItIsOut) {
    ASSERT_TRUE(LogIn());
    const auto m = Module_AwakeMatch::instance();
    ASSERT_TRUE(m && RunUntil([&] { return !m->CanEnterList().empty(); }));
    devservertest::Player pal(game->port());
    const uint64_t rp = pal.Enter(store, "pal");
    ASSERT_TRUE(rp);
    pal.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& e) {
        e.enterRoom = true;
        e.stageId = 41;
    });
    const auto waiting = pal.Next<net::ScTeamPveStartMatch>();
    ASSERT_TRUE(waiting && waiting->result == 0) << ServedLog();

    ui::Window::ShowAsync(team::Window_Awaketeam::kName);
    const auto select = Shown<team::Window_Awaketeam>();
    ASSERT_TRUE(select && !select->frames.empty());
    ASSERT_TRUE(select->frames[0]->GetChild(0)->gameObject()->GetComponent<engine::Button>()->Click());
    const auto entry = Shown<team::Window_CreateRoom>();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(Tap(entry, "task_confirm_panel/kuang/normal_Btn/awake/join_Btn"));
    ASSERT_TRUE(RunUntil([&] { return m->HasTeamMember(); })) << ServedLog();
    EXPECT_TRUE(Served("two players matched for stage 41"));
    EXPECT_FALSE(m->MasterIsCaptain());

    const auto toasts = clienttest::ClientRun::Toasts(this);
    pal.Send<net::CsTeamPveExitRoom>([&](net::CsTeamPveExitRoom& e) {
        e.roleId = rp;
        e.stageId = 41;
    });
    ASSERT_TRUE(RunUntil([&] { return !m->IsInTeam() && !toasts->empty(); })) << ServedLog();
    EXPECT_EQ(toasts->back(), "You are no longer in the room.");
    core::EventManager::RemoveTarget(this);
}

TEST_F(TeamRoomAgainstDevServer, ADropSourceTakenFromARoomBeingSetUpPutsTheRoomAway) {
    ASSERT_TRUE(LogIn());
    const auto m = Module_AwakeMatch::instance();
    ASSERT_TRUE(RunUntil([&] { return !m->CanEnterList().empty(); }));
    const auto campaign = chase::Module_Chase::instance();
    ASSERT_TRUE(RunUntil([&] { return campaign->GetTargetTask(1) != nullptr; }));
    ui::Window::ShowAsync(team::Window_Awaketeam::kName);
    const auto select = Shown<team::Window_Awaketeam>();
    ASSERT_TRUE(select && !select->frames.empty());
    ASSERT_TRUE(select->frames[0]->GetChild(0)->gameObject()->GetComponent<engine::Button>()->Click());
    const auto room = Shown<team::Window_CreateRoom>();
    ASSERT_TRUE(room);

    global::DropInfo stage;  // the first story stage, as the drop-source panel's row carries it
    stage.windowType = 15;
    stage.chaseId = 1;
    stage.open = true;
    global::Module_Global::instance()->DropSkip(stage);
    EXPECT_FALSE(room->actived()) << "hidden at once";
    EXPECT_TRUE(Shown<chase::Window_Chase>()) << "the source's window";
}

TEST_F(TeamRoomAgainstDevServer, TheStandInRunIsPlayedThroughTheLiveRoomToItsResult) {
    ASSERT_TRUE(LogIn());
    tools::TeamStage run({});
    // What the won panel of the settlement reads once its result is shown.
    std::string expAdded, goldAdded;
    bool goldRow = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            run.Step();
            const auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (settlement && settlement->actived() && settlement->win_Panel && settlement->win_Panel->activeSelf() &&
                expAdded.empty()) {
                expAdded = settlement->win_expAddText->text();
                goldAdded = settlement->win_goldAddText->text();
                goldRow = settlement->win_goldAddText->gameObject()->parent()->activeSelf();
            }
            return run.done() || !run.failure().empty();
        },
        [this] { Frame(); }, std::chrono::seconds(300)))
        << run.Summary();
    ASSERT_EQ(run.failure(), "");
    const auto& r = run.report();
    EXPECT_TRUE(Served("a stand-in partner joined for stage 41"));
    EXPECT_EQ(r.mate, "Partner");
    EXPECT_TRUE(r.captain);
    EXPECT_EQ(r.members, 2) << "the stand-in has a character of its own";
    EXPECT_GT(r.frames, 30) << "the run went on the room's frames";
    // The characters fought it through: the claim of a win stands, and the client shows it.
    EXPECT_TRUE(Served("over: won")) << ServedLog("team");
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.passed);
    const auto m = Module_AwakeMatch::instance();
    ASSERT_TRUE(m);
    // The stage's reward by its record, paid exactly as the settlement shows it.
    EXPECT_EQ(r.coinAfter, r.coinBefore + 100) << "the stage's gold";
    EXPECT_EQ(expAdded, "+50");
    EXPECT_EQ(goldAdded, "+100");
    EXPECT_TRUE(goldRow) << "the gold row shows";
    EXPECT_EQ(m->LastStageId(), 42) << "the next team stage opened";
}

// The team gate's challenge (story 2003 of data/) in the live run, this client its leader: the fight stands still
// from the script's request, no fast forward is offered, and a tap only sends the step, once; the line changes when
// the room relays it, and the relayed end of the last line lets the fight go on.
TEST_F(TeamRoomAgainstDevServer, TheLeadersTapsStepTheTeamDialogueOnlyThroughTheRoom) {
    ASSERT_TRUE(LogIn());
    tools::TeamStage run({});
    const auto story = story::Module_Story::instance();
    ASSERT_TRUE(story);
    std::shared_ptr<story::PauseBattleStory> talk;
    // The tool plays up to the dialogue's opening, before any line can be tapped; the taps are the test's from here.
    ASSERT_TRUE(StepUntil(
        [&] {
            talk = std::dynamic_pointer_cast<story::PauseBattleStory>(story->GetCurrentValidStory());
            return talk && talk->storyId() == 2003;
        },
        [&] {
            run.Step();
            Frame();
        },
        std::chrono::seconds(120)))
        << run.Summary();
    const auto pve = std::dynamic_pointer_cast<stage::Level_PveTeam>(level::Level::current);
    ASSERT_TRUE(pve);
    ASSERT_TRUE(pve->selfIsleader());
    EXPECT_TRUE(pve->duringDialog()) << "the fight stood still at the request";
    EXPECT_FALSE(talk->fastForwardButton()->gameObject()->activeSelf()) << "no fast forward in a team stage";
    EXPECT_FALSE(talk->normalButton()->gameObject()->activeSelf());

    const auto relayed = [&](const char* step) { return ServedCount(std::string("story step ") + step + " relayed"); };
    const auto at = [&](story::EnumContextStep step) { return talk->contextStep() == step; };
    const auto steps = [&] { return run.report().storySteps; };
    // Line 0: two taps while its text is revealed send its Show once, and change nothing until the relay.
    ASSERT_TRUE(RunUntil([&] { return at(story::EnumContextStep::Show); }));
    Press(talk->mask());
    Press(talk->mask());
    EXPECT_TRUE(at(story::EnumContextStep::Show));
    const auto panel = talk->normalItem();
    ASSERT_TRUE(panel);
    EXPECT_NE(panel->contentText->text(), "Two of you? Then two shall fall.") << "still revealed letter by letter";
    // A tap while the combat camera moves does not count (a player taps again); the step still goes once.
    const auto tapUntil = [&](story::EnumContextStep step, int relays) {
        return RunUntil([&] {
            if (steps() < relays && at(step)) talk->mask()->Click();
            return steps() == relays;
        });
    };
    ASSERT_TRUE(tapUntil(story::EnumContextStep::Show, 1));
    EXPECT_EQ(panel->contentText->text(), "Two of you? Then two shall fall.") << "the relayed Show shows it whole";
    EXPECT_EQ(relayed("2003 0 1"), 1u);
    // Its End goes on to line 1 only when relayed.
    ASSERT_TRUE(RunUntil([&] { return at(story::EnumContextStep::End); }));
    Press(talk->mask());
    EXPECT_EQ(story->currentStoryIndex, 0);
    ASSERT_TRUE(tapUntil(story::EnumContextStep::End, 2));
    EXPECT_EQ(relayed("2003 0 3"), 1u);
    EXPECT_EQ(story->currentStoryIndex, 1);
    // Line 1, the last: its relayed End ends the dialogue, and the fight goes on.
    ASSERT_TRUE(RunUntil([&] { return at(story::EnumContextStep::End) || at(story::EnumContextStep::Show); }));
    ASSERT_TRUE(RunUntil([&] {
        if (!talk->storyInfo()) return true;
        if (at(story::EnumContextStep::Show) || at(story::EnumContextStep::End)) Press(talk->mask());
        return false;
    }));
    EXPECT_EQ(relayed("2003 1 3"), 1u);
    EXPECT_EQ(steps(), 4);
    EXPECT_FALSE(pve->duringDialog());
    EXPECT_TRUE(level::battle::Module_Battle::instance()->parseInput);
}

}  // namespace
