// The settings window's menu in the composed client, tapped as a player taps it: opened by the system window's
// settings button, its three pages; opened by the combat window's pause button in a campaign stage, all five. Each
// tap turns its menu toggle on and the others off, and shows its page alone.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "TapTabs.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/player/Window_System.h"
#include "level/Level.h"
#include "settings/Window_Settings.h"
#include "ui/window/Window.h"

namespace {

using settings::Window_Settings;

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
};

TEST_F(SettingsMenuAgainstDevServer, FromTheSystemWindowEachOfItsThreePagesIsOneTapAway) {
    ASSERT_TRUE(LogIn());
    // As the overlay's portrait opens it.
    ui::Window::ShowAsync(player::Window_System::kName, 2.0f);
    const auto system = Shown<player::Window_System>();
    ASSERT_TRUE(system && Tap(system, "details/Gameset_btn"));
    const auto w = Shown<Window_Settings>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_tabs.size(), 5u);
    TapThroughMenu(w, {0, 1, 4});
}

TEST_F(SettingsMenuAgainstDevServer, FromACampaignFightEachOfTheFivePagesIsOneTapAway) {
    ASSERT_TRUE(LogIn());
    battleui::AutoFight fight({});
    std::shared_ptr<battleui::Window_Combat> hud;
    ASSERT_TRUE(StepUntil(
        [&] {
            hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            return hud && hud->actived() && !level::Level::loading && hud->m_btnPause;
        },
        [&] {
            fight.Step();
            Frame();
        },
        std::chrono::seconds(120)));
    ASSERT_TRUE(TapOn(hud->m_btnPause->gameObject()));
    const auto w = Shown<Window_Settings>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_tabs.size(), 5u);
    TapThroughMenu(w, {2, 0, 1, 3, 4});
}

}  // namespace
