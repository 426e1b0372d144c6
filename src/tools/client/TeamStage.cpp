/*
 * Plays one team stage from the home to the settlement and back by pressing the game's own
 * buttons. Step is a state machine to be called over and over: a call works on the current phase
 * only, and a window that is not ready yet just means trying again on the next call. Two hooks run
 * beside it: the room's start event hands the members to the AI, and the room's frame callback
 * counts frames, writes the digest and reports story steps. They share the report, and a failure,
 * once set, stops the steps.
 */
#include "tools/client/TeamStage.h"

#include <cstdio>
#include <memory>

#include "combat/creature/Creature.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_Settlement.h"
#include "features/home/Level_Home.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "features/story/BattleStory.h"
#include "features/story/Module_Story.h"
#include "features/team/Module_AwakeMatch.h"
#include "features/team/TeamWindows.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Team.h"
#include "net/Session.h"
#include "net/messages/Records.h"
#include "stage/levels/Level_PveTeam.h"
#include "tools/BattleDigest.h"
#include "tools/client/Road.h"
#include "tools/client/RoomFighters.h"
#include "ui/window/Window.h"

namespace tools {

namespace {

using level::battle::Module_Battle;
using level::battle::Module_Team;
using team::Module_AwakeMatch;

const int kStartKey = 0;

// Null whenever the current level is not a team stage, so callers also use it to tell whether the
// stage has been entered or left.
std::shared_ptr<stage::Level_PveTeam> TeamLevel() {
    return std::dynamic_pointer_cast<stage::Level_PveTeam>(level::Level::current);
}

// A missing window or a path that finds nothing reaches Tap as a null button. The result tells
// whether the press was made, and the phases move on only then.
bool TapPath(const std::shared_ptr<ui::Window>& w, const char* path) {
    const auto go = w ? w->gameObject()->Find(path) : nullptr;
    return Tap(go ? go->GetComponent<engine::Button>() : nullptr);
}

template <class T>
std::shared_ptr<T> Shown() {
    // A window still playing its animation counts as not shown, so a phase waits for it to settle
    // before pressing anything in it.
    auto w = ui::Window::GetOpenedWindow<T>();
    return w && w->actived() && !w->animating() ? w : nullptr;
}

// Every member's character has fallen: the run is lost from this frame on, on every client alike (the end each
// member claims, and the server's answer, come at each client's own pace after it).
bool AllFallen(const stage::Level_PveTeam& run) {
    // Keeps a team without a live member from counting as fallen: with nobody to look at, the loop
    // ends without a verdict and the answer is false.
    bool any = false;
    for (const auto& c : run.teamMembers()) {
        if (!core::IsLive(c)) continue;
        if (c->health() > 0) return false;
        any = true;
    }
    return any;
}

uint32_t Coin() {
    auto player = player::Module_Player::instance();
    return player ? player->coinCount() : 0;
}

}  // namespace

TeamStage::TeamStage(Options options) : m_options(std::move(options)) {
    if (!m_options.digest.empty()) {
        m_digest.open(m_options.digest, std::ios::trunc);
        // Setting the failure here makes the first Step return at once, so nothing is pressed for
        // a run whose digest could not be kept.
        if (!m_digest) m_failure = "cannot write the digest file " + m_options.digest;
    }
    // The frames up to the one that finished the stage (cleared, failed, or every member fallen): the room's frames
    // after it reach each client at its own pace, up to the server's answer.
    Module_Battle::frameRun.Set([this](const Module_Battle& battle, const Module_Battle::FrameData& frame) {
        auto run = TeamLevel();
        if (!run) return;
        // Comes before the finished test, so a story step after the deciding frame is still
        // reported although frames and digest have stopped.
        if (frame.action == Module_Battle::FrameAction::StoryChangeStep)
            OnStoryStep(frame.parameters ? *frame.parameters : std::vector<int32_t>{});
        if (m_finished) return;
        // The line carries the count before it is raised, so the first digested frame is number 0
        // and the numbers have no gaps.
        if (m_digest.is_open())
            m_digest << BattleDigest::DigestLine(static_cast<std::size_t>(m_report.frames),
                                                 BattleDigest::StateLine(battle.roomFrame()))
                     << '\n';
        ++m_report.frames;
        // Set after the frame was written and counted, so the deciding frame is the last one in
        // the digest. Clients can then be compared over the same frames, however many more each of
        // them runs.
        m_finished = run->isPVEFinish() || AllFallen(*run);
    });
    // The room's start, before its first frame: every member goes to the AI, in slot order, on every client alike.
    core::EventManager::AddEventListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::Event_>(this, &kStartKey, [this](core::Event_& e) {
            // The global channel carries events of other modules too; the cast gives null for
            // those and they are passed over.
            auto* m = dynamic_cast<core::ModuleEventOf<Module_Team>*>(&e);
            if (m && m->moduleEvent == Module_Team::EventTeamStart) OnRoomStarted();
        }));
}

