// Stories shown on the composed client: a base level preloads the story templates of data/, the story module makes
// and reuses its player objects, and the players step through the steps on the frame clock as a player clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/view/camera/Camera_Combat.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "core/ModuleEvent.h"
#include "core/Live.h"
#include "core/ObjectManager.h"
#include "engine/scene/RectTransform.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/login/Module_Login.h"
#include "features/login/RoleWindows.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Records.h"
#include "boot/config/ConfigText.h"
#include "features/guide/Module_Guide.h"
#include "features/story/BattleStory.h"
#include "features/story/Module_Story.h"
#include "features/story/TheatreStory.h"
#include "features/story/Window_Interlude.h"
#include "net/messages/Group21_Guide.h"
#include "stage/Module_PVE.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "settings/LevelMusic.h"
#include "ui/window/WindowFixture.h"

namespace {

using story::EnumContextStep;
using story::EnumStoryType;
using story::Module_Story;
using story::StoryInfo;
using Item = StoryInfo::StoryItem;

// Both times are in milliseconds: a delay of 500 holds the line back for half a second, and
// forceTime is the least time the step lasts. An empty content makes a step without a line.
std::shared_ptr<Item> Step(const std::string& content, int32_t forceTime, int32_t delay = 0) {
    auto s = std::make_shared<Item>();
    s->content = content;
    s->forceTime = forceTime;
    s->contentDelayTime = delay;
    s->cameraPosIndex = -1;
    return s;
}

// Brings up the story module with the modules it talks to and a level that has preloaded the
// dialog templates. Tests add stories, show one, then move the frame clock on and click, and
// compare the recorded events with the module's current step.
class StoryPlayTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* b : {"theatre_dialog", "theatre_mask", "battle_dialog", "window_interlude", "window_sex"})
            Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        login = core::Module::Create<login::Module_Login>("module_login");
        // The flag is set by hand, so the tests run as a logged-in client without going through a
        // login.
        login->loggedIn = true;
        module = core::Module::Create<Module_Story>("module_story");
        pve = core::Module::Create<stage::Module_PVE>("module_pve");
        // Listening to GLOBAL catches the module's events under one binding, in the order raised.
        // Each is stored as name and story id, such as "EventStoryStart:20"; any_cast throws if an
        // event's first parameter is not an int32_t.
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Story>>(
                                                  this, &events, [this](core::ModuleEventOf<Module_Story>& e) {
                                                      events.push_back(
                                                          e.moduleEvent + ":" +
                                                          std::to_string(std::any_cast<int32_t>(e.param1)));
                                                  }));
        // The tutorial guide hears of each story's end as a condition.
        guide = core::Module::Create<guide::Module_Guide>("module_guide");
        // The bundles have to be downloaded before this load, because the level preloads the three
        // templates that the story players are made from.
        ASSERT_TRUE(LoadLevel("level_story", "map_story", {"theatre_dialog", "theatre_mask", "battle_dialog"}));
    }
    void TearDown() override {
        // The listener writes into this object's events, so it goes before the base class takes
        // the rest down.
        core::EventManager::RemoveEventListener(&events);
        WindowTest::TearDown();
    }
    // Loading replaces every table, so the stories go in together with the other tables a test added.
    void LoadAll() {
        // The stories pass through XML and the table loader as real data would. The stored tables
        // are copied before the stories are added, so repeated calls do not pile up old story
        // tables.
        stories.name = "config_storyinfos";
        auto assets = tables;
        assets.push_back(std::make_shared<engine::ConfigTableAsset>(stories.name, "StoryInfo",
                                                                    configxml::ConfigExtendedMethods::ToXml(stories)));
        boot::ConfigManager::LoadTables(assets);
    }
    // Each call reloads the tables with the stories so far. A record fetched before a later
    // AddStory belongs to the replaced table, so tests fetch records after their last one.
    void AddStory(int32_t id, std::vector<std::shared_ptr<Item>> steps) {
        auto s = std::make_shared<StoryInfo>();
        s->ID = id;
        s->storyItems = std::move(steps);
        stories.items.push_back(s);
        LoadAll();
    }
    void AddTable(const std::string& name, const std::string& type, const std::string& xml) {
        tables.push_back(std::make_shared<engine::ConfigTableAsset>(name, type, xml));
        LoadAll();
    }
    void AddSampleTable(const std::string& name, const std::string& type) {
        AddTable(name, type, windowtest::ReadData(name + ".xml"));
    }
    // Each call appends a table under the same name, so a test passes all its text rows in one
    // call. The rows of an entry count from 0.
    void AddTexts(const std::map<int32_t, std::vector<std::string>>& rows) {
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (const auto& [id, list] : rows) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = id;
            t->text = list;
            texts.items.push_back(t);
        }
        AddTable(texts.name, "ConfigText", configxml::ConfigExtendedMethods::ToXml(texts));
    }
    // Shows a story and runs one frame. The result is null when no player was made for the kind,
    // and also when the player is no TheatreStory, so the battle tests make their own cast.
    std::shared_ptr<story::TheatreStory> Show(int32_t id, EnumStoryType type = EnumStoryType::TheatreStory) {
        Module_Story::ShowStory(id, type, true);
        Frames(1);
        auto list = module->loadedStory().find(type);
        if (list == module->loadedStory().end() || list->second.empty()) return nullptr;
        return std::dynamic_pointer_cast<story::TheatreStory>(list->second.front());
    }
    void Click(const std::shared_ptr<story::TheatreStory>& t) { t->maskButton()->Click(); }
    int32_t Index() const { return module->currentStoryIndex; }

    std::shared_ptr<login::Module_Login> login;
    std::shared_ptr<Module_Story> module;
    std::shared_ptr<stage::Module_PVE> pve;
    story::StoryInfos stories;
    std::vector<std::shared_ptr<engine::AssetObject>> tables;
    std::vector<std::string> events;
    std::shared_ptr<guide::Module_Guide> guide;
    // The story whose end the guide holds (the latest), or -1.
    int32_t GuideStoryEnd() const {
        // Returns the first story-end condition it meets. That is the latest one just because the
        // guide keeps a single one, which the checks for 30 and then 31 further down depend on.
        for (const auto& c : guide->cacheConditions())
            if (auto* end = dynamic_cast<const guide::StoryEndContition*>(c.get())) return end->id();
        return -1;
    }
};

