// The home a player comes back to after a stage (won, lost, left by the lost result's weapon button, a team stage)
// is the home of the first entry: the own character stands in the scene, and the menu's equipment button opens the
// equipment window framing it. The window the way back opens by itself (the campaign window the stage was started
// from, the equipment window after the weapon button) closes back to the menu.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "TeamStageRun.h"
#include "combat/creature/Creature.h"
#include "core/Live.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Settlement.h"
#include "features/equipment/Window_Equip.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "level/Level.h"
#include "stage/levels/Level_PVE.h"

namespace {

using equipment::Window_Equip;
using home::Level_Home;

// How the stage ends and how the player leaves its result.
enum class Leave { Won, Lost, LostToTheWeapon, Team };

struct ReturnCase {
    const char* name;
    Leave leave;
};

class HomeReturn : public clienttest::DevServerClient, public ::testing::WithParamInterface<ReturnCase> {
protected:
    static std::shared_ptr<Level_Home> Home() { return std::dynamic_pointer_cast<Level_Home>(level::Level::current); }
    // The home's own character: live, named as the home names it, under the scene's start node and shown.
    static bool CharacterHome() {
        const auto home = Home();
        const auto master = home ? home->master() : nullptr;
        const auto go = core::IsLive(master) ? master->gameObject() : nullptr;
        const auto start = home ? home->startPos() : nullptr;
        return go && start && go->transform()->parent() == start->transform() &&
               go->name() == home::Module_Home::PLAYER_OBJECT_NAME && go->activeInHierarchy();
    }
    // The stage played and left as the case says (the first campaign stage but for a team one), until home.
    void PlayTheStage(Leave leave) {
        if (leave == Leave::Team) {
            tools::TeamStage run({});
            ASSERT_TRUE(clienttest::PlayTeamStage(*client, run));
            return;
        }
        battleui::AutoFight fight({});
        bool felled = false, shortcut = false;
        const bool back = StepUntil(
            [&] {
                const auto stage = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
                if (leave != Leave::Won && !felled && stage && !stage->isPVEFinish() && stage->player() &&
                    stage->player()->health() > 0) {
                    stage->player()->Kill();
                    felled = true;
                }
                const auto result = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
                if (leave == Leave::LostToTheWeapon && !shortcut && result && result->actived() && result->lose_Panel &&
                    result->lose_Panel->activeInHierarchy()) {
                    // The lost result's weapon button in place of the next step.
                    EXPECT_TRUE(Tap(result, "lose_panel/content/pvePanel/weapon_btn"));
                    shortcut = true;
                }
                if (!shortcut) fight.Step();
                return (fight.done() || shortcut) && Home() && !level::Level::loading;
            },
            [this] { Frame(); }, std::chrono::seconds(240));
        ASSERT_TRUE(back) << fight.failure();
        EXPECT_EQ(fight.won(), leave == Leave::Won) << "the settlement's result";
    }
};

TEST_P(HomeReturn, TheCharacterIsHomeAndTheEquipmentButtonFramesIt) {
    const ReturnCase& c = GetParam();
    ASSERT_TRUE(LogIn());
    PlayTheStage(c.leave);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(RunUntil(CharacterHome)) << "the home's character after the stage";

    // What the way back opened by itself frames the home's character, and its return leads to the menu.
    const auto opened = c.leave == Leave::LostToTheWeapon ? std::shared_ptr<ui::Window>(Shown<Window_Equip>())
                                                          : ui::Window::GetOpenedWindow("window_chase");
    ASSERT_TRUE(opened && RunUntil([&] { return opened->actived(); })) << "the window the stage began from";
    if (const auto equip = std::dynamic_pointer_cast<Window_Equip>(opened)) {
        EXPECT_TRUE(RunUntil([&] { return Home() && Home()->master() && equip->Player() == Home()->master(); }))
            << "the equipment window frames the home's character";
    }
    ASSERT_TRUE(client->Close(opened));

    const auto menu = Menu();
    ASSERT_TRUE(menu || RunUntil([] { return Menu() != nullptr; }));
    ASSERT_TRUE(Tap(Menu(), "main/bottom_right/icons/bag"));
    const auto w = Shown<Window_Equip>();
    ASSERT_TRUE(w) << "the equipment button opens the equipment window";
    ASSERT_TRUE(Home() && Home()->master());
    EXPECT_EQ(w->Player(), Home()->master());
    EXPECT_TRUE(CharacterHome()) << "the window shows the home's character";
    EXPECT_TRUE(client->Close(w));
}

INSTANTIATE_TEST_SUITE_P(AfterAStage, HomeReturn,
                         ::testing::Values(ReturnCase{"Won", Leave::Won}, ReturnCase{"Lost", Leave::Lost},
                                           ReturnCase{"LostToTheWeapon", Leave::LostToTheWeapon},
                                           ReturnCase{"Team", Leave::Team}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

}  // namespace
