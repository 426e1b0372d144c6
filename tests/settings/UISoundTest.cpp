/*
 * Plays clips through UI clicks, UIAudio switches and direct calls, then checks which clips the
 * audio manager reports as playing. A test writes rows, Load turns them into a config table by way
 * of XML, Button and Click raise a pointer event on a tagged object, and Playing reads back the
 * names of the running sounds. Clip loading is hooked, so any name a row asks for yields a clip. A
 * started sound shows up only after a frame, and earlier clips stay in the result until they end,
 * so the number of frames between two steps matters.
 */
#include <algorithm>
#include <map>

#include "OwnRole.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Selectable.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsServices.h"
#include "settings/UIAudio.h"
#include "settings/UISoundEffect.h"
#include "ui/UIManager.h"

namespace settingstest {
namespace {

using engine::EventInterfaceTypes;
using settings::AudioInLogicInfo;
using settings::AudioManager;
using settings::AudioTypes;
using settings::UIAudio;
using settings::UISoundEffect;
using Names = UISoundEffect::Names;

// Tests fill this by position, so the field order is part of each row they write. An empty {} for
// click, enable or disable means no list at all, which differs from a list without names.
struct Row {
    int32_t id;
    std::string tag, element;
    AudioTypes type = AudioTypes::Sound;
    bool override = false;
    Names click, enable, disable;
};

// The UI root, the audio manager (every clip 1 s long, arriving at the next frame) and a sound table.
class UISoundTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The request is handed back already done, with a clip named exactly as asked, so a check
        // on names tells which entry of a row was chosen.
        settings::AudioHooks::loadClip.Set([](const std::string&, const std::string& clip) {
            auto r = std::make_shared<settings::AudioClipRequest>();
            r->clip = std::make_shared<engine::AudioClip>(clip, 1.0f);
            r->done = true;
            return r;
        });
        AudioManager::CreateInScene();
        AudioManager::Initialize();
        uiRoot = engine::GameObject::Create("UIRoot");
        uiRoot->AddComponent<ui::UIManager>();
    }
    void TearDown() override {
        // Destroyed at once rather than at the end of a frame, so that the UI root is gone before
        // the base fixture takes down the rest.
        engine::DestroyImmediate(uiRoot);
        SettingsTest::TearDown();
    }

    // The rows go through XML and the config manager instead of being handed over as objects, so
    // the check of records runs on them too, as for row 7 without a tag in the first test.
    void Load(const std::vector<Row>& rows) {
        settings::UISoundEffects table;
        table.name = "config_uisoundeffects";
        for (const auto& r : rows) {
            auto item = std::make_shared<UISoundEffect>();
            item->ID = r.id;
            item->tag = r.tag;
            item->element = r.element;
            item->type = r.type;
            item->override = r.override;
            item->onPointerClick = r.click;
            item->onEnable = r.enable;
            item->onDisable = r.disable;
            table.items.push_back(item);
        }
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(table.name, "UISoundEffect",
                                                        configxml::ConfigExtendedMethods::ToXml(table))});
    }
    // A button-like UI object of that tag and name with a handler of clicks.
    std::shared_ptr<engine::GameObject> Button(const std::string& tag, const std::string& name) {
        auto go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->AddComponent<engine::Button>();
        return go;
    }
    // The event goes straight to the object, with no pointer position or hit test. The frame
    // afterwards lets the sound start, so the caller can check at once.
    void Click(const std::shared_ptr<engine::GameObject>& go) {
        engine::PointerEventData data;
        engine::EventExecutor::Execute(go, data, EventInterfaceTypes::PointerClick);
        Frames(1);
    }
    // Names of the clips playing now, by kind.
    std::vector<std::string> Playing(int32_t type) const {
        std::vector<std::string> names;
        // The list may hold sounds that are not playing, hence the filter. Names keep the order of
        // the list, and the tests compare that order too.
        for (const auto& h : AudioManager::instance()->TypeList(type))
            if (h->isPlaying()) names.push_back(h->gameObject()->name());
        return names;
    }
    std::vector<std::string> Sounds() const { return Playing(AudioManager::SOUND); }

    std::shared_ptr<engine::GameObject> uiRoot;
};