// Compares the preload lists as ordered vectors, repeats included, since the two steps
// deliberately share an effect and a background.
TEST_F(StoryPlayTest, AssetListsFollowTheKindAndTheStepsInOrder) {
    auto eye = Step("a", 0);
    eye->effect = "eyeclip";
    eye->background = "bg_gate";
    eye->musicData = std::make_shared<StoryInfo::MusicData>();
    eye->musicData->musicName = "2";
    auto again = Step("b", 0);
    again->effect = "eyeclip";
    again->background = "bg_gate";
    again->voiceName = "vo_1";
    again->musicData = std::make_shared<StoryInfo::MusicData>();
    again->musicData->musicName = "bgm_gate";
    AddStory(10, {eye, again});
    using V = std::vector<std::string>;
    // The templates of the kind come first, then the backgrounds, then each step's effect with its
    // blur material, then music, then voices. The shared effect is listed twice while the shared
    // background is listed once.
    EXPECT_EQ(Module_Story::GetPerStoryPreAssets(10, EnumStoryType::TheatreStory),
              (V{"theatre_dialog", "theatre_mask", "bg_gate", "eyeclip", "ui_mat_gauss_blur", "eyeclip",
                 "ui_mat_gauss_blur", "bgm_gate", "vo_1"}))
        << "backgrounds once; effects, music and voices as the steps name them; music \"2\" is a command";
    // Battle kinds have their own template and list no backgrounds. A story that does not exist
    // still gives its kind's template, and the kind None gives just what the steps name.
    EXPECT_EQ(Module_Story::GetPerStoryPreAssets(10, EnumStoryType::PauseBattleStory),
              (V{"battle_dialog", "eyeclip", "ui_mat_gauss_blur", "eyeclip", "ui_mat_gauss_blur", "bgm_gate", "vo_1"}));
    EXPECT_EQ(Module_Story::GetPerStoryPreAssets(99, EnumStoryType::FreeBattleStory), (V{"battle_dialog"}));
    EXPECT_EQ(Module_Story::GetPerStoryPreAssets(10, EnumStoryType::None),
              (V{"eyeclip", "ui_mat_gauss_blur", "eyeclip", "ui_mat_gauss_blur", "bgm_gate", "vo_1"}));
}

// Walks through a whole run in order: start event, fade in, a line, a step without a line, end
// event, fade out. The end event comes when the last step ends, which is before the dialog has
// faded out.
TEST_F(StoryPlayTest, ATheatreStoryOpensStepsThroughClicksAndEndsInOrder) {
    AddStory(20, {Step("Hello there", 0), Step("", 500)});
    auto t = Show(20);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gameObject()->name(), "TheatreStory_01");
    EXPECT_EQ(t->gameObject()->layer(), 17);
    EXPECT_EQ(t->gameObject()->transform()->parent(), uiRoot->transform());
    EXPECT_EQ(t->npcRoot()->transform()->localPosition().x, -1000.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"EventStoryStart:20"}));
    EXPECT_TRUE(module->inStoryMode());
    EXPECT_FALSE(global::Module_Global::isLocked()) << "the show's lock is gone once the assets are there";

    // A frame is 0.05 s, so 8 frames are 0.4 s and cover the fade with a little to spare.
    Frames(8);  // the 0.3 s fade
    EXPECT_EQ(events.back(), "EventStoryMaskEnd:20");
    EXPECT_EQ(t->contextStep(), EnumContextStep::Show);
    // A line takes two clicks: one during Show completes the text and moves to End, and a second
    // one at End goes on to the next step.
    Click(t);  // the whole line at once
    EXPECT_EQ(t->contentText()->text(), "Hello there");
    EXPECT_EQ(t->contextStep(), EnumContextStep::End);
    EXPECT_TRUE(t->arrow()->activeSelf());
    Click(t);
    EXPECT_EQ(Index(), 1);
    EXPECT_FALSE(t->dialog()->activeSelf()) << "a step without a line hides the box";
    Frames(8);
    EXPECT_EQ(Index(), 1) << "0.4 s of its 0.5 s";
    // With these four frames the second step has had about 0.6 s, past its least time of 500 ms.
    Frames(4);
    EXPECT_EQ(events.back(), "EventStoryEnd:20") << "a step without a line goes on by itself";
    EXPECT_EQ(GuideStoryEnd(), 20);
    EXPECT_FALSE(module->currentStory);
    EXPECT_FALSE(module->inStoryMode());
    Frames(8);
    EXPECT_FALSE(t->gameObject()->activeSelf()) << "faded out";

    // The same kind takes over the object it made.
    Show(20);
    // Still one player in the list and no second object under the UI root: the hidden player of
    // the first run was taken up again.
    EXPECT_EQ(module->loadedStory().at(EnumStoryType::TheatreStory).size(), 1u);
    EXPECT_FALSE(uiRoot->FindChild("TheatreStory_02"));
}

// Step 0 tests the delay alone and step 1 the least time alone. OnlyShowEnded is the state between
// them: the line is complete, but the least time has not run out and a click changes nothing.
TEST_F(StoryPlayTest, TheLineAndTheLeastTimeBothHoldAStep) {
    AddStory(21, {Step("", 0, 1000), Step("Hello", 3000)});
    auto t = Show(21);
    Frames(8);
    Click(t);
    EXPECT_EQ(t->contextStep(), EnumContextStep::Wait) << "a click before the line starts does nothing";
    Frames(20);
    EXPECT_EQ(Index(), 1) << "an empty line after its delay, with no least time, goes on";
    // Five letters at 0.08 s take 0.4 s, or 8 frames, so ten frames finish the line long before
    // the 3 s are over.
    Frames(10);  // five letters at 0.08 s
    EXPECT_EQ(t->contentText()->text(), "Hello");
    EXPECT_EQ(t->contextStep(), EnumContextStep::OnlyShowEnded);
    Click(t);
    EXPECT_EQ(Index(), 1) << "shown in full, the least time still runs";
    // Together with the ten frames above this makes 60 frames, or 3 s, on top of what step 1
    // already had from the wait before.
    Frames(50);
    EXPECT_EQ(t->contextStep(), EnumContextStep::End);
    Click(t);
    EXPECT_EQ(events.back(), "EventStoryEnd:21");
}

