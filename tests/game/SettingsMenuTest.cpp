// The settings window's menu in the composed client, tapped as a player taps it: opened by the system window's
// settings button, its three pages; opened by the combat window's pause button in a campaign stage, all five. Each
// tap turns its menu toggle on and the others off, and shows its page alone; only a fight offers to leave it. Every page that edits a record shows
// the stored choices when it first shows, with Save off; a choice changed lights Save, changed back turns it off.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "TapTabs.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/player/Window_System.h"
#include "engine/ui/Selectable.h"
#include "level/Level.h"
#include "settings/SettingsManager.h"
#include "settings/Window_Settings.h"
#include "ui/window/Window.h"

namespace {

using settings::SettingsManager;
using settings::Window_Settings;

std::string FpsName(int32_t fps) { return fps < 50 ? "30" : "60"; }

class SettingsMenuAgainstDevServer : public clienttest::DevServerClient {
protected:
    void TapThroughMenu(const std::shared_ptr<Window_Settings>& w, const std::vector<int>& pages) {
        std::vector<tabtest::Tab> tabs;
        for (const int page : pages)
            tabs.push_back({"menu " + std::to_string(page), w->m_menu.Find(std::to_string(page)), [w, page] {
                                for (int other = 0; other < static_cast<int>(w->m_tabs.size()); ++other)
                                    if (w->m_tabs[static_cast<std::size_t>(other)].second->activeSelf() !=
                                        (other == page))
                                        return false;
                                return w->m_actived == page;
                            }});
        tabtest::TapThroughTabs(tabs, [this](const std::function<bool()>& done) { return RunUntil(done); });
    }

    // The three pages that edit a record, the input page first, as the faults showed on a page's first show.
    void PagesShowTheStoredChoices(const std::shared_ptr<Window_Settings>& w) {
        const auto video = SettingsManager::current();
        const auto audio = SettingsManager::currentAudio();
        const auto input = SettingsManager::currentInput();
        const std::string fps = FpsName(video.FPS), otherFps = fps == "30" ? "60" : "30";
        const std::string movement = std::to_string(input.movementType);
        const std::string otherMovement = input.movementType == 0 ? "1" : "0";
        const float volume = audio.volume, otherVolume = volume > 0.5f ? 0.25f : 0.75f;
        const auto tap = [this](const std::shared_ptr<engine::Toggle>& t) { return t && TapOn(t->gameObject()); };
        struct Page {
            int page;
            std::function<bool()> showsStored;
            std::function<bool()> change, changeBack;
        };
        const std::vector<Page> pages = {
            {4, [&] { return w->m_movementType.Find(movement)->isOn() && w->m_currentInput.EqualsTo(input); },
             [&] { return tap(w->m_movementType.Find(otherMovement)); },
             [&] { return tap(w->m_movementType.Find(movement)); }},
            {0, [&] { return w->m_fps.Find(fps)->isOn() && w->m_current.EqualsTo(video); },
             [&] { return tap(w->m_fps.Find(otherFps)); }, [&] { return tap(w->m_fps.Find(fps)); }},
            // A slider's drag sets its value, as this does.
            {1, [&] { return w->m_volume->value() == volume && w->m_currentAudio.EqualsTo(audio); },
             [&] {
                 w->m_volume->SetValue(otherVolume);
                 return true;
             },
             [&] {
                 w->m_volume->SetValue(volume);
                 return true;
             }},
        };
        for (const auto& p : pages) {
            SCOPED_TRACE("page " + std::to_string(p.page));
            ASSERT_TRUE(tap(w->m_menu.Find(std::to_string(p.page))));
            ASSERT_TRUE(RunUntil([&] { return w->m_actived == p.page; }));
            EXPECT_TRUE(p.showsStored()) << "the stored choices on first show";
            EXPECT_FALSE(w->m_btnSave->interactable()) << "nothing changed yet";
            ASSERT_TRUE(p.change());
            EXPECT_TRUE(w->m_btnSave->interactable()) << "one choice changed";
            ASSERT_TRUE(p.changeBack());
            EXPECT_FALSE(w->m_btnSave->interactable()) << "changed back";
            EXPECT_TRUE(p.showsStored());
        }
        EXPECT_TRUE(SettingsManager::current().EqualsTo(video));
        EXPECT_TRUE(SettingsManager::currentAudio().EqualsTo(audio));
        EXPECT_TRUE(SettingsManager::currentInput().EqualsTo(input)) << "nothing stored";
    }

    std::shared_ptr<Window_Settings> OpenFromTheHome() {
        // As the overlay's portrait opens it.
        ui::Window::ShowAsync(player::Window_System::kName, 2.0f);
        const auto system = Shown<player::Window_System>();
        return system && Tap(system, "details/Gameset_btn") ? Shown<Window_Settings>() : nullptr;
    }

    std::shared_ptr<Window_Settings> OpenFromACampaignFight() {
        battleui::AutoFight fight({});
        std::shared_ptr<battleui::Window_Combat> hud;
        const bool fighting = StepUntil(
            [&] {
                hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
                return hud && hud->actived() && !level::Level::loading && hud->m_btnPause;
            },
            [&] {
                fight.Step();
                Frame();
            },
            std::chrono::seconds(120));
        return fighting && TapOn(hud->m_btnPause->gameObject()) ? Shown<Window_Settings>() : nullptr;
    }
};

TEST_F(SettingsMenuAgainstDevServer, FromTheSystemWindowEachOfItsThreePagesIsOneTapAway) {
    ASSERT_TRUE(LogIn());
    const auto w = OpenFromTheHome();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_tabs.size(), 5u);
    EXPECT_FALSE(w->m_btnQuit->gameObject()->activeSelf()) << "no fight to leave at the home";
    TapThroughMenu(w, {0, 1, 4});
}

TEST_F(SettingsMenuAgainstDevServer, FromACampaignFightEachOfTheFivePagesIsOneTapAway) {
    ASSERT_TRUE(LogIn());
    const auto w = OpenFromACampaignFight();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_tabs.size(), 5u);
    EXPECT_TRUE(w->m_btnQuit->gameObject()->activeSelf()) << "a fight offers to leave it";
    TapThroughMenu(w, {2, 0, 1, 3, 4});
}

TEST_F(SettingsMenuAgainstDevServer, FromTheHomeEachPageShowsTheStoredChoicesAndSaveOnlyWhileChanged) {
    ASSERT_TRUE(LogIn());
    const auto w = OpenFromTheHome();
    ASSERT_TRUE(w);
    PagesShowTheStoredChoices(w);
}

TEST_F(SettingsMenuAgainstDevServer, FromAFightEachPageShowsTheStoredChoicesAndSaveOnlyWhileChanged) {
    ASSERT_TRUE(LogIn());
    const auto w = OpenFromACampaignFight();
    ASSERT_TRUE(w);
    PagesShowTheStoredChoices(w);
}

}  // namespace