// Both hooks capture this object and are registered outside it, so they would call into a
// destroyed one if they stayed.
TeamStage::~TeamStage() {
    core::EventManager::RemoveEventListener(this);
    Module_Battle::frameRun.Reset();
}

std::vector<std::string> TeamStage::TakeLines() {
    std::vector<std::string> out;
    // The swap leaves the member empty, so a line is handed out once.
    out.swap(m_lines);
    return out;
}

void TeamStage::OnRoomStarted() {
    auto run = TeamLevel();
    const int members = run ? HandFightersToAI(run->teamMembers()) : -1;
    // The -1 stands for two cases, no team stage as the current level or no AI module, and both
    // end the run with the same failure.
    if (members < 0) {
        m_failure = "the room started without the team stage";
        return;
    }
    m_report.members = members;
    Say("the room started with " + std::to_string(m_report.members) + " characters, all played by the game's AI");
}

// Runs inside the frame callback before the frame is counted, so the number it names is the one
// the digest gives the same frame. A step of 3 and 1 in frame 40 reads "story step [3 1] in room
// frame 40: ...".
void TeamStage::OnStoryStep(const std::vector<int32_t>& step) {
    ++m_report.storySteps;
    std::string line = "story step [";
    for (std::size_t i = 0; i < step.size(); ++i) line += (i ? " " : "") + std::to_string(step[i]);
    line += "] in room frame " + std::to_string(m_report.frames) + ": ";
    auto story = story::Module_Story::instance();
    auto player = story ? story->GetCurrentValidStory() : nullptr;
    if (player && player->storyInfo()) line += "the dialogue shows line " + std::to_string(player->curStoryItemIndex());
    else line += "the dialogue is over";
    Say(line);
}

void TeamStage::TapDialogue() {
    auto story = story::Module_Story::instance();
    auto talk = std::dynamic_pointer_cast<story::PauseBattleStory>(story ? story->GetCurrentValidStory() : nullptr);
    // While the text is still tweening the tap is held back; a later call makes it once the line
    // stands still.
    if (!talk || !talk->storyItem() || talk->tweenPlaying()) return;
    const auto step = talk->contextStep();
    // Only a line being shown or the end of the dialogue is tapped; at other steps the dialogue is
    // left to move by itself.
    if (step != story::EnumContextStep::Show && step != story::EnumContextStep::End) return;
    if (Tap(talk->mask())) ++m_report.storyTaps;
}

