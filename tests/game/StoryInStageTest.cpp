// Battle dialogues in the composed client, inside the sample stage against the development server. The gate
// guard's challenge (story 2002 of data/) stops the fight: the battle pauses, the combat camera goes to the guard
// and only then his line is revealed over him; taps show the line whole and go on, fast forward runs the next line
// by itself, and at the end the camera is free, the shot system back and the fight goes on to the settlement.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/EventManager.h"
#include "core/ModuleEvent.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AutoFight.h"
#include "features/story/BattleStory.h"
#include "features/story/Module_Story.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace {

using story::EnumContextStep;
using story::EnumStoryType;
using story::Module_Story;

class StoryInStage : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        static const int kKey = 0;
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Story>>(
                                                  &events, &kKey, [this](core::ModuleEventOf<Module_Story>& e) {
                                                      events.push_back(
                                                          e.moduleEvent + ":" +
                                                          std::to_string(std::any_cast<int32_t>(e.param1)));
                                                  }));
        // The device's log, read for the client's own lines.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
        });
    }
    void TearDown() override {
        core::EventManager::RemoveEventListener(&events);
        DevServerClient::TearDown();
    }
    bool Seen(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    bool Logged(const std::string& part) {
        std::lock_guard lock(m_logMutex);
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    static std::shared_ptr<stage::Level_PVE> Stage() {
        return std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
    }

    std::vector<std::string> events;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

TEST_F(StoryInStage, APauseDialogueStopsTheFightTurnsTheCameraAndGoesOnByTaps) {
    ASSERT_TRUE(LogIn());
    battleui::AutoFight fight({});
    // Into the gate stage; its guards' own free dialogue runs out first.
    ASSERT_TRUE(StepUntil([&] { return Seen("EventStoryStart:2001"); },
                          [&] {
                              fight.Step();
                              Frame();
                          },
                          std::chrono::seconds(120)))
        << fight.failure();
    ASSERT_TRUE(RunUntil([&] { return Seen("EventStoryEnd:2001"); }));
    const auto pve = Stage();
    ASSERT_TRUE(pve);
    const auto camera = view::Camera_Combat::current();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(view::Camera_Combat::enableShotSystem());
    const auto guard = core::ObjectManager::FindObjectOf<combat::MonsterCreature>(
        [](const std::shared_ptr<combat::MonsterCreature>& m) {
            return m->monsterId == 111 && m->gameObject() && m->gameObject()->activeInHierarchy();
        });
    ASSERT_TRUE(guard) << "a guard of the gate stands";

    events.clear();
    Module_Story::ShowStory(2002, EnumStoryType::PauseBattleStory, true);
    const auto module = Module_Story::instance();
    std::shared_ptr<story::PauseBattleStory> talk;
    ASSERT_TRUE(RunUntil([&] {
        const auto it = module->loadedStory().find(EnumStoryType::PauseBattleStory);
        if (it != module->loadedStory().end() && !it->second.empty())
            talk = std::dynamic_pointer_cast<story::PauseBattleStory>(it->second.front());
        return talk && Seen("EventStoryStart:2002");
    }));
    EXPECT_TRUE(pve->duringDialog()) << "the fight stands still";
    const auto hud = ui::Window::GetOpenedWindow(pve->combatWindow());
    ASSERT_TRUE(hud);
    EXPECT_TRUE(RunUntil([&] { return !hud->actived(); })) << "the combat window hides for the dialogue";
    EXPECT_FALSE(level::battle::Module_Battle::instance()->parseInput);
    EXPECT_FALSE(view::Camera_Combat::enableShotSystem()) << "no camera shots while the fight is stopped";

    // The camera goes to the speaker first; his line waits for it.
    ASSERT_TRUE(RunUntil([&] { return talk->storyItem() && camera->follow.lock() == guard->transform(); }));
    ASSERT_TRUE(RunUntil([&] { return talk->handleCameraEvent(); })) << "the camera reached the guard";
    const auto panel = talk->normalItem();
    ASSERT_TRUE(panel && panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->nameText->text(), "Gate guard");
    ASSERT_EQ(module->battleStoryDic().size(), 1u);
    EXPECT_EQ(module->battleStoryDic().front().first, guard) << "the bubble is held over the guard";
    ASSERT_TRUE(RunUntil([&] { return !panel->contentText->text().empty(); }));
    EXPECT_NE(panel->contentText->text(), "Stop right there!") << "revealed letter by letter";
    EXPECT_EQ(talk->contextStep(), EnumContextStep::Show);

    Press(talk->mask());
    EXPECT_EQ(panel->contentText->text(), "Stop right there!") << "a tap shows the whole line";
    ASSERT_TRUE(RunUntil([&] { return talk->contextStep() == EnumContextStep::End; }));
    EXPECT_TRUE(panel->arrowTrans->activeSelf());
    EXPECT_EQ(module->currentStoryIndex, 0) << "the line waits for its tap";
    Press(talk->mask());
    EXPECT_EQ(module->currentStoryIndex, 1);

    // The next line frees the camera; in fast forward it goes on by itself and the story ends.
    EXPECT_FALSE(camera->follow.lock());
    Press(talk->fastForwardButton());
    ASSERT_TRUE(talk->fastForward);
    ASSERT_TRUE(RunUntil([&] { return Seen("EventStoryEnd:2002"); }));
    EXPECT_TRUE(Logged("StoryDialogueEnd contition ,story id = 2002")) << "the stage script hears the end";
    EXPECT_TRUE(view::Camera_Combat::enableShotSystem());
    EXPECT_FALSE(pve->duringDialog());
    EXPECT_TRUE(RunUntil([&] { return hud->actived(); })) << "and comes back after it";
    EXPECT_TRUE(level::battle::Module_Battle::instance()->parseInput);
    EXPECT_FALSE(talk->fastForward) << "the story's end restores normal speed";

    // The fight goes on to its end.
    ASSERT_TRUE(StepUntil([&] { return fight.done(); },
                          [&] {
                              fight.Step();
                              Frame();
                          },
                          std::chrono::seconds(240)))
        << fight.failure();
}

}  // namespace