// Step 0 measures the speed, since 2 s of story have to pass in about 1 s. Step 1 grants items and
// must stop the fast forward from running past it.
TEST_F(StoryPlayTest, FastForwardRunsTheGameFasterStopsAtGrantedItemsAndEndsAtNormalSpeed) {
    auto gift = Step("Take this", 0);
    gift->giveDatas = std::vector{std::make_shared<StoryInfo::GivePropData>()};
    gift->giveDatas->front()->itemTypeId = 1;
    gift->giveDatas->front()->num = 5;
    AddStory(22, {Step("", 2000), gift});
    boot::GeneralConfigInfo::defaultConfig()->storyData = std::make_shared<boot::GeneralConfigInfo::StoryData>();
    // The speed comes from the general config, so the expected time scale of 2.0 below is this
    // value.
    boot::GeneralConfigInfo::defaultConfig()->storyData->storySpeed = 2;
    auto t = Show(22);
    Frames(8);
    t->fastForwardButton()->Click();
    EXPECT_EQ(core::ObjectManager::timeScale(), 2.0);
    Frames(21);  // 1.05 s of real time: 2.1 s of game time
    EXPECT_EQ(Index(), 1);
    Frames(30);
    EXPECT_EQ(t->contextStep(), EnumContextStep::End);
    EXPECT_EQ(Index(), 1) << "a line with items waits for its click even in fast forward";
    EXPECT_TRUE(t->propParent()->activeSelf());
    EXPECT_EQ(t->propCellCount(), 1u);
    EXPECT_TRUE(global::Module_Global::isLocked()) << "the item request holds the screen";
    Click(t);
    Frames(10);
    // The end of the story has to put the time scale back. It is a global of the object manager,
    // so a leftover 2.0 would speed up everything after the story.
    EXPECT_EQ(events.back(), "EventStoryEnd:22");
    EXPECT_EQ(core::ObjectManager::timeScale(), 1.0);
}