void TeamStage::Step() {
    // Nothing here clears the failure, so the phase stays where the run stopped.
    if (!m_failure.empty()) return;
    auto m = Module_AwakeMatch::instance();
    switch (m_phase) {
        case Phase::Home: {
            auto session = net::Session::instance();
            auto home = ui::Window::GetOpenedWindow<home::Window_Home>();
            // Besides the home window this waits for the connection and for a nonzero last stage,
            // because that id becomes the task of the whole run.
            if (!AtHome() || !session || !session->connected() || !home || !home->actived() || !m ||
                m->LastStageId() == 0)
                return;
            if (auto player = player::Module_Player::instance()) m_report.role = player->name_();
            m_report.coinBefore = Coin();
            // Fixed once here: the choice of the row and the check for a pass at the end both
            // compare with this id, even if the module's last stage changes meanwhile.
            m_report.task = m->LastStageId();
            // What the campaign window's team entry opens.
            ui::Window::ShowAsync(team::Window_Awaketeam::kName);
            Say("at home as " + m_report.role + "; opening the team stages");
            m_phase = Phase::Select;
            return;
        }
        case Phase::Select: {
            auto select = Shown<team::Window_Awaketeam>();
            if (!select) return;
            // If the row is missing or its button takes no press yet, the loop ends without
            // changing the phase and the next call searches again.
            for (const auto& [row, icon] : select->stageItemList)
                if (row && row->ID == m_report.task && icon && Tap(icon->itemButton)) {
                    Say("chose team stage " + std::to_string(m_report.task));
                    m_phase = Phase::Entry;
                    return;
                }
            return;
        }
        case Phase::Entry: {
            auto entry = Shown<team::Window_CreateRoom>();
            if (!entry || !TapPath(entry, "task_confirm_panel/kuang/normal_Btn/awake/join_Btn")) return;
            Say("asked to join a room");
            m_phase = Phase::Matching;
            return;
        }
        case Phase::Matching: {
            auto room = Shown<team::Window_TeamMatch>();
            // The room window alone is not enough: the mate's name and the captain's role are read
            // below, so a second member has to be there first.
            if (!room || !m || !m->HasTeamMember()) return;
            m_report.captain = m->MasterIsCaptain();
            if (const auto mate = m->GetMatchInfo(m->TeamFriend())) m_report.mate = mate->roleName;
            Say(std::string("in a room with ") + m_report.mate +
                (m_report.captain ? " as its captain" : " as a member"));
            m_phase = Phase::Room;
            return;
        }
        case Phase::Room: {
            // Looked at before the window and the mate, so the entry decides the phase for captain
            // and member alike, whatever the match window shows by then.
            auto team = Module_Team::instance();
            if (team && team->entered) {
                Say("the room is entered; the team stage loads");
                m_phase = Phase::Fighting;
                return;
            }
            auto room = Shown<team::Window_TeamMatch>();
            if (!room || !m || !m->matchInfos) return;
            // A mate was present when this phase began, so an empty place now means that one left;
            // the run ends rather than wait for another.
            if (!m->HasTeamMember()) {
                m_failure = "the team mate left the room";
                return;
            }
            // A member only presses ready, and only while not marked ready. After that each call
            // returns here until the room is entered.
            if (!m->MasterIsCaptain()) {
                if (!m->MasterIsReady() && TapPath(room, "team_panel/ready_Btn")) Say("pressed ready");
                return;
            }
            // Slot 1 is read as the mate's, which fits only because the captain alone gets this
            // far. Start is held back until that slot's state is nonzero, and the flag keeps it to
            // one press.
            const auto& mate = (*m->matchInfos)[1];
            if (!m_pressedStart && mate && mate->state && TapPath(room, "team_panel/start_Btn")) {
                m_pressedStart = true;
                Say("pressed start");
            }
            return;
        }
        case Phase::Fighting: {
            // Tried on each call of the fight, ahead of the settlement test, so a dialogue is
            // moved on whenever it accepts a tap.
            TapDialogue();
            auto settlement = Shown<battleui::Window_Settlement>();
            // The level is asked for as well, so a settlement window counts only while the team
            // stage is the current level.
            if (!settlement || !TeamLevel()) return;
            m_report.won = settlement->win_Panel && settlement->win_Panel->activeSelf();
            Say(std::string("the settlement shows the team stage ") + (m_report.won ? "won" : "lost"));
            m_phase = Phase::Settling;
            return;
        }
        case Phase::Settling: {
            auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            // Both conditions are needed, the home up and the team level gone, before the way back
            // counts as finished. Until then the settlement's button is pressed whenever it takes
            // a press, which carries the run through more than one page.
            if (AtHome() && !TeamLevel()) {
                m_phase = Phase::Leaving;
                return;
            }
            if (settlement && Tap(settlement->bgBtn)) Say("pressed the next step");
            return;
        }
        case Phase::Leaving: {
            if (!AtHome() || !m) return;
            m_report.coinAfter = Coin();
            // The pass is read from the stars in the module's list, apart from the win the
            // settlement showed; a task not found there leaves `passed` as it was.
            for (const auto& t : m->CanEnterList())
                if (t && t->taskConfigInfo && t->taskConfigInfo->ID == m_report.task) m_report.passed = t->star() > 0;
            if (m_digest.is_open()) m_digest.flush();
            Say("back home");
            m_phase = Phase::Done;
            return;
        }
        case Phase::Done: return;
    }
}

bool TeamStage::paced() const {
    // The stand-in partner and the room's frames come in wall time.
    return m_phase >= Phase::Matching && m_phase != Phase::Done;
}

std::string TeamStage::Summary() const {
    const Report& r = m_report;
    char text[512];
    // Bounded by the buffer: a longer text is cut at 511 characters and still terminated.
    std::snprintf(text, sizeof text,
                  "role %s %s team stage %d with %s as %s in %d room frames (%d characters); the task is %s; the "
                  "role now has gold %u (was %u); %d taps on dialogues, %d story steps relayed",
                  r.role.c_str(), r.won ? "won" : "lost", r.task, r.mate.c_str(), r.captain ? "captain" : "member",
                  r.frames, r.members, r.passed ? "passed" : "not passed", r.coinAfter, r.coinBefore, r.storyTaps,
                  r.storySteps);
    return text;
}

}  // namespace tools