TEST_F(UISoundTest, RecordsAreFoundByTagAndNameWithNormalsDefault) {
    auto plain = Button("Normal", "btnPlain");
    Click(plain);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"audio_ui_button_click"}) << "the built-in default";
    // Lets the clip run out, or it would still be among the sounds of the next check.
    Frames(40);

    // Row 5 needs both tag and name, row 6 has no element and so serves any name under Panel, and
    // row 7 is refused for its empty tag.
    Load({{5, "Normal", "btnOwn", AudioTypes::Sound, false, Names{{"own_click"}}, {}, {}},
          {6, "Panel", "", AudioTypes::Sound, false, Names{{"panel_click"}}, {}, {}},
          {7, "", "", AudioTypes::Sound, false, Names{{"never"}}, {}, {}}});
    EXPECT_TRUE(Logged("Invalid UISoundEffect config [7], tag can not be null or empty"));
    Click(Button("Normal", "btnOwn"));
    Click(Button("Panel", "anything"));
    // The name btnOwn alone is not enough under another tag, and the default belongs to Normal
    // only, so four clicks give two sounds.
    Click(Button("Other", "btnOwn"));
    Click(Button("", "untagged"));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"own_click", "panel_click"}));
    // A failed lookup gives an object marked isEmpty rather than null, so callers can read it
    // without a check.
    EXPECT_TRUE(UISoundEffect::GetSound("", "")->isEmpty);
    Frames(40);

    Load({{0, "Normal", "", AudioTypes::Sound, false, Names{{"table_default"}}, {}, {}}});
    Click(plain);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"table_default"}) << "the table's record 0 serves every Normal object";
}

TEST_F(UISoundTest, ListsPickByThePlayersClass) {
    // With two names the class picks one: class 1 gives index 0, "a", class 2 gives index 1, "b",
    // and class 3 is past the end and gives nothing. A single name serves every class, even when
    // there is no role.
    const Names two{{"a", "b"}}, one{{"only"}};
    struct Case {
        Names list;
        std::optional<int32_t> proto;
        std::optional<std::string> expected;
    } cases[] = {{two, 1, "a"},
                 {two, 2, "b"},
                 {two, 3, std::nullopt},
                 {two, std::nullopt, std::nullopt},
                 {one, 3, "only"},
                 {one, std::nullopt, "only"},
                 {Names{std::vector<std::string>{}}, 1, std::nullopt},
                 {std::nullopt, 1, std::nullopt}};
    for (const auto& c : cases) {
        // The role's class, or no role yet.
        const auto role = c.proto ? testsupport::OwnRole(static_cast<uint8_t>(*c.proto)) : nullptr;
        // The -1 appears only in the failure message and stands for the case without a role.
        EXPECT_EQ(UISoundEffect::GetSound(c.list), c.expected) << (c.proto ? *c.proto : -1);
        // The role has to go before the next case, or a case without a class would still find it.
        if (role) role->Destroy();
    }
    // The second argument is the index itself, not the class: 1 gives the second name. Out of
    // range gives nothing for two names, while a single name ignores the index.
    EXPECT_EQ(UISoundEffect::GetSound(two, 1), "b");
    EXPECT_EQ(UISoundEffect::GetSound(two, -1), std::nullopt);
    EXPECT_EQ(UISoundEffect::GetSound(one, 7), "only");
}

