// The settings window on the composed client: its pages by where it was opened from, the edited copies and the
// live volumes, saving and storing one page, the recommendation, and leaving.
#include "engine/storage/KeyValueStore.h"
#include "settings/SettingsManager.h"
#include "settings/Window_Settings.h"
#include "ui/window/WindowFixture.h"

namespace settingstest {
namespace {

using settings::AudioSettings;
using settings::InputSettings;
using settings::SettingsManager;
using settings::VideoSettings;
using settings::Window_Settings;
using Services = Window_Settings::Services;

class WindowSettingsTest : public windowtest::WindowTest {
protected:
    std::shared_ptr<Window_Settings> Open(int32_t from) {
        std::shared_ptr<ui::Window> got;
        ui::Window::ShowAsync(Window_Settings::kName, 1.0f, [&](const std::shared_ptr<ui::Window>& w) { got = w; }, {}, false, {from});
        EXPECT_TRUE(Until([&] { return got != nullptr; }));
        Settle();
        return std::dynamic_pointer_cast<Window_Settings>(got);
    }
    static bool Shown(const std::shared_ptr<Window_Settings>& w, int page) { return w->m_tabs[static_cast<std::size_t>(page)].first->activeSelf(); }
    static bool Open(const std::shared_ptr<Window_Settings>& w, int page) { return w->m_tabs[static_cast<std::size_t>(page)].second->activeSelf(); }
    static bool On(const Window_Settings::ToggleChoice& c, const char* name) { return c.Find(name) && c.Find(name)->isOn(); }
};

TEST_F(WindowSettingsTest, FromTheSystemWindowTheVideoPageEditsAndSavesACopy) {
    std::vector<std::pair<int32_t, int32_t>> messages;
    Services::showMessage.Set([&](int32_t t, int32_t i) { messages.emplace_back(t, i); });
    SettingsManager::current(VideoSettings::high);
    auto w = Open(0);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_tabs.size(), 5u);
    EXPECT_TRUE(Shown(w, 0) && Shown(w, 1) && Shown(w, 4));
    EXPECT_FALSE(Shown(w, 2) || Shown(w, 3));
    EXPECT_TRUE(Open(w, 0));
    EXPECT_FALSE(Open(w, 1));
    EXPECT_EQ(w->m_actived, 0);
    EXPECT_FALSE(core::Game::paused());
    EXPECT_TRUE(On(w->m_quality, "2")) << "the high preset";
    EXPECT_FALSE(w->m_btnSave->interactable()) << "nothing to save";

    // An FPS that no preset has: the custom quality, the save button on; back to the preset's value: off again.
    const bool sixty = VideoSettings::high.FPS >= 50;
    w->m_fps.TurnOn(sixty ? "30" : "60");
    EXPECT_TRUE(On(w->m_quality, "4"));
    EXPECT_TRUE(w->m_btnSave->interactable());
    w->m_fps.TurnOn(sixty ? "60" : "30");
    EXPECT_TRUE(On(w->m_quality, "2"));
    EXPECT_FALSE(w->m_btnSave->interactable());

    // A preset picked, then saved: applied, stored, written out, and the message shown.
    w->m_quality.TurnOn("0");
    EXPECT_TRUE(w->m_current.EqualsTo(VideoSettings::low));
    EXPECT_TRUE(SettingsManager::current().EqualsTo(VideoSettings::high)) << "nothing applied before saving";
    w->m_btnSave->Click();
    EXPECT_TRUE(SettingsManager::current().EqualsTo(VideoSettings::low));
    EXPECT_TRUE(VideoSettings::ReadFromCache().EqualsTo(VideoSettings::low));
    EXPECT_FALSE(w->m_btnSave->interactable());
    EXPECT_EQ(messages, (std::vector<std::pair<int32_t, int32_t>>{{9105, 0}}));