TEST_F(StoryPlayTest, ADialogWithoutItsFadeGroupOpensAndClosesAtOnce) {
    AddStory(25, {Step("", 0)});
    auto t = Show(25);
    // The first run has to be over and faded out, so that the next show takes up the same object,
    // from which the fade group is then removed.
    Frames(20);
    ASSERT_EQ(events.back(), "EventStoryEnd:25");
    // Removed at once and not at the end of the frame, because the story is shown again before
    // another frame runs.
    engine::DestroyImmediate(t->gameObject()->GetComponent<engine::CanvasGroup>());
    events.clear();
    // Called without Show, which would run a frame. The three events must already be there when
    // ShowStory returns, and so must the hidden dialog.
    Module_Story::ShowStory(25, EnumStoryType::TheatreStory, true);
    EXPECT_EQ(events, (std::vector<std::string>{"EventStoryStart:25", "EventStoryMaskEnd:25", "EventStoryEnd:25"}))
        << "nothing to fade: the steps run at once";
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

// The screen lock of an item request has two ways out, the server's answer and a time-out. An
// empty item list must not take the lock at all, as no answer would come to end it.
TEST_F(StoryPlayTest, TheItemRequestLockEndsWithTheAnswerOrItsTimeOut) {
    module->RequestProp(1, std::vector<std::shared_ptr<StoryInfo::GivePropData>>{});
    EXPECT_FALSE(global::Module_Global::isLocked()) << "no items, no request";
    auto props = std::vector{std::make_shared<StoryInfo::GivePropData>()};
    module->RequestProp(1, props);
    EXPECT_TRUE(global::Module_Global::isLocked());
    auto answer = net::PacketObject::Create<net::ScGuideItem>();
    module->_Packet(*answer);
    EXPECT_FALSE(global::Module_Global::isLocked());

    // No answer: the lock does not outlive its time-out.
    module->RequestProp(1, props);
    // The count stops 10 frames, or 0.5 s, short of 0.5 s plus the time-out, where the lock must
    // still hold. The 20 frames after it end 0.5 s past that point.
    Frames(static_cast<int>((0.5f + Module_Story::kPropLockTimeout) / 0.05f) - 10);
    EXPECT_TRUE(global::Module_Global::isLocked());
    Frames(20);
    EXPECT_FALSE(global::Module_Global::isLocked());
}

// Two ways a step's window can go: a refused window must not stop the story, which goes on to the
// next step, while an opened one holds the story until it hands it back.
TEST_F(StoryPlayTest, OpenedWindowsHandTheStoryBackOrAreRefused) {
    auto settings = Step("", 0);
    settings->openWindow = "window_settings";
    auto sex = Step("", 0);
    sex->openWindow = "window_sex";
    AddStory(23, {settings, sex, Step("After", 0)});
    auto t = Show(23);
    Frames(8);
    EXPECT_TRUE(Logged("window_name = window_settings cannot be loaded,please check out"))
        << "a window outside the openable ones is refused";
    EXPECT_EQ(Index(), 1);
    EXPECT_TRUE(t->waitingForWindow());
    // The lambda both looks for the window and stores it, so w is set once Until succeeds.
    std::shared_ptr<login::Window_Sex> w;
    ASSERT_TRUE(Until([&] { return (w = ui::Window::GetOpenedWindow<login::Window_Sex>()) != nullptr; }));
    Frames(20);
    Click(t);
    EXPECT_EQ(Index(), 1) << "clicks wait while the window is open";
    // The story gives the window this callback when it opens it. Calling it stands for the player
    // finishing with the window and moves the story on at once.
    ASSERT_TRUE(w->onBackToStory);
    w->onBackToStory();
    EXPECT_EQ(Index(), 2);
    EXPECT_FALSE(t->waitingForWindow());
}

// The other way back to the story: this window has no callback to call, so the story has to notice
// that it closes.
TEST_F(StoryPlayTest, AWindowWithoutTheReturnInterfaceHandsTheStoryBackWhenItCloses) {
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_home", "window_home");
    auto home = Step("", 0);
    home->openWindow = "window_home";
    AddStory(27, {home, Step("After", 0)});
    auto t = Show(27);
    std::shared_ptr<ui::Window> w;
    ASSERT_TRUE(Until([&] { return (w = ui::Window::GetOpenedWindow("window_home")) && w->actived(); }));
    Settle();
    EXPECT_EQ(Index(), 0);
    EXPECT_TRUE(t->waitingForWindow());
    // The step changes within this call; no frame runs between the hide and the check.
    w->Hide(true, false, 1.0f);
    EXPECT_EQ(Index(), 1) << "the closed window gives the story back";
    EXPECT_FALSE(t->waitingForWindow());
}

// The steps run through the music commands in an order that shows each one's effect: "2" with
// nothing to stop, "0" to silence the level, "1" to restore it, and then a named piece of the
// story's own.
TEST_F(StoryPlayTest, MusicCommandsSilenceAndRestoreTheLevelMusic) {
    // A level with its own music helper.
    WriteBundle("map_music",
                "<asset name=\"map_music\" kind=\"template\"><node name=\"map_music\"><node name=\"sceneRoot\">"
                "<node name=\"cameras\"><node name=\"cam\" tag=\"MainCamera\"><component type=\"Camera\"/></node>"
                "</node><node name=\"startPos\"/><node name=\"audios\"><component type=\"AudioHelper\"/></node>"
                "</node></node></asset>");
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/audio_bgm_login", "audio_bgm_login");
    auto info = std::make_shared<level::LevelInfo>();
    // The music bundle is preloaded with the dialogs, so that the story can start the piece when
    // it reaches that step.
    info->preloadAssets = std::vector<std::string>{"theatre_dialog", "theatre_mask", "audio_bgm_login"};
    level::Level::Load("level_music", "map_music", &core::LogicClassOf<level::Level>(), "", info);
    ASSERT_TRUE(Until([] { return !level::Level::loading; }));
    auto helper = level::Level::current->audioHelper();
    ASSERT_TRUE(helper);
    // A volume other than full, so that the restored 0.8 can only be the remembered value and not
    // a default.
    helper->SetGlobalVolume(0.8f, 0);
    const auto music = [](const std::string& name) {
        // Each step lasts 500 ms, or 10 frames, without a click. The frame counts below are set to
        // look at the volume inside one step before the next command changes it.
        auto s = Step("", 500);
        s->musicData = std::make_shared<StoryInfo::MusicData>();
        s->musicData->musicName = name;
        return s;
    };
    AddStory(40, {music("2"), music("0"), music("1"), music("audio_bgm_login"), music("2")});
    // Not shown through the helper, which looks for the player after one frame; in this level the
    // player is there once loading has ended.
    Module_Story::ShowStory(40, EnumStoryType::TheatreStory, true);
    ASSERT_TRUE(Until([&] { return !module->loading(); })) << "the stage's characters are loaded first";
    ASSERT_EQ(module->loadedStory().count(EnumStoryType::TheatreStory), 1u);
    auto t =
        std::dynamic_pointer_cast<story::TheatreStory>(module->loadedStory().at(EnumStoryType::TheatreStory).front());
    ASSERT_TRUE(t);
    Frames(8);
    EXPECT_TRUE(t->lastPlayMusic().empty()) << "\"2\" without a story music does nothing";
    Frames(12);
    ASSERT_EQ(Index(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(helper->globalVolume(), 0.0f) << "\"0\" fades the level music out";
    Frames(8);
    ASSERT_EQ(Index(), 2);
    // The flag says that the level's own music is playing. The named piece in the next step clears
    // it and is kept as the last story music.
    EXPECT_TRUE(t->playDefalutMusic());
    Frames(3);
    EXPECT_FLOAT_EQ(helper->globalVolume(), 0.8f) << "\"1\" brings back the volume it had";
    Frames(5);
    ASSERT_EQ(Index(), 3);
    EXPECT_EQ(t->lastPlayMusic(), "audio_bgm_login");
    EXPECT_FALSE(t->playDefalutMusic());
}

// In a team the room decides the steps: a local click sends a request, and the frame that comes
// back changes the state. This keeps the members on the same step.
TEST_F(StoryPlayTest, TeamStepsChangeOnlyByTheRelayedFrame) {
    AddStory(24, {Step("One", 0), Step("Two", 0), Step("Three", 0)});
    // Set before the story is shown, since the dialog hides its fast forward button for team
    // stages.
    pve->isTeamMode = true;
    auto t = Show(24);
    Frames(8);
    Click(t);
    EXPECT_EQ(t->contextStep(), EnumContextStep::Show) << "a member's click only asks the room";
    // The frame names the story, the step index and the state the click was made in. Show here has
    // the effect a click during Show has alone, so the state moves to End.
    t->RecvFrameData(24, 0, static_cast<int32_t>(EnumContextStep::Show));
    EXPECT_EQ(t->contextStep(), EnumContextStep::End) << "the relayed step is applied as a click";
    // The member is still on step 0, so this frame skips step 1 altogether.
    t->RecvFrameData(24, 2, static_cast<int32_t>(EnumContextStep::Wait));
    EXPECT_EQ(Index(), 2) << "a member behind jumps to the leader's step";
    // 99 is no value of the enum. It comes as a plain integer from the room, so it is checked and
    // logged before it is used as a state.
    t->RecvFrameData(24, 2, 99);
    EXPECT_TRUE(Logged("is not a step"));
    EXPECT_FALSE(t->fastForwardButton()->gameObject()->activeSelf()) << "no fast forward in team stages";
}

// Free battle stories take no clicks: the delay and the least time alone drive the steps while the
// fight goes on around them.
TEST_F(StoryPlayTest, AFreeBattleStepLastsItsLeastTimeAndAGameDataResetStopsThePlayers) {
    AddStory(26, {Step("Halt!", 3000, 500), Step("Go.", 0)});
    Module_Story::ShowStory(26, EnumStoryType::FreeBattleStory, true);
    Frames(1);
    auto free = std::dynamic_pointer_cast<story::FreeBattleStory>(
        module->loadedStory().at(EnumStoryType::FreeBattleStory).front());
    ASSERT_TRUE(free);
    EXPECT_EQ(free->gameObject()->name(), "FreeBattleStory_01");
    EXPECT_EQ(free->gameObject()->layer(), 5);
    Frames(8);  // faded in
    EXPECT_TRUE(Logged("connot find the taking roles")) << "no guard in this level";
    EXPECT_EQ(free->contextStep(), EnumContextStep::Wait);
    Frames(12);
    EXPECT_EQ(free->contextStep(), EnumContextStep::Show);
    EXPECT_EQ(free->normalItem()->contentText->text(), "Halt!") << "shown whole, without a reveal";
    // Up to here 61 frames have run, 3.05 s with the fade in, so the step's 3 s are not over yet.
    // Ten more frames pass them, and the second step, which has no least time, ends with them.
    Frames(40);
    EXPECT_EQ(Index(), 0);
    Frames(10);
    EXPECT_EQ(events.back(), "EventStoryEnd:26") << "after 3 s the step goes on; a step of no least time at once";

    Module_Story::ShowStory(26, EnumStoryType::FreeBattleStory, true);
    Frames(2);
    ASSERT_TRUE(free->gameObject()->activeSelf());
    // Called in the middle of a running story. The player is switched off at once without a fade,
    // and the mask-end event still goes out, with id 0 instead of 26, so that listeners waiting
    // for it are released.
    module->OnGameDataReset();
    EXPECT_FALSE(free->gameObject()->activeSelf());
    EXPECT_EQ(events.back(), "EventStoryMaskEnd:0");
    EXPECT_FALSE(module->inStoryMode());
}

// The first half checks single lines with the text, role, order and divination data they draw on.
// The second half checks which steps of a story the review lists.
TEST_F(StoryPlayTest, PlaceholdersAreReplacedInTheirOrderAndReviewLinesFollowTheRunningStory) {
    // Text 900 holds the gender words, with gender 1 reading row 1. Text 901 is the divination's
    // content, and text 294 names the divination types, with type 0 reading row 0.
    AddTexts({{900, {"her", "his"}}, {901, {"a bright omen"}}, {294, {"crystal", "sticks"}}});
    boot::GeneralConfigInfo::defaultConfig()->storyData = std::make_shared<boot::GeneralConfigInfo::StoryData>();
    boot::GeneralConfigInfo::defaultConfig()->storyData->genderTextId = 900;
    auto player = core::Module::Create<player::Module_Player>("module_player");
    const auto role = [&player](const std::string& name, int8_t gender) {
        auto m = net::PacketObject::Create<net::ScRoleInfo>();
        m->role = net::PacketObject::Create<net::PRoleInfo>();
        m->role->roleName = name;
        m->role->gender = gender;
        player->_Packet_999(*m);
    };
    const auto line = [](const std::string& content, const net::PDatingSceneRestOrder* order = nullptr,
                         const net::PDatingS_divinationResultData* div = nullptr) {
        Item item;
        item.content = content;
        return Module_Story::GetReplaceContent(&item, order, div);
    };
    role("Hero", 1);
    EXPECT_EQ(line("PlayerName PlayerGender"), "Hero his");
    role("Hero", 2);
    EXPECT_EQ(line("PlayerGender"), "her") << "other genders take row 0";
    // A name that is itself a placeholder shows the order: the name goes in first, and the gender
    // replacement then finds the word and turns it into "her".
    role("PlayerGender", 0);
    EXPECT_EQ(line("PlayerName"), "her") << "the name goes in first and is replaced on";
    // Without an order or a divination the numbers read as zero and the texts as empty; the
    // placeholders themselves do not stay visible.
    EXPECT_EQ(line("[DevineResultValuePer|DevineResultValueInt|ShopItemPrice|DevineType]"), "[0%|0||]");

    auto div = net::PacketObject::Create<net::PDatingS_divinationResultData>();
    div->type = 0;
    div->contentId = 901;
    div->addMood = 5;
    // Type 0 is the crystal kind, so just the crystal's result name is filled in, and the
    // placeholder of the other kind stays as written.
    EXPECT_EQ(line("DevineType: CrystalDevineResultName / LotDevineResultName", nullptr, div.get()),
              "crystal: a bright omen / LotDevineResultName");
    // The mood of 5 is shown as it is and as a percentage, where it is multiplied by 100: 500.00
    // %.
    EXPECT_EQ(line("DevineResultValueInt DevineResultValuePer", nullptr, div.get()), "5 500.00 %");
    auto order = net::PacketObject::Create<net::PDatingSceneRestOrder>();
    order->name = "tea";
    order->price = 12;
    EXPECT_EQ(line("ShopItemName for ShopItemPrice", order.get()), "tea for 12");

    // Reviewing the running story lists the lines shown so far, without empty ones.
    role("Hero", 1);
    auto mine = Step("I am PlayerName.", 0);
    mine->replaceName = "PlayerName";
    auto guide = Step("Welcome.", 0);
    guide->replaceName = "Guide";
    AddStory(28, {guide, Step("", 0), mine, Step("Later", 0)});
    AddStory(29, {Step("Other", 0)});
    // The running story is set by hand, after both AddStory calls, so that the record belongs to
    // the tables now loaded. Tables hand out const records, hence the cast.
    module->currentStory = std::const_pointer_cast<StoryInfo>(boot::ConfigManager::Get<StoryInfo>(28));
    module->currentStoryIndex = 2;
    auto lines =
        module->GetDialogReviewDatas({story::ReviewSourceData::Create(28), story::ReviewSourceData::Create(404),
                                      story::ReviewSourceData::Create(29)});
    // Story 28 stands at step 2, so it gives steps 0 and 2; step 1 is empty and step 3 not
    // reached. 404 does not exist and gives nothing, and 29 is not running and is listed whole:
    // three lines.
    ASSERT_EQ(lines.size(), 3u);
    // No story text table here: the lines take the plain format.
    EXPECT_EQ(lines[0]->content(), "Guide/Welcome.");
    // A speaker name of exactly PlayerName makes the line the player's own, and the role's name
    // replaces it in both speaker and text.
    EXPECT_TRUE(lines[1]->IsSelf());
    EXPECT_EQ(lines[1]->content(), "Hero/I am Hero.");
    EXPECT_EQ(lines[2]->content(), "/Other") << "no speaker: an empty name";
    // Takes back the running story that was set by hand, so that the module does not go into the
    // teardown in the middle of a story.
    module->ResetStoryData();
}

TEST_F(StoryPlayTest, PauseStoriesSwitchTheShotSystemOffAndBack) {
    auto camera = engine::GameObject::Create("combat_camera")->AddComponent<view::Camera_Combat>();
    view::Camera_Combat::current(camera);
    // Switched on first, so that the free battle story can be seen to leave it alone and the pause
    // story to turn it off and on again.
    view::Camera_Combat::enableShotSystem(true);
    module->DispatchStoryStart(30, EnumStoryType::FreeBattleStory);
    EXPECT_TRUE(view::Camera_Combat::enableShotSystem());
    module->DispatchStoryEnd(30, EnumStoryType::FreeBattleStory);
    // The guide is told of the end whatever the kind of story, and the later end replaces this
    // one.
    EXPECT_EQ(GuideStoryEnd(), 30);
    module->DispatchStoryStart(31, EnumStoryType::PauseBattleStory);
    EXPECT_FALSE(view::Camera_Combat::enableShotSystem());
    module->DispatchStoryEnd(31, EnumStoryType::PauseBattleStory);
    EXPECT_TRUE(view::Camera_Combat::enableShotSystem());
    EXPECT_FALSE(Logged("StoryDialogueEnd contition")) << "no stage condition outside a stage";
    EXPECT_EQ(GuideStoryEnd(), 31);
}

// The pause story lays a step out when the combat camera reports it reached the speaker; with no combat camera
// no such report comes, and the step is laid out at once.
TEST_F(StoryPlayTest, APauseStoryWithoutACombatCameraStillPlaysItsSteps) {
    // Cleared explicitly, because the current combat camera is static and an earlier test may have
    // set one.
    view::Camera_Combat::current(nullptr);
    AddStory(33, {Step("Halt", 0), Step("Go", 0)});
    Module_Story::ShowStory(33, EnumStoryType::PauseBattleStory, true);
    Frames(1);
    auto pause = std::dynamic_pointer_cast<story::PauseBattleStory>(
        module->loadedStory().at(EnumStoryType::PauseBattleStory).front());
    ASSERT_TRUE(pause);
    Frames(8);
    // The step counts as laid out although no camera reported anything; without this the story
    // would stay in Wait and ignore the clicks below.
    EXPECT_TRUE(pause->handleCameraEvent());
    EXPECT_EQ(pause->contextStep(), EnumContextStep::Show);
    pause->mask()->Click();
    EXPECT_EQ(pause->contextStep(), EnumContextStep::End);
    pause->mask()->Click();
    EXPECT_EQ(Index(), 1);
    // As in the theatre, each line takes two clicks, one to complete it and one to leave it, so
    // these two finish the last step.
    pause->mask()->Click();
    pause->mask()->Click();
    EXPECT_EQ(events.back(), "EventStoryEnd:33");
}

TEST_F(StoryPlayTest, BubblesAreHeldInsideTheScreenAfterTheirPadding) {
    auto canvasObj = engine::GameObject::Create("canvas");
    auto canvas = canvasObj->AddComponent<engine::RectTransform>();
    // A canvas of 1280 by 720 centred on 0 reaches 640 and 360 to each side. The bubble is 40 wide
    // and high, so its centre may go no further than 620 and 340.
    canvas->SetSizeDelta({1280, 720});
    auto bubbleObj = engine::GameObject::CreateChild(canvasObj, "bubble");
    auto bubble = bubbleObj->AddComponent<engine::RectTransform>();
    bubble->SetSizeDelta({40, 40});
    const engine::Rect area(-640, -360, 1280, 720);
    struct Case {
        engine::Vector2 at, moved;
    };
    // The padding is 10 to the right and 40 up, and the limits are applied after it. At 630 the
    // padding gives 640, which is held at 620; at -650 it gives -640, which is held at -620.
    const Case cases[] = {
        {{-650, 0}, {-620, 40}},  // past the left edge: held at it
        {{630, 0}, {620, 40}},    // the padding would push it past the right edge
        {{0, 340}, {10, 340}},    // the padding up is taken back at the top
        {{0, 0}, {10, 40}},       // inside: the padding alone
    };
    for (const auto& c : cases) {
        bubble->SetAnchoredPosition(c.at);
        module->SetUIArea(*bubble, area, *canvas);
        EXPECT_EQ(bubble->anchoredPosition(), c.moved) << c.at.x << "," << c.at.y;
    }
}

// A speaker without a monster is logged and not registered, and the update that would follow
// registered speakers is not switched on.
TEST_F(StoryPlayTest, ARegisteredSpeakerNeedsAMonster) {
    module->UpdateBattleCache(nullptr, nullptr);
    EXPECT_TRUE(Logged("battle item update error,talking monster is null"));
    EXPECT_TRUE(module->battleStoryDic().empty());
    EXPECT_FALSE(module->battleUpdateOn());
}

TEST_F(StoryPlayTest, TheInterludeRunsItsTimingChainAndCallsBack) {
    // The callbacks below hold this counter by reference and count each card once, so 1 and then 2
    // also shows that no card calls back twice.
    int done = 0;
    story::Window_Interlude::OpenInterlude(0, "", [&done] { ++done; });
    std::shared_ptr<story::Window_Interlude> card;
    ASSERT_TRUE(Until([&] { return (card = ui::Window::GetOpenedWindow<story::Window_Interlude>()) != nullptr; }));
    EXPECT_EQ(card->titleAlpha(), 0.0f);
    Settle();  // shown; the title waits 0.5 s, then fades in over 1 s
    // 20 frames are 1 s: after the 0.5 s wait the title is about halfway through its fade, so the
    // checks allow any value strictly between the ends.
    Frames(20);
    EXPECT_GT(card->titleAlpha(), 0.0f);
    EXPECT_LT(card->titleAlpha(), 1.0f);
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(Until([&] { return done == 1; }));
    EXPECT_FALSE(card->actived());

    // A card whose title goes away still runs its timings, hides and calls back.
    story::Window_Interlude::OpenInterlude(0, "", [&done] { ++done; });
    // The second card comes up in the same window object, so the pointer from the first one can be
    // asked whether it is shown again.
    ASSERT_TRUE(Until([&] { return card->actived(); }));
    engine::DestroyImmediate(card->title()->gameObject());
    ASSERT_TRUE(Until([&] { return done == 2; }));

    // A guide step of another type is turned down with false.
    guide::GuideInfo::GuideItem step;
    step.type = guide::EnumGuideType::Dialog;
    EXPECT_FALSE(story::Window_Interlude::OpenInterlude(step, [&done] { ++done; })) << "only interlude steps";
}

TEST_F(StoryPlayTest, TheSampleStoriesLoadFromData) {
    // Replaces the fixture's tables with the sample file alone, so the checks below read what is
    // in data/ and nothing that a test built.
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>("config_storyinfos", "StoryInfo",
                                                    windowtest::ReadData("config_storyinfos.xml"))});
    auto opening = boot::ConfigManager::Get<StoryInfo>(Module_Story::DEFAULT_STORY_ID);
    ASSERT_TRUE(opening);
    // The count is asserted before steps 1 and 4 are read, so that a shorter sample story ends the
    // test here.
    ASSERT_EQ(opening->itemCount(), 5);
    EXPECT_EQ(opening->ItemAt(1)->openWindow, "window_sex");
    EXPECT_EQ(opening->ItemAt(4)->content, "Your journey begins at the gate. Take these coins for the road.");
    ASSERT_TRUE(opening->ItemAt(4)->giveDatas);
    EXPECT_EQ(opening->ItemAt(4)->giveDatas->front()->num, 100u);
    auto gate = boot::ConfigManager::Get<StoryInfo>(2001);
    ASSERT_TRUE(gate);
    ASSERT_TRUE(gate->ItemAt(0)->talkingRoles);
    EXPECT_EQ(gate->ItemAt(0)->talkingRoles->front()->roleId, 111);
}

// The story texts give the review lines their formats: row 2 for a line someone else speaks, row 3 for the
// player's own.
TEST_F(StoryPlayTest, ReviewLinesTakeTheOthersOrThePlayersFormat) {
    // Rows 2 and 3 of text 245 are the formats, with {0} for the speaker and {1} for the line.
    // Text 9204 is the name that NPC 1 of the sample table points to, hence "Ada".
    AddTexts({{245, {"Review", "Close", "{0} says: {1}", "You ({0}): {1}"}}, {9204, {"Ada"}}});
    AddSampleTable("config_npcinfos", "NpcInfo");
    auto player = core::Module::Create<player::Module_Player>("module_player");
    auto role = net::PacketObject::Create<net::ScRoleInfo>();
    role->role = net::PacketObject::Create<net::PRoleInfo>();
    role->role->roleName = "Hero";
    player->_Packet_999(*role);
    // A step with one talking role. The list of roles is optional and has to be created before
    // something can be added to it.
    const auto spoken = [](const std::string& line, int32_t npc) {
        auto s = Step(line, 0);
        s->talkingRoles.emplace();
        s->talkingRoles->push_back(std::make_shared<StoryInfo::TalkingRoleData>());
        s->talkingRoles->back()->roleId = npc;
        return s;
    };
    auto mine = spoken("Ready.", 1);
    mine->replaceName = "PlayerName";
    auto named = spoken("Welcome.", 1);
    // The speaker name contains PlayerName without being equal to it. Such a line is not the
    // player's own, and the placeholder inside the name is not replaced.
    named->replaceName = "Guide PlayerName";
    AddStory(32, {spoken("Hello.", 1), mine, named, spoken("Who?", 77), Step("Nobody.", 0)});
    const auto lines = module->GetDialogReviewDatas({story::ReviewSourceData::Create(32)});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_FALSE(lines[0]->IsSelf());
    EXPECT_EQ(lines[0]->content(), "Ada says: Hello.") << "an NPC's line: row 2 and the NPC's name";
    EXPECT_TRUE(lines[1]->IsSelf());
    EXPECT_EQ(lines[1]->content(), "You (Hero): Ready.") << "the player's own: row 3";
    EXPECT_FALSE(lines[2]->IsSelf());
    EXPECT_EQ(lines[2]->content(), "Guide PlayerName says: Welcome.") << "a speaker name stands as written";
    EXPECT_TRUE(lines[3]->IsSelf()) << "an NPC without a record counts as the player's";
    // Counting as the player's does not choose the format by itself: this line still takes row 2,
    // with an empty name in front.
    EXPECT_EQ(lines[3]->content(), " says: Who?");
    EXPECT_TRUE(lines[4]->IsSelf()) << "no talking role: no NPC";
}

// The login scene's camera is copied once for the cut-scenes: inactive, without its audio listener, untagged and
// parked under the global window, so that it outlives the scene and a later login scene keeps it.
TEST_F(StoryPlayTest, TheLoginScenesCameraIsCopiedOnceForCutScenes) {
    module->Initialize();  // as the game's start does: the module now hears the scene loads
    for (const char* b : {"window_global", "window_login"})
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
    // Opened before the login scene loads, because the copy of the camera is parked under this
    // window.
    auto global = OpenAndWait("window_global");
    ASSERT_TRUE(global);
    // The scene's camera has an audio listener and the MainCamera tag, the two things the copy
    // must not keep: it would otherwise be a second listener and could be found as the main
    // camera.
    WriteBundle("map_login",
                "<asset name=\"map_login\" kind=\"template\"><node name=\"map_login\"><node name=\"sceneRoot\"><node "
                "name=\"cameras\"><node name=\"cam\" tag=\"MainCamera\"><component type=\"Camera\"/><component "
                "type=\"AudioListenerComponent\"/></node></node><node name=\"startPos\"/></node></node></asset>");
    const auto loadLogin = [] {
        level::Level::Load("level_login", "map_login", &core::LogicClassOf<level::Level_Login>(), "",
                           std::make_shared<level::LevelInfo>());
    };
    loadLogin();
    const auto loggedIn = [] {
        // The cast makes sure that the login level itself has become the current one, and not just
        // that no load is running.
        return !level::Level::loading && dynamic_cast<level::Level_Login*>(level::Level::current.get());
    };
    ASSERT_TRUE(Until(loggedIn));
    auto copy = module->npcCameraTrans;
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->tag(), "Untagged");
    EXPECT_TRUE(copy->GetComponent<engine::Camera>());
    EXPECT_FALSE(copy->GetComponent<engine::AudioListenerComponent>()) << "one listener in the scene";
    auto main = level::Level::currentMainCamera();
    ASSERT_TRUE(main);
    EXPECT_NE(main->gameObject(), copy);
    EXPECT_TRUE(main->gameObject()->GetComponent<engine::AudioListenerComponent>()) << "the original keeps its own";
    // The parent is what keeps the copy alive: it belongs to the global window and not to the
    // scene that the second load replaces.
    EXPECT_EQ(copy->parent(), global->gameObject());
    loadLogin();
    ASSERT_TRUE(Until([] { return !level::Level::loading; }));
    EXPECT_EQ(module->npcCameraTrans, copy) << "a live copy is kept";
}