TEST_F(UISoundTest, UIVoiceAndMusicFollowTheOverrideRule) {
    // Rows 1 and 2 name the same piece and differ in override, so a different outcome can come
    // only from that flag.
    Load({{1, "Music", "keep", AudioTypes::Music, false, Names{{"piece"}}, {}, {}},
          {2, "Music", "restart", AudioTypes::Music, true, Names{{"piece"}}, {}, {}},
          {3, "Music", "other", AudioTypes::Music, false, Names{{"other_piece"}}, {}, {}},
          {4, "Voice", "first", AudioTypes::Voice, false, Names{{"voice1"}}, {}, {}},
          {5, "Voice", "second", AudioTypes::Voice, false, Names{{"voice2"}}, {}, {}}});
    auto& m = *AudioManager::instance();
    Click(Button("Music", "keep"));
    // Must stop the test on failure, because the next line reads element 0 of the list.
    ASSERT_EQ(Playing(AudioManager::MUSIC), std::vector<std::string>{"piece"});
    // Both rows play a clip of the same name, so only the id tells a piece that went on from one
    // that was started again.
    const int32_t first = m.TypeList(AudioManager::MUSIC)[0]->id;
    Frames(5);
    Click(Button("Music", "keep"));
    EXPECT_EQ(m.TypeList(AudioManager::MUSIC)[0]->id, first) << "the same piece goes on";

    Click(Button("Music", "restart"));
    ASSERT_EQ(Playing(AudioManager::MUSIC), std::vector<std::string>{"piece"});
    EXPECT_NE(m.TypeList(AudioManager::MUSIC)[0]->id, first) << "stopped and started again";

    // Override is false here too, but the name differs, so the running piece gives way.
    Click(Button("Music", "other"));
    EXPECT_EQ(Playing(AudioManager::MUSIC), std::vector<std::string>{"other_piece"});

    Click(Button("Voice", "first"));
    // The first voice is one frame old and still running; the second replaces it without override.
    Click(Button("Voice", "second"));
    EXPECT_EQ(Playing(AudioManager::VOICE), std::vector<std::string>{"voice2"});
    EXPECT_EQ(Playing(AudioManager::MUSIC), std::vector<std::string>{"other_piece"})
        << "voices leave the UI music alone";
}

TEST_F(UISoundTest, ShowAndHideSoundsOfUIAudio) {
    // The row says Music while the checks read the list of sounds, so they would fail if its type
    // were followed.
    Load({{1, "Window", "", AudioTypes::Music, true, {}, Names{{"show"}}, Names{{"hide"}}}});
    auto window = engine::GameObject::Create("window_test");
    window->SetTag("Window");
    // Inactive before UIAudio is added, so that switching it on below is the component's first
    // showing.
    window->SetActive(false);
    auto audio = window->AddComponent<UIAudio>();
    window->SetActive(true);
    Frames(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"show"}) << "shown and hidden sounds always play as sounds";
    // Kept to check later that this very sound was stopped by the hiding, not merely that another
    // one plays.
    const int32_t showId = audio->current();
    EXPECT_GT(showId, 0);

    window->SetActive(false);  // the show sound is still playing
    Frames(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"hide"});
    EXPECT_FALSE(AudioManager::IsPlaying(showId));

    // Played directly by an animation before the switch: not played again.
    Frames(40);
    audio->PlaySound(UIAudio::SHOW);
    window->SetActive(true);
    Frames(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"show"});
    // The mark left by the direct call is used up by the switch, so it does not silence a later
    // showing.
    EXPECT_EQ(audio->lastPlayed(), UIAudio::NONE);

    auto silent = engine::GameObject::Create("no_record");
    silent->SetTag("Untagged");
    // A tag without a record and an empty voice name both play nothing, so the list still holds
    // just the earlier show sound.
    silent->AddComponent<UIAudio>()->PlaySound(UIAudio::SHOW);
    audio->PlayVoice("");
    Frames(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"show"});
    EXPECT_TRUE(Playing(AudioManager::VOICE).empty());
}

TEST_F(UISoundTest, LogicSoundsStayBuiltInUnlessTheTableHasRecordZero) {
    EXPECT_EQ(AudioInLogicInfo::audioConst()->petTrain.size(), 5u);
    EXPECT_EQ(AudioInLogicInfo::audioConst()->clickToSucc, "audio_ui_button_pay");
    auto load = [](int32_t id, const std::string& pay) {
        settings::AudioInLogicInfos table;
        table.name = "config_audioinlogicinfos";
        auto item = std::make_shared<AudioInLogicInfo>();
        item->ID = id;
        item->clickToSucc = pay;
        table.items.push_back(item);
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(table.name, "AudioInLogicInfo",
                                                        configxml::ConfigExtendedMethods::ToXml(table))});
    };
    // A table without record 0 changes nothing, whatever its other records say.
    load(3, "from_three");
    EXPECT_EQ(AudioInLogicInfo::audioConst()->clickToSucc, "audio_ui_button_pay");
    load(0, "from_zero");
    EXPECT_EQ(AudioInLogicInfo::audioConst()->clickToSucc, "from_zero");
    // The record is reached through a static call, so it is reset here to keep "from_zero" out of
    // later tests.
    AudioInLogicInfo::Reset();
}

}  // namespace
}  // namespace settingstest