    // Leaving goes back to the system window.
    w->m_btnBack->Click();
    Settle();
    EXPECT_FALSE(w->actived());
    EXPECT_TRUE(Logged("Could not open window [window_system], unknow window type.")) << "the system window is asked for";
    EXPECT_FALSE(w->m_fromSystem);
}

TEST_F(WindowSettingsTest, VolumesAreHeardWhileTheyMoveAndPutBackWhenNotSaved) {
    SettingsManager::currentAudio(AudioSettings{0.8f, 0.6f, 0.5f, 0.4f});
    SettingsManager::UpdateCurrentAudio();
    auto w = Open(0);
    ASSERT_TRUE(w);
    w->m_menu.TurnOn("1");
    EXPECT_EQ(w->m_actived, 1);
    EXPECT_FLOAT_EQ(w->m_bgmVolume->value(), 0.6f);
    w->m_bgmVolume->SetValue(0.1f);
    EXPECT_FLOAT_EQ(SettingsManager::bgmVolume(), 0.1f) << "heard at once";
    EXPECT_TRUE(w->m_btnSave->interactable());
    // Back without saving: the stored volume again, nothing stored.
    w->m_btnBack->Click();
    Settle();
    EXPECT_FLOAT_EQ(SettingsManager::bgmVolume(), 0.6f);
    EXPECT_FLOAT_EQ(SettingsManager::currentAudio().bgmVolume, 0.6f);
    EXPECT_FLOAT_EQ(AudioSettings::ReadFromCache().bgmVolume, 0.6f);

    // The input page: the recommendation loaded with Reset, applied only by Save.
    ui::Window::ShowAsync(Window_Settings::kName, 1.0f, {}, {}, false, {int32_t(0)});
    Settle();
    w->m_menu.TurnOn("4");
    SettingsManager::recommendInput(InputSettings{2, 40.0f});
    w->m_btnReset->Click();
    EXPECT_TRUE(On(w->m_movementType, "2"));
    EXPECT_EQ(w->m_currentInput.movementType, 2);
    EXPECT_NE(SettingsManager::currentInput().movementType, 2);
    w->m_btnSave->Click();
    EXPECT_EQ(SettingsManager::currentInput().movementType, 2);
    EXPECT_EQ(InputSettings::ReadFromCache().movementType, 2);
}

TEST_F(WindowSettingsTest, FromAFightThePagesFollowTheStageAndTheGamePauses) {
    struct Case {
        const char* title;
        bool campaign, training;
        int selected;
        bool conditionsShown;
    } cases[] = {{"a campaign stage", true, false, 2, true},
                 {"the training level", true, true, 3, true},
                 {"another kind of fight", false, false, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Services::campaignStage.Set([&] { return c.campaign; });
        Services::trainingLevel.Set([&] { return c.training; });
        auto w = Open(1);
        ASSERT_TRUE(w);
        EXPECT_EQ(Shown(w, 2), c.conditionsShown);
        EXPECT_TRUE(Shown(w, 3));
        EXPECT_TRUE(Open(w, c.selected));
        EXPECT_EQ(w->m_actived, c.selected);
        EXPECT_TRUE(core::Game::paused());
        EXPECT_TRUE(w->m_btnQuit->interactable());
        w->OnReturn();
        Settle();
        EXPECT_FALSE(core::Game::paused());
    }
    // Leaving is refused in stage 1 and where the campaign task forbids it; no pause in player-versus-player.
    Services::pveStageId.Set([] { return 1; });
    auto w = Open(1);
    EXPECT_FALSE(w->m_btnQuit->interactable());
    w->OnReturn();
    Settle();
    Services::pveStageId.Set([] { return 7; });
    Services::leavingAllowed.Set([] { return false; });
    Services::pvpLevel.Set([] { return true; });
    w = Open(1);
    EXPECT_FALSE(w->m_btnQuit->interactable());
    EXPECT_FALSE(core::Game::paused());
    int left = 0;
    Services::leaveFight.Set([&] { ++left; });
    w->OnBtnQuit();
    EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace settingstest