// The theatre stage's characters, placed by the stage's display points: a role on place 2 moves to place 3 in the
// next step without being made again; hidden by its -3 it comes back when a later step places it and its text
// starts; a role leaving to the left stays for its step and walks off 6 to the right when the step ends, then is
// gone.
TEST_F(StoryPlayTest, TheatreCharactersArePlacedMovedHiddenAndWalkOff) {
    // The model both NPCs use is not among the bundles the fixture downloads, and the level below
    // preloads it with the dialogs.
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/model_hero_sword", "model_hero_sword");
    // Two NPCs of their own model (an outfit NPC's model comes from its bond record, not kept here).
    AddTable("config_npcinfos", "NpcInfo",
             "<config name=\"config_npcinfos\"><item ID=\"1\" name=\"9200\" type=\"3\" mode=\"model_hero_sword\" "
             "stateMachine=\"1\" /><item ID=\"4\" name=\"9201\" type=\"3\" mode=\"model_hero_sword\" "
             "stateMachine=\"1\" /></config>");
    AddSampleTable("config_showcreatureinfos", "ShowCreatureInfo");
    AddSampleTable("config_creatureinfos", "CreatureInfo");
    auto home = core::Module::Create<home::Module_Home>("module_home");
    ASSERT_TRUE(LoadLevel("level_stage", "map_stage", {"theatre_dialog", "theatre_mask", "model_hero_sword"}));
    using Role = StoryInfo::TalkingRoleData;
    // Gives a step its talking roles. Each role is copied into an object of its own, so steps do
    // not share them.
    const auto at = [](std::shared_ptr<Item> step, std::vector<Role> roles) {
        step->talkingRoles.emplace();
        for (const auto& r : roles) step->talkingRoles->push_back(std::make_shared<Role>(r));
        return step;
    };
    // The first two numbers of a role are the NPC and its place. NPC 1 goes from place 2 to 3, is
    // hidden by -3 and returns to 2; NPC 4 stands on place 0 until its -1 in the fourth step makes
    // it leave to the left.
    AddStory(40, {at(Step("Hello", 0), {{1, 2, 1}, {4, 0, 0}}), at(Step("Moved", 0), {{1, 3, 0}}),
                  at(Step("Hidden", 0), {{1, -3, 0}}), at(Step("Back", 0), {{1, 2, 0}, {4, -1, 0}}), Step("Done", 0)});
    // The story's NPC camera (the login scene's copy in the game).
    module->npcCameraTrans = engine::GameObject::Create("npc_camera");
    module->npcCameraTrans->AddComponent<engine::Camera>();
    Module_Story::ShowStory(40, EnumStoryType::TheatreStory, true);
    ASSERT_TRUE(Until([&] { return !module->loading(); })) << "the stage's characters are loaded first";
    ASSERT_EQ(module->loadedStory().count(EnumStoryType::TheatreStory), 1u);
    auto t =
        std::dynamic_pointer_cast<story::TheatreStory>(module->loadedStory().at(EnumStoryType::TheatreStory).front());
    ASSERT_TRUE(t);
    Frames(8);
    ASSERT_EQ(t->npcList().size(), 2u) << "both roles of the first step stand on the stage";
    const auto guide = t->GetTargetNpc(1), bonded = t->GetTargetNpc(4);
    ASSERT_TRUE(guide && bonded && guide->npcCreature && bonded->npcCreature);
    const auto place = [](const std::shared_ptr<story::TheatreStoryNpc>& n) {
        return n->npcCreature->activeRootNode()->transform()->localPosition();
    };
    EXPECT_EQ(guide->currentPosId, 2);
    EXPECT_EQ(place(guide), (engine::Vector3{0.5f, 0, 0})) << "place 2 of the display points";
    // The display points of this stage lie 1 apart in x: place 0 at -1.5, place 2 at 0.5 and place
    // 3 at 1.5.
    EXPECT_EQ(place(bonded), (engine::Vector3{-1.5f, 0, 0}));
    EXPECT_TRUE(guide->npcCreature->gameObject()->activeSelf()) << "shown when its text starts";
    // Kept to compare with later: the same pointer after a change of step means that the character
    // was moved and not made anew.
    const auto creature = guide->npcCreature;

    Click(t);  // the whole line
    Click(t);  // the next step
    Frames(2);
    EXPECT_EQ(t->GetTargetNpc(1)->npcCreature, creature) << "moved, not made again";
    EXPECT_EQ(guide->currentPosId, 3);
    EXPECT_EQ(place(guide), (engine::Vector3{1.5f, 0, 0}));

    Click(t);
    Click(t);
    Frames(2);
    EXPECT_FALSE(creature->gameObject()->activeSelf()) << "hidden by -3";

    Click(t);
    Click(t);
    Frames(2);
    EXPECT_TRUE(creature->gameObject()->activeSelf()) << "placed again and shown when its text starts";
    EXPECT_EQ(guide->currentPosId, 2);
    EXPECT_EQ(t->npcList().size(), 2u) << "the leaving role stays for its step";
    const auto leaving = bonded->npcCreature;
    // Read before the click that starts the walk. The walk moves the creature as a whole, so this
    // reads its own transform and not the root node that holds the place.
    const float from = leaving->transform()->localPosition().x;
    Click(t);  // the line shown: the step ends and the role walks off
    // The role is off the list as soon as it starts to leave, while its model still walks; a
    // lookup finds nothing from here on.
    EXPECT_EQ(t->npcList().size(), 1u);
    EXPECT_FALSE(t->GetTargetNpc(4));
    Frames(5);  // half of the 0.5 s walk
    // Half of the walk is 3 of its 6 units. One frame of it is 0.6, so the tolerance of 0.7 allows
    // the walk to be about a frame ahead or behind.
    EXPECT_NEAR(leaving->transform()->localPosition().x, from + 3.0f, 0.7f) << "to the left means +6 in x";
    // 13 frames, or 0.65 s, have now passed since the click, more than the walk's 0.5 s.
    Frames(8);
    EXPECT_FALSE(core::IsLive(leaving)) << "gone after its walk";
    EXPECT_TRUE(core::IsLive(creature));

    // The background quad fills the camera's view just inside its far clip (30 at the camera's start place).
    const auto quad = t->backgroundQuad();
    ASSERT_TRUE(quad);
    ASSERT_EQ(quad->vertices.size(), 4u);
    // Two triangles over four corners, sharing the edge from 0 to 1. The checks below take corner
    // 0 at the bottom and corner 1 at the top.
    EXPECT_EQ(quad->triangles(), (std::vector<int>{0, 2, 1, 1, 3, 0}));
    EXPECT_FLOAT_EQ(t->background()->transform()->localPosition().z, 29.9f);
    // The half height of the view at distance 29.9 with 30 degrees to each side of the axis: 29.9
    // times tan 30°, about 17.26.
    const float halfHeight = 29.9f * std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(quad->vertices[1].y, halfHeight, 1e-3f);
    EXPECT_NEAR(quad->vertices[0].y, -halfHeight, 1e-3f);
    EXPECT_FLOAT_EQ(quad->vertices[0].x, -quad->vertices[2].x) << "widened alike on both sides";
    EXPECT_EQ(t->background()->GetComponent<engine::MeshFilter>()->sharedMesh, quad);
    // The home module is let go here, while the rest of the client still stands, and not after the
    // fixture's teardown.
    home.reset();
}

}  // namespace
